#pragma once
// Twips to pixels, by one rule for every window: windows are laid out in
// twips as designed, and a length becomes the nearest whole number of pixels
// at 15 twips a pixel (halves away from zero). A window whose boxes need
// another scale passes it, named, with the reason beside it.
//
//   window::PlaceInTwips(*TxtFields[1], 600, 870, 780, 330);
//   const int ancho = window::TwipsToPixels(largo * 120);   // 120 twips a character
//   anchos << window::PixelsToTwips(h->sectionSize(i));
#include <QRect>

class QFont;
class QString;

class QWidget;

namespace window {

constexpr int TwipsPerPixel = 15;

int TwipsToPixels(double twips, int twipsPerPixel = TwipsPerPixel);
int PixelsToTwips(int pixels, int twipsPerPixel = TwipsPerPixel);
// A rectangle given in twips, in pixels (each of the four lengths converted).
QRect TwipsRect(int left, int top, int width, int height, int twipsPerPixel = TwipsPerPixel);
// Sets the control's geometry from twips.
void PlaceInTwips(QWidget& control, int left, int top, int width, int height, int twipsPerPixel = TwipsPerPixel);

// Widths of text in twips, by the text metrics (font) of `window`: the
// width of a run of n capital letters X, 0 for n = 0. Every width a layout
// gives in characters is measured here.
int TextWidthTwips(const QWidget& window, const QString& text, int twipsPerPixel = TwipsPerPixel);
// The same by a font of its own (a caption that turns bold when emphasised).
int TextWidthTwips(const QFont& font, const QString& text, int twipsPerPixel = TwipsPerPixel);
int XWidthTwips(const QWidget& window, int n, int twipsPerPixel = TwipsPerPixel);

} // namespace window
