#pragma once
// A fixture for pricing and currency conversion: its own folders and
// settings, a company database of the embedded engine made from the schema
// and precios_fixture.sql alone (articles, their master prices and purchase
// terms, sale list 1, supplier list 9, three dollar rates of June 2026), the
// shared connection opened on it, two configured decimals, a neutral
// executable name, multiple currencies off, a recording message service and
// the statements sent, in order.  The server's clock stands at
// kAhoraServidor (the offer and discount windows of the fixture are drawn
// around it) and the workstation's at another day, so that a rule reading
// the wrong clock shows.
//
//   TEST_F(BasePrecios, Algo) {
//       Configura("ClasePrecioOferta", "8");
//       clsTotales t;
//       qint16 clase = 1;
//       Currency p = t.ImporteLista("1", clase, "OF1");
//   }
#include "BaseEmpresa.h"
#include "ScriptedUi.h"
#include "platform/ado/RelojServidor.h"

#include <QDateTime>

class BasePrecios : public BaseEmpresa {
protected:
    void SetUp() override;

    static inline const QDateTime kAhoraServidor{QDate(2026, 7, 20), QTime(10, 0)};

    Sustituto<vb::Clock> servidor{ADODB::RelojServidor(), vb::RelojFijo(kAhoraServidor)};
    Sustituto<vb::Clock> estacion{vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2027, 3, 1), QTime(18, 0)))};
    Sustituto<bool> multimoneda{gUsaMultilesMonedas, false};
    ScriptedUi ui = ScriptedUi::recording(ui::vbOK);
};
