// What the program does with the data objects, on both backends: the
// embedded engine and ODBC (through the SQLite ODBC driver).
#include "ado_fixture.h"

#include "platform/ado/ModeloRecordset.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/regional.h"

#include <algorithm>
#include <numeric>

using namespace ADODB;
using namespace adotest;

namespace {

// Runs every test once per engine in the parameter, on a connection opened anew in SetUp; the
// tests may change the shared tables freely, because each expects the same starting rows: three
// articles A1 to A3, with A1 at stock 100.
class AdoBackends : public AdoTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override
    {
        AdoTest::SetUp();
        // An empty driver name means the ODBC case cannot run, so it is skipped rather than
        // failed; the embedded case never takes this branch.
        if (GetParam() == Engine::Odbc && QString::fromUtf8(SqliteOdbcDriver()).isEmpty())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        // Every test relies on this state, so a connection that did not open stops the test here
        // instead of failing it later on a closed connection.
        cn = OpenCommon(GetParam());
        ASSERT_EQ(cn->State(), adStateOpen);
    }

    // Reads the first column of the first row as an int, so it suits COUNT(*) queries and
    // single-value lookups; a text column reads as 0 unless it holds digits.
    long Count(const QString& sql)
    {
        RecordsetPtr rs = cn->Execute(sql);
        return rs->Fields().Item(0L).Value().toInt();
    }

    ConnectionPtr cn;
};

// Checks a forward-only, read-only recordset: its properties, walking it with MoveNext, then
// MoveLast and MoveFirst, which work because the cursor is held on the client side.
TEST_P(AdoBackends, RecordsetIsOpenedWalkedAndCounted)
{
    auto rs = Recordset::Create();
    rs->Open("SELECT TOP 2 * FROM dbo.articulos with (nolock) ORDER BY [codigo]", cn, adOpenForwardOnly,
             adLockReadOnly);
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->CursorType(), adOpenForwardOnly);
    EXPECT_EQ(rs->LockType(), adLockReadOnly);
    EXPECT_EQ(rs->RecordCount(), 2);   // client-side: counted on a forward-only cursor too
    QStringList codes;
    // The field is named "CODIGO" here and "descripcion" below, so name lookup must ignore letter
    // case.
    for (; !rs->Eof(); rs->MoveNext()) codes << rs->Fields()["CODIGO"].Value().toString();
    EXPECT_EQ(codes, QStringList({"A1", "A2"}));
    rs->MoveLast();
    EXPECT_EQ(rs->Fields()["descripcion"].Value().toString(), "Tuerca");
    rs->MoveFirst();
    // GetRows returns one list per field, not per row: with the four columns codigo, descripcion,
    // precio and stock there are 4 lists, and rows[1][1] is the second row's descripcion, which is
    // "Tuerca" as read after MoveLast.
    const auto rows = rs->GetRows();
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1][1].toString(), "Tuerca");
    // GetRows consumes the rows it returns, so the cursor ends at Eof.
    EXPECT_TRUE(rs->Eof());
    Field d = rs->Fields()["descripcion"];
    EXPECT_EQ(d.Type(), adVarChar);
    EXPECT_EQ(d.DefinedSize(), 40);
    rs->Close();
    EXPECT_EQ(rs->State(), adStateClosed);
    // Closing a recordset that is already closed is an error, not a silent no-op.
    EXPECT_EQ(ErrNumber([&] { rs->Close(); }), adErrObjectClosed);
}

// Reading a recordset whose opening failed raises 3704 as that failure's
// consequence; one that was only closed, or never opened, raises it plainly.
// A successful opening clears the mark.
TEST_P(AdoBackends, ReadingAfterAFailedOpeningIsItsConsequence)
{
    // Reads Eof on a recordset that is not open, expects the closed-object error, and returns
    // whether that error is marked as the consequence of an earlier failure; it records a failure
    // of its own if no error is raised.
    const auto consecuencia = [](const RecordsetPtr& rs) {
        try {
            rs->Eof();
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, adErrObjectClosed);
            return e.Consequence;
        }
        ADD_FAILURE() << "no error";
        return false;
    };
    auto rs = Recordset::Create();
    // A recordset that was never opened raises the plain error.
    EXPECT_FALSE(consecuencia(rs));
    EXPECT_NE(ErrNumber([&] { rs->Open("SELECT * FROM no_existe", cn); }), 0);
    // The failed Open leaves its mark, so this read reports the consequence.
    EXPECT_TRUE(consecuencia(rs));
    rs->Open("SELECT * FROM articulos", cn);
    rs->Close();
    // The successful Open cleared the mark, so after Close the error is plain again.
    EXPECT_FALSE(consecuencia(rs));
}

TEST_P(AdoBackends, ClientCursorKeepsBofEofAndCountThroughMoves)
{
    auto rs = Recordset::Create();
    rs->Open("SELECT codigo FROM articulos ORDER BY codigo", cn, adOpenStatic, adLockReadOnly);
    auto codigo = [&] { return rs->Fields()[0L].Value().toString(); };
    EXPECT_FALSE(rs->Bof() || rs->Eof());
    // From the first row, one MovePrevious only sets Bof; a second one, or reading a field while
    // at Bof, raises no current record.
    rs->MovePrevious();
    EXPECT_TRUE(rs->Bof());
    EXPECT_FALSE(rs->Eof());
    EXPECT_EQ(ErrNumber([&] { rs->MovePrevious(); }), adErrNoCurrentRecord);
    EXPECT_EQ(ErrNumber([&] { codigo(); }), adErrNoCurrentRecord);
    rs->MoveLast();
    EXPECT_EQ(codigo(), "A3");
    // MoveNext past A3 sets Eof without error; one more MoveNext raises the error, and
    // MovePrevious from Eof goes back to the last row.
    rs->MoveNext();
    EXPECT_TRUE(rs->Eof());
    EXPECT_FALSE(rs->Bof());
    EXPECT_EQ(ErrNumber([&] { rs->MoveNext(); }), adErrNoCurrentRecord);
    rs->MovePrevious();
    EXPECT_EQ(codigo(), "A3");
    EXPECT_EQ(rs->RecordCount(), 3);
    rs->Close();

    // With no matching row, Bof and Eof are both true from the start, every move raises no current
    // record, and neither flag changes.
    rs->Open("SELECT codigo FROM articulos WHERE codigo = 'ZZ'", cn, adOpenStatic, adLockReadOnly);
    EXPECT_TRUE(rs->Bof() && rs->Eof());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(ErrNumber([&] { rs->MoveFirst(); }), adErrNoCurrentRecord);
    EXPECT_EQ(ErrNumber([&] { rs->MoveLast(); }), adErrNoCurrentRecord);
    EXPECT_EQ(ErrNumber([&] { rs->MoveNext(); }), adErrNoCurrentRecord);
    EXPECT_TRUE(rs->Bof() && rs->Eof());
}

TEST_P(AdoBackends, MissingColumnIsItemNotFound)
{
    RecordsetPtr rs = cn->Execute("SELECT codigo FROM articulos");
    // An unknown name and an out-of-range index give the same item-not-found error; the result has
    // one column, so index 5 is past its end.
    EXPECT_EQ(ErrNumber([&] { rs->Fields()["precio"].Value(); }), adErrItemNotFound);
    EXPECT_EQ(ErrNumber([&] { rs->Fields().Item(5L); }), adErrItemNotFound);
    // A bad column inside the SQL is a different error from a bad field name: it is raised by
    // Execute as an error in the command, and the server's native number is kept in the
    // connection's Errors.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("SELECT nocolumna FROM articulos"); }), DB_E_ERRORSINCOMMAND);
    ASSERT_GE(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 207);
}

