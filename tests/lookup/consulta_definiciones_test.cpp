// Column names of the per-table lookup definitions.
#include "lookup/Def_QConsulta.h"
#include "lookup/AnchosConsulta.h"
#include "lookup/PatronLike.h"
#include "platform/runtime/regional.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

// DefinirConsulta writes the description, code and additional column names for a table into its
// three string arguments; an empty expected value means the argument is cleared. The two spellings
// of the banks view give differently cased code columns (IDBanco and IDbanco). A bracketed name
// such as [MA_CAMIONES] is also recognised. For V_TA_Cpte the code column is the view name itself.
TEST(DefinirConsulta, ColumnsOfEachTable)
{
    struct Caso { const char* tabla; const char* desc; const char* cod; const char* adic; };
    const Caso casos[] = {
        {"V_TA_Bancos", "DESCRIPCION", "IDBanco", ""},
        {"v_ta_bancos", "DESCRIPCION", "IDbanco", ""},
        {"V_TA_Unidad", "DESCRIPCION", "IDUnidad", ""},
        {"V_TA_Tareas", "DESCRIPCION", "IDTarea", ""},
        {"v_ta_cpra_vta", "DESCRIPCION", "IDCOND_CPRA_VTA", ""},
        {"V_TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"V_TA_Tecnicos", "NOMBRE", "IDTecnico", ""},
        {"P_TA_Areas", "Descripcion", "IDAreas", ""},
        {"P_TA_Grupos", "Descripcion", "IDGrupo", ""},
        {"P_MA_Empresas", "NombreEmpresa", "IDEmpresa", ""},
        {"P_TA_TITULOs", "Descripcion", "IDTITULO", ""},
        {"P_TA_Funciones", "DESCRIPCION", "IDFunciones", ""},
        {"TA_Rubros", "DESCRIPCION", "IDRubro", ""},
        {"TA_TipoArticulo", "DESCRIPCION", "IDTIPO", ""},
        {"TA_USUARIOS", "NOMBRE", "NOMBRE", ""},
        {"TA_OTRA", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"TA_Cpte", "DESCRIPCION", "CODIGO", "DESCRIPCION"},
        {"V_TA_Cpte", "Descripcion", "V_TA_Cpte", ""},
        {"MA_CLIENTES", "Razon_Social", "Codigo", "Codigo_sucursal"},
        {"ma_proveedores", "Razon_Social", "Codigo", "Razon_Social"},
        {"MA_CUENTAS", "Descripcion", "Codigo", "Descripcion"},
        {"MA_CHOFERES", "APELLIDO", "CODIGO", "NOMBRES"},
        {"V_MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"MA_ARTICULOS", "DESCRIPCION", "IDARTICULO", "DESCRIPCION"},
        {"[MA_CAMIONES]", "nombre", "Codigo", "nombre"},
        {"MV_PROYECTOS", "ASUNTO", "ID", "ASUNTO"},
        {"V_MV_REPARTO", "IDCOMPLEMENTO", "IDREPARTO", "FECHA"},
    };
    for (const Caso& c : casos) {
        // Each output starts as a distinct marker, so a value that was kept rather than written
        // would show up in the comparisons.
        QString d = QStringLiteral("d0"), k = QStringLiteral("k0"), a = QStringLiteral("a0");
        // mostrar is false so that no lookup window opens. The driver tests call DefinirConsulta
        // with mostrar true, and there it runs the lookup.
        bool mostrar = false;
        QString extra;
        DefinirConsulta(QString::fromUtf8(c.tabla), d, k, a, mostrar, extra);
        EXPECT_EQ(d.toStdString(), c.desc) << c.tabla;
        EXPECT_EQ(k.toStdString(), c.cod) << c.tabla;
        EXPECT_EQ(a.toStdString(), c.adic) << c.tabla;
    }
}

// Names that are not listed leave all three outputs as the caller gave them, even when they carry
// a known prefix such as V_TA_ or brackets.
TEST(DefinirConsulta, UnknownNamesKeepTheCallersValues)
{
    for (const char* t : {"OTRA", "MV_OTRA", "[MA_OTRA]", "V_TA_NoListada", "P_TA_NoListada"}) {
        QString d = QStringLiteral("d0"), k = QStringLiteral("k0"), a = QStringLiteral("a0");
        bool mostrar = false;
        QString extra;
        DefinirConsulta(QString::fromUtf8(t), d, k, a, mostrar, extra);
        EXPECT_EQ(d, QStringLiteral("d0")) << t;
        EXPECT_EQ(k, QStringLiteral("k0")) << t;
        EXPECT_EQ(a, QStringLiteral("a0")) << t;
    }
}

// Armar builds the LIKE text from what the operator typed. Comienzo appends %, Contiene wraps the
// text in %, and Palabras also turns blanks into %, so "pan int" becomes "%pan%int%". A typed *
// becomes %, so "p*n" gives "p%n%". A typed %, _ or [ is escaped with a backslash and sets
// escapado. A quote is left as typed.
TEST(PatronLike, WildcardsOfTheSearchAndLiteralCharactersOfTheOperator)
{
    struct Caso { const char* texto; PatronLike::Modo modo; const char* patron; bool escapado; };
    const Caso casos[] = {
        {"pan", PatronLike::Modo::Comienzo, "pan%", false},
        {"p*n", PatronLike::Modo::Comienzo, "p%n%", false},
        {"pan int", PatronLike::Modo::Palabras, "%pan%int%", false},
        {"pan int", PatronLike::Modo::Comienzo, "pan int%", false},
        {"100%", PatronLike::Modo::Comienzo, "100\\%%", true},
        {"a_b", PatronLike::Modo::Palabras, "%a\\_b%", true},
        {"[x]", PatronLike::Modo::Contiene, "%\\[x]%", true},
        {"o'neil", PatronLike::Modo::Contiene, "%o'neil%", false},
    };
    for (const Caso& c : casos) {
        const auto p = PatronLike::Armar(QString::fromUtf8(c.texto), c.modo);
        EXPECT_EQ(p.texto.toStdString(), c.patron) << c.texto;
        EXPECT_EQ(p.escapado, c.escapado) << c.texto;
    }
}

// RegionalGuard sets the regional format for this scope. es_AR gives comma decimals, so a width of
// 1200.25 is written as "1200,25".
TEST(AnchosConsulta, RecordsAreReplacedNeverDuplicatedAndReadRegionally)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    RegionalGuard g(QStringLiteral("es_AR"));
    // Before anything is saved, the file does not exist and AnchosDe returns no value.
    EXPECT_FALSE(AnchosConsulta::AnchosDe(ruta, QStringLiteral("T")).has_value());
    ASSERT_TRUE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("OTRA"), {100}));
    ASSERT_TRUE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("VT_MA_ARTICULOS"), {1500.5, 30}));
    // Saving the same name in another letter case replaces the earlier record instead of adding
    // one, so the file holds 2 records. The stored name takes the latest spelling, as the file
    // bytes below show.
    ASSERT_TRUE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("vt_ma_articulos"), {1200.25, 45}));
    const auto registros = AnchosConsulta::LeerRegistros(ruta);
    ASSERT_TRUE(registros);
    ASSERT_EQ(registros->size(), 2);
    EXPECT_EQ((*registros)[0].Tabla, QStringLiteral("OTRA"));
    QString anchos = *AnchosConsulta::AnchosDe(ruta, QStringLiteral("VT_MA_ARTICULOS"));
    EXPECT_EQ(anchos, QStringLiteral("1200,25|45|"));
    // TomarAncho consumes the leading field of its argument. "1200,25|45|" gives 1200.25 and
    // leaves "45|", which gives 45. The empty remainder then gives no value.
    EXPECT_EQ(AnchosConsulta::TomarAncho(anchos), 1200.25);
    EXPECT_EQ(AnchosConsulta::TomarAncho(anchos), 45.0);
    EXPECT_FALSE(AnchosConsulta::TomarAncho(anchos).has_value());
    // Written as the runtime's delimited write: quoted fields, CR LF.
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"OTRA\",\"100|\"\r\n\"vt_ma_articulos\",\"1200,25|45|\"\r\n"));
}

