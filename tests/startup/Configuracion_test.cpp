// The configuration table and the start-up load of its keys.
#include "BaseDePrueba.h"
#include "FallaSentencia.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "platform/suite/RegistroErrores.h"
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"
#include "startup/ModConfiguracion.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace ConversionCfg;

// Each converter reads the same inputs differently. FlagSI is true only for "SI" in any case with
// no blanks, and FlagSIRecortado trims first. FlagNoNO is false for an exact "NO" in any case and
// for an empty or blank text, so " NO" counts as true. FlagSalvoNO trims and is false only for
// "NO", so empty and blank give true.
TEST(ConversionCfg, Banderas)
{
    struct C {
        const char* v;
        bool si, siRecortado, noNO, salvoNO;
    };
    const C casos[] = {
        {"SI", true, true, true, true},     {"si", true, true, true, true},    {" SI", false, true, true, true},
        {"SI ", false, true, true, true},   {"NO", false, false, false, false}, {"no", false, false, false, false},
        {" NO", false, false, true, false}, {"", false, false, false, true},    {" ", false, false, false, true},
        {"S", false, false, true, true},    {"1", false, false, true, true},
    };
    for (const C& c : casos) {
        const QString v = QString::fromLatin1(c.v);
        EXPECT_EQ(FlagSI(v), c.si) << c.v;
        EXPECT_EQ(FlagSIRecortado(v), c.siRecortado) << c.v;
        EXPECT_EQ(FlagNoNO(v), c.noNO) << c.v;
        EXPECT_EQ(FlagSalvoNO(v), c.salvoNO) << c.v;
    }
}

// Entero skips leading blanks and reads the leading number ("12abc" gives 12). It rounds halves to
// the even neighbour (2.5 to 2, 3.5 to 4) and gives 0 for text with no number. It throws VBError
// past the 16-bit limit: 32767 passes and 40000 does not.
TEST(ConversionCfg, EnterosColoresEImportes)
{
    EXPECT_EQ(Entero(QStringLiteral(" 12abc")), 12);
    EXPECT_EQ(Entero(QStringLiteral("2.5")), 2);
    EXPECT_EQ(Entero(QStringLiteral("3.5")), 4);
    EXPECT_EQ(Entero(QStringLiteral("RI")), 0);
    EXPECT_EQ(Entero(QStringLiteral(" ")), 0);
    EXPECT_EQ(Entero(QStringLiteral("32767")), 32767);
    EXPECT_THROW(Entero(QStringLiteral("40000")), VBError);
    // Color reads a decimal number in BGR order, so 65535 fills red and green; a blank gives 0.
    EXPECT_EQ(Color(QStringLiteral("16777215")), 0xFFFFFF);
    EXPECT_EQ(Color(QStringLiteral("65535")), 0x00FFFF);   // BGR: yellow
    EXPECT_EQ(Color(QStringLiteral(" ")), 0);
    // Importe trims and parses with the regional decimal separator: a comma under es_AR, a dot
    // under C. Currency::fromRaw(125000) is 12.5 in four-decimal units.
    EXPECT_EQ(Importe(QStringLiteral(" 15 ")), Currency::fromUnits(15));
    {
        // The guard restores the previous regional setting when it leaves this block.
        RegionalGuard r(QStringLiteral("es_AR"));
        EXPECT_EQ(Importe(QStringLiteral(" 12,5 ")), Currency::fromRaw(125000));
    }
    {
        RegionalGuard r(QStringLiteral("C"));
        EXPECT_EQ(Importe(QStringLiteral(" 12.5 ")), Currency::fromRaw(125000));
    }
}

class Configuracion : public BaseDePrueba {
protected:
    void SetUp() override
    {
        BaseDePrueba::SetUp();
        CreaBase();
        AbreGDB();
    }
    // Deletes and then inserts, so the key has exactly one row, with ValorAux 'aux' and group
    // DATOS. arg() splices the text without doubling quotes, so callers pass keys and values with
    // no apostrophe.
    void Clave(const QString& clave, const QString& valor)
    {
        Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(clave));
        Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, ValorAux, Grupo) VALUES ('%1', '%2', "
                               "'aux', 'DATOS')")
                    .arg(clave, valor));
    }
    // Saves gTablaConfiguracion and puts it back after each test, since tests point it at other
    // tables.
    Sustituto<QString> tabla{gTablaConfiguracion};
};

