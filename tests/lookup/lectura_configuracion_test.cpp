// The one reading step of a configuration key, and the lookup library's own
// reader built on it for a run without start-up.
#include "FixtureConsulta.h"

#include "database/DB_Dll.h"
#include "lookup/LecturaConfiguracion.h"
#include "lookup/ServiciosConsulta.h"

namespace {

using LecturaConfiguracion_ = FixtureConsulta;

// The padded key finds the inserted row, a key with no row reads a single blank as value and an
// empty auxiliary value, and a key with a quote reads the same blank.
TEST_F(LecturaConfiguracion_, ReadsTheValueAndTheAuxiliaryValueOrABlankForAKeyWithoutARow)
{
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor, ValorAux) "
                            "VALUES ('DATOS', 'NOM_PCLASE1', 'Mayorista', 'M')"));
    DB_Dll& db = gDB();
    struct Caso {
        const char* clave;
        const char* valor;
        const char* aux;
    };
    const Caso casos[] = {{" NOM_PCLASE1 ", "Mayorista", "M"}, {"NOM_PCLASE2", " ", ""}, {"O'Brien", " ", ""}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.clave);
        ADODB::RecordsetPtr rs;
        // Starting aux as "antes" shows that Leer overwrites it with an empty string when no row
        // matches.
        QString valor, aux = QStringLiteral("antes");
        LecturaConfiguracion::Leer(db, LecturaConfiguracion::Sentencia(db, QStringLiteral("TA_CONFIGURACION"),
                                                                       QString::fromLatin1(c.clave)),
                                   rs, valor, aux, QStringLiteral("Cfg"));
        EXPECT_EQ(valor, QString::fromLatin1(c.valor));
        EXPECT_EQ(aux, QString::fromLatin1(c.aux));
        // Each case's recordset is closed before the next reuses the connection.
        db.CierraRecordset(rs);
        // CfgPorDefecto must return the same value Leer read for the key, blank included.
        EXPECT_EQ(ServiciosConsulta::CfgPorDefecto(QString::fromLatin1(c.clave)), QString::fromLatin1(c.valor));
    }
    // The key comes out trimmed and upper-cased inside quotes, with two spaces before WHERE.
    EXPECT_EQ(LecturaConfiguracion::Sentencia(db, QStringLiteral("TA_CONFIGURACION"), QStringLiteral(" [Fecha Hasta] ")),
              QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WITH(NOLOCK)  WHERE CLAVE = '[FECHA HASTA]'"));
}

TEST_F(LecturaConfiguracion_, WithoutAnOpenConnectionTheLookupsReaderGivesNothing)
{
    Configurar(QStringLiteral("NOM_PCLASE1"), QStringLiteral("Mayorista"));
    // Clearing gOpenFlag marks the connection closed, and resetting it afterwards keeps later
    // tests on an open one.
    gDB().gOpenFlag = false;
    EXPECT_EQ(ServiciosConsulta::CfgPorDefecto(QStringLiteral("NOM_PCLASE1")), QString());
    gDB().gOpenFlag = true;
}

} // namespace
