/*
 * Reads the first top-level SELECT list of a query text to tell, for each result column, what the
 * engine cannot: the spelling of a bare column reference, whether an item computes money from
 * money columns, and the text length a conversion gives. Each public function tokenizes the text
 * with tokens, which tracks parenthesis depth and stops at the end of the first statement. It then
 * splits the list into items at commas of depth 0 and returns one entry per column. When items and
 * columns cannot be matched, the functions give up and leave their neutral values (an empty name,
 * false, -1) for the columns they cannot place.
 */
#include "platform/ado/SelectListNames.h"

namespace ADODB::detail {

namespace {

// A lexical token: Word is an identifier (it may start with @ or #), Quoted is a name in double
// quotes, brackets or backticks, Punct is one of . , * ( ), and Other is everything else,
// including a '...' literal's text and each single character such as a digit or an operator.
struct Token {
    enum Kind { Word, Quoted, Punct, Other } kind;
    QString text;  // Word: as written; Quoted: without its quotes
};

// Digits cannot start a word, so a number such as 19 becomes the Other tokens 1 and 9, which
// digitsAt joins back.
bool wordStart(QChar c) { return c.isLetter() || c == u'_' || c == u'@' || c == u'#'; }
bool wordPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }

// The tokens of the text, with their parenthesis depth; stops at the end of
// the first statement.
std::vector<std::pair<Token, int>> tokens(QStringView s)
{
    std::vector<std::pair<Token, int>> out;
    // Depth counts the open parentheses, and each token carries the depth it was read at.
    int depth = 0;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        // Line and block comments are dropped; a block comment with no end runs to the end of the
        // text.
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
                    // A doubled closing quote stands for one quote character inside the text; a
                    // bracketed name ends at its first ].
                    if (close != u']' && i + 1 < n && s[i + 1] == close) { text += close; i += 2; continue; }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            // A single-quoted string is a literal, so it is Other and never taken for a name; the
            // other quotes give a Quoted name.
            out.push_back({{c == u'\'' ? Token::Other : Token::Quoted, text}, depth});
            continue;
        }
        if (wordStart(c)) {
            const qsizetype b = i;
            while (i < n && wordPart(s[i])) ++i;
            out.push_back({{Token::Word, s.mid(b, i - b).toString()}, depth});
            continue;
        }
        // A semicolon outside parentheses ends the first statement, and the statements after it
        // are not tokenized.
        if (c == u';' && depth == 0) break;
        if (c == u'(') ++depth;
        if (c == u')') --depth;
        // Both parentheses of a pair carry the outer depth: ( is recorded before it opens and )
        // after it closes, so a call's parentheses sit at the level of its name.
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
    // Splitting only at depth-0 commas keeps a call's own commas within its item; the list ends at
    // the first clause keyword of depth 0, or at the last token.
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
    // Classifies an item as Star when it ends in * (either * or t.*), as Bare when it is a name,
    // optionally qualified, giving its last part as written, and as Other otherwise.
    auto kindOf = [](const std::vector<Token>& item, QString* spelling) {
        if (item.empty()) return Item::Other;
        if (item.back().kind == Token::Punct && item.back().text == QLatin1String("*")) return Item::Star;
        // name, or qualifier(s) "." name, nothing else
        for (std::size_t k = 0; k < item.size(); ++k) {
            const bool name = item[k].kind == Token::Word || item[k].kind == Token::Quoted;
            const bool dot = item[k].kind == Token::Punct && item[k].text == QLatin1String(".");
            // Even positions must be names and odd ones dots: t . Descripcion passes, while Codigo
            // c (an alias without AS) or any call fails.
            if (k % 2 == 0 ? !name : !dot) return Item::Other;
        }
        // An even count ends in a dot, as in t., which is no column.
        if (item.size() % 2 == 0) return Item::Other;
        // These keywords read as bare words but are values, not column references.
        if (item.size() == 1 && item[0].kind == Token::Word
            && (is(item[0], "NULL") || is(item[0], "CASE") || is(item[0], "CURRENT_TIMESTAMP")))
            return Item::Other;
        *spelling = item.back().text;
        return Item::Bare;
    };

    // Stars are counted first, because the columns a star covers are known only from the other
    // items.
    int stars = 0;
    for (const auto& item : items) {
        QString ignored;
        if (kindOf(item, &ignored) == Item::Star) ++stars;
    }
    const int fixed = int(items.size()) - stars;
    // Without a star the items must match the columns one to one; with a star, the fixed items
    // must fit and the star takes what is left.
    if (stars == 0 && fixed != columns) return names;
    if (stars > 0 && fixed > columns) return names;

