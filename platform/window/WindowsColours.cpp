#include "platform/window/WindowsColours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QVariant>

#include "platform/window/ControlEvents.h"
#include <QWidget>

#include <iterator>
#include <optional>

namespace window {

namespace {

struct SystemColour {
    std::optional<QPalette::ColorRole> role;   // the palette's colour for the element, when Qt has one
    QRgb classic;                              // else the classic scheme's
    bool disabled = false;                     // the role's disabled colour (grey text)
};

// Indexed by the screen element's number (COLOR_SCROLLBAR 0 ... COLOR_INFOBK 24).
const SystemColour kSystemColours[] = {
    {std::nullopt, qRgb(212, 208, 200)},             // 0 scroll bars
    {std::nullopt, qRgb(58, 110, 165)},              // 1 desktop
    {std::nullopt, qRgb(10, 36, 106)},               // 2 active title bar
    {std::nullopt, qRgb(128, 128, 128)},             // 3 inactive title bar
    {QPalette::Window, 0},                           // 4 menu bar
    {QPalette::Base, 0},                             // 5 window background
    {std::nullopt, qRgb(0, 0, 0)},                   // 6 window frame
    {QPalette::WindowText, 0},                       // 7 menu text
    {QPalette::Text, 0},                             // 8 window text
    {std::nullopt, qRgb(255, 255, 255)},             // 9 title bar text
    {std::nullopt, qRgb(212, 208, 200)},             // 10 active border
    {std::nullopt, qRgb(212, 208, 200)},             // 11 inactive border
    {QPalette::Dark, 0},                             // 12 application workspace
    {QPalette::Highlight, 0},                        // 13 highlight
    {QPalette::HighlightedText, 0},                  // 14 highlighted text
    {QPalette::Button, 0},                           // 15 button face
    {QPalette::Dark, 0},                             // 16 button shadow
    {QPalette::Text, 0, true},                       // 17 grey (disabled) text
    {QPalette::ButtonText, 0},                       // 18 button text
    {std::nullopt, qRgb(212, 208, 200)},             // 19 inactive title bar text
    {QPalette::Light, 0},                            // 20 button highlight
    {QPalette::Shadow, 0},                           // 21 3D dark shadow
    {QPalette::Midlight, 0},                         // 22 3D light
    {QPalette::ToolTipText, 0},                      // 23 tooltip text
    {QPalette::ToolTipBase, 0},                      // 24 tooltip background
};

} // namespace

QColor WindowsColour(qint64 colour)
{
    const quint32 n = quint32(colour & 0xFFFFFFFF);
    if ((n & 0xFF000000u) == 0x80000000u) {
        const quint32 indice = n & 0x00FFFFFFu;
        if (indice >= std::size(kSystemColours))
            return {};
        const SystemColour& s = kSystemColours[indice];
        if (!s.role)
            return QColor(s.classic);
        const QPalette p = QGuiApplication::palette();
        return p.color(s.disabled ? QPalette::Disabled : QPalette::Active, *s.role);
    }
    return QColor(int(n & 0xFF), int((n >> 8) & 0xFF), int((n >> 16) & 0xFF));
}

void PaintFocus(QWidget& box, bool focused, qint64 focusedBack, qint64 normalBack)
{
    QPalette p = box.palette();
    p.setColor(QPalette::Base, WindowsColour(focused ? focusedBack : normalBack));
    box.setPalette(p);
}

void PaintBox(QWidget& box, qint64 back, qint64 text)
{
    QPalette p = box.palette();
    const QColor fondo = WindowsColour(back);
    const QColor letra = WindowsColour(text);
    p.setColor(QPalette::Base, fondo);
    p.setColor(QPalette::Button, fondo);
    p.setColor(QPalette::Text, letra);
    p.setColor(QPalette::ButtonText, letra);
    // A label or a frame paints with the window roles, not the box ones.
    if (box.backgroundRole() == QPalette::Window)
        p.setColor(QPalette::Window, fondo);
    if (box.foregroundRole() == QPalette::WindowText)
        p.setColor(QPalette::WindowText, letra);
    box.setPalette(p);
    box.setAutoFillBackground(true);
    box.setProperty("BackColor", back);
}

qint64 BoxBackColour(const QWidget& box)
{
    return box.property("BackColor").toLongLong();
}

void InstallFocusColours(QWidget& box, qint64 back, qint64 text)
{
    ControlEvents e;
    e.gotFocus = [&box, back, text] { PaintBox(box, back, text); };
    e.lostFocus = [&box] { PaintBox(box, vbWhite, vbBlack); };
    InstallEvents(box, std::move(e));
}

} // namespace window
