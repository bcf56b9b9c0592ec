// The audit date boxes under the operator's keys, and the window's accelerators.
#include "Form1_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

TEST_F(Form1Test, TheAuditDateBoxesSelectWithCtrlAAndAreTypedOver)
{
    Cargar();
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->SSTab1->setCurrentIndex(1);
    for (QLineEdit* caja : {form->TxtFields[4], form->TxtFields[0]}) {
        SCOPED_TRACE(caja->objectName().toStdString());
        caja->setFocus();
        caja->setText(QStringLiteral("12/12/2026"));
        caja->setCursorPosition(3);
        // As the window system sends it: Ctrl+A with its control character.
        QTest::sendKeyEvent(QTest::Click, caja, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        EXPECT_EQ(caja->selectedText(), QStringLiteral("12/12/2026"));
        QTest::keyClicks(caja, QStringLiteral("01/02/2026"));
        EXPECT_EQ(caja->text(), QStringLiteral("01/02/2026"));
        // A part selected in a full box is typed over too.
        caja->setSelection(0, 2);
        QTest::keyClicks(caja, QStringLiteral("15"));
        EXPECT_EQ(caja->text(), QStringLiteral("15/02/2026"));
        // Full with nothing selected: a key more does not lengthen it.
        caja->deselect();
        caja->end(false);
        QTest::keyClick(caja, Qt::Key_7);
        EXPECT_EQ(caja->text(), QStringLiteral("15/02/2026"));
    }
}

TEST_F(Form1Test, NoTwoControlsShareAnAccelerator)
{
    Cargar();
    QMap<QChar, QString> usadas;
    const QRegularExpression marca(QStringLiteral("&([^&])"));
    for (QWidget* w : form->findChildren<QWidget*>()) {
        QString texto;
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            texto = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w))
            texto = l->buddy() ? l->text() : QString();
        const QRegularExpressionMatch m = marca.match(texto);
        if (!m.hasMatch())
            continue;
        const QChar letra = m.captured(1).at(0).toLower();
        EXPECT_FALSE(usadas.contains(letra)) << "&" << QString(letra).toStdString() << ": "
                                             << usadas.value(letra).toStdString() << " and "
                                             << w->objectName().toStdString();
        usadas.insert(letra, w->objectName());
    }
    EXPECT_GE(usadas.size(), 4);
}
