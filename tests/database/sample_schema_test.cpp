// The sample company database answers every statement the program sends:
// the default lookup masks, the per-table lookup definitions, the article and
// account searches, exchange rates, the start-up configuration load, the
// access log and the proforma total of the daily closings.  Each runs against
// the real sample built from the db/ scripts.
#include "BaseDeConexion.h"
#include "ScriptedUi.h"

#include "fiscal/ModCierres.h"
#include "lookup/Def_QConsulta.h"
#include "lookup/Lib_ClsCons3.h"
#include "payments/ast.h"
#include "platform/runtime/VBError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/suite/clsSistema.h"
#include "platform/runtime/vb.h"
#include "startup/ModAcceso.h"
#include "startup/ModArticulos.h"
#include "startup/ModBusquedas.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModCotizaciones.h"
#include "startup/ModGlobal.h"
#include "startup/ModMascaras.h"

namespace {

// Converts through UTF-8 because the case tables hold accented text such as "Cinta métrica 5 m",
// and the descriptions read back must compare equal character for character.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Joins every line the scripted UI recorded, one per line; it is used only as failure text, so a
// failed expectation shows what the program put on screen.
QString Cajas(const ScriptedUi& ui) { return ui.boxLines().join(QLatin1Char('\n')); }

// Builds the price-list row lookup that line pricing sends. Only the article goes through
// AjustaTexto with 25, the defined size of IDARTICULO in that view, so it matches the stored
// value. The list code is passed as written, so callers give it already four characters wide, e.g.
// "   1".
QString SentenciaPrecioDeLista(const char* articulo, const char* lista, const char* tipo)
{
    return QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = '")
           + gUtil().AjustaTexto(Q(articulo), 25) + QStringLiteral("'  AND IDLISTA = '") + Q(lista)
           + QStringLiteral("' AND TIPOLISTA = '") + Q(tipo) + QStringLiteral("'");
}

// Each test gets the base connection, a UI that records every box instead of showing it, and a
// session opened as CAJERO1; the Abre overload below is the one check every statement passes
// through.
class Muestra : public BaseDeConexion {
protected:
    void SetUp() override
    {
        BaseDeConexion::SetUp();
        // A fatal failure in the base setup ends SetUp here, so no connection or login is
        // attempted on top of it.
        if (HasFatalFailure()) return;
        // Replaces the answer the UI was built with, so any box the program raises during a test
        // gets vbIgnore.
        ui.setDefaultAnswer(ui::vbIgnore);
        // The base's own Abre, kept visible by the using-declaration below, opens the shared
        // connection as CAJERO1. The global user is set to the same name because routines such as
        // ControlAcceso read it.
        Abre(gDB(), QStringLiteral("CAJERO1"));
        gUsuarioLogeado = QStringLiteral("CAJERO1");
    }

    // Opens the statement through the shared connection object; true when it
    // opened without a message, `filas` the rows it gave.
    bool Abre(const QString& sql, long* filas = nullptr, ADODB::RecordsetPtr* salida = nullptr)
    {
        // The count of shown items before the statement. A statement that opens but makes the
        // program show anything still counts as failed (see abierto).
        const qsizetype antes = ui.shown().size();   // boxes, input boxes and windows
        ADODB::RecordsetPtr rs;
        try {
            gDB().AbrirRecordset(sql, rs);
        } catch (const VBError& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.Description.toStdString();
            return false;
        }
        // A statement counts as opened only if three things hold: a recordset came back, it is not
        // closed, and nothing new was shown on the UI.
        const bool abierto = rs && rs->State() != ADODB::adStateClosed && ui.shown().size() == antes;
        // -1 on failure keeps it apart from a statement that opened and gave zero rows, which some
        // cases expect.
        if (filas) *filas = abierto ? rs->RecordCount() : -1;
        // A caller that asks for the recordset owns it and must close it with CierraRecordset, as
        // the tests do. Otherwise it is closed here.
        if (salida) *salida = rs;
        else if (rs) gDB().CierraRecordset(rs);
        return abierto;
    }
    using BaseDeConexion::Abre;

