#pragma once
// LIKE patterns built from what the operator types in a search box.  The
// search's own wildcards stay ("*" in the prefix search, blanks in the word
// search become "%"), while a "%", "_", "[" or "\" the operator types matches
// itself: such characters are escaped with "\" and the condition names the
// escape character (ESCAPE '\'), which SQL Server, Oracle and the embedded
// engine understand alike.  The pattern reaches SQL only as a literal quoted
// by the connection object.
#include <QString>

class DB_Dll;

namespace PatronLike {

enum class Modo {
    Comienzo,    // value begins with the text; "*" is a wildcard
    Palabras,    // words anywhere, in that order; blanks are wildcards
    Contiene,    // text anywhere (tree search)
};

struct Patron {
    QString texto;        // the pattern, without quotes
    bool escapado = false;
};

Patron Armar(const QString& tecleado, Modo modo);
// The quoted literal, followed by " ESCAPE '\'" when the pattern needs it.
QString Literal(const Patron& p, DB_Dll& db);

} // namespace PatronLike
