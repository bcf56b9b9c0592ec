// Differential check of the T-SQL rewriter against the embedded engine:
// statements of the subset the program writes (TOP, table hints, owners and
// database prefixes, [names], N'..', ISNULL, LEFT, IF EXISTS, SET NOCOUNT),
// built from the fuzzer's bytes around string literals of any text, must be
// accepted by the engine and give back every literal exactly as written.
#include "Comprobar.h"
#include "Entrada.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/ado.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// The one connection opened in LLVMFuzzerInitialize and used by every input;
// LLVMFuzzerTestOneInput counts on it being open.
ADODB::ConnectionPtr gCn;

// A literal's text: characters the rewriter treats specially, and any other
// character of the fuzzer's choice (no NUL, no lone surrogate half).
QString TextoLiteral(Entrada& e)
{
    static const char16_t especiales[] = u"'\"[]()-/*;., \t\r\nNn@#$%_?";
    QString t;
    const int n = e.opcion(24);
    // The input decides the length, so a literal can be empty and then produces '' or N''.
    for (int k = 0; k < n; ++k) {
        const quint8 b = e.byte();
        if (b < 128) {
            // sizeof on a u"" literal counts its terminating NUL, so subtracting one keeps b % n
            // on the visible characters and no NUL enters the text.
            t += QChar(especiales[b % (sizeof especiales / sizeof especiales[0] - 1)]);
        } else if (b < 192) {
            t += QChar(u'a' + b % 26);
        } else {
            char16_t c = char16_t(e.palabra());
            // A NUL or a lone surrogate half could not round-trip through UTF-16 text, so each is
            // replaced by one fixed character.
            if (c == 0 || (c >= 0xD800 && c <= 0xDFFF)) c = u'ñ';
            t += QChar(c);
        }
    }
    return t;
}

QString Literal(const QString& texto, bool nacional)
{
    QString v = texto;
    // In T-SQL a quote inside a literal is written twice, so it's becomes 'it''s' (or N'it''s'),
    // and the engine must give back it's.
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return (nacional ? QLatin1String("N'") : QLatin1String("'")) + v + QLatin1Char('\'');
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The application and the temporary directory are static so they live as long as the process
    // and the database in the directory stays put.
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    qputenv("MORVANE_DATA", dir.path().toUtf8());
    const QString script = dir.filePath(QStringLiteral("t.sql"));
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
    // A single row with b = 1 means IF EXISTS and WHERE b = 1 each find it, and every SELECT
    // expects exactly that row back.
    f.write("CREATE TABLE T (a varchar(40) NULL, b int NULL)\nINSERT INTO T (a, b) VALUES ('x', 1)\n");
    f.close();
    QString error;
    // The file's folder and name match Server=SRV and Database=EMPRESA in the connection string
    // opened below.
    if (!DatabaseFiles::CreateDatabaseFromScripts(dir.filePath(QStringLiteral("SRV/EMPRESA.sqlite")), {script},
                                                  &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::abort();
    }
    gCn = ADODB::Connection::Create();
    gCn->Open(QStringLiteral("Provider=SQLOLEDB;Server=SRV;Database=EMPRESA;UId=sa;Pwd=;"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    QStringList literales;
    QString sql;
    // Every choice reads from the input in this fixed order, so a given byte always means the same
    // choice for the same input.
    if (e.byte() & 1) sql += QStringLiteral("SET NOCOUNT ON\r\n");
    const bool si = e.byte() & 1;
    if (si) sql += QStringLiteral("IF EXISTS (SELECT 1 FROM T WHERE b = 1) ");
    sql += QStringLiteral("SELECT ");
    switch (e.opcion(4)) {
    case 0: break;
    case 1: sql += QStringLiteral("TOP 1 "); break;
    case 2: sql += QStringLiteral("TOP (5) "); break;
    case 3: sql += QStringLiteral("DISTINCT TOP 2 "); break;
    }
    // Between one and four columns; each one records its unescaped text in literales at the same
    // index.
    const int columnas = 1 + e.opcion(4);
    for (int c = 0; c < columnas; ++c) {
        if (c) sql += QStringLiteral(", ");
        const QString texto = TextoLiteral(e);
        literales << texto;
        const QString lit = Literal(texto, e.byte() & 1);
        switch (e.opcion(4)) {
        case 0: sql += lit; break;
        case 1: sql += QStringLiteral("ISNULL(%1, '')").arg(lit); break;
        case 2: sql += QStringLiteral("LEFT(%1, 100)").arg(lit); break;
        case 3: sql += QStringLiteral("(%1)").arg(lit); break;
        }
        switch (e.opcion(3)) {
        case 0: sql += QStringLiteral(" AS c%1").arg(c); break;
        case 1: sql += QStringLiteral(" AS [c %1]").arg(c); break;
        case 2: sql += QStringLiteral(" c%1").arg(c); break;
        }
    }
    static const char* const tablas[] = {"T", "dbo.T", "[T]", "dbo.[T]", "EMPRESA.dbo.T", "EMPRESA..T", "[dbo].[T]"};
    sql += QStringLiteral(" FROM ") + QLatin1String(tablas[e.opcion(7)]);
    static const char* const pistas[] = {"", " with(nolock)", " WITH (NOLOCK, READPAST)", " (NOLOCK)", " WITH ( NOLOCK )"};
    sql += QLatin1String(pistas[e.opcion(5)]);
    switch (e.opcion(5)) {
    case 0: break;
    case 1: sql += QStringLiteral(" WHERE b = 1"); break;
    case 2: sql += QStringLiteral(" WHERE a = 'X '"); break;
    case 3: sql += QStringLiteral(" WHERE ISNULL(a, '') LIKE 'x%'"); break;
    // literales.first() always exists because there is at least one column. Adding "!" gives a
    // value compared against column a with <>.
    case 4: sql += QStringLiteral(" WHERE a <> ") + Literal(literales.first() + QStringLiteral("!"), false); break;
    }
    if (e.byte() & 1) sql += QStringLiteral(" ORDER BY 1");

    ADODB::RecordsetPtr rs;
    try {
        rs = gCn->Execute(sql);
    } catch (const VBError& err) {
        std::fprintf(stderr, "refused: %s\n%s\n", qPrintable(sql), qPrintable(err.Description));
        COMPROBAR(false, "the engine refused a statement of the supported subset");
    }
    COMPROBAR(rs && !rs->Eof(), "the statement lost its row");
    for (int c = 0; c < columnas; ++c) {
        // Columns are read by position, in the order they were written, and each must match its
        // text exactly, quotes undoubled.
        const QString v = rs->Fields().Item(long(c)).Value().toString();
        if (v != literales[c]) {
            std::fprintf(stderr, "%s\ncolumn %d: got [%s] wrote [%s]\n", qPrintable(sql), c, qPrintable(v),
                         qPrintable(literales[c]));
            COMPROBAR(false, "a string literal changed");
        }
    }
    return 0;
}
