#include "platform/ado/SqliteBackend.h"

#include "platform/ado/DatabaseFiles.h"
#include "platform/ado/FechaServidor.h"
#include "platform/ado/RelojServidor.h"
#include "platform/ado/SelectListNames.h"
#include "platform/runtime/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace ADODB {

using detail::Column;
using detail::RecordsetData;
using detail::Storage;

namespace {

// The engine's count of its own memory takes a process-wide lock on every
// allocation it makes, and this program reads none of it: it is switched
// off before the engine starts (the setting only takes before then).
[[maybe_unused]] const int kSinCuentaDeMemoria = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

void ActualizaColaciones(sqlite3* db);
void ActualizaFechas(sqlite3* db);
void ActualizaDinero(sqlite3* db);
bool AseguraConversionDeDinero(sqlite3* db);
qint64 Entero(sqlite3* db, const char* sql);

// The file's version of this engine's forms (PRAGMA user_version): 1, date
// columns with their own collation; 2, every date in a date column in the
// one form the engine stores; 3, money columns converting what is written to them.
constexpr int kVersionColaciones = 1;
constexpr int kVersionFechas = 2;
constexpr int kVersionDinero = 3;

} // namespace

namespace {

const QString kJetSource = QStringLiteral("Microsoft JET Database Engine");

QString FromEngineText(const void* text, int bytes)
{
    return detail::TextFromUtf8(static_cast<const char*>(text), bytes);
}

// ---------------------------------------------------------------- collation

inline unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

int CompareCiAs(void*, int n1, const void* a, int n2, const void* b)
{
    const auto* p = static_cast<const unsigned char*>(a);
    const auto* q = static_cast<const unsigned char*>(b);
    while (n1 > 0 && p[n1 - 1] == ' ') --n1;
    while (n2 > 0 && q[n2 - 1] == ' ') --n2;
    const int m = n1 < n2 ? n1 : n2;
    int i = 0;
    if constexpr (std::endian::native == std::endian::little) {
        // Eight bytes at a time while both sides are plain ASCII: equal words
        // are passed over, words that differ are folded to lower case
        // together and the first byte still different decides.  A word with
        // a byte above 0x7F leaves the rest to the byte loop below, so the
        // result is the same as byte by byte.
        constexpr std::uint64_t unos = 0x0101010101010101ULL, altos = 0x8080808080808080ULL;
        auto minusculas = [](std::uint64_t w) {
            const std::uint64_t desdeA = w + unos * (0x80 - 'A');      // high bit: byte >= 'A'
            const std::uint64_t trasZ = w + unos * (0x80 - 'Z' - 1);   // high bit: byte > 'Z'
            return w | (((desdeA & ~trasZ) & altos) >> 2);             // + 0x20 on 'A'..'Z'
        };
        for (; i + 8 <= m; i += 8) {
            std::uint64_t x, y;
            std::memcpy(&x, p + i, 8);
            std::memcpy(&y, q + i, 8);
            if ((x | y) & altos) break;
            if (x == y) continue;
            const std::uint64_t d = minusculas(x) ^ minusculas(y);
            if (!d) continue;
            const int k = std::countr_zero(d) / 8;
            return AsciiLower(p[i + k]) < AsciiLower(q[i + k]) ? -1 : 1;
        }
    }
    for (; i < m; ++i) {
        const unsigned char x = p[i], y = q[i];
        if ((x | y) & 0x80) {
            const QString s1 = FromEngineText(p, n1);
            const QString s2 = FromEngineText(q, n2);
            const int r = s1.compare(s2, Qt::CaseInsensitive);
            return r < 0 ? -1 : (r > 0 ? 1 : 0);
        }
        const unsigned char lx = AsciiLower(x), ly = AsciiLower(y);
        if (lx != ly) return lx < ly ? -1 : 1;
    }
    return n1 == n2 ? 0 : (n1 < n2 ? -1 : 1);
}

// A text compared in a date column: a date in any form the server reads
// (the stored form first, the quickest to read).
bool TextoFecha(const void* p, int n, std::int64_t* ms)
{
    const char* s = static_cast<const char*>(p);
    if (n >= 8 && detail::ParseDateTimeText(s, n, ms)) {
        *ms = detail::AlTrescientosavo(*ms);   // a text is the datetime the server makes of it
        return true;
    }
    return detail::LeeFecha(s, n, ms);
}

// Date columns: two texts that read as dates compare as the dates they
// are, so that the day/month/year literals the program writes meet the
// "yyyy-MM-dd" values the engine stores, as the server converts them.  A
// total order: dates first, in time order (two forms of one instant are
// equal), then the texts that are no date, as text.
int CompareFechaCiAs(void* x, int n1, const void* a, int n2, const void* b)
{
    std::int64_t fa = 0, fb = 0;
    const bool esA = TextoFecha(a, n1, &fa);
    const bool esB = TextoFecha(b, n2, &fb);
    if (esA && esB) return fa < fb ? -1 : (fa > fb ? 1 : 0);
    if (esA != esB) return esA ? -1 : 1;
    return CompareCiAs(x, n1, a, n2, b);
}

// ---------------------------------------------------------------- functions

QString ArgText(sqlite3_value* v)
{
    return FromEngineText(sqlite3_value_text(v), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* c, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

// A value as the server makes it a date of `tipo`: a text in any form it
// reads, a number as days since 1900-01-01, an exact amount kept as text
// as that number.
detail::FalloFecha ValorAFecha(sqlite3_value* v, detail::TipoFecha tipo, std::int64_t* ms)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return detail::FechaDeNumero(double(sqlite3_value_int64(v)), tipo, ms);
    case SQLITE_FLOAT: return detail::FechaDeNumero(sqlite3_value_double(v), tipo, ms);
    case SQLITE_BLOB:
        if (const auto m = detail::TextToTenThousandths(static_cast<const char*>(sqlite3_value_blob(v)),
                                                        sqlite3_value_bytes(v)))
            return detail::FechaDeNumero(double(*m) / 10000.0, tipo, ms);
        return detail::FalloFecha::Formato;
    default: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        if (!s) return detail::FalloFecha::Formato;
        return detail::FechaDeTexto(s, sqlite3_value_bytes(v), tipo, ms);
    }
    }
}

void ResultadoErrorDeFecha(sqlite3_context* c, detail::FalloFecha fallo, detail::TipoFecha tipo)
{
    const QByteArray m = detail::ErrorDeFecha(fallo, tipo).Description.toUtf8();
    sqlite3_result_error(c, m.constData(), int(m.size()));
}

bool ArgDate(sqlite3_value* v, QDateTime* out)
{
    std::int64_t ms = 0;
    if (ValorAFecha(v, detail::TipoFecha::DateTime, &ms) != detail::FalloFecha::Ninguno) return false;
    *out = detail::MsecsToDateTime(ms);
    return true;
}

