// Test helper: another program on the same database file, as the engine's
// own shell would be (another workstation, a maintenance tool).
//   ado_otra_estacion [--avisa-espera] <database file> <statement>...
// Runs each statement in order on a plain connection of the engine (with the
// collation and functions the company tables are declared with) and writes
// the first column of every row it returns, one a line.  Fails (exit 1, the
// engine's message on standard error) at the first statement that fails.
// Two statements are its own:
//   ESPERA <file>   waits until the file exists (the test's signal to go on);
// and with --avisa-espera, the first time a statement finds the database
// locked by another connection it writes "ocupado" before waiting for it
// (up to 10 seconds).
#include "platform/ado/SqliteBackend.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {
int Escribe(void*, int columnas, char** valores, char**)
{
    if (columnas > 0) std::printf("%s\n", valores[0] ? valores[0] : "NULL");
    std::fflush(stdout);
    return 0;
}

bool avisado = false;

int Espera(void*, int veces)
{
    if (!avisado) {
        avisado = true;
        std::printf("ocupado\n");
        std::fflush(stdout);
    }
    if (veces >= 10000) return 0;
    ::usleep(1000);
    return 1;
}
} // namespace

int main(int argc, char** argv)
{
    int primero = 1;
    const bool avisa = argc > 1 && std::strcmp(argv[1], "--avisa-espera") == 0;
    if (avisa) ++primero;
    if (argc < primero + 1) {
        std::fprintf(stderr, "uso: ado_otra_estacion [--avisa-espera] <archivo> <sentencia>...\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[primero], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    if (avisa)
        sqlite3_busy_handler(db, Espera, nullptr);
    else
        sqlite3_busy_timeout(db, 10000);
    ADODB::SqliteBackend::RegisterTsql(db);
    for (int i = primero + 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "ESPERA ", 7) == 0) {
            struct stat st {};
            while (::stat(argv[i] + 7, &st) != 0) ::usleep(500);
            continue;
        }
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