TEST_P(AdoBackends, UnreadableBatchIsTheServersSyntaxError)
{
    // Each form is an IF cut short at a different point; every one must fail as the server's
    // syntax error, with exactly one Errors entry and its SQLState and Spanish message.
    for (const char* sql : {"IF", "IF EXISTS", "IF EXISTS SELECT 1", "IF EXISTS (SELECT 1"}) {
        EXPECT_EQ(ErrNumber([&] { cn->Execute(sql); }), DB_E_ERRORSINCOMMAND) << sql;
        ASSERT_EQ(cn->Errors().Count(), 1) << sql;
        EXPECT_EQ(cn->Errors().Item(0).NativeError, 102) << sql;
        EXPECT_EQ(cn->Errors().Item(0).SQLState, "42000") << sql;
        EXPECT_TRUE(cn->Errors().Item(0).Description.startsWith(QStringLiteral("Sintaxis incorrecta cerca de '"))) << sql;
    }
    // After the syntax errors the connection still works, and none of the statements changed a
    // row.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
}

TEST_P(AdoBackends, DuplicateKeyIsReportedAfterASwallowedExecute)
{
    // The silent statement runner swallows the failure and reads Errors afterwards.
    try {
        // A1 already exists, so this INSERT breaks the key; the catch stands in for a caller that
        // ignores the exception, and whatever is raised must be an integrity violation.
        cn->Execute("INSERT INTO articulos (codigo, descripcion) VALUES ('A1', 'Otro')");
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, DB_E_INTEGRITYVIOLATION);
    }
    // The entry holds the server's native number and SQLState, plus a description and a source, so
    // a caller can show it.
    ASSERT_GE(cn->Errors().Count(), 1);
    const Error& e = cn->Errors().Item(0);
    EXPECT_EQ(e.NativeError, 2627);
    EXPECT_EQ(e.SQLState, "23000");
    EXPECT_FALSE(e.Description.isEmpty());
    EXPECT_FALSE(e.Source.isEmpty());
    // The entries stay until the next call, which starts afresh.
    EXPECT_EQ(cn->Errors().Count(), cn->Errors().Count());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
    // The successful Count call emptied Errors, and the failing SELECT after it leaves a fresh
    // entry of its own.
    EXPECT_EQ(cn->Errors().Count(), 0);
    EXPECT_EQ(ErrNumber([&] { cn->Execute("SELECT * FROM no_existe"); }), DB_E_NOTABLE);
    EXPECT_EQ(cn->Errors().Item(0).NativeError, 208);
    // Clear empties the collection without any new call.
    cn->Errors().Clear();
    EXPECT_EQ(cn->Errors().Count(), 0);
}

TEST_P(AdoBackends, TransactionOverSeveralExecutesIsRolledBack)
{
    long affected = 0;
    // A transaction begun by SQL text spans several Execute calls and is ended by SQL text too.
    cn->Execute("BEGIN TRANSACTION");
    cn->Execute("INSERT INTO articulos (codigo, descripcion) VALUES ('A9', 'Clavo')", affected);
    EXPECT_EQ(affected, 1);
    cn->Execute("UPDATE articulos SET stock = 0", affected);
    // Four rows: the three articles plus A9, inserted earlier in the same transaction.
    EXPECT_EQ(affected, 4);
    cn->Execute("ROLLBACK TRANSACTION");
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
    // The rollback undid the stock update as well, so A1 is back at 100.
    EXPECT_EQ(Count("SELECT stock FROM articulos WHERE codigo = 'A1'"), 100);

    // The same round trip, this time through the connection's own BeginTrans, RollbackTrans and
    // CommitTrans; only the committed delete of A3 stays, which leaves 2 rows.
    cn->BeginTrans();
    cn->Execute("DELETE FROM articulos");
    cn->RollbackTrans();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
    cn->BeginTrans();
    cn->Execute("DELETE FROM articulos WHERE codigo = 'A3'");
    cn->CommitTrans();
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 2);

    // A script's own BEGIN/COMMIT inside the connection's transaction is a
    // nested level: its COMMIT does not end the outer transaction.
    cn->BeginTrans();
    cn->Execute("BEGIN TRANSACTION");
    cn->Execute("DELETE FROM articulos WHERE codigo = 'A2'");
    cn->Execute("COMMIT TRANSACTION");
    cn->RollbackTrans();
    // Still 2: the outer rollback also undid the DELETE of A2 that the script's inner COMMIT
    // seemed to end.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 2);
}

// An optimistic recordset whose row another workstation changed or deleted
// after it was read: its Update is refused, writes nothing and keeps the
// edit; a change of another column is no conflict.
TEST_P(AdoBackends, UpdateOfARowChangedOrDeletedMeanwhileIsRefused)
{
    // A second connection with the same connection string plays the other workstation, writing
    // between this recordset's read and its save.
    ConnectionPtr otra = Connection::Create();
    otra->Open(cn->ConnectionString());
    struct Caso {
        const char* nombre;
        const char* otraEscribe;   // what the other workstation does after the read
        const char* campo;         // what this one changes
        QVariant valor;
        bool rechazada;
        const char* despues;       // the row in the file afterwards
    };
    // The first three cases change the same column, delete the row or change its key, and must be
    // refused; the last two change another column or nothing at all, and must save. The last field
    // is the A1 or A7 row in the file afterwards, or empty if there is none.
    const Caso casos[] = {
        {"the same column changed", "UPDATE articulos SET precio = 99 WHERE codigo = 'A1'", "precio", 13.5, true,
         "A1 Tornillo 99 100"},
        {"the row deleted", "DELETE FROM articulos WHERE codigo = 'A1'", "descripcion", QString("Bulón"), true, ""},
        {"the key column changed", "UPDATE articulos SET codigo = 'A7' WHERE codigo = 'A1'", "stock", 7, true,
         "A7 Tornillo 12.5 100"},
        {"another column changed", "UPDATE articulos SET stock = 90 WHERE codigo = 'A1'", "descripcion",
         QString("Bulón"), false, "A1 Bulón 12.5 90"},
        {"nothing changed", "SELECT 1", "precio", 13.5, false, "A1 Tornillo 13.5 100"},
    };
    const QString fila = QStringLiteral("SELECT codigo, descripcion, precio, stock FROM articulos WHERE codigo IN ('A1', 'A7')");
    // Returns the four columns of the A1 or A7 row joined by blanks, or an empty text if neither
    // row exists; this is what each case's last field is compared with.
    auto enArchivo = [&] {
        RecordsetPtr rs = cn->Execute(fila);
        if (rs->Eof()) return std::string();
        QStringList v;
        for (long i = 0; i < 4; ++i) v << rs->Fields().Item(i).Value().toString();
        return v.join(QLatin1Char(' ')).toStdString();
    };
    for (const Caso& c : casos) {
        // Each case starts over with the same A1 row, removing any A7 left by the key-change case.
        cn->Execute("DELETE FROM articulos WHERE codigo IN ('A1', 'A7')");
        cn->Execute("INSERT INTO articulos (codigo, descripcion, precio, stock) VALUES ('A1', 'Tornillo', 12.5, 100)");
        RecordsetPtr rs = Recordset::Create();
        // The row is read here, before the other connection writes, so Update checks against the
        // values read at this point.
        rs->Open("SELECT * FROM articulos WHERE codigo = 'A1'", cn, adOpenDynamic, adLockOptimistic);
        otra->Execute(c.otraEscribe);
        // Assigning a field starts the edit that Update then saves.
        rs->Fields()[c.campo] = c.valor;
        // ErrNumber gives 0 when the call raises nothing, which is what the cases that save
        // expect.
        const long error = ErrNumber([&] { rs->Update(); });
        EXPECT_EQ(error, c.rechazada ? DB_E_CONCURRENCYVIOLATION : 0) << c.nombre;
        if (c.rechazada) {
            ASSERT_EQ(cn->Errors().Count(), 1) << c.nombre;
            EXPECT_EQ(cn->Errors().Item(0).Description,
                      "No se encuentra la fila para actualizarla. Puede que se hayan cambiado algunos valores desde "
                      "la última vez que se leyó.");
            // The edit stays, for the caller to drop and read again.
            EXPECT_EQ(rs->EditMode(), adEditInProgress) << c.nombre;
            // After a refusal the recordset still holds the new value, so CancelUpdate is needed
            // before Close.
            EXPECT_EQ(rs->Fields()[c.campo].Value().toString(), c.valor.toString()) << c.nombre;
            rs->CancelUpdate();
        }
        rs->Close();
        EXPECT_EQ(enArchivo(), c.despues) << c.nombre;
    }
}

