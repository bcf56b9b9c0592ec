#include "platform/ado/SelectListNames.h"

namespace ADODB::detail {

namespace {

struct Token {
    enum Kind { Word, Quoted, Punct, Other } kind;
    QString text;  // Word: as written; Quoted: without its quotes
};

bool wordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// The tokens of the text, with their parenthesis depth; stops at the end of
// the first statement.
std::vector<std::pair<Token, int>> tokens(QStringView s)
{
    std::vector<std::pair<Token, int>> out;
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const qsizetype e = s.indexOf(u"*/", i + 2);
            i = e < 0 ? n : e + 2;
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar close = c == u'[' ? u']' : c;
            QString text;
            ++i;
            while (i < n) {
                if (s[i] == close) {
                    if (close != u']' && i + 1 < n && s[i + 1] == close) { text += close; i += 2; continue; }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            out.push_back({{c == u'\'' ? Token::Other : Token::Quoted, text}, depth});
            continue;
        }
        if (wordStart(c)) {
            const qsizetype b = i;
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({{Token::Word, s.mid(b, i - b).toString()}, depth});
            continue;
        }
        if (c == u';' && depth == 0) break;
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        out.push_back({{c == u'.' || c == u',' || c == u'*' || c == u'(' || c == u')' ? Token::Punct : Token::Other,
                        QString(c)},
                       c == u'(' ? depth - 1 : depth});
        ++i;
    }
    return out;
}

bool is(const Token& t, const char* word)
{
    return t.kind == Token::Word && t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

bool endsList(const Token& t)
{
    for (const char* w : {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "UNION", "EXCEPT", "INTERSECT",
                          "WINDOW", "INTO"})
        if (is(t, w)) return true;
    return false;
}

} // namespace

std::vector<QString> SelectListNames(QStringView sql, int columns)
{
    std::vector<QString> names(std::size_t(qMax(columns, 0)));
    const auto list = tokens(sql);
    std::size_t i = 0;
    while (i < list.size() && !(list[i].second == 0 && is(list[i].first, "SELECT"))) ++i;
    if (i == list.size()) return names;
    ++i;
    if (i < list.size() && (is(list[i].first, "DISTINCT") || is(list[i].first, "ALL"))) ++i;

    // The items of the list, split at the commas of its own level.
    std::vector<std::vector<Token>> items(1);
    for (; i < list.size(); ++i) {
        const auto& [t, depth] = list[i];
        if (depth == 0 && endsList(t)) break;
        if (depth == 0 && t.kind == Token::Punct && t.text == QLatin1String(",")) {
            items.emplace_back();
            continue;
        }
        items.back().push_back(t);
    }

    enum class Item { Star, Bare, Other };
    auto kindOf = [](const std::vector<Token>& item, QString* spelling) {
        if (item.empty()) return Item::Other;
        if (item.back().kind == Token::Punct && item.back().text == QLatin1String("*")) return Item::Star;
        // name, or qualifier(s) "." name, nothing else
        for (std::size_t k = 0; k < item.size(); ++k) {
            const bool name = item[k].kind == Token::Word || item[k].kind == Token::Quoted;
            const bool dot = item[k].kind == Token::Punct && item[k].text == QLatin1String(".");
            if (k % 2 == 0 ? !name : !dot) return Item::Other;
        }
        if (item.size() % 2 == 0) return Item::Other;
        if (item.size() == 1 && item[0].kind == Token::Word
            && (is(item[0], "NULL") || is(item[0], "CASE") || is(item[0], "CURRENT_TIMESTAMP")))
            return Item::Other;
        *spelling = item.back().text;
        return Item::Bare;
    };

    int stars = 0;
    for (const auto& item : items) {
        QString ignored;
        if (kindOf(item, &ignored) == Item::Star) ++stars;
    }
    const int fixed = int(items.size()) - stars;
    if (stars == 0 && fixed != columns) return names;
    if (stars > 0 && fixed > columns) return names;

    int column = 0;
    for (const auto& item : items) {
        QString spelling;
        switch (kindOf(item, &spelling)) {
        case Item::Star:
            if (stars > 1) return names;  // where the next items fall is not known
            column += columns - fixed;
            break;
        case Item::Bare:
            names[std::size_t(column++)] = spelling;
            break;
        case Item::Other:
            ++column;
            break;
        }
    }
    return names;
}

} // namespace ADODB::detail
