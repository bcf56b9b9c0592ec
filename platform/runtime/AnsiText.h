#pragma once
// Windows-1252 ("ANSI") text, the encoding of the suite's text files (reports,
// logs, lists shared with the workstation's other programs): encoding and
// decoding, whole files written with CR LF line ends through a temporary file
// renamed into place (never a half-written file), and lines appended.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace AnsiText {

// Characters without a Windows-1252 code become '?'.
QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// Writes the lines, each ended by CR LF, replacing the file atomically.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Writes raw bytes, replacing the file atomically (temporary file + rename).
// Every byte is on the disk before the rename: when any of them cannot be
// written (a full disk) the old file stays and `error` tells why.
bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error = nullptr);
// Appends the lines (CR LF each) to the end of the file, creating it if missing.
// All or nothing: a write cut short (a full disk) is undone, the file cut back
// to the size it had, and reported.
bool appendLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// The same for bytes on a descriptor the caller opened for appending (the
// path only names the file in `error`); the caller closes it.
bool appendToDescriptor(int fd, const QByteArray& bytes, const QString& path, QString* error = nullptr);
// Reads a whole file as lines (CR LF, LF or CR ends; no trailing empty line for
// a final line end). std::nullopt when it cannot be read.
std::optional<QStringList> readLines(const QString& path, QString* error = nullptr);
std::optional<QString> readAll(const QString& path, QString* error = nullptr);

} // namespace AnsiText

// A text file written line by line (a report, a download): the lines go to a
// temporary file in the same folder, which commit() renames into place. A
// writer destroyed without commit() leaves the previous file untouched.
class AnsiWriter {
public:
    AnsiWriter();
    ~AnsiWriter();
    AnsiWriter(const AnsiWriter&) = delete;
    AnsiWriter& operator=(const AnsiWriter&) = delete;

    bool open(const QString& path, QString* error = nullptr);
    bool isOpen() const;
    bool writeLine(const QString& line);        // line + CR LF
    bool write(const QString& text);            // text as it is
    bool commit(QString* error = nullptr);      // rename into place
    void cancel();
    QString path() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
