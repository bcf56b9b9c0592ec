/*
 * Converts between QString and Windows-1252 bytes with iconv, reads files back as lines, replaces
 * whole files through a QSaveFile, and appends to files with a rollback on a short write. encode()
 * and decode() share convert(), which puts a replacement in place of each input unit iconv
 * rejects. writeFileAtomic() and AnsiWriter::commit() share commitSaveFile(). AnsiWriter keeps one
 * QSaveFile in its Impl from open() until commit() or cancel(), and a failed write marks it so
 * that commit() discards the temporary file rather than renaming it.
 */
#include "platform/runtime/AnsiText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The five codes Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D)
// map to the control characters of the same number, as Windows reads them,
// so a file read and written back keeps every byte.
bool undefinedCode(uint c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

// Converts with iconv; `onFailure` gives the output for an input unit iconv
// cannot convert (inUnit bytes at `at`).
template <class OnFailure>
QByteArray convert(const char* to, const char* from, const QByteArray& in, int inUnit, OnFailure onFailure)
{
    iconv_t cd = iconv_open(to, from);
    // An encoding pair iconv cannot open gives an empty result, the same as empty input.
    if (cd == iconv_t(-1)) return {};
    QByteArray out;
    // Starts at four output bytes per input byte plus 16 (10 input bytes give 56). grow() then
    // doubles the buffer, or makes it big enough for `need`.
    out.resize(in.size() * 4 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = size_t(in.size());
    char* dst = out.data();
    size_t dstLeft = size_t(out.size());
    auto grow = [&](size_t need) {
        const qsizetype used = dst - out.data();
        out.resize(qMax<qsizetype>(out.size() * 2, used + qsizetype(need) + 16));
        dst = out.data() + used;
        dstLeft = size_t(out.size() - used);
    };
    while (srcLeft > 0) {
        const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        // Any return other than -1 means iconv converted all the input.
        if (r != size_t(-1)) break;
        // The output is full. iconv has already moved src and dst past what it converted, so after
        // growing, the loop resumes where it stopped.
        if (errno == E2BIG) {
            grow(16);
            continue;
        }
        // EILSEQ / EINVAL: one input unit replaced.
        const size_t skip = std::min(srcLeft, size_t(inUnit));
        const QByteArray replacement = onFailure(QByteArray(src, qsizetype(skip)));
        src += skip;
        srcLeft -= skip;
        if (dstLeft < size_t(replacement.size())) grow(size_t(replacement.size()));
        memcpy(dst, replacement.constData(), size_t(replacement.size()));
        dst += replacement.size();
        dstLeft -= size_t(replacement.size());
        // Resets iconv's conversion state before the next unit is fed in after the inserted
        // replacement.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(dst - out.data());
    iconv_close(cd);
    return out;
}

QString withError(const QString& what, const QString& path, const QString& why)
{
    return what + QStringLiteral(" \"") + QDir::toNativeSeparators(path) + QStringLiteral("\": ") + why;
}

QString systemReason(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// Puts a temporary file into place only once every byte is on the disk.  The
// file device keeps small writes in its buffer and commit() flushes them
// without telling when that fails (a full disk): the empty temporary file
// would replace the old one.  So the buffer is flushed and the data synced
// here, and any failure keeps the old file.
bool commitSaveFile(QSaveFile& f, const QString& path, QString* error)
{
    if (!f.flush()) {
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, f.errorString());
        f.cancelWriting();
        return false;
    }
    // EINVAL and EROFS come from files or file systems that cannot be synced, so they do not stop
    // the commit. Any other sync failure keeps the old file.
    if (::fsync(f.handle()) != 0 && errno != EINVAL && errno != EROFS) {
        const int err = errno;
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, systemReason(err));
        f.cancelWriting();
        return false;
    }
    // commit() renames the temporary file over `path`.
    if (!f.commit()) {
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, f.errorString());
        return false;
    }
    return true;
}

} // namespace

namespace AnsiText {

QByteArray encode(const QString& text)
{
    if (text.isEmpty()) return {};
    // UTF-16LE in, one code unit per failed step (an astral character gives "??").
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return convert("WINDOWS-1252", "UTF-16LE", utf16, 2, [](const QByteArray& unit) {
        // Rebuilds the code unit low byte first: the bytes 8D 00 give 0x8D, written back as the
        // single byte 0x8D, while U+4E2D becomes '?'.
        const uint c = unit.size() == 2 ? uint(uchar(unit[0])) | (uint(uchar(unit[1])) << 8) : 0;
        return undefinedCode(c) ? QByteArray(1, char(c)) : QByteArrayLiteral("?");
    });
}

QString decode(const QByteArray& bytes)
{
    if (bytes.isEmpty()) return {};
    const QByteArray utf16 = convert("UTF-16LE", "WINDOWS-1252", bytes, 1, [](const QByteArray& unit) {
        // A rejected byte 0x81 becomes U+0081, and any other rejected byte becomes U+FFFD, emitted
        // as a little-endian pair.
        const uint c = unit.isEmpty() ? 0xFFFD : uchar(unit[0]);
        const uint code = undefinedCode(c) ? c : 0xFFFD;
        return QByteArray() + char(code & 0xFF) + char(code >> 8);
    });
    return QString(reinterpret_cast<const QChar*>(utf16.constData()), utf16.size() / 2);
}

bool writeFileAtomic(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = withError(QStringLiteral("No se puede crear"), path, f.errorString());
        return false;
    }
    // A short write cancels the temporary file, so the old file is never replaced by a partial
    // one.
    if (f.write(bytes) != bytes.size()) {
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, f.errorString());
        f.cancelWriting();
        return false;
    }
    return commitSaveFile(f, path, error);
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray bytes;
    for (const QString& l : lines) {
        // Each line is encoded on its own and CR LF follows every line, the last included. An
        // empty list writes a zero-byte file.
        bytes += encode(l);
        bytes += "\r\n";
    }
    return writeFileAtomic(path, bytes, error);
}

