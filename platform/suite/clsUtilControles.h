#pragma once
// The utility library's keyboard and control object: the advance key (Enter)
// that confirms a field and moves to the next, typed-key filtering, finding an
// element of a control array by its data field, and selecting a box's text.
// A control's data field is its dynamic property "DataField".
#include <QString>
#include <QWidget>

class QLineEdit;

class clsUtilControles {
public:
    // Is it Enter? `codigoTecla` is a Windows key code (13 for Return and
    // Enter alike); window handlers translate Qt's keys before asking.
    bool EsTeclaAvance(int codigoTecla) const;
    // Moves the focus from the focused control to the next one in the tab
    // order that can take it; the key is consumed (set to 0).
    void EnviaTeclaAvance(int& codigoTecla) const;
    // Leaves in `tecla` the character the box is to receive (0 to drop it):
    // in a right-aligned (numeric) box "." and "," become the regional decimal
    // separator; control characters other than Backspace, Enter and Esc are dropped.
    void FiltraTecla(QLineEdit* caja, int& tecla) const;
    // Index of the element whose "DataField" equals `nombre` (letter case
    // ignored); -1 when none has it.
    template <class Arreglo>
    int IndiceCampo(const Arreglo& controles, const QString& nombre) const
    {
        int i = 0;
        for (const auto& c : controles) {
            if (c && CampoDe(c).compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
            ++i;
        }
        return -1;
    }
    void SeleccionaTexto(QLineEdit* caja) const;

    static QString CampoDe(const QWidget* control);
    static void AsignaCampo(QWidget* control, const QString& nombre);
};