// TSQL_DATETIME(value) and its kin: what is written to a date column, in
// the one form the column keeps, or the server's error (nothing written).
template <detail::TipoFecha Tipo>
void FnAFecha(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    std::int64_t ms = 0;
    const detail::FalloFecha f = ValorAFecha(argv[0], Tipo, &ms);
    if (f != detail::FalloFecha::Ninguno) return ResultadoErrorDeFecha(c, f, Tipo);
    const QByteArray u = detail::TextoDeFecha(ms);
    sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// TSQL_FECHA_MAS(date, value) and TSQL_FECHA_MENOS(date, value): the server's
// date + value and date - value.  A number is days (its fraction the part of
// a day); any other value is made a date and counts as its days since
// 1900-01-01.  A result beyond the type's range is the server's overflow.
template <int Signo>
void FnFechaMasDias(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    constexpr detail::TipoFecha tipo = detail::TipoFecha::DateTime;
    std::int64_t ms = 0, delta = 0;
    detail::FalloFecha f = ValorAFecha(argv[0], tipo, &ms);
    if (f != detail::FalloFecha::Ninguno) return ResultadoErrorDeFecha(c, f, tipo);
    const int t = sqlite3_value_type(argv[1]);
    if (t == SQLITE_INTEGER || t == SQLITE_FLOAT) {
        const double dias = sqlite3_value_double(argv[1]);
        if (!std::isfinite(dias) || std::fabs(dias) > 1e8)
            return ResultadoErrorDeFecha(c, detail::FalloFecha::Desbordamiento, tipo);
        delta = std::llround(dias * 86400000.0);
    } else {
        std::int64_t otra = 0, origen = 0;
        f = ValorAFecha(argv[1], tipo, &otra);
        if (f != detail::FalloFecha::Ninguno) return ResultadoErrorDeFecha(c, f, tipo);
        detail::FechaDeNumero(0, tipo, &origen);
        delta = otra - origen;
    }
    ms += Signo * delta;
    if (detail::FechaDelTipo(&ms, tipo) != detail::FalloFecha::Ninguno)
        return ResultadoErrorDeFecha(c, detail::FalloFecha::Desbordamiento, tipo);
    const QByteArray u = detail::TextoDeFecha(ms);
    sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// TSQL_FECHA_OPERANDO(date): a date in arithmetic the store does not compute
// as the server does (a number plus a date, a date times something):
// refused, rather than computed on the number its text begins with.
void FnFechaOperando(sqlite3_context* c, int, sqlite3_value**)
{
    static const QByteArray m = QStringLiteral("la base local no calcula esta operación con una fecha; "
                                               "use DATEADD o DATEDIFF").toUtf8();
    sqlite3_result_error(c, m.constData(), int(m.size()));
}

// A stored value of a date column in the column's form when it reads as a
// date: a text in any form the server reads, a number as results read it
// (20261201, what an unseparated date literal became); else as it is.
void FnFechaGuardada(sqlite3_context* c, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int t = sqlite3_value_type(v);
    std::int64_t ms = 0;
    bool fecha = false;
    if (t == SQLITE_TEXT) {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
        fecha = s && detail::LeeFecha(s, sqlite3_value_bytes(v), &ms);
    } else if (t == SQLITE_INTEGER || (t == SQLITE_FLOAT && std::fabs(sqlite3_value_double(v)) < 1e15
                                       && std::trunc(sqlite3_value_double(v)) == sqlite3_value_double(v))) {
        const QByteArray n = QByteArray::number(qlonglong(t == SQLITE_INTEGER ? sqlite3_value_int64(v)
                                                                              : qlonglong(sqlite3_value_double(v))));
        fecha = detail::ParseDateTimeText(n.constData(), int(n.size()), &ms);
    }
    if (!fecha) return sqlite3_result_value(c, v);
    const QByteArray u = detail::TextoDeFecha(ms);
    sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void FnLen(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    const auto* s = sqlite3_value_text(argv[0]);
    int n = sqlite3_value_bytes(argv[0]);
    while (n > 0 && s[n - 1] == ' ') --n;
    sqlite3_int64 chars = 0;
    for (int i = 0; i < n; ++i)
        if ((s[i] & 0xC0) != 0x80) ++chars;
    sqlite3_result_int64(c, chars);
}

void FnGetDate(sqlite3_context* c, int, sqlite3_value**)
{
    ResultText(c, detail::DateTimeToText(AhoraServidor()));
}

void FnCharIndex(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    const QString needle = ArgText(argv[0]);
    const QString hay = ArgText(argv[1]);
    qsizetype from = argc > 2 ? qsizetype(sqlite3_value_int64(argv[2])) - 1 : 0;
    if (from < 0) from = 0;
    if (needle.isEmpty()) return sqlite3_result_int64(c, 0);
    sqlite3_result_int64(c, hay.indexOf(needle, from, Qt::CaseInsensitive) + 1);
}

void FnUpper(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    ResultText(c, ArgText(argv[0]).toUpper());
}

void FnLower(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(c);
    ResultText(c, ArgText(argv[0]).toLower());
}

void FnLeft(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    ResultText(c, ArgText(argv[0]).left(qsizetype(qMax<sqlite3_int64>(0, sqlite3_value_int64(argv[1])))));
}

void FnRight(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    ResultText(c, ArgText(argv[0]).right(qsizetype(qMax<sqlite3_int64>(0, sqlite3_value_int64(argv[1])))));
}

void FnReplicate(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    const qsizetype n = qsizetype(std::clamp<long long>(sqlite3_value_int64(argv[1]), 0LL, 8000LL));
    ResultText(c, ArgText(argv[0]).repeated(n));
}

void FnSpace(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(1, argv)) return sqlite3_result_null(c);
    ResultText(c, QString(qsizetype(std::clamp<long long>(sqlite3_value_int64(argv[0]), 0LL, 8000LL)), QLatin1Char(' ')));
}

void FnDatePart(sqlite3_context* c, int argc, sqlite3_value** argv, const QString& part, int dateArg)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    QDateTime d;
    if (!ArgDate(argv[dateArg], &d))
        return sqlite3_result_error(c, "Error de conversión al convertir una cadena de caracteres en fecha y/u hora.", -1);
    const QString p = part.toLower();
    long long v = 0;
    if (p == QLatin1String("year") || p == QLatin1String("yy") || p == QLatin1String("yyyy")) v = d.date().year();
    else if (p == QLatin1String("month") || p == QLatin1String("mm") || p == QLatin1String("m")) v = d.date().month();
    else if (p == QLatin1String("day") || p == QLatin1String("dd") || p == QLatin1String("d")) v = d.date().day();
    else if (p == QLatin1String("hour") || p == QLatin1String("hh")) v = d.time().hour();
    else if (p == QLatin1String("minute") || p == QLatin1String("mi") || p == QLatin1String("n")) v = d.time().minute();
    else if (p == QLatin1String("second") || p == QLatin1String("ss") || p == QLatin1String("s")) v = d.time().second();
    else if (p == QLatin1String("weekday") || p == QLatin1String("dw")) v = d.date().dayOfWeek() % 7 + 1;
    else if (p == QLatin1String("dayofyear") || p == QLatin1String("dy")) v = d.date().dayOfYear();
    else return sqlite3_result_error(c, "Se especificó un parámetro 1 no válido para datepart.", -1);
    sqlite3_result_int64(c, v);
}

void FnYear(sqlite3_context* c, int argc, sqlite3_value** argv) { FnDatePart(c, argc, argv, QStringLiteral("year"), 0); }
void FnMonth(sqlite3_context* c, int argc, sqlite3_value** argv) { FnDatePart(c, argc, argv, QStringLiteral("month"), 0); }
void FnDay(sqlite3_context* c, int argc, sqlite3_value** argv) { FnDatePart(c, argc, argv, QStringLiteral("day"), 0); }
void FnDatePartSql(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    FnDatePart(c, argc, argv, ArgText(argv[0]), 1);
}

void FnDateAdd(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    QDateTime d;
    if (!ArgDate(argv[2], &d))
        return sqlite3_result_error(c, "Error de conversión al convertir una cadena de caracteres en fecha y/u hora.", -1);
    const QString p = ArgText(argv[0]).toLower();
    const qint64 n = sqlite3_value_int64(argv[1]);
    if (p == QLatin1String("year") || p == QLatin1String("yy") || p == QLatin1String("yyyy")) d = d.addYears(int(n));
    else if (p == QLatin1String("month") || p == QLatin1String("mm") || p == QLatin1String("m")) d = d.addMonths(int(n));
    else if (p == QLatin1String("day") || p == QLatin1String("dd") || p == QLatin1String("d")) d = d.addDays(n);
    else if (p == QLatin1String("hour") || p == QLatin1String("hh")) d = d.addSecs(n * 3600);
    else if (p == QLatin1String("minute") || p == QLatin1String("mi") || p == QLatin1String("n")) d = d.addSecs(n * 60);
    else if (p == QLatin1String("second") || p == QLatin1String("ss") || p == QLatin1String("s")) d = d.addSecs(n);
    else return sqlite3_result_error(c, "Se especificó un parámetro 1 no válido para dateadd.", -1);
    ResultText(c, detail::DateTimeToText(d));
}

void FnDateDiff(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    QDateTime a, b;
    if (!ArgDate(argv[1], &a) || !ArgDate(argv[2], &b))
        return sqlite3_result_error(c, "Error de conversión al convertir una cadena de caracteres en fecha y/u hora.", -1);
    const QString p = ArgText(argv[0]).toLower();
    long long v = 0;
    if (p == QLatin1String("year") || p == QLatin1String("yy") || p == QLatin1String("yyyy")) v = b.date().year() - a.date().year();
    else if (p == QLatin1String("month") || p == QLatin1String("mm") || p == QLatin1String("m"))
        v = (b.date().year() - a.date().year()) * 12LL + b.date().month() - a.date().month();
    else if (p == QLatin1String("day") || p == QLatin1String("dd") || p == QLatin1String("d")) v = a.date().daysTo(b.date());
    else {
        const qint64 secs = detail::DateTimeToMsecs(b) / 1000 - detail::DateTimeToMsecs(a) / 1000;
        if (p == QLatin1String("hour") || p == QLatin1String("hh")) v = secs / 3600;
        else if (p == QLatin1String("minute") || p == QLatin1String("mi") || p == QLatin1String("n")) v = secs / 60;
        else if (p == QLatin1String("second") || p == QLatin1String("ss") || p == QLatin1String("s")) v = secs;
        else return sqlite3_result_error(c, "Se especificó un parámetro 1 no válido para datediff.", -1);
    }
    sqlite3_result_int64(c, v);
}

// SUM and TOTAL, exact for amounts: integers add as integers (an overflow is
// the engine's own error), and while every value is an amount to the
// ten-thousandth (an integer, a number a money column holds, an exact amount
// kept as text) they add in ten-thousandths, so that a sum of money is exact
// to the fourth decimal however many rows it adds.  The result is a number
// where the engine's floating point holds it exactly, else its exact text.
// Any other value (a measure with more decimals) makes the sum a compensated
// floating-point one, as the engine's own.
struct Suma {
    std::int64_t entero;      // the sum while every value is an integer
    std::int64_t diez;        // the sum in ten-thousandths while exact
    double kahan, compensa;   // the floating-point sum
    bool hay, conFraccion, desbordeEntero, inexacta;
};

void SumaPaso(sqlite3_context* c, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    const int t = sqlite3_value_type(v);
    if (t == SQLITE_NULL) return;
    auto* s = static_cast<Suma*>(sqlite3_aggregate_context(c, sizeof(Suma)));
    if (!s) return sqlite3_result_error_nomem(c);
    s->hay = true;
    double d = 0;
    std::optional<std::int64_t> m;
    if (t == SQLITE_INTEGER) {
        const std::int64_t i = sqlite3_value_int64(v);
        if (__builtin_add_overflow(s->entero, i, &s->entero)) s->desbordeEntero = true;
        m = detail::IntegerToTenThousandths(i);
        d = double(i);
    } else {
        s->conFraccion = true;
        if (t == SQLITE_FLOAT) {
            d = sqlite3_value_double(v);
            if (const auto r = detail::RealToTenThousandths(d); r && double(*r) / 10000.0 == d) m = r;
        } else {
            m = detail::TextToTenThousandths(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                                             sqlite3_value_bytes(v));
            d = m ? double(*m) / 10000.0 : sqlite3_value_double(v);
        }
    }
    if (!m || __builtin_add_overflow(s->diez, *m, &s->diez)) s->inexacta = true;
    // Kahan-Babuska-Neumaier.
    const double suma = s->kahan + d;
    s->compensa += std::fabs(s->kahan) >= std::fabs(d) ? (s->kahan - suma) + d : (d - suma) + s->kahan;
    s->kahan = suma;
}

void SumaFin(sqlite3_context* c, bool total)
{
    const auto* s = static_cast<Suma*>(sqlite3_aggregate_context(c, 0));
    if (!s || !s->hay) return total ? sqlite3_result_double(c, 0.0) : sqlite3_result_null(c);
    if (!s->conFraccion && !total) {
        if (s->desbordeEntero) return sqlite3_result_error(c, "integer overflow", -1);
        return sqlite3_result_int64(c, s->entero);
    }
    if (!s->inexacta) {
        if (detail::FormaGuardada(s->diez) != detail::FormaDinero::Fuera)
            return sqlite3_result_double(c, double(s->diez) / 10000.0);
        const QByteArray u = detail::TenThousandthsToText(s->diez).toLatin1();
        return sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    sqlite3_result_double(c, s->kahan + s->compensa);
}

void SumaFinSum(sqlite3_context* c) { SumaFin(c, false); }
void SumaFinTotal(sqlite3_context* c) { SumaFin(c, true); }

// OBJECT_ID('[dbo.]name'): an id for a table, view or trigger, else NULL.
void FnObjectId(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) return sqlite3_result_null(c);
    QString name = ArgText(argv[0]);
    if (name.startsWith(QLatin1String("dbo."), Qt::CaseInsensitive)) name = name.mid(4);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(sqlite3_context_db_handle(c),
                           "SELECT rowid FROM sqlite_master WHERE lower(name) = lower(?1)", -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return sqlite3_result_null(c);
    }
    const QByteArray u = name.toUtf8();
    sqlite3_bind_text(st, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) sqlite3_result_int64(c, sqlite3_column_int64(st, 0));
    else sqlite3_result_null(c);
    sqlite3_finalize(st);
}

// CONVERT('TYPE', value [, style])
void FnConvert(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(c);
    const QString type = ArgText(argv[0]).toUpper();
    const int style = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    sqlite3_value* v = argv[1];
    const int vt = sqlite3_value_type(v);
    if (type.contains(QLatin1String("CHAR")) || type == QLatin1String("TEXT") || type == QLatin1String("NTEXT")) {
        QDateTime d;
        if (vt == SQLITE_TEXT && argc > 2 && ArgDate(v, &d)) {
            QString f;
            switch (style) {
            case 103: f = QStringLiteral("dd/MM/yyyy"); break;
            case 3: f = QStringLiteral("dd/MM/yy"); break;
            case 101: f = QStringLiteral("MM/dd/yyyy"); break;
            case 102: f = QStringLiteral("yyyy.MM.dd"); break;
            case 108: f = QStringLiteral("HH:mm:ss"); break;
            case 112: f = QStringLiteral("yyyyMMdd"); break;
            case 120: f = QStringLiteral("yyyy-MM-dd HH:mm:ss"); break;
            default: f = QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"); break;
            }
            return ResultText(c, d.toString(f));
        }
        if (vt == SQLITE_FLOAT) {
            return ResultText(c, QString::number(sqlite3_value_double(v), 'f', 2));
        }
        return sqlite3_result_value(c, v);
    }
    if (type == QLatin1String("INT") || type == QLatin1String("INTEGER") || type == QLatin1String("BIGINT")
        || type == QLatin1String("SMALLINT") || type == QLatin1String("TINYINT") || type == QLatin1String("BIT")) {
        if (vt == SQLITE_INTEGER) return sqlite3_result_int64(c, sqlite3_value_int64(v));
        if (vt == SQLITE_FLOAT) return sqlite3_result_int64(c, sqlite3_int64(std::trunc(sqlite3_value_double(v))));
        bool ok = false;
        const QString s = ArgText(v);
        QString t = s;
        while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        const qlonglong n = t.isEmpty() ? 0 : t.toLongLong(&ok);
        if (!ok && !t.isEmpty()) {
            const QByteArray m = QStringLiteral("Error de conversión al convertir el valor varchar '%1' al tipo de datos int.")
                                     .arg(s).toUtf8();
            return sqlite3_result_error(c, m.constData(), int(m.size()));
        }
        return sqlite3_result_int64(c, n);
    }
    if (const auto tipo = detail::TipoFechaDeclarado(type)) {
        std::int64_t ms = 0;
        const detail::FalloFecha f = ValorAFecha(v, *tipo, &ms);
        if (f != detail::FalloFecha::Ninguno) return ResultadoErrorDeFecha(c, f, *tipo);
        const QByteArray u = detail::TextoDeFecha(ms);
        return sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    // decimal, numeric, money, float, real
    if (vt == SQLITE_INTEGER || vt == SQLITE_FLOAT) return sqlite3_result_value(c, v);
    bool ok = false;
    const double d = ArgText(v).trimmed().toDouble(&ok);
    if (!ok) {
        const QByteArray m = QStringLiteral("Error al convertir el tipo de datos varchar a numeric.").toUtf8();
        return sqlite3_result_error(c, m.constData(), int(m.size()));
    }
    sqlite3_result_double(c, d);
}

// TSQL_DINERO(value [, small]): `value` as a money column keeps it, as the
// server converts what a statement writes to money (half away from zero at
// the fourth decimal, a text in the plain form, an empty text 0): a whole
// amount as an integer, one with a fraction as the number nearest to it.
// Beyond the money range (smallmoney's when `small` is 1), or with a
// fraction beyond what the store keeps, it is an overflow; a text that is no
// amount, a conversion error.  Every write to a money column goes through it.
const char* const kDesbordeDinero = "Error de desbordamiento aritmético al convertir expression al tipo de datos money.";
const char* const kTextoNoDinero =
    "No se puede convertir un valor char al tipo money. El valor char tiene una sintaxis incorrecta.";

void FnDinero(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    std::optional<std::int64_t> m;
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return sqlite3_result_null(c);
    case SQLITE_INTEGER: m = detail::IntegerToTenThousandths(sqlite3_value_int64(v)); break;
    case SQLITE_FLOAT: m = detail::RealToTenThousandths(sqlite3_value_double(v)); break;
    case SQLITE_BLOB:   // an amount a file written before kept as its text
        m = detail::TextToTenThousandths(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        if (!m) return sqlite3_result_error(c, kTextoNoDinero, -1);
        break;
    default: {
        QString t = ArgText(v);
        while (t.startsWith(QLatin1Char(' '))) t.remove(0, 1);
        while (t.endsWith(QLatin1Char(' '))) t.chop(1);
        if (t.isEmpty()) {
            m = 0;
            break;
        }
        const auto partes = NumberText::ReadNumber(t, u'.', QChar());
        if (!partes) return sqlite3_result_error(c, kTextoNoDinero, -1);
        m = NumberText::TenThousandths(*partes, NumberText::Tie::AwayFromZero);
        break;
    }
    }
    const bool pequeno = argc > 1 && sqlite3_value_int(argv[1]) == 1;
    if (!m || detail::FormaGuardada(*m) == detail::FormaDinero::Fuera
        || (pequeno && (*m > std::numeric_limits<std::int32_t>::max() || *m < std::numeric_limits<std::int32_t>::min())))
        return sqlite3_result_error(c, kDesbordeDinero, -1);
    if (*m % 10000 == 0) return sqlite3_result_int64(c, *m / 10000);
    sqlite3_result_double(c, double(*m) / 10000.0);
}

// TSQL_IMPORTE(value): a computed amount (money arithmetic, a sum) as the
// server compares, groups and orders it: exact to the fourth decimal, so
// that 10.1 * 3 is 30.3 and a sum kept as its exact text orders among the
// numbers.  The amount to the ten-thousandth, a whole one as an integer;
// anything that is no amount (NULL, a text, beyond the money range) as it is.
void FnImporte(sqlite3_context* c, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[0];
    std::optional<std::int64_t> m;
    switch (sqlite3_value_type(v)) {
    case SQLITE_FLOAT: m = detail::RealToTenThousandths(sqlite3_value_double(v)); break;
    case SQLITE_TEXT:
        m = detail::TextToTenThousandths(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
        break;
    default: break;
    }
    if (!m) return sqlite3_result_value(c, v);
    if (*m % 10000 == 0) return sqlite3_result_int64(c, *m / 10000);
    sqlite3_result_double(c, detail::ImporteComoNumero(*m));
}

// ---------------------------------------------------------------- typed operators

// A value as an amount in ten-thousandths, as the server converts it to
// money; nothing for a text that is no amount.
std::optional<std::int64_t> ValorADiezmilesimos(sqlite3_value* v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return detail::IntegerToTenThousandths(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return detail::RealToTenThousandths(sqlite3_value_double(v));
    case SQLITE_BLOB:
        return detail::TextToTenThousandths(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
    default: {
        const auto partes = NumberText::ReadNumber(ArgText(v).trimmed(), u'.', QChar());
        if (!partes) return std::nullopt;
        return NumberText::TenThousandths(*partes, NumberText::Tie::AwayFromZero);
    }
    }
}

// An amount as a money column keeps it: whole, an integer; else the number.
void ResultadoImporte(sqlite3_context* c, std::int64_t m)
{
    if (m % 10000 == 0) return sqlite3_result_int64(c, m / 10000);
    sqlite3_result_double(c, detail::ImporteComoNumero(m));
}

const char* const kDivisionPorCero = "Se encontró un error de división entre cero.";

void ErrorDeConversion(sqlite3_context* c, sqlite3_value* texto, const char* tipo)
{
    const QByteArray m = QStringLiteral("Error de conversión al convertir el valor varchar '%1' al tipo de datos %2.")
                             .arg(ArgText(texto), QLatin1String(tipo))
                             .toUtf8();
    sqlite3_result_error(c, m.constData(), int(m.size()));
}

// A text made the number it reads as, for arithmetic with a number.
bool TextoANumero(sqlite3_value* v, bool* entero, std::int64_t* i, double* d)
{
    const QString s = ArgText(v).trimmed();
    bool ok = false;
    *i = s.toLongLong(&ok);
    if (ok) {
        *entero = true;
        return true;
    }
    *d = s.toDouble(&ok);
    *entero = false;
    return ok;
}

// TSQL_SUMA(a, b): the server's a + b where the type of one of them is only
// known from its value: two texts concatenate; a text and a number add, the
// text read as a number (or the server's conversion error); two numbers add.
void FnSuma(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    const int ta = sqlite3_value_type(argv[0]), tb = sqlite3_value_type(argv[1]);
    const bool textoA = ta == SQLITE_TEXT, textoB = tb == SQLITE_TEXT;
    if (textoA && textoB) {
        QByteArray u(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
        u.append(reinterpret_cast<const char*>(sqlite3_value_text(argv[1])), sqlite3_value_bytes(argv[1]));
        return sqlite3_result_text(c, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    bool entero[2];
    std::int64_t i[2];
    double d[2];
    for (int k = 0; k < 2; ++k) {
        sqlite3_value* v = argv[k];
        const int t = sqlite3_value_type(v);
        if (t == SQLITE_INTEGER) {
            entero[k] = true;
            i[k] = sqlite3_value_int64(v);
        } else if (t == SQLITE_FLOAT) {
            entero[k] = false;
            d[k] = sqlite3_value_double(v);
        } else if (!TextoANumero(v, &entero[k], &i[k], &d[k])) {
            const bool otroEntero = sqlite3_value_type(argv[1 - k]) == SQLITE_INTEGER;
            return ErrorDeConversion(c, v, otroEntero ? "int" : "float");
        }
    }
    std::int64_t r = 0;
    if (entero[0] && entero[1] && !__builtin_add_overflow(i[0], i[1], &r)) return sqlite3_result_int64(c, r);
    sqlite3_result_double(c, (entero[0] ? double(i[0]) : d[0]) + (entero[1] ? double(i[1]) : d[1]));
}

// TSQL_COCIENTE(a, b, clase): the server's a / b for the class of its
// operands' types: 0 integers (the quotient cut toward zero), 1 money (to
// the ten-thousandth, half away from zero), 2 floating point, -1 as the
// values come (integers as integers).  By zero it is the server's error 8134.
void FnCociente(sqlite3_context* c, int, sqlite3_value** argv)
{
    if (AnyNull(2, argv)) return sqlite3_result_null(c);
    sqlite3_value* a = argv[0];
    sqlite3_value* b = argv[1];
    const int clase = sqlite3_value_int(argv[2]);
    if (sqlite3_value_double(b) == 0 && sqlite3_value_int64(b) == 0)
        return sqlite3_result_error(c, kDivisionPorCero, -1);
    const bool enteros = sqlite3_value_numeric_type(a) == SQLITE_INTEGER && sqlite3_value_numeric_type(b) == SQLITE_INTEGER;
    if (clase == 1) {
        const auto ma = ValorADiezmilesimos(a);
        if (!ma) return ErrorDeConversion(c, a, "money");
        const long double q = sqlite3_value_numeric_type(b) == SQLITE_INTEGER
                                  ? (long double)*ma / (long double)sqlite3_value_int64(b)
                                  : (long double)*ma / (long double)sqlite3_value_double(b);
        if (!(std::fabs(q) < 9.2e18L)) return sqlite3_result_error(c, kDesbordeDinero, -1);
        return ResultadoImporte(c, std::int64_t(std::llroundl(q)));
    }
    if ((clase == 0 || clase == -1) && enteros) {
        const std::int64_t x = sqlite3_value_int64(a), y = sqlite3_value_int64(b);
        if (y == -1) return sqlite3_result_int64(c, x == std::numeric_limits<std::int64_t>::min() ? x : -x);
        return sqlite3_result_int64(c, x / y);
    }
    sqlite3_result_double(c, sqlite3_value_double(a) / sqlite3_value_double(b));
}

// An amount in ten-thousandths rounded to `decimales` (0 to 4), half away from zero.
std::int64_t RedondeaDiezmilesimos(std::int64_t m, int decimales)
{
    std::int64_t paso = 1;
    for (int k = decimales; k < 4; ++k) paso *= 10;
    if (paso == 1) return m;
    const std::int64_t resto = m % paso;
    m -= resto;
    if (2 * (resto < 0 ? -resto : resto) >= paso) m += resto < 0 ? -paso : paso;
    return m;
}

const char* const kDesbordeTexto = "Error de desbordamiento aritmético al convertir expression al tipo de datos varchar.";

// TSQL_TEXTO_DINERO(largo, value [, style]): money as the server writes it
// in a text: two decimals, half away from zero (style 1 with thousands
// separators, style 2 four decimals); longer than `largo` (0: no limit) is
// the server's overflow.
void FnTextoDinero(sqlite3_context* c, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) return sqlite3_result_null(c);
    const auto m = ValorADiezmilesimos(argv[1]);
    if (!m) return ErrorDeConversion(c, argv[1], "money");
    const int estilo = argc > 2 ? sqlite3_value_int(argv[2]) : 0;
    const int decimales = estilo == 2 ? 4 : 2;
    const std::int64_t r = RedondeaDiezmilesimos(*m, decimales);
    const bool negativo = r < 0;
    const std::uint64_t u = negativo ? std::uint64_t(0) - std::uint64_t(r) : std::uint64_t(r);
    QString entera = QString::number(u / 10000);
    if (estilo == 1)
        for (qsizetype p = entera.size() - 3; p > 0; p -= 3) entera.insert(p, QLatin1Char(','));
    QString fraccion = QStringLiteral("%1").arg(u % 10000, 4, 10, QLatin1Char('0')).left(decimales);
    const QString texto = (negativo ? QStringLiteral("-") : QString()) + entera + QLatin1Char('.') + fraccion;
    const int largo = sqlite3_value_int(argv[0]);
    if (largo > 0 && texto.size() > largo) return sqlite3_result_error(c, kDesbordeTexto, -1);
    ResultText(c, texto);
}

// TSQL_DECIMAL(escala, value): a number as the server converts it to
// decimal(p, escala): half away from zero at that scale; a text that is no
// number, the server's conversion error.
void FnDecimal(sqlite3_context* c, int, sqlite3_value** argv)
{
    sqlite3_value* v = argv[1];
    if (sqlite3_value_type(v) == SQLITE_NULL) return sqlite3_result_null(c);
    const int escala = sqlite3_value_int(argv[0]);
    if (escala > 4) {
        if (sqlite3_value_numeric_type(v) == SQLITE_TEXT) return ErrorDeConversion(c, v, "numeric");
        const double p = std::pow(10.0, escala);
        return sqlite3_result_double(c, std::round(sqlite3_value_double(v) * p) / p);
    }
    const auto m = ValorADiezmilesimos(v);
    if (!m) return ErrorDeConversion(c, v, "numeric");
    const std::int64_t r = RedondeaDiezmilesimos(*m, escala);
    if (escala == 0) return sqlite3_result_int64(c, r / 10000);
    sqlite3_result_double(c, double(r) / 10000.0);
}

// The engine's own error for a money overflow found while reading a
// result, so that it is told as the one a statement raises: its code.
int DesbordeDeDinero(sqlite3* db)
{
    const int rc = sqlite3_exec(db, "SELECT TSQL_DINERO(1e400)", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

// ---------------------------------------------------------------- types

struct DeclType {
    long type = adVarWChar;
    long size = 0;
    long precision = 0;
    long scale = 0;
    Storage storage = Storage::Variant;
};

DeclType FromDecl(const char* decl)
{
    DeclType t;
    if (!decl || !*decl) return t;
    QByteArray d = QByteArray(decl).toUpper().trimmed();
    QByteArray base = d;
    QList<QByteArray> args;
    const qsizetype open = d.indexOf('(');
    if (open >= 0) {
        base = d.left(open).trimmed();
        const qsizetype close = d.indexOf(')', open);
        args = d.mid(open + 1, (close < 0 ? d.size() : close) - open - 1).split(',');
    }
    const long a0 = args.size() > 0 ? args[0].trimmed().toLong() : 0;
    const bool isMax = args.size() > 0 && args[0].trimmed() == "MAX";
    auto set = [&](long type, long size, Storage st) { t.type = type; t.size = size; t.storage = st; };
    if (base == "INT" || base == "INTEGER") { set(adInteger, 4, Storage::Int); t.precision = 10; }
    else if (base == "SMALLINT") { set(adSmallInt, 2, Storage::Int); t.precision = 5; }
    else if (base == "TINYINT") { set(adUnsignedTinyInt, 1, Storage::Int); t.precision = 3; }
    else if (base == "BIGINT") { set(adBigInt, 8, Storage::Int); t.precision = 19; }
    else if (base == "BIT") set(adBoolean, 2, Storage::Int);
    else if (base == "MONEY") { set(adCurrency, 8, Storage::Money); t.precision = 19; t.scale = 4; }
    else if (base == "SMALLMONEY") { set(adCurrency, 4, Storage::Money); t.precision = 10; t.scale = 4; }
    else if (base == "DECIMAL" || base == "NUMERIC") {
        t.precision = args.size() > 0 ? a0 : 18;
        t.scale = args.size() > 1 ? args[1].trimmed().toLong() : 0;
        set(adNumeric, 19, t.scale <= 4 ? Storage::Money : Storage::Real);
    }
    else if (base == "FLOAT" || base == "DOUBLE" || base == "DOUBLE PRECISION") { set(adDouble, 8, Storage::Real); t.precision = 15; }
    else if (base == "REAL") { set(adSingle, 4, Storage::Real); t.precision = 7; }
    else if (base == "DATETIME" || base == "SMALLDATETIME" || base == "DATETIME2") set(adDBTimeStamp, 16, Storage::DateTime);
    else if (base == "DATE") set(adDBDate, 6, Storage::DateTime);
    else if (base == "CHAR" || base == "CHARACTER") set(adChar, args.isEmpty() ? 1 : a0, Storage::Text);
    else if (base == "NCHAR") set(adWChar, args.isEmpty() ? 1 : a0, Storage::Text);
    else if (base == "VARCHAR") {
        if (isMax) set(adLongVarChar, 2147483647, Storage::Text); else set(adVarChar, args.isEmpty() ? 1 : a0, Storage::Text);
    }
    else if (base == "NVARCHAR") {
        if (isMax) set(adLongVarWChar, 1073741823, Storage::Text); else set(adVarWChar, args.isEmpty() ? 1 : a0, Storage::Text);
    }
    else if (base == "TEXT") set(adLongVarChar, 2147483647, Storage::Text);
    else if (base == "NTEXT") set(adLongVarWChar, 1073741823, Storage::Text);
    else if (base == "UNIQUEIDENTIFIER") set(adGUID, 16, Storage::Text);
    else if (base == "VARBINARY" || base == "BLOB") set(adVarBinary, isMax ? 2147483647 : a0, Storage::Variant);
    else if (base == "BINARY") set(adBinary, a0, Storage::Variant);
    else if (base == "IMAGE") set(adLongVarBinary, 2147483647, Storage::Variant);
    return t;
}

QVariant ValueOf(sqlite3_stmt* st, int c)
{
    switch (sqlite3_column_type(st, c)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(st, c)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st, c));
    case SQLITE_TEXT:
        return QVariant(FromEngineText(sqlite3_column_text(st, c), sqlite3_column_bytes(st, c)));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(st, c);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(st, c)));
    }
    default: return {};
    }
}

// Columns without a declared type (expressions) take the kind of their
// first non-null value.
void Settle(Column& col, int sqliteType)
{
    Storage s = Storage::Variant;
    switch (sqliteType) {
    case SQLITE_INTEGER: s = Storage::Int; col.info.type = adInteger; col.info.definedSize = 4; break;
    case SQLITE_FLOAT: s = Storage::Real; col.info.type = adDouble; col.info.definedSize = 8; break;
    case SQLITE_TEXT: s = Storage::Text; col.info.type = adVarWChar; col.info.definedSize = 4000; break;
    case -SQLITE_TEXT:   // an expression over a datetime column (MAX(fecha))
        s = Storage::DateTime; col.info.type = adDBTimeStamp; col.info.definedSize = 16; break;
    default: col.info.type = adVarBinary; break;
    }
    const std::size_t n = col.nulls.size();
    col.variants.clear();
    col.storage = s;
    col.fillNulls(n);
}

// An amount in the form a money column keeps it (detail::FormaGuardada).
int BindMoney(sqlite3_stmt* st, int i, std::int64_t m)
{
    switch (detail::FormaGuardada(m)) {
    case detail::FormaDinero::Entero: return sqlite3_bind_int64(st, i, m / 10000);
    case detail::FormaDinero::Real: return sqlite3_bind_double(st, i, double(m) / 10000.0);
    case detail::FormaDinero::Fuera: break;   // a file written before keeps it as text
    }
    const QByteArray u = detail::TenThousandthsToText(m).toLatin1();
    return sqlite3_bind_blob(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

int BindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return sqlite3_bind_null(st, i);
    if (v.metaType() == QMetaType::fromType<detail::Diezmilesimos>())
        return BindMoney(st, i, v.value<detail::Diezmilesimos>().valor);
    switch (v.typeId()) {
    case QMetaType::Bool: return sqlite3_bind_int64(st, i, v.toBool() ? 1 : 0);
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short:
    case QMetaType::Long: case QMetaType::Char: case QMetaType::UChar: case QMetaType::UShort:
        return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::Double: case QMetaType::Float: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::QDateTime: {
        const QByteArray u = detail::DateTimeToText(v.toDateTime()).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QDate: {
        const QByteArray u = detail::DateTimeToText(v.toDate().startOfDay()).toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        return sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray u = v.toString().toUtf8();
        return sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
    }
    }
}

bool Matches(const QVariantList& r, int i, const QString& value)
{
    if (i >= r.size() || !r[i].isValid() || r[i].toString().isEmpty()) return true;
    return r[i].toString().compare(value, Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------- errors

Error SqliteBackend::MapError(int code, const QString& message, const QString& path)
{
    Error e;
    e.Source = kSqlServerSource;
    e.Number = E_FAIL;
    const int primary = code & 0xff;
    static const QRegularExpression nearRx(QStringLiteral("near \"(.*)\": syntax error"));
    auto after = [&](const char* prefix) {
        const qsizetype p = message.indexOf(QLatin1String(prefix));
        return p < 0 ? QString() : message.mid(p + qsizetype(std::strlen(prefix))).trimmed();
    };
    auto set = [&](long number, long native, const char* state, const QString& text) {
        e.Number = number;
        e.NativeError = native;
        e.SQLState = QLatin1String(state);
        e.Description = text;
    };
    if (primary == SQLITE_CONSTRAINT) {
        if (code == SQLITE_CONSTRAINT_PRIMARYKEY || code == SQLITE_CONSTRAINT_UNIQUE
            || message.contains(QLatin1String("UNIQUE constraint failed"))) {
            const QString cols = after("constraint failed:");
            const QString table = cols.section(QLatin1Char('.'), 0, 0);
            set(DB_E_INTEGRITYVIOLATION, 2627, "23000",
                QStringLiteral("Infracción de la restricción PRIMARY KEY 'PK_%1'. No se puede insertar una clave duplicada en el objeto 'dbo.%1'.")
                    .arg(table));
        } else if (code == SQLITE_CONSTRAINT_NOTNULL || message.contains(QLatin1String("NOT NULL constraint failed"))) {
            const QString cols = after("constraint failed:");
            set(DB_E_INTEGRITYVIOLATION, 515, "23000",
                QStringLiteral("No se puede insertar el valor NULL en la columna '%1', tabla '%2'; la columna no "
                               "admite valores NULL. Error de INSERT.")
                    .arg(cols.section(QLatin1Char('.'), 1), cols.section(QLatin1Char('.'), 0, 0)));
        } else if (message.contains(QLatin1String("CHECK constraint failed: len_"))) {
            set(DB_E_DATAOVERFLOW, 8152, "22001", QStringLiteral("Los datos de cadena o binarios se truncarían."));
        } else {
            const QString name = after("constraint failed:");
            set(DB_E_INTEGRITYVIOLATION, 547, "23000",
                QStringLiteral("La instrucción entró en conflicto con la restricción %1 \"%2\".")
                    .arg(code == SQLITE_CONSTRAINT_FOREIGNKEY ? QStringLiteral("FOREIGN KEY")
                                                              : QStringLiteral("CHECK"),
                         name.isEmpty() ? message : name));
        }
    } else if (message.startsWith(QLatin1String("no such table:"))) {
        QString name = after("no such table:");
        if (name.startsWith(QLatin1String("main."))) name = name.mid(5);
        set(DB_E_NOTABLE, 208, "42S02", QStringLiteral("El nombre de objeto '%1' no es válido.").arg(name));
    } else if (message.startsWith(QLatin1String("no such column:"))) {
        set(DB_E_ERRORSINCOMMAND, 207, "42S22", QStringLiteral("El nombre de columna '%1' no es válido.").arg(after("no such column:")));
    } else if (message.contains(QLatin1String("syntax error")) || message.startsWith(QLatin1String("incomplete input"))) {
        const auto m = nearRx.match(message);
        set(DB_E_ERRORSINCOMMAND, 102, "42000",
            QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(m.hasMatch() ? m.captured(1) : QString()));
    } else if (message.contains(QLatin1String("already exists"))) {
        QString name = message.section(QLatin1Char(' '), 1, 1);
        set(DB_E_ERRORSINCOMMAND, 2714, "42S01",
            QStringLiteral("Ya hay un objeto con el nombre '%1' en la base de datos.").arg(name));
    } else if (message.startsWith(QLatin1String("duplicate column name:"))) {
        set(DB_E_ERRORSINCOMMAND, 2705, "42S21",
            QStringLiteral("Los nombres de columna de cada tabla deben ser únicos. El nombre de columna '%1' se especificó más de una vez.")
                .arg(after("duplicate column name:")));
    } else if (message.startsWith(QLatin1String("no such function:"))) {
        set(DB_E_ERRORSINCOMMAND, 195, "42000",
            QStringLiteral("'%1' no es un nombre de función integrada reconocido.").arg(after("no such function:")));
    } else if (const auto fecha = detail::ErrorDeFechaPorTexto(message)) {
        set(fecha->Number, fecha->NativeError, fecha->SQLState.toLatin1().constData(), fecha->Description);
    } else if (message == QString::fromUtf8(kDesbordeDinero)) {
        // As a money field refuses an amount beyond its range.
        set(6, 8115, "22003", message);
    } else if (message == QString::fromUtf8(kTextoNoDinero)) {
        set(13, 235, "22018", message);
    } else if (message == QString::fromUtf8(kDivisionPorCero)) {
        set(DB_E_ERRORSINCOMMAND, 8134, "22012", message);
    } else if (message == QString::fromUtf8(kDesbordeTexto)) {
        set(DB_E_ERRORSINCOMMAND, 8115, "22003", message);
    } else if (message.startsWith(QLatin1String("Error de conversión")) || message.startsWith(QLatin1String("Error al convertir"))) {
        set(DB_E_ERRORSINCOMMAND, 245, "22018", message);
    } else if (message.startsWith(QStringLiteral("Se especificó un parámetro"))) {
        set(DB_E_ERRORSINCOMMAND, 155, "42000", message);
    } else if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
        set(E_FAIL, 1222, "HYT00", QStringLiteral("Se superó el tiempo de espera de la solicitud de bloqueo."));
    } else if (code == SQLITE_READONLY_DBMOVED) {
        // The engine calls it read-only; the cause is the file's absence.
        set(E_FAIL, 823, "08S01",
            QStringLiteral("El archivo de la base de datos %1se eliminó o se movió mientras estaba en uso: el cambio no se guardó.")
                .arg(path.isEmpty() ? QString() : QStringLiteral("'%1' ").arg(path)));
    } else if (primary == SQLITE_READONLY) {
        set(E_FAIL, 3906, "42000", QStringLiteral("No se pudo actualizar la base de datos porque es de solo lectura."));
    } else if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) {
        set(E_FAIL, 824, "HY000", QStringLiteral("El archivo de la base de datos está dañado o no es una base de datos: %1").arg(message));
    } else if (primary == SQLITE_FULL) {
        set(E_FAIL, 1105, "HY000", QStringLiteral("No se pudo asignar espacio en el archivo de la base de datos: %1").arg(message));
    } else if (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) {
        set(E_FAIL, 823, "08S01", QStringLiteral("Error de E/S en el archivo de la base de datos: %1").arg(message));
    } else {
        set(E_FAIL, 0, "HY000", QStringLiteral("Error del motor de la base de datos: %1").arg(message));
    }
    return e;
}

void SqliteBackend::fail(Errors& errors) const { RaiseProviderError(errors, lastError()); }

// A lock the engine refused inside an open transaction (one begun outside
// BeginTrans, or a write after another connection committed over what this
// one read): the engine does not wait for it, and no retry in that same
// transaction can get it.  The server then chooses the transaction as the
// deadlock victim and rolls it back, so that the caller starts it over:
// told the same way here, never as a time-out worth retrying.
Error SqliteBackend::lastError() const
{
    const int code = sqlite3_extended_errcode(m_db);
    Error e = MapError(code, QString::fromUtf8(sqlite3_errmsg(m_db)), m_path);
    if ((code & 0xff) == SQLITE_BUSY && InTransaction()
        && (code == SQLITE_BUSY_SNAPSHOT || sqlite3_txn_state(m_db, "main") == SQLITE_TXN_READ)) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        e.Number = E_FAIL;
        e.NativeError = 1205;
        e.SQLState = QStringLiteral("40001");
        e.Description = QStringLiteral("La transacción quedó en interbloqueo con otro proceso por recursos de "
                                       "bloqueo y fue elegida como sujeto del interbloqueo. Vuelva a ejecutar la "
                                       "transacción.");
    }
    if (m_jet) e.Source = kJetSource;
    return e;
}

// The write-ahead log would take a write to a database file deleted or moved
// while in use, and the change would go with the log: such a write fails
// before it starts.
bool SqliteBackend::Moved() const
{
    int moved = 0;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

void SqliteBackend::RaiseMoved(Errors& errors) const
{
    Error e = MapError(SQLITE_READONLY_DBMOVED, QStringLiteral("attempt to write a readonly database"), m_path);
    if (m_jet) e.Source = kJetSource;
    RaiseProviderError(errors, std::move(e));
}

// The write-ahead log takes a write without touching the database file,
// so neither a file made read-only nor one overwritten with something that
// is no database stops it there: the change would live only in the log, to
// be refused or lost at the next checkpoint, and the caller would be told it
// was saved.  A write looks at the file first, as the rollback journal did.
void SqliteBackend::CheckWritable(Errors& errors) const
{
    if (Moved()) RaiseMoved(errors);
    if (m_path.isEmpty()) return;
    const QByteArray name = QFile::encodeName(m_path);
    const QString ruta = QDir::toNativeSeparators(m_path);
    const auto raise = [&](int code, const char* message, const QString& description) {
        Error e = MapError(code, QString::fromLatin1(message), m_path);
        e.Description = description;
        if (m_jet) e.Source = kJetSource;
        RaiseProviderError(errors, std::move(e));
    };
    struct stat st {};
    if (::stat(name.constData(), &st) == 0
        && ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(name.constData(), W_OK) != 0))
        raise(SQLITE_READONLY, "attempt to write a readonly database",
              QStringLiteral("No se pudo actualizar la base de datos porque es de solo lectura: el archivo '%1' no "
                             "admite escritura.")
                  .arg(ruta));
    // Every database file begins with the engine's 16-byte header (a file
    // still empty has none yet).  Read through the engine's own handle on
    // the file: a descriptor of our own, once closed, would drop every lock
    // the engine holds on the file, and another program would then take the
    // write-ahead log for abandoned, copy it back and delete it under this
    // connection, losing its own later writes or this one's.
    static constexpr char kCabecera[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                           'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    sqlite3_file* archivo = nullptr;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_FILE_POINTER, &archivo) != SQLITE_OK || !archivo
        || !archivo->pMethods)
        return;   // no file of its own (in memory): nothing to look at
    sqlite3_int64 tamano = 0;
    char leida[16] = {};
    const int rc = archivo->pMethods->xFileSize(archivo, &tamano);
    if (rc == SQLITE_OK && tamano == 0) return;
    if (rc != SQLITE_OK || archivo->pMethods->xRead(archivo, leida, sizeof leida, 0) != SQLITE_OK
        || std::memcmp(leida, kCabecera, sizeof leida) != 0)
        raise(SQLITE_NOTADB, "file is not a database",
              QStringLiteral("El archivo de la base de datos '%1' está dañado o no es una base de datos: su "
                             "contenido cambió mientras estaba en uso.")
                  .arg(ruta));
}

// A write whose engine failure may be the file's doing (gone, read-only,
// overwritten, unreadable): the file is looked at, and a fault found there is
// told by its cause.  Within a transaction only its first write looks at the
// file beforehand; a later one finds the fault here, when the engine trips
// on it.
void SqliteBackend::nameFileFault(int code, Errors& errors) const
{
    switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_CANTOPEN:
        CheckWritable(errors);
        break;
    default:
        break;
    }
}

void SqliteBackend::syncTransaction()
{
    if (m_levels > 0 && m_writing && sqlite3_get_autocommit(m_db)) {
        m_levels = 0;
        m_writing = false;
        m_fileChecked = false;
    }
}

// The transaction's write lock, waiting for another workstation's up to the
// command timeout, as the server waits for a lock.  A time-out leaves the
// transaction open with nothing written: the step may be tried again.
void SqliteBackend::beginWriting(Errors& errors)
{
    if (!sqlite3_get_autocommit(m_db)) {
        // A transaction the statements themselves began: it is this one's now.
        m_writing = true;
        return;
    }
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    m_writing = true;
}

// A statement that writes.  Outside a transaction it is a transaction of its
// own: the file is looked at for it alone.  In one, the first write looks at
// the file and takes the write lock; the reads before it ran each on what
// was committed when it ran, as the server's read-committed reads do, and
// held nobody.  Taking the lock for a write (never upgrading a read already
// made) means no other workstation's commit can make it fail: it starts from
// what is committed.
void SqliteBackend::beforeWrite(Errors& errors)
{
    syncTransaction();
    if (m_levels == 0) {
        CheckWritable(errors);
        return;
    }
    if (!m_fileChecked) {
        CheckWritable(errors);
        m_fileChecked = true;
    }
    if (!m_writing) beginWriting(errors);
}

void SqliteBackend::LockForEdit(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (m_levels > 0 && !m_writing) beginWriting(errors);
}

void SqliteBackend::checkLink(Errors& errors) const
{
    if (m_lost || !m_db)
        RaiseLinkLost(errors);
}

// ---------------------------------------------------------------- open / close

void SqliteBackend::RegisterTsql(sqlite3* db)
{
    sqlite3_create_collation(db, "CI_AS", SQLITE_UTF8, nullptr, CompareCiAs);
    sqlite3_create_collation(db, "CI_AS_FECHA", SQLITE_UTF8, nullptr, CompareFechaCiAs);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    struct Fn { const char* name; int args; int flags; void (*f)(sqlite3_context*, int, sqlite3_value**); };
    const Fn fns[] = {
        {"LEN", 1, det, FnLen},
        {"GETDATE", 0, SQLITE_UTF8, FnGetDate},
        {"CHARINDEX", 2, det, FnCharIndex},
        {"CHARINDEX", 3, det, FnCharIndex},
        {"CONVERT", 2, det, FnConvert},
        {"CONVERT", 3, det, FnConvert},
        {"UPPER", 1, det, FnUpper},
        {"LOWER", 1, det, FnLower},
        {"TSQL_LEFT", 2, det, FnLeft},
        {"TSQL_RIGHT", 2, det, FnRight},
        {"REPLICATE", 2, det, FnReplicate},
        {"SPACE", 1, det, FnSpace},
        {"YEAR", 1, det, FnYear},
        {"MONTH", 1, det, FnMonth},
        {"DAY", 1, det, FnDay},
        {"DATEPART", 2, det, FnDatePartSql},
        {"DATEADD", 3, det, FnDateAdd},
        {"DATEDIFF", 3, det, FnDateDiff},
        {"OBJECT_ID", 1, SQLITE_UTF8, FnObjectId},
        {"TSQL_DATETIME", 1, det, FnAFecha<detail::TipoFecha::DateTime>},
        {"TSQL_SMALLDATETIME", 1, det, FnAFecha<detail::TipoFecha::SmallDateTime>},
        {"TSQL_DATE", 1, det, FnAFecha<detail::TipoFecha::Date>},
        {"TSQL_FECHA_GUARDADA", 1, det, FnFechaGuardada},
        {"TSQL_FECHA_MAS", 2, det, FnFechaMasDias<1>},
        {"TSQL_FECHA_MENOS", 2, det, FnFechaMasDias<-1>},
        {"TSQL_FECHA_OPERANDO", 1, det, FnFechaOperando},
        {"TSQL_DINERO", 1, det, FnDinero},
        {"TSQL_DINERO", 2, det, FnDinero},
        {"TSQL_IMPORTE", 1, det, FnImporte},
        {"TSQL_SUMA", 2, det, FnSuma},
        {"TSQL_COCIENTE", 3, det, FnCociente},
        {"TSQL_TEXTO_DINERO", 2, det, FnTextoDinero},
        {"TSQL_TEXTO_DINERO", 3, det, FnTextoDinero},
        {"TSQL_DECIMAL", 2, det, FnDecimal},
    };
    for (const Fn& f : fns) sqlite3_create_function_v2(db, f.name, f.args, f.flags, nullptr, f.f, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "SUM", 1, det, nullptr, nullptr, SumaPaso, SumaFinSum, nullptr);
    sqlite3_create_function_v2(db, "TOTAL", 1, det, nullptr, nullptr, SumaPaso, SumaFinTotal, nullptr);
}

const TsqlRewriter::Options& SqliteBackend::RewriteOptions(const QString& database)
{
    thread_local TsqlRewriter::Options o;
    o.literalCollation = QStringLiteral("CI_AS");
    o.columnCollation = QStringLiteral("CI_AS");
    o.dateCollation = QStringLiteral("CI_AS_FECHA");
    o.lengthChecks = true;
    o.embeddedAmounts = true;
    o.databaseName = database;
    return o;
}

std::unique_ptr<SqliteBackend> SqliteBackend::Open(const QString& path, const QString& databaseName,
                                                   const QString& server, bool jet, long timeoutSeconds,
                                                   Errors& errors)
{
    auto missing = [&]() {
        if (jet)
            RaiseProviderError(errors, {E_FAIL, QStringLiteral("No se pudo encontrar el archivo '%1'.").arg(path),
                                        QStringLiteral("3024"), -1605, kJetSource});
        // The server's own words, then where this engine looked for the database.
        RaiseProviderError(errors, {E_FAIL,
                                    QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el inicio "
                                                   "de sesión. Error de inicio de sesión.").arg(databaseName)
                                        + (path.isEmpty() ? QString()
                                                          : QStringLiteral(" No existe el archivo de la base de datos: ")
                                                                + QDir::toNativeSeparators(path)),
                                    QStringLiteral("42000"), 4060, kSqlServerSource});
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) missing();
    auto be = std::unique_ptr<SqliteBackend>(new SqliteBackend());
    // Never SQLITE_OPEN_CREATE: a database that is not there is an error.
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &be->m_db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        Error e = MapError(rc, QString::fromUtf8(be->m_db ? sqlite3_errmsg(be->m_db) : sqlite3_errstr(rc)), path);
        sqlite3_close(be->m_db);
        be->m_db = nullptr;
        e.Source = jet ? kJetSource : kSqlServerSource;
        if (jet) e.SQLState = QStringLiteral("3051");
        RaiseProviderError(errors, std::move(e));
    }
    static std::atomic<std::uint64_t> aperturas{0};
    be->m_opening = ++aperturas;
    be->m_path = path;
    be->m_database = databaseName;
    be->m_server = server;
    be->m_jet = jet;
    be->m_timeout = timeoutSeconds;
    be->m_commandTimeout = -1;   // the first call sets the statement wait
    sqlite3_extended_result_codes(be->m_db, 1);
    sqlite3_busy_timeout(be->m_db, int(qBound(1L, timeoutSeconds, 600L) * 1000));
    RegisterTsql(be->m_db);
    // Write-ahead log, each commit synced once to it before it returns: as
    // durable as the rollback journal, which costs four syncs per commit.
    // The mode stays in the file; a file another program holds locked (or
    // read-only) keeps its journal until a later opening.
    sqlite3_exec(be->m_db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // A reader that holds a long read keeps the log growing meanwhile; once
    // a checkpoint has copied it back, the next write cuts the file down to
    // this, so that a busy store does not keep a log many times its size.
    // Above a normal cycle between checkpoints (1000 pages), so that the
    // file is not cut and grown again on every one.
    sqlite3_exec(be->m_db, "PRAGMA journal_size_limit=6291456", nullptr, nullptr, nullptr);
    // Check that this is a database before reporting success.
    char* msg = nullptr;
    if (sqlite3_exec(be->m_db, "PRAGMA foreign_keys=ON; PRAGMA synchronous=FULL; SELECT count(*) FROM sqlite_master;",
                     nullptr, nullptr, &msg)
        != SQLITE_OK) {
        sqlite3_free(msg);
        be->fail(errors);
    }
    ActualizaColaciones(be->m_db);
    ActualizaFechas(be->m_db);
    ActualizaDinero(be->m_db);
    be->m_disparadoresDeDinero = Entero(be->m_db, "PRAGMA user_version") >= kVersionDinero;
    return be;
}

namespace {

qint64 Entero(sqlite3* db, const char* sql)
{
    sqlite3_stmt* st = nullptr;
    qint64 v = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        v = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return v;
}

// Files written before date columns had a collation of their own declared
// them with the text collation, which then compared any two texts that read
// as dates as dates, in every column.  Once per file: the date columns get
// their collation (the tables' definitions are rewritten in place; the
// values stay as they are) and every index is put back in the order the
// collations give now.  Best effort: a file another program keeps locked, or
// read-only, is left as it was and tried again at the next opening.
void ActualizaColaciones(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != 0
        || Entero(db, "SELECT COUNT(*) FROM sqlite_master WHERE sql LIKE '%COLLATE CI_AS%'") <= 0)
        return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == 0;
    static const QRegularExpression fecha(
        QStringLiteral("\\b((?:small)?datetime2?|date)(\\s*\\([^)]*\\))?\\s+COLLATE\\s+CI_AS\\b"),
        QRegularExpression::CaseInsensitiveOption);
    QList<QPair<QByteArray, QByteArray>> cambios;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND sql LIKE '%CI_AS%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString sql = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            QString nueva = sql;
            nueva.replace(fecha, QStringLiteral("\\1\\2 COLLATE CI_AS_FECHA"));
            if (nueva != sql)
                cambios.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), nueva.toUtf8()});
        }
    }
    sqlite3_finalize(st);
    if (ok && !cambios.isEmpty()) {
        const qint64 version = Entero(db, "PRAGMA schema_version");
        ok = sqlite3_exec(db, "PRAGMA writable_schema = ON", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const auto& [tabla, sql] : std::as_const(cambios)) {
            st = nullptr;
            ok = ok
                 && sqlite3_prepare_v2(db, "UPDATE sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2", -1,
                                       &st, nullptr) == SQLITE_OK
                 && sqlite3_bind_text(st, 1, sql.constData(), int(sql.size()), SQLITE_TRANSIENT) == SQLITE_OK
                 && sqlite3_bind_text(st, 2, tabla.constData(), int(tabla.size()), SQLITE_TRANSIENT) == SQLITE_OK
                 && sqlite3_step(st) == SQLITE_DONE;
            sqlite3_finalize(st);
        }
        const QByteArray bump = QByteArrayLiteral("PRAGMA schema_version = ") + QByteArray::number(version + 1);
        ok = ok && sqlite3_exec(db, bump.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_exec(db, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
    }
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    // The definitions are read again before the indexes are rebuilt; the
    // file counts as done only once they are.
    if (sqlite3_exec(db, "BEGIN IMMEDIATE; REINDEX CI_AS; REINDEX CI_AS_FECHA; PRAGMA user_version = 1; COMMIT",
                     nullptr, nullptr, nullptr)
        != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// Files written before date columns kept one form hold the dates as they
// came: "yyyy-MM-dd" or "dd/MM/yyyy" texts, and the unseparated 20261201 as
// a number, which sorts before every text date and drops out of ranges.
// Once per file (after its collations): each value of a date column that
// reads as a date is given the column's form; anything else stays as it is
// and reads as before.  Best effort, as the collations.
void ActualizaFechas(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != kVersionColaciones) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == kVersionColaciones;
    QStringList cambios;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db,
                                 "SELECT m.name, p.name, p.type FROM sqlite_master m, pragma_table_info(m.name) p "
                                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'",
                                 -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto texto = [&](int i) {
                return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            };
            if (!detail::TipoFechaDeclarado(texto(2))) continue;
            QString tabla = texto(0), columna = texto(1);
            tabla.replace(QLatin1Char('"'), QLatin1String("\"\""));
            columna.replace(QLatin1Char('"'), QLatin1String("\"\""));
            cambios << QStringLiteral("UPDATE \"%1\" SET \"%2\" = TSQL_FECHA_GUARDADA(\"%2\") "
                                      "WHERE \"%2\" COLLATE BINARY IS NOT TSQL_FECHA_GUARDADA(\"%2\")")
                           .arg(tabla, columna);
        }
    }
    sqlite3_finalize(st);
    for (const QString& sql : std::as_const(cambios))
        ok = ok && sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionFechas);
    ok = ok && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

