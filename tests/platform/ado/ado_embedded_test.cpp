// The embedded engine: the company database, its files, and the T-SQL the
// program sends.
#include "ado_fixture.h"
#include "platform/ado/TsqlRewriter.h"

#include "platform/ado/RelojServidor.h"
#include "platform/ado/SqliteBackend.h"
#include "platform/runtime/Currency.h"
#include "platform/runtime/Sustituto.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <functional>

#include <sqlite3.h>

using namespace ADODB;
using namespace adotest;

namespace {

class AdoEmbedded : public AdoTest {
protected:
    // Builds EMPRESA under SRV1 from the schema and sample scripts, then opens it with a client
    // cursor. The names are written in lower case and must resolve to the same files. Creating
    // over an existing database is refused (see the missing-database test), so a test that calls
    // this again first removes the file and its -wal and -shm files. A creation failure shows as
    // an EXPECT failure, and the open still runs.
    ConnectionPtr OpenSample()
    {
        QString error;
        EXPECT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(dataPath("SRV1", "EMPRESA"),
                                                             {DbScript("schema.sql"), DbScript("sample.sql")}, &error))
            << qPrintable(error);
        auto cn = Connection::Create();
        cn->setCursorLocation(adUseClient);
        cn->Open("PROVIDER=SQLOLEDB;Server=srv1;Database =empresa;UId=sa;Pwd=;");
        return cn;
    }
};

// The database file must be readable and writable by its owner only, and its directory unreadable
// by group and others. DefaultDatabase keeps the spelling the connection string used ("empresa").
TEST_F(AdoEmbedded, SampleDatabaseIsOwnerOnlyAndTypedAsOnTheServer)
{
    ConnectionPtr cn = OpenSample();
    const QFileInfo file(dataPath("SRV1", "EMPRESA"));
    const auto others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                        | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(file.permissions() & others, 0);
    EXPECT_TRUE(file.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    EXPECT_EQ(cn->DefaultDatabase(), "empresa");

    // Each field reports the type and defined size the server would give: money is adCurrency of
    // 8, bit is adBoolean of 2, varchar keeps its declared length.
    RecordsetPtr rs = cn->Execute("SELECT * FROM V_MA_ARTICULOS WHERE IDARTICULO = '1004'");
    struct Case { const char* field; long type; long size; };
    const Case cases[] = {
        {"IDARTICULO", adVarChar, 25}, {"DESCRIPCION", adVarChar, 100}, {"PRECIO1", adCurrency, 8},
        {"Exento", adBoolean, 2},      {"TasaIVA", adNumeric, 19},      {"SUSPENDIDO", adBoolean, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rs->Fields()[c.field].Type(), c.type) << c.field;
        EXPECT_EQ(rs->Fields()[c.field].DefinedSize(), c.size) << c.field;
    }
    EXPECT_EQ(rs->Fields()["precio1"].Value().toString(), "6250.75");
    // CurrencyValue is the amount scaled by 10000, so 6250.75 gives 62507500.
    EXPECT_EQ(rs->Fields()["precio1"].CurrencyValue(), 62507500);
    // A NULL column reads as an invalid QVariant.
    EXPECT_FALSE(rs->Fields()["PRECIO8"].Value().isValid());
    rs = cn->Execute("SELECT FechaAlta, IDARTICULO FROM MA_ARTICULOS WHERE IDARTICULO = '1001'");
    EXPECT_EQ(rs->Fields()["FechaAlta"].Type(), adDBTimeStamp);
    EXPECT_EQ(rs->Fields()["FechaAlta"].Value().toDateTime(), QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    EXPECT_EQ(Uno(cn, "SELECT Administrador FROM ta_usuarios WHERE nombre = 'administrador'").toInt(), 1);
    // Uno gives the first column of the first row. The nolock hint and a table name in another
    // case are accepted.
    EXPECT_EQ(Uno(cn, "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'theme'").toString(), "1");

    // The statistics database of the same server.
    QString error;
    // A second database of the same server, built from its own scripts. It needs no fresh
    // directory because its file name differs from EMPRESA.
    ASSERT_TRUE(DatabaseFiles::CreateDatabaseFromScripts(
        dataPath("SRV1", "ZJ_ESTADISTICAS"), {DbScript("schema_estadisticas.sql"), DbScript("sample_estadisticas.sql")},
        &error)) << qPrintable(error);
    auto zj = Connection::Create();
    zj->Open("PROVIDER=SQLOLEDB;Server=SRV1;Database =ZJ_ESTADISTICAS;UId=ZJ_ESTADISTICAS;Pwd=x;");
    zj->setDefaultDatabase("ZJ_ESTADISTICAS");
    EXPECT_EQ(Uno(zj, "SELECT Valor FROM TA_CONFIGURACION WHERE Clave = 'TIMEOUT'").toInt(), 30);
}

TEST_F(AdoEmbedded, MissingDatabaseFailsWith4060AndIsNeverCreated)
{
    OpenSample();
    auto cn = Connection::Create();
    // The second case puts a relative path in the database name. It must fail like any unknown
    // database and must never reach another database's file.
    const struct { const char* text; const char* db; } cases[] = {
        {"Provider=SQLOLEDB;Server=SRV1;Database =NOEXISTE;UId=sa;Pwd=;", "NOEXISTE"},
        {"Provider=SQLOLEDB;Server=SRV1;Database =../SRV1/EMPRESA;UId=sa;Pwd=;", "../SRV1/EMPRESA"},
    };
    for (const auto& c : cases) {
        // Each open fails with E_FAIL and exactly one error, native 4060, naming the database as
        // written, and the connection stays closed.
        EXPECT_EQ(ErrNumber([&] { cn->Open(c.text); }), E_FAIL);
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors().Item(0).NativeError, 4060);
        EXPECT_TRUE(cn->Errors().Item(0).Description.contains(c.db));
        EXPECT_EQ(cn->State(), adStateClosed);
    }
    // A failed open never creates the file it looked for.
    EXPECT_FALSE(QFile::exists(dataPath("SRV1", "NOEXISTE")));
    // The text also names the file the engine looked for.
    EXPECT_EQ(ErrNumber([&] { cn->Open(cases[0].text); }), E_FAIL);
    // The path is compared in native separators because the description is written with them.
    EXPECT_TRUE(cn->Errors().Item(0).Description.endsWith(
        "No existe el archivo de la base de datos: " + QDir::toNativeSeparators(dataPath("SRV1", "NOEXISTE"))))
        << cn->Errors().Item(0).Description.toStdString();
    // An unknown server fails as well and gets no directory made for it.
    EXPECT_EQ(ErrNumber([&] { cn->Open("Provider=SQLOLEDB;Server=OTRO;Database =EMPRESA;"); }), E_FAIL);
    EXPECT_FALSE(QFileInfo::exists(dir.path() + "/OTRO"));
    cn->Open("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;");
    // Switching to a missing database fails with 4060 and keeps the previous default.
    EXPECT_EQ(ErrNumber([&] { cn->setDefaultDatabase("NOEXISTE"); }), E_FAIL);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 4060);
    EXPECT_EQ(cn->DefaultDatabase(), "EMPRESA");
    EXPECT_EQ(ErrNumber([&] { cn->Open("Provider=SQLOLEDB;Server=SRV1;Database =EMPRESA;"); }), adErrObjectOpen);
    // Creating over an existing database refuses and keeps it.
    QString error;
    // CreateDatabaseFromScripts refuses an existing database and leaves its two users in place.
    EXPECT_FALSE(DatabaseFiles::CreateDatabaseFromScripts(dataPath("SRV1", "EMPRESA"), {DbScript("schema.sql")}, &error));
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM ta_usuarios").toInt(), 2);
}