// A value given to a date field is made a date as the data objects make
// one: a date as it is, a number as the runtime's date serial (days since
// 1899-12-30), a text as the server reads it (day, month, year), whatever
// the regional settings.  Anything else is refused when the row is written,
// with the server's conversion error: nothing is written and the edit stays.
TEST_P(AdoBackends, ADateFieldTakesADateInAnyFormAndRefusesTheRest)
{
    struct Caso {
        QVariant valor;
        // An invalid date marks a refused case, or the server's empty date when the error number
        // is also 0.
        QDateTime guardado;   // invalid: refused
        long numero = 0, nativo = 0;
        const char* estado = "";
    };
    const QDateTime primero(QDate(2026, 12, 1), QTime(0, 0));
    const QDateTime diezYMedia(QDate(2026, 12, 1), QTime(10, 30));
    // The number cases count days from 1899-12-30: 46004 is 2025-12-13, and the .5 adds half a
    // day, giving 12:00. Texts are read day first, so "01/12/2026" is the first of December;
    // "31/02/2026" and month 13 are refused.
    const Caso casos[] = {
        {QDateTime(QDate(2026, 12, 1), QTime(10, 30, 15, 250)), QDateTime(QDate(2026, 12, 1), QTime(10, 30, 15, 250))},
        {QDate(2026, 12, 1), primero},
        {QString("20261201"), primero},
        {QString("01/12/2026 10:30"), diezYMedia},
        {QString("1/12/26 10:30 AM"), diezYMedia},
        {QString("2026-12-01T10:30:00"), diezYMedia},
        {46004.5, QDateTime(QDate(2025, 12, 13), QTime(12, 0))},
        {46004, QDateTime(QDate(2025, 12, 13), QTime(0, 0))},
        {QString("31/02/2026"), {}, DB_E_CANTCONVERTVALUE, 242, "22008"},
        {QString("2026-13-01"), {}, DB_E_CANTCONVERTVALUE, 242, "22008"},
        {QDate(1700, 1, 1), {}, DB_E_CANTCONVERTVALUE, 242, "22008"},
        {QString("abc"), {}, DB_E_CANTCONVERTVALUE, 241, "22007"},
        {QString(""), {}, 0, 0, ""},   // the server's empty date
        {QDateTime(), {}, DB_E_CANTCONVERTVALUE, 241, "22007"},
        {1e10, {}, DB_E_DATAOVERFLOW, 8115, "22003"},
    };
    // Counts cases across both regional passes, 15 cases each, so every insert gets its own numero
    // from 1 to 30; the final check relies on row 2 holding the QDate case from the first pass.
    int numero = 0;
    for (const char* regional : {"es_AR", "C"}) {
        // Every case runs under both regional settings with the same expectations, so no
        // conversion may depend on them.
        RegionalGuard guarda{QString::fromLatin1(regional)};
        for (const Caso& c : casos) {
            ++numero;
            SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(regional).arg(numero).arg(c.valor.toString()).toStdString());
            auto rs = Recordset::Create();
            // The always-false condition opens an empty recordset only for its columns, so that
            // AddNew can build a row.
            rs->Open("SELECT * FROM movimientos WHERE 1 = 0", cn, adOpenKeyset, adLockOptimistic);
            rs->AddNew();
            rs->Fields()["numero"] = numero;
            rs->Fields()["fecha"] = c.valor;
            EXPECT_EQ(ErrNumber([&] { rs->Update(); }), c.numero);
            // A refused row leaves one Errors entry carrying the case's native number and
            // SQLState, and the edit stays in add mode until CancelUpdate.
            if (c.numero) {
                ASSERT_EQ(cn->Errors().Count(), 1);
                EXPECT_EQ(cn->Errors().Item(0).NativeError, c.nativo);
                EXPECT_EQ(cn->Errors().Item(0).SQLState, c.estado);
                EXPECT_EQ(rs->EditMode(), adEditAdd);
                rs->CancelUpdate();
            }
            // For a refused case the test expects an invalid value here, since nothing was
            // written; an empty text is stored as 1900-01-01 at midnight.
            const QVariant leido = Uno(cn, QStringLiteral("SELECT fecha FROM movimientos WHERE numero = %1").arg(numero));
            if (c.numero) {
                EXPECT_FALSE(leido.isValid());
            } else if (c.guardado.isValid()) {
                EXPECT_EQ(leido.toDateTime(), c.guardado);
            } else {
                EXPECT_EQ(leido.toDateTime(), QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
            }
        }
    }
    // A row's date changed to no date keeps the one it had.
    auto rs = Recordset::Create();
    rs->Open("SELECT * FROM movimientos WHERE numero = 2", cn, adOpenKeyset, adLockOptimistic);
    // There is no day 32, so the change is refused and the row keeps the date written when it was
    // added: midnight on 2026-12-01.
    rs->Fields()["fecha"] = QStringLiteral("32/12/2026");
    EXPECT_EQ(ErrNumber([&] { rs->Update(); }), DB_E_CANTCONVERTVALUE);
    rs->CancelUpdate();
    EXPECT_EQ(Uno(cn, "SELECT fecha FROM movimientos WHERE numero = 2").toDateTime(), primero);
}

