#pragma once
// OLE DB connection strings: "Provider=SQLOLEDB;Server=S;Database =D;UId=u;Pwd=p;"
// Keywords are compared without regard to case, blanks around keywords and
// values are dropped, a value may be quoted with '...' or "..." (a doubled
// quote inside stands for one) so that it can hold ";" or "=".  A doubled
// "==" in a keyword stands for a literal "=".  The last occurrence of a
// keyword wins.
#include <QList>
#include <QPair>
#include <QString>

class ConnectionString {
public:
    ConnectionString() = default;
    static ConnectionString Parse(const QString& text);

    QString Value(const QString& keyword) const;   // empty when absent
    bool Has(const QString& keyword) const;
    // The first of several synonyms that is present ("Server", "Data Source").
    QString ValueOf(std::initializer_list<const char*> keywords) const;
    void Set(const QString& keyword, const QString& value);
    void Remove(const QString& keyword);
    const QList<QPair<QString, QString>>& Items() const { return m_items; }

    // Back to text with OLE DB quoting where a value needs it.
    QString ToString() const;
    // ODBC form: with `braceAll` every value in braces ("}" doubled);
    // otherwise only values that need it (";", braces, outer blanks), since
    // some drivers take braces around a file name literally.
    QString ToOdbcString(bool braceAll = true) const;

    static QString QuoteOleDbValue(const QString& value);
    static QString QuoteOdbcValue(const QString& value);
    // The text for logs: the password replaced by "*****".
    static QString Masked(const QString& text);

private:
    QList<QPair<QString, QString>> m_items;   // in order, keyword as written
};

// The ODBC connection string for SQL Server through FreeTDS: "S\INST" stays
// the server (FreeTDS's instance form), "S:port" or "S,port" becomes
// Server + Port; TDS_Version 7.4; every value brace-quoted.
QString FreeTdsConnectionString(const QString& driver, const QString& server, const QString& database,
                                const QString& user, const QString& password);
// The ODBC connection string for an Oracle service through `driver`.
QString OracleOdbcConnectionString(const QString& driver, const QString& dataSource, const QString& user,
                                   const QString& password);
