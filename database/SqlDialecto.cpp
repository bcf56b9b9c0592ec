/*
 * Rewrites T-SQL text in three steps: Enmascara turns each string literal into one private-use
 * placeholder character, plain case-insensitive replacements run on the masked text, and
 * Enmascarado::Restaura puts the literals back. Reemplaza, QuitaAdmin, Sinonimos and ResuelveAdmin
 * use that cycle for the "@Admin_" prefix and the "SS_" views. OracleDicc chains its numbered
 * Oracle rules on one masked text, and some of them read or rewrite the literal list through
 * LiteralDe. SeparaScriptOracle prepares a whole batch the same way, cuts the masked text at
 * script keywords and restores the literals of each piece. A rule that only ever sees masked text
 * cannot match inside quotes.
 */
#include "database/SqlDialecto.h"

#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"

namespace SqlDialecto {

namespace {

// Placeholders run from U+E000 to U+F8FF, the private-use area of Unicode's Basic Multilingual
// Plane, so one statement can mask at most 6400 literals (0xF8FF - 0xE000 + 1).
constexpr char16_t kPrimerMarcador = 0xE000;
constexpr int kMaxLiterales = 0xF8FF - 0xE000 + 1;

bool EsMarcador(QChar c) { return c.unicode() >= kPrimerMarcador && c.unicode() <= 0xF8FF; }

// '_' and '@' count as part of a name, so BuscaPalabra refuses a word found right after one of
// them, as in "x_top " or "@top ".
bool EsIdentificador(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@'); }

// Replaces every occurrence (case ignored) in place.
void ReemplazaCI(QString& s, const QString& buscar, const QString& con)
{
    if (!buscar.isEmpty()) s.replace(buscar, con, Qt::CaseInsensitive);
}

// Position of `palabra` (case ignored) from `desde`, not preceded by a
// character of a name; -1 when absent.
qsizetype BuscaPalabra(const QString& s, const QString& palabra, qsizetype desde = 0)
{
    // Only the character before the match is checked: "xtop " is refused, but a word is not
    // checked at its end unless the search text itself ends in a blank, as "top " does.
    for (qsizetype p = s.indexOf(palabra, desde, Qt::CaseInsensitive); p >= 0;
         p = s.indexOf(palabra, p + 1, Qt::CaseInsensitive)) {
        if (p == 0 || !EsIdentificador(s.at(p - 1))) return p;
    }
    return -1;
}

bool EmpiezaCon(const QString& s, const QString& prefijo)
{
    return s.startsWith(prefijo, Qt::CaseInsensitive);
}

// Blanks, tabs, carriage returns and line feeds removed at both ends.
QString TrimEspacios(const QString& s)
{
    // QChar::isSpace also accepts form feeds, vertical tabs and other Unicode spaces, so those are
    // removed too.
    qsizetype a = 0, b = s.size();
    while (a < b && s.at(a).isSpace()) ++a;
    while (b > a && s.at(b - 1).isSpace()) --b;
    return s.mid(a, b - a);
}

// ---- Oracle rules ---------------------------------------------------------

// Rule 1: the row limit.
QString LimiteDeFilas(const QString& m)
{
    // Example: "SELECT TOP 5 a FROM t" gives antes "SELECT ", limite "5" and resto "a FROM t".
    // With no GROUP BY, ORDER BY or WHERE, it becomes "SELECT  a FROM t  WHERE ROWNUM <= 5" with
    // trailing blanks.
    const qsizetype p = BuscaPalabra(m, QStringLiteral("top "));
    if (p < 0) return m;
    const QString antes = m.left(p);
    // Cutting at p + 3 keeps the blank after "top", and Trim removes it; the limit is the next
    // word up to a blank, and everything after that blank is the rest.
    const QString despues = vb::Trim(m.mid(p + 3));
    const qsizetype blanco = despues.indexOf(QLatin1Char(' '));
    const QString limite = blanco < 0 ? despues : despues.left(blanco);
    QString resto = blanco < 0 ? QString() : despues.mid(blanco + 1);

    // "TOP 100 PERCENT" asks for every row: nothing to limit.
    if (limite == QLatin1String("100") && BuscaPalabra(resto, QStringLiteral("PERCENT")) == 0)
        return antes + vb::Trim(resto.mid(7));

    const bool agrupa = m.contains(QLatin1String(" GROUP BY "), Qt::CaseInsensitive);
    const bool ordena = m.contains(QLatin1String("ORDER BY "), Qt::CaseInsensitive);
    // Oracle numbers the rows before it groups and orders them: the limit
    // must apply to the grouped and ordered result, so the query is nested.
    if ((agrupa || ordena) && EmpiezaCon(vb::Trim(antes), QStringLiteral("SELECT")))
        return QStringLiteral("SELECT * FROM (") + antes + resto + QStringLiteral(") WHERE ROWNUM <= ") + limite;

    // When the text before TOP does not start with SELECT, no nesting is done. The tail is taken
    // from the first " GROUP BY " to the end, or from the first "ORDER BY " when there is no
    // grouping. Every copy of that tail in the rest becomes a blank, and the tail is appended
    // after the ROWNUM condition.
    QString colaGrupo, colaOrden;
    if (agrupa)
        colaGrupo = m.mid(m.indexOf(QLatin1String(" GROUP BY "), 0, Qt::CaseInsensitive));
    else if (ordena)
        colaOrden = m.mid(m.indexOf(QLatin1String("ORDER BY "), 0, Qt::CaseInsensitive));
    const QString cola = vb::Trim(colaGrupo + colaOrden);
    if (!cola.isEmpty()) resto.replace(cola, QStringLiteral(" "));
    // " WHERE " anywhere in the whole statement, blanks included, makes the limit an AND
    // condition.
    const QString condicion = (m.contains(QLatin1String(" WHERE "), Qt::CaseInsensitive)
                                   ? QStringLiteral(" AND ROWNUM <= ")
                                   : QStringLiteral(" WHERE ROWNUM <= "))
        + limite;
    return antes + QLatin1Char(' ') + resto + QLatin1Char(' ') + condicion + QLatin1Char(' ') + colaGrupo
        + QLatin1Char(' ') + colaOrden;
}

// Rule 5: CHARINDEX(buscado, texto[, desde]) is INSTR(texto, buscado[, desde]).
QString PosicionDeTexto(const QString& m)
{
    // Arguments are split at commas only at parenthesis depth zero, so CHARINDEX(x,
    // SUBSTRING(s,1,2)) yields two arguments. Literals are already placeholders here, so commas
    // and brackets inside quotes are never counted.
    QString s = m;
    const QString nombre = QStringLiteral("CHARINDEX");
    for (qsizetype p = BuscaPalabra(s, nombre); p >= 0; p = BuscaPalabra(s, nombre, p + 1)) {
        qsizetype q = p + nombre.size();
        while (q < s.size() && s.at(q) == QLatin1Char(' ')) ++q;
        QStringList args;
        qsizetype fin = -1;
        if (q < s.size() && s.at(q) == QLatin1Char('(')) {
            int nivel = 0;
            qsizetype inicio = q + 1;
            for (qsizetype i = q + 1; i < s.size(); ++i) {
                const QChar c = s.at(i);
                if (c == QLatin1Char('(')) ++nivel;
                else if (c == QLatin1Char(')')) {
                    if (nivel == 0) { args << s.mid(inicio, i - inicio); fin = i; break; }
                    --nivel;
                } else if (c == QLatin1Char(',') && nivel == 0) {
                    args << s.mid(inicio, i - inicio);
                    inicio = i + 1;
                }
            }
        }
        // When the ')' is missing, or there are not two or three arguments, only the name becomes
        // InStr and the arguments keep their order.
        if (fin >= 0 && (args.size() == 2 || args.size() == 3)) {
            QString nuevo = QStringLiteral("InStr(") + vb::Trim(args[1]) + QStringLiteral(", ") + vb::Trim(args[0]);
            if (args.size() == 3) nuevo += QStringLiteral(", ") + vb::Trim(args[2]);
            nuevo += QLatin1Char(')');
            // Example: "CHARINDEX(x, s, 2)" is replaced by "InStr(s, x, 2)". The next search
            // starts after p, and the new text holds no CHARINDEX to find again.
            s.replace(p, fin - p + 1, nuevo);
        } else {
            s.replace(p, nombre.size(), QStringLiteral("InStr"));
        }
    }
    return s;
}

// Rule 7: a comparison with an empty text is a test for NULL (Oracle stores
// empty texts as NULL).  Only after the first "WHERE ".
QString TextosVacios(const QString& m, const Enmascarado& e)
{
    // Only the text from the first "WHERE " on is scanned. Anything before it, such as an UPDATE's
    // SET list, keeps its = ''.
    const qsizetype w = m.indexOf(QLatin1String("WHERE "), 0, Qt::CaseInsensitive);
    if (w < 0) return m;
    auto vacio = [&](qsizetype i) {
        if (i >= m.size()) return false;
        // Masked, an empty text is one placeholder whose literal is ''. Unmasked, when there are
        // too many literals, it is two quote characters, which is why largoVacio is 1 or 2.
        if (e.enmascarado) return e.LiteralDe(m.at(i)) == QLatin1String("''");
        return m.at(i) == QLatin1Char('\'') && i + 1 < m.size() && m.at(i + 1) == QLatin1Char('\'');
    };
    const int largoVacio = e.enmascarado ? 1 : 2;
    QString r = m.left(w);
    for (qsizetype i = w; i < m.size(); ++i) {
        const QChar c = m.at(i);
        // An '=' that closes <=, >= or != is not treated as an equality test and is copied
        // unchanged.
        const bool comparacion = c == QLatin1Char('=')
            && (i == 0 || (m.at(i - 1) != QLatin1Char('<') && m.at(i - 1) != QLatin1Char('>')
                           && m.at(i - 1) != QLatin1Char('!')));
        // Example: in masked "WHERE a = P", where P is the placeholder for '', the '=' is followed
        // by a blank and then P. " IS NULL " is written, and i skips the blank and P.
        if (comparacion && i + 1 < m.size() && m.at(i + 1) == QLatin1Char(' ') && vacio(i + 2)) {
            r += QStringLiteral(" IS NULL ");
            i += 1 + largoVacio;
        } else if (comparacion && vacio(i + 1)) {
            r += QStringLiteral(" IS NULL ");
            i += largoVacio;
        } else {
            r += c;
        }
    }
    return r;
}

// Rule 8: style 103 of a conversion to text is Oracle's 'DD/MM/YYYY'.
QString Estilo103(const QString& m)
{
    QString s = m;
    // The number must stand alone, with no digit on either side. The nearest '(' at or before it
    // must be the one of a "TO_CHAR(", which rule 6 wrote for CONVERT(NVARCHAR,. So
    // "CONVERT(NVARCHAR, d, 103)" ends as "TO_CHAR( d, 'DD/MM/YYYY')".
    for (qsizetype p = s.indexOf(QLatin1String("103")); p >= 0; p = s.indexOf(QLatin1String("103"), p + 3)) {
        if ((p > 0 && s.at(p - 1).isDigit()) || (p + 3 < s.size() && s.at(p + 3).isDigit())) continue;
        const qsizetype abre = s.lastIndexOf(QLatin1Char('('), p);
        if (abre >= 7 && s.mid(abre - 7, 8).compare(QLatin1String("TO_CHAR("), Qt::CaseInsensitive) == 0)
            s.replace(p, 3, QStringLiteral("'DD/MM/YYYY'"));
    }
    return s;
}

} // namespace

// ---- literals ---------------------------------------------------------------

Enmascarado Enmascara(const QString& sql)
{
    // Text that already holds a private-use character is returned unmasked, with enmascarado
    // false, because its own characters would be read back as placeholders.
    Enmascarado e;
    for (QChar c : sql)
        if (EsMarcador(c)) { e.texto = sql; return e; }
    QString t;
    t.reserve(sql.size());
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c != QLatin1Char('\'')) { t += c; continue; }
        // A doubled quote inside a literal is stepped over as part of it, so 'it''s' is one
        // literal and one placeholder.
        qsizetype j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql.at(j) != QLatin1Char('\'')) continue;
            if (j + 1 < sql.size() && sql.at(j + 1) == QLatin1Char('\'')) { ++j; continue; }
            break;
        }
        // An unterminated literal runs to the end of the text.
        const qsizetype fin = qMin(j, sql.size() - 1);
        // Past 6400 literals, the whole text is left unmasked and the list is emptied, so every
        // rule then sees the raw statement.
        if (e.literales.size() >= kMaxLiterales) { e.texto = sql; e.literales.clear(); return e; }
        e.literales << sql.mid(i, fin - i + 1);
        // The n-th literal, counting from 0, becomes the character U+E000 + n; LiteralDe reverses
        // this.
        t += QChar(char16_t(kPrimerMarcador + e.literales.size() - 1));
        i = fin;
    }
    e.texto = t;
    e.enmascarado = true;
    return e;
}