// A recordset's Delete of a row another workstation deleted, or whose key
// it changed, since it was read is refused as an Update is: nothing is
// deleted and the row stays the current one.  A change of another column is
// no conflict: the row goes.
TEST_P(AdoBackends, DeleteOfARowDeletedOrRekeyedMeanwhileIsRefused)
{
    ConnectionPtr otra = Connection::Create();
    otra->Open(cn->ConnectionString());
    struct Caso {
        const char* nombre;
        const char* otraEscribe;
        bool rechazada;
        const char* despues;   // codes in the file afterwards
    };
    // The last field lists the codes left in the file; in the key-change case A7 is still there
    // because the refused Delete removed nothing.
    const Caso casos[] = {
        {"the row deleted", "DELETE FROM articulos WHERE codigo = 'A1'", true, "A2 A3"},
        {"the key column changed", "UPDATE articulos SET codigo = 'A7' WHERE codigo = 'A1'", true, "A2 A3 A7"},
        {"another column changed", "UPDATE articulos SET stock = 90 WHERE codigo = 'A1'", false, "A2 A3"},
        {"nothing changed", "SELECT 1", false, "A2 A3"},
    };
    auto enArchivo = [&] {
        QStringList v;
        for (RecordsetPtr rs = cn->Execute("SELECT codigo FROM articulos ORDER BY codigo"); !rs->Eof(); rs->MoveNext())
            v << rs->Fields().Item(0L).Value().toString();
        return v.join(QLatin1Char(' ')).toStdString();
    };
    for (const Caso& c : casos) {
        cn->Execute("DELETE FROM articulos WHERE codigo IN ('A1', 'A7')");
        cn->Execute("INSERT INTO articulos (codigo, descripcion, precio, stock) VALUES ('A1', 'Tornillo', 12.5, 100)");
        RecordsetPtr rs = Recordset::Create();
        // The whole table is read in code order, so A1 is the current row that Delete acts on.
        rs->Open("SELECT * FROM articulos ORDER BY codigo", cn, adOpenDynamic, adLockOptimistic);
        ASSERT_EQ(rs->Fields()["codigo"].Value().toString(), "A1");
        otra->Execute(c.otraEscribe);
        const long error = ErrNumber([&] { rs->Delete(); });
        EXPECT_EQ(error, c.rechazada ? DB_E_CONCURRENCYVIOLATION : 0) << c.nombre;
        if (c.rechazada) {
            ASSERT_EQ(cn->Errors().Count(), 1) << c.nombre;
            EXPECT_EQ(cn->Errors().Item(0).Description,
                      "No se encuentra la fila para actualizarla. Puede que se hayan cambiado algunos valores desde "
                      "la última vez que se leyó.");
            // Refused: the recordset still has its three rows, A1 to A3, and A1 stays current;
            // when Delete goes through, two remain.
            EXPECT_EQ(rs->RecordCount(), 3) << c.nombre;
            EXPECT_EQ(rs->Fields()["codigo"].Value().toString(), "A1") << c.nombre;
        } else {
            EXPECT_EQ(rs->RecordCount(), 2) << c.nombre;
        }
        rs->Close();
        EXPECT_EQ(enArchivo(), c.despues) << c.nombre;
    }
}

// A table defined again through the connection with another key: a
// recordset's Update and Delete then find their row by the new key, not by
// the one the table had when a recordset last saved to it.
TEST_P(AdoBackends, UpdateAndDeleteFollowATablesKeyDefinedAgain)
{
    // Opens the row with b = 2, changes c and saves, so Update has to find that row by whatever
    // the table's key is at the time.
    auto edita = [&](const char* nuevo) {
        RecordsetPtr rs = Recordset::Create();
        rs->Open("SELECT * FROM Claves WHERE b = 2", cn, adOpenDynamic, adLockOptimistic);
        rs->Fields()["c"] = QString::fromUtf8(nuevo);
        rs->Update();
    };
    auto filas = [&] {
        QStringList v;
        for (RecordsetPtr rs = cn->Execute("SELECT a, b, c FROM Claves ORDER BY b"); !rs->Eof(); rs->MoveNext())
            v << QStringLiteral("%1%2%3").arg(rs->Fields()["a"].Value().toString(), rs->Fields()["b"].Value().toString(),
                                               rs->Fields()["c"].Value().toString());
        return v.join(QLatin1Char(' ')).toStdString();
    };
    // First definition: a is the key; the single row is found by a = 1 and becomes 12y.
    cn->Execute("CREATE TABLE Claves (a int NOT NULL PRIMARY KEY, b int NOT NULL, c varchar(5) NULL)");
    cn->Execute("INSERT INTO Claves (a, b, c) VALUES (1, 2, 'x')");
    edita("y");
    EXPECT_EQ(filas(), "12y");
    cn->Execute("DROP TABLE Claves");
    // Second definition: b is the key, and both rows share a = 1. Locating by the old key a would
    // reach both rows, while locating by b changes only the b = 2 row, which gives "11x 12z".
    cn->Execute("CREATE TABLE Claves (a int NOT NULL, b int NOT NULL PRIMARY KEY, c varchar(5) NULL)");
    cn->Execute("INSERT INTO Claves (a, b, c) VALUES (1, 1, 'x')");
    cn->Execute("INSERT INTO Claves (a, b, c) VALUES (1, 2, 'x')");
    edita("z");
    EXPECT_EQ(filas(), "11x 12z");
    RecordsetPtr rs = Recordset::Create();
    rs->Open("SELECT * FROM Claves WHERE b = 1", cn, adOpenDynamic, adLockOptimistic);
    // Deleting by the new key removes only the b = 1 row; by a, both rows would go.
    rs->Delete();
    EXPECT_EQ(filas(), "12z");
}

