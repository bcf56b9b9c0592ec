#include "BasePrecios.h"

#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"

void BasePrecios::SetUp()
{
    ASSERT_TRUE(entorno.Valido());
    QString error;
    ASSERT_TRUE(AbreEmpresaDePrueba(QStringLiteral("SRVPRE"),
                                    {QStringLiteral(MORVANE_DB_DIR "/schema.sql"),
                                     QStringLiteral(MORVANE_TOTALS_TESTS_DIR "/precios_fixture.sql")},
                                    &error, QStringLiteral("compras")))
        << error.toStdString();
    DB_Dll& base = gDB();
    observador = std::make_unique<Sustituto<ADODB::Connection::Observer>>(
        base.gCnn()->StatementObserver(), [this](const QString& s) { sentencias << s; });
}

void BasePrecios::TearDown()
{
    observador.reset();
    DB_Dll& base = gDB();
    if (base.gCnn()->State() != ADODB::adStateClosed) base.gCnn()->Close();
    base.gOpenFlag = false;
}

void BasePrecios::Ejecuta(const QString& sql) { gDB().gCnn()->Execute(sql); }

void BasePrecios::Configura(const QString& clave, const QString& valor)
{
    Quita(clave);
    DB_Dll& db = gDB();
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES (%1, %2, 'DATOS')")
                .arg(db.SQLValue(clave, QStringLiteral("'")), db.SQLValue(valor, QStringLiteral("'"))));
}

void BasePrecios::Quita(const QString& clave)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = ") + gDB().SQLValue(clave, QStringLiteral("'")));
}

QStringList BasePrecios::Sentencias(const QString& texto) const
{
    return sentencias.filter(texto, Qt::CaseInsensitive);
}
