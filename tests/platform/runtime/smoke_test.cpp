#include <QLineEdit>
#include <gtest/gtest.h>

// The test program runs real widgets on the offscreen platform.
TEST(Platform, WidgetsRunOffscreen)
{
    QLineEdit box;
    box.setText("Morvane");
    box.show();
    EXPECT_EQ(box.text(), QStringLiteral("Morvane"));
}