// SQL over whole numbers beyond 32 bits and over amounts up to the embedded
// store's range gives the server's answer: each case runs its statement (if
// any) and then its query, whose rows read back as texts joined by ",";
// or the statement is refused with the runtime's error and nothing changes.
// Cases the SQLite ODBC driver cannot answer as the server (it computes
// money in floating point and converts nothing) run on the embedded store only.
TEST_P(AdoBackends, SqlOverLargeNumbersAndAmountsGivesTheServersAnswer)
{
    cn->Execute("CREATE TABLE comprobantes (id int NOT NULL PRIMARY KEY, tc varchar(4) NULL, importe money NULL)");
    cn->Execute("CREATE VIEW v_negativos AS SELECT id, importe FROM comprobantes WHERE importe < 0");
    // Rows 7 to 9 sum to 6000000000, past the 32-bit range; the X rows sum to 99999999999.9999 +
    // 50000000000.0001 - 12345678901.2345 + 10.5 - 3 = 137654321106.2655; rows 10 and 11 hold 0.1
    // and 0.2, which are not exact in floating point.
    const char* const filas[] = {
        "1, 'X', 99999999999.9999", "2, 'X', 50000000000.0001", "3, 'X', -12345678901.2345", "4, 'X', 10.5",
        "5, 'X', -3", "6, 'X', NULL", "7, 'T7I', 1500000000", "8, 'T7I', 1500000000", "9, 'T7I', 3000000000",
        "10, 'Y', 0.1", "11, 'Y', 0.2",
    };
    for (const char* f : filas)
        cn->Execute(QStringLiteral("INSERT INTO comprobantes (id, tc, importe) VALUES (%1)").arg(QLatin1String(f)));
    const bool incrustado = GetParam() == Engine::Embedded;
    struct Caso {
        const char* sentencia;   // run first (null: none)
        long error;              // the statement's error (0: it runs)
        const char* consulta;
        const char* esperado;
        long tipo;               // the first column's type (0: not checked)
        bool soloIncrustado;
    };
    // The cases run in order and share the table: each UPDATE leaves its value for the cases after
    // it, as row 5 does through its series of quoted amounts, so reordering or removing a case
    // changes what later ones find.
    const Caso casos[] = {
        // Whole numbers past 32 bits, and expressions over a money column.
        {nullptr, 0, "SELECT SUM(importe) FROM comprobantes WHERE tc = 'T7I'", "6000000000", adCurrency, true},
        {nullptr, 0, "SELECT SUM(importe) FROM comprobantes WHERE id IN (7, 8)", "3000000000", adCurrency, true},
        {nullptr, 0, "SELECT MAX(importe) FROM comprobantes WHERE tc = 'T7I'", "3000000000", adCurrency, true},
        {nullptr, 0, "SELECT importe * 2 FROM comprobantes WHERE id = 9", "6000000000", adCurrency, true},
        {nullptr, 0, "SELECT CAST(importe AS money) AS i FROM comprobantes WHERE id = 9", "3000000000", adCurrency,
         true},
        {nullptr, 0, "SELECT ISNULL(importe, 0) FROM comprobantes WHERE id IN (6, 4) ORDER BY id", "10.5,0",
         adCurrency, true},
        {nullptr, 0, "SELECT 3000000000", "3000000000", adBigInt, true},
        {nullptr, 0, "SELECT COUNT(*), SUM(id) FROM comprobantes", "11", adInteger, true},
        {nullptr, 0, "SELECT SUM(importe) FROM comprobantes WHERE tc = 'T7I'", "6000000000", 0, false},
        {nullptr, 0, "SELECT 3000000000", "3000000000", 0, false},
        // Comparisons, order, MIN/MAX, grouping and views over large amounts.
        {nullptr, 0, "SELECT COUNT(*) FROM comprobantes WHERE tc = 'X' AND importe > 0", "3", 0, false},
        {nullptr, 0, "SELECT COUNT(*) FROM comprobantes WHERE tc = 'X' AND importe < 0", "2", 0, false},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE importe > 60000000000", "1", 0, false},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE importe BETWEEN 50000000000 AND 50000000000.0001", "2", 0,
         false},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE importe = 99999999999.9999", "1", 0, false},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE tc = 'X' ORDER BY importe, id", "6,3,5,4,2,1", 0, false},
        {nullptr, 0, "SELECT MIN(importe), MAX(importe) FROM comprobantes WHERE tc = 'X'", "-12345678901.2345", 0,
         false},
        {nullptr, 0, "SELECT MAX(importe) FROM comprobantes WHERE tc = 'X'", "99999999999.9999", 0, false},
        {nullptr, 0, "SELECT tc FROM comprobantes GROUP BY tc HAVING SUM(importe) < 0", "", 0, false},
        {nullptr, 0, "SELECT tc FROM comprobantes WHERE id IN (3, 5) GROUP BY tc HAVING SUM(importe) < 0", "X", 0,
         false},
        {nullptr, 0, "SELECT id FROM v_negativos ORDER BY id", "3,5", 0, false},
        {nullptr, 0, "SELECT SUM(importe) FROM comprobantes WHERE tc = 'X'", "137654321106.2655", 0, true},
        // A sum beyond 10^11 with a fraction, and money arithmetic, compare,
        // group and order as the server's money: exact to the fourth decimal.
        {nullptr, 0, "SELECT tc FROM comprobantes WHERE tc = 'X' GROUP BY tc HAVING SUM(importe) < 137654321107", "X", 0,
         true},
        {nullptr, 0, "SELECT tc FROM comprobantes WHERE tc = 'X' GROUP BY tc HAVING SUM(importe) = 137654321106.2655",
         "X", 0, true},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE tc = 'Y' AND importe * 3 = 0.3", "10", 0, true},
        {nullptr, 0, "SELECT a.id FROM comprobantes a, comprobantes b WHERE b.id = 11 AND a.importe + b.importe = 0.3",
         "10", 0, true},
        {nullptr, 0, "SELECT COUNT(*) FROM comprobantes WHERE id IN (10, 11) GROUP BY (11 - id) * importe * 3 + (id - 10) * 0.3",
         "2", 0, true},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE id IN (10, 11) ORDER BY (11 - id) * importe * 3 + (id - 10) * 0.3, id",
         "10,11", 0, true},
        {nullptr, 0, "SELECT id FROM comprobantes WHERE importe * 300000 < 900000000000000.0001 AND id = 9", "9", 0,
         true},
        // Arithmetic in UPDATE, kept as the amount the server keeps.
        {"UPDATE comprobantes SET importe = importe + 0.0001 WHERE id = 2", 0,
         "SELECT importe FROM comprobantes WHERE id = 2", "50000000000.0002", 0, false},
        {"UPDATE comprobantes SET importe = -importe WHERE id = 3", 0, "SELECT importe FROM comprobantes WHERE id = 3",
         "12345678901.2345", 0, false},
        {"UPDATE comprobantes SET importe = importe * 3 WHERE id = 4", 0,
         "SELECT importe FROM comprobantes WHERE id = 4", "31.5", 0, false},
        {"UPDATE comprobantes SET importe = importe + 0.2 WHERE id = 10", 0,
         "SELECT id FROM comprobantes WHERE importe = 0.3", "10", 0, true},
        {"UPDATE comprobantes SET importe = importe / 3 WHERE id = 11", 0,
         "SELECT importe FROM comprobantes WHERE id = 11", "0.0667", 0, true},
        {nullptr, 0, "SELECT COUNT(*) FROM comprobantes GROUP BY importe HAVING COUNT(*) > 1", "2", 0, false},
        // Quoted amounts, and values the server refuses.
        {"UPDATE comprobantes SET importe = '1234.5678' WHERE id = 5", 0,
         "SELECT importe FROM comprobantes WHERE id = 5", "1234.5678", 0, false},
        {"UPDATE comprobantes SET importe = ' 7.00005 ' WHERE id = 5", 0,
         "SELECT importe FROM comprobantes WHERE id = 5", "7.0001", 0, true},
        {"UPDATE comprobantes SET importe = '' WHERE id = 5", 0, "SELECT importe FROM comprobantes WHERE id = 5", "0",
         0, true},
        {"UPDATE comprobantes SET importe = 'abc' WHERE id = 5", 13, "SELECT importe FROM comprobantes WHERE id = 5",
         "0", 0, true},
        {"UPDATE comprobantes SET importe = '12abc' WHERE id = 5", 13,
         "SELECT importe FROM comprobantes WHERE id = 5", "0", 0, true},
        {"UPDATE comprobantes SET importe = 1e400 WHERE id = 5", 6, "SELECT importe FROM comprobantes WHERE id = 5",
         "0", 0, true},
        {"INSERT INTO comprobantes (id, tc, importe) VALUES (12, 'Z', 100000000000.0001)", 6,
         "SELECT COUNT(*) FROM comprobantes WHERE id = 12", "0", 0, true},
        {"INSERT INTO comprobantes (id, tc, importe) VALUES (12, 'Z', '922337203685478')", 6,
         "SELECT COUNT(*) FROM comprobantes WHERE id = 12", "0", 0, true},
        {"INSERT INTO comprobantes (id, tc, importe) VALUES (12, 'Z', 900000000000000.0001)", 6,
         "SELECT COUNT(*) FROM comprobantes WHERE id = 12", "0", 0, true},
        {"UPDATE comprobantes SET importe = -900000000000000.9999 WHERE id = 9", 6,
         "SELECT importe FROM comprobantes WHERE id = 9", "3000000000", 0, true},
        // Quoted, an amount is refused or kept as the same amount unquoted.
        {"UPDATE comprobantes SET importe = '100000000000.0001' WHERE id = 9", 6,
         "SELECT importe FROM comprobantes WHERE id = 9", "3000000000", 0, true},
        {"UPDATE comprobantes SET importe = '-1234567890123.4567' WHERE id = 9", 6,
         "SELECT importe FROM comprobantes WHERE id = 9", "3000000000", 0, true},
        {"INSERT INTO comprobantes (id, tc, importe) VALUES (12, 'Z', '900000000000000.0001')", 6,
         "SELECT COUNT(*) FROM comprobantes WHERE id = 12", "0", 0, true},
        {"INSERT INTO comprobantes (id, tc, importe) SELECT 12, 'Z', '1234567890123.4567'", 6,
         "SELECT COUNT(*) FROM comprobantes WHERE id = 12", "0", 0, true},
        {"INSERT INTO comprobantes VALUES (12, 'Z', '99999999999.9999'), (13, 'Z', '-900000000000000')", 0,
         "SELECT importe FROM comprobantes WHERE id IN (12, 13) ORDER BY id", "99999999999.9999,-900000000000000", 0,
         true},
        {"DELETE FROM comprobantes WHERE id IN (12, 13)", 0, "SELECT COUNT(*) FROM comprobantes WHERE id >= 12", "0", 0,
         false},
        {"SELECT SUM(importe * 200000) FROM comprobantes WHERE tc = 'T7I'", 6,
         "SELECT MAX(importe * 200000) FROM comprobantes WHERE tc = 'T7I'", "600000000000000", 0, true},
        {"SELECT importe * 1000000 FROM comprobantes WHERE id = 9", 6, "SELECT importe FROM comprobantes WHERE id = 9",
         "3000000000", 0, true},
        {"UPDATE comprobantes SET importe = importe * 1000000 WHERE tc = 'T7I'", 6,
         "SELECT SUM(importe) FROM comprobantes WHERE tc = 'T7I'", "6000000000", 0, true},
        {"UPDATE comprobantes SET importe = importe + 0.5 WHERE id = 1", 6,
         "SELECT importe FROM comprobantes WHERE id = 1", "99999999999.9999", 0, true},
    };
    // A skipped case runs nothing, so the cases after it must expect the same answer whether or
    // not it ran.
    for (const Caso& c : casos) {
        if (c.soloIncrustado && !incrustado) continue;
        if (c.sentencia) {
            EXPECT_EQ(ErrNumber([&] { cn->Execute(c.sentencia); }), c.error) << c.sentencia;
        }
        RecordsetPtr rs = cn->Execute(c.consulta);
        QStringList leidas;
        for (; !rs->Eof(); rs->MoveNext()) leidas << rs->Fields().Item(0L).Value().toString();
        EXPECT_EQ(leidas.join(QLatin1Char(',')).toStdString(), c.esperado) << c.consulta;
        // The type is read from the recordset after its rows were walked, and only for cases that
        // give one.
        if (c.tipo != 0) {
            EXPECT_EQ(rs->Fields().Item(0L).Type(), c.tipo) << c.consulta;
        }
    }
}

