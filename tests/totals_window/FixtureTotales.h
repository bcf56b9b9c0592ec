#pragma once
// A fixture for the totals window: the payment dialogs' environment (company
// database, strict scripted messages, C regional settings, two decimals),
// a scripted configuration and account list, the company's VAT condition and
// maximum discount, and an empty sales-window grid.
#include "FixturePagos.h"
#include "totals_window/FrmMvVentasTotales.h"

#include <QMap>

#include <memory>
#include <utility>
#include <vector>

// The window with its payment-tab and acceptance handlers counted.
class VentanaContada : public FrmMvVentasTotales {
public:
    int consultas = 0, aceptar = 0, cancelar = 0, mediosDefault = 0;
    void CmdConsultar() override { ++consultas; }
    void CmdAceptar_Click() override { ++aceptar; FrmMvVentasTotales::CmdAceptar_Click(); }
    void CmdCancelar_Click() override { ++cancelar; }
    void MediosPagoDefault() override { ++mediosDefault; }
};

// The document the window holds, changed and handed over again, as the
// engine hands it, at the end of the statement that changes it:
//   Entrega(w)->pNetoGravado = Monto("100");
class EntregaAlFinal {
public:
    explicit EntregaAlFinal(FrmMvVentasTotales& w) : m_w(w), m_e(w.Entrada()) {}
    ~EntregaAlFinal() { m_w.EntregaDocumento(m_e); }
    EntregaAlFinal(const EntregaAlFinal&) = delete;
    EntregaAlFinal& operator=(const EntregaAlFinal&) = delete;
    EntradaDocumento* operator->() { return &m_e; }

private:
    FrmMvVentasTotales& m_w;
    EntradaDocumento m_e;
};
inline EntregaAlFinal Entrega(FrmMvVentasTotales& w) { return EntregaAlFinal(w); }

class FixtureTotales : public FixturePagos {
protected:

    void SetUp() override;
    void TearDown() override;

    // The text of the box with that DataField.
    static QString Caja(const FrmMvVentasTotales& w, const char* campo);
    static Currency Monto(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }
    // A line of the sales window's other-concepts grid.
    static void LineaOtros(const QString& concepto, const QString& neto, const QString& conIva);
    // The window with a document of `neto` taxed at `tasa` %, as the engine
    // hands it (condition 1), loaded, shown without blocking and active.
    static void MuestraDocumento(FrmMvVentasTotales& w, const QString& neto = QStringLiteral("100"),
                                 const QString& tasa = QStringLiteral("21"));

    QMap<QString, QString> m_cfg;
    QMap<QString, QString> m_cuentas;                       // codigoopcional -> DESCRIPCION
    std::vector<std::pair<QString, QString>> m_medios;      // the fallback list

private:
    std::vector<std::shared_ptr<void>> m_sustitutos;
};
