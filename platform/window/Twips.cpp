/*
 * Converts between twips and pixels at a given scale, and measures text widths in twips from font
 * metrics, so that layouts given in twips become widget geometry.
 */
#include "platform/window/Twips.h"

#include <QFontMetrics>
#include <QWidget>

#include <cmath>

namespace window {

int TwipsToPixels(double twips, int twipsPerPixel)
{
    // Halves round away from zero: 7 twips is 0.47 px, giving 0; 8 twips is 0.53 px, giving 1.
    return int(std::lround(twips / twipsPerPixel));
}

int PixelsToTwips(int pixels, int twipsPerPixel)
{
    // This is not the inverse of the rounding above: 100 twips becomes 7 px, which becomes 105
    // twips.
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

int TextWidthTwips(const QWidget& window, const QString& text, int twipsPerPixel)
{
    return TextWidthTwips(window.font(), text, twipsPerPixel);
}

int TextWidthTwips(const QFont& font, const QString& text, int twipsPerPixel)
{
    if (text.isEmpty())
        return 0;
    return PixelsToTwips(QFontMetrics(font).horizontalAdvance(text), twipsPerPixel);
}

int XWidthTwips(const QWidget& window, int n, int twipsPerPixel)
{
    // A negative n also gives 0.
    return n <= 0 ? 0 : TextWidthTwips(window, QString(n, QLatin1Char('X')), twipsPerPixel);
}

} // namespace window
