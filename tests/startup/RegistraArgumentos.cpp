// Test helper: a sibling program that writes the arguments it received, one
// per line, to the file named by MORVANE_TEST_REGISTRO (written beside and
// renamed, so a reader never sees half of it).
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    const char* destino = std::getenv("MORVANE_TEST_REGISTRO");
    if (!destino)
        return 2;
    const std::string temporal = std::string(destino) + ".tmp";
    std::FILE* f = std::fopen(temporal.c_str(), "wb");
    if (!f)
        return 3;
    std::fprintf(f, "%d\n", argc - 1);
    for (int i = 1; i < argc; ++i)
        std::fprintf(f, "%s\n", argv[i]);
    std::fclose(f);
    return std::rename(temporal.c_str(), destino) == 0 ? 0 : 4;
}