// Only the matching record changes; every other line, however odd, is kept byte for byte.
TEST(AnchosConsulta, SavingOneTableLeavesEveryOtherLineByteForByte)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    RegionalGuard g(QStringLiteral("C"));
    // Lines another program (or a hand) wrote: records holding a quote, a
    // bare one, odd blanks and line ends, a blank line, Windows-1252 text
    // and a last line without its line end.
    const QByteArray otras = "\"OTRA\",\"100|\"\r\n"
                             "\"A\"B\",\"5|\"\r\n"
                             "\"A\"\"\",\"6|\"\n"
                             "BARE,7|\r"
                             "\r\n"
                             "  \"\xd1\"  ,  \"8|\"";
    struct Caso {
        const char* tabla;
        QByteArray antes;   // the file
        QByteArray despues;
    };
    // For "A", neither of the quote-bearing lines counts as record A, so a new record is appended.
    // The CR LF added first ends the last line, which had no line end. For "T", the blank-padded
    // lower-case "t" record is dropped and the new "T" record is written at the end. For "OTRA",
    // the first line is 15 bytes ("OTRA" and "100|" in quotes, a comma and CR LF), so
    // otras.mid(15) is everything after it.
    const Caso casos[] = {
        {"A", otras, otras + "\r\n\"A\",\"30|\"\r\n"},
        {"T", otras + "\r\n \"t\" ,\"1|\"\r\n", otras + "\r\n\"T\",\"30|\"\r\n"},
        {"OTRA", otras, otras.mid(15) + "\r\n\"OTRA\",\"30|\"\r\n"},
    };
    for (const Caso& c : casos) {
        {
            QFile f(ruta);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(c.antes);
        }
        ASSERT_TRUE(AnchosConsulta::GrabarAnchos(ruta, QString::fromLatin1(c.tabla), {30})) << c.tabla;
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.despues) << c.tabla;
    }
    // A name the file cannot hold is refused and nothing changes.
    QString error;
    // A table name containing a quote or a line break is refused with an error text. The file is
    // left exactly as the last case wrote it.
    EXPECT_FALSE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("A\"B"), {1}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("A\r\nB"), {1}, &error));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), casos[2].despues);
}

// The file is made write-only so it cannot be read. GrabarAnchos must then fail with an error and
// not rewrite the file from an empty read. Root ignores the owner's read right, so the test skips
// itself under root.
TEST(AnchosConsulta, AFileThatCannotBeReadIsLeftAsItWas)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the owner's read right does not bind root";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = QDir(dir.path()).filePath(QStringLiteral("CONSULTASLEN.VLQ"));
    ASSERT_TRUE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("OTRA"), {100}));
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::WriteOwner));
    QString error;
    EXPECT_FALSE(AnchosConsulta::GrabarAnchos(ruta, QStringLiteral("T"), {30}, &error));
    EXPECT_FALSE(error.isEmpty());
    // Read permission is restored only so that the test can check the bytes are unchanged.
    ASSERT_TRUE(QFile::setPermissions(ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("\"OTRA\",\"100|\"\r\n"));
}
