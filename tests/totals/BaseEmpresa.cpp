/*
 * Opens a company database for each fixture and records, in order, every statement the shared
 * connection sends. Ejecuta, Configura, Quita and Sentencias use the connection that Abre opens,
 * so Abre must run first. TearDown removes the recording observer, which captures this, before
 * closing the connection.
 */
#include "BaseEmpresa.h"

#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"

void BaseEmpresa::Abre(const QString& servidor, const QStringList& scripts, const QString& usuario)
{
    ASSERT_TRUE(entorno.Valido());
    QString error;
    // The error text explains why the database could not be created or opened.
    ASSERT_TRUE(AbreEmpresaDePrueba(servidor, scripts, &error, usuario)) << error.toStdString();
    m_observador = std::make_unique<Sustituto<ADODB::Connection::Observer>>(
        gDB().gCnn()->StatementObserver(), [this](const QString& s) { sentencias << s; });
}

void BaseEmpresa::TearDown()
{
    m_observador.reset();
    DB_Dll& base = gDB();
    // Close is skipped when the connection was never opened or is already closed.
    if (base.gCnn()->State() != ADODB::adStateClosed) base.gCnn()->Close();
    base.gOpenFlag = false;
}

void BaseEmpresa::Ejecuta(const QString& sql) { gDB().gCnn()->Execute(sql); }

void BaseEmpresa::Configura(const QString& clave, const QString& valor)
{
    // The key is deleted first, so Configura replaces an existing row rather than adding a second
    // one.
    Quita(clave);
    DB_Dll& db = gDB();
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES (%1, %2, 'DATOS')")
                .arg(db.SQLValue(clave, QStringLiteral("'")), db.SQLValue(valor, QStringLiteral("'"))));
}

void BaseEmpresa::Quita(const QString& clave)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = ") + gDB().SQLValue(clave, QStringLiteral("'")));
}

QStringList BaseEmpresa::Sentencias(const QString& texto) const
{
    // Matches substrings, so "ta_usuarios" finds "FROM TA_Usuarios".
    return sentencias.filter(texto, Qt::CaseInsensitive);
}
