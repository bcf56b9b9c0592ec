#include "BaseTotales.h"

#include "EmpresaDePrueba.h"
#include "database/DB_Dll.h"
#include "platform/ado/DatabaseFiles.h"
#include "platform/runtime/regional.h"
#include "totals_window/FrmMvVentas.h"

namespace {

// The sales window lives for the whole run: every test starts and ends with
// its grids empty.
void VaciaVentas()
{
    FrmMvVentas& ventas = FrmMvVentas::Instancia();
    for (window::HeadlessFlexGrid* g : {&ventas.MSFlexGrid1, &ventas.MSFlexGrid2}) {
        g->setRows(1);
        g->setCols(2);
        g->Clear();
    }
    window::HeadlessFlexGrid& otros = ventas.MSFlexGrid3;
    otros.setCols(2);
    otros.setRows(2);
    otros.Clear();
}

} // namespace

void BaseTotales::SetUp()
{
    ASSERT_TRUE(entorno.Valido());
    const QString db = QStringLiteral(MORVANE_DB_DIR);
    QString error;
    ASSERT_TRUE(AbreEmpresaDePrueba(QStringLiteral("SRVTOT"),
                                    {db + QStringLiteral("/schema.sql"), db + QStringLiteral("/sample.sql"),
                                     QStringLiteral(MORVANE_TOTALS_TESTS_DIR "/totales_fixture.sql")},
                                    &error))
        << error.toStdString();
    DB_Dll& base = gDB();
    observador = std::make_unique<Sustituto<ADODB::Connection::Observer>>(
        base.gCnn()->StatementObserver(), [this](const QString& s) { sentencias << s; });
    VaciaVentas();
}

void BaseTotales::TearDown()
{
    observador.reset();
    DB_Dll& base = gDB();
    if (base.gCnn()->State() != ADODB::adStateClosed) base.gCnn()->Close();
    base.gOpenFlag = false;
    VaciaVentas();
}

void BaseTotales::Ejecuta(const QString& sql) { gDB().gCnn()->Execute(sql); }

void BaseTotales::Configura(const QString& clave, const QString& valor)
{
    Quita(clave);
    DB_Dll& db = gDB();
    Ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES (%1, %2, 'DATOS')")
                .arg(db.SQLValue(clave, QStringLiteral("'")), db.SQLValue(valor, QStringLiteral("'"))));
}

void BaseTotales::Quita(const QString& clave)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE Clave = ") + gDB().SQLValue(clave, QStringLiteral("'")));
}

void BaseTotales::Programa(const QString& nombre) { FijaNombreEjecutable(nombre); }

void BaseTotales::Llena(window::FlexGrid& g, int cols, const std::vector<Celdas>& lineas)
{
    g.setCols(cols);
    g.setRows(1);
    for (const Celdas& linea : lineas) {
        g.AddItem(QString());
        const int r = g.Rows() - 1;
        for (const auto& [c, t] : linea) g.setTextMatrix(r, c, QString::fromUtf8(t));
    }
}