QByteArray NombreSql(const QByteArray& nombre)
{
    QByteArray v = nombre;
    v.replace('"', "\"\"");
    return '"' + v + '"';
}

// Every money column of the file's tables converts what a statement writes
// to it (TSQL_DINERO): a value that is no amount or is out of range is
// refused and nothing is stored; an amount with more decimals, or computed
// in floating point, is kept as the amount it rounds to, so that comparing,
// grouping and finding it give the server's answer.  The conversion is two
// triggers per column, made once; false when the engine fails to make them.
bool AseguraConversionDeDinero(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    struct Columna { QByteArray tabla, columna; bool pequena; };
    QList<Columna> faltan;
    if (sqlite3_prepare_v2(db,
                           "SELECT m.name, p.name, p.type LIKE 'smallmoney%' FROM sqlite_master m,"
                           " pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"
                           " AND (p.type LIKE 'money%' OR p.type LIKE 'smallmoney%') AND NOT EXISTS (SELECT 1 FROM"
                           " sqlite_master d WHERE d.type = 'trigger' AND d.name = 'dinero_' || m.name || '_' || p.name"
                           " || '_m')",
                           -1, &st, nullptr)
        != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        faltan.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                       QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))),
                       sqlite3_column_int(st, 2) != 0});
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return false;
    for (const Columna& c : std::as_const(faltan)) {
        const QByteArray tabla = NombreSql(c.tabla), columna = NombreSql(c.columna);
        const QByteArray valor = "TSQL_DINERO(NEW." + columna + (c.pequena ? ", 1)" : ")");
        const QByteArray cuerpo = " FOR EACH ROW WHEN NEW." + columna + " IS NOT " + valor + " BEGIN UPDATE " + tabla
                                  + " SET " + columna + " = " + valor + " WHERE rowid = NEW.rowid; END";
        const QByteArray nombre = "dinero_" + c.tabla + '_' + c.columna;
        const QByteArray sql = "CREATE TRIGGER " + NombreSql(nombre + "_a") + " AFTER INSERT ON " + tabla + cuerpo
                               + ";CREATE TRIGGER " + NombreSql(nombre + "_m") + " AFTER UPDATE OF " + columna
                               + " ON " + tabla + cuerpo;
        if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            // A table without row ids cannot take them; anything else is a failure.
            if ((sqlite3_extended_errcode(db) & 0xff) != SQLITE_ERROR) return false;
        }
    }
    return true;
}

