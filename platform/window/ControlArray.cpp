#include "platform/window/ControlArray.h"

#include "platform/suite/clsUtilControles.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QValidator>
#include <QVariant>

namespace window {

namespace {

constexpr int kSinLimite = 32767;   // QLineEdit's own "no limit"

// A multi-line box refuses an edit of the operator that leaves it longer
// than its MaxLength and longer than it was: the text goes back to what it
// held. A text written by code (SetBoxText) is never judged.
void LimitaTipeo(QPlainTextEdit* p)
{
    const QString texto = p->toPlainText();
    const QString anterior = p->property("TextoAnterior").toString();
    const int n = MaxLength(*p);
    if (p->property("EscrituraPorCodigo").toBool() || n <= 0 || texto.size() <= n
        || texto.size() <= anterior.size()) {
        p->setProperty("TextoAnterior", texto);
        return;
    }
    const QSignalBlocker b(p->document());
    QTextCursor c = p->textCursor();
    const int posicion = std::min<int>(c.position(), int(anterior.size()));
    p->setPlainText(anterior);
    c = p->textCursor();
    c.setPosition(posicion);
    p->setTextCursor(c);
}

// Refuses an edit that leaves more than n characters; a text set by code is
// never judged, so it stays whole.
class LimiteTipeo final : public QValidator {
public:
    LimiteTipeo(int n, QObject* parent) : QValidator(parent), m_n(n) {}
    State validate(QString& texto, int&) const override { return texto.size() <= m_n ? Acceptable : Invalid; }
    int limite() const { return m_n; }

private:
    int m_n;
};

} // namespace

void LimitTyping(QLineEdit& box, int n)
{
    if (n < 0)
        n = 0;
    box.setProperty("MaxLength", n);
    // Setting a box's maximum length writes its text again, which drops the
    // operator's selection: only when it changes, so that a handler applying
    // the same limit before each key leaves a selected text to be typed over.
    if (box.maxLength() != kSinLimite)
        box.setMaxLength(kSinLimite);
    const QValidator* anterior = box.validator();
    if (auto* v = dynamic_cast<const LimiteTipeo*>(anterior); v && v->limite() == n)
        return;
    box.setValidator(n == 0 ? nullptr : new LimiteTipeo(n, &box));
    if (anterior && anterior->parent() == &box && dynamic_cast<const LimiteTipeo*>(anterior))
        delete anterior;
}

void SetControlProperties(QWidget& control, const ControlProperties& p)
{
    clsUtilControles::AsignaCampo(&control, p.dataField);
    SetTag(control, p.tag);
    SetMaxLength(control, p.maxLength);
    SetLocked(control, p.locked);
}

QString Tag(const QWidget& control)
{
    return control.property("Tag").toString();
}

void SetTag(QWidget& control, const QString& tag)
{
    control.setProperty("Tag", tag);
}

int MaxLength(const QWidget& control)
{
    return control.property("MaxLength").toInt();
}

void SetMaxLength(QWidget& control, int n)
{
    if (n < 0)
        n = 0;
    control.setProperty("MaxLength", n);
    if (auto* l = qobject_cast<QLineEdit*>(&control)) {
        LimitTyping(*l, n);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(&control)) {
        if (!p->property("MaxLengthWatched").toBool()) {
            p->setProperty("MaxLengthWatched", true);
            p->setProperty("TextoAnterior", p->toPlainText());
            QObject::connect(p, &QPlainTextEdit::textChanged, p, [p] { LimitaTipeo(p); });
        }
    }
}

bool Locked(const QWidget& control)
{
    if (auto* l = qobject_cast<const QLineEdit*>(&control))
        return l->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(&control))
        return p->isReadOnly();
    return control.property("Locked").toBool();
}

void SetLocked(QWidget& control, bool locked)
{
    control.setProperty("Locked", locked);
    if (auto* l = qobject_cast<QLineEdit*>(&control))
        l->setReadOnly(locked);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(&control))
        p->setReadOnly(locked);
}

} // namespace window