// Result columns are named as the server names them: a column the query names
// by itself keeps the query's spelling, aliases theirs, "*" the table's.
TEST_F(AdoEmbedded, ResultColumnsAreNamedByTheQuerysSpelling)
{
    ConnectionPtr cn = OpenSample();
    // The bracketed [Descripcion] loses its brackets, and dbo.MA_ARTICULOS.IdFamilia keeps only
    // its last part. In the UNION, the outer first SELECT's spelling wins over the inner
    // DESCRIPCION.
    const struct { const char* sql; QStringList names; } cases[] = {
        {"SELECT Descripcion, a.idArticulo FROM MA_ARTICULOS a", {"Descripcion", "idArticulo"}},
        {"SELECT TOP 1 [Descripcion], dbo.MA_ARTICULOS.IdFamilia FROM dbo.MA_ARTICULOS with(nolock)",
         {"Descripcion", "IdFamilia"}},
        {"SELECT descripcion AS Nombre, IDARTICULO FROM MA_ARTICULOS", {"Nombre", "IDARTICULO"}},
        {"SELECT Idarticulo, * FROM MA_ARTICULOS WHERE Descripcion LIKE 'T%'", {"Idarticulo", "IDARTICULO", "DESCRIPCION"}},
        {"SELECT Descripcion FROM (SELECT DESCRIPCION FROM MA_ARTICULOS) x UNION SELECT 'Z'", {"Descripcion"}},
    };
    for (const auto& c : cases) {
        RecordsetPtr rs = cn->Execute(c.sql);
        for (int i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(rs->Fields().Item(long(i)).Name(), c.names[i]) << c.sql;
    }
}

// The embedded collation: blanks at the end ignored, ASCII letters without
// case, anything else through Unicode case folding; differences placed around
// the eight-byte steps the compare takes.
TEST(AdoCollation, ComparesLikeTheServer)
{
    // An in-memory database is enough, because RegisterTsql installs the CI_AS collation on the
    // handle.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    SqliteBackend::RegisterTsql(db);
    sqlite3_stmt* st = nullptr;
    // One statement maps the comparison to 0, -1 or 1. It is bound, stepped and reset for every
    // pair.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT CASE WHEN ?1 = ?2 COLLATE CI_AS THEN 0 WHEN ?1 < ?2 COLLATE CI_AS "
                                     "THEN -1 ELSE 1 END", -1, &st, nullptr), SQLITE_OK);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the binding does not depend on the arrays
    // outliving the call.
    auto compara = [&](const QByteArray& a, const QByteArray& b) {
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_step(st);
        const int r = sqlite3_column_int(st, 0);
        // The reset lets the next call rebind the same prepared statement.
        sqlite3_reset(st);
        return r;
    };
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"Articulo 000123 de prueba", "ARTICULO 000123 DE PRUEBA", 0},
        {"Articulo 000123 de prueba", "articulo 000124 de prueba", -1},
        {"abcdefgZ", "abcdefg_", 1},            // 'z' after '_' once folded, in the first word
        {"abcdefghIjklmnopq", "ABCDEFGHiJKLMNOPQ", 0},
        {"abcdefghijklmnopQ", "abcdefghijklmnop@", 1},  // in the byte loop past two words
        {"abcdefgh@", "ABCDEFGH[", -1},          // just outside 'A'..'Z' on both sides
        {"abc  ", "ABC", 0},
        {"abcdefgh   ", "abcdefgh", 0},
        {"abcdefgh", "abcdefghi", -1},
        {"", "a", -1},
        {"ÑANDÚ", "ñandú", 0},
        {"Bolsa ñandú", "bolsa ÑANDU", 1},
        {"abcdefgB ñ", "abcdefgA ñ", 1},         // the ASCII difference comes first
        {"xyz Ñoquis", "XYZ ñoquis", 0},
    };
    // Each pair is checked both ways, so the order must be antisymmetric: swapping the sides
    // negates the expected value.
    for (const Case& c : cases) {
        EXPECT_EQ(compara(QByteArray(c.a), QByteArray(c.b)), c.expected) << c.a << " / " << c.b;
        EXPECT_EQ(compara(QByteArray(c.b), QByteArray(c.a)), -c.expected) << c.b << " / " << c.a;
    }
    // Every printable ASCII byte at every place of a 20-byte text against
    // its neighbour, as a byte-by-byte fold orders them.
    for (int pos = 0; pos < 20; ++pos)
        for (char x = ' ' + 1; x < 0x7E; ++x) {
            // Twenty 'm' bytes differ only at pos, so the comparison result comes from that one
            // byte wherever it falls in the eight-byte steps.
            QByteArray a(20, 'm'), b(20, 'm');
            a[pos] = x;
            b[pos] = char(x + 1);
            auto fold = [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; };
            // fold lower-cases ASCII capitals only. For x '@', the neighbour 'A' folds to 'a'
            // (0x61), which is above '@' (0x40), so -1. For x 'Z', 'z' (0x7A) is above '[' (0x5B),
            // so 1.
            const int expected = fold(x) == fold(char(x + 1)) ? 0 : (fold(x) < fold(char(x + 1)) ? -1 : 1);
            // ASSERT stops at the first mismatch instead of reporting the whole grid.
            ASSERT_EQ(compara(a, b), expected) << pos << " " << x;
        }
    // The statement is finalized before the handle closes.
    sqlite3_finalize(st);
    sqlite3_close(db);
}

