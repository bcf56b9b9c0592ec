#include "platform/ado/TsqlRewriter.h"

#include "platform/ado/AdoRecordsetData.h"

#include <QSet>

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

// A string literal (quotes included) whose text reads as a date.
bool ReadsAsDate(const QString& literal)
{
    if (literal.size() < 10) return false;   // "'yyyyMMdd'" and longer
    const QByteArray u = literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'")).toUtf8();
    std::int64_t ms = 0;
    return ADODB::detail::ParseDateTimeText(u.constData(), int(u.size()), &ms);
}

// What a literal is compared with.
enum class Partner { Other, Column, Date };

// The call whose name is at `name` (its "(" next) yields a date.
bool IsDateCall(const Toks& t, qsizetype name, qsizetype e)
{
    const QString f = Upper(t[std::size_t(name)]);
    if (f == QLatin1String("GETDATE") || f == QLatin1String("DATEADD")) return true;
    if (f != QLatin1String("CONVERT") && f != QLatin1String("CAST")) return false;
    const qsizetype open = NextSig(t, name + 1, e);
    const qsizetype close = MatchParen(t, open, e);
    // CONVERT(DATETIME, x): the type first; CAST(x AS DATETIME): the type last.
    const qsizetype type = f == QLatin1String("CONVERT") ? NextSig(t, open + 1, close) : PrevSig(t, close, open + 1);
    return type < close && type > open && IsDateType(Upper(t[std::size_t(type)]));
}

// The operand that ends at `j` (a name, or a call ending at its ")").
Partner OperandEndingAt(const Toks& t, qsizetype j, qsizetype b, qsizetype e)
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
        return IsDateCall(t, name, e) ? Partner::Date : Partner::Other;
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
    return Partner::Column;
}

// The operand that starts at `j`.
Partner OperandStartingAt(const Toks& t, qsizetype j, qsizetype e)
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
        return IsDateCall(t, j, e) ? Partner::Date : Partner::Other;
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
    return Partner::Column;
}

// What the literal at `i` is compared with: "x = 'a'", "'a' = x",
// "x BETWEEN 'a' AND 'b'", "x IN ('a', 'b')"; anything else is Other.
Partner PartnerOf(const Toks& t, qsizetype i, qsizetype b, qsizetype e)
{
    // A date given to a date function (DATEADD(day, 1, '31/12/2026')) takes
    // no collation: one there would become the call's own and decide how
    // the call's value compares.
    {
        int depth = 0;
        for (qsizetype q = PrevSig(t, i, b); q >= b; q = PrevSig(t, q, b)) {
            if (IsP(t[std::size_t(q)], ")")) ++depth;
            else if (IsP(t[std::size_t(q)], "(") && depth-- == 0) {
                const qsizetype name = PrevSig(t, q, b);
                if (name >= b && t[std::size_t(name)].type == Tok::Ident && IsDateCall(t, name, e))
                    return Partner::Column;
                break;
            }
        }
    }
    const qsizetype p = PrevSig(t, i, b);
    if (p >= b) {
        const Tok& k = t[std::size_t(p)];
        if (IsComparison(k) || Is(k, "BETWEEN")) return OperandEndingAt(t, PrevSig(t, p, b), b, e);
        if (Is(k, "AND")) {
            // The upper bound of a BETWEEN: back over its lower bound.
            int depth = 0;
            for (qsizetype q = PrevSig(t, p, b); q >= b; q = PrevSig(t, q, b)) {
                const Tok& x = t[std::size_t(q)];
                if (IsP(x, ")")) ++depth;
                else if (IsP(x, "(") && --depth < 0) break;
                if (depth > 0) continue;
                if (Is(x, "BETWEEN")) return OperandEndingAt(t, PrevSig(t, q, b), b, e);
                if (IsComparison(x) || IsP(x, ",") || (x.type == Tok::Ident && Starters().contains(Upper(x)))
                    || Is(x, "AND") || Is(x, "OR") || Is(x, "WHERE") || Is(x, "ON") || Is(x, "WHEN")
                    || Is(x, "HAVING"))
                    break;
            }
        }
        if (IsP(k, "(") || IsP(k, ",")) {
            // An item of "x IN (...)": the "(" that opens the list.
            qsizetype open = p;
            if (IsP(k, ",")) {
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
                return OperandEndingAt(t, operand, b, e);
            }
        }
    }
    const qsizetype n = NextSig(t, i + 1, e);
    if (n < e && IsComparison(t[std::size_t(n)])) return OperandStartingAt(t, NextSig(t, n + 1, e), e);
    return Partner::Other;
}

QString RewriteSql(const Toks& t, qsizetype b, qsizetype e, const TsqlRewriter::Options& o)
{
    if (b >= e) return QString();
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
                const Partner partner =
                    o.dateCollation.isEmpty() || !ReadsAsDate(k.text) ? Partner::Other : PartnerOf(t, i, b, e);
                if (partner == Partner::Date)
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
                                                    const TsqlRewriter::Options& o)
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
                s.sql = QLatin1String("SELECT EXISTS ") + RewriteSql(t, open, close + 1, o);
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
                s.sql = QLatin1String("SELECT CASE WHEN ") + RewriteSql(t, n1, c, o)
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
                    s.body = TranslateRange(t, bodyStart + 1, endTok, o);
                    out.push_back(std::move(s));
                    i = endTok + 1;
                    continue;
                }
            }
            const qsizetype bodyEnd = FindEnd(t, bodyStart, e);
            s.body = TranslateRange(t, bodyStart, bodyEnd, o);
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
            s.sql = RewriteSql(t, i, end, o);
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
    return TranslateRange(t, 0, qsizetype(t.size()), options);
}

QString TsqlRewriter::LengthCheckName(const QString& column)
{
    return QLatin1String("len_") + column;
}
