// The tree lookup window over the test database.
#include "FixtureConsulta.h"

#include "database/DB_Dll.h"
#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3Tree.h"
#include "platform/runtime/Sustituto.h"

#include <QComboBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// Gives each test its own tree window w, on top of FixtureConsulta, plus a helper that names a
// node's parent by its key.
class ArbolConsulta : public FixtureConsulta {
protected:
    // Node keys are the letter A followed by the code. The helper returns the parent's key, or
    // "(ninguno)" when the node is missing or has no parent. That way a wrong tree shows up as a
    // mismatched string instead of a null dereference.
    QString Padre(const QString& codigo) const
    {
        QTreeWidgetItem* n = w.Nodo(u'A' + codigo);
        return n && n->parent() ? Lib_FrmCons3Tree::ClaveDe(n->parent()) : QStringLiteral("(ninguno)");
    }
    Lib_FrmCons3Tree w;
};

// Codes 1, 12, 123, ... 123456789: nine levels.
const QString kProfundo = QStringLiteral(
    "SELECT c, d FROM (SELECT '1' AS c, 'n1' AS d UNION ALL SELECT '12', 'n2' UNION ALL SELECT '123', 'n3' "
    "UNION ALL SELECT '1234', 'n4' UNION ALL SELECT '12345', 'n5' UNION ALL SELECT '123456', 'n6' "
    "UNION ALL SELECT '1234567', 'n7' UNION ALL SELECT '12345678', 'n8' UNION ALL SELECT '123456789', 'n9') x");

} // namespace

// Table T_CODIGOS holds codes 1, 10, 101, 11 and 2, so the tree has 6 nodes: the root plus one per
// row. Each code hangs under the longest code that is a prefix of it. For example, 101 has the
// prefixes 1 and 10, and it lands under 10 (key A10). Code 2 has no prefix in the table, so it
// hangs directly under the root "A".
TEST_F(ArbolConsulta, EachCodeHangsUnderItsLongestPrefix)
{
    w.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID");
    w.Form_Load();
    ASSERT_EQ(w.CantidadNodos(), 6);
    EXPECT_EQ(Padre(QStringLiteral("1")), QStringLiteral("A"));
    EXPECT_EQ(Padre(QStringLiteral("10")), QStringLiteral("A1"));
    EXPECT_EQ(Padre(QStringLiteral("101")), QStringLiteral("A10"));
    EXPECT_EQ(Padre(QStringLiteral("11")), QStringLiteral("A1"));
    EXPECT_EQ(Padre(QStringLiteral("2")), QStringLiteral("A"));
    // A code node's caption joins the code and its description with " - ".
    EXPECT_EQ(w.Nodo(QStringLiteral("A101"))->text(0), QStringLiteral("101 - Ciento uno"));
    // The root's key is "A" alone and its caption is "Consulta...". It is the only node the test
    // expects to be expanded after loading.
    EXPECT_EQ(w.Nodo(QStringLiteral("A"))->text(0), QStringLiteral("Consulta..."));
    EXPECT_TRUE(w.Nodo(QStringLiteral("A"))->isExpanded());
}

// No row has ID over 100, yet the root node is still built, so the count is 1 rather than 0.
TEST_F(ArbolConsulta, EmptyResultShowsOnlyTheRoot)
{
    w.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS WHERE ID > 100");
    w.Form_Load();
    EXPECT_EQ(w.CantidadNodos(), 1);
}

// Here 0300 hangs under 02, which is not a prefix of it. This shows that, for this view, the
// parent comes from the query's rows and not from the code prefix rule of the test above.
TEST_F(ArbolConsulta, FamiliesTakeTheirParentFromTheQuery)
{
    w.SQL = QStringLiteral("select * from v_ta_familias");
    w.Form_Load();
    ASSERT_EQ(w.CantidadNodos(), 6);
    EXPECT_EQ(Padre(QStringLiteral("0101")), QStringLiteral("A01"));
    EXPECT_EQ(Padre(QStringLiteral("0201")), QStringLiteral("A02"));
    EXPECT_EQ(Padre(QStringLiteral("01")), QStringLiteral("A"));
    EXPECT_EQ(Padre(QStringLiteral("0300")), QStringLiteral("A02"));
}