// A missing key reads as one blank and clears aux. The key is trimmed and matched without regard
// to case, so " periodo " finds PERIODO and fills aux from ValorAux. A missing THEME row still
// yields "1". With gOpenFlag cleared, Cfg returns an empty text and leaves aux as it was.
TEST_F(Configuracion, CfgClaveFaltanteBlancoYSinConexionVacio)
{
    QString aux = QStringLiteral("antes");
    EXPECT_EQ(Cfg(QStringLiteral("NO_EXISTE"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    Clave(QStringLiteral("PERIODO"), QStringLiteral("2026"));
    EXPECT_EQ(Cfg(QStringLiteral(" periodo "), aux), QStringLiteral("2026"));
    EXPECT_EQ(aux, QStringLiteral("aux"));
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'THEME'"));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    // A key with a quote is an ordinary (missing) key.
    EXPECT_EQ(Cfg(QStringLiteral("O'BRIEN")), QStringLiteral(" "));

    // Only the flag is cleared and the connection stays open, so this checks that Cfg goes by the
    // flag.
    gDB().gOpenFlag = false;
    aux = QStringLiteral("igual");
    EXPECT_EQ(Cfg(QStringLiteral("PERIODO"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("igual"));
}

TEST_F(Configuracion, CfgReintentarLeeDeNuevo)
{
    gTablaConfiguracion = QStringLiteral("TA_CONFIG_TEMP");
    // The table is missing on the first read: in the connection object's box
    // the operator creates the table and retries; nothing else is asked.
    auto r = ScriptedUi::recording();
    int preguntas = 0;
    // The answerer runs once per box. The first answer creates and fills the table and then
    // returns Retry, and Cfg reads again.
    r.setAnswerer([&](const ScriptedUi::Box&) {
        if (++preguntas == 1) {
            Ejecuta(QStringLiteral("CREATE TABLE TA_CONFIG_TEMP (Clave varchar(50), Valor varchar(50), ValorAux "
                                   "varchar(50))"));
            Ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_TEMP VALUES ('K', 'V', '')"));
            return int(ui::vbRetry);
        }
        return int(ui::vbAbort);
    });
    const QString valor = Cfg(QStringLiteral("K"));
    // Exactly one box shows the retried read worked without asking again; boxLines shows what was
    // asked if it did not.
    EXPECT_EQ(preguntas, 1) << r.boxLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(valor, QStringLiteral("V"));

    // Any other answer gives an empty text.
    gTablaConfiguracion = QStringLiteral("TA_OTRA_QUE_NO_ESTA");
    r.setAnswerer([](const ScriptedUi::Box&) { return int(ui::vbAbort); });
    EXPECT_EQ(Cfg(QStringLiteral("K")), QString());
}

// GrabaCfg trims and upper-cases the key, so two writes of " NuevaClave " leave one row under
// NUEVACLAVE, and the int 12 is stored as the text "12". An empty ValorAux leaves the stored one,
// while a blank " " is written and reads back empty.
TEST_F(Configuracion, GrabaCfgRecortaLaClaveYNoDuplica)
{
    gTablaConfiguracion = QStringLiteral("ta_configuracion");
    GrabaCfg(QStringLiteral(" NuevaClave "), QStringLiteral(" valor "), QStringLiteral(" aux "), false,
             QStringLiteral("DATOS"), true);
    GrabaCfg(QStringLiteral(" NuevaClave "), 12, QString(), true, QStringLiteral("DATOS"), true);
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = 'NUEVACLAVE'")).toInt(), 1);
    EXPECT_EQ(Valor(QStringLiteral("SELECT Clave FROM TA_CONFIGURACION WHERE Clave = 'nuevaclave'")).toString(),
              QStringLiteral("NUEVACLAVE"));
    EXPECT_EQ(Cfg(QStringLiteral("nuevaclave")), QStringLiteral("12"));
    QString aux;
    Cfg(QStringLiteral("NUEVACLAVE"), aux);
    EXPECT_EQ(aux, QStringLiteral("aux"));   // an empty ValorAux keeps the stored one
    GrabaCfg(QStringLiteral("NUEVACLAVE"), QStringLiteral("x"), QStringLiteral(" "), false, QStringLiteral("DATOS"),
             false);
    Cfg(QStringLiteral("NUEVACLAVE"), aux);
    EXPECT_EQ(aux, QString());
}

// Another workstation changes, deletes or adds the key between this one's
// read and its write: the key is read afresh and written again, with no box,
// and the value saved is this one's.
TEST_F(Configuracion, GrabaCfgEscribeDeNuevoLaClaveQueOtraEstacionCambio)
{
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    // A second session on the same connection string, so its changes come from outside gDB()'s
    // connection.
    ADODB::ConnectionPtr otra = ADODB::Connection::Create();
    otra->Open(gDB().gCnn()->ConnectionString());
    struct Caso {
        const char* nombre;
        const char* clave;
        bool existe;               // the key has a row before the write
        const char* antesDe;       // the statement this one sends when the other writes
        const char* otraEscribe;
    };
    const Caso casos[] = {
        {"changed", "PERIODO", true, "UPDATE", "UPDATE TA_CONFIGURACION SET Valor = '1999' WHERE Clave = 'PERIODO'"},
        {"deleted", "PERIODO", true, "UPDATE", "DELETE FROM TA_CONFIGURACION WHERE Clave = 'PERIODO'"},
        {"added", "NUEVA", false, "INSERT",
         "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('NUEVA', '1999', 'DATOS')"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Both keys are cleared each round so the cases start apart; only the two cases where the
        // key exists re-create PERIODO.
        Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave IN ('PERIODO', 'NUEVA')"));
        if (c.existe) Clave(QString::fromLatin1(c.clave), QStringLiteral("2026"));
        bool escribio = false;
        // The observer sees each statement gDB() sends. At the first one starting with antesDe the
        // other session changes the key, and escribio keeps that to one time. The previous
        // observer comes back when ver leaves the loop body.
        Sustituto ver(gDB().gCnn()->StatementObserver(), [&](const QString& sql) {
            if (!escribio && sql.startsWith(QLatin1String(c.antesDe))) {
                escribio = true;
                otra->Execute(QString::fromLatin1(c.otraEscribe));
            }
        });
        ScriptedUi guion;   // no box
        GrabaCfg(QString::fromLatin1(c.clave), QStringLiteral("2027"));
        EXPECT_TRUE(escribio);
        EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(c.clave)).toInt(),
                  1);
        EXPECT_EQ(Valor(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = '%1'").arg(c.clave)).toString(),
                  QStringLiteral("2027"));
    }
}

TEST_F(Configuracion, ClaveConComillasNoCambiaLaSentencia)
{
    Clave(QStringLiteral("PERIODO"), QStringLiteral("2026"));
    // Every row as Clave=Valor, joined by ';' in key order, is compared before and after to show
    // nothing changed.
    const QString filas = QStringLiteral("SELECT group_concat(Clave || '=' || IFNULL(Valor, ''), ';') FROM "
                                         "(SELECT Clave, Valor FROM TA_CONFIGURACION ORDER BY Clave)");
    const QString antes = Valor(filas).toString();
    ScriptedUi guion;   // no box
    // Read: each is just a key that is not there.
    for (const char* clave : {"O'BRIEN", "X' OR '1'='1", "'; DELETE FROM TA_CONFIGURACION; --", "PERIODO'--"}) {
        QString aux = QStringLiteral("antes");
        EXPECT_EQ(Cfg(QString::fromUtf8(clave), aux), QStringLiteral(" ")) << clave;
        EXPECT_EQ(aux, QString()) << clave;
    }
    EXPECT_EQ(Valor(filas).toString(), antes);
    // Written: one new row under exactly that key, nothing else touched.
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    GrabaCfg(QStringLiteral("PERIODO' OR '1'='1"), QStringLiteral("v"));
    EXPECT_EQ(Cfg(QStringLiteral("PERIODO' OR '1'='1")), QStringLiteral("v"));
    EXPECT_EQ(Cfg(QStringLiteral("PERIODO")), QStringLiteral("2026"));
    // n rows give n-1 semicolons, so the count before is semicolons plus 1; plus 2 means exactly
    // one row was added.
    EXPECT_EQ(Valor(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")).toInt(),
              antes.count(QLatin1Char(';')) + 2);
}

// A key saved before anything named the table (no start-up load, no key
// read yet) goes to the company's table, where the reader looks for it.
TEST_F(Configuracion, GrabaCfgSinTablaNombradaGrabaEnLaDeLaEmpresa)
{
    // An empty and an all-blank table name are both treated as unnamed. Each round writes RECIBO
    // to TA_CONFIGURACION and leaves that name in gTablaConfiguracion.
    for (const char* nombre : {"", "   "}) {
        SCOPED_TRACE(std::string("'") + nombre + "'");
        Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'RECIBO'"));
        gTablaConfiguracion = QString::fromLatin1(nombre);
        ScriptedUi guion;   // no box
        GrabaCfg(QStringLiteral("Recibo"), 1, QString(), false, QStringLiteral("DATOS"), true);
        guion.verify();
        EXPECT_EQ(Valor(QStringLiteral("SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'RECIBO'")).toString(),
                  QStringLiteral("1"));
        EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    }
}

TEST_F(Configuracion, GrabaCfgQueFallaSeInforma)
{
    // A table that does not exist makes the read before the write fail; the single box, answered
    // Abort, must name it.
    gTablaConfiguracion = QStringLiteral("NO_HAY_TABLA");
    auto r = ScriptedUi::recording(ui::vbAbort);
    GrabaCfg(QStringLiteral("K"), QStringLiteral("V"));
    // Told once, by the reading that failed.
    ASSERT_EQ(r.boxes().size(), 1u) << r.boxLines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(r.boxes()[0].text.contains(QStringLiteral("NO_HAY_TABLA"), Qt::CaseInsensitive))
        << r.boxes()[0].text.toStdString();
}

// A statement of the configuration's reader or writer that fails is told
// once, by the step that failed, whatever the answer: the steps after it do
// not read the recordset that never opened.  Nothing is written then.
TEST_F(Configuracion, CadaSentenciaQueFallaSeInformaUnaVez)
{
    gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    Clave(QStringLiteral("PERIODO"), QStringLiteral("2026"));
    // Three operations, each run under both answers. PERIODO exists, so the existing-key and
    // new-key writes take different statements.
    const std::pair<const char*, std::function<void()>> operaciones[] = {
        {"Cfg", [] { Cfg(QStringLiteral("PERIODO")); }},
        {"GrabaCfg existente", [] { GrabaCfg(QStringLiteral("PERIODO"), QStringLiteral("2027")); }},
        {"GrabaCfg nueva", [] { GrabaCfg(QStringLiteral("NUEVA"), QStringLiteral("x")); }},
    };
    const QString filas = QStringLiteral("SELECT group_concat(Clave || '=' || IFNULL(Valor, ''), ';') FROM "
                                         "(SELECT Clave, Valor FROM TA_CONFIGURACION ORDER BY Clave)");
    for (const auto& [nombre, operacion] : operaciones) {
        for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
            SCOPED_TRACE(nombre);
            // A failed run writes nothing, so every run starts from these rows.
            const QString antes = Valor(filas).toString();
            // The helper gets the connection, the answer, the operation, and a check that the rows
            // still match antes. It also gets a restore that puts PERIODO back at 2026 and removes
            // NUEVA.
            CadaSentenciaFallaConUnaCaja(
                gDB().gCnn(), respuesta, operacion,
                [&](const FallaSentencia&) { EXPECT_EQ(Valor(filas).toString(), antes); },
                [this] {
                    Clave(QStringLiteral("PERIODO"), QStringLiteral("2026"));
                    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = 'NUEVA'"));
                });
        }
    }
}

// With no rows every global falls back: the table name becomes ta_configuracion in lower case,
// gUNegocio "   1" for user SIN TAREA, the focus colours 0xFFFF00 and 0, and the company VAT
// condition 1. A missing CantidadDecimales keeps the blank Cfg returns, and gRutaDocTareas is the
// given folder plus ZJDOCTareas.vlq.
TEST_F(Configuracion, CargaSinFilasDaLosValoresPorDefecto)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    gUsuarioLogeado = QStringLiteral("SIN TAREA");
    CargaConfiguracion(programa + QLatin1Char('/'));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("ta_configuracion"));
    EXPECT_FALSE(gMostrarStockEnConsultas);
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_FALSE(gVModificaCPrecio);
    EXPECT_FALSE(gMaderera);
    EXPECT_TRUE(gModuloOrdenDeTrabajo);
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gColorFocoFondo, 0xFFFF00);
    EXPECT_EQ(gColorFocoTexto, 0);
    EXPECT_EQ(gCondIvaEmpresa, 1);
    EXPECT_EQ(gTopDefault, QStringLiteral("1000"));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_EQ(gMaxDto, Currency());
    EXPECT_EQ(gRutaDocTareas, programa + QStringLiteral("/ZJDOCTareas.vlq"));
}

TEST_F(Configuracion, CargaConvierteCadaClave)
{
    // Under the C locale, " 12.5 " in MaxDto parses as 12.5.
    RegionalGuard r(QStringLiteral("C"));
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    const std::pair<const char*, const char*> filas[] = {
        {"MostrarStockenConsultas", "si"}, {"UsaConsultaLike", " SI"},   {"RazonSocialPorUneg", " SI "},
        {"V_ModificaCPrecio", " NO"},      {"C_ModificaCPrecio", "no"},  {"MADERERA", "S"},
        {"ModuloOrdenDeTrabajo", " no "}, {"CFondo", "16777215"},       {"CLetra", "255"},
        {"PERIODO", "40000"},              {"CONDIVAEMPRESA", ""},        {"CONDIVA", "5"},
        {"MaxDto", " 12.5 "},              {"Top_Default", "500"},        {"TituloClientes", "  Clientes "},
        {"CantidadDecimales", "3"},        {"CantidadDecimalesVentas", "2"}, {"UsaFacturaProforma", "SI"},
        {"UNIDADDEMEDIDA_KG", " KG "},
    };
    for (const auto& [k, v] : filas)
        Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('%1', '%2')")
                    .arg(QString::fromLatin1(k), QString::fromLatin1(v)));
    gPeriodo = 7;
    // JUAN has UNegocio '   2' and verproforma 1 from CreaBase, which gUNegocio and
    // gUsaFacturaProforma pick up.
    gUsuarioLogeado = QStringLiteral("JUAN");
    CargaConfiguracion(programa + QLatin1Char('/'));
    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_FALSE(gUsaConsultaLike);          // not trimmed
    EXPECT_TRUE(gRazonSocialPorUNeg);        // trimmed
    EXPECT_TRUE(gVModificaCPrecio);          // " NO" is not "NO"
    EXPECT_FALSE(gCModificaCPrecio);
    EXPECT_TRUE(gMaderera);
    EXPECT_FALSE(gModuloOrdenDeTrabajo);
    EXPECT_EQ(gColorFocoFondo, 0xFFFFFF);
    EXPECT_EQ(gColorFocoTexto, 255);
    EXPECT_EQ(gPeriodo, 7);                  // over 16 bits: the value stays
    // CONDIVAEMPRESA is empty here, so CONDIVA's 5 is used; the next test shows that a non-empty
    // CONDIVAEMPRESA wins.
    EXPECT_EQ(gCondIvaEmpresa, 5);
    EXPECT_EQ(gMaxDto, Currency::fromRaw(125000));
    EXPECT_EQ(gTopDefault, QStringLiteral("500"));
    EXPECT_EQ(gTituloClientes, QStringLiteral("Clientes"));
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("3"));   // this program is not a sales program
    EXPECT_EQ(gUnidadMedidaKG, QStringLiteral("KG"));
    EXPECT_EQ(gUNegocio, QStringLiteral("   2"));
    EXPECT_TRUE(gUsaFacturaProforma);        // key SI and the user's right
}