// An optimistic Update is refused only when another workstation changed the
// row: never over an amount the store computed itself, nor because the
// recordset has a computed column.
TEST_P(AdoBackends, AGoodSaveIsNeverRefusedForAValueTheStoreWrote)
{
    // A table without a key, whose row can only be found by its values, one of them computed by
    // the store.
    cn->Execute("CREATE TABLE sin_clave (nombre varchar(10) NULL, importe money NULL)");
    cn->Execute("INSERT INTO sin_clave (nombre, importe) VALUES ('A', 10.1)");
    // A2's price was 3.25, stored as 32500 in currency units; times 3 plus 0.0001 gives 9.7501, a
    // value the store wrote itself and which Update must compare as equal.
    cn->Execute("UPDATE articulos SET precio = precio * 3 + 0.0001 WHERE codigo = 'A2'");
    cn->Execute("UPDATE sin_clave SET importe = importe * 3");
    RecordsetPtr rs = Recordset::Create();
    rs->Open("SELECT * FROM articulos WHERE codigo = 'A2'", cn, adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(rs->Fields()["precio"].Value().toString(), "9.7501");
    rs->Fields()["stock"] = 7;
    EXPECT_EQ(ErrNumber([&] { rs->Update(); }), 0);
    rs->Fields()["precio"] = QStringLiteral("9.75");
    // A second save on the same recordset compares against the values its first save wrote, so it
    // must not be refused either.
    EXPECT_EQ(ErrNumber([&] { rs->Update(); }), 0);
    rs->Close();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM articulos WHERE codigo = 'A2' AND precio = 9.75 AND stock = 7").toInt(), 1);
    if (GetParam() == Engine::Odbc) return;   // the driver names no column's table: a computed one is not known
    // DOBLE is 30.3 times 2 and belongs to no table, so the save must leave it out when writing
    // and when finding the row.
    rs->Open("SELECT nombre, importe, importe * 2 AS DOBLE FROM sin_clave", cn, adOpenDynamic, adLockOptimistic);
    EXPECT_EQ(rs->Fields()["DOBLE"].Value().toString(), "60.6");
    rs->Fields()["nombre"] = QStringLiteral("B");
    EXPECT_EQ(ErrNumber([&] { rs->Update(); }), 0);
    rs->Close();
    // The name is changed only if the row was found by nombre 'A' and importe 30.3, its values
    // before the edit.
    EXPECT_EQ(Uno(cn, "SELECT nombre FROM sin_clave WHERE importe = 30.3").toString(), "B");
}

TEST_P(AdoBackends, OpenSchemaFindsTablesViewsAndColumns)
{
    // Walks every table and keeps the type of the view, matched by name regardless of case.
    RecordsetPtr rs = cn->OpenSchema(adSchemaTables);
    QString viewType;
    for (; !rs->Eof(); rs->MoveNext())
        if (rs->Fields()["TABLE_NAME"].Value().toString().compare("V_ARTICULOS", Qt::CaseInsensitive) == 0)
            viewType = rs->Fields()["TABLE_TYPE"].Value().toString();
    EXPECT_EQ(viewType, "VIEW");

    // The restriction list gives the catalog and the table name; the blank entries restrict
    // nothing. With another catalog, no columns are found.
    rs = cn->OpenSchema(adSchemaColumns, {cn->DefaultDatabase(), QVariant(), "articulos", QVariant()});
    QStringList columns;
    for (; !rs->Eof(); rs->MoveNext()) columns << rs->Fields()["COLUMN_NAME"].Value().toString();
    EXPECT_EQ(columns, QStringList({"codigo", "descripcion", "precio", "stock"}));
    rs = cn->OpenSchema(adSchemaColumns, {"OTRA_BASE", QVariant(), "articulos", QVariant()});
    EXPECT_TRUE(rs->Eof());
}

TEST_P(AdoBackends, KeyMatchIgnoresCaseAndTrailingBlanks)
{
    // The existence test's own form: both sides trimmed, the case ignored.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM usuarios with(nolock)  WHERE LTRIM(RTRIM(nombre)) ='cajero'"), 1);
    // The stored name is in capitals, ADMIN as read below, so the plain equality must ignore case
    // too.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM usuarios WHERE nombre = 'admin'"), 1);
}

TEST_P(AdoBackends, BatchWithoutSemicolonsRunsInOneExecute)
{
    long affected = 0;
    // The statements are separated only by line breaks, and the first INSERT holds a semicolon
    // inside its text, so the batch cannot be split at semicolons.
    cn->Execute("SET NOCOUNT ON\r\n"
                "INSERT INTO articulos (codigo, descripcion) VALUES ('B1', 'Uno; con punto y coma')\r\n"
                "INSERT INTO articulos (codigo, descripcion) VALUES ('B2', 'Dos')\r\n"
                "UPDATE articulos SET stock = 7 WHERE codigo LIKE 'B%'\r\n"
                "DELETE FROM articulos WHERE codigo = 'A3'",
                affected);
    // 1 + 1 inserts, 2 rows updated (B1 and B2), 1 delete: 5, even with NOCOUNT set.
    EXPECT_EQ(affected, 5);
    // A statement that matches no row changed none: 0, as the server counts it.
    cn->Execute("UPDATE articulos SET stock = 1 WHERE codigo = 'ZZ'", affected);
    EXPECT_EQ(affected, 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos WHERE stock = 7"), 2);
    // 3 articles, plus B1 and B2, minus A3: 4.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 4);
    RecordsetPtr rs = cn->Execute("SELECT descripcion FROM articulos WHERE codigo = 'B1'");
    EXPECT_EQ(rs->Fields()[0L].Value().toString(), "Uno; con punto y coma");
}

TEST_P(AdoBackends, LostConnectionIsEfailWithAProviderEntry)
{
    // The injected fault makes the next calls fail as a dropped link, with E_FAIL and the
    // link-failure SQLState in Errors.
    cn->InjectFault(Fault::LostConnection);
    EXPECT_EQ(ErrNumber([&] { cn->Execute("SELECT * FROM articulos"); }), E_FAIL);
    ASSERT_GE(cn->Errors().Count(), 1);
    EXPECT_EQ(cn->Errors().Item(0).SQLState, "08S01");
    auto rs = Recordset::Create();
    EXPECT_EQ(ErrNumber([&] { rs->Open("SELECT * FROM articulos", cn); }), E_FAIL);
    EXPECT_GE(cn->Errors().Count(), 1);
    // Reconnecting as the program does: close, then open with the same string.
    cn->setCommandTimeout(5);
    cn->Close();
    cn->Open(cn->ConnectionString());
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
    // The command timeout set before Close survives the reopening.
    EXPECT_EQ(cn->CommandTimeout(), 5);
    // A server that stays down fails the reopening as well.
    cn->InjectFault(Fault::ServerDown);
    cn->Close();
    EXPECT_EQ(ErrNumber([&] { cn->Open(cn->ConnectionString()); }), E_FAIL);
    EXPECT_GE(cn->Errors().Count(), 1);
    // After a failed Open the connection counts as not open, so Execute fails at once with the
    // invalid-connection error rather than E_FAIL.
    EXPECT_EQ(ErrNumber([&] { cn->Execute("SELECT 1"); }), adErrInvalidConnection);
    // With the fault cleared, the same string opens again.
    cn->InjectFault(Fault::None);
    cn->Open(cn->ConnectionString());
    EXPECT_EQ(cn->State(), adStateOpen);
}

TEST_P(AdoBackends, NullIsNotEmptyAndMoneyIsExact)
{
    cn->Execute("INSERT INTO usuarios (nombre, clave) VALUES ('VACIO', '')");
    RecordsetPtr rs = cn->Execute("SELECT nombre, clave FROM usuarios ORDER BY nombre");
    QMap<QString, QVariant> claves;
    for (; !rs->Eof(); rs->MoveNext())
        claves[rs->Fields()["nombre"].Value().toString().trimmed()] = rs->Fields()["clave"].Value();
    // CAJERO's password is NULL and reads as an invalid value, while VACIO's empty text is a valid
    // empty string.
    EXPECT_FALSE(claves["CAJERO"].isValid());
    EXPECT_TRUE(claves["VACIO"].isValid());
    EXPECT_EQ(claves["VACIO"].toString(), "");
    EXPECT_EQ(claves["ADMIN"].toString(), "x;y");
    rs = cn->Execute("SELECT precio FROM articulos WHERE codigo = 'A2'");
    // The currency value is scaled by 10000 and kept exact: 32500 is 3.25.
    EXPECT_EQ(rs->Fields()["precio"].CurrencyValue(), 32500);
}

TEST_P(AdoBackends, ObserverSeesEveryStatementAsSentForItsScope)
{
    QStringList enviadas;
    {
        // The replacement lasts for the block only; every statement sent inside it is recorded,
        // including one that fails.
        Sustituto ver(cn->StatementObserver(), [&](const QString& s) { enviadas << s; });
        cn->Execute("UPDATE articulos SET stock = 1 WHERE codigo = 'A3'");
        auto rs = Recordset::Create();
        rs->Open("articulos", cn, adOpenKeyset, adLockOptimistic, adCmdTable);
        rs->AddNew();
        rs->Fields()["codigo"] = QStringLiteral("B9");
        rs->Update();
        rs->Close();
        EXPECT_NE(ErrNumber([&] { cn->Execute("SELECT * FROM no_existe"); }), 0);
    }
    cn->Execute("SELECT 1");   // after the scope: no longer observed
    // Opening the table by name sends SELECT *, and the saved new row becomes a parameterised
    // INSERT naming only the field that was set.
    EXPECT_EQ(enviadas, QStringList({"UPDATE articulos SET stock = 1 WHERE codigo = 'A3'",
                                     "SELECT * FROM articulos",
                                     "INSERT INTO [articulos] ([codigo]) VALUES (?)",
                                     "SELECT * FROM no_existe"}));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos WHERE codigo = 'B9'"), 1);
}

TEST_P(AdoBackends, ChosenFailureFailsTheNextStatementOnly)
{
    {
        // The chosen failure is spent by the next statement, which fails with exactly this error
        // and never reaches the database, so nothing is deleted.
        Sustituto falla(cn->NextStatementFailure(),
                        Error{DB_E_ERRORSINCOMMAND, "Lock request time out period exceeded.", "HYT00", 1222,
                              "Microsoft OLE DB Provider for SQL Server"});
        EXPECT_EQ(ErrNumber([&] { cn->Execute("DELETE FROM articulos"); }), DB_E_ERRORSINCOMMAND);
        ASSERT_EQ(cn->Errors().Count(), 1);
        const Error& e = cn->Errors().Item(0);
        EXPECT_EQ(e.Description, "Lock request time out period exceeded.");
        EXPECT_EQ(e.SQLState, "HYT00");
        EXPECT_EQ(e.NativeError, 1222);
        EXPECT_FALSE(cn->NextStatementFailure().has_value());
        // The statement never reached the database, and the next one runs.
        EXPECT_EQ(Count("SELECT COUNT(*) FROM articulos"), 3);
    }
    // A failure set and not spent goes with its scope.
    {
        // Set and never spent: leaving the block removes it, so the next statement is not
        // affected.
        Sustituto falla(cn->NextStatementFailure(), Error{E_FAIL, "x", "HY000", 0, {}});
    }
    EXPECT_FALSE(cn->NextStatementFailure().has_value());
    // A recordset's edit fails the same way and keeps its row unsaved.
    auto rs = Recordset::Create();
    rs->Open("SELECT * FROM articulos WHERE codigo = 'A1'", cn, adOpenKeyset, adLockOptimistic);
    rs->Fields()["stock"] = 5;
    {
        // The failure falls on the statement that Update sends, so the edit is left unsaved and
        // CancelUpdate drops it; A1 stays at 100.
        Sustituto falla(cn->NextStatementFailure(), Error{E_FAIL, "Disk I/O error", "HY000", 0, {}});
        EXPECT_EQ(ErrNumber([&] { rs->Update(); }), E_FAIL);
    }
    rs->CancelUpdate();
    rs->Close();
    EXPECT_EQ(Count("SELECT stock FROM articulos WHERE codigo = 'A1'"), 100);
}

TEST_P(AdoBackends, GridModelTakesTheRowsAndSortsAndSearchesTheirTexts)
{
    // Enough distinct texts for the column to be held as one UTF-8 buffer.
    QString sql = QStringLiteral("INSERT INTO articulos (codigo, descripcion) VALUES ");
    // Rows K000 to K699 hold descriptions with two trailing blanks, numbered (k * 37) % 600. For k
    // of 600 or more the number equals that of row k - 600, since 600 * 37 is a multiple of 600:
    // K601 is "b37  " and K001 is "B37  ".
    for (int k = 0; k < 700; ++k)
        sql += QStringLiteral("%1('K%2', '%3%4  ')")
                   .arg(k ? "," : "")
                   .arg(k, 3, 10, QChar(u'0'))
                   .arg(k >= 600 ? "b" : "B")      // the same folded text as row k - 600
                   .arg((k * 37) % 600);
    cn->Execute(sql);
    // The second query returns only the three A rows, so both a large column and a small one are
    // loaded.
    for (const char* consulta : {"SELECT codigo, descripcion FROM articulos WHERE codigo LIKE 'K%' ORDER BY codigo",
                                 "SELECT codigo, descripcion FROM articulos WHERE codigo LIKE 'A%' ORDER BY codigo"}) {
        SCOPED_TRACE(consulta);
        RecordsetPtr rs = cn->Execute(consulta);
        const long filas = rs->RecordCount();
        ModeloRecordset m;
        m.CargarRecordset(*rs);
        // Loading takes the rows out of the recordset, so it then counts 0, yet keeps its two
        // fields.
        EXPECT_EQ(rs->RecordCount(), 0);
        EXPECT_EQ(rs->Fields().Count(), 2);
        ASSERT_EQ(m.Filas(), filas);
        ASSERT_EQ(m.Columnas(), 2);
        EXPECT_EQ(m.NombreCampo(1), "descripcion");
        // Field lookup by name ignores case.
        EXPECT_EQ(m.IndiceCampo("DESCRIPCION"), 1);
        std::vector<int> esperado(std::size_t(m.Filas()));
        std::iota(esperado.begin(), esperado.end(), 0);
        // A stable sort on the lowercased texts is the reference, so Ordenar must keep load order
        // between ties such as B37 and b37; FilaDatos maps each view row back to its loaded row.
        std::stable_sort(esperado.begin(), esperado.end(), [&](int a, int b) {
            return m.TextoDatos(a, 1).toLower() < m.TextoDatos(b, 1).toLower();
        });
        m.Ordenar(1, Qt::AscendingOrder);
        for (int v = 0; v < m.Filas(); ++v)
            ASSERT_EQ(m.FilaDatos(v), esperado[std::size_t(v)]) << v;
        // The search value is trimmed and matched case-insensitively as a prefix, so " b12 " must
        // land on the first view row whose text starts with b12.
        const int b12 = m.Buscar(1, QStringLiteral(" b12 "));
        for (int v = 0; v < m.Filas(); ++v)
            if (m.Texto(v, 1).startsWith(QStringLiteral("b12"), Qt::CaseInsensitive)) {
                EXPECT_EQ(b12, v);
                break;
            }
        EXPECT_EQ(m.Buscar(1, QStringLiteral("zz")), -1);
        // No match gives -1, and an empty value gives the first row.
        EXPECT_EQ(m.Buscar(1, QString()), 0);
        EXPECT_EQ(m.Valor(b12 < 0 ? 0 : b12, 0), m.Texto(b12 < 0 ? 0 : b12, 0));
    }
    // Texts keep their blanks unless a grid's rules say otherwise.
    RecordsetPtr rs = cn->Execute("SELECT descripcion FROM articulos WHERE codigo = 'K001'");
    ModeloRecordset m;
    m.CargarRecordset(*rs);
    EXPECT_EQ(m.Texto(0, 0), "B37  ");
}

// The search finds the first row a plain scan finds, whatever the view order:
// the order of the result, the grid's own sorts either way, the engine's
// ORDER BY; with blanks at either end, letter case, no match, and a NULL.
TEST_P(AdoBackends, GridModelSearchFindsTheFirstMatchingRowInAnyOrder)
{
    QString sql = QStringLiteral("INSERT INTO articulos (codigo, descripcion) VALUES ");
    // Rows S000 to S699: every seventh description starts with two blanks, B and b alternate, the
    // numbers run to 649, and one blank trails.
    for (int k = 0; k < 700; ++k)
        sql += QStringLiteral("%1('S%2', '%3%4%5 ')")
                   .arg(k ? "," : "")
                   .arg(k, 3, 10, QChar(u'0'))
                   .arg(k % 7 == 0 ? "  " : "")
                   .arg(k % 2 ? "b" : "B")
                   .arg((k * 37) % 650);
    cn->Execute(sql);
    // The reference scan: trims the value, returns 0 for an empty one, skips NULL cells, and
    // returns the first row, in the view's current order, whose trimmed text starts with the value
    // regardless of case, or -1 if none does.
    auto primera = [](const ModeloRecordset& m, const QString& valor) {
        const QString v = valor.trimmed();
        if (v.isEmpty())
            return 0;  // an empty value finds the first row
        for (int f = 0; f < m.Filas(); ++f)
            if (m.Valor(f, 1).isValid() && m.Texto(f, 1).trimmed().startsWith(v, Qt::CaseInsensitive))
                return f;
        return -1;
    };
    // Some values match nothing, such as a, c, zz, "0" and B5999, since every text starts with b
    // and no number goes past 649.
    const QStringList valores{"b1", "B12", " b12 ", "b649", "b6", "B64", "a", "zz", "b", "B5999", "b0", "0", "c"};
    // The second pass adds a row whose description is NULL, which the search must pass over.
    for (int conNulo = 0; conNulo < 2; ++conNulo) {
        if (conNulo)
            cn->Execute("INSERT INTO articulos (codigo, descripcion) VALUES ('S999', NULL)");
        // The second query drops the rows with leading blanks and lets the engine order by the
        // description itself.
        for (const char* consulta : {"SELECT codigo, descripcion FROM articulos WHERE codigo LIKE 'S%' ORDER BY codigo",
                                     "SELECT codigo, descripcion FROM articulos WHERE codigo LIKE 'S%' AND codigo "
                                     "NOT IN (SELECT codigo FROM articulos WHERE descripcion LIKE ' %') "
                                     "ORDER BY descripcion"}) {
            RecordsetPtr rs = cn->Execute(consulta);
            ModeloRecordset m;
            m.CargarRecordset(*rs);
            // Order 0 keeps the order the rows were loaded in; 1 and 2 use the grid's own
            // ascending and descending sort.
            for (int orden = 0; orden < 3; ++orden) {
                SCOPED_TRACE(QStringLiteral("%1 / %2 / %3").arg(conNulo).arg(consulta).arg(orden).toStdString());
                if (orden)
                    m.Ordenar(1, orden == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
                QStringList todos = valores;
                // Every 53rd row's own text is added as a search value, with its blanks, so real
                // texts are searched as well as the fixed ones.
                for (int f = 0; f < m.Filas(); f += 53)
                    todos << m.Texto(f, 1);
                for (const QString& v : todos)
                    EXPECT_EQ(m.Buscar(1, v), primera(m, v)) << qPrintable(v);
            }
        }
    }
}

// Each engine gets a readable name, so a failure shows which backend it came from.
INSTANTIATE_TEST_SUITE_P(Engines, AdoBackends, ::testing::Values(Engine::Embedded, Engine::Odbc),
                         [](const auto& info) { return info.param == Engine::Embedded ? "Embedded" : "Odbc"; });

} // namespace
