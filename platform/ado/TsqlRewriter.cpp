#include "platform/ado/TsqlRewriter.h"

#include "platform/ado/AdoRecordsetData.h"
#include "platform/ado/FechaServidor.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

struct Tok {
    enum Type { Space, Comment, Str, NStr, Ident, QIdent, Num, Punct };
    Type type;
    QString text;   // as written (QIdent: the name without brackets/quotes)
};

bool IsIdentStart(QChar c) { return c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#'); }
bool IsIdentPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@') || c == QLatin1Char('#') || c == QLatin1Char('$'); }

// A [name] or "name" starting at s[i] (the opening mark): the name without
// its marks, a doubled closing mark read as one; i ends past the closing mark
// (or at the end of an unclosed name).
QString QuotedName(const QString& s, qsizetype& i, QChar close)
{
    const qsizetype n = s.size();
    QString name;
    ++i;
    while (i < n) {
        if (s[i] == close) {
            if (i + 1 < n && s[i + 1] == close) { name += close; i += 2; continue; }
            ++i;
            break;
        }
        name += s[i++];
    }
    return name;
}

std::vector<Tok> Tokenize(const QString& s)
{
    std::vector<Tok> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s[i];
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s[i].isSpace()) ++i;
            out.push_back({Tok::Space, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n')) ++i;
            out.push_back({Tok::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
            const qsizetype e = s.indexOf(QLatin1String("*/"), i + 2);
            i = e < 0 ? n : e + 2;
            out.push_back({Tok::Comment, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'') || ((c == QLatin1Char('N') || c == QLatin1Char('n')) && i + 1 < n
                                               && s[i + 1] == QLatin1Char('\''))) {
            const bool national = c != QLatin1Char('\'');
            i += national ? 2 : 1;
            while (i < n) {
                if (s[i] == QLatin1Char('\'')) {
                    if (i + 1 < n && s[i + 1] == QLatin1Char('\'')) { i += 2; continue; }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({national ? Tok::NStr : Tok::Str, s.mid(national ? start + 1 : start,
                                                                    i - start - (national ? 1 : 0))});
        } else if (c == QLatin1Char('[')) {
            out.push_back({Tok::QIdent, QuotedName(s, i, QLatin1Char(']'))});
        } else if (c == QLatin1Char('"')) {
            out.push_back({Tok::QIdent, QuotedName(s, i, QLatin1Char('"'))});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s[i + 1].isDigit())) {
            while (i < n && (s[i].isDigit() || s[i] == QLatin1Char('.'))) ++i;
            if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E'))) {
                qsizetype j = i + 1;
                if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-'))) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            out.push_back({Tok::Num, s.mid(start, i - start)});
        } else if (IsIdentStart(c)) {
            while (i < n && IsIdentPart(s[i])) ++i;
            out.push_back({Tok::Ident, s.mid(start, i - start)});
        } else {
            static const char* const two[] = {"<=", ">=", "<>", "!=", "||", "==", "!<", "!>"};
            QString p(c);
            if (i + 1 < n) {
                const QString pair = s.mid(i, 2);
                for (const char* t : two)
                    if (pair == QLatin1String(t)) { p = pair; break; }
            }
            i += p.size();
            out.push_back({Tok::Punct, p});
        }
    }
    return out;
}

using Toks = std::vector<Tok>;
using Kind = TsqlRewriter::Statement::Kind;

bool Is(const Tok& t, const char* word)
{
    return t.type == Tok::Ident && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool IsP(const Tok& t, const char* punct) { return t.type == Tok::Punct && t.text == QLatin1String(punct); }

bool Significant(const Tok& t) { return t.type != Tok::Space && t.type != Tok::Comment; }

qsizetype NextSig(const Toks& t, qsizetype i, qsizetype end)
{
    while (i < end && !Significant(t[std::size_t(i)])) ++i;
    return i;
}

QString Upper(const Tok& t) { return t.type == Tok::Ident ? t.text.toUpper() : QString(); }

// Index of the token closing the parenthesis opened at `open`.
qsizetype MatchParen(const Toks& t, qsizetype open, qsizetype end)
{
    int depth = 0;
    for (qsizetype i = open; i < end; ++i) {
        if (IsP(t[std::size_t(i)], "(")) ++depth;
        else if (IsP(t[std::size_t(i)], ")") && --depth == 0) return i;
    }
    return end;
}

// Index of the END that closes the BEGIN at `begin` (CASE ... END nests too).
qsizetype MatchEnd(const Toks& t, qsizetype begin, qsizetype end)
{
    int depth = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (Is(k, "BEGIN") || Is(k, "CASE")) ++depth;
        else if (Is(k, "END") && --depth == 0) return i;
    }
    return end;
}

const QSet<QString>& Starters()
{
    static const QSet<QString> s = {
        QStringLiteral("SELECT"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
        QStringLiteral("CREATE"), QStringLiteral("DROP"), QStringLiteral("ALTER"), QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("IF"), QStringLiteral("SET"),
        QStringLiteral("GO"), QStringLiteral("USE"), QStringLiteral("DECLARE"), QStringLiteral("PRINT"),
        QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
    };
    return s;
}

// End (exclusive) of the statement that starts at `start`.
qsizetype FindEnd(const Toks& t, qsizetype start, qsizetype end)
{
    const QString first = Upper(t[std::size_t(start)]);
    int depth = 0;
    QString prev = first;
    bool seenSelect = false, seenValues = false;
    for (qsizetype i = start + 1; i < end; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) continue;
        if (IsP(k, "(")) { ++depth; prev = k.text; continue; }
        if (IsP(k, ")")) { --depth; prev = k.text; continue; }
        if (depth == 0 && IsP(k, ";")) return i;
        const QString w = Upper(k);
        if (depth == 0 && Starters().contains(w)) {
            bool split = true;
            if (w == QLatin1String("SELECT")) {
                static const QSet<QString> joiners = {QStringLiteral("UNION"), QStringLiteral("ALL"),
                                                      QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
                                                      QStringLiteral("AS")};
                if (joiners.contains(prev)) split = false;
                else if (first == QLatin1String("INSERT") && !seenSelect && !seenValues) split = false;
                seenSelect = true;
            } else if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) {
                static const QSet<QString> owners = {QStringLiteral("ON"), QStringLiteral("OF"), QStringLiteral("FOR"),
                                                     QStringLiteral(","), QStringLiteral("INSTEAD"),
                                                     QStringLiteral("AFTER"), QStringLiteral("BEFORE")};
                // "ON DELETE", "INSTEAD OF INSERT": parts of a table or trigger definition.
                if ((first == QLatin1String("CREATE") || first == QLatin1String("ALTER")) && owners.contains(prev))
                    split = false;
            } else if (w == QLatin1String("SET")) {
                if (first == QLatin1String("UPDATE") || prev == QLatin1String("DELETE") || prev == QLatin1String("UPDATE"))
                    split = false;
            } else if (w == QLatin1String("DROP")) {
                if (first == QLatin1String("ALTER")) split = false;
            } else if (w == QLatin1String("IF")) {
                static const QSet<QString> objects = {QStringLiteral("TABLE"), QStringLiteral("INDEX"),
                                                      QStringLiteral("VIEW"), QStringLiteral("TRIGGER")};
                if (objects.contains(prev)) split = false;
            }
            if (split) return i;
        }
        if (w == QLatin1String("VALUES")) seenValues = true;
        prev = k.type == Tok::Ident ? w : k.text;
    }
    return end;
}

bool IsHintWord(const Tok& t)
{
    static const QSet<QString> hints = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("ROWLOCK"), QStringLiteral("UPDLOCK"), QStringLiteral("HOLDLOCK"), QStringLiteral("READPAST"),
        QStringLiteral("NOWAIT"), QStringLiteral("PAGLOCK"), QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"),
        QStringLiteral("XLOCK"), QStringLiteral("SERIALIZABLE"), QStringLiteral("REPEATABLEREAD"),
    };
    return t.type == Tok::Ident && hints.contains(t.text.toUpper());
}

// A parenthesis at `open` holding only table hints: its closing index, else -1.
qsizetype HintList(const Toks& t, qsizetype open, qsizetype end)
{
    const qsizetype close = MatchParen(t, open, end);
    if (close >= end) return -1;
    bool any = false;
    for (qsizetype i = open + 1; i < close; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k) || IsP(k, ",")) continue;
        if (!IsHintWord(k)) return -1;
        any = true;
    }
    return any ? close : -1;
}

QString QuotedIdent(const QString& s)
{
    QString v = s;
    v.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Dates are stored as text: they compare through a collation of their own,
// which orders date texts as dates whatever form they were written in.
bool IsDateType(const QString& upper)
{
    return upper == QLatin1String("DATETIME") || upper == QLatin1String("SMALLDATETIME")
           || upper == QLatin1String("DATE") || upper == QLatin1String("DATETIME2");
}

bool IsTextType(const QString& upper)
{
    return upper == QLatin1String("CHAR") || upper == QLatin1String("VARCHAR") || upper == QLatin1String("NCHAR")
           || upper == QLatin1String("NVARCHAR") || upper == QLatin1String("TEXT") || upper == QLatin1String("NTEXT");
}

// ---------------------------------------------------------------- literals' collation

qsizetype PrevSig(const Toks& t, qsizetype i, qsizetype b)
{
    --i;
    while (i >= b && !Significant(t[std::size_t(i)])) --i;
    return i;
}

bool IsComparison(const Tok& k)
{
    static const char* const ops[] = {"=", "<>", "!=", "<", ">", "<=", ">=", "!<", "!>", "=="};
    if (k.type != Tok::Punct) return false;
    for (const char* op : ops)
        if (k.text == QLatin1String(op)) return true;
    return false;
}

bool IsArithmetic(const Tok& k)
{
    return k.type == Tok::Punct
           && (k.text == QLatin1String("+") || k.text == QLatin1String("-") || k.text == QLatin1String("*")
               || k.text == QLatin1String("/") || k.text == QLatin1String("%") || k.text == QLatin1String("||"));
}

bool IsName(const Tok& k)
{
    if (k.type == Tok::QIdent) return true;
    if (k.type != Tok::Ident) return false;
    static const QSet<QString> words = {QStringLiteral("END"), QStringLiteral("AND"), QStringLiteral("OR"),
                                        QStringLiteral("NOT"), QStringLiteral("WHERE"), QStringLiteral("SELECT"),
                                        QStringLiteral("NULL"), QStringLiteral("THEN"), QStringLiteral("ELSE")};
    return !words.contains(k.text.toUpper());
}

// How a string literal (quotes included) reads as a date: `dia`, its text
// names a day in any of the forms the server reads ('1/12/2026',
// '20261201', '2026-12-01T10:00'); `fecha`, the server converts it to a
// datetime (a day, a time, a year, '').
struct LecturaDeFecha {
    bool dia = false;
    bool fecha = false;
};

LecturaDeFecha ReadsAsDate(const QString& literal)
{
    QByteArray u = literal.toUtf8();
    u = u.mid(1, u.size() - 2);
    if (u.contains("''")) u.replace("''", "'");
    LecturaDeFecha l;
    std::int64_t ms = 0;
    if (ADODB::detail::LeeFecha(u.constData(), int(u.size()), &ms, &l.dia)) {
        l.dia = l.dia && literal.size() >= 8;   // "'yymmdd'" and longer
        l.fecha = ADODB::detail::FechaDelTipo(&ms, ADODB::detail::TipoFecha::DateTime) == ADODB::detail::FalloFecha::Ninguno;
    } else {
        l.dia = false;
        l.fecha = u.trimmed().isEmpty();
    }
    return l;
}

// ---------------------------------------------------------------- what a batch knows of its tables

// A table's columns: the engine's (Options::columnsOf), or those of a CREATE
// TABLE earlier in the same batch.
struct Lote {
    const TsqlRewriter::Options& o;
    QHash<QString, std::vector<TsqlRewriter::Column>> creadas;   // by name, lower case

    bool conoce() const { return bool(o.columnsOf); }
    std::vector<TsqlRewriter::Column> columnas(const QString& tabla) const
    {
        if (const auto it = creadas.constFind(tabla.toLower()); it != creadas.cend()) return *it;
        return o.columnsOf ? o.columnsOf(tabla) : std::vector<TsqlRewriter::Column>();
    }
};

// A name at `j`, perhaps qualified ("EMPRESA.dbo.T", "EMPRESA..T", "a.col"):
// its last part, with `*end` the index of that part.
QString DottedName(const Toks& t, qsizetype j, qsizetype e, qsizetype* end)
{
    *end = j;
    if (j >= e || (t[std::size_t(j)].type != Tok::Ident && t[std::size_t(j)].type != Tok::QIdent)) return {};
    QString name = t[std::size_t(j)].text;
    for (qsizetype d = NextSig(t, j + 1, e); d < e && IsP(t[std::size_t(d)], ".");) {
        qsizetype q = NextSig(t, d + 1, e);
        if (q < e && IsP(t[std::size_t(q)], ".")) q = NextSig(t, q + 1, e);   // "EMPRESA..T"
        if (q >= e || (t[std::size_t(q)].type != Tok::Ident && t[std::size_t(q)].type != Tok::QIdent)) break;
        name = t[std::size_t(q)].text;
        *end = q;
        d = NextSig(t, q + 1, e);
    }
    return name;
}

// An UPDATE whose target is named again in its FROM, as a table or as an
// alias ("UPDATE c SET ... FROM T c", "UPDATE T SET ... FROM T c"), or a
// DELETE of an alias ("DELETE c FROM T c"): the name, else empty.
QString TargetNamedInFrom(const Toks& t, qsizetype b, qsizetype e)
{
    const QString w = Upper(t[std::size_t(b)]);
    qsizetype last = 0;
    const QString target = DottedName(t, NextSig(t, b + 1, e), e, &last);
    if (target.isEmpty()) return {};
    if (w == QLatin1String("DELETE")) {
        const qsizetype n = NextSig(t, last + 1, e);
        return n < e && Upper(t[std::size_t(n)]) == QLatin1String("FROM") ? target : QString();
    }
    if (w != QLatin1String("UPDATE")) return {};
    static const QSet<QString> fin = {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                      QStringLiteral("OPTION"), QStringLiteral("HAVING")};
    static const QSet<QString> noAlias = {QStringLiteral("ON"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
                                          QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("FULL"),
                                          QStringLiteral("CROSS"), QStringLiteral("OUTER"), QStringLiteral("WITH"),
                                          QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                          QStringLiteral("OPTION"), QStringLiteral("HAVING")};
    int depth = 0;
    bool enFrom = false;
    for (qsizetype i = last + 1; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) continue;
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")")) --depth;
        if (depth != 0) continue;
        const QString u = Upper(k);
        if (!enFrom) {
            enFrom = u == QLatin1String("FROM");
            if (!enFrom) continue;
        } else if (fin.contains(u)) {
            break;
        } else if (u != QLatin1String("JOIN") && !IsP(k, ",")) {
            continue;
        }
        // A table of the FROM list and its alias.
        qsizetype fin = 0;
        const QString tabla = DottedName(t, NextSig(t, i + 1, e), e, &fin);
        if (tabla.isEmpty()) continue;
        if (tabla.compare(target, Qt::CaseInsensitive) == 0) return target;
        qsizetype a = NextSig(t, fin + 1, e);
        if (a < e && Upper(t[std::size_t(a)]) == QLatin1String("AS")) a = NextSig(t, a + 1, e);
        if (a < e && (t[std::size_t(a)].type == Tok::Ident || t[std::size_t(a)].type == Tok::QIdent)
            && !noAlias.contains(Upper(t[std::size_t(a)]))
            && t[std::size_t(a)].text.compare(target, Qt::CaseInsensitive) == 0)
            return target;
        i = fin;
    }
    return {};
}

