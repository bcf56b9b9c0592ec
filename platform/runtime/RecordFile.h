#pragma once
// A random-access file of fixed-length records, the form of the suite's record
// files (the printer list `Printers.Fis`, the lookup masks): record n (from 1) starts at byte (n-1) * length; the
// record count is the file length divided by the record length (a partial
// record at the end is not counted). Text fields are Windows-1252, left
// aligned and padded with blanks. A short, missing or corrupt file never
// crashes: reads past the end give std::nullopt.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVector>
#include <optional>

// One record's bytes with field access by 0-based byte offset and width.
class Record {
public:
    explicit Record(int length = 0);
    explicit Record(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    int length() const { return int(m_bytes.size()); }
    const QByteArray& bytes() const { return m_bytes; }

    // The field's text (decoded from Windows-1252), padding kept; missing bytes
    // past the end of a short record read as nothing.
    QString field(int offset, int width) const;
    // Writes the text cut or padded with blanks to the width.
    void setField(int offset, int width, const QString& text);
    void setBytes(int offset, const QByteArray& bytes);

private:
    QByteArray m_bytes;
};

class RecordFile {
public:
    RecordFile(QString path, int recordLength);
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    // Opens for reading and writing, creating a missing file (the runtime's Random mode).
    bool open(QString* error = nullptr);
    // Opens for reading only; a missing file fails.
    bool openReadOnly(QString* error = nullptr);
    bool isOpen() const;
    void close();

    int recordLength() const { return m_length; }
    QString path() const { return m_path; }
    int recordCount() const;

    // Record n (1-based); std::nullopt when n is outside 1..recordCount().
    std::optional<Record> read(int n) const;
    // Writes record n (1-based) padded with blanks or cut to the record length;
    // n may be recordCount()+1 to append. Writing beyond that fills the gap with blanks.
    bool write(int n, const Record& record, QString* error = nullptr);
    bool append(const Record& record, QString* error = nullptr) { return write(recordCount() + 1, record, error); }

    // Every complete record of a file; std::nullopt when it cannot be read.
    static std::optional<QVector<Record>> readAll(const QString& path, int recordLength, QString* error = nullptr);
    // Replaces the whole file atomically with these records.
    static bool writeAll(const QString& path, int recordLength, const QVector<Record>& records, QString* error = nullptr);

private:
    QString m_path;
    int m_length;
    mutable QFile m_file;
};
