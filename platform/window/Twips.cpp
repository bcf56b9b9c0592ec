#include "platform/window/Twips.h"

#include <QWidget>

#include <cmath>

namespace window {

int TwipsToPixels(double twips, int twipsPerPixel)
{
    return int(std::lround(twips / twipsPerPixel));
}

int PixelsToTwips(int pixels, int twipsPerPixel)
{
    return pixels * twipsPerPixel;
}

QRect TwipsRect(int left, int top, int width, int height, int twipsPerPixel)
{
    return {TwipsToPixels(left, twipsPerPixel), TwipsToPixels(top, twipsPerPixel), TwipsToPixels(width, twipsPerPixel),
            TwipsToPixels(height, twipsPerPixel)};
}

void PlaceInTwips(QWidget& control, int left, int top, int width, int height, int twipsPerPixel)
{
    control.setGeometry(TwipsRect(left, top, width, height, twipsPerPixel));
}

} // namespace window