// The significant ranges [first, last] between `open` and its `close`
// separated by commas at their own level.
std::vector<std::pair<qsizetype, qsizetype>> Items(const Toks& t, qsizetype from, qsizetype to)
{
    std::vector<std::pair<qsizetype, qsizetype>> out;
    int depth = 0;
    qsizetype first = -1, last = -1;
    for (qsizetype i = from; i < to; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) continue;
        if (depth == 0 && IsP(k, ",")) {
            out.push_back({first, last});
            first = last = -1;
            continue;
        }
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")")) --depth;
        if (first < 0) first = i;
        last = i;
    }
    out.push_back({first, last});
    return out;
}

// The columns a CREATE TABLE at `b` declares, remembered for the rest of its batch.
void RememberCreatedTable(const Toks& t, qsizetype b, qsizetype e, Lote& lote)
{
    qsizetype j = NextSig(t, b + 1, e);
    if (!(j < e && Is(t[std::size_t(j)], "TABLE"))) return;
    qsizetype last = 0;
    const QString table = DottedName(t, NextSig(t, j + 1, e), e, &last);
    const qsizetype open = NextSig(t, last + 1, e);
    if (table.isEmpty() || open >= e || !IsP(t[std::size_t(open)], "(")) return;
    std::vector<TsqlRewriter::Column> columns;
    static const QSet<QString> constraints = {QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
                                              QStringLiteral("UNIQUE"), QStringLiteral("FOREIGN"),
                                              QStringLiteral("CHECK"), QStringLiteral("INDEX")};
    for (const auto& [first, lastItem] : Items(t, open + 1, MatchParen(t, open, e))) {
        if (first < 0 || constraints.contains(Upper(t[std::size_t(first)]))) continue;
        const qsizetype type = NextSig(t, first + 1, lastItem + 1);
        columns.push_back({t[std::size_t(first)].text, type <= lastItem ? t[std::size_t(type)].text : QString()});
    }
    lote.creadas.insert(table.toLower(), columns);
}

// A column whose values the engine converts as they are written: a date
// column to its type; with the embedded store's amounts, a money column to
// an amount (smallmoney's to its narrower range), from the value as written,
// before the column's numeric affinity turns a quoted amount into the
// floating point number nearest to it.
struct ColumnaConvertida {
    enum class Clase { Fecha, Dinero, DineroPequeno };
    Clase clase = Clase::Fecha;
    ADODB::detail::TipoFecha fecha = ADODB::detail::TipoFecha::DateTime;
};

std::optional<ColumnaConvertida> Convertida(const QString& type, const Lote& lote)
{
    if (const auto tipo = ADODB::detail::TipoFechaDeclarado(type))
        return ColumnaConvertida{ColumnaConvertida::Clase::Fecha, *tipo};
    if (!lote.o.embeddedAmounts) return std::nullopt;
    if (type.startsWith(QLatin1String("smallmoney"), Qt::CaseInsensitive))
        return ColumnaConvertida{ColumnaConvertida::Clase::DineroPequeno};
    if (type.startsWith(QLatin1String("money"), Qt::CaseInsensitive))
        return ColumnaConvertida{ColumnaConvertida::Clase::Dinero};
    return std::nullopt;
}

// A value written to a converted column: its tokens and the column's kind.
struct ValorConvertido {
    qsizetype first, last;
    ColumnaConvertida columna;
    // A select list's "*" (first == last): the columns it stands for, each
    // with the kind of the converted column it goes to, if any.
    std::vector<std::pair<QString, std::optional<ColumnaConvertida>>> estrella = {};
};

std::optional<ColumnaConvertida> ConvertedColumn(const std::vector<TsqlRewriter::Column>& columns,
                                                 const QString& name, const Lote& lote)
{
    for (const TsqlRewriter::Column& c : columns)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return Convertida(c.type, lote);
    return std::nullopt;
}

// The select list of the SELECT at `sel`: each item without its alias.
std::vector<std::pair<qsizetype, qsizetype>> SelectItems(const Toks& t, qsizetype sel, qsizetype e)
{
    qsizetype j = NextSig(t, sel + 1, e);
    if (j < e && (Is(t[std::size_t(j)], "DISTINCT") || Is(t[std::size_t(j)], "ALL"))) j = NextSig(t, j + 1, e);
    if (j < e && Is(t[std::size_t(j)], "TOP")) {
        j = NextSig(t, j + 1, e);
        if (j < e && IsP(t[std::size_t(j)], "(")) j = MatchParen(t, j, e);
        j = NextSig(t, j + 1, e);
        if (j < e && Is(t[std::size_t(j)], "PERCENT")) j = NextSig(t, j + 1, e);
        if (j < e && Is(t[std::size_t(j)], "WITH")) j = NextSig(t, NextSig(t, j + 1, e) + 1, e);
    }
    static const QSet<QString> stops = {
        QStringLiteral("FROM"), QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("INTO"), QStringLiteral("OPTION")};
    qsizetype end = j;
    for (int depth = 0; end < e; ++end) {
        const Tok& k = t[std::size_t(end)];
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")") && --depth < 0) break;
        else if (depth == 0 && (IsP(k, ";") || stops.contains(Upper(k)))) break;
    }
    std::vector<std::pair<qsizetype, qsizetype>> items = Items(t, j, end);
    for (auto& [first, last] : items) {
        if (first < 0 || last <= first) continue;
        const Tok& name = t[std::size_t(last)];
        if (name.type != Tok::QIdent && !(name.type == Tok::Ident && IsName(name))) continue;
        const qsizetype p = PrevSig(t, last, first);
        const Tok& before = t[std::size_t(p)];
        if (Is(before, "AS")) last = PrevSig(t, p, first);
        else if (before.type == Tok::Str || before.type == Tok::NStr || before.type == Tok::Num
                 || before.type == Tok::QIdent || IsP(before, ")") || Is(before, "END") || Is(before, "NULL")
                 || (before.type == Tok::Ident && IsName(before)))
            last = p;
    }
    return items;
}