// Quenta maps to VENTAS, so CantidadDecimalesVentas's 2 replaces CantidadDecimales's 3.
// verproforma 0 turns proforma off even with the key at SI, and CONDIVAEMPRESA's 3 is taken over
// CONDIVA's 5.
TEST_F(Configuracion, ProformaSeRestringePorElUsuarioYVentasUsaSusDecimales)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('UsaFacturaProforma', 'SI')"));
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CantidadDecimales', '3')"));
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CantidadDecimalesVentas', '2')"));
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CONDIVAEMPRESA', '3')"));
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor) VALUES ('CONDIVA', '5')"));
    Ejecuta(QStringLiteral("UPDATE ta_usuarios SET verproforma = 0 WHERE nombre = 'JUAN'"));
    FijaNombreEjecutable(QStringLiteral("Quenta"));
    gUsuarioLogeado = QStringLiteral("JUAN");
    CargaConfiguracion(programa + QLatin1Char('/'));
    EXPECT_FALSE(gUsaFacturaProforma);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(gCondIvaEmpresa, 3);
}

// The apostrophe is doubled in the INSERT; the load must still find the row and read its UNegocio
// '   7'.
TEST_F(Configuracion, UsuarioConApostrofoNoRompeLaConsulta)
{
    Ejecuta(QStringLiteral("INSERT INTO ta_usuarios (nombre, UNegocio) VALUES ('O''BRIEN', '   7')"));
    gUsuarioLogeado = QStringLiteral("O'BRIEN");
    CargaConfiguracion(programa + QLatin1Char('/'));
    EXPECT_EQ(gUNegocio, QStringLiteral("   7"));
}
