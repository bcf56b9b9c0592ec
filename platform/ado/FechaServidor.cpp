/*
 * Converts the server's date types between text, day counts and milliseconds since 1970-01-01, and
 * builds the server's error for each way a conversion fails. Lee parses a trimmed text with the
 * `Lector` cursor into milliseconds. FechaDelTipo then rounds a datetime to 1/300 second, checks
 * the type's range and cuts a date down to its day. FechaDeTexto and FechaDeNumero chain these
 * steps for text and for day counts from 1900, and TextoDeFecha writes milliseconds back out.
 * ErrorDeFecha formats the shared message texts, which ErrorDeFechaPorTexto recognises again by
 * exact equality.
 */
#include "platform/ado/FechaServidor.h"

#include "platform/ado/AdoBackend.h"

#include <cmath>
#include <cstdio>

namespace ADODB {
namespace detail {

// ---------------------------------------------------------------- the calendar

bool Bisiesto(int y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

// `m` must be 1 to 12; it indexes the table at `m - 1`.
int DiasDelMes(int y, int m)
{
    static constexpr int kDias[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && Bisiesto(y) ? 29 : kDias[m - 1];
}

// Days from 1970-01-01 to y-m-d, proleptic Gregorian.
std::int64_t DiasDesde1970(int y, int m, int d)
{
    // The year is counted from March, so January and February belong to the previous year and a
    // leap day falls last. Example: 2000-03-01 gives era 5, yoe 0 and doy 0, so 5*146097 - 719468
    // = 11017 days.
    y -= m <= 2;
    // Floor division, so year -1 falls in era -1 rather than era 0.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    // `doy` counts days from March 1; (153*k+2)/5 gives the month starts 0, 31, 61, and so on.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant cancels the count up to the epoch: 1970-01-01 gives era 4 and doe 135080, and
    // 584388 + 135080 - 719468 = 0.
    return std::int64_t(era) * 146097 + doe - 719468;
}

// The inverse of DiasDesde1970: 11017 gives era 5, doe 0, mp 0, and so 2000-03-01.
void Civil(std::int64_t dias, int* y, int* m, int* d)
{
    dias += 719468;
    const std::int64_t era = (dias >= 0 ? dias : dias - 146096) / 146097;
    const int doe = int(dias - era * 146097);
    // The three divisions remove the leap days from `doe` so that dividing by 365 yields the year
    // of the era.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = int(yoe + era * 400) + (*m <= 2);
}

namespace {

constexpr std::int64_t kMsPorDia = 86400000LL;

// The instant of 1900-01-01 00:00. An empty text, a time given alone, and day count 0 all start
// here.
const std::int64_t k1900 = DiasDesde1970(1900, 1, 1) * kMsPorDia;

struct Intervalo {
    std::int64_t desde, hasta;   // inclusive
};

// Both bounds are inclusive. datetime runs 1753-01-01 to 9999-12-31 23:59:59.999, smalldatetime
// runs 1900-01-01 to 2079-06-06 23:59, and date runs 0001-01-01 to 9999-12-31.
Intervalo IntervaloDe(TipoFecha tipo)
{
    switch (tipo) {
    case TipoFecha::DateTime:
        return {DiasDesde1970(1753, 1, 1) * kMsPorDia, DiasDesde1970(10000, 1, 1) * kMsPorDia - 1};
    case TipoFecha::SmallDateTime:
        return {k1900, DiasDesde1970(2079, 6, 6) * kMsPorDia + (23 * 60 + 59) * 60000LL};
    case TipoFecha::Date:
        break;
    }
    return {DiasDesde1970(1, 1, 1) * kMsPorDia, DiasDesde1970(10000, 1, 1) * kMsPorDia - 1};
}

QString NombreDe(TipoFecha tipo)
{
    switch (tipo) {
    case TipoFecha::DateTime: return QStringLiteral("datetime");
    case TipoFecha::SmallDateTime: return QStringLiteral("smalldatetime");
    case TipoFecha::Date: break;
    }
    return QStringLiteral("date");
}

// ErrorDeFechaPorTexto recognises an error only when its text equals one of these after `.arg`, so
// editing them changes what is recognised.
const QString kFormato = QStringLiteral("Error de conversión al convertir una cadena de caracteres en fecha y/u hora.");
const QString kFueraDe = QStringLiteral("La conversión del tipo de datos %1 en %2 produjo un valor fuera de intervalo.");
const QString kDesborde = QStringLiteral("Error de desbordamiento aritmético al convertir expression al tipo de datos %1.");

// Reading a text left to right.
struct Lector {
    // The text is not null-terminated; only `n` bytes are read.
    const char* s;
    int n;
    int pos = 0;

    bool fin() const { return pos >= n; }
    // Returns '\0' past the end so that callers can compare without a bounds check.
    char ver() const { return pos < n ? s[pos] : '\0'; }
    bool digito() const { return pos < n && s[pos] >= '0' && s[pos] <= '9'; }
    // A run of digits (at most `max`): its value and length.
    int numero(int* valor, int max = 9)
    {
        // Returns 0 when no digit is present, and -1 when a digit follows the `max`-th: "12345"
        // with `max` 2 reads 12 and then returns -1.
        int k = 0;
        *valor = 0;
        while (digito() && k < max) {
            *valor = *valor * 10 + (s[pos] - '0');
            ++pos;
            ++k;
        }
        if (digito()) return -1;   // longer than any part of a date
        return k;
    }
    void blancos()
    {
        while (pos < n && s[pos] == ' ') ++pos;
    }
    bool palabra(const char* w)
    {
        int k = 0;
        for (; w[k]; ++k)
            if (pos + k >= n || (s[pos + k] | 0x20) != w[k]) return false;
        pos += k;
        return true;
    }
};

// Two-digit years pivot at 50: 49 gives 2049 and 50 gives 1950.
int Siglo(int yy) { return yy < 50 ? 2000 + yy : 1900 + yy; }

// A time of day at the reader: h[h]:m[m][:s[s][.fff|:mmm]][ AM|PM], or h AM|PM.
FalloFecha LeeHora(Lector& l, std::int64_t* ms)
{
    int h = 0, mi = 0, se = 0;
    std::int64_t milesimas = 0;
    const int kh = l.numero(&h, 2);
    if (kh <= 0) return FalloFecha::Formato;
    bool conMinutos = false;
    if (l.ver() == ':') {
        ++l.pos;
        if (l.numero(&mi, 2) <= 0) return FalloFecha::Formato;
        conMinutos = true;
        if (l.ver() == ':') {
            ++l.pos;
            if (l.numero(&se, 2) <= 0) return FalloFecha::Formato;
            if (l.ver() == '.') {
                // A fraction of a second, to the millisecond.
                ++l.pos;
                double fraccion = 0, escala = 0.1;
                if (!l.digito()) return FalloFecha::Formato;
                while (l.digito()) {
                    fraccion += (l.s[l.pos] - '0') * escala;
                    escala /= 10;
                    ++l.pos;
                }
                // The fraction is rounded to the millisecond: ".5" gives 500 and ".1234" gives
                // 123.
                milesimas = std::llround(fraccion * 1000.0);
            } else if (l.ver() == ':') {
                // The server's other form: milliseconds counted.
                ++l.pos;
                int m = 0;
                // "10:20:30:5" means 5 ms; at most three digits are read.
                if (l.numero(&m, 3) <= 0) return FalloFecha::Formato;
                milesimas = m;
            }
        }
    }
    l.blancos();
    bool am = false, pm = false;
    if (l.palabra("am")) am = true;
    else if (l.palabra("pm")) pm = true;
    // A bare hour needs AM or PM: "10" is a format error, while "10 PM" is 22:00.
    if (!conMinutos && !am && !pm) return FalloFecha::Formato;
    if (am || pm) {
        if (h > 12) return FalloFecha::FueraDeIntervalo;
        // 12 AM becomes 0 and 12 PM stays 12; 1 PM becomes 13, and 13 PM was already refused as
        // out of range.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    // Ranges are checked after the AM/PM shift, so "25:00" is out of range, not a format error.
    if (h > 23 || mi > 59 || se > 59) return FalloFecha::FueraDeIntervalo;
    *ms = ((h * 60LL + mi) * 60 + se) * 1000 + milesimas;
    return FalloFecha::Ninguno;
}

FalloFecha Lee(const char* s, int n, std::int64_t* ms, bool* conDia)
{
    while (n > 0 && s[0] == ' ') { ++s; --n; }
    while (n > 0 && s[n - 1] == ' ') --n;
    if (conDia) *conDia = false;
    // An empty or all-blank text is 1900-01-01 00:00.
    if (n == 0) {
        *ms = k1900;
        return FalloFecha::Ninguno;
    }
    Lector l{s, n};
    // A time alone: its first number is followed by ':' or AM/PM.
    {
        // The probe runs on a copy so that `l` is still at the start when LeeHora reads the whole
        // time.
        Lector p = l;
        int v = 0;
        // "10:30" and "9 AM" are times alone. In "2024-01-05" the third digit makes `numero`
        // return -1, so the text goes on as a date.
        if (p.numero(&v, 2) > 0) {
            bool soloHora = p.ver() == ':';
            if (!soloHora) {
                p.blancos();
                soloHora = p.palabra("am") || p.palabra("pm");
            }
            if (soloHora) {
                std::int64_t hora = 0;
                const FalloFecha f = LeeHora(l, &hora);
                if (f != FalloFecha::Ninguno) return f;
                if (!l.fin()) return FalloFecha::Formato;
                *ms = k1900 + hora;
                return FalloFecha::Ninguno;
            }
        }
    }
    int y = 0, m = 1, d = 1;
    int a = 0;
    // The length of the first number decides the form: 8, 6 or 4 digits alone, or 1, 2 or 4 digits
    // before a separator.
    const int ka = l.numero(&a, 8);
    if (ka <= 0) return FalloFecha::Formato;
    bool iso = false;   // a form whose time may follow a 'T'
    const char sep = l.ver();
    if (sep == '/' || sep == '-' || sep == '.') {
        ++l.pos;
        int b = 0, c = 0;
        const int kb = l.numero(&b, 2);
        // The second separator must be the same as the first: "2024-01/05" is a format error.
        if (kb <= 0 || l.ver() != sep) return FalloFecha::Formato;
        ++l.pos;
        const int kc = l.numero(&c, 4);
        if (kc <= 0) return FalloFecha::Formato;
        // "2024-01-05" reads as year, month, day and may take a 'T' time; "2024-01-123" is a
        // format error.
        if (ka == 4) {
            // A year of four digits first: year, month, day.
            if (kc > 2) return FalloFecha::Formato;
            y = a; m = b; d = c;
            iso = sep == '-';
        } else if (ka <= 2) {
            // Day, month, year: the login's order.
            if (kc != 2 && kc != 4) return FalloFecha::Formato;
            // "5/1/24" gives day 5, month 1, year 2024; a three-digit year is refused.
            d = a; m = b; y = kc == 2 ? Siglo(c) : c;
        } else {
            return FalloFecha::Formato;
        }
    } else if (ka == 8) {
        // "20240105" gives 2024-01-05.
        y = a / 10000; m = a / 100 % 100; d = a % 100;
        iso = true;
    } else if (ka == 6) {
        // "240105" gives 2024-01-05 through Siglo.
        y = Siglo(a / 10000); m = a / 100 % 100; d = a % 100;
    } else if (ka == 4) {
        // A year alone, "2024", is January 1 of that year.
        y = a;
    } else {
        return FalloFecha::Formato;
    }
    std::int64_t hora = 0;
    if (!l.fin()) {
        // Only the dashed year-first form and the 8-digit form take a 'T'; every other form needs
        // at least one space before the time.
        if (iso && l.ver() == 'T') {
            ++l.pos;
        } else {
            if (l.ver() != ' ') return FalloFecha::Formato;
            l.blancos();
        }
        const FalloFecha f = LeeHora(l, &hora);
        if (f != FalloFecha::Ninguno) return f;
        if (!l.fin()) return FalloFecha::Formato;
    }
    // The date is checked after the time is read, so "2024-04-31" is out of range, not a format
    // error.
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > DiasDelMes(y, m)) return FalloFecha::FueraDeIntervalo;
    // `conDia` is false only for a bare four-digit year, with or without a time, and for a time
    // alone (set above).
    if (conDia) *conDia = ka != 4 || sep == '/' || sep == '-' || sep == '.';
    *ms = DiasDesde1970(y, m, d) * kMsPorDia + hora;
    return FalloFecha::Ninguno;
}

} // namespace

// "datetime2(3)" and "DATETIME NOT NULL" give DateTime, while "datetimeoffset" gives no type.
std::optional<TipoFecha> TipoFechaDeclarado(const QString& tipo)
{
    // The type's first word: "datetime NOT NULL", "datetime2(3)".
    QStringView t = QStringView(tipo).trimmed();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isSpace() || t[i] == u'(') {
            t = t.left(i);
            break;
        }
    const auto es = [&](const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    if (es("DATETIME") || es("DATETIME2")) return TipoFecha::DateTime;
    if (es("SMALLDATETIME")) return TipoFecha::SmallDateTime;
    if (es("DATE")) return TipoFecha::Date;
    return std::nullopt;
}

// Rounds to the 1/300-second tick and back: 2 ms is 1 tick, giving 3 ms; 5 ms is 2 ticks, giving 7
// ms; 999 ms is 300 ticks, giving 1000 ms, which carries into the next second.
std::int64_t AlTrescientosavo(std::int64_t ms)
{
    std::int64_t segundos = ms / 1000, resto = ms % 1000;
    // Floor division, so instants before 1970 round the same way.
    if (resto < 0) { resto += 1000; --segundos; }
    const std::int64_t tics = (resto * 3 + 5) / 10;
    return segundos * 1000 + (tics * 20 + 3) / 6;
}

FalloFecha FechaDelTipo(std::int64_t* ms, TipoFecha tipo)
{
    // Rounding comes before the range check: 9999-12-31 23:59:59.999 rounds past `hasta` and is
    // refused.
    if (tipo == TipoFecha::DateTime) *ms = AlTrescientosavo(*ms);
    const Intervalo i = IntervaloDe(tipo);
    if (*ms < i.desde || *ms > i.hasta) return FalloFecha::FueraDeIntervalo;
    // Drops the time of day with a floor modulo, so days before 1970 keep their own date.
    if (tipo == TipoFecha::Date) *ms -= ((*ms % kMsPorDia) + kMsPorDia) % kMsPorDia;
    return FalloFecha::Ninguno;
}

// `*ms` is written only on success.
FalloFecha FechaDeTexto(const char* utf8, int bytes, TipoFecha tipo, std::int64_t* ms, bool* conDia)
{
    std::int64_t v = 0;
    const FalloFecha f = Lee(utf8, bytes, &v, conDia);
    if (f != FalloFecha::Ninguno) return f;
    const FalloFecha r = FechaDelTipo(&v, tipo);
    if (r == FalloFecha::Ninguno) *ms = v;
    return r;
}

FalloFecha FechaDeTexto(const QString& texto, TipoFecha tipo, std::int64_t* ms, bool* conDia)
{
    // Any non-ASCII character stays in the UTF-8 bytes and fails the parse.
    const QByteArray u = texto.toUtf8();
    return FechaDeTexto(u.constData(), int(u.size()), tipo, ms, conDia);
}

bool LeeFecha(const char* utf8, int bytes, std::int64_t* ms, bool* conDia)
{
    bool digito = false;
    // At least one digit is required, so blank or word-only texts, which Lee would turn into
    // 1900-01-01, are not taken as dates.
    for (int i = 0; i < bytes && !digito; ++i) digito = utf8[i] >= '0' && utf8[i] <= '9';
    if (!digito || Lee(utf8, bytes, ms, conDia) != FalloFecha::Ninguno) return false;
    // Compared with a date, a text is the datetime the server makes of it.
    *ms = AlTrescientosavo(*ms);
    return true;
}

// Days are counted from 1900-01-01: 1.5 is 1900-01-02 12:00 and -1 is 1899-12-31. The 1e8 bound
// keeps 1e8 * 86400000 well inside 64 bits.
FalloFecha FechaDeNumero(double dias, TipoFecha tipo, std::int64_t* ms)
{
    // Beyond any date's range long before the milliseconds leave 64 bits.
    if (!std::isfinite(dias) || std::fabs(dias) > 1e8) return FalloFecha::Desbordamiento;
    std::int64_t v = k1900 + std::llround(dias * double(kMsPorDia));
    // A number outside the type's range is reported as an overflow, not as out of range.
    if (FechaDelTipo(&v, tipo) != FalloFecha::Ninguno) return FalloFecha::Desbordamiento;
    *ms = v;
    return FalloFecha::Ninguno;
}

QByteArray TextoDeFecha(std::int64_t ms)
{
    // Floor division, so -1 ms writes 1969-12-31 23:59:59.999.
    std::int64_t dias = ms / kMsPorDia;
    std::int64_t resto = ms % kMsPorDia;
    if (resto < 0) { resto += kMsPorDia; --dias; }
    int y = 0, m = 0, d = 0;
    Civil(dias, &y, &m, &d);
    char buf[32];
    const int h = int(resto / 3600000), mi = int(resto / 60000 % 60), s = int(resto / 1000 % 60),
              z = int(resto % 1000);
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", y, m, d, h, mi, s, z);
    return QByteArray(buf, n);
}

// `origen` is used only in the out-of-range text; Ninguno falls to the format error.
Error ErrorDeFecha(FalloFecha fallo, TipoFecha tipo, const QString& origen)
{
    Error e;
    e.Source = kSqlServerSource;
    switch (fallo) {
    case FalloFecha::FueraDeIntervalo:
        e.Number = DB_E_CANTCONVERTVALUE;
        e.NativeError = 242;
        e.SQLState = QStringLiteral("22008");
        e.Description = kFueraDe.arg(origen, NombreDe(tipo));
        break;
    case FalloFecha::Desbordamiento:
        e.Number = DB_E_DATAOVERFLOW;
        e.NativeError = 8115;
        e.SQLState = QStringLiteral("22003");
        e.Description = kDesborde.arg(NombreDe(tipo));
        break;
    case FalloFecha::Formato:
    case FalloFecha::Ninguno:
        e.Number = DB_E_CANTCONVERTVALUE;
        e.NativeError = 241;
        e.SQLState = QStringLiteral("22007");
        e.Description = kFormato;
        break;
    }
    return e;
}

std::optional<Error> ErrorDeFechaPorTexto(const QString& texto)
{
    // Tries each of the three types with each of the three source type names, the only texts
    // ErrorDeFecha is matched against here.
    for (const TipoFecha tipo : {TipoFecha::DateTime, TipoFecha::SmallDateTime, TipoFecha::Date}) {
        if (texto == kDesborde.arg(NombreDe(tipo))) return ErrorDeFecha(FalloFecha::Desbordamiento, tipo);
        for (const char* origen : {"varchar", "nvarchar", "datetime2"})
            if (texto == kFueraDe.arg(QLatin1String(origen), NombreDe(tipo)))
                return ErrorDeFecha(FalloFecha::FueraDeIntervalo, tipo, QLatin1String(origen));
    }
    // The format text names no type, so DateTime is passed only to fill the argument.
    if (texto == kFormato) return ErrorDeFecha(FalloFecha::Formato, TipoFecha::DateTime);
    return std::nullopt;
}

// Gives "TSQL_DATETIME", "TSQL_SMALLDATETIME" or "TSQL_DATE".
QString FuncionDeFecha(TipoFecha tipo)
{
    // Made once: the rewriter asks for them for every call it looks at.
    static const QString nombres[] = {QLatin1String("TSQL_") + NombreDe(TipoFecha::DateTime).toUpper(),
                                      QLatin1String("TSQL_") + NombreDe(TipoFecha::SmallDateTime).toUpper(),
                                      QLatin1String("TSQL_") + NombreDe(TipoFecha::Date).toUpper()};
    switch (tipo) {
    case TipoFecha::DateTime: return nombres[0];
    case TipoFecha::SmallDateTime: return nombres[1];
    case TipoFecha::Date: break;
    }
    return nombres[2];
}

std::optional<TipoFecha> TipoDeFuncion(const QString& nombre)
{
    // The prefix test skips the three comparisons for most names.
    if (!nombre.startsWith(QLatin1String("TSQL_"), Qt::CaseInsensitive)) return std::nullopt;
    for (const TipoFecha tipo : {TipoFecha::DateTime, TipoFecha::SmallDateTime, TipoFecha::Date})
        if (nombre.compare(FuncionDeFecha(tipo), Qt::CaseInsensitive) == 0) return tipo;
    return std::nullopt;
}

} // namespace detail
} // namespace ADODB