// The columns of the one table the SELECT at `sel` reads (FROM T [alias]
// [WHERE ...]); none when it reads more than one, a subquery or an unknown
// table.
std::vector<TsqlRewriter::Column> ColumnsOfSoleTable(const Toks& t, qsizetype sel, qsizetype e, const Lote& lote)
{
    qsizetype from = NextSig(t, sel + 1, e);
    for (int depth = 0; from < e; from = NextSig(t, from + 1, e)) {
        const Tok& k = t[std::size_t(from)];
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")") && --depth < 0) return {};
        else if (depth == 0 && Is(k, "FROM")) break;
    }
    qsizetype last = 0;
    const QString table = DottedName(t, NextSig(t, from + 1, e), e, &last);
    if (from >= e || table.isEmpty()) return {};
    static const QSet<QString> stops = {QStringLiteral("WHERE"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
                                        QStringLiteral("HAVING"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"),
                                        QStringLiteral("INTERSECT"), QStringLiteral("OPTION")};
    static const QSet<QString> joins = {QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
                                        QStringLiteral("RIGHT"), QStringLiteral("FULL"), QStringLiteral("CROSS"),
                                        QStringLiteral("OUTER"), QStringLiteral("APPLY")};
    for (qsizetype k = NextSig(t, last + 1, e), depth = 0; k < e; k = NextSig(t, k + 1, e)) {
        const Tok& x = t[std::size_t(k)];
        if (IsP(x, "(")) ++depth;
        else if (IsP(x, ")") && --depth < 0) break;
        else if (depth > 0) continue;
        else if (IsP(x, ";") || stops.contains(Upper(x))) break;
        else if (IsP(x, ",") || joins.contains(Upper(x))) return {};
    }
    return lote.columnas(table);
}

// The values an INSERT or UPDATE at `b` writes to converted columns.
std::vector<ValorConvertido> ValuesToConvertedColumns(const Toks& t, qsizetype b, qsizetype e, const Lote& lote)
{
    std::vector<ValorConvertido> out;
    const QString first = Upper(t[std::size_t(b)]);
    qsizetype j = NextSig(t, b + 1, e);
    if (first == QLatin1String("UPDATE")) {
        qsizetype last = 0;
        const QString table = DottedName(t, j, e, &last);
        if (table.isEmpty()) return out;
        qsizetype set = NextSig(t, last + 1, e);
        if (set < e && Is(t[std::size_t(set)], "WITH")) set = NextSig(t, MatchParen(t, NextSig(t, set + 1, e), e) + 1, e);
        if (set >= e || !Is(t[std::size_t(set)], "SET")) return out;
        const std::vector<TsqlRewriter::Column> columns = lote.columnas(table);
        qsizetype end = set + 1;
        for (int depth = 0; end < e; ++end) {
            const Tok& k = t[std::size_t(end)];
            if (IsP(k, "(")) ++depth;
            else if (IsP(k, ")")) --depth;
            else if (depth == 0 && (Is(k, "FROM") || Is(k, "WHERE") || Is(k, "OPTION") || IsP(k, ";"))) break;
        }
        for (const auto& [f, l] : Items(t, set + 1, end)) {
            if (f < 0) continue;
            qsizetype nameEnd = 0;
            const QString column = DottedName(t, f, l + 1, &nameEnd);
            const qsizetype eq = NextSig(t, nameEnd + 1, l + 1);
            if (column.isEmpty() || eq >= l || !IsP(t[std::size_t(eq)], "=")) continue;
            if (const auto tipo = ConvertedColumn(columns, column, lote))
                out.push_back({NextSig(t, eq + 1, l + 1), l, *tipo});
        }
        return out;
    }
    // INSERT [INTO] table [(columns)] {VALUES (...), (...) | SELECT ...}
    if (j < e && Is(t[std::size_t(j)], "INTO")) j = NextSig(t, j + 1, e);
    qsizetype last = 0;
    const QString table = DottedName(t, j, e, &last);
    if (table.isEmpty()) return out;
    const std::vector<TsqlRewriter::Column> columns = lote.columnas(table);
    std::vector<std::optional<ColumnaConvertida>> tipos;
    j = NextSig(t, last + 1, e);
    if (j < e && Is(t[std::size_t(j)], "WITH")) j = NextSig(t, MatchParen(t, NextSig(t, j + 1, e), e) + 1, e);
    if (j < e && IsP(t[std::size_t(j)], "(")) {
        const qsizetype close = MatchParen(t, j, e);
        for (const auto& [f, l] : Items(t, j + 1, close)) {
            qsizetype nameEnd = 0;
            tipos.push_back(f < 0 ? std::nullopt : ConvertedColumn(columns, DottedName(t, f, l + 1, &nameEnd), lote));
        }
        j = NextSig(t, close + 1, e);
    } else {
        for (const TsqlRewriter::Column& c : columns) tipos.push_back(Convertida(c.type, lote));
    }
    if (std::none_of(tipos.begin(), tipos.end(), [](const auto& x) { return x.has_value(); })) return out;
    const auto take = [&](const std::vector<std::pair<qsizetype, qsizetype>>& values) {
        for (std::size_t k = 0; k < values.size() && k < tipos.size(); ++k)
            if (tipos[k] && values[k].first >= 0) out.push_back({values[k].first, values[k].second, *tipos[k]});
    };
    if (j < e && Is(t[std::size_t(j)], "VALUES")) {
        for (qsizetype row = NextSig(t, j + 1, e); row < e && IsP(t[std::size_t(row)], "(");) {
            const qsizetype close = MatchParen(t, row, e);
            take(Items(t, row + 1, close));
            const qsizetype next = NextSig(t, close + 1, e);
            if (!(next < e && IsP(t[std::size_t(next)], ","))) break;
            row = NextSig(t, next + 1, e);
        }
        return out;
    }
    // INSERT ... SELECT: each SELECT of the query's own level.  A "*" stands
    // for the columns of the one table it reads; one of several tables'
    // ("T.*", a join) is left as it is.
    for (qsizetype k = j, depth = 0; k < e; ++k) {
        const Tok& x = t[std::size_t(k)];
        if (IsP(x, "(")) ++depth;
        else if (IsP(x, ")")) --depth;
        else if (depth == 0 && Is(x, "SELECT")) {
            std::size_t pos = 0;
            for (const auto& [f, l] : SelectItems(t, k, e)) {
                if (f < 0 || !IsP(t[std::size_t(l)], "*")) {
                    if (f >= 0 && pos < tipos.size() && tipos[pos]) out.push_back({f, l, *tipos[pos]});
                    ++pos;
                    continue;
                }
                if (f != l) return {};
                ValorConvertido estrella{f, l, {}};
                for (const TsqlRewriter::Column& c : ColumnsOfSoleTable(t, k, e, lote)) {
                    estrella.estrella.push_back({c.name, pos < tipos.size() ? tipos[pos] : std::nullopt});
                    ++pos;
                }
                if (estrella.estrella.empty()) return {};
                if (std::any_of(estrella.estrella.begin(), estrella.estrella.end(),
                                [](const auto& c) { return c.second.has_value(); }))
                    out.push_back(std::move(estrella));
            }
        }
    }
    return out;
}

// The opening of the engine's conversion for a column of kind `c`: the
// function's name and "(".
void OpenConversion(Toks& out, const ColumnaConvertida& c)
{
    out.push_back({Tok::Ident, c.clase == ColumnaConvertida::Clase::Fecha ? ADODB::detail::FuncionDeFecha(c.fecha)
                                                                          : QStringLiteral("TSQL_DINERO")});
    out.push_back({Tok::Punct, QStringLiteral("(")});
}

// Its closing: smallmoney's range is told by a second argument, 1.
void CloseConversion(Toks& out, const ColumnaConvertida& c)
{
    if (c.clase == ColumnaConvertida::Clase::DineroPequeno) {
        out.push_back({Tok::Punct, QStringLiteral(",")});
        out.push_back({Tok::Space, QStringLiteral(" ")});
        out.push_back({Tok::Num, QStringLiteral("1")});
    }
    out.push_back({Tok::Punct, QStringLiteral(")")});
}

// The statement with each value written to a converted column given to the
// engine's conversion for the column: "TSQL_DATETIME(value)",
// "TSQL_DINERO(value)".
Toks ConvertingValues(const Toks& t, qsizetype b, qsizetype e, const std::vector<ValorConvertido>& values)
{
    QHash<qsizetype, const ValorConvertido*> opens;
    QHash<qsizetype, std::vector<const ValorConvertido*>> closes;
    QHash<qsizetype, const ValorConvertido*> estrellas;
    for (const ValorConvertido& v : values) {
        if (!v.estrella.empty()) {
            estrellas.insert(v.first, &v);
            continue;
        }
        opens.insert(v.first, &v);
        closes[v.last].push_back(&v);
    }
    Toks out;
    out.reserve(std::size_t(e - b) + values.size() * 6);
    for (qsizetype i = b; i < e; ++i) {
        if (const ValorConvertido* v = estrellas.value(i)) {
            // "*" written out as its columns, each going to a converted column converted.
            for (std::size_t c = 0; c < v->estrella.size(); ++c) {
                const auto& [nombre, tipo] = v->estrella[c];
                if (c > 0) {
                    out.push_back({Tok::Punct, QStringLiteral(",")});
                    out.push_back({Tok::Space, QStringLiteral(" ")});
                }
                if (tipo) OpenConversion(out, *tipo);
                out.push_back({Tok::QIdent, nombre});
                if (tipo) CloseConversion(out, *tipo);
            }
            continue;
        }
        if (const ValorConvertido* v = opens.value(i)) OpenConversion(out, v->columna);
        out.push_back(t[std::size_t(i)]);
        if (const auto it = closes.constFind(i); it != closes.cend())
            for (auto c = it->rbegin(); c != it->rend(); ++c) CloseConversion(out, (*c)->columna);
    }
    return out;
}

// Calls `f` with each table a statement names: after FROM, JOIN, UPDATE and
// INTO, and after a comma of a FROM list.
template <class F>
void ForEachNamedTable(const Toks& t, qsizetype b, qsizetype e, const F& f)
{
    bool lista = false;
    for (qsizetype i = b; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) continue;
        const QString w = Upper(k);
        const bool antes = w == QLatin1String("FROM") || w == QLatin1String("JOIN") || w == QLatin1String("UPDATE")
                           || w == QLatin1String("INTO") || (lista && IsP(k, ","));
        if (w == QLatin1String("FROM")) lista = true;
        else if (k.type == Tok::Ident && Starters().contains(w)) lista = false;
        else if (w == QLatin1String("WHERE") || w == QLatin1String("GROUP") || w == QLatin1String("ORDER")
                 || w == QLatin1String("ON") || w == QLatin1String("HAVING") || IsP(k, "(") || IsP(k, ")"))
            lista = false;
        if (!antes) continue;
        qsizetype last = 0;
        const QString table = DottedName(t, NextSig(t, i + 1, e), e, &last);
        if (!table.isEmpty()) f(table);
    }
}

// The columns (lower case) whose declared type `kind` accepts, of the tables
// a statement names.
template <class Tipo>
QSet<QString> ColumnsOfNamedTables(const Toks& t, qsizetype b, qsizetype e, const Lote& lote, const Tipo& kind)
{
    QSet<QString> out;
    ForEachNamedTable(t, b, e, [&](const QString& table) {
        for (const TsqlRewriter::Column& c : lote.columnas(table))
            if (kind(c.type)) out.insert(c.name.toLower());
    });
    return out;
}

// What the comparisons of one statement know of its tables: which column
// names are dates in any of them.
struct Contexto {
    const Lote* lote = nullptr;
    const Toks* t = nullptr;
    qsizetype b = 0, e = 0;
    mutable std::optional<QSet<QString>> fechas;   // lower case
    mutable std::vector<qsizetype> abre;           // by token: the "(" it is inside, or b - 1

    // The "(" whose parentheses hold the token at `i` (b - 1: none), found
    // in one pass for the whole statement: a long list of literals would
    // otherwise be walked back once per literal.
    qsizetype Abre(qsizetype i) const
    {
        if (abre.empty()) {
            abre.assign(std::size_t(e - b), b - 1);
            std::vector<qsizetype> pila;
            for (qsizetype k = b; k < e; ++k) {
                const Tok& x = (*t)[std::size_t(k)];
                if (IsP(x, ")") && !pila.empty()) pila.pop_back();
                abre[std::size_t(k - b)] = pila.empty() ? b - 1 : pila.back();
                if (IsP(x, "(")) pila.push_back(k);
            }
        }
        return abre[std::size_t(i - b)];
    }

    bool EsColumnaFecha(const QString& name) const
    {
        if (!lote || !lote->conoce()) return false;
        if (!fechas) {
            fechas = ColumnsOfNamedTables(*t, this->b, e, *lote, [](const QString& type) {
                return ADODB::detail::TipoFechaDeclarado(type).has_value();
            });
        }
        return fechas->contains(name.toLower());
    }
};

// What a literal is compared with.
enum class Partner { Other, Column, Date };

// The engine's date arithmetic: a date plus or minus a number of days (a
// fraction the part of a day), or plus or minus another date as its days
// since 1900-01-01.
constexpr const char* kFechaMas = "TSQL_FECHA_MAS";
constexpr const char* kFechaMenos = "TSQL_FECHA_MENOS";
constexpr const char* kFechaOperando = "TSQL_FECHA_OPERANDO";

bool IsDateCall(const Toks& t, qsizetype name, qsizetype e, const Contexto* cx = nullptr);

// The argument [first, last] is a date: a call that yields one, or a column
// of the statement's tables declared as one.
bool IsDateArgument(const Toks& t, qsizetype first, qsizetype last, qsizetype e, const Contexto* cx)
{
    if (first < 0) return false;
    const Tok& k = t[std::size_t(first)];
    const qsizetype open = NextSig(t, first + 1, last + 1);
    if (k.type == Tok::Ident && open <= last && IsP(t[std::size_t(open)], "(") && MatchParen(t, open, e) == last)
        return IsDateCall(t, first, e, cx);
    qsizetype end = 0;
    const QString name = DottedName(t, first, last + 1, &end);
    return end == last && !name.isEmpty() && cx && cx->EsColumnaFecha(name);
}

// The call whose name is at `name` (its "(" next) yields a date.
bool IsDateCall(const Toks& t, qsizetype name, qsizetype e, const Contexto* cx)
{
    const QString f = Upper(t[std::size_t(name)]);
    if (f == QLatin1String("GETDATE") || f == QLatin1String("DATEADD") || f == QLatin1String(kFechaMas)
        || f == QLatin1String(kFechaMenos))
        return true;
    if (ADODB::detail::TipoDeFuncion(f)) return true;
    // ISNULL and COALESCE yield a date when an argument is one (the server
    // takes the type of the first, or the highest, which a date is over a
    // text); NULLIF, MIN and MAX the type of their first.
    const bool todos = f == QLatin1String("ISNULL") || f == QLatin1String("IFNULL") || f == QLatin1String("COALESCE");
    if (todos || f == QLatin1String("NULLIF") || f == QLatin1String("MIN") || f == QLatin1String("MAX")) {
        const qsizetype open = NextSig(t, name + 1, e);
        if (open >= e || !IsP(t[std::size_t(open)], "(")) return false;
        for (const auto& [first, last] : Items(t, open + 1, MatchParen(t, open, e))) {
            if (IsDateArgument(t, first, last, e, cx)) return true;
            if (!todos) break;
        }
        return false;
    }
    if (f != QLatin1String("CONVERT") && f != QLatin1String("CAST")) return false;
    const qsizetype open = NextSig(t, name + 1, e);
    const qsizetype close = MatchParen(t, open, e);
    // CONVERT(DATETIME, x): the type first; CAST(x AS DATETIME): the type last.
    const qsizetype type = f == QLatin1String("CONVERT") ? NextSig(t, open + 1, close) : PrevSig(t, close, open + 1);
    return type < close && type > open && IsDateType(Upper(t[std::size_t(type)]));
}

Partner OperandStartingAt(const Toks& t, qsizetype j, qsizetype e, const Contexto* cx, QString* columna = nullptr);

// The operand that ends at `j` (a name, or a call ending at its ")").
Partner OperandEndingAt(const Toks& t, qsizetype j, qsizetype b, qsizetype e, const Contexto* cx,
                        QString* columna = nullptr)
{
    if (j < b) return Partner::Other;
    const Tok& k = t[std::size_t(j)];
    if (IsP(k, ")")) {
        int depth = 0;
        qsizetype open = j;
        for (; open >= b; --open) {
            if (IsP(t[std::size_t(open)], ")")) ++depth;
            else if (IsP(t[std::size_t(open)], "(") && --depth == 0) break;
        }
        const qsizetype name = PrevSig(t, open, b);
        if (open < b || name < b || t[std::size_t(name)].type != Tok::Ident) return Partner::Other;
        const qsizetype before = PrevSig(t, name, b);
        if (before >= b && IsArithmetic(t[std::size_t(before)])) return Partner::Other;
        return IsDateCall(t, name, e, cx) ? Partner::Date : Partner::Other;
    }
    if (Is(k, "END")) {
        // CASE ... END: a date when one of its branches is.
        int depth = 0;
        qsizetype caso = -1;
        for (qsizetype q = j; q >= b && caso < 0; --q) {
            if (Is(t[std::size_t(q)], "END")) ++depth;
            else if (Is(t[std::size_t(q)], "CASE") && --depth == 0) caso = q;
        }
        for (qsizetype q = caso + 1; caso >= 0 && q < j; ++q) {
            const Tok& x = t[std::size_t(q)];
            if (IsP(x, "(")) q = MatchParen(t, q, j);
            else if (Is(x, "CASE")) q = MatchEnd(t, q, j);
            else if (Is(x, "THEN") || Is(x, "ELSE")) {
                QString columna;
                const Partner p = OperandStartingAt(t, NextSig(t, q + 1, j), j, cx, &columna);
                if (p == Partner::Date || (p == Partner::Column && cx && cx->EsColumnaFecha(columna)))
                    return Partner::Date;
            }
        }
        return Partner::Other;
    }
    if (!IsName(k)) return Partner::Other;
    // A name, perhaps qualified ("a.fecha"), not part of arithmetic.
    qsizetype first = j;
    for (qsizetype d = PrevSig(t, first, b); d >= b && IsP(t[std::size_t(d)], ".");) {
        const qsizetype q = PrevSig(t, d, b);
        if (q < b || !IsName(t[std::size_t(q)])) break;
        first = q;
        d = PrevSig(t, first, b);
    }
    const qsizetype before = PrevSig(t, first, b);
    if (before >= b && (IsArithmetic(t[std::size_t(before)]) || IsP(t[std::size_t(before)], "."))) return Partner::Other;
    if (columna) *columna = k.text;
    return Partner::Column;
}

