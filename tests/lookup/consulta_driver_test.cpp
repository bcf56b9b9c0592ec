// The lookup driver's statements for each request form, and what a lookup
// leaves behind.
#include "EntornoDePrueba.h"
#include "FixtureConsulta.h"
#include "ScriptedUi.h"

#include "lookup/Lib_ClsCons3.h"
#include "lookup/Lib_FrmCons3.h"
#include "lookup/ModeloConsulta.h"
#include "lookup/ServiciosConsulta.h"
#include "lookup/Def_QConsulta.h"
#include "startup/ModMascaras.h"

#include <QDir>
#include <QFile>
#include "platform/runtime/Sustituto.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Configuration keys served without a database.
struct CfgFija {
    // Keys are stored upper case. The substitute upper-cases each key asked for and answers " "
    // for a missing key, which is the blank the configuration tests rely on.
    QHash<QString, QString> valores;
    // While this member lives, ServiciosConsulta::Cfg answers from valores instead of the
    // database.
    Sustituto<ServiciosConsulta::FuncionCfg> cfg{
        ServiciosConsulta::Cfg(), [this](const QString& k) { return valores.value(k.toUpper(), QStringLiteral(" ")); }};
};

// Tests the statements the driver builds from a mask file written into the test environment's
// folder.
class SentenciaConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        mascaras = QDir(dir.path()).filePath(QStringLiteral("consultas.vlq"));
    }
    // The test masks are written ahead of the default masks, in the same file.
    void EscribirMascaras(const QVector<RegMascaraConsulta>& extra = {})
    {
        QByteArray b;
        for (const RegMascaraConsulta& r : extra) b += r.Bytes();
        for (const RegMascaraConsulta& r : MascarasPorDefecto()) b += r.Bytes();
        QFile f(mascaras);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
    // Campos is a bar-separated column list; the first name becomes the search and order column in
    // the statements below. Each record ends in CR LF.
    static RegMascaraConsulta Mascara(const QString& tabla, const QString& campos, const QString& filtro = {})
    {
        RegMascaraConsulta r;
        r.Titulo = QStringLiteral("PRUEBA");
        r.Tabla = tabla;
        r.Campos = campos;
        r.Filtro = filtro;
        r.FinRegistro = QStringLiteral("\r\n");
        return r;
    }
    EntornoDePrueba entorno;
    // dir is built from entorno, so entorno must stay declared before it for dir to be initialised
    // from a constructed environment.
    QDir dir{entorno.Raiz()};
    QString mascaras;
    CfgFija cfg;
};

// A TOPCONSART value, where nullptr means the key is absent, and the row limit it should give.
struct CasoTop {
    const char* valor;
    qint64 limite;
};

} // namespace

// A missing, empty, zero or non-numeric TOPCONSART gives the default of 1000. "250" is used as
// given, and "99.6" rounds to 100. A new driver is built per case after the key is changed.
TEST_F(SentenciaConsulta, RowLimitFromTopConsArt)
{
    const CasoTop casos[] = {{nullptr, 1000}, {"", 1000}, {"0", 1000}, {"abc", 1000}, {"250", 250}, {"99.6", 100}};
    for (const CasoTop& c : casos) {
        if (c.valor) cfg.valores.insert(QStringLiteral("TOPCONSART"), QString::fromUtf8(c.valor));
        else cfg.valores.remove(QStringLiteral("TOPCONSART"));
        Lib_ClsCons3 d;
        EXPECT_EQ(d.LimiteFilas(), c.limite) << (c.valor ? c.valor : "(missing)");
    }
}

// StkNivel1 to StkNivel3 and MuestraStock come from the configuration keys of the same names when
// the driver is built.
TEST_F(SentenciaConsulta, StockColoursFromTheConfiguration)
{
    cfg.valores.insert(QStringLiteral("STK_NIVEL1"), QStringLiteral("255"));
    cfg.valores.insert(QStringLiteral("STK_NIVEL2"), QString());
    cfg.valores.insert(QStringLiteral("MOSTRARSTOCKENCONSULTAS"), QStringLiteral("SI"));
    Lib_ClsCons3 d;
    EXPECT_EQ(d.StkNivel1.toString(), QStringLiteral("255"));
    // An empty value is colour 0 (black); a missing key keeps Cfg's blank,
    // which colours nothing.
    EXPECT_EQ(d.StkNivel2, QVariant(0));
    EXPECT_EQ(d.StkNivel3.toString(), QStringLiteral(" "));
    EXPECT_EQ(d.MuestraStock, QStringLiteral("SI"));
}