// Each statement as the program writes it, and what the engine answers.
// The engine's failures reach the operator as the server tells them, in
// Spanish; one the server has no words for keeps the engine's own after a
// Spanish lead.
TEST(AdoEngineErrors, InTheServersSpanishWords)
{
    // Each case feeds MapError a SQLite result code and message, and expects the native number and
    // Spanish text it gives.
    const struct {
        int codigo;
        const char* mensaje;
        long nativo;
        const char* texto;
    } casos[] = {
        {SQLITE_CONSTRAINT_NOTNULL, "NOT NULL constraint failed: t.c", 515,
         "No se puede insertar el valor NULL en la columna 'c', tabla 't'; la columna no admite valores NULL. "
         "Error de INSERT."},
        {SQLITE_ERROR, "no such table: main.x", 208, "El nombre de objeto 'x' no es válido."},
        {SQLITE_ERROR, "no such column: y", 207, "El nombre de columna 'y' no es válido."},
        {SQLITE_ERROR, "near \"FROM\": syntax error", 102, "Sintaxis incorrecta cerca de 'FROM'."},
        {SQLITE_BUSY, "database is locked", 1222, "Se superó el tiempo de espera de la solicitud de bloqueo."},
        {SQLITE_READONLY, "attempt to write a readonly database", 3906,
         "No se pudo actualizar la base de datos porque es de solo lectura."},
        {SQLITE_MISMATCH, "datatype mismatch", 0, "Error del motor de la base de datos: datatype mismatch"},
    };
    // Names come out of the message without their schema prefix, so "main.x" becomes 'x'. A code
    // with no mapping keeps native 0 and the engine's own text after the Spanish lead.
    for (const auto& c : casos) {
        const Error e = SqliteBackend::MapError(c.codigo, QString::fromUtf8(c.mensaje));
        EXPECT_EQ(e.NativeError, c.nativo) << c.mensaje;
        EXPECT_EQ(e.Description, QString::fromUtf8(c.texto)) << c.mensaje;
    }
}

TEST_F(AdoEmbedded, ADatabaseFileDeletedWhileInUseIsNamedAsTheCause)
{
    ConnectionPtr cn = OpenSample();
    // The file goes while the connection still holds it, so only the next write can find it
    // missing.
    ASSERT_TRUE(QFile::remove(dataPath("SRV1", "EMPRESA")));
    EXPECT_NE(ErrNumber([&] { cn->Execute("UPDATE ta_usuarios SET NombreCompleto = 'x'"); }), 0);
    ASSERT_GE(cn->Errors().Count(), 1);
    const Error& e = cn->Errors().Item(0);
    // The description must name deletion and the path, not a read-only file.
    EXPECT_FALSE(e.Description.contains(QStringLiteral("solo lectura"))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(QStringLiteral("se eliminó o se movió"))) << e.Description.toStdString();
    EXPECT_TRUE(e.Description.contains(dataPath("SRV1", "EMPRESA"))) << e.Description.toStdString();
    // The file is this engine's link to its database: the link is gone.
    EXPECT_TRUE(e.SQLState.startsWith(QStringLiteral("08"))) << e.SQLState.toStdString();
}

// A database file damaged while in use refuses every write, naming the
// cause: overwritten with what is no database (824), or made read-only
// (3906); the write-ahead log takes neither write for the file.
TEST_F(AdoEmbedded, ADatabaseFileDamagedWhileInUseRefusesWritesNamingTheCause)
{
    // The loop opens a fresh database, damages its file, and then tries both a script and a
    // recordset write.
    const QString ruta = dataPath("SRV1", "EMPRESA");
    const struct {
        const char* nombre;
        std::function<void()> dana;
        long nativo;
        const char* causa;
    } casos[] = {
        {"sobrescrito",
         [&] {
             // Overwrites the whole file in place with as many 'x' bytes as it holds, so the file
             // keeps its size but loses its format.
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray basura(int(f.size()), 'x');
             ASSERT_EQ(f.write(basura), basura.size());
         },
         824, "no es una base de datos"},
        {"solo lectura",
         [&] { ASSERT_TRUE(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)); },
         3906, "solo lectura"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Removing the file and its log files lets OpenSample create the database again, since
        // creation refuses one that exists.
        for (const char* resto : {"", "-wal", "-shm"}) QFile::remove(ruta + QLatin1String(resto));
        ConnectionPtr cn = OpenSample();
        // The damage comes after the open, so the connection already holds the file when it
        // writes.
        c.dana();
        // A statement script, and a row added through a recordset.
        EXPECT_NE(ErrNumber([&] {
                      // A script split by bare carriage returns, with blank lines, running two
                      // writes inside a transaction.
                      cn->Execute("BEGIN TRANSACTION \r\r\rUPDATE ta_usuarios SET NombreCompleto = 'x'\r"
                                  "INSERT INTO ta_usuarios (nombre) VALUES ('nuevo')\rCOMMIT TRANSACTION\r");
                  }),
                  0);
        ASSERT_GE(cn->Errors().Count(), 1);
        const Error& e = cn->Errors().Item(0);
        EXPECT_EQ(e.NativeError, c.nativo) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.causa))) << e.Description.toStdString();
        // Paths in descriptions use native separators.
        EXPECT_TRUE(e.Description.contains(QDir::toNativeSeparators(ruta))) << e.Description.toStdString();
        // The script may leave its transaction begun. Rolling it back lets the recordset write
        // start outside it.
        if (cn->InTransaction()) cn->RollbackTrans();
        EXPECT_NE(ErrNumber([&] {
                      // A row added through a recordset must fail with the same native number as
                      // the script.
                      RecordsetPtr rs = Recordset::Create();
                      rs->Open("SELECT * FROM ta_usuarios", cn, adOpenDynamic, adLockOptimistic);
                      rs->AddNew();
                      rs->Fields()["nombre"] = QStringLiteral("otro");
                      rs->Update();
                  }),
                  0);
        EXPECT_EQ(cn->Errors().Item(0).NativeError, c.nativo) << cn->Errors().Item(0).Description.toStdString();
        cn->Close();
        // Owner read and write come back before the next case removes and recreates the file.
        QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
    }
}