// The operand that starts at `j`.
Partner OperandStartingAt(const Toks& t, qsizetype j, qsizetype e, const Contexto* cx, QString* columna)
{
    if (j >= e) return Partner::Other;
    const Tok& k = t[std::size_t(j)];
    qsizetype last = j;
    if (k.type == Tok::Ident && NextSig(t, j + 1, e) < e && IsP(t[std::size_t(NextSig(t, j + 1, e))], "(")) {
        const qsizetype open = NextSig(t, j + 1, e);
        last = MatchParen(t, open, e);
        if (last >= e) return Partner::Other;
        const qsizetype after = NextSig(t, last + 1, e);
        if (after < e && IsArithmetic(t[std::size_t(after)])) return Partner::Other;
        return IsDateCall(t, j, e, cx) ? Partner::Date : Partner::Other;
    }
    if (!IsName(k)) return Partner::Other;
    for (qsizetype d = NextSig(t, last + 1, e); d < e && IsP(t[std::size_t(d)], ".");) {
        const qsizetype q = NextSig(t, d + 1, e);
        if (q >= e || !IsName(t[std::size_t(q)])) return Partner::Other;
        last = q;
        d = NextSig(t, last + 1, e);
    }
    const qsizetype after = NextSig(t, last + 1, e);
    if (after < e && (IsArithmetic(t[std::size_t(after)]) || IsP(t[std::size_t(after)], "("))) return Partner::Other;
    if (columna) *columna = t[std::size_t(last)].text;
    return Partner::Column;
}

// What the literal at `i` is compared with: "x = 'a'", "'a' = x",
// "x BETWEEN 'a' AND 'b'", "x IN ('a', 'b')"; anything else is Other.
// The literal at `i` is an argument of a call that yields a date
// (DATEADD(day, 1, '31/12/2026'), ISNULL(FECHA, '')): it takes no
// collation, since one there would become the call's own and decide how the
// call's value compares.
bool InsideDateCall(const Toks& t, qsizetype i, qsizetype b, qsizetype e, const Contexto* cx)
{
    if (cx && cx->t == &t && cx->b == b && cx->e == e) {
        const qsizetype open = cx->Abre(i);
        const qsizetype name = open >= b ? PrevSig(t, open, b) : b - 1;
        return name >= b && t[std::size_t(name)].type == Tok::Ident && IsDateCall(t, name, e, cx);
    }
    int depth = 0;
    for (qsizetype q = PrevSig(t, i, b); q >= b; q = PrevSig(t, q, b)) {
        if (IsP(t[std::size_t(q)], ")")) ++depth;
        else if (IsP(t[std::size_t(q)], "(") && depth-- == 0) {
            const qsizetype name = PrevSig(t, q, b);
            return name >= b && t[std::size_t(name)].type == Tok::Ident && IsDateCall(t, name, e, cx);
        }
    }
    return false;
}

Partner PartnerOf(const Toks& t, qsizetype i, qsizetype b, qsizetype e, const Contexto* cx,
                  QString* columna = nullptr)
{
    // "x [NOT] BETWEEN": the operand before the NOT.
    const auto beforeBetween = [&](qsizetype between) {
        qsizetype op = PrevSig(t, between, b);
        if (op >= b && Is(t[std::size_t(op)], "NOT")) op = PrevSig(t, op, b);
        return OperandEndingAt(t, op, b, e, cx, columna);
    };
    if (InsideDateCall(t, i, b, e, cx)) return Partner::Column;
    const qsizetype p = PrevSig(t, i, b);
    if (p >= b) {
        const Tok& k = t[std::size_t(p)];
        if (IsComparison(k)) return OperandEndingAt(t, PrevSig(t, p, b), b, e, cx, columna);
        if (Is(k, "BETWEEN")) return beforeBetween(p);
        if (Is(k, "AND")) {
            // The upper bound of a BETWEEN: back over its lower bound.
            int depth = 0;
            for (qsizetype q = PrevSig(t, p, b); q >= b; q = PrevSig(t, q, b)) {
                const Tok& x = t[std::size_t(q)];
                if (IsP(x, ")")) ++depth;
                else if (IsP(x, "(") && --depth < 0) break;
                if (depth > 0) continue;
                if (Is(x, "BETWEEN")) return beforeBetween(q);
                if (IsComparison(x) || IsP(x, ",") || (x.type == Tok::Ident && Starters().contains(Upper(x)))
                    || Is(x, "AND") || Is(x, "OR") || Is(x, "WHERE") || Is(x, "ON") || Is(x, "WHEN")
                    || Is(x, "HAVING"))
                    break;
            }
        }
        if (IsP(k, "(") || IsP(k, ",")) {
            // An item of "x IN (...)": the "(" that opens the list.
            qsizetype open = p;
            if (IsP(k, ",") && cx && cx->t == &t && cx->b == b && cx->e == e) {
                open = cx->Abre(p);
            } else if (IsP(k, ",")) {
                int depth = 0;
                for (open = PrevSig(t, p, b); open >= b; open = PrevSig(t, open, b)) {
                    const Tok& x = t[std::size_t(open)];
                    if (IsP(x, ")")) ++depth;
                    else if (IsP(x, "(") && depth-- == 0) break;
                }
            }
            const qsizetype in = PrevSig(t, open, b);
            if (open >= b && in >= b && Is(t[std::size_t(in)], "IN")) {
                qsizetype operand = PrevSig(t, in, b);
                if (operand >= b && Is(t[std::size_t(operand)], "NOT")) operand = PrevSig(t, operand, b);
                return OperandEndingAt(t, operand, b, e, cx, columna);
            }
        }
    }
    const qsizetype n = NextSig(t, i + 1, e);
    if (n < e && IsComparison(t[std::size_t(n)])) return OperandStartingAt(t, NextSig(t, n + 1, e), e, cx, columna);
    return Partner::Other;
}

// ---------------------------------------------------------------- amounts as money

