// The T-SQL the embedded store runs beyond SQLite's own, behind one
// registration (RegistraTsql): the collations of text columns ("CI_AS":
// case-insensitive, trailing blanks ignored) and of date columns
// ("CI_AS_FECHA": texts that read as dates compare as dates), the server's
// functions the program and the sites' scripts call (LEN, CONVERT, DATEADD,
// ...), the engine's own conversions and operators (TSQL_DATETIME, TSQL_DINERO,
// TSQL_SUMA, TSQL_COCIENTE, ...), and SUM and TOTAL exact for amounts.
#include "platform/ado/FuncionesTsql.h"

#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/FechaServidor.h"
#include "platform/ado/RelojServidor.h"
#include "platform/runtime/NumberText.h"

#include <QDateTime>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace ADODB {

using detail::Column;
using detail::RecordsetData;
using detail::Storage;

namespace detail {

const char* const kDesbordeDinero = "Error de desbordamiento aritmético al convertir expression al tipo de datos money.";
const char* const kTextoNoDinero =
    "No se puede convertir un valor char al tipo money. El valor char tiene una sintaxis incorrecta.";
const char* const kDivisionPorCero = "Se encontró un error de división entre cero.";
const char* const kDesbordeTexto = "Error de desbordamiento aritmético al convertir expression al tipo de datos varchar.";

QString FromEngineText(const void* text, int bytes)
{
    return detail::TextFromUtf8(static_cast<const char*>(text), bytes);
}

} // namespace detail

using detail::FromEngineText;
using detail::kDesbordeDinero;
using detail::kDesbordeTexto;
using detail::kDivisionPorCero;
using detail::kTextoNoDinero;

namespace {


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


} // namespace

namespace detail {

int DesbordeDeDinero(sqlite3* db)
{
    const int rc = sqlite3_exec(db, "SELECT TSQL_DINERO(1e400)", nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? SQLITE_ERROR : rc;
}

void RegistraTsql(sqlite3* db)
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

} // namespace detail
} // namespace ADODB
