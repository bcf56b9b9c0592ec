/*
 * Parses connection-string text into an ordered list of keyword/value pairs and writes it back
 * with OLE DB or ODBC quoting. Parse walks the text once with a single index: it reads a keyword
 * up to an unpaired "=", then a value that is either quoted or runs to the next ";", and stores
 * each pair through Set. Set, Value, Has and Remove all search the one list `m_items` with
 * case-insensitive keyword comparison, so a repeated keyword overwrites the first one in its
 * original position. Masked and the FreeTDS and Oracle builders reuse Parse or Set and then
 * serialize the result.
 */
#include "platform/ado/ConnectionString.h"

namespace {
// Only space and tab count as blanks; a newline or other whitespace stays part of a keyword or
// value.
bool IsBlank(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); }

// Trims those blanks from both ends; an all-blank string gives an empty one because `b` meets `e`.
QString StripBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.mid(b, e - b);
}
} // namespace

ConnectionString ConnectionString::Parse(const QString& text)
{
    ConnectionString cs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // Keyword up to a single "=" ("==" is a literal "=").
        QString key;
        while (i < n) {
            const QChar c = text[i];
            if (c == QLatin1Char('=')) {
                // A doubled "=" adds one "=" to the keyword and skips both, so "a==b=1" gives
                // keyword "a=b" with value "1".
                if (i + 1 < n && text[i + 1] == QLatin1Char('=')) { key += c; i += 2; continue; }
                break;
            }
            // A ";" before any "=" ends the part; the check below then discards the keyword.
            if (c == QLatin1Char(';')) break;
            key += c;
            ++i;
        }
        key = StripBlanks(key);
        // Stepping past the ";" (or past `n` at the end) is what ends the outer loop.
        if (i >= n || text[i] == QLatin1Char(';')) {
            ++i;   // a keyword without "=" (or an empty part) is ignored
            continue;
        }
        ++i;   // "="
        while (i < n && IsBlank(text[i])) ++i;
        QString value;
        // An unterminated quote takes the rest of the text as the value.
        if (i < n && (text[i] == QLatin1Char('"') || text[i] == QLatin1Char('\''))) {
            const QChar q = text[i++];
            while (i < n) {
                if (text[i] == q) {
                    if (i + 1 < n && text[i + 1] == q) { value += q; i += 2; continue; }
                    ++i;
                    break;
                }
                value += text[i++];
            }
            while (i < n && text[i] != QLatin1Char(';')) ++i;   // blanks after the quote
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != QLatin1Char(';')) ++i;
            // An unquoted value keeps any "=" and inner blanks: "Server = S ;" gives "S".
            value = StripBlanks(text.mid(start, i - start));
        }
        ++i;   // ";"
        // An empty keyword, as in "=x;", is dropped; Set makes a later repeat overwrite the
        // earlier value.
        if (!key.isEmpty()) cs.Set(key, value);
    }
    return cs;
}

QString ConnectionString::Value(const QString& keyword) const
{
    for (const auto& kv : m_items)
        if (kv.first.compare(keyword, Qt::CaseInsensitive) == 0) return kv.second;
    return {};
}

bool ConnectionString::Has(const QString& keyword) const
{
    for (const auto& kv : m_items)
        if (kv.first.compare(keyword, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Has is tested before Value so that a synonym present with an empty value still wins over the
// later ones.
QString ConnectionString::ValueOf(std::initializer_list<const char*> keywords) const
{
    for (const char* k : keywords)
        if (Has(QLatin1String(k))) return Value(QLatin1String(k));
    return {};
}

// On a match the first entry keeps its spelling and place and only its value changes.
void ConnectionString::Set(const QString& keyword, const QString& value)
{
    for (auto& kv : m_items)
        if (kv.first.compare(keyword, Qt::CaseInsensitive) == 0) { kv.second = value; return; }
    m_items.append({keyword, value});
}

// Removes every case-insensitive match, not only the first.
void ConnectionString::Remove(const QString& keyword)
{
    m_items.removeIf([&](const QPair<QString, QString>& kv) {
        return kv.first.compare(keyword, Qt::CaseInsensitive) == 0;
    });
}

// Quotes where Parse would otherwise split the value at ";", end it at a quote, or trim its outer
// blanks.
QString ConnectionString::QuoteOleDbValue(const QString& value)
{
    const bool needs = value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('"'))
                       || value.contains(QLatin1Char('\'')) || (!value.isEmpty()
                       && (IsBlank(value.front()) || IsBlank(value.back())));
    if (!needs) return value;
    // Prefer the quote the value does not hold; double it otherwise.
    const QChar q = value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\''))
                        ? QLatin1Char('\'') : QLatin1Char('"');
    // `it's` becomes "it's", `a"b` becomes 'a"b', and a value holding both kinds of quote gets
    // double quotes with each inner " doubled.
    QString v = value;
    v.replace(q, QString(q) + q);
    return q + v + q;
}