// A literal with a fraction whose nearest number is whole
// (900000000000000.0001 reads as 900000000000000) as the number next to
// that whole one on the literal's side: it then compares with whole amounts
// as the exact literal does, and a money column refuses it as an amount
// with a fraction beyond the store's range rather than keeping the whole
// one.  Any other literal as it is written.
QString LiteralNumber(const QString& text)
{
    if (!text.contains(QLatin1Char('.')) || text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        return text;
    bool ok = false;
    const std::int64_t m = ADODB::detail::DecimalTextToTenThousandths(text.toLatin1(), &ok);
    if (!ok || m % 10000 == 0) return text;
    const double d = text.toDouble(&ok);
    if (!ok || d != std::trunc(d)) return text;
    return QString::number(ADODB::detail::ImporteComoNumero(m), 'g', 17);
}

// A word that ends an operand of a comparison, or an item of GROUP BY or ORDER BY.
bool EndsOperand(const Tok& k)
{
    if (IsComparison(k) || IsP(k, ",") || IsP(k, ";")) return true;
    if (k.type != Tok::Ident) return false;
    static const QSet<QString> words = {
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("WHERE"),
        QStringLiteral("HAVING"), QStringLiteral("ON"), QStringLiteral("WHEN"), QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("CASE"), QStringLiteral("SELECT"),
        QStringLiteral("SET"), QStringLiteral("FROM"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("BY"), QStringLiteral("BETWEEN"), QStringLiteral("IN"), QStringLiteral("IS"),
        QStringLiteral("LIKE"), QStringLiteral("UNION"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("JOIN"), QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("LIMIT"),
        QStringLiteral("EXISTS"), QStringLiteral("ESCAPE"), QStringLiteral("VALUES"), QStringLiteral("INTO"),
        QStringLiteral("OPTION"), QStringLiteral("AS"), QStringLiteral("TOP"), QStringLiteral("DISTINCT"),
        QStringLiteral("ALL"), QStringLiteral("ANY"), QStringLiteral("SOME"), QStringLiteral("COLLATE"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("INSERT"), QStringLiteral("OFFSET")};
    return words.contains(k.text.toUpper());
}

// The first token of the operand that ends before `p` (`p` when none).
qsizetype OperandBefore(const Toks& t, qsizetype p, qsizetype b)
{
    qsizetype first = p;
    for (qsizetype q = PrevSig(t, p, b); q >= b; q = PrevSig(t, q, b)) {
        const Tok& k = t[std::size_t(q)];
        if (IsP(k, "(")) break;
        if (IsP(k, ")")) {
            int depth = 0;
            for (; q >= b; --q) {
                if (IsP(t[std::size_t(q)], ")")) ++depth;
                else if (IsP(t[std::size_t(q)], "(") && --depth == 0) break;
            }
            if (q < b) break;
        } else if (EndsOperand(k)) {
            break;
        }
        first = q;
    }
    return first;
}

// The last token of the operand that starts after `p` (`p` when none).
qsizetype OperandAfter(const Toks& t, qsizetype p, qsizetype e)
{
    qsizetype last = p;
    for (qsizetype q = NextSig(t, p + 1, e); q < e; q = NextSig(t, q + 1, e)) {
        const Tok& k = t[std::size_t(q)];
        if (IsP(k, ")")) break;
        if (IsP(k, "(")) {
            q = MatchParen(t, q, e);
            if (q >= e) break;
        } else if (EndsOperand(k)) {
            break;
        }
        last = q;
    }
    return last;
}

// The money columns of the tables a statement names (lower case).
QSet<QString> MoneyColumns(const Toks& t, qsizetype b, qsizetype e, const Lote& lote)
{
    return ColumnsOfNamedTables(t, b, e, lote, [](const QString& type) {
        return type.startsWith(QLatin1String("money"), Qt::CaseInsensitive)
               || type.startsWith(QLatin1String("smallmoney"), Qt::CaseInsensitive);
    });
}

// The statement with each computed amount it compares, groups or orders by
// (an operand of a comparison, BETWEEN or IN, an item of GROUP BY or ORDER
// BY that names a money column and is more than the column) given to
// TSQL_IMPORTE, which makes it exact to the ten-thousandth as the server's
// money arithmetic is: IMPORTE * 3 = 30.3 holds for 10.1.  A bare column
// is left as it is (it holds its amount already, and keeps its index), and
// so is what an UPDATE's SET assigns.  Nothing when there is nothing to give.
std::optional<Toks> ComparingAmounts(const Toks& t, qsizetype b, qsizetype e, const Lote& lote)
{
    const QString first = Upper(t[std::size_t(b)]);
    if (first != QLatin1String("SELECT") && first != QLatin1String("INSERT") && first != QLatin1String("UPDATE")
        && first != QLatin1String("DELETE"))
        return std::nullopt;
    std::vector<std::pair<qsizetype, qsizetype>> operands;
    const auto operand = [&](qsizetype f, qsizetype l) {
        if (f < b || l < f || l >= e) return;
        bool bare = true;
        for (qsizetype q = f; q <= l && bare; ++q) {
            const Tok& k = t[std::size_t(q)];
            bare = !Significant(k) || k.type == Tok::Ident || k.type == Tok::QIdent || IsP(k, ".")
                   || k.type == Tok::Num || k.type == Tok::Str || k.type == Tok::NStr;
        }
        if (!bare) operands.push_back({f, l});
    };
    // The SET list of an UPDATE, at the statement's own level.
    qsizetype setFrom = e, setTo = e;
    int depth = 0;
    // A compound query orders by its result columns as written: its ORDER
    // BY is left as it is.
    bool compuesta = false;
    for (qsizetype i = b; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")")) --depth;
        else if (depth == 0 && (Is(k, "UNION") || Is(k, "EXCEPT") || Is(k, "INTERSECT"))) compuesta = true;
    }
    depth = 0;
    for (qsizetype i = b; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) continue;
        if (IsP(k, "(")) ++depth;
        else if (IsP(k, ")")) --depth;
        if (depth == 0 && first == QLatin1String("UPDATE")) {
            if (Is(k, "SET") && setFrom == e) setFrom = i;
            else if (setFrom < e && setTo == e && (Is(k, "WHERE") || Is(k, "FROM") || Is(k, "OPTION"))) setTo = i;
        }
        const bool enSet = depth == 0 && i > setFrom && i < setTo;
        if (IsComparison(k) && !enSet) {
            operand(OperandBefore(t, i, b), PrevSig(t, i, b));
            operand(NextSig(t, i + 1, e), OperandAfter(t, i, e));
        } else if (Is(k, "BETWEEN") || Is(k, "IN")) {
            qsizetype op = PrevSig(t, i, b);
            if (op >= b && Is(t[std::size_t(op)], "NOT")) op = PrevSig(t, op, b);
            operand(OperandBefore(t, op + 1, b), op);
            if (Is(k, "BETWEEN")) {
                const qsizetype low = OperandAfter(t, i, e);
                operand(NextSig(t, i + 1, e), low);
                const qsizetype y = NextSig(t, low + 1, e);
                if (y < e && Is(t[std::size_t(y)], "AND")) operand(NextSig(t, y + 1, e), OperandAfter(t, y, e));
            }
        } else if ((Is(k, "GROUP") || (Is(k, "ORDER") && !(compuesta && depth == 0))) && NextSig(t, i + 1, e) < e
                   && Is(t[std::size_t(NextSig(t, i + 1, e))], "BY")) {
            for (qsizetype p = NextSig(t, i + 1, e); p < e;) {
                const qsizetype l = OperandAfter(t, p, e);
                operand(NextSig(t, p + 1, e), l);
                const qsizetype next = NextSig(t, l + 1, e);
                if (l == p || next >= e || !IsP(t[std::size_t(next)], ",")) break;
                p = next;
            }
        }
    }
    if (operands.empty()) return std::nullopt;
    // Only those that name a money column, a table's own (not a call's name).
    const QSet<QString> dinero = MoneyColumns(t, b, e, lote);
    if (dinero.isEmpty()) return std::nullopt;
    QHash<qsizetype, int> opens, closes;
    QSet<QPair<qsizetype, qsizetype>> seen;
    for (const auto& [f, l] : operands) {
        bool money = false;
        for (qsizetype q = f; q <= l && !money; ++q) {
            const Tok& k = t[std::size_t(q)];
            if ((k.type != Tok::Ident && k.type != Tok::QIdent) || !dinero.contains(k.text.toLower())) continue;
            const qsizetype next = NextSig(t, q + 1, e);
            money = !(next < e && IsP(t[std::size_t(next)], "("));
        }
        if (!money || seen.contains({f, l})) continue;
        seen.insert({f, l});
        opens[f] += 1;
        closes[l] += 1;
    }
    if (opens.isEmpty()) return std::nullopt;
    Toks out;
    out.reserve(std::size_t(e - b) + std::size_t(opens.size()) * 3);
    for (qsizetype i = b; i < e; ++i) {
        for (int c = opens.value(i); c > 0; --c) {
            out.push_back({Tok::Ident, QStringLiteral("TSQL_IMPORTE")});
            out.push_back({Tok::Punct, QStringLiteral("(")});
        }
        out.push_back(t[std::size_t(i)]);
        for (int c = closes.value(i); c > 0; --c) out.push_back({Tok::Punct, QStringLiteral(")")});
    }
    return out;
}

// The last token of the term that starts at `j` (factors joined by *, /
// and %, each an optionally signed number, text, name, call or
// parenthesis), or -1 when none starts there.
qsizetype TermEnd(const Toks& t, qsizetype j, qsizetype e)
{
    qsizetype last = -1;
    while (j < e) {
        const Tok& k = t[std::size_t(j)];
        if (IsP(k, "-") || IsP(k, "+")) {
            j = NextSig(t, j + 1, e);
            continue;
        }
        if (k.type == Tok::Num || k.type == Tok::Str || k.type == Tok::NStr) {
            last = j;
        } else if (IsP(k, "(")) {
            last = MatchParen(t, j, e);
            if (last >= e) return -1;
        } else if (IsName(k)) {
            qsizetype end = 0;
            DottedName(t, j, e, &end);
            last = end;
            const qsizetype open = NextSig(t, last + 1, e);
            if (open < e && IsP(t[std::size_t(open)], "(")) {
                last = MatchParen(t, open, e);
                if (last >= e) return -1;
            }
        } else {
            return -1;
        }
        const qsizetype op = NextSig(t, last + 1, e);
        if (!(op < e && (IsP(t[std::size_t(op)], "*") || IsP(t[std::size_t(op)], "/") || IsP(t[std::size_t(op)], "%"))))
            return last;
        j = NextSig(t, op + 1, e);
    }
    return -1;
}

// The operator at `p` is arithmetic between two operands (a "*" of a
// select list or COUNT(*) is not).
bool IsOperator(const Toks& t, qsizetype p, qsizetype b, qsizetype e)
{
    const Tok& k = t[std::size_t(p)];
    if (IsP(k, "+") || IsP(k, "-") || IsP(k, "/") || IsP(k, "%")) return true;
    if (!IsP(k, "*")) return false;
    const qsizetype a = PrevSig(t, p, b), d = NextSig(t, p + 1, e);
    if (a < b || d >= e || Is(t[std::size_t(d)], "FROM")) return false;
    const Tok& x = t[std::size_t(a)];
    return x.type == Tok::Num || IsP(x, ")") || (IsName(x) && !Is(x, "DISTINCT") && !Is(x, "ALL"));
}

// The statement with each date added to or taken from a term given to the
// engine's date arithmetic: "FECHA + 1" -> "TSQL_FECHA_MAS(FECHA, 1)", where
// the engine would read the date's text as the number of its year.  A date
// is a date column of the statement's tables or a call that yields one, as
// the first operand of + or -.  A date in any other arithmetic ("1 + FECHA",
// "FECHA * 2") is given to TSQL_FECHA_OPERANDO, which refuses the statement
// rather than compute the year.  Nothing when there is no date arithmetic.
std::optional<Toks> WithDateArithmetic(const Toks& t, qsizetype b, qsizetype e, const Lote& lote)
{
    bool aritmetica = false;
    for (qsizetype p = b; p < e && !aritmetica; ++p)
        aritmetica = t[std::size_t(p)].type == Tok::Punct && IsOperator(t, p, b, e);
    if (!aritmetica) return std::nullopt;
    const Contexto cx{&lote, &t, b, e, std::nullopt, {}};
    QHash<qsizetype, QStringList> opens;   // outermost first
    QHash<qsizetype, int> closes;
    QHash<qsizetype, qsizetype> fechas;    // a date expression made here: its last token -> its first
    QSet<qsizetype> comas;
    for (qsizetype p = b; p < e; ++p) {
        const Tok& op = t[std::size_t(p)];
        if (!IsP(op, "+") && !IsP(op, "-")) continue;
        const qsizetype l = PrevSig(t, p, b);
        if (l < b) continue;
        qsizetype first = -1;
        if (const auto it = fechas.constFind(l); it != fechas.cend()) {
            first = *it;
        } else if (IsP(t[std::size_t(l)], ")")) {
            qsizetype open = l;
            for (int depth = 0; open >= b; --open) {
                if (IsP(t[std::size_t(open)], ")")) ++depth;
                else if (IsP(t[std::size_t(open)], "(") && --depth == 0) break;
            }
            const qsizetype name = open >= b ? PrevSig(t, open, b) : b - 1;
            if (name >= b && t[std::size_t(name)].type == Tok::Ident && IsDateCall(t, name, e, &cx)) first = name;
        } else if (IsName(t[std::size_t(l)])) {
            qsizetype f = l;
            for (qsizetype d = PrevSig(t, f, b); d >= b && IsP(t[std::size_t(d)], ".");) {
                const qsizetype q = PrevSig(t, d, b);
                if (q < b || !IsName(t[std::size_t(q)])) break;
                f = q;
                d = PrevSig(t, f, b);
            }
            const qsizetype after = NextSig(t, l + 1, e);
            if (!(after < e && IsP(t[std::size_t(after)], "(")) && cx.EsColumnaFecha(t[std::size_t(l)].text)) first = f;
        }
        if (first < 0) continue;
        // A date that is itself an operand of other arithmetic is left as it is.
        const qsizetype before = PrevSig(t, first, b);
        if (before >= b && (IsArithmetic(t[std::size_t(before)]) || IsP(t[std::size_t(before)], "."))) continue;
        const qsizetype r = NextSig(t, p + 1, e);
        const qsizetype last = TermEnd(t, r, e);
        if (last < 0) continue;
        opens[first].prepend(QLatin1String(IsP(op, "+") ? kFechaMas : kFechaMenos));
        comas.insert(p);
        closes[last] += 1;
        fechas.insert(last, first);
    }
    // Dates left in arithmetic.
    for (qsizetype i = b; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k) || !IsName(k)) continue;
        qsizetype first = i, last = i;
        const qsizetype open = NextSig(t, i + 1, e);
        if (open < e && IsP(t[std::size_t(open)], "(")) {
            if (k.type != Tok::Ident || !IsDateCall(t, i, e, &cx)) continue;
            last = MatchParen(t, open, e);
            if (last >= e) continue;
        } else {
            DottedName(t, i, e, &last);
            if (!cx.EsColumnaFecha(t[std::size_t(last)].text)) {
                i = last;
                continue;
            }
        }
        const bool llamada = last != first && IsP(t[std::size_t(last)], ")");
        const qsizetype antes = PrevSig(t, first, b), despues = NextSig(t, last + 1, e);
        const bool enOperacion = (antes >= b && t[std::size_t(antes)].type == Tok::Punct && IsOperator(t, antes, b, e))
                                 || (despues < e && t[std::size_t(despues)].type == Tok::Punct
                                     && IsOperator(t, despues, b, e) && !comas.contains(despues));
        if (enOperacion) {
            opens[first].append(QLatin1String(kFechaOperando));
            closes[last] += 1;
            comas.insert(-1);   // something changed
        }
        // A call's arguments are looked at on their own; a name's parts are done.
        if (!llamada) i = last;
    }
    if (comas.isEmpty()) return std::nullopt;
    Toks out;
    out.reserve(std::size_t(e - b) + std::size_t(comas.size()) * 3);
    for (qsizetype i = b; i < e; ++i) {
        for (const QString& f : opens.value(i)) {
            out.push_back({Tok::Ident, f});
            out.push_back({Tok::Punct, QStringLiteral("(")});
        }
        out.push_back(comas.contains(i) ? Tok{Tok::Punct, QStringLiteral(",")} : t[std::size_t(i)]);
        for (int c = closes.value(i); c > 0; --c) out.push_back({Tok::Punct, QStringLiteral(")")});
    }
    return out;
}

// ---------------------------------------------------------------- typed expressions

// An operand's type as the server decides it: from the declared type of a
// column, the form of a literal, or what a function yields.  The server's
// precedence among numbers: Real over Decimal over Dinero over Entero; a
// text meeting a number becomes that number.
enum class Tipo { Desconocido, Texto, Entero, Dinero, Decimal, Real, Fecha };

Tipo TipoDeclarado(const QString& declarado)
{
    QString t = declarado.trimmed().toUpper();
    for (qsizetype i = 0; i < t.size(); ++i)
        if (t[i].isSpace() || t[i] == QLatin1Char('(')) {
            t.truncate(i);
            break;
        }
    if (t.isEmpty()) return Tipo::Desconocido;
    if (IsTextType(t) || t == QLatin1String("CHARACTER")) return Tipo::Texto;
    if (t == QLatin1String("INT") || t == QLatin1String("INTEGER") || t == QLatin1String("SMALLINT")
        || t == QLatin1String("TINYINT") || t == QLatin1String("BIGINT") || t == QLatin1String("BIT"))
        return Tipo::Entero;
    if (t == QLatin1String("MONEY") || t == QLatin1String("SMALLMONEY")) return Tipo::Dinero;
    if (t == QLatin1String("DECIMAL") || t == QLatin1String("NUMERIC")) return Tipo::Decimal;
    if (t == QLatin1String("FLOAT") || t == QLatin1String("REAL") || t == QLatin1String("DOUBLE")) return Tipo::Real;
    if (ADODB::detail::TipoFechaDeclarado(t)) return Tipo::Fecha;
    return Tipo::Desconocido;
}

bool Numerico(Tipo t) { return t == Tipo::Entero || t == Tipo::Dinero || t == Tipo::Decimal || t == Tipo::Real; }

// The type of a number computed from two: the higher in the server's precedence.
Tipo Mayor(Tipo a, Tipo b)
{
    if (a == Tipo::Desconocido || b == Tipo::Desconocido) return Tipo::Desconocido;
    if (a == Tipo::Texto) return b;
    if (b == Tipo::Texto) return a;
    if (a == Tipo::Fecha || b == Tipo::Fecha) return Tipo::Fecha;
    return std::max(a, b);
}

// An operand read: its type, its tokens, whether it is a literal, and (a
// number literal) whether it is zero.
struct Operando {
    Tipo tipo = Tipo::Desconocido;
    qsizetype first = -1, last = -1;
    bool literal = false;
    bool cero = false;
    int factores = 1;
};

// The statement rewritten so that each operator does what the types of its
// operands call for: + of two texts concatenates (||), + of a text and a
// value whose type only the row tells goes to TSQL_SUMA, which decides as the
// server does; / of money is money to the ten-thousandth and / by a value
// that may be zero goes to TSQL_COCIENTE (the server's error 8134 rather
// than NULL); AVG of an integer is an integer; CAST and CONVERT to money, to
// decimals and from money to text convert as the server does.  `funciones`:
// the engine has the TSQL_ functions (the embedded store); without them only
// texts are concatenated.  Nothing when nothing changes.
class Tipado {
public:
    Tipado(const Toks& t, qsizetype b, qsizetype e, const Lote* lote, bool funciones)
        : t(t), b(b), e(e), funciones(funciones), lote(lote && lote->conoce() ? lote : nullptr)
    {
    }

