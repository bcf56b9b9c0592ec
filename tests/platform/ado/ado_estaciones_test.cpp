// Several workstations on one embedded database: another program holding the
// write lock, committing between this one's read and write, two tills selling
// at once, and the write-ahead log they share.
#include "AdoEmpresa.h"
#include "platform/ado/SqliteBackend.h"

#include <QFileInfo>
#include <QProcess>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace ADODB;
using namespace adotest;

namespace {

class AdoEstaciones : public AdoEmpresa {
protected:
    // A till's connection: its recordsets keep their rows on the client.
    ConnectionPtr Abre() { return AdoEmpresa::Abre(adUseClient); }

    // Another program on the file, started and left running.
    void Inicia(QProcess& otra, const QStringList& argumentos, const char* programa = OTRA_ESTACION)
    {
        otra.start(QString::fromUtf8(programa), argumentos);
        ASSERT_TRUE(otra.waitForStarted());
    }

    // Waits for the other program's next line.
    std::string Linea(QProcess& otra)
    {
        while (!otra.canReadLine())
            if (!otra.waitForReadyRead(30000)) return "(nada: " + otra.readAllStandardError().toStdString() + ")";
        return otra.readLine().trimmed().toStdString();
    }

    void Termina(QProcess& otra)
    {
        EXPECT_TRUE(otra.waitForFinished(30000));
        EXPECT_EQ(otra.exitCode(), 0) << otra.readAllStandardError().toStdString();
    }