// Files written before kept what a statement wrote to a money column as the
// engine computed it (a sum in floating point one bit off the amount), and
// amounts beyond the floating point's reach as their exact text.  Once per
// file, after its collations and dates: the conversion is given to the money columns,
// and every number that is an amount the store keeps becomes the form the
// conversion gives it.  Amounts beyond the store's range, and texts that are
// no amount, stay as they are and read as before.  One transaction: an
// opening stopped half-way leaves the file as it was, and the next one does it.
void ActualizaDinero(sqlite3* db)
{
    if (Entero(db, "PRAGMA user_version") != kVersionFechas) return;
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool ok = Entero(db, "PRAGMA user_version") == kVersionFechas && AseguraConversionDeDinero(db);
    QList<QPair<QByteArray, QByteArray>> columnas;
    sqlite3_stmt* st = nullptr;
    if (ok && sqlite3_prepare_v2(db,
                                 "SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p"
                                 " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%'"
                                 " AND (p.type LIKE 'money%' OR p.type LIKE 'smallmoney%')",
                                 -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            columnas.append({QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                             QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))});
    sqlite3_finalize(st);
    for (const auto& [tabla, columna] : std::as_const(columnas)) {
        const QByteArray c = NombreSql(columna);
        const QByteArray sql = "UPDATE " + NombreSql(tabla) + " SET " + c + " = TSQL_DINERO(" + c + ") WHERE typeof(" + c
                               + ") = 'real' AND abs(" + c + ") < 100000000000 AND " + c + " IS NOT TSQL_DINERO(" + c
                               + ")";
        ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionDinero);
    ok = ok && sqlite3_exec(db, version.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok || sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

} // namespace

void SqliteBackend::MarcaColacionesAlDia(Errors& errors)
{
    const QByteArray version = QByteArrayLiteral("PRAGMA user_version = ") + QByteArray::number(kVersionDinero);
    if (!AseguraConversionDeDinero(m_db) || sqlite3_exec(m_db, version.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        fail(errors);
    m_disparadoresDeDinero = true;
}

void SqliteBackend::TipaDinero(sqlite3_stmt* st, Shape& shape)
{
    if (std::none_of(shape.pending.begin(), shape.pending.end(), [](char p) { return p != 0; })) return;
    const int n = int(shape.info.size());
    const QString sql = QString::fromUtf8(sqlite3_sql(st));
    const std::vector<bool> dinero = detail::SelectListMoney(sql, n, m_catalogo.DineroDe(m_db, sql));
    const std::vector<int> textos = detail::SelectListText(sql, n);
    for (int c = 0; c < n; ++c) {
        if (!shape.pending[std::size_t(c)] || textos[std::size_t(c)] < 0) continue;
        shape.pending[std::size_t(c)] = 0;
        shape.storage[std::size_t(c)] = Storage::Text;
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.type = textos[std::size_t(c)] > 0 ? adVarChar : adLongVarChar;
        info.definedSize = textos[std::size_t(c)] > 0 ? textos[std::size_t(c)] : 2147483647;
    }
    for (int c = 0; c < n; ++c) {
        if (!shape.pending[std::size_t(c)] || !dinero[std::size_t(c)]) continue;
        shape.pending[std::size_t(c)] = 0;
        shape.storage[std::size_t(c)] = Storage::Money;
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.type = adCurrency;
        info.definedSize = 8;
        info.precision = 19;
        info.scale = 4;
    }
}

// The server's catalogue views that schema tests of the program read, made
// the first time a statement names one: most sessions never do, and making
// them costs a good part of an opening.
bool SqliteBackend::MakeCatalogueViews(const QString& sql)
{
    if (m_catalogue) return false;
    if (!sql.contains(QLatin1String("sysobjects"), Qt::CaseInsensitive)
        && !sql.contains(QLatin1String("INFORMATION_SCHEMA"), Qt::CaseInsensitive))
        return false;
    m_catalogue = true;
    return sqlite3_exec(m_db,
                        "CREATE TEMP VIEW sysobjects AS SELECT name, rowid AS id,"
                        " CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR' ELSE 'K' END"
                        " AS xtype, CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' WHEN 'trigger' THEN 'TR'"
                        " ELSE 'K' END AS type FROM main.sqlite_master;"
                        "CREATE TEMP VIEW INFORMATION_SCHEMA_TABLES AS SELECT NULL AS TABLE_CATALOG,"
                        " 'dbo' AS TABLE_SCHEMA, name AS TABLE_NAME,"
                        " CASE type WHEN 'view' THEN 'VIEW' ELSE 'BASE TABLE' END AS TABLE_TYPE"
                        " FROM main.sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%';"
                        "CREATE TEMP VIEW INFORMATION_SCHEMA_COLUMNS AS SELECT NULL AS TABLE_CATALOG,"
                        " 'dbo' AS TABLE_SCHEMA, m.name AS TABLE_NAME, p.name AS COLUMN_NAME,"
                        " p.cid + 1 AS ORDINAL_POSITION, p.type AS DATA_TYPE,"
                        " CASE p.\"notnull\" WHEN 0 THEN 'YES' ELSE 'NO' END AS IS_NULLABLE"
                        " FROM main.sqlite_master m, pragma_table_info(m.name) p"
                        " WHERE m.type IN ('table','view') AND m.name NOT LIKE 'sqlite%';",
                        nullptr, nullptr, nullptr)
           == SQLITE_OK;
}

SqliteBackend::~SqliteBackend() { Close(); }

void SqliteBackend::SetCommandTimeout(long seconds)
{
    if (seconds == m_commandTimeout || !m_db) return;
    m_commandTimeout = seconds;
    // A lock held by another program is waited for this long (0: a day).
    sqlite3_busy_timeout(m_db, int(qBound(1L, seconds <= 0 ? 86400L : seconds, 86400L) * 1000));
}

void SqliteBackend::Close()
{
    forgetCompiled();
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
    m_catalogo.Olvida();
    sqlite3_finalize(m_dataVersion);
    m_dataVersion = nullptr;
    sqlite3_finalize(m_versionEsquema);
    m_versionEsquema = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

void SqliteBackend::UseDatabase(const QString& name, Errors& errors)
{
    checkLink(errors);
    if (name.compare(m_database, Qt::CaseInsensitive) == 0 || m_jet) return;
    if (InTransaction())
        RaiseProviderError(errors, {E_FAIL, QStringLiteral("No se permite la instrucción USE dentro de una transacción."),
                                    QStringLiteral("25000"), 574, kSqlServerSource});
    std::unique_ptr<SqliteBackend> other =
        Open(DatabaseFiles::DatabasePath(m_server, name), name, m_server, false, m_timeout, errors);
    Close();
    m_db = other->m_db;
    other->m_db = nullptr;
    m_opening = other->m_opening;
    m_path = other->m_path;
    m_database = name;
    m_catalogue = false;   // temporary views go with the handle
    OlvidaEsquema();   // the rewrite names this database, its columns and keys
    m_disparadoresDeDinero = other->m_disparadoresDeDinero;
}

// ---------------------------------------------------------------- reading

void SqliteBackend::Describe(sqlite3_stmt* st, Shape& shape)
{
    const int n = sqlite3_column_count(st);
    shape.info.assign(std::size_t(n), {});
    shape.storage.assign(std::size_t(n), Storage::Variant);
    shape.pending.assign(std::size_t(n), 0);
    shape.rows = 0;
    shape.textBytes.assign(std::size_t(n), 0);
    // A column named by the query keeps the query's spelling, as on the server.
    const std::vector<QString> spelling = detail::SelectListNames(QString::fromUtf8(sqlite3_sql(st)), n);
    for (int c = 0; c < n; ++c) {
        detail::ColumnInfo& info = shape.info[std::size_t(c)];
        info.name = QString::fromUtf8(sqlite3_column_name(st, c));
        if (const QString& s = spelling[std::size_t(c)];
            !s.isEmpty() && s != info.name && s.compare(info.name, Qt::CaseInsensitive) == 0)
            info.name = s;
        const char* decl = sqlite3_column_decltype(st, c);
        const DeclType t = FromDecl(decl);
        info.type = t.type;
        info.definedSize = t.size;
        info.precision = t.precision;
        info.scale = t.scale;
        shape.storage[std::size_t(c)] = t.storage;
        if (!decl || !*decl) shape.pending[std::size_t(c)] = 1;
        if (const char* tn = sqlite3_column_table_name(st, c)) info.baseTable = QString::fromUtf8(tn);
        if (const char* cn = sqlite3_column_origin_name(st, c)) info.baseColumn = QString::fromUtf8(cn);
    }
}

std::unique_ptr<RecordsetData> SqliteBackend::ReadRows(sqlite3_stmt* st, const Shape& shape, int rc, int* rcOut,
                                                       detail::ResultadoDeRepuesto* repuesto)
{
    std::unique_ptr<RecordsetData> d;
    if (repuesto && repuesto->data) {
        // The last result of this statement, back from its recordset: a new
        // one in every respect but the room of its columns.
        d = std::move(repuesto->data);
        RecordsetData nuevo;
        nuevo.columns = std::move(d->columns);
        for (Column& col : nuevo.columns) col.clearKeepingRoom();
        *d = std::move(nuevo);
    } else {
        d = std::make_unique<RecordsetData>();
    }
    const int n = int(shape.info.size());
    // A statement whose last result had one row at most (a setting, a rate,
    // a perception) keeps its texts as they come: the table of distinct
    // values pays off over many rows, and costs more than the row itself.
    const bool pocas = shape.remembered && shape.rows <= 1;
    d->columns.resize(std::size_t(n));
    for (int c = 0; c < n; ++c) {
        Column& col = d->columns[std::size_t(c)];
        col.info = shape.info[std::size_t(c)];
        col.storage = shape.storage[std::size_t(c)];
        if (pocas) col.interned = false;
        if (shape.rows > 0 && !shape.pending[std::size_t(c)]) {
            col.reserve(shape.rows);
            col.text.reserve(shape.textBytes[std::size_t(c)]);
        }
    }
    // Which columns still wait for their first value to decide their kind;
    // on the stack for the usual few columns.
    std::vector<char> muchas;
    char pocasColumnas[32];
    char* pending = pocasColumnas;
    if (n > int(sizeof pocasColumnas)) {
        muchas = shape.pending;
        pending = muchas.data();
    } else {
        std::copy(shape.pending.begin(), shape.pending.end(), pocasColumnas);
    }
    bool desborde = false;
    for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
        for (int c = 0; c < n && !desborde; ++c) {
            Column& col = d->columns[std::size_t(c)];
            // One look-up of the field, then its type, text and length from
            // the value itself: the column accessors would find the field
            // again and check the statement's state on every call.
            sqlite3_value* v = sqlite3_column_value(st, c);
            const int t = sqlite3_value_type(v);
            if (t == SQLITE_NULL) { col.appendNull(); continue; }
            if (pending[std::size_t(c)]) {
                // The engine stores datetimes as "yyyy-MM-dd ..." text: such a
                // value in a column without a declared type is a datetime.
                int kind = t;
                std::int64_t ms = 0;
                if (t == SQLITE_TEXT) {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    const int len = sqlite3_value_bytes(v);
                    if (len >= 10 && s[4] == '-' && s[7] == '-' && detail::ParseDateTimeText(s, len, &ms))
                        kind = -SQLITE_TEXT;
                }
                Settle(col, kind);
                pending[std::size_t(c)] = 0;
            }
            switch (col.storage) {
            case Storage::Text:
                if (t == SQLITE_BLOB) { col.appendValue(ValueOf(st, c)); break; }
                {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    col.appendText(s, sqlite3_value_bytes(v));
                }
                break;
            case Storage::Int:
                if (t == SQLITE_INTEGER) col.appendInt(sqlite3_value_int64(v));
                else col.appendValue(ValueOf(st, c));
                break;
            case Storage::Real:
                if (t == SQLITE_FLOAT || t == SQLITE_INTEGER) col.appendReal(sqlite3_value_double(v));
                else col.appendValue(ValueOf(st, c));
                break;
            case Storage::Money:
            {
                // A stored number beyond the money range keeps its own value:
                // reading it as money is then an overflow, never a wrapped amount.
                std::optional<std::int64_t> m;
                if (t == SQLITE_INTEGER) m = detail::IntegerToTenThousandths(sqlite3_value_int64(v));
                else if (t == SQLITE_FLOAT) m = detail::RealToTenThousandths(sqlite3_value_double(v));
                else if (t == SQLITE_BLOB)   // an amount beyond the engine's floating point, exact
                    m = detail::TextToTenThousandths(static_cast<const char*>(sqlite3_value_blob(v)),
                                                     sqlite3_value_bytes(v));
                if (m) col.appendMoney(*m);
                else if (col.info.baseColumn.isEmpty() && (t == SQLITE_INTEGER || t == SQLITE_FLOAT))
                    desborde = true;   // computed money beyond its range: the server's overflow
                else col.appendValue(ValueOf(st, c));
            }
                break;
            case Storage::DateTime: {
                std::int64_t ms = 0;
                if (t == SQLITE_TEXT) {
                    const char* s = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    if (detail::ParseDateTimeText(s, sqlite3_value_bytes(v), &ms)) {
                        col.appendDateTime(ms);
                        break;
                    }
                }
                col.appendValue(ValueOf(st, c));
                break;
            }
            case Storage::Variant:
                col.appendVariant(ValueOf(st, c));
                break;
            }
        }
        if (desborde) {
            rc = DesbordeDeDinero(sqlite3_db_handle(st));
            break;
        }
        d->finishRow();
    }
    for (int c = 0; c < n; ++c) {
        Column& col = d->columns[std::size_t(c)];
        if (pending[std::size_t(c)]) col.info.definedSize = 4000;
        // A whole number beyond 32 bits in a computed column: the column is
        // a bigint, as on the server, and no value of it is cut.
        if (shape.pending[std::size_t(c)] && col.storage == Storage::Int && col.info.type == adInteger
            && std::any_of(col.ints.begin(), col.ints.end(), [](std::int64_t v) {
                   return v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max();
               })) {
            col.info.type = adBigInt;
            col.info.definedSize = 8;
            col.info.precision = 19;
        }
    }
    // Far fewer rows than last time: the room kept for them goes back.
    if (shape.rows > 1024 && d->rows < shape.rows / 2)
        for (Column& col : d->columns) col.shrink();
    *rcOut = rc;
    return d;
}

void SqliteBackend::Remember(Shape& shape, const RecordsetData& d)
{
    shape.rows = d.rows;
    shape.remembered = true;
    for (std::size_t c = 0; c < d.columns.size() && c < shape.textBytes.size(); ++c)
        shape.textBytes[c] = d.columns[c].text.size();
}

bool SqliteBackend::runCompiled(const QString& sql, Result& result, Errors& errors)
{
    const auto it = m_compiled.find(sql);
    if (it == m_compiled.end()) return false;
    Compiled& c = it.value();
    c.used = ++m_uses;
    int rc = sqlite3_step(c.st);
    // A schema change since the last run recompiled it: its columns may differ.
    if (const int n = sqlite3_stmt_status(c.st, SQLITE_STMTSTATUS_REPREPARE, 0); n != c.reprepares) {
        Describe(c.st, c.shape);
        TipaDinero(c.st, c.shape);
        c.reprepares = n;
    }
    std::unique_ptr<RecordsetData> rows = ReadRows(c.st, c.shape, rc, &rc, c.repuesto.get());
    rows->repuesto = c.repuesto;
    if (rc != SQLITE_DONE) {
        Error e = lastError();
        sqlite3_reset(c.st);
        RaiseProviderError(errors, std::move(e));
    }
    Remember(c.shape, *rows);
    // Reset at once: a statement left open would keep the read going and
    // hold the database's read lock.
    sqlite3_reset(c.st);
    result.rows = std::move(rows);
    return true;
}

void SqliteBackend::keepCompiled(const QString& sql, sqlite3_stmt* st, Shape&& shape)
{
    if (m_compiled.size() >= kMaxCompiled) {
        auto oldest = m_compiled.begin();
        for (auto it = m_compiled.begin(); it != m_compiled.end(); ++it)
            if (it->used < oldest->used) oldest = it;
        sqlite3_finalize(oldest->st);
        m_compiled.erase(oldest);
    }
    sqlite3_reset(st);
    m_compiled.insert(sql, Compiled{st, sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0), std::move(shape),
                                    ++m_uses, std::make_shared<detail::ResultadoDeRepuesto>()});
}

void SqliteBackend::forgetCompiled()
{
    for (const Compiled& c : std::as_const(m_compiled)) sqlite3_finalize(c.st);
    m_compiled.clear();
    for (const KeptWrite& w : std::as_const(m_keptWrites)) sqlite3_finalize(w.st);
    m_keptWrites.clear();
}

long SqliteBackend::runSql(const QString& sql, Result& result, Errors& errors)
{
    if (runCompiled(sql, result, errors)) return -1;
    MakeCatalogueViews(sql);
    const QByteArray utf8 = sql.toUtf8();
    const char* p = utf8.constData();
    const char* end = p + utf8.size();
    long affected = -1;
    bool first = true;   // no statement of the text has run yet
    while (p < end) {
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(m_db, p, int(end - p), &st, &tail) != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(errors);
        }
        p = tail;
        if (!st) continue;   // blanks or a comment
        int rc;
        const bool writes = !sqlite3_stmt_readonly(st);
        if (writes) {
            try {
                beforeWrite(errors);
            } catch (...) {
                sqlite3_finalize(st);
                throw;
            }
        }
        if (sqlite3_column_count(st) > 0) {
            Shape shape;
            Describe(st, shape);
            TipaDinero(st, shape);
            std::unique_ptr<RecordsetData> rows = ReadRows(st, shape, sqlite3_step(st), &rc);
            if (rc == SQLITE_DONE) {
                Remember(shape, *rows);
                result.rows = std::move(rows);
                // A query that is the whole text is kept for the next call.
                const bool whole = first && std::all_of(p, end, [](char ch) {
                    return ch == ' ' || ch == '\n' || ch == '\r' || ch == '\t' || ch == ';';
                });
                if (whole && sqlite3_stmt_readonly(st)) {
                    keepCompiled(sql, st, std::move(shape));
                    break;
                }
            }
        } else {
            rc = sqlite3_step(st);
            while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            if (rc == SQLITE_DONE && writes) {
                const char* text = sqlite3_sql(st);
                while (*text == ' ' || *text == '\n' || *text == '\r' || *text == '\t') ++text;
                if (sqlite3_strnicmp(text, "INSERT", 6) == 0 || sqlite3_strnicmp(text, "UPDATE", 6) == 0
                    || sqlite3_strnicmp(text, "DELETE", 6) == 0)
                    AddAffected(affected, sqlite3_changes(m_db));
                else {
                    m_catalogo.Olvida();   // a definition may have changed
                    // A table made or changed: its money columns convert what is
                    // written to them, within the statement's own transaction.
                    if (m_disparadoresDeDinero
                        && (sqlite3_strnicmp(text, "CREATE", 6) == 0 || sqlite3_strnicmp(text, "ALTER", 5) == 0)
                        && !AseguraConversionDeDinero(m_db)) {
                        Error e = lastError();
                        sqlite3_finalize(st);
                        RaiseProviderError(errors, std::move(e));
                    }
                }
            }
        }
        if (rc != SQLITE_DONE) {
            const int code = sqlite3_extended_errcode(m_db);
            Error e = lastError();
            sqlite3_finalize(st);
            if (writes) nameFileFault(code, errors);
            RaiseProviderError(errors, std::move(e));
        }
        sqlite3_finalize(st);
        first = false;
    }
    return affected;
}

Backend::Result SqliteBackend::Execute(const QString& sql, Errors& errors)
{
    checkLink(errors);
    Result result;
    CatalogoAlDia();
    std::shared_ptr<const std::vector<TsqlRewriter::Statement>> list = m_translated.value(sql);
    if (!list) {
        // What is written to a date column is made a date as the server makes
        // it: the rewrite asks which columns are dates.
        TsqlRewriter::Options o = RewriteOptions(m_database);
        o.columnsOf = [this](const QString& tabla) { return ColumnasDe(tabla); };
        m_tablaDesconocida = false;
        list = std::make_shared<const std::vector<TsqlRewriter::Statement>>(Translate(sql, o, errors));
        // A table not there yet may be made by another program: its rewrite
        // is not kept.
        if (!m_tablaDesconocida) {
            if (m_translated.size() >= kMaxTranslated) m_translated.clear();
            m_translated.insert(sql, list);
        }
    }
    const bool cambiaEsquema = CambiaEsquema(*list);
    try {
        RunStatements(*list, result, errors, [this](const QString& q, Result& r, Errors& e) { return runSql(q, r, e); });
    } catch (...) {
        if (cambiaEsquema) OlvidaEsquema();
        throw;
    }
    if (cambiaEsquema) OlvidaEsquema();
    return result;
}

bool SqliteBackend::CambiaEsquema(const std::vector<TsqlRewriter::Statement>& list)
{
    for (const TsqlRewriter::Statement& s : list) {
        if (s.kind == TsqlRewriter::Statement::Kind::If && CambiaEsquema(s.body)) return true;
        if (s.kind != TsqlRewriter::Statement::Kind::Sql) continue;
        const QStringView q = QStringView(s.sql).trimmed();
        if (q.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive)
            || q.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive)
            || q.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void SqliteBackend::OlvidaEsquema()
{
    m_catalogo.Olvida();
    m_translated.clear();
}

void SqliteBackend::CatalogoAlDia()
{
    if (!m_catalogo.AlDia(VersionDeEsquema())) m_translated.clear();
}

std::vector<TsqlRewriter::Column> SqliteBackend::ColumnasDe(const QString& tabla)
{
    if (const CatalogoSqlite::Tabla* t = m_catalogo.Busca(m_db, tabla)) return t->columnas;
    m_tablaDesconocida = true;
    return {};
}

// A recordset saves its rows through the same few statements again and again
// (one per table and set of columns changed): each is kept compiled, as the
// reads are, and only its values change.
long SqliteBackend::ExecuteParams(const QString& sql, const QVariantList& params, Errors& errors)
{
    checkLink(errors);
    sqlite3_stmt* st = nullptr;
    if (const auto it = m_keptWrites.find(sql); it != m_keptWrites.end()) {
        st = it->st;
        it->used = ++m_uses;
    } else {
        const QByteArray u = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            fail(errors);
        }
        if (m_keptWrites.size() >= kMaxKeptWrites) {
            auto oldest = m_keptWrites.begin();
            for (auto k = m_keptWrites.begin(); k != m_keptWrites.end(); ++k)
                if (k->used < oldest->used) oldest = k;
            sqlite3_finalize(oldest->st);
            m_keptWrites.erase(oldest);
        }
        m_keptWrites.insert(sql, KeptWrite{st, ++m_uses});
    }
    // Put back for its next use: no values held, nothing left running.
    const auto putBack = [st] {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    for (qsizetype i = 0; i < params.size(); ++i) BindValue(st, int(i + 1), params[i]);
    try {
        if (!sqlite3_stmt_readonly(st)) beforeWrite(errors);
    } catch (...) {
        putBack();
        throw;
    }
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        putBack();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    putBack();
    return sqlite3_changes(m_db);
}

// ---------------------------------------------------------------- transactions

bool SqliteBackend::InTransaction() const
{
    if (!m_db) return false;
    if (m_levels > 0 && !m_writing) return true;   // nothing written yet
    return !sqlite3_get_autocommit(m_db);
}

std::optional<DataVersion> SqliteBackend::Version()
{
    if (!m_db || m_lost) return std::nullopt;
    if (!m_dataVersion && sqlite3_prepare_v2(m_db, "PRAGMA main.data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_dataVersion);
        m_dataVersion = nullptr;
        return std::nullopt;
    }
    // The pragma's count moves with what other connections commit, seen as
    // it begins its read; the pager's own count, read within that read, also
    // moves with every commit of this connection (tables and views too).
    std::optional<DataVersion> v;
    if (sqlite3_step(m_dataVersion) == SQLITE_ROW) {
        unsigned int propia = 0;
        if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &propia) == SQLITE_OK)
            v = DataVersion{m_opening, propia, std::uint64_t(sqlite3_column_int64(m_dataVersion, 0))};
    }
    sqlite3_reset(m_dataVersion);
    return v;
}

// BeginTrans opens no transaction of the engine's: that waits for the first
// write (see beforeWrite), so that a transaction that only reads, or one
// waiting for the cashier before it writes, holds no other workstation.
void SqliteBackend::BeginTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (m_levels > 0) {
        // Nested BEGIN: SQL Server counts it; the outer transaction decides.
        ++m_levels;
        return;
    }
    if (!sqlite3_get_autocommit(m_db)) {
        // Within a transaction the statements themselves began.
        m_levels = 2;
        m_writing = true;
        return;
    }
    m_levels = 1;
    m_writing = false;
    m_fileChecked = false;
}