    std::optional<Toks> Reescribe()
    {
        // Most statements have no operator or conversion a type decides:
        // they are left as they are without being read.
        bool alguno = false;
        for (qsizetype i = b; i < e && !alguno; ++i) {
            const Tok& x = k(i);
            alguno = IsP(x, "+") || IsP(x, "/") || Is(x, "CAST") || Is(x, "CONVERT") || Is(x, "AVG");
        }
        if (!alguno) return std::nullopt;
        separa.resize(std::size_t(e - b));
        for (qsizetype i = b; i < e; ++i) separa[std::size_t(i - b)] = Significant(k(i)) && SeparaOperandos(k(i));
        Region(b, e);
        if (antes.isEmpty() && despues.isEmpty() && cambia.isEmpty()) return std::nullopt;
        Toks out;
        out.reserve(std::size_t(e - b) + 16);
        for (qsizetype i = b; i < e; ++i) {
            for (const QString& s : antes.value(i)) {
                const Toks k = Tokenize(s);
                out.insert(out.end(), k.begin(), k.end());
            }
            if (const auto it = cambia.constFind(i); it != cambia.cend()) {
                // "a / b" becomes "F(a, b, ...)": no blank before the comma.
                if (it->startsWith(QLatin1Char(',')) && !out.empty() && out.back().type == Tok::Space) out.pop_back();
                const Toks k = Tokenize(*it);
                out.insert(out.end(), k.begin(), k.end());
            } else {
                out.push_back(t[std::size_t(i)]);
            }
            for (const QString& s : despues.value(i)) {
                const Toks k = Tokenize(s);
                out.insert(out.end(), k.begin(), k.end());
            }
        }
        return out;
    }

private:
    const Toks& t;
    qsizetype b, e;
    bool funciones;
    const Lote* lote;
    std::optional<QHash<QString, Tipo>> columnas;   // lower case; Desconocido where the tables differ
    std::vector<char> separa;                      // by token: Separa
    QHash<qsizetype, QStringList> antes, despues;
    QHash<qsizetype, QString> cambia;

    const Tok& k(qsizetype i) const { return t[std::size_t(i)]; }
    qsizetype Sig(qsizetype i, qsizetype hasta) const { return NextSig(t, i, hasta); }

    Tipo TipoDeColumna(const QString& nombre)
    {
        if (!lote) return Tipo::Desconocido;
        if (!columnas) ColumnasDeLaSentencia(*lote);
        return columnas->value(nombre.toLower(), Tipo::Desconocido);
    }

    void ColumnasDeLaSentencia(const Lote& lote)
    {
        columnas.emplace();
        ForEachNamedTable(t, b, e, [&](const QString& tabla) {
            for (const TsqlRewriter::Column& c : lote.columnas(tabla)) {
                const QString n = c.name.toLower();
                const Tipo tipo = TipoDeclarado(c.type);
                const auto it = columnas->constFind(n);
                columnas->insert(n, it == columnas->cend() || *it == tipo ? tipo : Tipo::Desconocido);
            }
        });
    }

    bool Separa(const Tok& x) const { return separa[std::size_t(&x - &t[std::size_t(b)])]; }

    // A word that separates the operands of a list, a condition or a clause.
    static bool SeparaOperandos(const Tok& x)
    {
        if (IsP(x, ",") || IsP(x, ";") || IsComparison(x)) return true;
        if (x.type != Tok::Ident) return false;
        if (Is(x, "CASE") || Is(x, "NULL")) return false;
        return EndsOperand(x) || Starters().contains(Upper(x)) || Is(x, "LEFT") || Is(x, "RIGHT")
               || Is(x, "INNER") || Is(x, "OUTER") || Is(x, "CROSS") || Is(x, "FULL") || Is(x, "USING");
    }

    // The operands of [from, to), each typed; the type of the whole when it is one operand.
    Tipo Region(qsizetype from, qsizetype to)
    {
        Tipo unico = Tipo::Desconocido;
        int segmentos = 0;
        qsizetype i = Sig(from, to);
        while (i < to) {
            if (Separa(k(i))) {
                // "LEFT(" and "RIGHT(" are calls, not joins.
                const qsizetype n = Sig(i + 1, to);
                if (!((Is(k(i), "LEFT") || Is(k(i), "RIGHT")) && n < to && IsP(k(n), "("))) {
                    ++segmentos;
                    i = n;
                    continue;
                }
            }
            qsizetype fin = i;
            const Operando o = Suma(i, to, &fin);
            ++segmentos;
            if (segmentos == 1) unico = o.tipo;
            if (fin < i) {
                // Not an operand: what it holds in parentheses is looked at on its own.
                if (IsP(k(i), "(")) {
                    const qsizetype c = MatchParen(t, i, to);
                    if (c < to) {
                        Region(i + 1, c);
                        i = Sig(c + 1, to);
                        continue;
                    }
                }
                i = Sig(i + 1, to);
                continue;
            }
            i = Sig(fin + 1, to);
        }
        return segmentos == 1 ? unico : Tipo::Desconocido;
    }

    // Terms joined by + and -, starting at `i`; `*fin` its last token (i - 1: none).
    Operando Suma(qsizetype i, qsizetype to, qsizetype* fin)
    {
        Operando acc = Termino(i, to);
        if (acc.last < 0) {
            *fin = i - 1;
            return acc;
        }
        for (;;) {
            const qsizetype p = Sig(acc.last + 1, to);
            if (p >= to || !(IsP(k(p), "+") || IsP(k(p), "-"))) break;
            const Operando d = Termino(Sig(p + 1, to), to);
            if (d.last < 0) break;
            Operando r;
            r.first = acc.first;
            r.last = d.last;
            r.factores = 2;
            const bool mas = IsP(k(p), "+");
            const bool textoIzq = acc.tipo == Tipo::Texto && acc.factores == 1;
            const bool textoDer = d.tipo == Tipo::Texto && d.factores == 1;
            if (mas && textoIzq && textoDer) {
                cambia.insert(p, QStringLiteral("||"));
                r.tipo = Tipo::Texto;
                r.factores = 1;   // binds tighter than any other arithmetic
            } else if (mas && funciones
                       && ((textoIzq && (d.tipo == Tipo::Desconocido || Numerico(d.tipo)))
                           || (textoDer && (acc.tipo == Tipo::Desconocido || Numerico(acc.tipo))))) {
                // A text and a value whose type only the row tells, or a text
                // and a number (which the text must read as, or the server's error).
                antes[acc.first].prepend(QStringLiteral("TSQL_SUMA("));
                cambia.insert(p, QStringLiteral(","));
                despues[d.last].append(QStringLiteral(")"));
                r.tipo = Tipo::Desconocido;
                r.factores = 1;
            } else {
                r.tipo = Mayor(acc.tipo, d.tipo);
            }
            acc = r;
        }
        *fin = acc.last;
        return acc;
    }

    // Factors joined by *, / and %.
    Operando Termino(qsizetype i, qsizetype to)
    {
        Operando acc = Factor(i, to);
        if (acc.last < 0) return acc;
        for (;;) {
            const qsizetype p = Sig(acc.last + 1, to);
            if (p >= to || !(IsP(k(p), "*") || IsP(k(p), "/") || IsP(k(p), "%"))) break;
            const Operando d = Factor(Sig(p + 1, to), to);
            if (d.last < 0) break;
            Operando r;
            r.first = acc.first;
            r.last = d.last;
            r.factores = acc.factores + 1;
            r.tipo = Mayor(acc.tipo, d.tipo);
            if (IsP(k(p), "/") && funciones) {
                // The class of the quotient: 0 integer, 1 money, 2 floating
                // point, -1 as the values come.
                int clase = -1;
                if (r.tipo == Tipo::Entero) clase = 0;
                else if (r.tipo == Tipo::Dinero) clase = 1;
                else if (r.tipo == Tipo::Decimal || r.tipo == Tipo::Real) clase = 2;
                const bool divisorSeguro = d.literal && !d.cero && Numerico(d.tipo);
                // A decimal column may hold a whole value as an integer: its
                // quotient would be cut like an integer's.
                const bool entera = (clase == 2 && !(acc.literal && acc.tipo != Tipo::Entero)
                                     && !(d.literal && d.tipo != Tipo::Entero)
                                     && (acc.tipo == Tipo::Decimal || d.tipo == Tipo::Decimal));
                if (clase == 1 || entera || !divisorSeguro) {
                    antes[acc.first].prepend(QStringLiteral("TSQL_COCIENTE("));
                    cambia.insert(p, QStringLiteral(","));
                    despues[d.last].append(QStringLiteral(", %1)").arg(clase));
                }
            }
            acc = r;
        }
        return acc;
    }

    Operando Factor(qsizetype i, qsizetype to)
    {
        Operando o;
        if (i >= to) return o;
        o.first = i;
        qsizetype j = i;
        while (j < to && (IsP(k(j), "-") || IsP(k(j), "+") || IsP(k(j), "~"))) j = Sig(j + 1, to);
        if (j >= to) return {};
        const Tok& x = k(j);
        if (x.type == Tok::Num) {
            o.literal = true;
            o.tipo = x.text.contains(QLatin1Char('e')) || x.text.contains(QLatin1Char('E')) ? Tipo::Real
                     : x.text.contains(QLatin1Char('.'))                                     ? Tipo::Decimal
                                                                                             : Tipo::Entero;
            bool ok = false;
            o.cero = x.text.toDouble(&ok) == 0 && ok;
            o.last = j;
            return o;
        }
        if (x.type == Tok::Str || x.type == Tok::NStr) {
            o.literal = true;
            o.tipo = Tipo::Texto;
            o.last = j;
            return o;
        }
        if (IsP(x, "(")) {
            const qsizetype c = MatchParen(t, j, to);
            if (c >= to) return {};
            o.tipo = Region(j + 1, c);
            o.last = c;
            return o;
        }
        if (Is(x, "CASE")) {
            const qsizetype fin = MatchEnd(t, j, to);
            if (fin >= to) return {};
            o.tipo = Caso(j, fin);
            o.last = fin;
            return o;
        }
        if (Is(x, "NULL")) {
            o.last = j;
            return o;
        }
        if (x.type != Tok::Ident && x.type != Tok::QIdent) return {};
        if (x.type == Tok::Ident && Separa(x) && !Is(x, "LEFT") && !Is(x, "RIGHT")) return {};
        const qsizetype abre = Sig(j + 1, to);
        if (x.type == Tok::Ident && abre < to && IsP(k(abre), "(")) {
            const qsizetype c = MatchParen(t, abre, to);
            if (c >= to) return {};
            o.tipo = Llamada(j, abre, c);
            o.last = c;
            return o;
        }
        qsizetype last = 0;
        const QString nombre = DottedName(t, j, to, &last);
        if (nombre.isEmpty()) return {};
        o.tipo = TipoDeColumna(nombre);
        o.last = last;
        return o;
    }

    // CASE ... END: what its branches yield, the first of them whose type is known.
    Tipo Caso(qsizetype caso, qsizetype fin)
    {
        Tipo tipo = Tipo::Desconocido;
        qsizetype i = Sig(caso + 1, fin);
        bool resultado = false;
        while (i < fin) {
            if (Is(k(i), "THEN") || Is(k(i), "ELSE")) {
                resultado = true;
                i = Sig(i + 1, fin);
                continue;
            }
            if (Separa(k(i))) {
                resultado = false;
                i = Sig(i + 1, fin);
                continue;
            }
            qsizetype f = i;
            const Operando o = Suma(i, fin, &f);
            if (f < i) {
                i = Sig(i + 1, fin);
                continue;
            }
            if (resultado && tipo == Tipo::Desconocido && o.tipo != Tipo::Desconocido) tipo = o.tipo;
            i = Sig(f + 1, fin);
        }
        return tipo;
    }

    // The type a call yields; its arguments are typed (and rewritten) on their own.
    Tipo Llamada(qsizetype nombre, qsizetype abre, qsizetype cierra)
    {
        const QString f = Upper(k(nombre));
        if (f == QLatin1String("CAST")) return Cast(nombre, abre, cierra);
        if (f == QLatin1String("CONVERT")) return Convert(nombre, abre, cierra);
        std::vector<Tipo> args;
        for (const auto& [first, last] : Items(t, abre + 1, cierra))
            args.push_back(first < 0 ? Tipo::Desconocido : Region(first, last + 1));
        const Tipo primero = args.empty() ? Tipo::Desconocido : args.front();
        static const QSet<QString> textos = {
            QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("TSQL_LEFT"), QStringLiteral("TSQL_RIGHT"),
            QStringLiteral("SUBSTRING"), QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("LTRIM"),
            QStringLiteral("RTRIM"), QStringLiteral("REPLACE"), QStringLiteral("REPLICATE"), QStringLiteral("SPACE"),
            QStringLiteral("STR"), QStringLiteral("CHAR"), QStringLiteral("NCHAR"), QStringLiteral("DATENAME")};
        static const QSet<QString> enteros = {
            QStringLiteral("LEN"), QStringLiteral("CHARINDEX"), QStringLiteral("DATEPART"), QStringLiteral("DATEDIFF"),
            QStringLiteral("YEAR"), QStringLiteral("MONTH"), QStringLiteral("DAY"), QStringLiteral("COUNT"),
            QStringLiteral("ASCII"), QStringLiteral("UNICODE")};
        static const QSet<QString> fechas = {QStringLiteral("GETDATE"), QStringLiteral("DATEADD"),
                                             QLatin1String(kFechaMas), QLatin1String(kFechaMenos)};
        if (textos.contains(f)) return Tipo::Texto;
        if (enteros.contains(f)) return Tipo::Entero;
        if (fechas.contains(f) || ADODB::detail::TipoDeFuncion(f)) return Tipo::Fecha;
        if (f == QLatin1String("TSQL_DINERO") || f == QLatin1String("TSQL_IMPORTE")) return Tipo::Dinero;
        if (f == QLatin1String("ISNULL") || f == QLatin1String("IFNULL") || f == QLatin1String("COALESCE")) {
            for (Tipo a : args)
                if (a != Tipo::Desconocido) return a;
            return Tipo::Desconocido;
        }
        if (f == QLatin1String("AVG")) {
            // The average of integers is an integer, the sum divided by the count.
            if (primero == Tipo::Entero && funciones) {
                antes[nombre].prepend(QStringLiteral("CAST("));
                despues[cierra].append(QStringLiteral(" AS INTEGER)"));
            }
            return primero;
        }
        if (f == QLatin1String("SUM") || f == QLatin1String("MIN") || f == QLatin1String("MAX")
            || f == QLatin1String("ABS") || f == QLatin1String("ROUND") || f == QLatin1String("NULLIF")
            || f == QLatin1String("FLOOR") || f == QLatin1String("CEILING"))
            return primero;
        return Tipo::Desconocido;
    }