// ArmarSentencia receives the search column and condition by reference and rewrites them. A
// complete statement gets the condition placed before any GROUP BY or ORDER BY tail. "A = 1" is
// wrapped as " (A = 1) ", a condition already in parentheses is kept, and " AND " joins an
// existing WHERE. Inside a complete statement V_MA_ARTICULOS becomes VT_MA_ARTICULOS. A bare table
// name with a mask becomes SELECT TOP 1000 of the mask's columns, ordered by the first column. The
// optional statement is used only when no mask is found.
TEST_F(SentenciaConsulta, StatementOfEachRequestForm)
{
    EscribirMascaras({Mascara(QStringLiteral("MA_FILTRADA"), QStringLiteral("|NOMBRE|CODIGO|"), QStringLiteral("ACTIVO = 1")),
                      Mascara(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("|DESCRIPCION|IDARTICULO|PRECIO1|"),
                              QStringLiteral("IDTIPO = '1'")),
                      Mascara(QStringLiteral("MA_UNA"), QStringLiteral("|NOMBRE|")),
                      Mascara(QStringLiteral("MA_SINNOMBRE"), QStringLiteral("||NOMBRE|CODIGO|"))});
    struct Caso {
        const char* sql;
        const char* campoBusqueda;
        const char* where;
        const char* opcional;
        bool mascaras;
        const char* sentencia;
        const char* campoFinal;
        const char* whereFinal;
    };
    const Caso casos[] = {
        // Complete statements.
        {"SELECT A, B FROM T", "", "", "", true, "SELECT A, B FROM T", "", ""},
        {"select * from V_MA_ARTICULOS order by Descripcion", "", "", "", true,
         "select * from VT_MA_ARTICULOS order by Descripcion", "", ""},
        {"select * from VT_MA_ARTICULOS", "", "", "", true, "select * from VT_MA_ARTICULOS", "", ""},
        {"SELECT A FROM T", "", "x", "", true, "SELECT A FROM T WHERE x", "", " WHERE x"},
        {"SELECT A FROM T", "", "A = 1", "", true, "SELECT A FROM T WHERE  (A = 1) ", "", " WHERE  (A = 1) "},
        {"SELECT A FROM T", "", "(A = 1)", "", true, "SELECT A FROM T WHERE (A = 1)", "", " WHERE (A = 1)"},
        {"SELECT A FROM T", "", "where A = 1", "", true, "SELECT A FROM T (where A = 1) ", "", " (where A = 1) "},
        // The condition goes before the tail, never after it.
        {"SELECT A FROM T ORDER BY A", "", "A > 1", "", true, "SELECT A FROM T  WHERE  (A > 1) ORDER BY A", "",
         " WHERE  (A > 1) "},
        {"SELECT A, COUNT(*) FROM T GROUP BY A ORDER BY A", "", "A > 1", "", true,
         "SELECT A, COUNT(*) FROM T  WHERE  (A > 1) GROUP BY A ORDER BY A", "", " WHERE  (A > 1) "},
        {"SELECT A FROM T WHERE B = 2 ORDER BY A", "", "A > 1", "", true,
         "SELECT A FROM T WHERE B = 2  AND  (A > 1) ORDER BY A", "", " AND  (A > 1) "},
        // Masks.
        {"VT_CLIENTES", "", "", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL", ""},
        {"vt_clientes", "CODIGO", "Zona = 2", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (Zona = 2)  ORDER BY CODIGO",
         "CODIGO", " (Zona = 2) "},
        {"V_MA_ARTICULOS", "", "", "", true,
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO,PRECIO1 FROM VT_MA_ARTICULOS  with(nolock)  WHERE IDTIPO = '1' ORDER BY DESCRIPCION",
         "DESCRIPCION", ""},
        {"MA_FILTRADA", "", "OTRA = 1", "", true,
         "SELECT TOP 1000 NOMBRE,CODIGO FROM MA_FILTRADA  with(nolock)  WHERE ACTIVO = 1 ORDER BY NOMBRE", "NOMBRE",
         " (OTRA = 1) "},
        {"MA_SINNOMBRE", "", "", "", true, "SELECT TOP 1000 ,NOMBRE,CODIGO FROM MA_SINNOMBRE with(nolock) ", "", ""},
        {"MA_CUENTAS", "", "", "select 1", true,
         "SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION", "DESCRIPCION", ""},
        // No mask: the caller's statement, the deposit list.
        {"T_SIN_MASCARA", "", "", "select x from y", true, "select x from y", "", ""},
        {"V_TA_DEPOSITO", "", "", "", false,
         "SELECT TOP 1000 Descripcion,IdDeposito,UnidadNegocio FROM V_TA_DEPOSITO  ORDER BY IDDEPOSITO", "IDDEPOSITO", ""},
    };
    for (const Caso& c : casos) {
        Lib_ClsCons3 d;
        // The second argument chooses the mask path. With false, V_TA_DEPOSITO gives the deposit
        // list instead.
        d.FijarMascaras(mascaras, c.mascaras);
        QString campo = QString::fromUtf8(c.campoBusqueda);
        QString where = QString::fromUtf8(c.where);
        const auto a = d.ArmarSentencia(QString::fromUtf8(c.sql), campo, where, QString::fromUtf8(c.opcional));
        // No case here is flagged SinMascaraUtil; the one-column mask, which is, is tested
        // separately below.
        EXPECT_FALSE(a.SinMascaraUtil) << c.sql;
        EXPECT_EQ(a.Sentencia.toStdString(), c.sentencia) << c.sql;
        EXPECT_EQ(campo.toStdString(), c.campoFinal) << c.sql;
        EXPECT_EQ(where.toStdString(), c.whereFinal) << c.sql;
    }
}

// A mask naming a single column shows the notice and no list. Every request field keeps its value,
// whereas a lookup that shows its window clears them (see the accept test below).
TEST_F(SentenciaConsulta, MaskWithOneColumnAsksToConfigureAndShowsNothing)
{
    EscribirMascaras({Mascara(QStringLiteral("MA_UNA"), QStringLiteral("|NOMBRE|"))});
    ScriptedUi ui;
    ui.expectBox(QStringLiteral("Aviso al operador"), QStringLiteral("Debe configurar la consulta para esta tabla"),
                 ui::vbOK, ui::vbInformation);
    Lib_ClsCons3 d;
    d.FijarMascaras(mascaras);
    d.CampoDevuelto = QStringLiteral("NOMBRE");
    d.ValorDevuelto = QStringLiteral("anterior");
    d.Checks = true;
    d.CmpsDevueltos->append(QStringLiteral("CODIGO"));
    d.ConsultaSearch(QStringLiteral("MA_UNA"));
    EXPECT_EQ(d.CampoDevuelto, QStringLiteral("NOMBRE"));
    EXPECT_EQ(d.ValorDevuelto.toString(), QStringLiteral("anterior"));
    EXPECT_TRUE(d.Checks);
    EXPECT_EQ(d.CmpsDevueltos->size(), 1);
}

// "C:\\CONSULTAS.VLQ" is resolved through the drive variable to the test folder. The mask file
// written there as consultas.vlq is found, because the statement comes from the MA_CUENTAS mask.
TEST_F(SentenciaConsulta, MaskFileNamedByAWindowsPath)
{
    EscribirMascaras();
    entorno.Fija("MORVANE_DRIVE_C", dir.path());
    Lib_ClsCons3 d;
    d.FijarMascaras(QStringLiteral("C:\\CONSULTAS.VLQ"));
    QString campo, where;
    EXPECT_EQ(d.ArmarSentencia(QStringLiteral("MA_CUENTAS"), campo, where, {}).Sentencia,
              QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)  ORDER BY DESCRIPCION"));
}

// Without a mask file the bare table name is returned unchanged as the statement, and the window
// receives it.
TEST_F(SentenciaConsulta, NoMaskFileHandsTheBareNameToTheWindow)
{
    Lib_ClsCons3 d;
    d.FijarMascaras(QDir(dir.path()).filePath(QStringLiteral("no_existe.vlq")));
    QString campo, where;
    EXPECT_EQ(d.ArmarSentencia(QStringLiteral("VT_CLIENTES"), campo, where, {}).Sentencia, QStringLiteral("VT_CLIENTES"));
}

// ---- lookups that show the window --------------------------------------------------

class ConsultaDriver : public FixtureConsulta {};

// Accepting row 1 returns CodigoOpcional of that row ("11"). Valores holds the asked columns in
// the order they were added. Afterwards the request is consumed: CampoDevuelto and CmpsDevueltos
// are empty and Checks is false.
TEST_F(ConsultaDriver, AcceptReturnsTheValueAndTheAskedColumnsAndConsumesTheRequest)
{
    Lib_ClsCons3 d;
    d.CampoDevuelto = QStringLiteral("CodigoOpcional");
    d.CmpsDevueltos->append(QStringLiteral("Descripcion"));
    d.CmpsDevueltos->append(QStringLiteral("NoEsColumna"));
    QString visto;
    m_ui->onModal([&](QDialog& dlg) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(dlg);
        visto = w.SQL;
        ASSERT_EQ(w.Modelo()->Filas(), 5);
        w.SeleccionarFila(1);
        w.CmdAceptar_Click();
    });
    d.ConsultaSearch(QStringLiteral("SELECT Descripcion, CodigoOpcional FROM MA_CUENTAS ORDER BY CodigoOpcional"));
    EXPECT_TRUE(visto.startsWith(QStringLiteral("SELECT Descripcion, CodigoOpcional FROM MA_CUENTAS")));
    EXPECT_EQ(d.ValorDevuelto.toString(), QStringLiteral("11"));
    ASSERT_TRUE(d.Valores);
    // An unknown column gives an empty value, not the one before it.
    EXPECT_EQ(*d.Valores, QStringList({QStringLiteral("Tarjetas"), QString()}));
    EXPECT_TRUE(d.CampoDevuelto.isEmpty());
    ASSERT_TRUE(d.CmpsDevueltos);
    EXPECT_TRUE(d.CmpsDevueltos->isEmpty());
    EXPECT_FALSE(d.Checks);
}

