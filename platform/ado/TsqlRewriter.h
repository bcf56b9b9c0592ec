#pragma once
// Turns the T-SQL the program sends into statements an SQLite engine runs:
// batches split at statement keywords (the program separates statements by
// line ends only), transaction commands recognised, "IF [NOT] EXISTS (...)"
// evaluated by the caller, and inside each statement: TOP n -> LIMIT n,
// table hints dropped, "dbo." owners dropped, [names] -> "names", N'..' ->
// '..', ISNULL -> IFNULL, CONVERT/DATEADD/DATEDIFF type and part arguments
// made literals, LEFT/RIGHT renamed.  Text inside string literals is never
// touched.  Text columns declared by CREATE/ALTER TABLE get the collation
// and a length check, so that comparisons and "text too long" behave as on
// SQL Server.
//   auto list = TsqlRewriter::Translate("SELECT TOP 1 a FROM dbo.T", options);
//   // list[0].sql == "SELECT  a FROM T LIMIT 1"
#include <QString>

#include <functional>
#include <vector>

class TsqlRewriter {
public:
    // A column of a table as declared: its name and type ("datetime").
    struct Column {
        QString name;
        QString type;
    };

    struct Options {
        QString literalCollation;   // appended to string literals of DML ("" = none)
        QString columnCollation;    // given to text columns of DDL ("" = none)
        // Given to date columns of DDL, which compare as dates ("" = the
        // text columns' collation).  When set, a literal that reads as a
        // date gets none where it is compared with a bare column (the
        // column's applies), this one where it is compared with a date
        // function (GETDATE, DATEADD, CONVERT to a date); every other
        // literal gets literalCollation.
        QString dateCollation;
        bool lengthChecks = false;  // add "text too long" checks to sized text columns
        // The embedded store's numbers: a literal amount with a fraction
        // keeps it as a number (never the whole number nearest to it), and,
        // with columnsOf set, arithmetic over money columns is compared,
        // grouped and ordered to the ten-thousandth, TSQL_IMPORTE(...).
        bool embeddedAmounts = false;
        QString databaseName;       // "EMPRESA.dbo.T" -> "T" for this database
        // The engine joins an UPDATE's target with every table its FROM
        // names, the target's own name or alias included (as a second copy
        // of the table): such an UPDATE, which the server runs on the rows
        // its FROM finds, is refused (NotSupported) instead of changing
        // every row.  So is a statement that names a temporary table
        // ("#T", "##T"), which the engine does not have.
        bool refusesTargetInFrom = false;
        // The columns of a table or view, in order (none: no such table).
        // Set, a value an INSERT or UPDATE writes to a date column goes
        // through the engine's conversion to that type, TSQL_DATETIME(...),
        // and with embeddedAmounts one written to a money column through the
        // conversion to an amount, TSQL_DINERO(...) (a table made earlier in
        // the same batch is known from its CREATE TABLE), and a column of the statement's tables named inside
        // ISNULL, COALESCE, MIN or MAX makes it a date there.
        std::function<std::vector<Column>(const QString& table)> columnsOf;
    };

    struct Statement {
        enum class Kind { Sql, Begin, Commit, Rollback, Ignore, Use, If };
        Kind kind = Kind::Sql;
        QString sql;                      // Sql: the statement; If: "SELECT EXISTS (...)"
        QString name;                     // Use: the database
        bool negate = false;              // If: IF NOT EXISTS
        std::vector<Statement> body;      // If: what runs when the test holds
    };

    // A batch it cannot read ("IF EXISTS" with no test, an unclosed
    // parenthesis around the test, an IF with no statement) throws
    // SyntaxError naming the token where reading stopped, as the server
    // refuses it:
    //   try { list = TsqlRewriter::Translate(sql, o); }
    //   catch (const TsqlRewriter::SyntaxError& e) { /* "Incorrect syntax near 'e.near'." */ }
    struct SyntaxError {
        QString near;
    };
    // A statement the server takes and this engine does not run as it does,
    // refused with a description of what to write instead.
    struct NotSupported {
        QString description;
    };
    static std::vector<Statement> Translate(const QString& batch, const Options& options);
    // The name given to the length check of column `column`; an error that
    // names it is "text too long".
    static QString LengthCheckName(const QString& column);
    // `text` as a string literal: between single quotes, inner quotes doubled.
    static QString QuoteLiteral(const QString& text);
};
