#pragma once
// The embedded engine: one SQLite file per database, T-SQL rewritten by
// TsqlRewriter with the types of CatalogoSqlite, run with the functions and
// collations of FuncionesTsql, its failures told as ErroresSqlite tells
// them.  This class opens the file, runs and keeps the statements, reads
// their rows and keeps the transactions.
#include "platform/ado/AdoBackend.h"
#include "platform/ado/CatalogoSqlite.h"
#include "platform/ado/ErroresSqlite.h"
#include "platform/ado/FuncionesTsql.h"
#include "platform/ado/TsqlRewriter.h"

#include <QHash>
#include <QSet>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_file;

namespace ADODB {

class SqliteBackend : public Backend {
public:
    // Opens an existing file; a missing one fails with native 4060 (or, for
    // a Jet data source, SQLState 3024) and is never created.
    static std::unique_ptr<SqliteBackend> Open(const QString& path, const QString& databaseName,
                                               const QString& server, bool jet, long timeoutSeconds,
                                               Errors& errors);
    ~SqliteBackend() override;

    Result Execute(const QString& sql, Errors& errors) override;
    long ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors) override;
    void BeginTrans(Errors& errors) override;
    void CommitTrans(Errors& errors) override;
    void RollbackTrans(Errors& errors) override;
    bool InTransaction() const override;
    void LockForEdit(Errors& errors) override;
    std::optional<DataVersion> Version() override;
    std::optional<bool> WroteAnyOf(const DataVersion& since, const QStringList& tablesOrViews) override;
    std::unique_ptr<detail::RecordsetData> Schema(long schema, const QVariantList& restrictions,
                                                  Errors& errors) override;
    QString CurrentDatabase() const override { return m_database; }
    void UseDatabase(const QString& name, Errors& errors) override;
    QStringList KeyColumns(const QString& table, Errors& errors) override;
    void Close() override;
    void InjectFault(Fault f) override { m_lost = f != Fault::None; }
    void SetCommandTimeout(long seconds) override;
    bool Lost() const override { return m_lost; }

    // Registers the collation and T-SQL functions on any SQLite handle.
    static void RegisterTsql(sqlite3* db) { detail::RegistraTsql(db); }
    // SQL Server's description of an SQLite failure (detail::ErrorDeSqlite).
    static Error MapError(int code, const QString& message, const QString& path = {})
    {
        return detail::ErrorDeSqlite(code, message, path);
    }
    static const TsqlRewriter::Options& RewriteOptions(const QString& database);
    // A new file whose tables this engine's own rewrite declared and whose
    // rows it wrote: its date and text columns already carry the collations
    // of this version, its dates the one stored form, and its money columns
    // the conversion of every value written to them.
    void MarcaColacionesAlDia(Errors& errors);

private:
    // A statement's columns as the engine describes them: what every result
    // of the statement starts from.
    struct Shape {
        std::vector<detail::ColumnInfo> info;
        std::vector<detail::Storage> storage;
        std::vector<char> pending;   // no declared type: the first value decides
        // The size of its last result (rows, and the text bytes of each
        // column kept as text), so that the next one is stored at once
        // where it fits instead of growing by copies.
        std::size_t rows = 0;
        std::vector<std::size_t> textBytes;
        bool remembered = false;     // rows and textBytes are a past result's
    };
    static void Remember(Shape& shape, const detail::RecordsetData& d);
    // A query kept compiled between calls: the program runs the same few
    // reads (settings, rates, perceptions) on every document, and compiling
    // one costs more than running it.
    struct Compiled {
        sqlite3_stmt* st = nullptr;
        int reprepares = 0;          // the engine recompiles it when the schema changes
        Shape shape;
        std::uint64_t used = 0;
        // Its last small result, back from its recordset, to fill again.
        std::shared_ptr<detail::ResultadoDeRepuesto> repuesto;
    };
    static constexpr int kMaxCompiled = 64;
    // A recordset's INSERT, UPDATE or DELETE with parameters, kept compiled.
    struct KeptWrite {
        sqlite3_stmt* st = nullptr;
        std::uint64_t used = 0;
    };
    static constexpr int kMaxKeptWrites = 32;
    static constexpr int kMaxTranslated = 256;

    static void Describe(sqlite3_stmt* st, Shape& shape);
    // Columns without a declared type that are computed from a money column
    // of the statement's tables are money, as on the server; a conversion to
    // text is a text, whatever it reads like.
    void TipaDinero(sqlite3_stmt* st, Shape& shape);
    // The file's schema version, which moves with every definition any
    // connection changes; -1 when it cannot be read. What is kept of the
    // tables' definitions holds while it stays the same.
    qint64 VersionDeEsquema();
    // Once per statement: what is known of the tables, and the rewrites made
    // from it, go when another definition came.
    void CatalogoAlDia();
    // Reads every row of a statement whose first step gave `rc` into column storage.
    static std::unique_ptr<detail::RecordsetData> ReadRows(sqlite3_stmt* st, const Shape& shape, int rc, int* rcOut,
                                                           detail::ResultadoDeRepuesto* repuesto = nullptr);
    bool runCompiled(const QString& sql, Result& result, Errors& errors);
    void keepCompiled(const QString& sql, sqlite3_stmt* st, Shape&& shape);
    void forgetCompiled();

