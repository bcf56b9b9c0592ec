// Twips to pixels by one rule: the nearest whole pixel.
#include "platform/window/Twips.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Rounds to the nearest pixel, with an exact half going up. At 15 twips per pixel, 7.5 gives 1, 22
// (1.47) gives 1, 23 (1.53) gives 2 and -8 gives -1.
TEST(Twips, TheNearestWholePixelAtEitherScale)
{
    struct Caso {
        double twips;
        int porPixel;
        int pixeles;
    };
    const Caso casos[] = {
        {0, 15, 0},      {7, 15, 0},      {7.5, 15, 1},    {8, 15, 1},     {15, 15, 1},   {22, 15, 1},
        {23, 15, 2},     {50, 15, 3},     {280, 15, 19},   {360, 15, 24},  {4470, 15, 298}, {6060, 15, 404},
        {1500.4, 15, 100}, {-8, 15, -1},  {0, 12, 0},      {5, 12, 0},     {6, 12, 1},    {285, 12, 24},
        {2505, 12, 209}, {3480, 12, 290},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(window::TwipsToPixels(c.twips, c.porPixel), c.pixeles) << c.twips << " twips at " << c.porPixel;
    EXPECT_EQ(window::TwipsToPixels(330), 22);   // 15 unless told
}

TEST(Twips, PixelsBackToTwipsAndControlsPlaced)
{
    EXPECT_EQ(window::PixelsToTwips(100), 1500);
    EXPECT_EQ(window::PixelsToTwips(24, 12), 288);
    // Each value is converted on its own: 120/15=8, 510/15=34, 600/15=40, 255/15=17.
    EXPECT_EQ(window::TwipsRect(120, 510, 600, 255), QRect(8, 34, 40, 17));
    EXPECT_EQ(window::TwipsRect(240, 1080, 1035, 285, 12), QRect(20, 90, 86, 24));
    QWidget padre;
    auto* caja = new QWidget(&padre);
    // Sets the widget's geometry in pixels: 870/15=58 and 780/15=52.
    window::PlaceInTwips(*caja, 600, 870, 780, 330);
    EXPECT_EQ(caja->geometry(), QRect(40, 58, 52, 22));
}

} // namespace