    // One sale as a till saves it: the book's next number read and written
    // back, the voucher's header added, all in one transaction through
    // recordsets.  Returns the number given.
    long Vende(const ConnectionPtr& cn, const QString& usuario)
    {
        cn->BeginTrans();
        RecordsetPtr talonario = Recordset::Create();
        talonario->Open("SELECT * FROM TA_CPTE WHERE CODIGO = '  FB' AND TALONARIO = 1", cn, adOpenDynamic,
                        adLockOptimistic);
        const long numero = talonario->Fields()["B_ULTIMO_NRO"].Value().toInt() + 1;
        talonario->Fields()["B_ULTIMO_NRO"] = qlonglong(numero);
        talonario->Update();
        RecordsetPtr cab = Recordset::Create();
        cab->Open("SELECT * FROM C_MV_CPTE WHERE 1 = 0", cn, adOpenDynamic, adLockOptimistic);
        cab->AddNew();
        cab->Fields()["idcomprobante"] = QStringLiteral("0003%1B").arg(numero, 8, 10, QLatin1Char('0'));
        cab->Fields()["TC"] = QStringLiteral("FB");
        cab->Fields()["NUMERO"] = QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0'));
        cab->Fields()["FECHA"] = QDateTime(QDate(2026, 12, 13), QTime(10, 0));
        cab->Fields()["IMPORTE"] = QStringLiteral("100.25");
        cab->Fields()["USUARIO"] = usuario;
        cab->Update();
        cn->CommitTrans();
        return numero;
    }
};

// Another workstation holds the write lock: this one's transaction waits for
// it and saves, with no box.
TEST_F(AdoEstaciones, ATransactionWaitsForAnotherWorkstationsLockAndSaves)
{
    ConnectionPtr cn = Abre();
    const QString suelta = dir.path() + QLatin1String("/suelta");
    QProcess otra;
    Inicia(otra, {ruta, "BEGIN IMMEDIATE", "UPDATE TA_CPTE SET B_ULTIMO_NRO = 1530 WHERE CODIGO = '  FB'",
                  "SELECT 'tomado'", "ESPERA " + suelta, "COMMIT"});
    ASSERT_EQ(Linea(otra), "tomado");
    // The other program lets the lock go once this one is on its way to it.
    std::atomic<bool> enCamino{false};
    std::thread soltador([&] {
        while (!enCamino) std::this_thread::yield();
        QFile(suelta).open(QIODevice::WriteOnly);
    });
    long numero = 0;
    enCamino = true;
    const long error = ErrNumber([&] { numero = Vende(cn, "CAJA1"); });
    soltador.join();
    EXPECT_EQ(error, 0) << (cn->Errors().Count() ? cn->Errors().Item(0).Description.toStdString() : std::string());
    Termina(otra);
    EXPECT_EQ(numero, 1531);
    EXPECT_EQ(Uno(cn, "SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 1531);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE USUARIO = 'CAJA1' AND NUMERO = '00001531'").toInt(), 1);
}

// A lock held past the command timeout is still told as the server's lock
// time-out, by the step that needs the lock (the first write, or a recordset
// opened for editing); the transaction stays open with nothing written, and
// "Reintentar" once the lock is free saves.
TEST_F(AdoEstaciones, ALockHeldPastTheTimeoutIsToldAndARetryThenSucceeds)
{
    ConnectionPtr cn = Abre();
    RecordsetPtr talonario = Recordset::Create();
    const struct {
        const char* nombre;
        std::function<void()> paso;
    } casos[] = {
        {"a recordset opened for editing",
         [&] {
             talonario->Open("SELECT * FROM TA_CPTE WHERE CODIGO = '  FB' AND TALONARIO = 1", cn, adOpenDynamic,
                             adLockOptimistic);
             talonario->Fields()["B_ULTIMO_NRO"] = talonario->Fields()["B_ULTIMO_NRO"].Value().toInt() + 1;
             talonario->Update();
         }},
        {"a statement", [&] { cn->Execute("UPDATE TA_CPTE SET B_ULTIMO_NRO = B_ULTIMO_NRO + 1 WHERE CODIGO = '  FB'"); }},
    };
    int vendidas = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString suelta = dir.path() + QLatin1String("/suelta") + QString::number(vendidas);
        QProcess otra;
        Inicia(otra, {ruta, "BEGIN IMMEDIATE", "SELECT 'tomado'", "ESPERA " + suelta, "COMMIT"});
        ASSERT_EQ(Linea(otra), "tomado");
        cn->setCommandTimeout(1);
        EXPECT_EQ(ErrNumber([&] { cn->BeginTrans(); }), 0);
        // A read holds nobody and waits for nobody.
        EXPECT_EQ(Uno(cn, "SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 1524 + vendidas);
        EXPECT_EQ(ErrNumber(c.paso), E_FAIL);
        ASSERT_EQ(cn->Errors().Count(), 1);
        EXPECT_EQ(cn->Errors().Item(0).NativeError, 1222);
        EXPECT_EQ(cn->Errors().Item(0).Description, "Se superó el tiempo de espera de la solicitud de bloqueo.");
        EXPECT_TRUE(cn->InTransaction());
        QFile(suelta).open(QIODevice::WriteOnly);
        Termina(otra);
        cn->setCommandTimeout(30);
        if (talonario->State() == adStateOpen) talonario->Close();
        EXPECT_EQ(ErrNumber(c.paso), 0) << cn->Errors().Item(0).Description.toStdString();
        cn->CommitTrans();
        ++vendidas;
        EXPECT_EQ(Uno(cn, "SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 1524 + vendidas);
    }
}

// A report's transaction that only reads, open in another program, holds no
// till: the sale is saved without waiting for it, and the report's next
// read, still in its transaction, sees the sale once committed.
TEST_F(AdoEstaciones, AReportsReadOnlyTransactionHoldsNoTill)
{
    ConnectionPtr cn = Abre();
    // Held by the report, the sale would give up after this with a lock time-out.
    cn->setCommandTimeout(2);
    const QString sigue = dir.path() + QLatin1String("/sigue");
    QProcess informe;
    Inicia(informe, {"SRV1", "EMPRESA", sigue, "SELECT COUNT(*) FROM C_MV_CPTE WHERE USUARIO = 'CAJA1'"},
           LECTOR_INFORME);
    ASSERT_EQ(Linea(informe), "0");   // its transaction is open and has read
    long numero = 0;
    const long error = ErrNumber([&] { numero = Vende(cn, "CAJA1"); });
    const std::string motivo = cn->Errors().Count() ? cn->Errors().Item(0).Description.toStdString() : std::string();
    if (cn->InTransaction()) cn->RollbackTrans();
    QFile(sigue).open(QIODevice::WriteOnly);
    EXPECT_EQ(error, 0) << motivo;
    EXPECT_EQ(numero, 1525);
    EXPECT_EQ(Linea(informe), "1");
    EXPECT_EQ(Linea(informe), "fin");
    Termina(informe);
}

// Until its first write a transaction reads what is committed, each read
// afresh, and holds nobody: another workstation writes and commits meanwhile
// without waiting.  Its own writes are its own until it commits, and a
// rollback takes back every one.  One that wrote nothing ends either way
// with nothing to do.
TEST_F(AdoEstaciones, ATransactionReadsWhatIsCommittedUntilItWritesAndARollbackTakesBackAllItWrote)
{
    ConnectionPtr cn = Abre();
    ConnectionPtr otra = Abre();
    otra->setCommandTimeout(1);
    const QString a = QStringLiteral("SELECT A_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'");
    const QString b = QStringLiteral("SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'");
    const int antes = Uno(cn, a).toInt();
    cn->BeginTrans();
    EXPECT_EQ(Uno(cn, a).toInt(), antes);
    const long error = ErrNumber([&] {
        otra->BeginTrans();
        otra->Execute("UPDATE TA_CPTE SET A_ULTIMO_NRO = 700 WHERE CODIGO = '  FB'");
        otra->CommitTrans();
    });
    EXPECT_EQ(error, 0) << (otra->Errors().Count() ? otra->Errors().Item(0).Description.toStdString() : std::string());
    if (otra->InTransaction()) otra->RollbackTrans();
    EXPECT_EQ(Uno(cn, a).toInt(), 700);
    cn->Execute("UPDATE TA_CPTE SET A_ULTIMO_NRO = A_ULTIMO_NRO + 1 WHERE CODIGO = '  FB'");
    RecordsetPtr talonario = Recordset::Create();
    talonario->Open("SELECT * FROM TA_CPTE WHERE CODIGO = '  FB' AND TALONARIO = 1", cn, adOpenDynamic,
                    adLockOptimistic);
    talonario->Fields()["B_ULTIMO_NRO"] = 9999;
    talonario->Update();
    EXPECT_EQ(Uno(cn, a).toInt(), 701);
    EXPECT_EQ(Uno(cn, b).toInt(), 9999);
    EXPECT_EQ(Uno(otra, a).toInt(), 700);
    EXPECT_EQ(Uno(otra, b).toInt(), 1524);
    cn->RollbackTrans();
    EXPECT_FALSE(cn->InTransaction());
    EXPECT_EQ(Uno(cn, a).toInt(), 700);
    EXPECT_EQ(Uno(cn, b).toInt(), 1524);
    for (const bool confirma : {true, false}) {
        cn->BeginTrans();
        EXPECT_EQ(Uno(cn, a).toInt(), 700);
        EXPECT_EQ(ErrNumber([&] { confirma ? cn->CommitTrans() : cn->RollbackTrans(); }), 0) << confirma;
        EXPECT_FALSE(cn->InTransaction()) << confirma;
        EXPECT_EQ(ErrNumber([&] { otra->Execute("UPDATE TA_CPTE SET A_ULTIMO_NRO = 700 WHERE CODIGO = '  FB'"); }), 0)
            << confirma;
    }
}

// Another workstation writes while this one's transaction has read and not
// yet written: neither fails, the other's write comes after this one's.
TEST_F(AdoEstaciones, AWriteOfAnotherWorkstationBetweenReadAndWriteFailsNeither)
{
    ConnectionPtr cn = Abre();
    cn->BeginTrans();
    RecordsetPtr talonario = Recordset::Create();
    talonario->Open("SELECT * FROM TA_CPTE WHERE CODIGO = '  FB' AND TALONARIO = 1", cn, adOpenDynamic,
                    adLockOptimistic);
    EXPECT_EQ(talonario->Fields()["B_ULTIMO_NRO"].Value().toInt(), 1524);
    QProcess otra;
    Inicia(otra, {"--avisa-espera", ruta, "UPDATE TA_CPTE SET A_ULTIMO_NRO = 400 WHERE CODIGO = '  FB'",
                  "SELECT 'hecho'"});
    // It either waits for this transaction or has written already.
    const std::string primera = Linea(otra);
    ASSERT_TRUE(primera == "ocupado" || primera == "hecho") << primera;
    const long error = ErrNumber([&] {
        talonario->Fields()["B_ULTIMO_NRO"] = 1525;
        talonario->Update();
        cn->CommitTrans();
    });
    EXPECT_EQ(error, 0) << (cn->Errors().Count() ? cn->Errors().Item(0).Description.toStdString() : std::string());
    if (primera == "ocupado") {
        EXPECT_EQ(Linea(otra), "hecho");
    }
    Termina(otra);
    EXPECT_EQ(Uno(cn, "SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 1525);
    EXPECT_EQ(Uno(cn, "SELECT A_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 400);
}

// Two tills selling at once in a loop: no box, every sale saved, every
// number given once.
TEST_F(AdoEstaciones, TwoTillsSellingAtOnceSeeNoBoxAndLoseNothing)
{
    constexpr int kVentas = 60;
    std::atomic<int> cajas{0};
    std::string primeraCaja;
    std::mutex m;
    auto caja = [&](int n) {
        ConnectionPtr cn = Abre();
        const QString usuario = QStringLiteral("CAJA%1").arg(n);
        for (int i = 0; i < kVentas; ++i) {
            try {
                Vende(cn, usuario);
            } catch (const VBError& e) {
                if (cajas++ == 0) {
                    std::lock_guard<std::mutex> l(m);
                    primeraCaja = e.Description.toStdString();
                }
                if (cn->InTransaction()) cn->RollbackTrans();
            }
        }
    };
    std::thread uno(caja, 1), dos(caja, 2);
    uno.join();
    dos.join();
    EXPECT_EQ(cajas, 0) << primeraCaja;
    ConnectionPtr cn = Abre();
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM C_MV_CPTE WHERE USUARIO LIKE 'CAJA%'").toInt(), 2 * kVentas - cajas);
    EXPECT_EQ(Uno(cn, "SELECT COUNT(DISTINCT NUMERO) FROM C_MV_CPTE WHERE USUARIO LIKE 'CAJA%'").toInt(),
              2 * kVentas - cajas);
    EXPECT_EQ(Uno(cn, "SELECT B_ULTIMO_NRO FROM TA_CPTE WHERE CODIGO = '  FB'").toInt(), 1524 + 2 * kVentas - cajas);
}

// A reader holding a long read lets the log grow; once it is done, the log
// goes back to a bounded size instead of staying as large until the last
// connection closes.
TEST_F(AdoEstaciones, TheWriteAheadLogShrinksBackAfterALongRead)
{
    ConnectionPtr escritor = Abre();
    escritor->Execute("CREATE TABLE Relleno (n int NOT NULL PRIMARY KEY, texto varchar(1100))");
    // Another program's read that holds its snapshot.
    sqlite3* lector = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(ruta).constData(), &lector, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    SqliteBackend::RegisterTsql(lector);
    ASSERT_EQ(sqlite3_exec(lector, "BEGIN; SELECT COUNT(*) FROM TA_CPTE;", nullptr, nullptr, nullptr), SQLITE_OK);
    const QString kilo = QString(1000, QLatin1Char('x'));
    const QString wal = ruta + QLatin1String("-wal");
    int n = 0;
    while (n < 12000) {
        QStringList filas;
        for (int i = 0; i < 200; ++i, ++n) filas << QStringLiteral("(%1, '%2')").arg(n).arg(kilo);
        escritor->Execute(QStringLiteral("INSERT INTO Relleno (n, texto) VALUES ") + filas.join(QLatin1Char(',')));
    }
    const qint64 crecido = QFileInfo(wal).size();
    EXPECT_GT(crecido, 10 * 1024 * 1024);
    sqlite3_exec(lector, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lector);
    // Writes go on; the log is checkpointed and restarted, and cut down.
    qint64 tamano = crecido;
    for (int i = 0; i < 3000 && tamano > 6 * 1024 * 1024; ++i, ++n) {
        escritor->Execute(QStringLiteral("INSERT INTO Relleno (n, texto) VALUES (%1, 'y')").arg(n));
        tamano = QFileInfo(wal).size();
    }
    EXPECT_LE(tamano, 6 * 1024 * 1024) << "crecido " << crecido;
    EXPECT_EQ(Uno(escritor, "SELECT COUNT(*) FROM Relleno").toInt(), n);
}

// What a reader may keep between reads: the data version stays while nothing
// changes, and moves with every change, this connection's (a row, a table)
// or another program's; it is not told inside a transaction, with the link
// lost, or for another opening of the same file.
TEST_F(AdoEstaciones, TheDataVersionMovesWithEveryChangeOfAnyWorkstation)
{
    ConnectionPtr cn = Abre();
    const std::optional<DataVersion> v0 = cn->DataVersion();
    ASSERT_TRUE(v0.has_value());
    Uno(cn, "SELECT COUNT(*) FROM TA_CPTE");
    EXPECT_EQ(cn->DataVersion(), v0) << "a read changes nothing";

    cn->Execute("UPDATE TA_CPTE SET A_ULTIMO_NRO = 7 WHERE CODIGO = '  FB'");
    const std::optional<DataVersion> v1 = cn->DataVersion();
    ASSERT_TRUE(v1.has_value());
    EXPECT_NE(v1, v0) << "a row of this connection";

    cn->Execute("CREATE TABLE Otra (n int)");
    const std::optional<DataVersion> v2 = cn->DataVersion();
    EXPECT_NE(v2, v1) << "a table of this connection";

    QProcess otra;
    Inicia(otra, {ruta, "UPDATE TA_CPTE SET A_ULTIMO_NRO = 8 WHERE CODIGO = '  FB'"});
    Termina(otra);
    const std::optional<DataVersion> v3 = cn->DataVersion();
    ASSERT_TRUE(v3.has_value());
    EXPECT_NE(v3, v2) << "a row of another program";
    EXPECT_EQ(cn->DataVersion(), v3);

    cn->BeginTrans();
    EXPECT_FALSE(cn->DataVersion().has_value()) << "what the transaction changed is not committed";
    cn->RollbackTrans();
    EXPECT_EQ(cn->DataVersion(), v3);

    ConnectionPtr otraApertura = Abre();
    EXPECT_NE(otraApertura->DataVersion(), v3);
    cn->InjectFault(Fault::LostConnection);
    EXPECT_FALSE(cn->DataVersion().has_value());
    cn->Close();
    EXPECT_FALSE(cn->DataVersion().has_value());
}

// What this connection's own commits wrote, table by table, for a reader
// that keeps rows of some tables across the program's other writes: a row
// of a table is told, through a view too, and a table emptied by a DELETE
// with no WHERE; a table not written is not; another program's write is not
// this connection's (its data version tells it); a definition changed here
// leaves nothing vouched for.  A DROP still drops.
TEST_F(AdoEstaciones, ItIsToldWhichTablesThisConnectionsOwnCommitsWrote)
{
    ConnectionPtr cn = Abre();
    cn->Execute("CREATE TABLE Leida (n int)");
    cn->Execute("CREATE TABLE Otra (n int)");
    cn->Execute("CREATE VIEW V_Leida AS SELECT n FROM Leida");
    cn->Execute("INSERT INTO Leida (n) VALUES (1)");
    const std::optional<DataVersion> v0 = cn->DataVersion();
    ASSERT_TRUE(v0.has_value());
    const QStringList leidas{QStringLiteral("Leida")}, vista{QStringLiteral("V_Leida")};
    EXPECT_EQ(cn->WroteAnyOf(*v0, leidas), false);

    cn->BeginTrans();
    cn->Execute("INSERT INTO C_MV_CPTE (idcomprobante, TC, LETRA, SUCURSAL, NUMERO, FECHA, IMPORTE) "
                "VALUES ('X1', 'FC', 'A', 1, '00000001', '2026-12-15', 10)");
    cn->Execute("INSERT INTO Otra (n) VALUES (1)");
    EXPECT_FALSE(cn->WroteAnyOf(*v0, leidas).has_value()) << "inside a transaction";
    cn->CommitTrans();
    const std::optional<DataVersion> v1 = cn->DataVersion();
    EXPECT_NE(v1, v0);
    EXPECT_EQ(v1->others, v0->others);
    EXPECT_EQ(cn->WroteAnyOf(*v0, leidas), false);
    EXPECT_EQ(cn->WroteAnyOf(*v0, vista), false);
    EXPECT_EQ(cn->WroteAnyOf(*v0, {QStringLiteral("Otra")}), true);

    QProcess otra;
    Inicia(otra, {ruta, "INSERT INTO Leida (n) VALUES (2)"});
    Termina(otra);
    const std::optional<DataVersion> v2 = cn->DataVersion();
    ASSERT_TRUE(v2.has_value());
    EXPECT_NE(v2->others, v1->others) << "another program's commit";
    EXPECT_EQ(cn->WroteAnyOf(*v1, leidas), false) << "not this connection's";

    for (const char* escritura : {"UPDATE Leida SET n = 3 WHERE n = 1", "DELETE FROM Leida"}) {
        SCOPED_TRACE(escritura);
        const std::optional<DataVersion> antes = cn->DataVersion();
        ASSERT_TRUE(antes.has_value());
        cn->Execute(QString::fromLatin1(escritura));
        EXPECT_EQ(cn->WroteAnyOf(*antes, leidas), true);
        EXPECT_EQ(cn->WroteAnyOf(*antes, vista), true);
        EXPECT_EQ(cn->WroteAnyOf(*antes, {QStringLiteral("Otra")}), false);
    }
    EXPECT_EQ(Uno(cn, "SELECT COUNT(*) FROM Leida").toInt(), 0);

    const std::optional<DataVersion> v3 = cn->DataVersion();
    cn->Execute("DROP TABLE Otra");
    EXPECT_FALSE(cn->WroteAnyOf(*v3, leidas).has_value()) << "a definition changed";
    EXPECT_FALSE(cn->WroteAnyOf(*cn->DataVersion(), {QStringLiteral("Otra")}).has_value()) << "not there";
    EXPECT_THROW(cn->Execute("SELECT COUNT(*) FROM Otra"), std::exception);
}

} // namespace
