// Test stand-in for the outside tool "getaudar": checks that it was given one
// of the two argument forms, records them (one per line) in the file named by
// MORVANE_TEST_GETAUDAR_REGISTRO, then, as MORVANE_TEST_GETAUDAR says:
//   "ok" (default)  writes the archive named by -o and exits 0;
//   "falla"          writes nothing and exits 3;
//   "sinarchivo"     writes nothing and exits 0;
//   "lento"          as "ok", after half a second.
// It writes its log "auditar.log" in the folder it runs in.
// Malformed arguments: exits 2 without writing.
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <chrono>
#include <vector>

namespace {

bool fecha(const std::string& s)
{
    if (s.size() != 6) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> a(argv + 1, argv + argc);
    if (const char* registro = std::getenv("MORVANE_TEST_GETAUDAR_REGISTRO")) {
        std::ofstream r(registro);
        for (const auto& x : a) r << x << '\n';
    }
    // -p <ip> -i xml [-r <port>] -l auditar.log -o <archive> -a <from> <to>
    std::size_t i = 0;
    auto toma = [&](const char* opcion) { return i < a.size() && a[i] == opcion ? (++i, true) : false; };
    bool ok = toma("-p") && i < a.size() && !a[i].empty() && a[i][0] != '-';
    ++i;
    ok = ok && toma("-i") && toma("xml");
    if (ok && i < a.size() && a[i] == "-r") {
        ++i;
        ok = i < a.size() && a[i].find_first_not_of("0123456789") == std::string::npos && a[i - 2] == "xml" &&
             a[1] == "127.0.0.1";
        ++i;
    }
    ok = ok && toma("-l") && toma("auditar.log") && toma("-o") && i < a.size();
    const std::string archivo = ok ? a[i++] : std::string();
    ok = ok && toma("-a") && i + 2 == a.size() && fecha(a[i]) && fecha(a[i + 1]);
    if (!ok) {
        std::cerr << "getaudar: argumentos no validos\n";
        return 2;
    }
    std::ofstream("auditar.log") << "getaudar\n";  // its log, in the folder it runs in
    const char* modo = std::getenv("MORVANE_TEST_GETAUDAR");
    const std::string m = modo ? modo : "ok";
    if (m == "falla") return 3;
    if (m == "sinarchivo") return 0;
    if (m == "lento") std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::ofstream z(archivo, std::ios::binary);
    z << "PK archivo de prueba " << a[i] << ' ' << a[i + 1] << '\n';
    return z ? 0 : 4;
}
