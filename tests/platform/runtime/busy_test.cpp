// The busy scope: windows take no input and show the wait cursor while a
// blocking call runs, input queued meanwhile is dropped, message boxes stay
// answerable, and a notice says what the program waits for.
#include "platform/runtime/BusyScope.h"
#include "platform/runtime/ui.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Ventana {
    QWidget w;
    QLineEdit* caja = new QLineEdit(&w);
    QPushButton* boton = new QPushButton(QStringLiteral("Cierre"), &w);
    int clics = 0;
    Ventana()
    {
        auto* l = new QVBoxLayout(&w);
        l->addWidget(caja);
        l->addWidget(boton);
        QObject::connect(boton, &QPushButton::clicked, [this] { ++clics; });
        w.show();
        caja->setFocus();
    }
    // A click as the window system queues it: delivered when events are processed.
    void encolarClic()
    {
        const QPointF p = boton->rect().center();
        for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(boton, new QMouseEvent(t, p, boton->mapToGlobal(p), Qt::LeftButton,
                                                               t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                               Qt::NoModifier));
    }
};

bool cursorDeEspera()
{
    return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

} // namespace

TEST(BusyScope, WindowsTakeNoInputAndQueuedClicksAreDropped)
{
    Ventana v;
    {
        ui::BusyScope ocupado;
        EXPECT_TRUE(ui::BusyScope::Active());
        EXPECT_FALSE(v.w.isEnabled());
        EXPECT_TRUE(cursorDeEspera());
        // Clicks made while the call blocks.
        v.encolarClic();
        v.encolarClic();
        {
            ui::BusyScope anidado;  // an inner call changes nothing
        }
        EXPECT_FALSE(v.w.isEnabled());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(v.clics, 0);
    EXPECT_FALSE(ui::BusyScope::Active());
    EXPECT_TRUE(v.w.isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(v.w.focusWidget(), v.caja);
    // Afterwards a click works again.
    v.encolarClic();
    QCoreApplication::processEvents();
    EXPECT_EQ(v.clics, 1);
}

TEST(BusyScope, AMessageBoxIsAnsweredWithTheWindowsEnabled)
{
    Ventana v;
    // Records the state of the program at the message box.
    bool ventanaHabilitada = false;
    bool cursor = true;
    auto guion = ScriptedUi::recording(ui::vbOK);
    guion.setAnswerer([&](const ScriptedUi::Box&) {
        ventanaHabilitada = QApplication::topLevelWidgets().first()->isEnabled();
        cursor = cursorDeEspera();
        return ui::vbOK;
    });
    {
        ui::BusyScope ocupado;
        v.encolarClic();
        EXPECT_EQ(ui::MsgBox(QStringLiteral("Error"), ui::vbOKOnly, QStringLiteral("Aviso")), ui::vbOK);
        EXPECT_TRUE(ventanaHabilitada);
        EXPECT_FALSE(cursor);
        // Back to waiting after the box.
        EXPECT_FALSE(v.w.isEnabled());
        EXPECT_TRUE(cursorDeEspera());
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(v.clics, 0);
}

TEST(BusyScope, NoticeSaysWhatTheProgramWaitsFor)
{
    const QString texto = QStringLiteral("Conectando con el servidor LOCAL, base de datos EMPRESA...");
    {
        ui::BusyScope aviso(texto);
        EXPECT_EQ(ui::BusyScope::Notice(), texto);
        bool visible = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisible() && l->text() == texto) visible = true;
        EXPECT_TRUE(visible);
        EXPECT_TRUE(cursorDeEspera());
        {
            ui::BusyScope interior;
            EXPECT_EQ(ui::BusyScope::Notice(), texto);
        }
    }
    EXPECT_EQ(ui::BusyScope::Notice(), QString());
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}