QString Enmascarado::Restaura(const QString& t) const
{
    if (!enmascarado) return t;
    QString r;
    r.reserve(t.size() + 16 * literales.size());
    bool trasLiteral = false;
    for (QChar c : t) {
        const QString l = LiteralDe(c);
        if (!l.isNull()) {
            // Masking never puts two placeholders side by side (two quotes in
            // a row are one literal), so a pair here is the work of a rewrite
            // that removed what stood between them: written together they
            // would read back as one literal with a quote inside.
            if (trasLiteral) r += QLatin1Char(' ');
            r += l;
        } else {
            r += c;
        }
        trasLiteral = !l.isNull();
    }
    return r;
}

QString Enmascarado::LiteralDe(QChar c) const
{
    // A null string comes back for ordinary characters and for a placeholder beyond the list, so
    // Restaura copies those characters as they are.
    if (!enmascarado || !EsMarcador(c)) return QString();
    const int i = c.unicode() - kPrimerMarcador;
    return i < literales.size() ? literales.at(i) : QString();
}

bool Contiene(const QString& sql, const QString& buscado)
{
    // Masks on every call, so a word found only inside quotes does not count.
    return Enmascara(sql).texto.contains(buscado, Qt::CaseInsensitive);
}

QString Reemplaza(const QString& sql, const QString& buscar, const QString& con)
{
    // Absent from the whole text, it is absent outside the literals too.  A
    // first character that has no case ("@") is looked for alone first: the
    // search that ignores case costs far more.
    if (buscar.isEmpty()) return sql;
    if (!buscar.front().isLetter() && !sql.contains(buscar.front())) return sql;
    if (!sql.contains(buscar, Qt::CaseInsensitive)) return sql;
    const Enmascarado e = Enmascara(sql);
    QString t = e.texto;
    ReemplazaCI(t, buscar, con);
    return e.Restaura(t);
}