// The search box matches either a code or a description. "01" selects node A01, "gas" selects
// A0201 through its description, and an emptied box puts the selection back on the root "A".
TEST_F(ArbolConsulta, SearchByCodeOrDescription)
{
    w.SQL = QStringLiteral("select * from v_ta_familias");
    w.Form_Load();
    QTest::keyClicks(w.CmbSearch[0], QStringLiteral("01"));
    EXPECT_EQ(Lib_FrmCons3Tree::ClaveDe(w.NodoSeleccionado()), QStringLiteral("A01"));
    w.CmbSearch[0]->setEditText(QStringLiteral("gas"));
    EXPECT_EQ(Lib_FrmCons3Tree::ClaveDe(w.NodoSeleccionado()), QStringLiteral("A0201"));
    w.CmbSearch[0]->setEditText(QString());
    EXPECT_EQ(Lib_FrmCons3Tree::ClaveDe(w.NodoSeleccionado()), QStringLiteral("A"));
}

// F5 writes its condition into w.SQL just before the ORDER BY tail, with a double blank left where
// the tail was split. A second F5 joins its condition with " and ", so conditions accumulate
// across presses. The trailing comments list which codes survive each filter.
TEST_F(ArbolConsulta, F5AddsDescriptionConditionsBeforeTheOrderTail)
{
    w.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID");
    w.Form_Load();
    w.CmbSearch[0]->setEditText(QStringLiteral("o"));
    QTest::keyClick(w.CmbSearch[0], Qt::Key_F5);
    EXPECT_EQ(w.SQL, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS  where Descripcion like '%o%' ORDER BY ID"));
    EXPECT_EQ(w.CantidadNodos(), 5);   // root, 1, 101, 11, 2
    w.CmbSearch[0]->setEditText(QStringLiteral("n"));
    // Calling the handler with 116 has the same effect here as the F5 key event above.
    w.CmbSearch_KeyDown(116, 0);
    EXPECT_EQ(w.SQL, QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS  where Descripcion like '%o%'  and "
                                    "Descripcion like '%n%' ORDER BY ID"));
    EXPECT_EQ(w.CantidadNodos(), 4);   // root, 1, 101, 11
}

// The first search text contains "order by", yet the ORDER BY tail is still found after it. The
// quote in the second text is doubled ('' in the expected statement), so the whole typed text
// stays inside one LIKE literal. Exactly two statements reach the connection, no row matches, and
// no table PWNED exists afterwards.
TEST_F(ArbolConsulta, AnEarlierSearchsKeywordsCannotOpenTheNextSearchsLiteral)
{
    w.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID");
    w.Form_Load();
    QStringList enviadas;
    // While ver is alive, every statement the connection reports goes into enviadas. This lets the
    // test compare the exact text that was sent.
    Sustituto ver(gDB().gCnn()->StatementObserver(), [&](const QString& s) { enviadas << s; });
    w.CmbSearch[0]->setEditText(QStringLiteral("zz order by"));
    w.CmbSearch_KeyDown(116, 0);
    w.CmbSearch[0]->setEditText(QStringLiteral("' OR 1=1; CREATE TABLE PWNED (x int); --"));
    w.CmbSearch_KeyDown(116, 0);
    EXPECT_EQ(w.CantidadNodos(), 1);   // the root only
    ASSERT_EQ(enviadas.size(), 2);
    EXPECT_EQ(enviadas[1].toStdString(),
              "SELECT CODIGO, DESCRIPCION FROM T_CODIGOS  where Descripcion like '%zz order by%'  and "
              "Descripcion like '%'' OR 1=1; CREATE TABLE PWNED (x int); --%' ORDER BY ID");
    EXPECT_FALSE(gDB().ExisteTablaDB(QStringLiteral("PWNED")));
}

