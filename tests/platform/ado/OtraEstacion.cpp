// Test helper: another program on the same database file, as the engine's
// own shell would be (another workstation, a maintenance tool).
//   ado_otra_estacion <database file> <statement>...
// Runs each statement in order on a plain connection of the engine (with the
// collation and functions the company tables are declared with) and writes the first column of every row it returns, one a line.  Fails
// (exit 1, the engine's message on standard error) at the first statement
// that fails.
#include "platform/ado/SqliteBackend.h"

#include <sqlite3.h>

#include <cstdio>

namespace {
int Escribe(void*, int columnas, char** valores, char**)
{
    if (columnas > 0) std::printf("%s\n", valores[0] ? valores[0] : "NULL");
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "uso: ado_otra_estacion <archivo> <sentencia>...\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    ADODB::SqliteBackend::RegisterTsql(db);
    for (int i = 2; i < argc; ++i) {
        char* error = nullptr;
        if (sqlite3_exec(db, argv[i], Escribe, nullptr, &error) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error ? error : sqlite3_errmsg(db));
            sqlite3_free(error);
            sqlite3_close(db);
            return 1;
        }
    }
    return sqlite3_close(db) == SQLITE_OK ? 0 : 1;
}
