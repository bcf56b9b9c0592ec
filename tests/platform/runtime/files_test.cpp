// Windows-1252 text files and fixed-length record files.
#include "platform/runtime/AnsiText.h"
#include "platform/runtime/RecordFile.h"

#include "DiscoLleno.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Reads a whole file as raw bytes, so the tests compare exact encodings and line ends; a file that
// cannot be opened gives an empty array, which differs from any expected non-empty content.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Writes a fixture file byte for byte. ASSERT_TRUE in a void helper returns only from this helper,
// so the calling test goes on even when the open fails.
void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(AnsiText, EncodesAndDecodesWindows1252)
{
    struct Case { QString text; QByteArray bytes; };
    // Each case pairs a text with its expected bytes. Each accented letter becomes one byte. A
    // character with no code in the code page becomes a single "?". An empty text gives no bytes.
    const Case cases[] = {
        {QStringLiteral("Atención"), QByteArray("Atenci\xF3n")},
        {QStringLiteral("ñÑ°€"), QByteArray("\xF1\xD1\xB0\x80")},
        {QStringLiteral("a\u4E2Db"), QByteArray("a?b")},            // no ANSI code: "?"
        {QString(), QByteArray()},
    };
    for (const Case& c : cases) EXPECT_EQ(AnsiText::encode(c.text), c.bytes) << c.text.toStdString();
    EXPECT_EQ(AnsiText::decode(QByteArray("Atenci\xF3n \x80")), QStringLiteral("Atención €"));
    // Every byte survives a read and a write back, the undefined codes included.
    QByteArray all;
    // Bytes 1 to 255 make a 255-byte string. Decoding it and encoding it back must give the same
    // bytes, so no byte is lost, including the codes the code page leaves undefined.
    for (int b = 1; b < 256; ++b) all += char(b);
    EXPECT_EQ(AnsiText::encode(AnsiText::decode(all)), all);
    // An undefined code decodes to the character with the same number, which is what lets the
    // round trip above bring it back.
    EXPECT_EQ(AnsiText::decode(QByteArray("\x81")), QString(QChar(0x81)));
}

