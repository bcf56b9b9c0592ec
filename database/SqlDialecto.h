#pragma once
// Textual rewriting of the T-SQL the suite writes: the "@Admin_" prefix, the
// restricted views of users who are not administrators, and the Oracle
// dialect with its batch splitter.  Every rule works on the statement outside
// its string literals: a value typed by the operator inside quotes is never
// renamed, never removed and never decides which rule applies.
//
// Pure functions of their arguments, so they are tested without a database;
// DB_Dll calls them with its own state.
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace SqlDialecto {

// A statement with each string literal ('...', quotes doubled inside)
// replaced by one private-use character; `literales` holds them, quotes
// included, in order.  Text with too many literals (or that already holds
// private-use characters) is left unmasked.
struct Enmascarado {
    QString texto;
    QStringList literales;
    bool enmascarado = false;
    QString Restaura(const QString& textoEnmascarado) const;
    // The literal a placeholder stands for; empty for any other character.
    QString LiteralDe(QChar c) const;
};
Enmascarado Enmascara(const QString& sql);

// Case-insensitive tests and replacements outside string literals.
bool Contiene(const QString& sql, const QString& buscado);
QString Reemplaza(const QString& sql, const QString& buscar, const QString& con);
// Every "@Admin_" outside literals removed.
QString QuitaAdmin(const QString& sql);

// Restricted views: each restricted table named in its contexts becomes its
// "SS_" view, by the rules of the connection object; `programa` is the
// running executable's name (without extension).
QString Sinonimos(const QString& sql, bool esAdmin, bool confidencialidad, const QString& programa);

// The "@Admin_" prefix of the statement runners: removed, or (DROP and
// CREATE without DELETE and without the prefix) the statement is handed to
// `sinonimos`.
QString ResuelveAdmin(const QString& sql, const std::function<QString(const QString&)>& sinonimos);

// The ten Oracle rules applied to a statement (the caller decides that the
// connection is an Oracle one and handles single terms).  Quoted dates are
// read and written with the regional date settings.
QString OracleDicc(const QString& sql);

// A statement containing "SET NOCOUNT" or "IF NOT EXIST" is emptied (in
// place) and "" returned; otherwise the statement is returned unchanged.
QString FiltraSentenciaOracle(QString& sentencia);

// One statement of a batch prepared for Oracle.
struct SentenciaScript {
    enum class Tipo { Inicio, Confirma, Deshace, Sql };
    Tipo tipo = Tipo::Sql;
    QString sql;
};
// Prepares the batch in place (NOCOUNT removed, GO separators and carriage
// returns made blanks, transaction commands in Oracle's words) and splits it
// at the script keywords; text before the first keyword is a statement too.
QVector<SentenciaScript> SeparaScriptOracle(QString& batch);

} // namespace SqlDialecto