// The same faults met after a transaction's first write: the transaction is
// refused before its commit reaches the file (at a later write the engine
// trips on, or at the commit), naming the cause, and nothing of it is saved.
TEST_F(AdoEmbedded, ADatabaseFileDamagedDuringATransactionRefusesItNamingTheCause)
{
    const QString ruta = dataPath("SRV1", "EMPRESA");
    // Each case writes once inside a transaction, damages the file, and then writes again and
    // commits.
    const struct {
        const char* nombre;
        std::function<void()> dana;
        long nativo;
        const char* causa;
    } casos[] = {
        {"sobrescrito",
         [&] {
             QFile f(ruta);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             const QByteArray basura(int(f.size()), 'x');
             ASSERT_EQ(f.write(basura), basura.size());
         },
         824, "no es una base de datos"},
        {"solo lectura",
         [&] { ASSERT_TRUE(QFile::setPermissions(ruta, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther)); },
         3906, "solo lectura"},
        {"eliminado", [&] { ASSERT_TRUE(QFile::remove(ruta)); }, 823, "se eliminó o se movió"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        for (const char* resto : {"", "-wal", "-shm"}) QFile::remove(ruta + QLatin1String(resto));
        ConnectionPtr cn = OpenSample();
        // The first UPDATE succeeds before the damage, so the failure must come from the later
        // INSERT or from the commit.
        cn->BeginTrans();
        cn->Execute("UPDATE ta_usuarios SET NombreCompleto = 'cambiado'");
        c.dana();
        EXPECT_NE(ErrNumber([&] {
                      cn->Execute("INSERT INTO ta_usuarios (nombre) VALUES ('nuevo')");
                      cn->CommitTrans();
                  }),
                  0);
        ASSERT_GE(cn->Errors().Count(), 1);
        const Error& e = cn->Errors().Item(0);
        EXPECT_EQ(e.NativeError, c.nativo) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.causa))) << e.Description.toStdString();
        EXPECT_TRUE(e.Description.contains(QDir::toNativeSeparators(ruta))) << e.Description.toStdString();
        // If the failure left the transaction open, rolling it back must raise nothing. Either
        // way, none is left afterwards.
        if (cn->InTransaction()) {
            EXPECT_EQ(ErrNumber([&] { cn->RollbackTrans(); }), 0);
        }
        EXPECT_FALSE(cn->InTransaction());
        cn->Close();
        // The deleted case has no file to restore.
        if (QFile::exists(ruta)) QFile::setPermissions(ruta, QFile::ReadOwner | QFile::WriteOwner);
        // Only the read-only file still holds a readable database. A new connection must find
        // neither the changed name nor the new row.
        if (std::string(c.nombre) == "solo lectura") {
            ConnectionPtr despues = Connection::Create();
            despues->Open("PROVIDER=SQLOLEDB;Server=srv1;Database =empresa;UId=sa;Pwd=;");
            EXPECT_EQ(Uno(despues, "SELECT COUNT(*) FROM ta_usuarios WHERE NombreCompleto = 'cambiado' OR nombre = 'nuevo'")
                          .toInt(),
                      0);
        }
    }
}

