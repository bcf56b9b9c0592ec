#pragma once
// A fixture for the totals engine: its own folders and settings, a company
// database of the embedded engine made from the schema, the sample and
// totales_fixture.sql (PIVA 21, PIVAREC 10.5, tasks, perceptions, a purchase
// VAT book row, supplier discounts), the shared connection opened on it, two
// configured decimals, a neutral executable name and a recording message
// service. The grids are built from row literals.
#include "BaseEmpresa.h"
#include "ScriptedUi.h"
#include "platform/window/FlexGrid.h"

#include <initializer_list>
#include <utility>
#include <vector>

// One line: (column, text) pairs; the other cells stay empty.
using Celdas = std::vector<std::pair<int, const char*>>;

class FrmMvVentasTotales;

class BaseTotales : public BaseEmpresa {
protected:
    void SetUp() override;
    void TearDown() override;

    // The sales window's grids emptied (it lives for the whole run).
    static void VaciaVentas();
    // The program's name as the engine reads it.
    void Programa(const QString& nombre);

    // A grid of `cols` columns with its heading row and these lines.
    static void Llena(window::FlexGrid& g, int cols, const std::vector<Celdas>& lineas);
    // `texto` typed over a field of the totals tab, then Enter.
    static void Tipea(FrmMvVentasTotales& w, const char* campo, const char* texto);

    static constexpr int ColsServicios = 24;
    static constexpr int ColsArticulos = 97;
    static constexpr int ColsOtros = 7;

    Sustituto<bool> maderera{gMaderera, false};
    Sustituto<QString> unidadM3{gUnidadMedidaM3, QString()};
    Sustituto<QString> unidadBL{gUnidadMedidaBL, QString()};
    Sustituto<QString> unidadKG{gUnidadMedidaKG, QString()};
    ScriptedUi ui = ScriptedUi::recording(2);   // a dialog's "Cancelar" leaves
};
