// morvane-mkdb <database file> <script.sql>...
// Creates an embedded-engine database file from T-SQL scripts (the company
// schema and its sample data).  An existing file is left alone.
#include "platform/ado/DatabaseFiles.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 2) {
        std::fprintf(stderr, "uso: morvane-mkdb <archivo de la base> <script.sql>...\n");
        return 2;
    }
    QString error;
    if (!DatabaseFiles::CreateDatabaseFromScripts(args[0], args.mid(1), &error)) {
        std::fprintf(stderr, "morvane-mkdb: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