// Cancelling leaves an empty value and no Valores, and the caller's pedidos collection is released
// (null). campo still receives DESCRIPCION, the column ArmarSentencia chose for T_CODIGOS.
TEST_F(ConsultaDriver, CancelGivesEmptyValueAndNothing)
{
    Lib_ClsCons3 d;
    d.ValorDevuelto = QStringLiteral("viejo");
    d.CampoDevuelto = QStringLiteral("CODIGO");
    Coleccion pedidos = NuevaColeccion();
    pedidos->append(QStringLiteral("DESCRIPCION"));
    QString clave, campo, where, opcional, defecto;
    bool arbol = false;
    m_ui->onModal([](QDialog& dlg) { dynamic_cast<Lib_FrmCons3&>(dlg).CmdCancelar_Click(); });
    d.ConsultaSearch(QStringLiteral("T_CODIGOS"), pedidos, clave, campo, where, opcional, arbol, defecto);
    EXPECT_EQ(d.ValorDevuelto.toString(), QString());
    EXPECT_FALSE(d.Valores);
    EXPECT_FALSE(pedidos);
    EXPECT_EQ(campo, QStringLiteral("DESCRIPCION"));
}

// With no mask, the column list is read from the table itself. DESCRIPCION and CODIGO are
// selected, and the caller's campo "OTRO" is replaced by the first column.
TEST_F(ConsultaDriver, AutomaticColumnListFromTheTable)
{
    Lib_ClsCons3 d;
    QString campo = QStringLiteral("OTRO");
    QString where;
    const auto a = d.ArmarSentencia(QStringLiteral("T_CODIGOS"), campo, where, {});
    EXPECT_EQ(a.Sentencia, QStringLiteral("SELECT TOP 1000 DESCRIPCION,CODIGO FROM T_CODIGOS  ORDER BY DESCRIPCION"));
    EXPECT_EQ(campo, QStringLiteral("DESCRIPCION"));
    // A table that cannot be opened (the connection object reports it): every
    // column, the caller's search column.
    m_ui->expectBox(QStringLiteral("Microsoft OLE DB Provider for SQL Server - AbrirRecordset Aviso al operador!!! - 5 "),
                    QStringLiteral("Ha ocurrido el Siguiente Error (-2147217865) El nombre de objeto 'NO_EXISTE' no es válido."),
                    ui::vbAbort);
    // When the table cannot be opened, the statement falls back to * with the caller's column "X"
    // in ORDER BY, and the condition is wrapped after WHERE.
    campo = QStringLiteral("X");
    where = QStringLiteral("A = 1");
    EXPECT_EQ(d.ArmarSentencia(QStringLiteral("NO_EXISTE"), campo, where, {}).Sentencia,
              QStringLiteral("SELECT TOP 1000  *  FROM NO_EXISTE WHERE   (A = 1)  ORDER BY X"));
}

