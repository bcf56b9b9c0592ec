#pragma once
// Control arrays: a window's related boxes as one fixed-size array
// (`std::array<QLineEdit*, 8> TxtFields`), each element carrying the design
// properties the window code reads: DataField (the name the element is found
// by, through gUtilControles().IndiceCampo, -1 when no element has it), Tag,
// MaxLength (0: no limit) and Locked (read-only). One handler serves the whole
// array, given the index (ControlEvents.h).
//
//   window::SetControlProperties(*TxtFields[0], {.dataField = "CUOTAS", .maxLength = 3});
//   const int i = gUtilControles().IndiceCampo(TxtFields, "importe");
//   if (i >= 0) window::SetBoxText(*TxtFields[i], "0");
//   window::SetMaxLength(*TxtFields[4], 200);
#include <QString>

class QLineEdit;
class QWidget;

namespace window {

struct ControlProperties {
    QString dataField;
    QString tag;
    int maxLength = 0;     // 0: no limit
    bool locked = false;   // read-only
};

void SetControlProperties(QWidget& control, const ControlProperties& p);

QString Tag(const QWidget& control);
void SetTag(QWidget& control, const QString& tag);
int MaxLength(const QWidget& control);
// The limit of a box as the runtime has it: what the operator types or
// pastes stops at n characters, while a text written by code is kept whole
// (a total, a code, a card track the program fills is never cut). One-line
// boxes go through LimitTyping; a multi-line box refuses a typed edit that
// would take it beyond n. 0 lifts the limit.
void SetMaxLength(QWidget& control, int n);
// The same limit on a one-line box. MaxLength reads n back; 0 lifts the limit.
void LimitTyping(QLineEdit& box, int n);
bool Locked(const QWidget& control);
void SetLocked(QWidget& control, bool locked);

} // namespace window