QString QuitaAdmin(const QString& sql)
{
    return Reemplaza(sql, QStringLiteral("@Admin_"), QString());
}

// ---- restricted views ---------------------------------------------------------

QString Sinonimos(const QString& sql, bool esAdmin, bool confidencialidad, const QString& programa)
{
    // Administrators only lose the prefix. For other users, MV_ASIENTOS outside literals without
    // confidencialidad also skips every view, and only the prefix is removed.
    if (esAdmin) return QuitaAdmin(sql);
    const Enmascarado e = Enmascara(sql);
    QString t = e.texto;
    if (t.contains(QLatin1String("MV_ASIENTOS"), Qt::CaseInsensitive) && !confidencialidad) {
        ReemplazaCI(t, QStringLiteral("@Admin_"), QString());
        return e.Restaura(t);
    }
    struct Vista {
        const char* tabla;
        const char* vista;
        bool llave;
        QStringList exceptoEn;
    };
    // A table is replaced only in set contexts: blank on both sides, '(' before, or '.' after a
    // blank, '(' or ','. The sixth context, '{' before and '.' after, is used only where llave is
    // set.
    const Vista vistas[] = {
        {"MA_CUENTAS", "SS_MA_CUENTAS", true, {}},
        {"V_TA_DEPOSITO", "SS_V_TA_DEPOSITO", false, {QStringLiteral("Fendarix"), QStringLiteral("Fendar")}},
        {"MV_ASIENTOS", "SS_MV_ASIENTOS", false, {}},
        {"V_TA_FAMILIAS", "SS_V_TA_FAMILIAS", false, {QStringLiteral("Trevoz"), QStringLiteral("Pexo")}},
        {"V_TA_CAJAS", "SS_V_TA_CAJAS", false, {}},
        {"AC_CUENTASDIARIO", "SS_AC_CUENTASDIARIO", false, {}},
        {"AC_CUENTASDIARIO_CCOSTO", "SS_AC_CUENTAS_DIARIO_CCOSTO", false, {}},
    };
    for (const Vista& v : vistas) {
        bool excluido = false;
        // exceptoEn names programs, compared without case, for which that table keeps its own
        // name.
        for (const QString& p : v.exceptoEn)
            if (p.compare(programa, Qt::CaseInsensitive) == 0) excluido = true;
        if (excluido) continue;
        const QString tabla = QString::fromLatin1(v.tabla);
        // A shorter name never matches inside a longer one: AC_CUENTASDIARIO needs a blank or '.'
        // right after it, which AC_CUENTASDIARIO_CCOSTO does not have. A view has "SS_" just
        // before the table name, so no context matches it again.
        if (!t.contains(tabla, Qt::CaseInsensitive)) continue;
        const QString vista = QString::fromLatin1(v.vista);
        const char* contextos[][2] = {{" ", " "}, {"(", " "}, {" ", "."}, {"(", "."}, {",", "."}, {"{", "."}};
        const int cuantos = v.llave ? 6 : 5;
        for (int i = 0; i < cuantos; ++i) {
            const QString a = QString::fromLatin1(contextos[i][0]);
            const QString b = QString::fromLatin1(contextos[i][1]);
            ReemplazaCI(t, a + tabla + b, a + vista + b);
        }
    }
    // The prefix goes last, after every view is in place.
    ReemplazaCI(t, QStringLiteral("@Admin_"), QString());
    return e.Restaura(t);
}