    // The type named by tokens [from, to): its kind, and its length or scale.
    struct Destino {
        Tipo tipo = Tipo::Desconocido;
        QString base;
        int largo = -1;    // a text's length (30 when not written), a decimal's scale
        bool pequeno = false;
    };

    Destino TipoNombrado(qsizetype from, qsizetype to) const
    {
        Destino d;
        const qsizetype n = Sig(from, to);
        if (n >= to || k(n).type != Tok::Ident) return d;
        d.base = Upper(k(n));
        d.tipo = TipoDeclarado(d.base);
        QStringList args;
        const qsizetype abre = Sig(n + 1, to);
        if (abre < to && IsP(k(abre), "(")) {
            const qsizetype c = MatchParen(t, abre, to);
            for (const auto& [first, last] : Items(t, abre + 1, c))
                args << (first < 0 ? QString() : k(first).text);
        }
        if (d.tipo == Tipo::Texto) d.largo = args.isEmpty() ? 30 : (Is(k(Sig(abre + 1, to)), "MAX") ? 0 : args[0].toInt());
        if (d.tipo == Tipo::Decimal) d.largo = args.size() > 1 ? args[1].toInt() : 0;
        d.pequeno = d.base == QLatin1String("SMALLMONEY");
        return d;
    }

    // CAST(value AS type).
    Tipo Cast(qsizetype nombre, qsizetype abre, qsizetype cierra)
    {
        qsizetype as = -1;
        int depth = 0;
        for (qsizetype i = abre + 1; i < cierra; ++i) {
            if (IsP(k(i), "(")) ++depth;
            else if (IsP(k(i), ")")) --depth;
            else if (depth == 0 && Is(k(i), "AS")) as = i;
        }
        if (as < 0) return Tipo::Desconocido;
        const Tipo valor = Region(abre + 1, as);
        const Destino d = TipoNombrado(as + 1, cierra);
        if (!funciones) return d.tipo;
        const qsizetype primero = Sig(abre + 1, as);
        const auto quitaTipo = [&] {
            for (qsizetype i = as; i < cierra; ++i) cambia.insert(i, QString());
        };
        if (d.tipo == Tipo::Texto && valor == Tipo::Dinero && d.largo > 0) {
            cambia.insert(nombre, QStringLiteral("TSQL_TEXTO_DINERO"));
            antes[primero].append(QStringLiteral("%1, ").arg(d.largo));
            quitaTipo();
        } else if (d.tipo == Tipo::Decimal) {
            cambia.insert(nombre, QStringLiteral("TSQL_DECIMAL"));
            antes[primero].append(QStringLiteral("%1, ").arg(d.largo));
            quitaTipo();
        } else if (d.tipo == Tipo::Dinero) {
            cambia.insert(nombre, QStringLiteral("TSQL_DINERO"));
            quitaTipo();
            cambia.insert(as, QStringLiteral(", %1").arg(d.pequeno ? 1 : 0));
        } else if (d.tipo == Tipo::Fecha) {
            cambia.insert(nombre, ADODB::detail::FuncionDeFecha(*ADODB::detail::TipoFechaDeclarado(d.base)));
            quitaTipo();
        }
        return d.tipo;
    }

    // CONVERT(type, value [, style]).
    Tipo Convert(qsizetype nombre, qsizetype abre, qsizetype cierra)
    {
        const auto items = Items(t, abre + 1, cierra);
        if (items.size() < 2 || items[0].first < 0 || items[1].first < 0) return Tipo::Desconocido;
        for (std::size_t a = 2; a < items.size(); ++a)
            if (items[a].first >= 0) Region(items[a].first, items[a].second + 1);
        const Tipo valor = Region(items[1].first, items[1].second + 1);
        const Destino d = TipoNombrado(items[0].first, items[0].second + 1);
        if (!funciones) return d.tipo;
        const auto tipoComo = [&](const QString& texto) {
            cambia.insert(items[0].first, texto);
            for (qsizetype i = items[0].first + 1; i <= items[0].second; ++i) cambia.insert(i, QString());
        };
        if (d.tipo == Tipo::Texto && valor == Tipo::Dinero && d.largo > 0) {
            cambia.insert(nombre, QStringLiteral("TSQL_TEXTO_DINERO"));
            tipoComo(QString::number(d.largo));
        } else if (d.tipo == Tipo::Texto && valor == Tipo::Fecha && d.largo > 0) {
            // A date written in a style keeps as much of it as the text's length.
            antes[nombre].prepend(QStringLiteral("TSQL_LEFT("));
            despues[cierra].append(QStringLiteral(", %1)").arg(d.largo));
        } else if (d.tipo == Tipo::Decimal) {
            cambia.insert(nombre, QStringLiteral("TSQL_DECIMAL"));
            tipoComo(QString::number(d.largo));
        } else if (d.tipo == Tipo::Dinero && items.size() == 2) {
            // TSQL_DINERO(value, small): the type goes after the value.
            cambia.insert(nombre, QStringLiteral("TSQL_DINERO"));
            tipoComo(QString());
            const qsizetype coma = Sig(items[0].second + 1, cierra);
            cambia.insert(coma, QString());
            despues[items[1].second].append(QStringLiteral(", %1").arg(d.pequeno ? 1 : 0));
        }
        return d.tipo;
    }
};

QString RewriteSql(const Toks& t, qsizetype b, qsizetype e, const TsqlRewriter::Options& o,
                   const Lote* lote = nullptr)
{
    if (b >= e) return QString();
    const Contexto cx{lote, &t, b, e, std::nullopt, {}};
    const QString first = Upper(t[std::size_t(b)]);
    const bool ddl = first == QLatin1String("CREATE") || first == QLatin1String("ALTER");
    QString out;
    struct Limit { int depth; QString n; };
    std::vector<Limit> limits;
    int depth = 0;
    QString prevSig;          // upper-cased previous significant token
    QString prevName;         // previous identifier as written (column name in DDL)
    auto flushLimits = [&](int atDepth) {
        while (!limits.empty() && limits.back().depth >= atDepth) {
            out += QLatin1String(" LIMIT ") + limits.back().n;
            limits.pop_back();
        }
    };
    for (qsizetype i = b; i < e; ++i) {
        const Tok& k = t[std::size_t(i)];
        if (!Significant(k)) { out += k.text; continue; }
        const QString w = Upper(k);
        const qsizetype nx = NextSig(t, i + 1, e);
        const Tok* next = nx < e ? &t[std::size_t(nx)] : nullptr;
        QString emitted;
        if (k.type == Tok::NStr || k.type == Tok::Str) {
            emitted = k.text;
            if (!ddl && !o.literalCollation.isEmpty() && prevSig != QLatin1String("AS")
                && !(next && Is(*next, "COLLATE"))) {
                // A text that reads as a date, compared with a column, takes
                // the column's own collation: a date column's compares it as
                // a date, a text column's as text.  Against a date function it
                // compares as a date; anything else compares as text.
                // A text the server cannot make a date, compared with a date
                // (a date column of the statement's tables or a date call), is
                // converted as the server converts it: refused with its error.
                // Inside a call's arguments the conversion is the call's own.
                const bool fechas = !o.dateCollation.isEmpty();
                const LecturaDeFecha lectura = fechas ? ReadsAsDate(k.text) : LecturaDeFecha{false, true};
                const bool enLlamada = fechas && InsideDateCall(t, i, b, e, &cx);
                QString columna;
                // An unseparated date ('20261201') or an empty one would be
                // taken for a number, or for a text, by a date column: it is
                // made the date it stands for before it is compared.
                const bool sinSeparar = fechas && lectura.fecha && std::all_of(k.text.begin() + 1, k.text.end() - 1, [](QChar ch) {
                                            return ch.isDigit() || ch == QLatin1Char(' ');
                                        });
                const Partner comparada = fechas && !enLlamada && (lectura.dia || !lectura.fecha || sinSeparar)
                                              ? PartnerOf(t, i, b, e, &cx, &columna)
                                              : Partner::Other;
                const Partner partner = !fechas      ? Partner::Other
                                        : enLlamada   ? Partner::Column
                                        : lectura.dia ? comparada
                                                      : Partner::Other;
                const bool conFecha = !enLlamada && (comparada == Partner::Date
                                                     || (comparada == Partner::Column && cx.EsColumnaFecha(columna)));
                const bool rechazada = conFecha && (!lectura.fecha || sinSeparar);
                if (rechazada)
                    emitted = ADODB::detail::FuncionDeFecha(ADODB::detail::TipoFecha::DateTime) + QLatin1Char('(')
                              + k.text + QLatin1Char(')');
                else if (partner == Partner::Date)
                    emitted += QLatin1String(" COLLATE ") + o.dateCollation;
                else if (partner == Partner::Other)
                    emitted += QLatin1String(" COLLATE ") + o.literalCollation;
            }
        } else if (k.type == Tok::QIdent && next && IsP(*next, ".")
                   && k.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0) {
            i = nx;
            continue;
        } else if (k.type == Tok::QIdent) {
            emitted = QuotedIdent(k.text);
            prevName = k.text;
        } else if (k.type == Tok::Ident && next && IsP(*next, ".")) {
            // Owner and database prefixes: "dbo.T", "EMPRESA.dbo.T", "EMPRESA..T".
            const qsizetype n2 = NextSig(t, nx + 1, e);
            if (w == QLatin1String("DBO")) { i = nx; continue; }
            if (w == QLatin1String("INFORMATION_SCHEMA") && n2 < e && t[std::size_t(n2)].type == Tok::Ident) {
                out += QLatin1String("INFORMATION_SCHEMA_") + t[std::size_t(n2)].text.toUpper();
                prevSig = QStringLiteral("INFORMATION_SCHEMA_") + t[std::size_t(n2)].text.toUpper();
                prevName = prevSig;
                i = n2;
                continue;
            }
            if (n2 < e && k.text.compare(o.databaseName, Qt::CaseInsensitive) == 0) {
                // "EMPRESA.dbo.T": the owner goes next; "EMPRESA..T": both dots go here.
                if (Is(t[std::size_t(n2)], "dbo")) { i = nx; continue; }
                if (IsP(t[std::size_t(n2)], ".")) { i = n2; continue; }
            }
            emitted = k.text;
        } else if (w == QLatin1String("WITH") && next && IsP(*next, "(")) {
            const qsizetype close = HintList(t, nx, e);
            if (close >= 0) { i = close; continue; }
            emitted = k.text;
        } else if (IsP(k, "(") && !prevName.isEmpty() && prevSig == prevName.toUpper()
                   && HintList(t, i, e) >= 0) {
            // "FROM T (NOLOCK)": the old form of a table hint.
            i = HintList(t, i, e);
            continue;
        } else if (w == QLatin1String("SELECT")) {
            out += k.text;
            prevSig = w;
            // SELECT [ALL|DISTINCT] TOP n | TOP (n) [PERCENT] [WITH TIES]
            qsizetype j = nx;
            if (j < e && (Is(t[std::size_t(j)], "DISTINCT") || Is(t[std::size_t(j)], "ALL"))) {
                const qsizetype j2 = NextSig(t, j + 1, e);
                if (!(j2 < e && Is(t[std::size_t(j2)], "TOP"))) continue;
                for (qsizetype x = i + 1; x <= j; ++x) out += t[std::size_t(x)].text;
                i = j;
                j = j2;
            }
            if (j < e && Is(t[std::size_t(j)], "TOP")) {
                qsizetype m = NextSig(t, j + 1, e);
                QString n;
                if (m < e && IsP(t[std::size_t(m)], "(")) {
                    const qsizetype close = MatchParen(t, m, e);
                    for (qsizetype x = m + 1; x < close; ++x) n += t[std::size_t(x)].text;
                    m = close;
                } else if (m < e) {
                    n = t[std::size_t(m)].text;
                }
                qsizetype last = m;
                qsizetype p = NextSig(t, m + 1, e);
                bool percent = false;
                if (p < e && Is(t[std::size_t(p)], "PERCENT")) { percent = true; last = p; p = NextSig(t, p + 1, e); }
                if (p < e && Is(t[std::size_t(p)], "WITH")) {
                    const qsizetype q = NextSig(t, p + 1, e);
                    if (q < e && Is(t[std::size_t(q)], "TIES")) last = q;
                }
                if (!percent) limits.push_back({depth, n.trimmed()});
                // "TOP 100 PERCENT" (views with ORDER BY) means every row.
                i = last;
                out += QLatin1Char(' ');
            }
            continue;
        } else if (IsP(k, "(")) {
            ++depth;
            emitted = k.text;
        } else if (IsP(k, ")")) {
            flushLimits(depth);
            --depth;
            emitted = k.text;
            // "ISNULL(FECHA, GETDATE()) [NOT] IN (...)": the list takes the
            // collation of what is looked for, so a date call there gets the
            // date collation, for its items to compare as dates.
            if (!o.dateCollation.isEmpty() && next) {
                qsizetype in = nx;
                if (Is(*next, "NOT")) in = NextSig(t, nx + 1, e);
                if (in < e && Is(t[std::size_t(in)], "IN") && OperandEndingAt(t, i, b, e, &cx) == Partner::Date)
                    emitted += QLatin1String(" COLLATE ") + o.dateCollation;
            }
        } else if (i == b && w == QLatin1String("DELETE") && next && !Is(*next, "FROM")) {
            // "DELETE T WHERE ...": the server's form without FROM.
            emitted = k.text + QStringLiteral(" FROM");
        } else if (w == QLatin1String("ISNULL") && next && IsP(*next, "(")) {
            emitted = QStringLiteral("IFNULL");
        } else if ((w == QLatin1String("LEFT") || w == QLatin1String("RIGHT")) && next && IsP(*next, "(")) {
            emitted = QLatin1String("TSQL_") + w;
        } else if ((w == QLatin1String("CONVERT") || w == QLatin1String("DATEADD") || w == QLatin1String("DATEDIFF")
                    || w == QLatin1String("DATEPART") || w == QLatin1String("DATENAME"))
                   && next && IsP(*next, "(")) {
            // First argument (a type or a date part) becomes a literal.
            qsizetype j = nx + 1;
            int d = 0;
            QString arg;
            for (; j < e; ++j) {
                const Tok& a = t[std::size_t(j)];
                if (IsP(a, "(")) ++d;
                else if (IsP(a, ")")) { if (d == 0) break; --d; }
                else if (IsP(a, ",") && d == 0) break;
                if (d == 0 && a.type == Tok::Ident && arg.isEmpty()) arg = a.text.toUpper();
            }
            out += k.text + QLatin1Char('(') + TsqlRewriter::QuoteLiteral(arg);
            ++depth;
            i = j - 1;   // continue at the "," (or ")")
            prevSig = QStringLiteral("(");
            continue;
        } else if (ddl && w == QLatin1String("GETDATE") && next && IsP(*next, "(")) {
            const qsizetype close = MatchParen(t, nx, e);
            emitted = QStringLiteral("(strftime('%Y-%m-%d %H:%M:%f','now','localtime'))");
            i = close;
        } else if (ddl && k.type == Tok::Ident && (IsTextType(w) || IsDateType(w)) && !prevName.isEmpty()
                   && prevSig == prevName.toUpper() && prevSig != QLatin1String("AS")) {
            // A text column definition: type [(n|max)] gets the collation and a length check.
            out += k.text;
            qsizetype last = i;
            QString size;
            if (next && IsP(*next, "(")) {
                const qsizetype close = MatchParen(t, nx, e);
                for (qsizetype x = nx; x <= close && x < e; ++x) {
                    out += t[std::size_t(x)].text;
                    if (x > nx && x < close && Significant(t[std::size_t(x)])) size += t[std::size_t(x)].text;
                }
                last = close;
            }
            const qsizetype after = NextSig(t, last + 1, e);
            const QString& collation =
                IsDateType(w) && !o.dateCollation.isEmpty() ? o.dateCollation : o.columnCollation;
            if (!collation.isEmpty() && !(after < e && Is(t[std::size_t(after)], "COLLATE")))
                out += QLatin1String(" COLLATE ") + collation;
            bool ok = false;
            const int n = size.toInt(&ok);
            if (o.lengthChecks && ok && n > 0 && IsTextType(w))
                out += QStringLiteral(" CONSTRAINT %1 CHECK (length(%2) <= %3)")
                           .arg(QuotedIdent(TsqlRewriter::LengthCheckName(prevName)), QuotedIdent(prevName))
                           .arg(n);
            i = last;
            prevSig = QStringLiteral(")");
            prevName.clear();
            continue;
        } else if (k.type == Tok::Num && o.embeddedAmounts) {
            emitted = LiteralNumber(k.text);
        } else {
            emitted = k.text;
        }
        if (k.type == Tok::Ident) prevName = k.text;
        out += emitted;
        prevSig = k.type == Tok::Ident ? w : (k.type == Tok::QIdent ? k.text.toUpper() : k.text);
    }
    flushLimits(0);
    return out.trimmed();
}