void SqliteBackend::CommitTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (!InTransaction())
        RaiseNoTransaction(true, errors);
    // A nested level ends its count; the outermost commits.
    if (m_levels > 1) {
        --m_levels;
        return;
    }
    if (m_levels == 1 && !m_writing) {
        m_levels = 0;   // it wrote nothing: nothing to commit
        m_fileChecked = false;
        return;
    }
    // The file is looked at again before the changes go to it: one made
    // read-only, overwritten or removed since the first write would take
    // the commit into the write-ahead log only, to be lost there.  The
    // transaction stays open, for the caller to try again or roll back.
    if (m_fileChecked) CheckWritable(errors);
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const int code = sqlite3_extended_errcode(m_db);
        Error e = lastError();
        nameFileFault(code, errors);
        RaiseProviderError(errors, std::move(e));
    }
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
}

void SqliteBackend::RollbackTrans(Errors& errors)
{
    checkLink(errors);
    syncTransaction();
    if (!InTransaction())
        RaiseNoTransaction(false, errors);
    // SQL Server rolls back every level at once.
    const bool engine = !sqlite3_get_autocommit(m_db);
    m_levels = 0;
    m_writing = false;
    m_fileChecked = false;
    m_catalogo.Olvida();   // a definition changed in it is undone
    if (engine && sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) fail(errors);
}