QString ResuelveAdmin(const QString& sql, const std::function<QString(const QString&)>& sinonimos)
{
    const QString t = Enmascara(sql).texto;
    auto tiene = [&](const char* w) { return t.contains(QLatin1String(w), Qt::CaseInsensitive); };
    // All tests are plain substring tests on masked text, so a name such as CREATED counts as
    // CREATE. Without both DROP and CREATE, or with the prefix present, only the prefix is
    // removed. With DELETE, the statement is returned untouched. Otherwise the callback, when set,
    // decides.
    if (!(tiene("DROP") && tiene("CREATE"))) return QuitaAdmin(sql);
    if (tiene("@ADMIN_")) return QuitaAdmin(sql);
    if (tiene("DELETE")) return sql;
    return sinonimos ? sinonimos(sql) : sql;
}

// ---- Oracle ---------------------------------------------------------------------

QString OracleDicc(const QString& sql)
{
    // e is not const: rule 4 rewrites entries of its literal list, and rule 7 and the final
    // Restaura read the rewritten entries.
    Enmascarado e = Enmascara(sql);
    QString m = e.texto;

    // 1. Row limit.
    if (BuscaPalabra(m, QStringLiteral("top ")) >= 0) m = LimiteDeFilas(m);

    // 2. Length function.
    for (const char* f : {" LEN(", " LEN (", " LEN  (", " LEN   (", " LEN    ("})
        ReemplazaCI(m, QString::fromLatin1(f), QStringLiteral(" LENGTH("));

    // 3. Quoted names.
    m.replace(QLatin1Char('['), QLatin1Char('"'));
    // Both bracket replacements run on masked text, so brackets inside quoted values stay as they
    // are.
    m.replace(QLatin1Char(']'), QLatin1Char('"'));

    // 4. Quoted dates.
    if (e.enmascarado) {
        // A literal whose inside vb::IsDate accepts is rewritten in the list as day, month and
        // four-digit year joined by the regional separator. Its placeholder is then wrapped in
        // TO_DATE(...,'DD/MM/YYYY').
        const QChar sep = Regional::dateSeparator();
        const QString formato = QStringLiteral("dd") + sep + QStringLiteral("MM") + sep + QStringLiteral("yyyy");
        QString r;
        for (qsizetype i = 0; i < m.size(); ++i) {
            const QChar c = m.at(i);
            const QString lit = e.LiteralDe(c);
            // A character that is not a placeholder gives an empty literal, and '' has only two
            // characters; both are copied unchanged.
            if (lit.size() < 3) { r += c; continue; }
            const QString valor = lit.mid(1, lit.size() - 2);
            if (!vb::IsDate(valor)) { r += c; continue; }
            const int idx = c.unicode() - kPrimerMarcador;
            e.literales[idx] = QLatin1Char('\'') + vb::CDate(valor).toString(formato) + QLatin1Char('\'');
            // A literal the caller already wrapped in TO_DATE( is not wrapped twice.
            const QString previo = vb::RTrim(r);
            // The output written so far is checked with trailing blanks dropped, so "TO_DATE( "
            // followed by the placeholder is also left unwrapped.
            if (previo.endsWith(QLatin1String("TO_DATE("), Qt::CaseInsensitive))
                r += c;
            else
                r += QStringLiteral("TO_DATE(") + c + QStringLiteral(",'DD/MM/YYYY')");
        }
        m = r;
    }

    // 5. Position of a text.
    m = PosicionDeTexto(m);

    // 6. Conversions.
    ReemplazaCI(m, QStringLiteral("CONVERT(NVARCHAR,"), QStringLiteral("TO_CHAR("));
    // Rule 8 finds style 103 only inside the TO_CHAR( that the line above writes, so rule 6 must
    // stay before it.
    ReemplazaCI(m, QStringLiteral("CONVERT(INT,"), QStringLiteral("TO_NUMBER("));

    // 7. Empty texts.
    m = TextosVacios(m, e);

    // 8. Date style 103.
    m = Estilo103(m);

    // 9, 10.
    ReemplazaCI(m, QStringLiteral("SUBSTRING("), QStringLiteral("SUBSTR("));
    // "ISNULL(" needs the '(' right after it, so the " IS NULL " that rule 7 writes is never
    // turned into NVL.
    ReemplazaCI(m, QStringLiteral("ISNULL("), QStringLiteral("NVL("));

    // Restaura uses the literal list as rule 4 left it, so dates go back in their new form.
    return e.Restaura(m);
}