TEST(AnsiText, WritesLinesWithCrLfAndAppends)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("informe.txt"));
    // Every line gets CR LF, the empty last one too, so two lines give exactly two line ends.
    ASSERT_TRUE(AnsiText::writeLines(path, {QStringLiteral("Año"), QStringLiteral("")}));
    EXPECT_EQ(bytesOf(path), QByteArray("A\xF1o\r\n\r\n"));
    ASSERT_TRUE(AnsiText::appendLines(path, {QStringLiteral("x")}));
    EXPECT_EQ(bytesOf(path), QByteArray("A\xF1o\r\n\r\nx\r\n"));
    const auto lines = AnsiText::readLines(path);
    ASSERT_TRUE(lines);
    // The empty middle line comes back as an empty entry, and the final CR LF does not add a
    // fourth one.
    EXPECT_EQ(*lines, QStringList({QStringLiteral("Año"), QString(), QStringLiteral("x")}));
    // A missing file gives a false result rather than an empty list, so a caller can tell absence
    // from an empty file.
    EXPECT_FALSE(AnsiText::readLines(dir.filePath(QStringLiteral("missing.txt"))));

    QString error;
    // A parent folder that does not exist makes the write fail and fills the error text.
    EXPECT_FALSE(AnsiText::writeLines(dir.filePath(QStringLiteral("no/such/folder/a.txt")), {QStringLiteral("a")}, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(AnsiText, AFullDiskKeepsTheOldFileAndSaysSo)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmora.txt"));
    put(path, "anterior\r\n");
    // A small content stays in the file's buffer until the very end: the
    // failure comes with the last flush.  A larger one fails on the way.
    for (const qsizetype size : {qsizetype(40), qsizetype(100000)}) {
        const QByteArray content(size, 'x');
        QString error;
        {
            // While lleno is in scope, writes run out of room. After it ends, the old file must
            // still read back unchanged.
            DiscoLleno lleno(16);
            EXPECT_FALSE(AnsiText::writeFileAtomic(path, content, &error)) << size;
        }
        // The error text names the file, so the message tells the user which file could not be
        // saved.
        EXPECT_TRUE(error.contains(QStringLiteral("velmora.txt"))) << error.toStdString();
        EXPECT_EQ(bytesOf(path), QByteArray("anterior\r\n"));
        // The same failure through the streaming writer. Its write result is not checked here, so
        // commit is the call that must report it.
        AnsiWriter w;
        ASSERT_TRUE(w.open(path));
        {
            DiscoLleno lleno(16);
            w.write(QString::fromLatin1(content));
            // The text left by writeFileAtomic is cleared, so the check below sees only what
            // commit wrote.
            error.clear();
            EXPECT_FALSE(w.commit(&error)) << size;
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(bytesOf(path), QByteArray("anterior\r\n"));
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("velmora.txt")});
}

TEST(AnsiText, AnAppendCutShortIsUndone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("BASES.TXT"));
    put(path, "A,a,a,a,s\r\n");
    QString error;
    {
        DiscoLleno lleno(20);   // room for half the line
        // The append fails partway through the line. The bytes that did get written must be
        // removed, leaving the file exactly as before.
        EXPECT_FALSE(AnsiText::appendLines(path, {QStringLiteral("BBBBBB,b,b,b,s")}, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(bytesOf(path), QByteArray("A,a,a,a,s\r\n"));
    // A later append starts right after the old last line, so no half-written bytes remain between
    // the two.
    ASSERT_TRUE(AnsiText::appendLines(path, {QStringLiteral("C,c,c,c,s")}));
    EXPECT_EQ(bytesOf(path), QByteArray("A,a,a,a,s\r\nC,c,c,c,s\r\n"));
}

TEST(AnsiText, AWriterNotCommittedLeavesTheOldFileUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("CTD.txt"));
    put(path, "old\r\n");
    {
        AnsiWriter w;
        ASSERT_TRUE(w.open(path));
        // Lines go elsewhere until commit; destroying the writer without commit throws them away.
        w.writeLine(QStringLiteral("half"));
        // destroyed without commit: a download that failed midway
    }
    EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));
    AnsiWriter w;
    ASSERT_TRUE(w.open(path));
    EXPECT_TRUE(w.writeLine(QStringLiteral("línea 1")));
    EXPECT_TRUE(w.writeLine(QStringLiteral("línea 2")));
    // Even after successful writes, the target keeps its old content until commit puts the new one
    // in place.
    EXPECT_EQ(bytesOf(path), QByteArray("old\r\n"));   // not yet in place
    ASSERT_TRUE(w.commit());
    EXPECT_EQ(bytesOf(path), QByteArray("l\xEDnea 1\r\nl\xEDnea 2\r\n"));
    // Only the target remains in the folder, so nothing of the writer's own is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("CTD.txt")});   // no temporaries left
}