bool appendToDescriptor(int fd, const QByteArray& bytes, const QString& path, QString* error)
{
    // The size before the write is the length to cut back to if the write stops partway.
    struct stat antes {};
    if (::fstat(fd, &antes) != 0) {
        const int err = errno;
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, systemReason(err));
        return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t r = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        // An interrupted write is retried from the same offset.
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) {
            // A write that returns 0 makes no progress, so it is reported as EIO.
            const int err = r < 0 ? errno : EIO;
            // The part that got in is cut off again, so the file ends where
            // it ended before; only when nothing else was appended since.
            struct stat ahora {};
            // Truncation happens only when the file grew by exactly what was written: with 100
            // bytes before and 40 written, the file must be 140 to be cut back to 100. Otherwise
            // another writer's data would be lost. A failing ftruncate other than EINTR is not
            // reported.
            if (written > 0 && ::fstat(fd, &ahora) == 0 && ahora.st_size == antes.st_size + written)
                while (::ftruncate(fd, antes.st_size) != 0 && errno == EINTR) {}
            if (error) *error = withError(QStringLiteral("No se puede escribir"), path, systemReason(err));
            return false;
        }
        written += r;
    }
    return true;
}

bool appendLines(const QString& path, const QStringList& lines, QString* error)
{
    QByteArray bytes;
    for (const QString& l : lines) {
        bytes += encode(l);
        bytes += "\r\n";
    }
    // With O_APPEND, every write lands at the current end of the file. A missing file is created
    // with mode 0666, less the umask.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int err = errno;
        if (error) *error = withError(QStringLiteral("No se puede abrir"), path, systemReason(err));
        return false;
    }
    bool ok = appendToDescriptor(fd, bytes, path, error);
    // A close failure is reported only when the write succeeded, so the first error stays in
    // `error`.
    if (::close(fd) != 0 && ok) {
        const int err = errno;
        if (error) *error = withError(QStringLiteral("No se puede escribir"), path, systemReason(err));
        ok = false;
    }
    return ok;
}

std::optional<QString> readAll(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = withError(QStringLiteral("No se puede abrir"), path, f.errorString());
        return std::nullopt;
    }
    // An empty file decodes to an empty string, and readLines() gives an empty list for it.
    return decode(f.readAll());
}

std::optional<QStringList> readLines(const QString& path, QString* error)
{
    const auto text = readAll(path, error);
    if (!text) return std::nullopt;
    QStringList lines;
    QString cur;
    const QString& t = *text;
    // CR LF counts as one line end, and a lone CR or LF as one each: "a\r\n\nb" gives "a", "",
    // "b".
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == u'\r' || c == u'\n') {
            lines << cur;
            cur.clear();
            if (c == u'\r' && i + 1 < t.size() && t[i + 1] == u'\n') ++i;
        } else {
            cur += c;
        }
    }
    // Text after the last line end becomes a final line, and a trailing line end adds no empty
    // line.
    if (!cur.isEmpty()) lines << cur;
    return lines;
}

} // namespace AnsiText

// `file` is non-null only from a successful open() until commit() or cancel(). `failed` stays set
// once any write comes up short.
struct AnsiWriter::Impl {
    QString path;
    std::unique_ptr<QSaveFile> file;
    bool failed = false;
};

AnsiWriter::AnsiWriter() : d(std::make_unique<Impl>()) {}
// Destroying the writer before commit() discards the temporary file.
AnsiWriter::~AnsiWriter() { cancel(); }

bool AnsiWriter::open(const QString& path, QString* error)
{
    // Opening again drops any file that was not committed.
    cancel();
    d->path = path;
    d->failed = false;
    d->file = std::make_unique<QSaveFile>(path);
    if (!d->file->open(QIODevice::WriteOnly)) {
        if (error) *error = withError(QStringLiteral("No se puede crear"), path, d->file->errorString());
        d->file.reset();
        return false;
    }
    return true;
}

bool AnsiWriter::isOpen() const { return d->file != nullptr; }

bool AnsiWriter::write(const QString& text)
{
    if (!d->file) return false;
    const QByteArray bytes = AnsiText::encode(text);
    // After one short write, every later write() returns false, even one that succeeds.
    if (d->file->write(bytes) != bytes.size()) d->failed = true;
    return !d->failed;
}

bool AnsiWriter::writeLine(const QString& line) { return write(line + QStringLiteral("\r\n")); }

bool AnsiWriter::commit(QString* error)
{
    if (!d->file) {
        if (error) *error = QStringLiteral("El archivo no está abierto");
        return false;
    }
    bool ok = !d->failed;
    if (ok) {
        ok = commitSaveFile(*d->file, d->path, error);
    } else {
        // A writer that failed never renames its file. The temporary file is dropped and the
        // file's last error is reported.
        d->file->cancelWriting();
        if (error) *error = withError(QStringLiteral("No se puede escribir"), d->path, d->file->errorString());
    }
    // The file is released on either outcome, so isOpen() becomes false and a second commit()
    // reports "no abierto".
    d->file.reset();
    return ok;
}

void AnsiWriter::cancel()
{
    // Does nothing when no file is open.
    if (d && d->file) {
        d->file->cancelWriting();
        d->file.reset();
    }
}

QString AnsiWriter::path() const { return d->path; }