// defecto "2|101" ticks those rows when the window opens. Accept returns the ticked codes in list
// order: T_CODIGOS ordered by ID puts 101 before 2. Checks is then cleared.
TEST_F(ConsultaDriver, CheckLookupKeepsTheDefaultRowsAndReturnsTheTickedValues)
{
    Lib_ClsCons3 d;
    d.CampoDevuelto = QStringLiteral("CODIGO");
    d.Checks = true;
    Coleccion pedidos;
    QString clave, campo, where, opcional, defecto = QStringLiteral("2|101");
    bool arbol = false;
    m_ui->onModal([](QDialog& dlg) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(dlg);
        EXPECT_TRUE(w.CheckBoxes);
        w.CmdAceptar_Click();
    });
    d.ConsultaSearch(QStringLiteral("SELECT CODIGO, DESCRIPCION FROM T_CODIGOS ORDER BY ID"), pedidos, clave, campo, where,
                     opcional, arbol, defecto);
    ASSERT_TRUE(d.Valores);
    EXPECT_EQ(*d.Valores, QStringList({QStringLiteral("101"), QStringLiteral("2")}));
    EXPECT_FALSE(d.Checks);
}

// The clave text "Almacen" selects the first matching row before the window is shown, so accepting
// at once returns C2. The generated mask supplies both RAZON_SOCIAL as the search column and the
// Dada_De_Baja filter.
TEST_F(ConsultaDriver, InitialSearchTextSelectsTheFirstMatchingRow)
{
    Lib_ClsCons3 d;
    d.CampoDevuelto = QStringLiteral("CODIGO");
    Coleccion pedidos;
    QString clave = QStringLiteral("Almacen"), campo, where, opcional, defecto;
    bool arbol = false;
    d.FijarMascaras(QDir(Carpeta()).filePath(QStringLiteral("consultas.vlq")));
    CreaMascarasConsultas(d.gRutaMascaraConsultas);
    QString visto;
    m_ui->onModal([&](QDialog& dlg) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(dlg);
        visto = w.SQL;
        EXPECT_EQ(w.Modelo()->Filas(), 2);    // "Baja SA" is out (Dada_De_Baja)
        w.CmdAceptar_Click();
    });
    d.ConsultaSearch(QStringLiteral("VT_CLIENTES"), pedidos, clave, campo, where, opcional, arbol, defecto);
    EXPECT_EQ(d.ValorDevuelto.toString(), QStringLiteral("C2"));
    EXPECT_EQ(campo, QStringLiteral("RAZON_SOCIAL"));
    EXPECT_TRUE(visto.contains(QStringLiteral("Dada_De_Baja = 0")));
}

