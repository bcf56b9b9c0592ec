/*
 * Implements the keyboard helpers and the "DataField" property access. Key codes arrive as Windows
 * codes. The advance key walks Qt's focus chain inside the focused widget's window. Data fields
 * are read and written as a dynamic property.
 */
#include "platform/suite/clsUtilControles.h"

#include "platform/runtime/regional.h"

#include <QApplication>
#include <QLineEdit>
#include <QVariant>

bool clsUtilControles::EsTeclaAvance(int codigoTecla) const
{
    return codigoTecla == 13;   // vbKeyReturn: Return and Enter alike
}

void clsUtilControles::EnviaTeclaAvance(int& codigoTecla) const
{
    // The key is consumed even when nothing has the focus or no other control can take it.
    codigoTecla = 0;
    QWidget* actual = QApplication::focusWidget();
    if (!actual)
        return;
    QWidget* ventana = actual->window();
    // The chain is circular, so the walk stops on reaching the starting widget again; if nothing
    // else qualifies, the focus stays put.
    for (QWidget* w = actual->nextInFocusChain(); w && w != actual; w = w->nextInFocusChain()) {
        if (w->window() == ventana && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled()
            && w->isVisibleTo(ventana)) {
            // The advance key moves like Tab, and shows where it went like Tab
            // does: a button that takes the focus draws its focus frame.
            ventana->setAttribute(Qt::WA_KeyboardFocusChange);
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void clsUtilControles::FiltraTecla(QLineEdit* caja, int& tecla) const
{
    if (tecla == 8 || tecla == 13 || tecla == 27)
        return;
    // For example, Ctrl+A arrives as 1 and is dropped, while 8, 13 and 27 pass unchanged.
    if (tecla > 0 && tecla < 32) {
        tecla = 0;
        return;
    }
    if (caja && (caja->alignment() & Qt::AlignRight) && (tecla == '.' || tecla == ','))
        tecla = Regional::decimalSeparator().unicode();
}

void clsUtilControles::SeleccionaTexto(QLineEdit* caja) const
{
    if (caja)
        caja->selectAll();
}

QString clsUtilControles::CampoDe(const QWidget* control)
{
    return control ? control->property("DataField").toString() : QString();
}

void clsUtilControles::AsignaCampo(QWidget* control, const QString& nombre)
{
    if (control)
        control->setProperty("DataField", nombre);
}
