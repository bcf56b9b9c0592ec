/*
 * Armar walks the typed text once: it escapes "%", "_", "[" and "\" with "\" and sets escapado,
 * turns the mode's wildcard into "%", then wraps the pattern. Literal quotes it through the
 * connection. For example, "50%*a" in Comienzo mode gives 50\%%a% with escapado set.
 */
#include "lookup/PatronLike.h"

#include "database/DB_Dll.h"

namespace PatronLike {

Patron Armar(const QString& tecleado, Modo modo)
{
    Patron p;
    QString cuerpo;
    cuerpo.reserve(tecleado.size() + 4);
    for (QChar c : tecleado) {
        if (c == u'%' || c == u'_' || c == u'[' || c == u'\\') {
            cuerpo += u'\\';
            cuerpo += c;
            p.escapado = true;
        } else if (modo == Modo::Comienzo && c == u'*') {
            cuerpo += u'%';
        } else if (modo == Modo::Palabras && c == u' ') {
            cuerpo += u'%';
        } else {
            cuerpo += c;
        }
    }
    switch (modo) {
    case Modo::Comienzo: p.texto = cuerpo + u'%'; break;
    case Modo::Palabras:
    case Modo::Contiene: p.texto = u'%' + cuerpo + u'%'; break;
    }
    return p;
}

QString Literal(const Patron& p, DB_Dll& db)
{
    QString l = db.SQLValue(p.texto, QStringLiteral("'"));
    if (p.escapado)
        l += QStringLiteral(" ESCAPE '\\'");
    return l;
}

} // namespace PatronLike