// ---------------------------------------------------------------- schema

std::unique_ptr<RecordsetData> SqliteBackend::Schema(long schema, const QVariantList& r, Errors& errors)
{
    checkLink(errors);
    Result objects;
    runSql(QStringLiteral("SELECT name, type FROM main.sqlite_master WHERE type IN ('table','view') "
                          "AND name NOT LIKE 'sqlite%' ORDER BY type, name"),
           objects, errors);
    QList<QPair<QString, QString>> list;
    if (objects.rows)
        for (std::size_t i = 0; i < objects.rows->rows; ++i)
            list.append({objects.rows->columns[0].value(i).toString(),
                         objects.rows->columns[1].value(i).toString() == QLatin1String("view") ? QStringLiteral("VIEW")
                                                                                               : QStringLiteral("TABLE")});
    const QString catalog = m_database;
    const QString owner = QStringLiteral("dbo");
    if (schema == adSchemaTables) {
        auto d = TablesSchemaRowset();
        for (const auto& [name, type] : list) {
            const QVariantList row = {catalog, owner, name, type, QVariant()};
            if (Matches(r, 0, catalog) && Matches(r, 1, owner) && Matches(r, 2, name) && Matches(r, 3, type))
                AddSchemaRow(*d, row);
        }
        return d;
    }
    if (schema == adSchemaColumns) {
        auto d = ColumnsSchemaRowset();
        if (!Matches(r, 0, catalog) || !Matches(r, 1, owner)) return d;
        for (const auto& obj : list) {
            const QString& name = obj.first;
            if (!Matches(r, 2, name)) continue;
            Result cols;
            runSql(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value FROM pragma_table_info(%1)")
                       .arg(TsqlRewriter::QuoteLiteral(name)),
                   cols, errors);
            if (!cols.rows) continue;
            for (std::size_t i = 0; i < cols.rows->rows; ++i) {
                const QString col = cols.rows->columns[1].value(i).toString();
                if (!Matches(r, 3, col)) continue;
                const DeclType t = FromDecl(cols.rows->columns[2].value(i).toString().toUtf8().constData());
                const bool text = t.storage == Storage::Text;
                AddSchemaRow(*d, {catalog, owner, name, col, qlonglong(i + 1), cols.rows->columns[4].value(i).isValid(),
                            cols.rows->columns[3].value(i).toLongLong() == 0, qlonglong(t.type),
                            text ? QVariant(qlonglong(t.size)) : QVariant(),
                            text ? QVariant() : QVariant(qlonglong(t.precision)),
                            text ? QVariant() : QVariant(qlonglong(t.scale))});
            }
        }
        return d;
    }
    RaiseSchemaNotSupported(schema, errors);
}

qint64 SqliteBackend::VersionDeEsquema()
{
    // Kept compiled: asked before every read that may hold amounts and every
    // Update and Delete of a recordset.
    if (!m_versionEsquema
        && sqlite3_prepare_v2(m_db, "PRAGMA main.schema_version", -1, &m_versionEsquema, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_versionEsquema);
        m_versionEsquema = nullptr;
        return -1;
    }
    qint64 version = -1;
    if (sqlite3_step(m_versionEsquema) == SQLITE_ROW) version = sqlite3_column_int64(m_versionEsquema, 0);
    sqlite3_reset(m_versionEsquema);
    return version;
}

// Read with the file's other tables, by one statement: every Update and
// Delete of a recordset asks.  What is read holds while the file's
// definitions stay as they were: another workstation may have made the
// table anew with another key.
QStringList SqliteBackend::KeyColumns(const QString& table, Errors& errors)
{
    checkLink(errors);
    // A file that cannot be read now keeps what is known: the statement
    // that follows tells the fault, naming its cause.
    CatalogoAlDia();
    const CatalogoSqlite::Tabla* t = m_catalogo.Busca(m_db, table);
    return t ? t->clave : QStringList();
}

} // namespace ADODB
