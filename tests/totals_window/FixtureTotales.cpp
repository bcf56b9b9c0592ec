/*
 * Sets up and tears down the totals-window fixture. SetUp runs the payments fixture, then swaps
 * the window's configuration, account-description and payment-means services for lambdas that read
 * this fixture's maps, and sets the company globals and the executable name. Each swap is kept in
 * m_sustitutos, and TearDown drops them last-first before the base teardown. The sales window's
 * other-concepts grid is emptied at both ends, so lines added by LineaOtros never reach the next
 * test.
 */
#include "FixtureTotales.h"

#include "platform/runtime/Sustituto.h"
#include "platform/window/BoxText.h"
#include "startup/ModGlobal.h"
#include "totals_window/FrmMvVentas.h"

#include <QLineEdit>

namespace {
// Type-erased so that substitutes of any slot type share one vector; the shared_ptr still runs the
// Sustituto's own destructor.
template <class T, class U>
std::shared_ptr<void> Reemplaza(T& slot, U&& nuevo)
{
    return std::make_shared<Sustituto<T>>(slot, std::forward<U>(nuevo));
}

// Leaves only the header row, with four columns.
void VaciaOtros()
{
    window::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid3;
    g.setCols(4);
    g.setRows(1);
    g.Clear();
}
} // namespace

void FixtureTotales::SetUp()
{
    FixturePagos::SetUp();
    auto& s = FrmMvVentasTotales::servicios();
    // The lookup is linear and ignores case; a missing key gives a single space, never an empty
    // string.
    m_sustitutos.push_back(Reemplaza(s.Cfg, [this](const QString& clave) {
        for (auto it = m_cfg.cbegin(); it != m_cfg.cend(); ++it)
            if (it.key().compare(clave, Qt::CaseInsensitive) == 0)
                return it.value();
        return QStringLiteral(" ");
    }));
    // Unknown codes give an empty QString.
    m_sustitutos.push_back(Reemplaza(s.DescripcionCuenta, [this](const QString& c) { return m_cuentas.value(c); }));
    m_sustitutos.push_back(Reemplaza(s.CuentasMedioDePago, [this] { return m_medios; }));
    m_sustitutos.push_back(Reemplaza(gCondIvaEmpresa, qint16(1)));
    m_sustitutos.push_back(Reemplaza(gMaxDto, Currency::fromUnits(20)));
    m_sustitutos.push_back(Reemplaza(NombreEjecutableFijado(), QStringLiteral("morvanu")));
    VaciaOtros();
}

void FixtureTotales::TearDown()
{
    VaciaOtros();
    // Last-first, so the latest substitute is dropped before the earlier ones.
    while (!m_sustitutos.empty())
        m_sustitutos.pop_back();
    FixturePagos::TearDown();
}

QString FixtureTotales::Caja(const FrmMvVentasTotales& w, const char* campo)
{
    QLineEdit* c = w.Campo(QString::fromLatin1(campo));
    return c ? window::BoxText(*c) : QStringLiteral("<sin campo>");
}

void FixtureTotales::LineaOtros(const QString& concepto, const QString& neto, const QString& conIva)
{
    window::FlexGrid& g = FrmMvVentas::Instancia().MSFlexGrid3;
    // Row 0 is the header, so Rows() is the next free row: after VaciaOtros the first line goes to
    // row 1.
    const int fila = g.Rows();
    g.setRows(fila + 1);
    g.setTextMatrix(fila, 0, concepto);
    g.setTextMatrix(fila, 1, neto);
    g.setTextMatrix(fila, 2, conIva);
}

void FixtureTotales::MuestraDocumento(FrmMvVentasTotales& w, const QString& neto, const QString& tasa)
{
    w.pCondicionIVA = QStringLiteral("1");
    w.pAlicIVA = tasa;
    // The temporary hands the document over at the end of this statement, before pParcial is set
    // and Cargar runs.
    Entrega(w)->pNetoGravado = Currency::fromInvariantString(neto);
    w.pParcial = Currency::fromInvariantString(neto);
    w.Cargar();
    w.Ventana().show();
    Activa(w.Ventana());
}