QString ConnectionString::QuoteOdbcValue(const QString& value)
{
    QString v = value;
    // Only "}" is doubled inside the braces; "{" and ";" need no escape there.
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

QString ConnectionString::ToString() const
{
    QString out;
    for (const auto& kv : m_items) {
        QString k = kv.first;
        // Doubling "=" lets Parse read the keyword back with its literal "=".
        k.replace(QLatin1Char('='), QLatin1String("=="));
        out += k + QLatin1Char('=') + QuoteOleDbValue(kv.second) + QLatin1Char(';');
    }
    return out;
}

QString ConnectionString::ToOdbcString(bool braceAll) const
{
    QString out;
    for (const auto& kv : m_items) {
        const QString& v = kv.second;
        const bool needs = braceAll || v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{'))
                           || v.contains(QLatin1Char('}'))
                           || (!v.isEmpty() && (IsBlank(v.front()) || IsBlank(v.back())));
        // The keyword is written as stored, with no escaping in the ODBC form.
        out += kv.first + QLatin1Char('=') + (needs ? QuoteOdbcValue(v) : v) + QLatin1Char(';');
    }
    return out;
}

QString ConnectionString::Masked(const QString& text)
{
    // The output goes through ToString, so its quoting, blanks and the dropped empty parts follow
    // that form, not the input text.
    ConnectionString cs = Parse(text);
    for (auto& kv : cs.m_items) {
        // The endsWith test also catches longer keywords such as "Jet OLEDB:Database Password".
        const QString k = kv.first.toLower();
        if (k == QLatin1String("pwd") || k == QLatin1String("password")
            || k.endsWith(QLatin1String("database password")))
            kv.second = QStringLiteral("*****");
    }
    return cs.ToString();
}

QString FreeTdsConnectionString(const QString& driver, const QString& server, const QString& database,
                                const QString& user, const QString& password)
{
    ConnectionString cs;
    cs.Set(QStringLiteral("Driver"), driver);
    QString host = server;
    QString port;
    // The last ':' is preferred; a ',' is used only when there is no ':'. Example: "host,1433"
    // gives `sep` 4.
    const qsizetype sep = [&] {
        const qsizetype colon = server.lastIndexOf(QLatin1Char(':'));
        return colon >= 0 ? colon : server.lastIndexOf(QLatin1Char(','));
    }();
    // `sep > 0` keeps a server that starts with its separator whole.
    if (sep > 0) {
        bool ok = false;
        // "db.local:1433" gives host "db.local" and port "1433"; in "S:abc" the conversion fails
        // and the server is kept as given.
        const int p = StripBlanks(server.mid(sep + 1)).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            host = StripBlanks(server.left(sep));
            port = QString::number(p);
        }
    }
    cs.Set(QStringLiteral("Server"), host);
    if (!port.isEmpty()) cs.Set(QStringLiteral("Port"), port);
    cs.Set(QStringLiteral("Database"), database);
    cs.Set(QStringLiteral("UID"), user);
    cs.Set(QStringLiteral("PWD"), password);
    cs.Set(QStringLiteral("TDS_Version"), QStringLiteral("7.4"));
    cs.Set(QStringLiteral("ClientCharset"), QStringLiteral("UTF-8"));
    // The default `braceAll` puts every value in braces.
    return cs.ToOdbcString();
}

QString OracleOdbcConnectionString(const QString& driver, const QString& dataSource, const QString& user,
                                   const QString& password)
{
    ConnectionString cs;
    cs.Set(QStringLiteral("Driver"), driver);
    cs.Set(QStringLiteral("DBQ"), dataSource);
    cs.Set(QStringLiteral("UID"), user);
    cs.Set(QStringLiteral("PWD"), password);
    return cs.ToOdbcString();
}
