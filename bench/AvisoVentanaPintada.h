#pragma once
// For the start-up benchmark's child programs: tells the parent, by one byte
// on standard output, that a window has been shown and painted for the first
// time, and ends the program's event loop.
//
//   QWidget ventana;
//   AvisarAlPintarse(ventana);
//   ventana.show();
//   return app.exec();
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <unistd.h>

class AvisoVentanaPintada : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && !m_avisado) {
            m_avisado = true;
            // Once this paint is over: the window is on screen.
            QMetaObject::invokeMethod(
                qApp,
                [] {
                    [[maybe_unused]] const ssize_t n = ::write(1, "1", 1);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_avisado = false;
};

inline void AvisarAlPintarse(QWidget& ventana)
{
    ventana.installEventFilter(new AvisoVentanaPintada(&ventana));
}