    SqliteBackend() = default;
    void checkLink(Errors& errors) const;
    bool Moved() const;
    bool MakeCatalogueViews(const QString& sql);
    // The columns of a table or view and their declared types, for the
    // rewrite; a table that is not there is not remembered.
    std::vector<TsqlRewriter::Column> ColumnasDe(const QString& tabla);
    // A batch that creates, alters or drops: what is known of the tables goes.
    static bool CambiaEsquema(const std::vector<TsqlRewriter::Statement>& list);
    void OlvidaEsquema();
    [[noreturn]] void RaiseMoved(Errors& errors) const;
    // Before a write: the file is still where it was, writable and a
    // database; otherwise the write fails naming the cause.
    void CheckWritable(Errors& errors) const;
    // Before a statement that writes: outside a transaction the file is
    // looked at for this statement alone; the first write of a transaction
    // looks at it and takes the write lock.
    void beforeWrite(Errors& errors);
    void beginWriting(Errors& errors);
    // After a write failed with the engine's `code`: a fault of the file
    // is raised naming its cause; otherwise nothing is done.
    void nameFileFault(int code, Errors& errors) const;
    // The engine ended the transaction on its own (a failure rolled it
    // back): nothing of it is left open.
    void syncTransaction();
    [[noreturn]] void fail(Errors& errors) const;
    // The last failure of the handle, described.
    Error lastError() const;
    long runSql(const QString& sql, Result& result, Errors& errors);

    // What this connection writes, told by the engine as it happens (see
    // Vigila): the tables whose rows the open transaction changed, and
    // whether a statement that defines or drops was compiled in it; at its
    // commit, the count of writing transactions and, per table, the last
    // one that wrote it.
    void Vigila();
    void SinDefinicionPendiente();
    static int Autoriza(void* be, int accion, const char* a1, const char* a2, const char* base, const char* origen);
    static void Escribe(void* be, int operacion, const char* base, const char* tabla, long long fila);
    static int Confirma(void* be);
    static void Deshace(void* be);
    QSet<QByteArray> m_escritasEnCurso;
    QByteArray m_ultimaEscrita;   // the table of the last row written, looked up once per run of rows
    bool m_definicionEnCurso = false;
    QByteArray m_soltando;   // what the DROP being compiled drops
    std::uint64_t m_escrituras = 0;
    std::uint64_t m_ultimaDefinicion = 0;
    QHash<QByteArray, std::uint64_t> m_escritaEn;
    // The tables a view or table reads (upper case), told by the engine
    // while it compiles a read of it; kept until a definition changes.
    std::optional<QSet<QByteArray>> TablasDe(const QString& nombre);
    QHash<QString, std::optional<QSet<QByteArray>>> m_tablasDe;
    std::optional<DataVersion> m_tablasDeSegun;   // where the file stood when they were told
    QSet<QByteArray>* m_leidasAlCompilar = nullptr;
    QSet<QByteArray>* m_vistasAlCompilar = nullptr;
    // The header of the shared index of the write-ahead log as the last
    // full look found it before it looked (see Version), and that look.
    bool CabeceraDelLog(unsigned char (&cabecera)[48]);
    // The main file's handle, found once for each opening: it lives as long
    // as the connection, and asking for it by name costs every look.
    sqlite3_file* ArchivoPrincipal();
    sqlite3_file* m_archivoPrincipal = nullptr;
    unsigned char m_cabeceraVista[48] = {};
    // The full look (Version without the count of who asked); asked for
    // since the last commit; to be made once the commit under way is done.
    std::optional<DataVersion> Mira();
    void MiraTrasConfirmar();
    bool m_consultada = false;
    bool m_mirarTrasConfirmar = false;
    std::optional<DataVersion> m_versionVista;
    bool m_logCompartido = false;   // the file is in write-ahead log mode, its index in shared memory

    sqlite3* m_db = nullptr;
    // Which opening of a file m_db is (DataVersion::opening), and the
    // statement that begins a read to see other connections' commits.
    std::uint64_t m_opening = 0;
    sqlite3_stmt* m_dataVersion = nullptr;
    QString m_path;
    QString m_database;
    QString m_server;
    bool m_jet = false;
    long m_timeout = 15;
    bool m_lost = false;
    bool m_catalogue = false;    // the catalogue views are made
    // BeginTrans levels open (0: none); the engine's own transaction is
    // begun only at the first write of the outermost one.
    int m_levels = 0;
    bool m_writing = false;
    bool m_fileChecked = false;   // this transaction has looked at the file
    // The file's tables as this connection knows them, checked against the
    // schema version once per statement.
    CatalogoSqlite m_catalogo;
    sqlite3_stmt* m_versionEsquema = nullptr;   // kept by VersionDeEsquema
    QHash<QString, Compiled> m_compiled;
    QHash<QString, KeptWrite> m_keptWrites;
    // Whether the file converts what is written to its money columns.
    bool m_disparadoresDeDinero = false;
    std::uint64_t m_uses = 0;
    // Batches as TsqlRewriter made them for this database.
    QHash<QString, std::shared_ptr<const std::vector<TsqlRewriter::Statement>>> m_translated;
    bool m_tablaDesconocida = false;   // the last rewrite asked for a table not there
};

} // namespace ADODB