// With mostrar true, DefinirConsulta runs the lookup itself. It selects the description and code
// columns from VT_MA_ARTICULOS, and the caller's extra condition follows FROM. The code of the
// accepted row goes into k, and a cancel leaves k empty.
TEST_F(ConsultaDriver, DefinirConsultaRunsTheLookupOnTheArticlesView)
{
    QString d, k, a;
    bool mostrar = true;
    QString extra = QStringLiteral("where IdArticulo <> '100'");
    QString visto;
    m_ui->onModal([&](QDialog& dlg) {
        auto& w = dynamic_cast<Lib_FrmCons3&>(dlg);
        visto = w.SQL;
        w.SeleccionarFila(0);
        w.CmdAceptar_Click();
    });
    DefinirConsulta(QStringLiteral("V_MA_ARTICULOS"), d, k, a, mostrar, extra);
    EXPECT_TRUE(visto.startsWith(QStringLiteral("select DESCRIPCION,IDARTICULO from VT_MA_ARTICULOS where IdArticulo <> '100'")))
        << visto.toStdString();
    EXPECT_EQ(k, QStringLiteral("300"));     // the list sorts by description: "Harina 000" first
    m_ui->onModal([](QDialog& dlg) { dynamic_cast<Lib_FrmCons3&>(dlg).CmdCancelar_Click(); });
    DefinirConsulta(QStringLiteral("V_MA_ARTICULOS"), d, k, a, mostrar, extra);
    EXPECT_EQ(k, QString());
}