TEST_F(AdoEmbedded, ALockIsATimeOutAndAStatementWithANulIsRefused)
{
    ConnectionPtr cn = OpenSample();
    // A one-second timeout keeps the wait for the lock short.
    cn->setCommandTimeout(1);
    sqlite3* otro = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(dataPath("SRV1", "EMPRESA")).constData(), &otro), SQLITE_OK);
    // BEGIN IMMEDIATE on a raw handle takes the write lock. The UPDATE waits for it, then fails
    // with native 1222 and SQLState HYT00.
    ASSERT_EQ(sqlite3_exec(otro, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(ErrNumber([&] { cn->Execute("UPDATE ta_usuarios SET NombreCompleto = 'x'"); }), E_FAIL);
    ASSERT_EQ(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 1222);
    EXPECT_EQ(cn->Errors().Item(0).SQLState, QStringLiteral("HYT00"));
    // Releasing the lock and closing the handle leaves the file free for the rest of the test.
    sqlite3_exec(otro, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(otro);

    QString sql = QStringLiteral("SELECT * FROM ta_usuarios WHERE nombre = 'AB'");
    // The NUL goes before the last 'B', so the literal becomes "'A\0B'" inside the statement.
    sql.insert(sql.size() - 2, QChar(0));
    // Both Execute and Recordset::Open refuse the statement with DB_E_ERRORSINCOMMAND and SQLState
    // 22018.
    EXPECT_EQ(ErrNumber([&] { cn->Execute(sql); }), DB_E_ERRORSINCOMMAND);
    ASSERT_EQ(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors().Item(0).SQLState, QStringLiteral("22018"));
    RecordsetPtr rs = Recordset::Create();
    EXPECT_EQ(ErrNumber([&] { rs->Open(sql, cn); }), DB_E_ERRORSINCOMMAND);
}

// A raw handle on the same file, as another program would have it.
struct OtroPrograma {
    sqlite3* db = nullptr;
    // Opening errors are not checked. RegisterTsql gives this handle the same T-SQL functions and
    // collation the connection uses.
    explicit OtroPrograma(const QString& path)
    {
        sqlite3_open(QFile::encodeName(path).constData(), &db);
        SqliteBackend::RegisterTsql(db);
    }
    ~OtroPrograma() { sqlite3_close(db); }
    // Texto gives the first column of the first row as text, or "(nada)" when the statement
    // returns no row.
    QString Texto(const char* sql) const
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        QString r = sqlite3_step(st) == SQLITE_ROW
                        ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                        : QStringLiteral("(nada)");
        sqlite3_finalize(st);
        return r;
    }
};

TEST_F(AdoEmbedded, AQueryRunAgainSeesSchemaChangesAndLeavesNoReadOpen)
{
    ConnectionPtr cn = OpenCommon(Engine::Embedded);
    cn->Execute("CREATE TABLE T (a int)");
    cn->Execute("INSERT INTO T (a) VALUES (1)");
    // Running the same text twice exercises the query the connection keeps compiled.
    for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(cn->Execute("SELECT * FROM T")->Fields().Count(), 1);
    OtroPrograma otro(dataPath("SRV1", "PRUEBA"));
    // No read of the connection is left open: the whole log goes back into
    // the file.
    EXPECT_EQ(otro.Texto("PRAGMA wal_checkpoint(TRUNCATE)"), "0");
    // The other handle adds a column, so the repeated query must see two columns and not its
    // earlier compiled shape.
    ASSERT_EQ(sqlite3_exec(otro.db, "ALTER TABLE T ADD b int; UPDATE T SET b = 7", nullptr, nullptr, nullptr), SQLITE_OK);
    RecordsetPtr rs = cn->Execute("SELECT * FROM T");
    ASSERT_EQ(rs->Fields().Count(), 2);
    EXPECT_EQ(rs->Fields()["b"].Value().toInt(), 7);

    // Many rows, then few, then many again: each read holds its own rows,
    // and few rows after many keep no room for the many.
    cn->Execute("CREATE TABLE N (n int, texto varchar(40))");
    // Inserts rows numbered desde to hasta through the other handle with a recursive CTE. llena(1,
    // 5000) gives rows 1..5000, texts "texto 1" to "texto 5000".
    const auto llena = [&](int desde, int hasta) {
        const QByteArray sql = QStringLiteral("WITH RECURSIVE s(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM s "
                                              "WHERE i < %2) INSERT INTO N SELECT i, 'texto ' || i FROM s")
                                   .arg(desde).arg(hasta).toUtf8();
        ASSERT_EQ(sqlite3_exec(otro.db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    };
    llena(1, 5000);
    const QString leer = QStringLiteral("SELECT n, texto FROM N WHERE n > 0 ORDER BY n");
    RecordsetPtr muchas = cn->Execute(leer);
    EXPECT_EQ(muchas->RecordCount(), 5000);
    const std::size_t bytesMuchas = muchas->MemoryBytes();
    // Only rows 1 to 3 remain.
    cn->Execute("DELETE FROM N WHERE n > 3");
    RecordsetPtr pocas = cn->Execute(leer);
    EXPECT_EQ(pocas->RecordCount(), 3);
    // A three-row result must take under a twentieth of the memory of the 5000-row one.
    EXPECT_LT(pocas->MemoryBytes() * 20, bytesMuchas);
    pocas->MoveLast();
    EXPECT_EQ(pocas->Fields()["texto"].Value().toString(), "texto 3");
    // Adding rows 4 to 6000 brings the table back to 6000 rows.
    llena(4, 6000);
    muchas = cn->Execute(leer);
    EXPECT_EQ(muchas->RecordCount(), 6000);
    muchas->MoveLast();
    EXPECT_EQ(muchas->Fields()["texto"].Value().toString(), "texto 6000");
}

// The key a recordset's Update finds its row by is the table's as it is now:
// another workstation that gave the table a key of more columns since this
// one last saved to it has each row of the old key saved alone.
TEST_F(AdoEmbedded, AnUpdateFindsItsRowByTheKeyTheTableHasNow)
{
    ConnectionPtr cn = OpenCommon(Engine::Embedded);
    cn->Execute("CREATE TABLE P (id int NOT NULL PRIMARY KEY, importe money NOT NULL)");
    cn->Execute("INSERT INTO P (id, importe) VALUES (1, 10)");
    auto rs = Recordset::Create();
    // The first Update runs while id alone is the key.
    rs->Open("SELECT * FROM P", cn, adOpenKeyset, adLockOptimistic);
    rs->Fields()["importe"] = 11;
    rs->Update();
    rs->Close();

    OtroPrograma otro(dataPath("SRV1", "PRUEBA"));
    // The other handle replaces P with a key of (id, linea) and two rows of id 1.
    ASSERT_EQ(sqlite3_exec(otro.db,
                           "DROP TABLE P; CREATE TABLE P (id int NOT NULL, linea int NOT NULL, importe money NOT NULL, "
                           "PRIMARY KEY (id, linea)); INSERT INTO P VALUES (1, 1, 10), (1, 2, 10)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    rs->Open("SELECT * FROM P ORDER BY linea", cn, adOpenKeyset, adLockOptimistic);
    rs->Fields()["importe"] = 12;
    rs->Update();
    rs->Close();
    EXPECT_EQ(otro.Texto("SELECT group_concat(importe, ' ') FROM (SELECT importe FROM P ORDER BY linea)"), "12 10");
}

// A query kept compiled stores the texts of a one-row result as they come
// and those of a larger one through its table of distinct values, and fills
// a small result's storage again once its recordset closes: whichever way
// the last result went, every value reads back as written.
TEST_F(AdoEmbedded, AQueryRunAgainReadsTheSameTextsWhateverItsLastSize)
{
    ConnectionPtr cn = OpenCommon(Engine::Embedded);
    cn->Execute("CREATE TABLE X (n int, texto varchar(40), importe money)");
    // The texts repeat "uno" and mix in nulls, a text led by U+FEFF, a non-ASCII one and one with
    // a quote.
    const QList<QVariant> textos = {QStringLiteral("uno"), QString(), QVariant(), QStringLiteral("\uFEFFmarca"),
                                    QStringLiteral("año"), QStringLiteral("uno"), QStringLiteral("uno"),
                                    QStringLiteral("O'Brien"), QVariant(), QStringLiteral("dos")};
    double mas = 0;   // added to every amount
    // Doubles each quote for the literal. importe is NULL when i % 3 == 1, otherwise i * 1.25 +
    // mas; for example, i = 2 gives 2.5.
    const auto inserta = [&](int i) {
        const QVariant& t = textos[i];
        cn->Execute(QStringLiteral("INSERT INTO X (n, texto, importe) VALUES (%1, %2, %3)")
                        .arg(i)
                        .arg(t.isNull() ? QStringLiteral("NULL")
                                        : QLatin1Char('\'') + t.toString().replace(u'\'', QStringLiteral("''"))
                                              + QLatin1Char('\''))
                        .arg(i % 3 == 1 ? QStringLiteral("NULL") : QString::number(i * 1.25 + mas)));
    };
    const QString leer = QStringLiteral("SELECT texto, importe FROM X ORDER BY n");
    // Checks null-ness and text, then reads the field again to see the second read match. Closing
    // the recordset at the end lets the next run refill the storage.
    const auto comprueba = [&](int filas, const char* vez) {
        RecordsetPtr rs = cn->Execute(leer);
        ASSERT_EQ(rs->RecordCount(), filas) << vez;
        for (int i = 0; i < filas; ++i, rs->MoveNext()) {
            const QVariant v = rs->Fields()["texto"].Value();
            EXPECT_EQ(v.isNull(), textos[i].isNull()) << vez << " " << i;
            EXPECT_EQ(v.toString(), textos[i].toString()) << vez << " " << i;
            EXPECT_EQ(rs->Fields()["texto"].Value().toString(), textos[i].toString()) << vez << " again " << i;
            const QVariant importe = rs->Fields()["importe"].Value();
            if (i % 3 == 1)
                EXPECT_TRUE(importe.isNull()) << vez << " " << i;
            else
                EXPECT_EQ(importe.toString(), QString::number(i * 1.25 + mas)) << vez << " " << i;
        }
        rs->Close();
    };
    inserta(0);
    comprueba(1, "first");
    comprueba(1, "one row after one");
    // After every amount goes up by 6, row 0 must read 6.
    cn->Execute("UPDATE X SET importe = importe + 6");
    mas = 6;
    comprueba(1, "one changed row after one");
    for (int i = 1; i < textos.size(); ++i) inserta(i);
    comprueba(int(textos.size()), "many after one");
    comprueba(int(textos.size()), "many after many");
    // Only row 3, the text led by U+FEFF, is left.
    cn->Execute("DELETE FROM X WHERE n <> 3");
    RecordsetPtr una = cn->Execute(leer);
    // The second run happens while the first recordset is still held, since una is released only
    // when reassigned.
    una = cn->Execute(leer);
    ASSERT_EQ(una->RecordCount(), 1);
    EXPECT_EQ(una->Fields()["texto"].Value().toString(), textos[3].toString());
}

// Every commit is on the disk before it returns: the connection's own
// setting, read through it (a program killed is no test of this: the
// system still writes out what it holds; a machine losing power is).
TEST_F(AdoEmbedded, EachCommitIsSyncedBeforeItReturns)
{
    ConnectionPtr cn = OpenCommon(Engine::Embedded);
    // Two is FULL, so each commit waits for the disk.
    EXPECT_EQ(cn->Execute("PRAGMA synchronous")->Fields()[0L].Value().toInt(), 2);   // FULL
    EXPECT_EQ(cn->Execute("PRAGMA journal_mode")->Fields()[0L].Value().toString(), QStringLiteral("wal"));
}

// Killed while it writes, a program loses no committed row and leaves the
// file sound.
TEST_F(AdoEmbedded, AWriterKilledMidWayLeavesEveryCommittedRow)
{
    // The table is created and the connection dropped before the writer starts.
    OpenCommon(Engine::Embedded)->Execute("CREATE TABLE Filas (n int NOT NULL PRIMARY KEY, texto varchar(300))");
    QProcess escritor;
    escritor.start(QStringLiteral(ESCRITOR_DE_FILAS), {});
    ASSERT_TRUE(escritor.waitForStarted());
    long confirmadas = 0;
    // Each line the writer prints is its count of committed rows, and only the last one is kept.
    // The loop ends at 300, or after 30 seconds without output.
    while (confirmadas < 300 && escritor.waitForReadyRead(30000))
        while (escritor.canReadLine()) confirmadas = escritor.readLine().trimmed().toLong();
    escritor.kill();   // SIGKILL: no chance to finish a write or to close
    escritor.waitForFinished();
    // On a shortfall, the writer's standard error explains why.
    ASSERT_GE(confirmadas, 300) << escritor.readAllStandardError().toStdString();

    OtroPrograma despues(dataPath("SRV1", "PRUEBA"));
    EXPECT_EQ(despues.Texto("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(despues.Texto("PRAGMA integrity_check"), "ok");
    // Rows must start at 1, and MAX must equal COUNT, so no committed row is missing in between.
    // The count may exceed the confirmed one when a commit finished after the last line was read.
    EXPECT_EQ(despues.Texto("SELECT MIN(n) FROM Filas"), "1");
    const long guardadas = despues.Texto("SELECT COUNT(*) FROM Filas").toLong();
    EXPECT_GE(guardadas, confirmadas);
    EXPECT_EQ(despues.Texto("SELECT MAX(n) FROM Filas").toLong(), guardadas);
}

// What another program on the same file answers to `sentencias`, run in its
// own process: the first column of each row, one a line.
std::string OtraEstacion(const QString& ruta, const QStringList& sentencias)
{
    // OTRA_ESTACION gets the file path followed by the statements. It must exit normally with code
    // 0 within 30 seconds.
    QProcess otra;
    otra.start(QStringLiteral(OTRA_ESTACION), QStringList{ruta} + sentencias);
    const bool termino = otra.waitForFinished(30000);
    EXPECT_TRUE(termino && otra.exitStatus() == QProcess::NormalExit && otra.exitCode() == 0)
        << otra.readAllStandardError().toStdString();
    return otra.readAllStandardOutput().trimmed().toStdString();
}

// Two programs on one database file, this one through the program's own
// connection: what either saves stays saved, and the write-ahead log is
// never taken from under a connection still open.
TEST_F(AdoEmbedded, TwoProgramsOnOneFileLoseNoSavedWrite)
{
    const QString ruta = dataPath("SRV1", "PRUEBA");
    ConnectionPtr a = OpenCommon(Engine::Embedded);
    a->Execute("CREATE TABLE Ventas (dato varchar(10) NOT NULL)");
    a->Execute("INSERT INTO Ventas (dato) VALUES ('a1')");

    // The other program takes the write lock and lets it go: this
    // connection still uses the log, which must stay.
    OtraEstacion(ruta, {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("ROLLBACK")});
    // The other program has exited, but this connection is still open, so the -wal and -shm files
    // must remain.
    EXPECT_TRUE(QFileInfo::exists(ruta + QLatin1String("-wal")));
    EXPECT_TRUE(QFileInfo::exists(ruta + QLatin1String("-shm")));

    a->Execute("INSERT INTO Ventas (dato) VALUES ('a2')");
    const QString leer = QStringLiteral("SELECT dato FROM Ventas ORDER BY dato");
    {
        // A second connection of this program must read both rows, with any error text attached to
        // the failure.
        ConnectionPtr nueva = Connection::Create();
        QString leidas;
        EXPECT_EQ(ErrNumber([&] {
                      nueva->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV1;Database =PRUEBA;UId=sa;Pwd=;"));
                      for (RecordsetPtr rs = nueva->Execute(leer); !rs->Eof(); rs->MoveNext())
                          leidas += rs->Fields().Item(0L).Value().toString() + QLatin1Char(' ');
                  }),
                  0)
            << (nueva->Errors().Count() ? nueva->Errors().Item(0).Description.toStdString() : std::string());
        EXPECT_EQ(leidas.toStdString(), "a1 a2 ");
    }

    // The output is two reads around the insert: a1, a2, then a1, a2, b1.
    EXPECT_EQ(OtraEstacion(ruta, {leer, QStringLiteral("INSERT INTO Ventas (dato) VALUES ('b1')"), leer}),
              "a1\na2\na1\na2\nb1");
    a->Close();
    // Once a closes, the file checks sound and holds all three rows.
    EXPECT_EQ(OtraEstacion(ruta, {QStringLiteral("PRAGMA integrity_check"), leer}), "ok\na1\na2\nb1");
}

TEST_F(AdoEmbedded, TsqlOfTheProgramRuns)
{
    ConnectionPtr cn = OpenSample();
    struct Case { const char* sql; QVariant expected; };
    // LEN ignores trailing blanks and counts characters ("ñandú " gives 5). CHARINDEX is one-based
    // and ignores case. Style 103 writes day/month/year. Dates such as '09/12/2026' are read day
    // first. A three-part name with an empty schema reaches the same table.
    const Case cases[] = {
        {"SELECT TOP 1  * FROM ta_usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='cajero1'", "CAJERO1"},
        {"SELECT TOP 1 nombre FROM dbo.[ta_usuarios] WITH ( NOLOCK ) ORDER BY nombre DESC", "CAJERO1"},
        {"SELECT COUNT(*) FROM (SELECT TOP 3 * FROM MA_ARTICULOS ORDER BY IDARTICULO) x", 3},
        {"SELECT TOP 100 PERCENT COUNT(*) FROM V_TA_FAMILIAS", 5},
        {"SELECT LEN('ab  ')", 2},
        {"SELECT LEN(N'ñandú ')", 5},
        {"SELECT ISNULL(NULL, 'x')", "x"},
        {"SELECT CHARINDEX('RN', 'tornillo')", 3},
        {"SELECT SUBSTRING('Tornillo', 2, 3)", "orn"},
        {"SELECT CONVERT(NVARCHAR(10), fecha_hora, 103) FROM ta_cotizacion WHERE id = 1", "07/12/2026"},
        {"SELECT CONVERT(INT, ' 42 ')", 42},
        {"SELECT 'TOP 5 with(nolock) dbo.x [y] N''z'''", "TOP 5 with(nolock) dbo.x [y] N'z'"},
        {"SELECT COUNT(*) FROM MA_CUENTAS WHERE NOT MEDIODEPAGO IS NULL AND MEDIODEPAGO <> '' ", 8},
        {"SELECT CODIGO FROM MA_CUENTAS WHERE CODIGOOPCIONAL = 'ef '", "1.1.01"},
        {"SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = 'fb'", 1523},
        {"SELECT MIN(IDARTICULO) AS MENOR FROM V_MA_ARTICULOS  with(nolock)  WHERE descripcion LIKE 'TORN%'", "1001"},
        {"Select max(fecha) as FH from v_mv_comandacab ", QDateTime(QDate(2026, 12, 11), QTime(0, 0))},
        {"SELECT DATEDIFF(day, '2026-12-01', '2026-12-11')", 10},
        // The rate of a date written day first, as the regional settings write it.
        {"SELECT moneda2 FROM TA_COTIZACION  with(nolock)  WHERE FECHA_HORA = '09/12/2026 09:00:00'",
         QVariant::fromValue(Currency::fromUnits(1192))},
        {"select top 1 moneda2 from ta_cotizacion  with(nolock)  where fecha_hora < '10/12/2026 00:00:00' "
         "order by fecha_hora desc", QVariant::fromValue(Currency::fromUnits(1192))},
        {"SELECT COUNT(*) FROM MV_ASIENTOS WHERE Fecha BETWEEN '10/12/2026' AND '2026-12-11'", 6},
        {"SELECT UPPER('ñandú')", "ÑANDÚ"},
        {"SELECT LEFT('Martillo', 4) + ''", 0},
        {"SELECT TOP 1 nombre AS x FROM EMPRESA..ta_usuarios ORDER BY nombre DESC", "CAJERO1"},
    };
    // A statement that throws is reported and the loop goes on, so one failure does not hide the
    // rest.
    for (const Case& c : cases) {
        QVariant v;
        try {
            v = Uno(cn, c.sql);
        } catch (const VBError& e) {
            ADD_FAILURE() << c.sql << ": " << qPrintable(e.Description);
            continue;
        }
        // Texts, dates and Currency compare exactly. Other values compare through toLongLong, so
        // the integer type does not matter; a non-numeric text such as "Mart" converts to 0.
        if (c.expected.typeId() == QMetaType::QString || c.expected.typeId() == QMetaType::QDateTime
            || c.expected.metaType() == QMetaType::fromType<Currency>())
            EXPECT_EQ(v, c.expected) << c.sql << " -> " << qPrintable(v.toString());
        else
            EXPECT_EQ(v.toLongLong(), c.expected.toLongLong()) << c.sql << " -> " << qPrintable(v.toString());
    }
    // A text that starts with U+FEFF comes back with it.
    const QString marca = QString(QChar(0xFEFF)) + QStringLiteral("x");
    // QuoteLiteral must keep the leading U+FEFF through the statement and back.
    EXPECT_EQ(Uno(cn, QStringLiteral("SELECT ") + TsqlRewriter::QuoteLiteral(marca)).toString(), marca);
    // With no clock replaced, GETDATE is within five seconds of the workstation.
    const QDateTime now = Uno(cn, "select  getDate() as fecha").toDateTime();
    EXPECT_LE(qAbs(now.secsTo(QDateTime::currentDateTime())), 5);
}

TEST_F(AdoEmbedded, ServerNowIsTheServerClock)
{
    ConnectionPtr cn = OpenSample();
    const QDateTime instante(QDate(2026, 7, 15), QTime(10, 20, 30, 456));
    // Each Sustituto replaces a clock for its own scope. The server clock is fixed, and the
    // workstation is set to 2030 so that GETDATE can only follow the server.
    Sustituto servidor(RelojServidor(), vb::RelojFijo(instante));
    // The workstation's clock is another one.
    Sustituto estacion(vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2030, 1, 1), QTime(0, 0))));
    EXPECT_EQ(Uno(cn, "select  getDate() as fecha").toDateTime(), instante);
    struct Caso { const char* sql; int esperado; };
    // 10:20:30.456 is before 10:20:31, giving 0. From the 1st to the 15th of July is 14 days. 2026
    // * 100 + 7 gives 202607.
    const Caso casos[] = {
        {"SELECT CASE WHEN GETDATE() BETWEEN '2026-07-01' AND '2026-07-31' THEN 1 ELSE 0 END", 1},
        {"SELECT CASE WHEN GETDATE() >= '2026-07-15 10:20:31' THEN 1 ELSE 0 END", 0},
        {"SELECT DATEDIFF(day, '2026-07-01', GETDATE())", 14},
        {"SELECT YEAR(GETDATE()) * 100 + MONTH(GETDATE())", 202607},
    };
    for (const Caso& c : casos) EXPECT_EQ(Uno(cn, c.sql).toInt(), c.esperado) << c.sql;
}

TEST_F(AdoEmbedded, SchemaChangesAndScriptsOfTheProgram)
{
    ConnectionPtr cn = OpenSample();
    // Schema tests as they are written for the server, each run twice.
    const char* const creates[] = {
        "IF NOT EXISTS (SELECT * FROM sysobjects WHERE name = 'x' AND xtype = 'U')\r\n"
        "CREATE TABLE dbo.X (Codigo varchar(5) NOT NULL)",
        "IF OBJECT_ID('dbo.Y') IS NULL CREATE TABLE Y (a int)",
        "IF NOT EXISTS (SELECT 1 FROM INFORMATION_SCHEMA.TABLES WHERE TABLE_NAME = 'z') BEGIN\r\n"
        "CREATE TABLE Z (a int)\r\nINSERT INTO Z (a) VALUES (1)\r\nEND",
    };
    // Each script checks whether its table exists first, so the second round creates nothing and Z
    // keeps its one row.
    for (int round = 0; round < 2; ++round)
        for (const char* sql : creates) cn->Execute(sql);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM Z").toInt(), 1);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'ta_usuarios' "
                      "AND COLUMN_NAME = 'ADMINISTRADOR'").toInt(), 1);
    // The DEFAULT fills Saldo with 0 for a row inserted without it.
    cn->Execute("ALTER TABLE dbo.X ADD Saldo money Null  CONSTRAINT DF_X_Saldo DEFAULT (0)");
    cn->Execute("INSERT INTO X (Codigo) VALUES ('abc')");
    // The restrictions are catalog, schema, table and column. Null leaves a restriction open.
    RecordsetPtr rs = cn->OpenSchema(adSchemaColumns, {"EMPRESA", QVariant(), "X", QVariant()});
    QStringList cols;
    for (; !rs->Eof(); rs->MoveNext()) cols << rs->Fields()["COLUMN_NAME"].Value().toString();
    EXPECT_EQ(cols, QStringList({"Codigo", "Saldo"}));
    EXPECT_EQ(Uno(cn, "SELECT Saldo FROM X").toString(), "0");
    // Text columns compare as on the server and refuse text that is too long.
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM X WHERE Codigo = 'ABC  '").toInt(), 1);
    // 'abcdef' is longer than varchar(5), giving DB_E_DATAOVERFLOW with native 8152.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("INSERT INTO X (Codigo) VALUES ('abcdef')"); }), DB_E_DATAOVERFLOW);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 8152);
    // 'Cajero1 ' equals the existing CAJERO1 under the collation, giving a duplicate key with
    // native 2627.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("INSERT INTO ta_usuarios (nombre) VALUES ('Cajero1 ')"); }),
              DB_E_INTEGRITYVIOLATION);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 2627);
    // The transaction script: separate calls, failure inside, rolled back.
    cn->Execute("BEGIN TRANSACTION");
    cn->Execute("INSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) "
                "VALUES ('CAJA1','CAJERO1','MORVAN','VENTAS MOSTRADOR','12/12/26 19:05','Cajero1')");
    // A failed statement inside the transaction does not end it. The ROLLBACK that follows undoes
    // the earlier INSERT.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("INSERT INTO ta_usuarios (nombre) VALUES ('ADMINISTRADOR')"); }),
              DB_E_INTEGRITYVIOLATION);
    cn->Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM Control_Acceso").toInt(), 0);
    // With no transaction open, COMMIT fails with native 3902.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("COMMIT TRANSACTION"); }), E_FAIL);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 3902);
    // A date written day first sorts among the stored ones as a date.
    cn->Execute("INSERT INTO ta_cotizacion (fecha_hora, Moneda1, moneda2) VALUES ('08/12/2026 08:00:00', 1, 1185)");
    EXPECT_EQ(Uno(cn, "SELECT TOP 1 moneda2 FROM ta_cotizacion WHERE fecha_hora < '2026-12-09' ORDER BY fecha_hora DESC")
                  .toString(), "1185");
    EXPECT_EQ(Uno(cn, "SELECT MAX(fecha_hora) FROM ta_cotizacion").toDateTime(),
              QDateTime(QDate(2026, 12, 11), QTime(9, 0)));
    // The stock-shortage view takes inserts.
    cn->Execute("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) "
                "VALUES ('12/12/2026 19:05:00', '1003', 'Martillo carpintero 500 g', 'CAJERO1')");
    EXPECT_EQ(Uno(cn, "SELECT Descripcion FROM MV_FALTANTES").toString(), "Martillo carpintero 500 g");
}