    // Built in recording mode, so boxes are collected in shown() and boxes() for the checks
    // instead of blocking the test.
    ScriptedUi ui = ScriptedUi::recording(ui::vbCancel);
};

// Every default mask of the lookup mask file, through the lookup driver.
TEST_F(Muestra, CadaMascaraPorDefectoAbreConFilas)
{
    // The mask file is written first and then handed to the driver. ArmarSentencia builds each
    // table's statement from these masks.
    const QString archivo = Ruta("consultas.vlq");
    CreaMascarasConsultas(archivo);
    Lib_ClsCons3 consultas;
    consultas.FijarMascaras(archivo);
    for (const RegMascaraConsulta& m : MascarasPorDefecto()) {
        QString campo, where;
        // The mask's table name is trimmed before it reaches the driver. The field and where
        // strings are in/out arguments that start empty for each mask.
        const auto a = consultas.ArmarSentencia(vb::Trim(m.Tabla), campo, where, QString());
        // ASSERT stops the whole test at the first table without a usable mask, since its
        // statement would say nothing about the sample.
        ASSERT_FALSE(a.SinMascaraUtil) << m.Titulo.toStdString();
        long filas = 0;
        EXPECT_TRUE(Abre(a.Sentencia, &filas)) << a.Sentencia.toStdString() << "\n" << Cajas(ui).toStdString();
        // Every mask table must have rows in the sample, not just a valid statement.
        EXPECT_GT(filas, 0) << a.Sentencia.toStdString();
    }
}

// The driver's own forms: a bare table without a mask (its columns read from
// the table), the deposits' fixed column list, a complete statement with a
// condition, the families tree and the shortage insert of the list window.
TEST_F(Muestra, SentenciasDelDriverSinMascara)
{
    // No mask file is set here, so the driver falls back on its own forms for each name.
    Lib_ClsCons3 consultas;
    const char* tablas[] = {"V_TA_DEPOSITO", "MA_POSICIONES", "TA_CCOSTO", "V_TA_FAMILIAS", "STK_MA_ARTICULOS",
                            "V_MA_PRECIOS", "V_TA_CAJAS", "V_TA_BANCOS", "V_TA_CPTE"};
    for (const char* t : tablas) {
        QString campo, where;
        const auto a = consultas.ArmarSentencia(Q(t), campo, where, QString());
        long filas = 0;
        EXPECT_TRUE(Abre(a.Sentencia, &filas)) << a.Sentencia.toStdString() << "\n" << Cajas(ui).toStdString();
        EXPECT_GT(filas, 0) << a.Sentencia.toStdString();
    }
    QString campo;
    // A condition passed alongside a complete statement that already has ORDER BY. The driver must
    // still produce SQL that opens.
    QString where = QStringLiteral("SUSPENDIDO = 0");
    const auto a = consultas.ArmarSentencia(
        QStringLiteral("SELECT IDARTICULO, DESCRIPCION, PRECIO1, PRECIO2, PRECIO8, PUNTOPEDIDO, STOCK FROM V_MA_ARTICULOS ORDER BY DESCRIPCION"),
        campo, where, QString());
    long filas = 0;
    EXPECT_TRUE(Abre(a.Sentencia, &filas)) << a.Sentencia.toStdString();
    // At least ten articles are unsuspended, so the condition is not filtering everything out.
    EXPECT_GE(filas, 10);

    // The families tree: each family's relative is the preceding family with a shorter id. The
    // statement is sent exactly as written, prefix included.
    EXPECT_TRUE(Abre(QStringLiteral(
        "SELECT     TOP 100 PERCENT IdFamilia, Descripcion, (SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  "
        " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < Len(LTrim(RTrim(b.IdFamilia)))) "
        " ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY IdFamilia"),
                     &filas));
    // Five families with a non-empty id in the sample.
    EXPECT_EQ(filas, 5);

    // The shortage row goes in through the view with the time as CStr formats it and the article
    // padded to 25.
    QString falta = QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values('")
        + vb::CStr(vb::Now()) + QStringLiteral("','") + gUtil().AjustaTexto(QStringLiteral("3004"), 25)
        + QStringLiteral("','Pinza universal 8 pulgadas','CAJERO1')");
    gDB().EjecutaConsultaSQL(falta);
    // It is read back from the table, not the view, so the view's insert must reach MV_FALTANTES.
    // Exactly one row for article 3004 is expected.
    EXPECT_TRUE(Abre(QStringLiteral("SELECT * FROM MV_FALTANTES WHERE IdArticulo = '") + gUtil().AjustaTexto(QStringLiteral("3004"), 25)
                         + QStringLiteral("'"),
                     &filas));
    EXPECT_EQ(filas, 1);
}

// Fixed statements of the start-up routines, the payment-means picker, the
// table lookups and the script runner, each with the rows the sample gives.
TEST_F(Muestra, SentenciasFijasDelPrograma)
{
    struct Caso { QString sql; long filas; };
    // Each case pairs a statement with its exact row count. List 9 of type C has a row for 3001
    // but none for 3003, so zero rows is an opened, expected result. The two TA_COTIZACION forms
    // check that a date literal with a space and one with a T both match the 09:00 rate.
    const Caso casos[] = {
        {QStringLiteral("Select Descripcion ,CodigoOpcional, Codigo from ma_cuentas where (MedioDePago is not null "
                        "AND mediodepago <> '')  order by Descripcion, CodigoOpcional "), 8},
        {SentenciaTareas(QStringLiteral("CAJERO1"), QStringLiteral("VENTAS")), 1},
        {SentenciaTareas(QStringLiteral("ADMINISTRADOR"), QStringLiteral("DOLVENAR")), 1},
        {SentenciaBuscaEnTabla(QStringLiteral("MA_POSICIONES"), QStringLiteral("A01"), QStringLiteral("IDPOSICION"), 8, {}), 1},
        {SentenciaBuscaEnTabla(QStringLiteral("TA_CCOSTO"), QStringLiteral("SAL"), QStringLiteral("CODIGO"), 8, {}), 1},
        {SentenciaBuscaEnTabla(QStringLiteral("V_TA_FAMILIAS"), QStringLiteral("0101"), QStringLiteral("IDFAMILIA"), 0, {}), 1},
        {SentenciaBuscaEnTabla(QStringLiteral("VT_CLIENTES"), {}, {}, 0, QStringLiteral("Dada_De_Baja = 0")), 2},
        {QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) "), 0},
        {QStringLiteral("select  getDate() as fecha"), 1},
        {QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'TopConsArt'"), 1},
        {QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = 'CAJERO1'"), 1},
        {QStringLiteral("select * from ma_cuentas_usuarios where grupouser = 'CAJERO1'"), 8},
        {QStringLiteral("SELECT IDARTICULO,IDARTICULOPROVEEDOR,idunidad as UdBase FROM V_MA_PRECIOS WHERE "
                        "IDARTICULOPROVEEDOR = '") + gUtil().AjustaTexto(QStringLiteral("BR-CM5"), 25)
             + QStringLiteral("' and IDLISTA = '9' AND TIPOLISTA = 'C'"), 1},
        // The pricing of a line: a list's row, the master's row, the rate of a moment.
        {SentenciaPrecioDeLista("3001", "   1", "V"), 1},
        {SentenciaPrecioDeLista("3002", "   1", "V"), 1},
        {SentenciaPrecioDeLista("3003", "   3", "V"), 1},
        {SentenciaPrecioDeLista("3001", "   9", "C"), 1},
        {SentenciaPrecioDeLista("3003", "   9", "C"), 0},
        {QStringLiteral("SELECT * FROM V_MA_ARTICULOS  with(nolock)  WHERE IDARTICULO = '")
             + gUtil().AjustaTexto(QStringLiteral("3001"), 25) + QStringLiteral("'"), 1},
        {QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = '2026-12-11 09:00:00' "), 1},
        {QStringLiteral("SELECT * FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = '2026-12-11T09:00:00' "), 1},
    };
    for (const Caso& c : casos) {
        // Starts at -1 so a case whose statement never opened shows -1 rather than a plausible
        // count.
        long filas = -1;
        EXPECT_TRUE(Abre(c.sql, &filas)) << c.sql.toStdString() << "\n" << Cajas(ui).toStdString();
        EXPECT_EQ(filas, c.filas) << c.sql.toStdString();
    }
}

// The per-table lookup definitions: the description and code columns each
// definition names exist in the sample's table or view.
TEST_F(Muestra, DefinicionesDeConsultaNombranColumnasExistentes)
{
    // Mixed case and view/table pairs are intentional inputs. DefinirConsulta is called with each
    // name exactly as listed.
    const char* tablas[] = {"V_TA_Bancos", "V_TA_MotivoVta", "V_TA_MotivoCpra", "V_TA_Deposito", "V_TA_Tecnicos",
                            "V_TA_Tareas", "V_TA_Unidad", "V_TA_TipoArticulo", "V_TA_Rubros", "V_TA_MotivoStock",
                            "V_TA_CPRA_VTA", "V_TA_CATEGORIA", "TA_Categoria", "TA_Deposito", "TA_MotivoStock",
                            "TA_TipoArticulo", "TA_Rubros", "TA_Cpte", "TA_USUARIOS", "V_MA_PRECIOSCAB",
                            "V_MA_ARTICULOS", "MA_ARTICULOS", "MA_CUENTAS", "TA_CCOSTO", "MA_CONTACTOS",
                            "TA_MONEDAS", "TA_ESTADOS"};
    for (const char* t : tablas) {
        QString descripcion, codigo, adicional, texto;
        bool mostrar = false;
        // Fills the description and code columns, plus the other out values, for the given table.
        DefinirConsulta(Q(t), descripcion, codigo, adicional, mostrar, texto);
        // An empty code column would leave a malformed select, so the test stops rather than
        // reporting a confusing SQL error.
        ASSERT_FALSE(codigo.isEmpty()) << t;
        // For example, the code and description that DefinirConsulta gave for TA_MONEDAS become
        // "select <descripcion>,<codigo> from TA_MONEDAS". Opening it proves both columns exist.
        const QString sql = QStringLiteral("select ") + descripcion + u',' + codigo + QStringLiteral(" from ") + Q(t);
        long filas = 0;
        EXPECT_TRUE(Abre(sql, &filas)) << sql.toStdString() << "\n" << Cajas(ui).toStdString();
        EXPECT_GT(filas, 0) << sql.toStdString();
    }
}

// The article search finds the sample's articles by every code they carry.
TEST_F(Muestra, BuscaArticuloPorCadaCodigo)
{
    // The global option is set off before the search so every case runs under the same setting.
    gRazonSocialPorUNeg = false;
    struct Caso {
        const char* entrada;
        bool porBarra;
        const char* proveedor;
        const char* lista;
        const char* articulo;
        const char* descripcion;
        const char* unidadBase;
        const char* unidad;    // IDUNIDAD of the row found (the code's own unit)
        double cantidad;
    };
    // The cases cover the article id and its barcodes. "3*" before a barcode sets the quantity to
    // 3. One code finds 3001 with unit CJ although its base unit is UN. The supplier-code cases
    // pass P001, and BR-PU8-X also passes list 9.
    const Caso casos[] = {
        {"3001", false, "", "", "3001", "Cinta métrica 5 m", "UN", "UN", 1},
        {"7790002000016", true, "", "", "3001", "Cinta métrica 5 m", "UN", "UN", 1},
        {"7790002000016", false, "", "", "3001", "Cinta métrica 5 m", "UN", "UN", 1},
        {"3*7790002000016", true, "", "", "3001", "Cinta métrica 5 m", "UN", "UN", 3},
        {"17790002000013", false, "", "", "3001", "Cinta métrica 5 m", "UN", "CJ", 1},
        {"7790002000023", false, "", "", "3001", "Cinta métrica 5 m", "UN", "UN", 1},
        {"2000000030026", false, "", "", "3002", "Clavo punta París 2 pulgadas", "KG", "KG", 1},
        {"7790002000047", false, "", "", "3002", "Clavo punta París 2 pulgadas", "KG", "BL", 1},
        {"7790002000054", false, "", "", "3002", "Clavo punta París 2 pulgadas", "KG", "CJ", 1},
        {"BR-CM5", false, "P001", "", "3001", "Cinta métrica 5 m", "UN", "UN", 1},
        {"BR-PU8-X", false, "P001", "9", "3004", "Pinza universal 8 pulgadas", "UN", "UN", 1},
    };
    for (const Caso& c : casos) {
        QString codigo = Q(c.entrada);
        ADODB::RecordsetPtr rs;
        // BuscaArticulo may change the code, the barcode flag, description, base unit and
        // quantity, so each case starts from fresh copies.
        bool porBarra = c.porBarra;
        QString descripcion, unidadBase, lote;
        double cantidad = 1;
        Currency precio;
        qint16 aviso = 0;
        const bool hallado = BuscaArticulo(codigo, &rs, true, porBarra, descripcion, Q(c.proveedor), unidadBase,
                                           Q(c.lista), cantidad, precio, lote, QString(), aviso);
        // Without a match, rs would be empty and every check below would dereference it, so the
        // case stops here.
        ASSERT_TRUE(hallado) << c.entrada << "\n" << Cajas(ui).toStdString();
        // Found by the barcode tried first, the entry stays as read (the row says
        // which article it is); found by any other step it becomes the id.
        EXPECT_EQ(vb::Trim(gUtil().TextoCampo(rs->Fields()[QStringLiteral("IdArticulo")])), Q(c.articulo)) << c.entrada;
        if (!c.porBarra) {
            EXPECT_EQ(vb::Trim(codigo), Q(c.articulo)) << c.entrada;
        }
        EXPECT_EQ(vb::Trim(descripcion), Q(c.descripcion)) << c.entrada;
        EXPECT_EQ(vb::Trim(unidadBase), Q(c.unidadBase)) << c.entrada;
        // The quantity comes from the entry itself, e.g. 3 for "3*7790002000016", and stays 1
        // otherwise.
        EXPECT_EQ(cantidad, c.cantidad) << c.entrada;
        // The query that found it names the unit of the code read.
        QString unidad;
        // Scans from the last column down and stops at the first match, so if the query carries
        // several IDUNIDAD columns, the last one is the one read.
        for (long i = rs->Fields().Count() - 1; i >= 0; --i) {
            if (rs->Fields().Item(i).Name().compare(QLatin1String("IDUNIDAD"), Qt::CaseInsensitive) == 0) {
                unidad = gUtil().TextoCampo(rs->Fields().Item(i).Value());
                break;
            }
        }
        EXPECT_EQ(vb::Trim(unidad), Q(c.unidad)) << c.entrada;
        // The search hands its recordset to the caller, so each case closes it.
        gDB().CierraRecordset(rs);
    }
    // No case may raise a box, e.g. a not-found or choose-one prompt.
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

TEST_F(Muestra, CotizacionesDeLaMuestra)
{
    // The instant each rate is asked for, paired with the expected value kept as text so it
    // compares as Currency.
    struct Caso { const char* moneda; QDateTime cuando; const char* cotizacion; };
    const Caso casos[] = {
        {"2", QDateTime(QDate(2026, 12, 11), QTime(9, 0)), "1201.25"},   // the rate of that moment
        {"2", QDateTime(QDate(2026, 12, 10), QTime(0, 0)), "1192"},      // the latest one before
        {"3", QDateTime(QDate(2026, 12, 11), QTime(18, 30)), "1390.1"},
        {"1", QDateTime(QDate(2026, 12, 8), QTime(0, 0)), "1"},
    };
    for (const Caso& c : casos) {
        QString moneda = Q(c.moneda);
        // The moment goes as CStr text, the form ObtenerCotizacion takes. Both the 09:00 exact
        // match and the midnight lookup before it pass through this conversion.
        QString fecha = vb::CStr(c.cuando);
        const Currency v = ObtenerCotizacion(moneda, fecha);
        // Both sides are Currency parsed from invariant text, so 1201.25 is compared exactly
        // rather than through a double.
        EXPECT_EQ(v, Currency::fromInvariantString(Q(c.cotizacion))) << c.moneda << " " << fecha.toStdString();
    }
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

TEST_F(Muestra, CuentasYMediosDePagoDelCajero)
{
    struct Caso { const char* entrada; bool porOpcional; const char* codigo; bool opcionalAlFinal; };
    const Caso casos[] = {
        {"1.1.05", false, "1.1.05", false},
        {"EF", false, "1.1.01", true},   // the optional code, found on the second try
        {"TC", true, "1.1.06", true},
    };
    for (const Caso& c : casos) {
        // BuscaCuenta rewrites the code to the account found and may change the optional-code
        // flag. Copies are used so each case's input stays intact.
        QString codigo = Q(c.entrada);
        bool porOpcional = c.porOpcional;
        ADODB::RecordsetPtr rs;
        ASSERT_TRUE(BuscaCuenta(codigo, &rs, true, porOpcional)) << c.entrada;
        // "EF" entered as a plain code comes back as 1.1.01 with the flag turned on, because it
        // was found as an optional code.
        EXPECT_EQ(codigo, Q(c.codigo)) << c.entrada;
        EXPECT_EQ(porOpcional, c.opcionalAlFinal) << c.entrada;
        // Every account found must carry a payment means, the column the cashier's picker filters
        // on.
        EXPECT_FALSE(vb::Trim(gUtil().TextoCampo(rs->Fields()[QStringLiteral("MedioDePago")])).isEmpty()) << c.entrada;
        gDB().CierraRecordset(rs);
    }
    // The cashier's own accounts: every payment means of the window, not the
    // customers' account.
    QString efectivo = QStringLiteral("EF");
    // EF and US are among the cashier's accounts; DV is not, so it is refused.
    EXPECT_TRUE(CuentaHabilitada(efectivo));
    QString dolares = QStringLiteral("US");
    EXPECT_TRUE(CuentaHabilitada(dolares));
    QString deudores = QStringLiteral("DV");
    EXPECT_FALSE(CuentaHabilitada(deudores));
    // The restricted lookup's statement, as the payment-means picker runs it.
    long filas = 0;
    EXPECT_TRUE(Abre(QStringLiteral(
        "SELECT dbo.MA_CUENTAS.DESCRIPCION, dbo.MA_CUENTAS.CodigoOpcional,dbo.MA_CUENTAS_USUARIOS.Cuenta, "
        "dbo.MA_CUENTAS_USUARIOS.GrupoUser, dbo.MA_CUENTAS.MedioDePago  FROM dbo.MA_CUENTAS_USUARIOS LEFT OUTER JOIN "
        "dbo.MA_CUENTAS ON dbo.MA_CUENTAS_USUARIOS.Cuenta = dbo.MA_CUENTAS.CODIGO WHERE  (dbo.MA_CUENTAS.MedioDePago <> "
        "N'' AND NOT (dbo.MA_CUENTAS.MedioDePago IS NULL)) AND     (dbo.MA_CUENTAS_USUARIOS.GrupoUser = 'CAJERO1')"),
                     &filas));
    // Eight rows, the same count as the cashier's rows in MA_CUENTAS_USUARIOS in the fixed
    // statements. Every account linked to CAJERO1 therefore has a payment means.
    EXPECT_EQ(filas, 8);
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

// The account rules run their statements on the sample: voucher books and
// the cashier's default branch, stored vouchers and entries, the held
// numbers, chequebooks, cheques and payment-means accounts.
TEST_F(Muestra, ReglasDeCuentasSobreLaMuestra)
{
    QStringList enviadas;
    // While ver lives, every statement the connection sends is appended to enviadas, which the
    // counts below inspect.
    Sustituto ver(gDB().gCnn()->StatementObserver(), [&](const QString& s) { enviadas << s; });
    struct Caso { const char* tipo; const char* comprobante; };
    // Only FB has a book; the others get branch 1, number 1, letter X.
    const Caso casos[] = {{"FB", "000300001524B"}, {"FC", "11X"}, {"VJ", "11X"}, {"AJP", "11X"},
                          {"OC", "11X"}, {"CBFP", "11X"}, {"RC", "11X"}};
    for (const Caso& c : casos) {
        QString tipo = Q(c.tipo), sucursal, numero, letra;
        bool modifica = false;
        // Each voucher type fills the branch, number and letter out-arguments. The expected text
        // is just the three concatenated.
        ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, false);
        EXPECT_EQ(sucursal + numero + letra, Q(c.comprobante)) << c.tipo;
    }
    // The cashier's default branch was read for FC.
    EXPECT_EQ(enviadas.filter(QStringLiteral("A_SUC_DEFAULT = '0003'")).size(), 1);
    QString referencia;
    EXPECT_TRUE(ast::ExisteAsientoComprobante(QStringLiteral("CBFP"), QStringLiteral("0003"), QStringLiteral("00000031"),
                                              QStringLiteral("X"), referencia));
    // The entry reference for the stored CBFP voucher comes back in the form shown.
    EXPECT_EQ(referencia, QStringLiteral("00 - 000000"));

    // The sample's chart: two digits a level, the banks under "1.1.".
    EXPECT_EQ(ast::ObtenerCuentaBanco(QStringLiteral("330")), QStringLiteral("1.1.10"));
    // The bank comes back padded to four characters with a leading space, so the comparison keeps
    // the space.
    EXPECT_EQ(ast::ObtenerBancoDeCuenta(QStringLiteral("1.1.11")), QStringLiteral(" 330"));
    EXPECT_TRUE(ast::ValidarNumeroChequera(QStringLiteral("330"), QStringLiteral("A"), 120, true));
    EXPECT_FALSE(ast::ExisteChequeFirmado(QStringLiteral("1.1.11"), QStringLiteral("120")));
    ADODB::RecordsetPtr cheque;
    // The cheque is found by bank and number; the recordset is handed over and closed below after
    // its clearing is read.
    ASSERT_TRUE(ast::BuscarChequeEnCartera(QStringLiteral("330"), QStringLiteral("B-40012345"), cheque, {}));
    EXPECT_EQ(gUtil().TextoCampo(cheque->Fields()["Clearing"]), QStringLiteral("48"));
    gDB().CierraRecordset(cheque);

    QString descripcion;
    EXPECT_TRUE(ast::ValidarCuentaEfectivo(QStringLiteral("EF"), descripcion, {}));
    EXPECT_EQ(descripcion, QStringLiteral("Caja pesos"));
    EXPECT_TRUE(ast::ValidarCuentaTarjeta(QStringLiteral("TC"), descripcion, {}));
    EXPECT_TRUE(ast::ValidarCuentaCheque(QStringLiteral("CH"), descripcion, {}));
    QString cuenta;
    // CH is accepted as a cheque account but refused as a bank account. The same out variable for
    // the description is reused across these calls.
    EXPECT_FALSE(ast::ValidarCuentaBanco(QStringLiteral("CH"), cuenta, {}, descripcion));
    QString display, codigos;
    // The codes come back sorted, joined by " , ", and led by an empty entry.
    EXPECT_EQ(ast::ListarCuentasMedioDePago(display, codigos), QStringLiteral(" , BS , CH , EF , RI , TC , TD , TN , US"));
    // The rules above must have reached the database through more than twenty statements.
    EXPECT_GT(enviadas.size(), 20);
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

TEST_F(Muestra, CargaConfiguracionDelCajero)
{
    // The home directory is passed with a trailing slash added here.
    CargaConfiguracion(Ruta("home") + QLatin1Char('/'));
    // The business unit is read padded to four characters.
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_TRUE(gUsaMultilesMonedas);
    EXPECT_FALSE(gUsaFacturaProforma);   // the cashier has no proforma right
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

TEST_F(Muestra, ControlAccesoRegistraLaTareaDelCajero)
{
    // The names given here reach the access log in upper case, e.g. "caja1" is stored as CAJA1.
    entorno.FijaNombres(QStringLiteral("caja1"), QStringLiteral("cajero"));
    // Writes the log row for this task. The stored Usuario comes out as CAJERO1, the name SetUp
    // logged in, not the second name given above.
    ControlAcceso(QStringLiteral("QUENTA"));
    ADODB::RecordsetPtr rs;
    long filas = 0;
    ASSERT_TRUE(Abre(QStringLiteral("SELECT * FROM Control_Acceso"), &filas, &rs));
    // Exactly one row, so one call writes one entry.
    ASSERT_EQ(filas, 1);
    EXPECT_EQ(gUtil().TextoCampo(rs->Fields()[QStringLiteral("Usuario")]), QStringLiteral("CAJERO1"));
    EXPECT_EQ(gUtil().TextoCampo(rs->Fields()[QStringLiteral("Maquina")]), QStringLiteral("CAJA1"));
    EXPECT_EQ(gUtil().TextoCampo(rs->Fields()[QStringLiteral("Tarea")]), QStringLiteral("VENTAS MOSTRADOR"));
    gDB().CierraRecordset(rs);
    EXPECT_TRUE(ui.boxes().empty()) << Cajas(ui).toStdString();
}

// The closings' two statements: the operating date and the day's proforma total.
TEST_F(Muestra, TotalProformaDeLosCierres)
{
    ADODB::RecordsetPtr rs;
    // Neither statement's row count is checked, so a null count pointer is passed. Only the
    // returned recordset is read.
    ASSERT_TRUE(Abre(ModCierres::SentenciaFechaOperativa(), nullptr, &rs));
    ASSERT_FALSE(rs->Eof());
    // The sample's operating date is the midnight of its last day.
    EXPECT_EQ(rs->Fields()["fh"].Value().toDateTime(), QDateTime(QDate(2026, 12, 11), QTime(0, 0)));
    gDB().CierraRecordset(rs);

    struct Caso { QDate dia; const char* total; };
    const Caso casos[] = {{QDate(2026, 12, 9), "20000.5"}, {QDate(2026, 12, 7), "19400"}, {QDate(2026, 12, 5), "18400"}};
    for (const Caso& c : casos) {
        // The day becomes a SQL literal quoted with a single quote by the connection's own
        // formatting, the form the closings pass to the total statement.
        const QString literal = gDB().SQLValue(QVariant(QDateTime(c.dia, QTime(0, 0))), QStringLiteral("'"));
        ASSERT_TRUE(Abre(ModCierres::SentenciaTotalProforma(literal), nullptr, &rs)) << literal.toStdString();
        ASSERT_FALSE(rs->Eof());
        const ADODB::Field total = rs->Fields()["Total"];
        // A day with no proforma rows would give a NULL total; the test requires each listed day
        // to have one.
        ASSERT_FALSE(total.IsNull()) << literal.toStdString();
        // Compared as Currency from text, so 20000.5 matches exactly.
        EXPECT_EQ(Currency::fromInvariantString(total.Value().toString()), Currency::fromInvariantString(Q(c.total)))
            << literal.toStdString();
        gDB().CierraRecordset(rs);
    }
}

} // namespace

// The columns added for the article search and the lookups read back with the
// server's types and sizes, through the views as through the tables.
TEST_F(Muestra, TiposDeLasColumnasDeLasVistas)
{
    // Each case is a view, a column, the type the server reports, and the defined size. A size of
    // -1 leaves the size unchecked.
    struct Caso { const char* vista; const char* columna; long tipo; long largo; };
    const Caso casos[] = {
        {"V_MA_ARTICULOS", "IDARTICULO", 200, 25},       {"V_MA_ARTICULOS", "CODIGOBARRA2", 200, 30},
        {"V_MA_ARTICULOS", "CODIGOBARRA4", 200, 30},     {"V_MA_ARTICULOS", "UMCB3", 200, 5},
        {"V_MA_ARTICULOS", "CuentaProveedor", 200, 20},  {"V_MA_ARTICULOS", "PuntoPedido", 131, -1},
        {"V_MA_ARTICULOS", "PRECIO2", 6, -1},            {"V_MA_PRECIOS", "IDLISTA", 3, -1},
        {"V_MA_PRECIOS", "TIPOLISTA", 200, 1},           {"V_MA_PRECIOS", "IDARTICULOPROVEEDOR", 200, 30},
        {"STK_MA_ARTICULOS", "PUNTOPEDIDO", 131, -1},    {"VT_MA_ARTICULOS", "PRECIO8", 6, -1},
        {"V_TA_DEPOSITO", "UnidadNegocio", 200, 4},      {"V_TA_UnidadNegocio", "Codigo", 200, 4},
        {"V_MA_PRECIOSCAB", "NOMBRE", 200, 30},          {"V_TA_Tareas", "IdTarea", 200, 4},
        {"V_MV_CPTE", "IDCOMPROBANTE", 200, 13},         {"V_MV_CPTE", "NUMERO", 200, 8},
        {"V_MV_STOCK", "IDCOMPROBANTE", 200, 13},        {"V_MV_STOCK", "NUMERO", 200, 8},
        {"V_TA_CPTE", "A_ULTIMO_NRO", 3, -1},            {"V_TA_CPTE", "Letras", 200, 10},
        {"V_MA_ARTICULOS", "COSTO", 6, -1},              {"V_MA_ARTICULOS", "PRECIO10", 6, -1},
        {"V_MA_ARTICULOS", "FhDtoDesde", 135, -1},       {"V_MA_ARTICULOS", "Rec3", 131, -1},
        {"VT_MA_PRECIOS_ARTICULOS", "IDARTICULO", 200, 25}, {"VT_MA_PRECIOS_ARTICULOS", "IDLISTA", 200, 4},
        {"VT_MA_PRECIOS_ARTICULOS", "fhofertahasta", 135, -1}, {"VT_MA_PRECIOS_ARTICULOS", "coniva", 11, -1},
        {"VT_MA_PRECIOS_ARTICULOS", "Exento", 11, -1},   {"VT_MA_PRECIOS_ARTICULOS", "cantidadof3", 131, -1},
        {"V_TA_CTRL_CHEQUERAS", "Numero_Desde", 3, -1},  {"V_TA_CTRL_CHEQUERAS", "SERIE", 200, 10},
    };
    for (const Caso& c : casos) {
        ADODB::RecordsetPtr rs;
        // TOP 1 is enough, since only the field's type and size are read, not its value.
        ASSERT_TRUE(Abre(QStringLiteral("SELECT TOP 1 * FROM ") + Q(c.vista), nullptr, &rs)) << c.vista;
        const ADODB::Field f = rs->Fields()[Q(c.columna)];
        EXPECT_EQ(f.Type(), c.tipo) << c.vista << "." << c.columna;
        if (c.largo > 0) {
            // The size is checked only for columns with a positive expected length; for the others
            // only the type is compared.
            EXPECT_EQ(f.DefinedSize(), c.largo) << c.vista << "." << c.columna;
        }
        gDB().CierraRecordset(rs);
    }
}
