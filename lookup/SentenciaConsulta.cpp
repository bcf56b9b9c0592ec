#include "lookup/SentenciaConsulta.h"

namespace {

// The statement with every character inside a string literal (quotes
// included, a doubled quote inside one too) replaced by one that is part of
// no word, so that keywords are found at the same positions outside
// literals only.  An unclosed literal runs to the end.
QString SinLiterales(const QString& s)
{
    QString r = s;
    bool dentro = false;
    for (qsizetype i = 0; i < r.size(); ++i) {
        if (r.at(i) == u'\'') {
            dentro = !dentro;
            r[i] = QChar(1);
        } else if (dentro) {
            r[i] = QChar(1);
        }
    }
    return r;
}

qsizetype Buscar(const QString& enmascarada, QLatin1String palabra)
{
    return enmascarada.indexOf(palabra, 0, Qt::CaseInsensitive);
}

bool Contiene(const QString& enmascarada, QLatin1String palabra)
{
    return Buscar(enmascarada, palabra) >= 0;
}

QString Union(const QString& enmascarada)
{
    return Contiene(enmascarada, QLatin1String("where")) ? QStringLiteral(" and ") : QStringLiteral(" where ");
}

// Position (0-based) where a condition goes in a complete statement: before
// its GROUP BY, HAVING or ORDER BY tail at the outer level (not inside
// parentheses or quotes); the end of the statement when it has none.
qsizetype InicioCola(const QString& s, bool* tieneWhere)
{
    int nivel = 0;
    bool comillas = false;
    qsizetype cola = -1;
    *tieneWhere = false;
    auto palabra = [&](qsizetype i, QLatin1String w) {
        if (s.size() - i < w.size()) return false;
        if (QStringView(s).mid(i, w.size()).compare(w, Qt::CaseInsensitive) != 0) return false;
        const bool antesOk = i == 0 || !(s.at(i - 1).isLetterOrNumber() || s.at(i - 1) == u'_');
        const qsizetype f = i + w.size();
        const bool despuesOk = f >= s.size() || !(s.at(f).isLetterOrNumber() || s.at(f) == u'_');
        return antesOk && despuesOk;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u'\'') { comillas = !comillas; continue; }
        if (comillas) continue;
        if (c == u'(') { ++nivel; continue; }
        if (c == u')') { --nivel; continue; }
        if (nivel != 0) continue;
        if (palabra(i, QLatin1String("where"))) *tieneWhere = true;
        if (cola < 0 && (palabra(i, QLatin1String("group")) || palabra(i, QLatin1String("order"))
                         || palabra(i, QLatin1String("having")))) {
            qsizetype j = i + 5;
            if (palabra(i, QLatin1String("having"))) { cola = i; continue; }
            while (j < s.size() && s.at(j) == u' ') ++j;
            if (palabra(j, QLatin1String("by"))) cola = i;
        }
    }
    return cola < 0 ? s.size() : cola;
}

} // namespace

QString FiltroF5Lista(const QString& sql, const QString& base, const QString& campo, const QString& literal)
{
    const QString enmascarada = SinLiterales(sql);
    QString cabeza = base;
    QString cola;
    // A GROUP BY tail holds any ORDER BY after it, so it wins.
    for (QLatin1String palabra : {QLatin1String("order by"), QLatin1String("group by")}) {
        const qsizetype p = Buscar(enmascarada, palabra);
        if (p >= 0) {
            cola = sql.mid(p);
            cabeza = sql.left(p);
        }
    }
    const QString cabezaSinLiterales = SinLiterales(cabeza);
    QString prefijo;
    if (Contiene(cabezaSinLiterales, QLatin1String("stk_ma_articulos.")))
        prefijo = QStringLiteral("stk_ma_articulos.");
    if (Contiene(cabezaSinLiterales, QLatin1String("v_ma_articulos.")))
        prefijo = QStringLiteral("v_ma_articulos.");
    return cabeza + Union(enmascarada) + prefijo + campo + QStringLiteral(" like ") + literal + u' ' + cola;
}

QString FiltroF5Arbol(const QString& sql, const QString& base, const QString& literal)
{
    const QString enmascarada = SinLiterales(sql);
    QString cabeza = base;
    QString cola;
    const qsizetype p = Buscar(enmascarada, QLatin1String("order by"));
    if (p >= 0) {
        cola = sql.mid(p);
        cabeza = sql.left(p);
    }
    return cabeza + Union(enmascarada) + QStringLiteral("Descripcion like ") + literal + u' ' + cola;
}

SentenciaConCondicion AgregarCondicion(const QString& sql, const QString& condicion)
{
    SentenciaConCondicion r{sql, condicion};
    bool tieneWhere = false;
    const qsizetype cola = InicioCola(sql, &tieneWhere);
    if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
        r.condicion = (tieneWhere ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicion;
    // The condition goes before the ORDER BY / GROUP BY tail.
    QString cabeza = sql.left(cola);
    QString resto = sql.mid(cola);
    if (!resto.isEmpty() && !cabeza.endsWith(u' ') && !r.condicion.startsWith(u' '))
        cabeza += u' ';
    if (!resto.isEmpty() && !r.condicion.endsWith(u' '))
        resto.prepend(u' ');
    r.sentencia = cabeza + r.condicion + resto;
    return r;
}