TEST_F(AdoEmbedded, RecordsetAddsAndEditsRows)
{
    ConnectionPtr cn = OpenSample();
    auto rs = Recordset::Create();
    // AUX_ERR starts empty, so Bof and Eof are both true before AddNew.
    rs->Open("select  top 1 * from AUX_ERR  with(nolock) ", cn, adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(rs->CursorType(), adOpenDynamic);
    EXPECT_EQ(rs->LockType(), adLockOptimistic);
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    rs->AddNew();
    rs->Fields()["Proceso"] = QString("MORVAN");
    rs->Fields()["Error"] = 2627;
    rs->Fields()["SQL"] = QString("INSERT ... 'O''Brien'");
    // Closing with an addition pending is adErrIllegalOperation. The row stays pending, and Update
    // still saves it.
    EXPECT_EQ(ErrNumber([&] { rs->Close(); }), adErrIllegalOperation);
    rs->Update();
    rs->Close();
    EXPECT_EQ(Uno(cn, "SELECT SQL FROM AUX_ERR WHERE Error = 2627").toString(), "INSERT ... 'O''Brien'");

    // 'cajero1' finds CAJERO1 under the collation.
    rs->Open("SELECT * FROM ta_usuarios WHERE nombre = 'cajero1'", cn, adOpenKeyset, adLockOptimistic);
    rs->Fields()["NombreCompleto"] = QString("Julián F.");
    rs->Update();
    rs->Close();
    EXPECT_EQ(Uno(cn, "SELECT NombreCompleto FROM ta_usuarios WHERE nombre = 'CAJERO1'").toString(), "Julián F.");

    auto ro = Recordset::Create();
    ro->Open("SELECT * FROM ta_usuarios", cn);   // read-only by default
    // The read-only recordset refuses both AddNew and a field assignment with 3251.
    EXPECT_EQ(ErrNumber([&] { ro->AddNew(); }), 3251);
    EXPECT_EQ(ErrNumber([&] { ro->Fields()["NombreCompleto"] = QString("x"); }), 3251);
    ro->MoveNext();
    rs->Open("SELECT * FROM TA_CCOSTO", cn, adOpenKeyset, adLockOptimistic);
    rs->AddNew();
    rs->Fields()["CODIGO"] = QString("XX");
    // CancelUpdate drops XX, so only YY is saved below.
    rs->CancelUpdate();
    // Moving off a record being added saves it, as an edited one.
    rs->AddNew();
    rs->Fields()["CODIGO"] = QString("YY");
    rs->MoveFirst();
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // Three rows means TA_CCOSTO held two before YY.
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Close();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM TA_CCOSTO").toInt(), 3);
    cn->Execute("DELETE FROM TA_CCOSTO WHERE CODIGO = 'YY'");

    // Deleting a row keeps the recordset editable and its Field objects valid.
    rs->Open("SELECT * FROM TA_CCOSTO ORDER BY CODIGO", cn, adOpenKeyset, adLockOptimistic);
    Field codigo = rs->Fields()["CODIGO"];
    // Reads the second row's code through the held Field, then returns to the first row.
    const QString segundo = [&] { rs->MoveNext(); QString v = codigo.Value().toString(); rs->MoveFirst(); return v; }();
    // Deleting the first row leaves one row. The held Field then shows the remaining row, which
    // was the second.
    rs->Delete();
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(codigo.Value().toString(), segundo);
    rs->Fields()["DESCRIPCION"] = QString("Renombrado");
    // The edit goes to the remaining row. Moving past it reaches Eof, and the table keeps that
    // single renamed row.
    rs->Update();
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    rs->Close();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM TA_CCOSTO").toInt(), 1);
    EXPECT_EQ(Uno(cn, "SELECT DESCRIPCION FROM TA_CCOSTO").toString(), "Renombrado");
}

} // namespace
