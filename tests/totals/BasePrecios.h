#pragma once
// A fixture for pricing and currency conversion: its own folders and
// settings, a company database of the embedded engine made from the schema
// and precios_fixture.sql alone (articles, their master prices and purchase
// terms, sale list 1, supplier list 9, three dollar rates of June 2026), the
// shared connection opened on it, two configured decimals, a neutral
// executable name, multiple currencies off, a recording message service and
// the statements sent, in order.
//
//   TEST_F(BasePrecios, Algo) {
//       Configura("ClasePrecioOferta", "8");
//       clsTotales t;
//       qint16 clase = 1;
//       Currency p = t.ImporteLista("1", clase, "OF1");
//   }
#include "BaseEmpresa.h"
#include "ScriptedUi.h"

class BasePrecios : public BaseEmpresa {
protected:
    void SetUp() override;

    Sustituto<bool> multimoneda{gUsaMultilesMonedas, false};
    ScriptedUi ui = ScriptedUi::recording(ui::vbOK);
};