    int column = 0;
    for (const auto& item : items) {
        QString spelling;
        switch (kindOf(item, &spelling)) {
        case Item::Star:
            // The entries placed before the first star already sit in their right columns and are
            // kept.
            if (stars > 1) return names;  // where the next items fall is not known
            // With SELECT Codigo, t.Descripcion AS d, * and 5 columns, fixed is 2, so the star
            // covers columns 2 to 4.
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

namespace {

using Tokens = std::vector<Token>;

bool punct(const Token& t, const char* p) { return t.kind == Token::Punct && t.text == QLatin1String(p); }

// Index of the ")" closing the "(" at `open` (or the end).
std::size_t closing(const Tokens& t, std::size_t open, std::size_t end)
{
    // Counting starts at the opening parenthesis itself, so the first step makes depth 1 and the
    // matching ) brings it back to 0; with no match, end is returned.
    int depth = 0;
    for (std::size_t i = open; i < end; ++i) {
        if (punct(t[i], "(")) ++depth;
        else if (punct(t[i], ")") && --depth == 0) return i;
    }
    return end;
}

// The arguments of a call whose "(" is at `open` and ")" at `close`.
std::vector<std::pair<std::size_t, std::size_t>> arguments(const Tokens& t, std::size_t open, std::size_t close)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    // Each argument is a half-open range [start, end) of token indexes between the call's
    // parentheses, split at commas of the call's own level.
    std::size_t start = open + 1;
    int depth = 0;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (punct(t[i], "(")) ++depth;
        else if (punct(t[i], ")")) --depth;
        else if (depth == 0 && punct(t[i], ",")) {
            out.push_back({start, i});
            start = i + 1;
        }
    }
    // The last argument is always added, so an empty call f() gives one empty range and args[0]
    // always exists.
    out.push_back({start, close});
    return out;
}

bool isMoneyType(const QString& word)
{
    return word.compare(QLatin1String("MONEY"), Qt::CaseInsensitive) == 0
           || word.compare(QLatin1String("SMALLMONEY"), Qt::CaseInsensitive) == 0;
}

// A text's length written as digits from t[b] on (0 when none).
int digitsAt(const Tokens& t, std::size_t b, std::size_t e)
{
    // Joins the one-digit Other tokens from b up to the first other token; an empty text converts
    // to 0, so a word such as MAX reads as 0.
    QString n;
    for (std::size_t i = b; i < e && t[i].kind == Token::Other && t[i].text.size() == 1 && t[i].text[0].isDigit(); ++i)
        n += t[i].text;
    return n.toInt();
}

// Whether the expression t[b, e) is money: computed from a money column.
bool money(const Tokens& t, std::size_t b, std::size_t e, const QSet<QString>& columns)
{
    // Any of these words at this level makes the range a condition rather than an amount, so the
    // whole range is not money.
    static const char* const booleanWords[] = {"AND", "OR", "NOT", "IS", "LIKE", "IN", "BETWEEN", "EXISTS"};
    bool any = false;
    bool operand = false;   // an operand was just read: a name after it is an alias
    for (std::size_t i = b; i < e; ++i) {
        const Token& k = t[i];
        // A comparison sign likewise makes the range a boolean result, not money.
        if (k.kind == Token::Other && (k.text == QLatin1String("<") || k.text == QLatin1String(">")
                                       || k.text == QLatin1String("=") || k.text == QLatin1String("!")))
            return false;
        if (k.kind == Token::Word) {
            for (const char* w : booleanWords)
                if (is(k, w)) return false;
        }
        // After an operand, any further name can only be an alias, as can whatever follows AS.
        if (is(k, "AS") || ((k.kind == Token::Word || k.kind == Token::Quoted) && operand))
            break;   // the alias
        // A name followed by ( is a call: only the functions listed decide, each by its own rule,
        // and any other call (COUNT, LEN) leaves the result unchanged.
        if (k.kind == Token::Word && i + 1 < e && punct(t[i + 1], "(")) {
            const std::size_t close = closing(t, i + 1, e);
            const auto args = arguments(t, i + 1, close);
            const QString f = k.text.toUpper();
            if (f == QLatin1String("SUM") || f == QLatin1String("MIN") || f == QLatin1String("MAX")
                || f == QLatin1String("AVG") || f == QLatin1String("ABS") || f == QLatin1String("ROUND")
                || f == QLatin1String("FLOOR") || f == QLatin1String("CEILING") || f == QLatin1String("TOTAL")
                || f == QLatin1String("NULLIF")) {
                // These functions keep the type of their first argument: SUM(IMPORTE), with
                // IMPORTE a money column, is money.
                any = any || money(t, args[0].first, args[0].second, columns);
            } else if (f == QLatin1String("TSQL_DINERO")) {
                any = true;
            } else if (f == QLatin1String("TSQL_COCIENTE") && args.size() == 3) {
                // A quotient whose class is money (1).
                any = any || digitsAt(t, args[2].first, args[2].second) == 1;
            } else if (f == QLatin1String("IFNULL") || f == QLatin1String("ISNULL") || f == QLatin1String("COALESCE")) {
                // ISNULL, COALESCE and IFNULL are money when any of their arguments is.
                for (const auto& [ab, ae] : args) any = any || money(t, ab, ae, columns);
            } else if (f == QLatin1String("CAST")) {
                // In CAST(x AS MONEY), the word after AS inside the single argument names the
                // target type.
                for (std::size_t j = args[0].first; j + 1 < args[0].second; ++j)
                    if (is(t[j], "AS")) any = any || isMoneyType(t[j + 1].text);
            } else if (f == QLatin1String("CONVERT")) {
                const auto [ab, ae] = args[0];
                // CONVERT names the type first, and it counts only when that argument is the
                // single word MONEY or SMALLMONEY.
                any = any || (ae == ab + 1 && isMoneyType(t[ab].text));
            }
            // The scan resumes after the call's closing parenthesis, and the call counts as an
            // operand when looking for an alias.
            i = close;
            operand = true;
            continue;
        }
        if (is(k, "CASE")) {
            // Its value is one of its THEN or ELSE branches.
            int depth = 0, nested = 0;
            // branch marks where the current THEN or ELSE value starts; inBranch is set only after
            // THEN or ELSE, so the WHEN conditions, which hold comparisons, are never judged.
            std::size_t branch = 0;
            bool inBranch = false;
            std::size_t j = i + 1;
            for (; j < e; ++j) {
                if (punct(t[j], "(")) ++depth;
                else if (punct(t[j], ")")) --depth;
                // Tokens inside parentheses belong to a call or a group, not to the structure of
                // this CASE.
                if (depth > 0) continue;
                // A nested CASE is skipped up to its own END; its value is judged later as part of
                // the enclosing branch's range.
                if (is(t[j], "CASE")) { ++nested; continue; }
                if (nested > 0) {
                    if (is(t[j], "END")) --nested;
                    continue;
                }
                // Each keyword closes the part before it: in CASE WHEN a = 1 THEN IMPORTE ELSE 0
                // END, ELSE judges IMPORTE (money) and END judges 0, so the CASE is money.
                if (is(t[j], "WHEN") || is(t[j], "ELSE") || is(t[j], "END") || is(t[j], "THEN")) {
                    if (inBranch) any = any || money(t, branch, j, columns);
                    inBranch = is(t[j], "THEN") || is(t[j], "ELSE");
                    branch = j + 1;
                    if (is(t[j], "END")) break;
                }
            }
            i = j;
            operand = true;
            continue;
        }
        if (punct(t[i], "(")) {
            const std::size_t close = closing(t, i, e);
            // A parenthesized subquery is not looked into; any other parentheses are judged as an
            // expression of their own.
            if (!(i + 1 < close && is(t[i + 1], "SELECT"))) any = any || money(t, i + 1, close, columns);
            i = close;
            operand = true;
            continue;
        }
        if (k.kind == Token::Word || k.kind == Token::Quoted) {
            // A column, perhaps qualified: its own name decides.
            std::size_t last = i;
            // Follows the dots to the last part, so t.IMPORTE and db.t.IMPORTE are both judged by
            // IMPORTE.
            while (last + 2 < e && punct(t[last + 1], ".")
                   && (t[last + 2].kind == Token::Word || t[last + 2].kind == Token::Quoted))
                last += 2;
            // The names in columns are expected in upper case, so the written name is upper-cased
            // before the lookup.
            any = any || columns.contains(t[last].text.toUpper());
            i = last;
            operand = true;
            continue;
        }
        // An operator, or a number or a text (an operand).
        const bool operador = punct(k, "*")
                              || (k.kind == Token::Other && k.text.size() == 1 && QStringLiteral("+-/%|~").contains(k.text[0]));
        // An operator leaves no operand, so a name after it is a value; a digit or a string
        // literal is an operand, so a name after it is an alias.
        operand = !operador;
    }
    return any;
}

// The items of the first SELECT list at the top level of `sql`, split at
// the commas of their own level.
std::vector<Tokens> selectItems(QStringView sql)
{
    // Finds the list as SelectListNames does: the first SELECT of depth 0, skipping DISTINCT or
    // ALL, with items split at depth-0 commas up to a clause keyword; a text with no SELECT gives
    // no items.
    const auto list = tokens(sql);
    std::size_t i = 0;
    while (i < list.size() && !(list[i].second == 0 && is(list[i].first, "SELECT"))) ++i;
    if (i == list.size()) return {};
    ++i;
    if (i < list.size() && (is(list[i].first, "DISTINCT") || is(list[i].first, "ALL"))) ++i;
    std::vector<Tokens> items(1);
    for (; i < list.size(); ++i) {
        const auto& [t, depth] = list[i];
        if (depth == 0 && endsList(t)) break;
        if (depth == 0 && punct(t, ",")) {
            items.emplace_back();
            continue;
        }
        items.back().push_back(t);
    }
    return items;
}

// The length of a text type written "VARCHAR(19)" (0: none written, or MAX;
// 30 for a text type without length); -1 when the type is no text.
int textTypeLength(const QString& type)
{
    // For example, VARCHAR(19) gives 19, varchar gives 30, NVARCHAR(MAX) gives 0, TEXT gives 0 and
    // INT gives -1.
    const QString u = type.toUpper();
    const qsizetype open = u.indexOf(QLatin1Char('('));
    const QString base = (open < 0 ? u : u.left(open)).trimmed();
    if (!base.endsWith(QLatin1String("CHAR")) && base != QLatin1String("TEXT") && base != QLatin1String("NTEXT"))
        return -1;
    if (open < 0) return base.endsWith(QLatin1String("CHAR")) ? 30 : 0;
    // Reads the text after ( as a number, dropping its last character, the closing parenthesis;
    // MAX, or anything else that is not a number, reads as 0.
    return u.mid(open + 1).chopped(1).trimmed().toInt();
}

} // namespace

std::vector<bool> SelectListMoney(QStringView sql, int columns, const QSet<QString>& moneyColumns)
{
    std::vector<bool> out(std::size_t(qMax(columns, 0)), false);
    // Without money columns nothing can be money, so the text is not even tokenized.
    if (moneyColumns.isEmpty()) return out;
    const std::vector<Tokens> items = selectItems(sql);
    // Only a list without "*" is matched item by item.
    if (int(items.size()) != columns) return out;
    for (std::size_t c = 0; c < items.size(); ++c) {
        const Tokens& item = items[c];
        // An empty item or a star means the items and columns do not correspond, so every entry is
        // reset to false, including those already set.
        if (item.empty() || punct(item.back(), "*")) return std::vector<bool>(out.size(), false);
        out[c] = money(item, 0, item.size(), moneyColumns);
    }
    return out;
}

std::vector<int> SelectListText(QStringView sql, int columns)
{
    std::vector<int> out(std::size_t(qMax(columns, 0)), -1);
    const std::vector<Tokens> items = selectItems(sql);
    if (int(items.size()) != columns) return out;
    for (std::size_t c = 0; c < items.size(); ++c) {
        const Tokens& item = items[c];
        // Only an item that starts with a call (a name, then () and has at least four tokens, as
        // in f ( x ), is looked at; any other item keeps -1.
        if (item.size() < 4 || item[0].kind != Token::Word || !punct(item[1], "(")) continue;
        const std::size_t close = closing(item, 1, item.size());
        // Nothing after the call but its alias.
        const std::size_t after = close + 1;
        // The call must end the item, apart from an alias: nothing may follow the ), or only one
        // token whose kind is not Other, or AS and one token; so CONVERT(...) + 'x' is skipped.
        if (close >= item.size()
            || !(after == item.size() || (after + 1 == item.size() && item[after].kind != Token::Other)
                 || (after + 2 == item.size() && is(item[after], "AS"))))
            continue;
        const auto args = arguments(item, 1, close);
        // CONVERT's first argument must be a single string literal naming the type, as in
        // CONVERT('VARCHAR(19)', x), which gives 19; TSQL_LEFT of a CONVERT takes its length from
        // its second argument, and TSQL_TEXTO_DINERO from its first.
        if (is(item[0], "CONVERT") && args[0].second == args[0].first + 1 && item[args[0].first].kind == Token::Other)
            out[c] = textTypeLength(item[args[0].first].text);
        else if (is(item[0], "TSQL_LEFT") && args.size() == 2 && is(item[2], "CONVERT"))
            out[c] = digitsAt(item, args[1].first, args[1].second);
        else if (is(item[0], "TSQL_TEXTO_DINERO"))
            out[c] = digitsAt(item, args[0].first, args[0].second);
        else if (is(item[0], "CAST")) {
            // Every AS followed by a word inside the call sets the entry, so the last one wins:
            // CAST(CAST(x AS INT) AS VARCHAR(5)) gives 5.
            for (std::size_t j = 2; j + 1 < close; ++j)
                if (is(item[j], "AS") && item[j + 1].kind == Token::Word) {
                    const int n = textTypeLength(item[j + 1].text);
                    // A written length replaces the default: CAST(x AS varchar(12)) gives 12 and
                    // varchar(MAX) gives 0, while a bare varchar gives 30.
                    out[c] = n >= 0 && j + 2 < close && punct(item[j + 2], "(") ? digitsAt(item, j + 3, close) : n;
                }
        }
    }
    return out;
}

} // namespace ADODB::detail
