/*
 * Holds fixed-length records in two ways. Record keeps one record's bytes and reads or writes
 * blank-padded text fields through AnsiText. RecordFile maps record n to byte offset (n-1) times
 * the length on one open QFile, and read, write and append only work between open or openReadOnly
 * and close. The static readAll and writeAll read or replace a whole file without an open
 * RecordFile.
 */
#include "platform/runtime/RecordFile.h"
#include "platform/runtime/AnsiText.h"

#include <QFileInfo>
#include <limits>

// A negative length gives an empty record, and an unset field reads as blanks.
Record::Record(int length) : m_bytes(qMax(0, length), ' ') {}

QString Record::field(int offset, int width) const
{
    if (offset < 0 || width <= 0 || offset >= m_bytes.size()) return {};
    // mid clips a width that runs past the end: in a 10-byte record, field(8, 5) decodes only 2
    // bytes.
    return AnsiText::decode(m_bytes.mid(offset, width));
}

void Record::setBytes(int offset, const QByteArray& bytes)
{
    if (offset < 0) return;
    // Grows the record with blanks first so replace covers the whole range: with size 10, offset 8
    // and 4 bytes, 2 blanks are appended and the size becomes 12.
    if (m_bytes.size() < offset + bytes.size()) m_bytes.append(offset + bytes.size() - m_bytes.size(), ' ');
    m_bytes.replace(offset, bytes.size(), bytes);
}

void Record::setField(int offset, int width, const QString& text)
{
    if (offset < 0 || width <= 0) return;
    // The cut is made after encoding, so the width counts bytes, not characters.
    QByteArray bytes = AnsiText::encode(text).left(width);
    bytes.append(width - bytes.size(), ' ');
    setBytes(offset, bytes);
}

RecordFile::RecordFile(QString path, int recordLength)
    : m_path(std::move(path)), m_length(qMax(1, recordLength)), m_file(m_path)
{
}

RecordFile::~RecordFile() { close(); }

bool RecordFile::open(QString* error)
{
    // Closing first lets a file already open be reopened in the other mode.
    close();
    if (!m_file.open(QIODevice::ReadWrite)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    return true;
}

bool RecordFile::openReadOnly(QString* error)
{
    close();
    if (!m_file.open(QIODevice::ReadOnly)) {
        if (error) *error = m_file.errorString();
        return false;
    }
    return true;
}

bool RecordFile::isOpen() const { return m_file.isOpen(); }

void RecordFile::close()
{
    if (m_file.isOpen()) m_file.close();
}

int RecordFile::recordCount() const
{
    // When the file is closed, the size on disk is used, and a missing file counts as 0 records.
    const qint64 size = m_file.isOpen() ? m_file.size() : QFileInfo(m_path).size();
    // Integer division drops a partial record: 250 bytes with length 100 give 2. The count is
    // capped at the int range.
    return int(qMin<qint64>(size / m_length, std::numeric_limits<int>::max()));
}

std::optional<Record> RecordFile::read(int n) const
{
    if (!m_file.isOpen() || n < 1 || n > recordCount()) return std::nullopt;
    // The offset is computed in 64 bits, so a large n does not overflow int.
    if (!m_file.seek(qint64(n - 1) * m_length)) return std::nullopt;
    QByteArray bytes = m_file.read(m_length);
    // A short read gives std::nullopt instead of a partial record.
    if (bytes.size() != m_length) return std::nullopt;
    return Record(std::move(bytes));
}

bool RecordFile::write(int n, const Record& record, QString* error)
{
    if (!m_file.isOpen() || !m_file.isWritable()) {
        if (error) *error = QStringLiteral("El archivo no está abierto para escribir");
        return false;
    }
    if (n < 1) {
        if (error) *error = QStringLiteral("Número de registro incorrecto");
        return false;
    }
    QByteArray bytes = record.bytes().left(m_length);
    bytes.append(m_length - bytes.size(), ' ');
    const qint64 pos = qint64(n - 1) * m_length;
    // A gap behind the end (or a partial record left there) is filled with
    // blanks, so every record before n is complete.
    const qint64 size = m_file.size();
    if (pos > size) {
        // With size 150, length 100 and n = 4, pos is 300, so 150 blanks are written from byte
        // 150, which completes record 2 and fills record 3.
        if (!m_file.seek(size) || m_file.write(QByteArray(pos - size, ' ')) != pos - size) {
            if (error) *error = m_file.errorString();
            return false;
        }
    }
    // Each write is flushed before it reports success.
    if (!m_file.seek(pos) || m_file.write(bytes) != bytes.size() || !m_file.flush()) {
        if (error) *error = m_file.errorString();
        return false;
    }
    return true;
}

std::optional<QVector<Record>> RecordFile::readAll(const QString& path, int recordLength, QString* error)
{
    QFile f(path);
    // A record length under 1 is refused like a file that cannot be opened.
    if (recordLength < 1 || !f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return std::nullopt;
    }
    const QByteArray all = f.readAll();
    QVector<Record> out;
    // A trailing partial record is not returned.
    for (qsizetype at = 0; at + recordLength <= all.size(); at += recordLength)
        out.push_back(Record(all.mid(at, recordLength)));
    return out;
}

bool RecordFile::writeAll(const QString& path, int recordLength, const QVector<Record>& records, QString* error)
{
    QByteArray all;
    all.reserve(qsizetype(records.size()) * recordLength);
    for (const Record& r : records) {
        QByteArray bytes = r.bytes().left(recordLength);
        bytes.append(recordLength - bytes.size(), ' ');
        all += bytes;
    }
    // The whole content is built in memory and handed over in one call.
    return AnsiText::writeFileAtomic(path, all, error);
}