// Refuses a batch that cannot be read, naming the token at `at` (or, past
// the end, the last one of the range) as the server names where it stopped.
[[noreturn]] void Refuse(const Toks& t, qsizetype at, qsizetype b, qsizetype e)
{
    qsizetype k = at < e ? at : e - 1;
    while (k >= b && !Significant(t[std::size_t(k)])) --k;
    throw TsqlRewriter::SyntaxError{k >= b ? t[std::size_t(k)].text : QString()};
}

std::vector<TsqlRewriter::Statement> TranslateRange(const Toks& t, qsizetype b, qsizetype e,
                                                    const TsqlRewriter::Options& o, Lote& lote)
{
    std::vector<TsqlRewriter::Statement> out;
    qsizetype i = b;
    while (true) {
        while (i < e && (!Significant(t[std::size_t(i)]) || IsP(t[std::size_t(i)], ";") || Is(t[std::size_t(i)], "GO")))
            ++i;
        if (i >= e) break;
        const QString w = Upper(t[std::size_t(i)]);
        const qsizetype n1 = NextSig(t, i + 1, e);
        TsqlRewriter::Statement s;
        if (w == QLatin1String("IF")) {
            qsizetype j = n1;
            bool negate = false;
            if (j < e && Is(t[std::size_t(j)], "NOT")) { negate = true; j = NextSig(t, j + 1, e); }
            qsizetype bodyStart;
            s.kind = Kind::If;
            if (j < e && Is(t[std::size_t(j)], "EXISTS")) {
                // The test is a parenthesised query, closed before the range ends.
                const qsizetype open = NextSig(t, j + 1, e);
                if (open >= e || !IsP(t[std::size_t(open)], "(")) Refuse(t, open, i, e);
                const qsizetype close = MatchParen(t, open, e);
                if (close >= e) Refuse(t, e, i, e);
                s.negate = negate;
                s.sql = QLatin1String("SELECT EXISTS ") + RewriteSql(t, open, close + 1, o, &lote);
                bodyStart = NextSig(t, close + 1, e);
            } else {
                // Any other test ("IF OBJECT_ID('X') IS NULL"): up to the first
                // statement keyword outside parentheses.
                if (n1 >= e) Refuse(t, e, i, e);
                qsizetype c = n1;
                int depth = 0;
                for (; c < e; ++c) {
                    const Tok& k = t[std::size_t(c)];
                    if (IsP(k, "(")) ++depth;
                    else if (IsP(k, ")")) --depth;
                    else if (depth == 0 && (Starters().contains(Upper(k)))) break;
                }
                if (NextSig(t, n1, c) >= c) Refuse(t, c, i, e);
                s.sql = QLatin1String("SELECT CASE WHEN ") + RewriteSql(t, n1, c, o, &lote)
                        + QLatin1String(" THEN 1 ELSE 0 END");
                bodyStart = c;
            }
            // A test with nothing to run is refused, as the server does.
            if (bodyStart >= e) Refuse(t, e, i, e);
            if (Is(t[std::size_t(bodyStart)], "BEGIN")) {
                const qsizetype after = NextSig(t, bodyStart + 1, e);
                if (!(after < e && (Is(t[std::size_t(after)], "TRAN") || Is(t[std::size_t(after)], "TRANSACTION")))) {
                    const qsizetype endTok = MatchEnd(t, bodyStart, e);
                    if (endTok >= e) Refuse(t, e, i, e);
                    s.body = TranslateRange(t, bodyStart + 1, endTok, o, lote);
                    out.push_back(std::move(s));
                    i = endTok + 1;
                    continue;
                }
            }
            const qsizetype bodyEnd = FindEnd(t, bodyStart, e);
            s.body = TranslateRange(t, bodyStart, bodyEnd, o, lote);
            i = bodyEnd;
            out.push_back(std::move(s));
            continue;
        }
        qsizetype end;
        if (w == QLatin1String("CREATE") && n1 < e && Is(t[std::size_t(n1)], "TRIGGER")) {
            qsizetype beginTok = n1;
            while (beginTok < e && !Is(t[std::size_t(beginTok)], "BEGIN")) ++beginTok;
            end = std::min(e, MatchEnd(t, beginTok, e) + 1);
            s.kind = Kind::Sql;
            QString text;
            for (qsizetype x = i; x < end; ++x) {
                const Tok& k = t[std::size_t(x)];
                text += k.type == Tok::QIdent ? QuotedIdent(k.text) : k.type == Tok::NStr ? k.text : k.text;
            }
            s.sql = text.trimmed();
            out.push_back(std::move(s));
            i = end;
            continue;
        }
        end = FindEnd(t, i, e);
        if (w == QLatin1String("BEGIN") && n1 < e && (Is(t[std::size_t(n1)], "TRAN") || Is(t[std::size_t(n1)], "TRANSACTION")
                                                      || Is(t[std::size_t(n1)], "DISTRIBUTED")))
            s.kind = Kind::Begin;
        else if (w == QLatin1String("COMMIT"))
            s.kind = Kind::Commit;
        else if (w == QLatin1String("ROLLBACK"))
            s.kind = Kind::Rollback;
        else if (w == QLatin1String("SET") || w == QLatin1String("PRINT"))
            s.kind = Kind::Ignore;
        else if (w == QLatin1String("USE")) {
            s.kind = Kind::Use;
            if (n1 < end) s.name = t[std::size_t(n1)].text;
        } else {
            s.kind = Kind::Sql;
            if (o.refusesTargetInFrom) {
                if (const QString nombre = TargetNamedInFrom(t, i, end); !nombre.isEmpty())
                    throw TsqlRewriter::NotSupported{
                        QStringLiteral("El motor incorporado no ejecuta un %1 cuyo destino ('%2') se nombra también "
                                       "en su FROM, como tabla o como alias: nombre la tabla como destino, sin "
                                       "repetirla en el FROM, o elija las filas con una subconsulta en el WHERE.")
                            .arg(w, nombre)};
                const auto temporal = [](const Tok& k) {
                    if (k.type != Tok::Ident || !k.text.startsWith(QLatin1Char('#'))) return false;
                    qsizetype n = 0;
                    while (n < k.text.size() && k.text[n] == QLatin1Char('#')) ++n;
                    return n < k.text.size() && (k.text[n].isLetter() || k.text[n] == QLatin1Char('_'));
                };
                for (qsizetype x = i; x < end; ++x)
                    if (temporal(t[std::size_t(x)]))
                        throw TsqlRewriter::NotSupported{
                            QStringLiteral("El motor incorporado no tiene tablas temporales ('%1'): use una tabla "
                                           "de la base, creada y borrada por el mismo proceso.")
                                .arg(t[std::size_t(x)].text)};
            }
            if (lote.conoce() && w == QLatin1String("CREATE")) RememberCreatedTable(t, i, end, lote);
            const std::vector<ValorConvertido> convertidos =
                lote.conoce() && (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE"))
                    ? ValuesToConvertedColumns(t, i, end, lote)
                    : std::vector<ValorConvertido>();
            std::optional<Toks> u;
            if (!convertidos.empty()) u = ConvertingValues(t, i, end, convertidos);
            if (!lote.conoce() && (w == QLatin1String("SELECT") || w == QLatin1String("INSERT")
                                   || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")))
                u = Tipado(t, i, end, nullptr, false).Reescribe();
            if (lote.conoce()) {
                const Toks& base = u ? *u : t;
                if (auto v = u ? WithDateArithmetic(base, 0, qsizetype(base.size()), lote)
                               : WithDateArithmetic(t, i, end, lote))
                    u = std::move(v);
                {
                    const Toks& actual = u ? *u : t;
                    const qsizetype desde = u ? 0 : i, hasta = u ? qsizetype(u->size()) : end;
                    if (auto v = Tipado(actual, desde, hasta, &lote, o.embeddedAmounts).Reescribe()) u = std::move(v);
                }
                if (o.embeddedAmounts) {
                    if (auto v = u ? ComparingAmounts(*u, 0, qsizetype(u->size()), lote)
                                   : ComparingAmounts(t, i, end, lote))
                        u = std::move(v);
                }
            }
            s.sql = u ? RewriteSql(*u, 0, qsizetype(u->size()), o, &lote) : RewriteSql(t, i, end, o, &lote);
        }
        if (s.kind == Kind::Begin || s.kind == Kind::Commit || s.kind == Kind::Rollback) {
            // The statement is the keyword and an optional TRAN[SACTION] [name].
            qsizetype x = NextSig(t, i + 1, e);
            if (x < end && (Is(t[std::size_t(x)], "TRAN") || Is(t[std::size_t(x)], "TRANSACTION")
                            || Is(t[std::size_t(x)], "WORK") || Is(t[std::size_t(x)], "DISTRIBUTED"))) {
                if (Is(t[std::size_t(x)], "DISTRIBUTED")) x = NextSig(t, x + 1, e);
                end = std::max(end, x + 1);
            }
        }
        out.push_back(std::move(s));
        i = end;
    }
    return out;
}

} // namespace

QString TsqlRewriter::QuoteLiteral(const QString& text)
{
    QString v = text;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + v + QLatin1Char('\'');
}

std::vector<TsqlRewriter::Statement> TsqlRewriter::Translate(const QString& batch, const Options& options)
{
    const Toks t = Tokenize(batch);
    Lote lote{options, {}};
    return TranslateRange(t, 0, qsizetype(t.size()), options, lote);
}

QString TsqlRewriter::LengthCheckName(const QString& column)
{
    return QLatin1String("len_") + column;
}