TEST(RecordFile, FixedLengthRecordsPaddedWithBlanks)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("consultas.vlq"));
    // Each record is 12 bytes. Record numbers start at 1, as read(0) failing below shows.
    RecordFile f(path, 12);
    ASSERT_TRUE(f.open());
    EXPECT_EQ(f.recordCount(), 0);
    Record r(12);
    r.setField(0, 4, QStringLiteral("AB"));
    // Fields take one byte per character and are cut to their width, so only "Código" is kept. A
    // shorter value is padded with blanks: "AB" becomes "AB  ".
    r.setField(4, 6, QStringLiteral("Código largo"));   // cut to the width
    r.setBytes(10, "\r\n");
    ASSERT_TRUE(f.append(r));
    Record r2(12);
    r2.setField(0, 4, QStringLiteral("CDEFGH"));
    // Writing record 3 when only record 1 exists makes the file 36 bytes long, and record 2 is
    // filled with 12 blanks.
    ASSERT_TRUE(f.write(3, r2));                          // beyond the end: record 2 becomes blanks
    EXPECT_EQ(f.recordCount(), 3);
    f.close();
    // Record 1 is 4+6+2 bytes. Record 2 is blanks. Record 3 is "CDEF" (the value cut to 4)
    // followed by 8 blanks.
    EXPECT_EQ(bytesOf(path), QByteArray("AB  C\xF3""digo\r\n") + QByteArray(12, ' ') + QByteArray("CDEF") + QByteArray(8, ' '));

    RecordFile g(path, 12);
    ASSERT_TRUE(g.openReadOnly());
    const auto first = g.read(1);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->field(0, 4), QStringLiteral("AB  "));
    EXPECT_EQ(first->field(4, 6), QStringLiteral("Código"));
    EXPECT_FALSE(g.read(0));
    EXPECT_FALSE(g.read(4));
    // A file opened read-only refuses writes with a false result.
    EXPECT_FALSE(g.write(1, r));   // read-only
}

TEST(RecordFile, ShortOrMissingFilesNeverCrash)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("corto.vlq"));
    // 30 bytes with 12-byte records is 2 whole records plus 6 bytes. The count takes whole records
    // only, 30/12 = 2, so record 3 cannot be read.
    put(path, QByteArray(30, 'x'));                  // two records and a half
    RecordFile f(path, 12);
    ASSERT_TRUE(f.openReadOnly());
    EXPECT_EQ(f.recordCount(), 2);
    EXPECT_TRUE(f.read(2));
    EXPECT_FALSE(f.read(3));
    const auto all = RecordFile::readAll(path, 12);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 2);
    // A field on a record shorter than its range gives what exists: from offset 1 of "abc" only
    // "bc" comes back. An offset past the end gives an empty text.
    EXPECT_EQ(Record(QByteArray("abc")).field(1, 10), QStringLiteral("bc"));   // short record
    EXPECT_EQ(Record(QByteArray("abc")).field(5, 10), QString());

    RecordFile missing(dir.filePath(QStringLiteral("no.vlq")), 12);
    EXPECT_FALSE(missing.openReadOnly());
    EXPECT_EQ(missing.recordCount(), 0);
    EXPECT_FALSE(missing.read(1));
    EXPECT_FALSE(RecordFile::readAll(dir.filePath(QStringLiteral("no.vlq")), 12));

    // An append after a partial record fills it out, so the new record lands whole at 3.
    RecordFile w(path, 12);
    ASSERT_TRUE(w.open());
    Record r(12);
    r.setField(0, 12, QStringLiteral("nuevo"));
    // The append first pads the 6 trailing bytes out to 12, so the new record starts at byte 24,
    // not 30, and the count becomes 3.
    ASSERT_TRUE(w.append(r));
    EXPECT_EQ(w.recordCount(), 3);
    EXPECT_EQ(w.read(3)->field(0, 5), QStringLiteral("nuevo"));
}

TEST(RecordFile, WriteAllReplacesTheFileAtomically)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.dat"));
    Record a(4), b(4);
    a.setField(0, 4, QStringLiteral("1"));
    b.setField(0, 4, QStringLiteral("22222"));
    ASSERT_TRUE(RecordFile::writeAll(path, 4, {a, b}));
    // Records lie end to end with no separator: "1" is padded to "1   " and "22222" is cut to
    // "2222".
    EXPECT_EQ(bytesOf(path), QByteArray("1   2222"));
    QString error;
    // A missing parent folder makes writeAll fail with a message.
    EXPECT_FALSE(RecordFile::writeAll(dir.filePath(QStringLiteral("x/r.dat")), 4, {a}, &error));
    EXPECT_FALSE(error.isEmpty());
}