QString FiltraSentenciaOracle(QString& sentencia)
{
    // The test runs on masked text, so a quoted value that mentions SET NOCOUNT does not empty the
    // statement; "IF NOT EXIST" also matches IF NOT EXISTS.
    const QString t = Enmascara(sentencia).texto;
    if (t.contains(QLatin1String("SET NOCOUNT"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("IF NOT EXIST"), Qt::CaseInsensitive)) {
        sentencia.clear();
        return QString();
    }
    return sentencia;
}

QVector<SentenciaScript> SeparaScriptOracle(QString& batch)
{
    const Enmascarado e = Enmascara(batch);
    QString m = e.texto;
    const QString blanco = QStringLiteral(" ");
    ReemplazaCI(m, QStringLiteral("SET NOCOUNT ON"), QString());
    ReemplazaCI(m, QStringLiteral("SET NOCOUNT OFF"), QString());
    ReemplazaCI(m, QStringLiteral(" GO "), blanco);
    ReemplazaCI(m, QStringLiteral("\r\nGO "), blanco);
    ReemplazaCI(m, QStringLiteral("\r\nGO\r\n"), blanco);
    // Carriage returns become blanks only after the GO forms that need "\r\n" have been matched;
    // line feeds stay.
    m.replace(QLatin1Char('\r'), QLatin1Char(' '));
    ReemplazaCI(m, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    // The TRANSACTION forms must be replaced before the TRANS ones: otherwise "BEGIN TRANSACTION"
    // would become "SET TRANSACTIONACTION".
    ReemplazaCI(m, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    ReemplazaCI(m, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    ReemplazaCI(m, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    ReemplazaCI(m, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    ReemplazaCI(m, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
    // The caller's batch gets the prepared text restored. The split below keeps working on m,
    // because its positions belong to the masked form.
    batch = e.Restaura(m);

    static const QStringList claves = {
        QStringLiteral("INSERT "), QStringLiteral("DELETE "), QStringLiteral("UPDATE "), QStringLiteral("CREATE "),
        QStringLiteral("DROP "), QStringLiteral("ALTER "), QStringLiteral("SET TRANSACTION"),
        QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("IF NOT EXIST"),
        QStringLiteral("IF EXIST"), QStringLiteral("GRANT ")};
    // Returns the earliest position, from desde on, of any keyword found as a word start, or -1
    // when there is none.
    auto proxima = [&](qsizetype desde) {
        qsizetype mejor = -1;
        for (const QString& k : claves) {
            // Keywords that end in a blank already end a word. "IF EXIST" and "IF NOT EXIST" may
            // run on, so they also match EXISTS.
            const bool palabraEntera = !k.endsWith(QLatin1Char(' ')) && !k.startsWith(QLatin1String("IF "));
            for (qsizetype p = BuscaPalabra(m, k, desde); p >= 0; p = BuscaPalabra(m, k, p + 1)) {
                // "COMMIT" is not the start of "COMMITTED".
                const qsizetype tras = p + k.size();
                if (palabraEntera && tras < m.size() && EsIdentificador(m.at(tras))) continue;
                if (mejor < 0 || p < mejor) mejor = p;
                break;
            }
        }
        return mejor;
    };

    QVector<SentenciaScript> lista;
    // Each piece is trimmed, and an empty piece is dropped. An exact SET TRANSACTION, COMMIT or
    // ROLLBACK becomes a typed entry with no sql. Example: "INSERT INTO t VALUES (1) COMMIT" gives
    // an Sql entry and then a Confirma entry.
    auto agrega = [&](qsizetype desde, qsizetype hasta) {
        const QString texto = TrimEspacios(m.mid(desde, hasta - desde));
        if (texto.isEmpty()) return;
        SentenciaScript s;
        if (texto.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) s.tipo = SentenciaScript::Tipo::Inicio;
        else if (texto.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) s.tipo = SentenciaScript::Tipo::Confirma;
        else if (texto.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) s.tipo = SentenciaScript::Tipo::Deshace;
        else s.sql = e.Restaura(texto);
        lista << s;
    };
    // Text before the first keyword is a statement of its own.
    qsizetype p = proxima(0);
    agrega(0, p < 0 ? m.size() : p);
    while (p >= 0) {
        // Searching from p + 1 keeps the keyword at p inside the current piece, which then runs up
        // to the next keyword or the end.
        const qsizetype q = proxima(p + 1);
        agrega(p, q < 0 ? m.size() : q);
        p = q;
    }
    return lista;
}

} // namespace SqlDialecto