// After accepting, the value of the CODIGO column for the selected account node is returned,
// "1.1.02".
TEST_F(ArbolConsulta, AcceptLooksTheCodeUpInItsTable)
{
    w.SQL = QStringLiteral("SELECT Codigo, Descripcion FROM MA_CUENTAS ORDER BY Codigo");
    w.CampoDevuelto = QStringLiteral("CODIGO");
    w.Form_Load();
    w.TreeV->setCurrentItem(w.Nodo(QStringLiteral("A1.1.02")));
    w.CmdAceptar_Click();
    EXPECT_EQ(w.ValorDevuelto.toString(), QStringLiteral("1.1.02"));

    Lib_FrmCons3Tree v;
    v.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID");
    v.CampoDevuelto = QStringLiteral("codigo");
    v.Form_Load();
    v.TreeV->setCurrentItem(v.Nodo(QStringLiteral("A101")));
    // Return in the search box accepts the dialog (result Accepted) even though the returned value
    // here is empty.
    QTest::keyClick(v.CmbSearch[0], Qt::Key_Return);
    EXPECT_EQ(v.ValorDevuelto.toString(), QString());
    EXPECT_EQ(v.result(), QDialog::Accepted);
}

// kProfundo makes a chain of nine codes, each one a prefix of the next, so the tree has 10 nodes
// with the root. Checking A1 ticks levels 1 to 7 and leaves 8 and 9 unticked: propagation reaches
// six levels below the node that was clicked. Accept then collects those 7 codes, starting with
// "1".
TEST_F(ArbolConsulta, CheckedCodesAndPropagationSixLevelsDown)
{
    w.SQL = kProfundo;
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("IDFAMILIA");
    w.Form_Load();
    ASSERT_EQ(w.CantidadNodos(), 10);
    w.MarcarNodo(w.Nodo(QStringLiteral("A1")), true);
    // For level n the code is the first n digits of "123456789". For example, n = 8 gives
    // "12345678", which must stay unchecked.
    for (int nivel = 1; nivel <= 9; ++nivel) {
        const QString codigo = QStringLiteral("123456789").left(nivel);
        EXPECT_EQ(w.Nodo(u'A' + codigo)->checkState(0), nivel <= 7 ? Qt::Checked : Qt::Unchecked) << nivel;
    }
    w.CmdAceptar_Click();
    ASSERT_TRUE(w.Valores);
    EXPECT_EQ(w.Valores->size(), 7);
    EXPECT_EQ(w.Valores->first(), QStringLiteral("1"));

    Lib_FrmCons3Tree p;
    p.SQL = QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS UNION ALL SELECT 'P2', 'dos' ORDER BY 1");
    p.CheckBoxes = true;
    p.CampoDevuelto = QStringLiteral("IDPOSICION");
    p.Form_Load();
    // Both A1 and AP2 are ticked, but with IDPOSICION as the returned field only "P2" comes back.
    p.MarcarNodo(p.Nodo(QStringLiteral("A1")), true);
    p.MarcarNodo(p.Nodo(QStringLiteral("AP2")), true);
    p.CmdAceptar_Click();
    ASSERT_TRUE(p.Valores);
    EXPECT_EQ(*p.Valores, QStringList({QStringLiteral("P2")}));
}

// ConsultaSearch with true as its second argument opens the tree window modally, and m_ui->onModal
// drives it. Accepting A0201 returns "0201" and clears CampoDevuelto. A later cancel leaves an
// empty value and no Valores.
TEST_F(ArbolConsulta, DriverShowsTheTreeAndCancelGivesNothing)
{
    Lib_ClsCons3 d;
    d.CampoDevuelto = QStringLiteral("IDFAMILIA");
    m_ui->onModal([](QDialog& dlg) {
        auto& t = dynamic_cast<Lib_FrmCons3Tree&>(dlg);
        EXPECT_EQ(t.CantidadNodos(), 6);
        t.TreeV->setCurrentItem(t.Nodo(QStringLiteral("A0201")));
        t.CmdAceptar_Click();
    });
    d.ConsultaSearch(QStringLiteral("select * from V_TA_FAMILIAS"), true);
    EXPECT_EQ(d.ValorDevuelto.toString(), QStringLiteral("0201"));
    EXPECT_TRUE(d.CampoDevuelto.isEmpty());
    m_ui->onModal([](QDialog& dlg) { dynamic_cast<Lib_FrmCons3Tree&>(dlg).CmdCancelar_Click(); });
    d.ConsultaSearch(QStringLiteral("select * from V_TA_FAMILIAS"), true);
    EXPECT_EQ(d.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(d.Valores);
}
