// The payment grid's column rules: column × cell input × row → message,
// refusal flag and the row's cells afterwards; the card-data and
// exchange-rate launchers replaced by fakes that accept or cancel.
#include "FallaSentencia.h"
#include "FixtureTotales.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "payments/FrmCuotas.h"
#include "payments/ModMediosDePago.h"
#include "platform/runtime/Sustituto.h"
#include "platform/runtime/ui.h"
#include "platform/runtime/vb.h"
#include "platform/suite/clsUtilControles.h"
#include "platform/window/BoxText.h"
#include "platform/window/FlexGridView.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Celdas = std::vector<std::pair<int, QString>>;

class ValidaPago : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        for (const char* sql : {
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('1.1.01', 'Caja pesos', 'EF', 'EF', '1', 0)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('1.1.02', 'Caja dólares', 'US', 'EF', '2')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('1.1.05', 'Tarjeta de débito', 'TD', 'TJ', '1', 1)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('1.1.06', 'Tarjeta de crédito', 'TC', 'TJ', '1', 0)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('1.1.07', 'Tarjeta sin datos', 'TN', 'TJ', NULL, NULL)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda) "
                 "VALUES ('1.1.08', 'Cheques de terceros', 'CH', 'CH', '1')",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, NoPideDatosTarjeta) "
                 "VALUES ('1.1.09', 'Tarjeta comilla', 'T''', 'TJ', '1', 1)",
                 "INSERT INTO MA_CUENTAS (Codigo, Descripcion, CodigoOpcional, MedioDePago, Moneda, TipoVista) "
                 "VALUES ('1.1.10', 'Banco Santa Fe', 'BS', 'CH', '1', 'BC')",
                 "INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('011', 'Banco de la Nación Argentina')",
                 "INSERT INTO TA_BANCOS (IDBANCO, DESCRIPCION) VALUES ('330', 'Nuevo Banco de Santa Fe')",
                 "INSERT INTO TA_CTRL_CHEQUERAS (IDBANCO, CuentaBanco, Desde, Hasta, Ultimo, SERIE, CuentaBancoDiferido) "
                 "VALUES (' 330', '1.1.10', 1, 500, 0, 'A', '1.1.11')",
                 "INSERT INTO MV_CHEQUES (CUENTA, IdBanco, NroComprobanteBancario, IMPORTE, ChPropio, EnCartera, Clearing) "
                 "VALUES ('1.1.08', ' 330', 'A-100', 500, 0, 1, 48)",
             })
            Ejecuta(QString::fromUtf8(sql));
        m_sustitutos.emplace_back(std::make_shared<Sustituto<decltype(FrmMvVentasTotales::Servicios::PideCotizacion)>>(
            FrmMvVentasTotales::servicios().PideCotizacion,
            [this](QString& moneda, QString& cotizacion, QString&, QString& importe, const QString& fecha) {
                ++m_cotizaciones;
                m_pedido = moneda + u'|' + fecha;
                if (!m_acepta) return false;
                cotizacion = QStringLiteral("1201.25");
                importe = QStringLiteral("120125");
                return true;
            }));
        m_sustitutos.emplace_back(
            std::make_shared<Sustituto<decltype(FrmMvVentasTotales::Servicios::PideDatosTarjetaCredito)>>(
                FrmMvVentasTotales::servicios().PideDatosTarjetaCredito,
                [this](QString& cuenta, QString& descripcion, QString& socio, QString& cupon, QString& cuotas,
                       QString& autorizo, QString& observaciones) {
                    ++m_tarjetas;
                    m_pedido = cuenta + u'|' + descripcion;
                    if (!m_acepta) return false;
                    socio = QStringLiteral("4510");
                    cupon = QStringLiteral("77");
                    cuotas = QStringLiteral("3");
                    autorizo = QStringLiteral("A1");
                    observaciones = QStringLiteral("ok");
                    return true;
                }));
    }
    void TearDown() override
    {
        m_sustitutos.clear();
        FixtureTotales::TearDown();
    }

    static void Ejecuta(const QString& sql) { gDB().gCnn()->Execute(sql); }

    // The window loaded with its payment grid laid out and four entry rows.
    static void Prepara(FrmMvVentasTotales& w)
    {
        w.pNoHabilitarMediosDePago = true;
        w.Cargar();
        InicializaGridsMP(*w.MSFlexGrid2, w.Ventana());
        w.MSFlexGrid2->setRows(5);
    }

    // The editor commits `texto` into column `campo` of row `fila`.
    // The value validated from the cell editor, or from the quick-entry box
    // `caja` (whose amount box then shows what the rule gives the row).
    void Valida(FrmMvVentasTotales& w, const char* campo, const QString& texto, const QString& mensaje = {},
                int fila = 1, QLineEdit* caja = nullptr)
    {
        if (!caja)
            caja = w.txtEdit2;
        w.MSFlexGrid2->setRow(fila);
        clsUtilControles::AsignaCampo(caja, QString::fromLatin1(campo));
        window::SetBoxText(*caja, texto);
        if (!mensaje.isEmpty())
            m_ui->expectBox(QStringLiteral("Aviso al operador!!"), mensaje, ui::vbOK, ui::vbOKOnly | ui::vbCritical);
        w.CampoValida(caja);
        m_ui->verify();
        EXPECT_EQ(w.mCampoInvalido, !mensaje.isEmpty());
    }

    // Row 1 paid with the credit card "TC" in 3 instalments (a 10 surcharge
    // on 200), chosen in the real instalments dialog.
    void TarjetaEnTresCuotas(FrmMvVentasTotales& w)
    {
    w.pTotal = Monto("1000");
    w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("200"));
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
        f.CampoValida(f.TxtFields[0]);
        window::SetBoxText(*f.TxtFields[4], QStringLiteral("4510"));
        f.CmdAceptar->click();
    });
    Valida(w, "MP_CUENTA", QStringLiteral("TC"), {}, 1, w.TxtAux1);
    }

    static QString Fecha(int dia) { return vb::CStr(QDateTime(QDate(2026, 12, dia), QTime(0, 0))); }

    static const QString& Listado()
    {
        static const QString l = QStringLiteral(
            "BS: Banco Santa Fe\r\nCH: Cheques de terceros\r\nEF: Caja pesos\r\nT': Tarjeta comilla\r\n"
            "TC: Tarjeta de crédito\r\n"
            "TD: Tarjeta de débito\r\nTN: Tarjeta sin datos\r\nUS: Caja dólares\r\n");
        return l;
    }

    std::vector<std::shared_ptr<void>> m_sustitutos;
    bool m_acepta = true;
    int m_cotizaciones = 0, m_tarjetas = 0;
    QString m_pedido;
};

struct Caso {
    const char* campo;
    QString texto;
    Celdas antes;        // cells of row 1 before
    bool proveedores;
    QString mensaje;     // empty: accepted
    Celdas despues;      // cells of row 1 afterwards
    QString fechaCpte = {};
    int fila3Numero = 0; // a cheque of bank 330 series A on row 3
};

TEST_F(ValidaPago, ReglaPorColumnaYEntrada)
{
    const QString clearing = QStringLiteral("Campo Clearing: Valor incorrecto");
    const QString importe = QStringLiteral("Campo Importe: Se requiere un valor numerico");
    const QString fecha = QStringLiteral("Campo Vencimiento: Se requiere una Fecha");
    const QString menor = QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (")
                          + Fecha(10) + u')';
    const Celdas cheque = {{0, QStringLiteral("CH")}};
    const Celdas propio = {{0, QStringLiteral("BS")}, {2, QStringLiteral("330")}, {4, QStringLiteral("A")}};
    const Celdas recibido = {{0, QStringLiteral("CH")}, {2, QStringLiteral("330")}, {4, QStringLiteral("A")}};
    const Caso casos[] = {
        {"MP_CLEARING", "48", {}, false, {}, {{8, ""}}},
        {"MP_CLEARING", "50", {}, false, clearing, {}},
        {"MP_CLEARING", "0", {}, false, clearing, {}},
        {"MP_CLEARING", "48,5", {}, false, clearing, {}},   // read whole, never as its leading 48
        {"MP_CLEARING", "48.5", {}, false, clearing, {}},
        {"MP_CLEARING", "4.8e1", {}, false, {}, {}},
        {"MP_CLEARING", "x", {}, false, QStringLiteral("Campo Clearing: Se requiere un valor numerico"), {}},
        {"MP_CLEARING", "", {{2, "330"}}, false, {}, {{8, "48"}}},
        {"MP_CLEARING", "", {}, false, {}, {{8, ""}}},
        {"MP_IMPORTE", "", {}, false, QStringLiteral("Debe informar el Importe"), {}},
        {"MP_IMPORTE", "-100", {}, false, {}, {{7, "-100.00"}}},
        {"MP_IMPORTE", "1-0", {{7, "5"}}, false, importe, {{7, "5"}}},
        {"MP_IMPORTE", "10-", {}, false, importe, {{7, ""}}},
        {"MP_IMPORTE", "--1", {}, false, importe, {}},
        {"MP_IMPORTE", "-100", {}, true, {}, {{7, "-100.00"}}},
        {"MP_IMPORTE", "1-0", {}, true, importe, {}},
        {"MP_IMPORTE", "12.50", {{0, "EF"}}, false, {}, {{7, "12.50"}, {9, ""}, {11, ""}}},
        // codes with a quote reach every statement as literals
        {"MP_IMPORTE", "100", {{0, "T'"}}, false, {}, {{7, "100.00"}, {9, "1"}, {11, "1"}, {13, "1"}}},
        {"MP_BANCO", "O'1", {}, false, QStringLiteral("Codigo de Banco Inexistente!!1"), {}},
        {"MP_CUENTA", "O'X", {}, false,
         QStringLiteral("Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r") + Listado(), {}},
        {"MP_SERIE", "cualquiera", {}, true, {}, {}},
        {"MP_VENCIMIENTO", Fecha(9), {}, false, menor, {}, Fecha(10)},
        {"MP_VENCIMIENTO", Fecha(10), {}, false, {}, {}, Fecha(10)},
        {"MP_VENCIMIENTO", Fecha(11), {}, false, {}, {}, Fecha(10)},
        {"MP_VENCIMIENTO", Fecha(1), {}, false, {}, {}, QString()},
        {"MP_VENCIMIENTO", "31-31", {}, false, fecha, {}, Fecha(10)},
        {"MP_VENCIMIENTO", "", cheque, false, fecha, {}},
        {"MP_VENCIMIENTO", "", {{0, "EF"}}, false, {}, {}},
        {"MP_BANCO", "", cheque, false, QStringLiteral("Codigo de Banco: Se requiere un valor"), {}},
        {"MP_BANCO", "", {{0, "EF"}}, false, {}, {}},
        {"MP_BANCO", "999", {{3, "viejo"}}, false, QStringLiteral("Codigo de Banco Inexistente!!1"), {{3, ""}}},
        {"MP_BANCO", "011", cheque, false, {}, {{3, "Banco de la Nación Argentina"}}},
        {"MP_BANCO", "011", propio, true, QStringLiteral("El Banco Informado no es correcto!!"),
         {{3, "Banco de la Nación Argentina"}}},
        {"MP_BANCO", "011", cheque, true, {}, {}},
        {"MP_COMPROBANTE", "", cheque, false, QStringLiteral("Numero Comprobante: Se requiere un valor"), {}},
        {"MP_COMPROBANTE", "", {{0, "EF"}}, false, {}, {}},
        {"MP_COMPROBANTE", "1x", {}, false, QStringLiteral("Numero Comprobante: Se requiere un valor numerico"), {}},
        {"MP_COMPROBANTE", "999", recibido, false, {}, {}},
        {"MP_COMPROBANTE", "999", {{0, "EF"}}, true, {}, {}},
        {"MP_COMPROBANTE", "999", recibido, true, QStringLiteral("El Cheque Informado es Inexistente!!"), {}},
        {"MP_COMPROBANTE", "100", recibido, true, {}, {}},
        {"MP_COMPROBANTE", "77", propio, true, {}, {}},
        {"MP_COMPROBANTE", "77", propio, true, QStringLiteral("El Cheque Informado Ya fue Cargado en la Fila 3"), {},
         {}, 77},
        {"MP_CUENTA", "", {}, false, QStringLiteral("Debe informar el Medio de Pago\r") + Listado(), {}},
        {"MP_CUENTA", "ZZ", {}, false,
         QStringLiteral("Tipo de Movimiento Incorrecto!!!\r\rPosibles Valores:\r") + Listado(), {{1, ""}}},
        {"MP_CUENTA", "EF", {{7, "10"}}, false, {},
         {{1, "Caja pesos"}, {15, "EF"}, {16, "1"}, {17, "1"}, {7, "10"}, {9, ""}}},
        {"MP_CUENTA", "TN", {}, false, {}, {{1, "Tarjeta sin datos"}, {15, "TJ"}, {16, ""}, {17, "1"}, {9, ""}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.campo << " = '" << c.texto.toStdString() << "'"
                                        << (c.proveedores ? " compras" : ""));
        VentanaContada w;
        Entrega(w)->pEsProveedores = c.proveedores;
        w.pFechaCpte = c.fechaCpte;
        Prepara(w);
        for (const auto& [col, texto] : c.antes)
            w.MSFlexGrid2->setTextMatrix(1, col, texto);
        if (c.fila3Numero) {
            w.MSFlexGrid2->setTextMatrix(3, 2, QStringLiteral("330"));
            w.MSFlexGrid2->setTextMatrix(3, 4, QStringLiteral("A"));
            w.MSFlexGrid2->setTextMatrix(3, 5, QString::number(c.fila3Numero));
        }
        Valida(w, c.campo, c.texto, c.mensaje);
        for (const auto& [col, texto] : c.despues)
            EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, col), texto) << "col " << col;
    }
    EXPECT_EQ(m_cotizaciones + m_tarjetas, 0);
}

// The amount and the due date follow the workstation's regional settings.
TEST_F(ValidaPago, ImporteYFechaEnAmbasRegiones)
{
    for (const char* region : {"C", "es_AR"}) {
        SCOPED_TRACE(region);
        RegionalGuard r{QString::fromLatin1(region)};
        const bool coma = QLatin1String(region) == QLatin1String("es_AR");
        VentanaContada w;
        w.pFechaCpte = Fecha(10);
        Prepara(w);
        Valida(w, "MP_IMPORTE", coma ? QStringLiteral("-12,50") : QStringLiteral("-12.50"));
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 7), coma ? QStringLiteral("-12,50") : QStringLiteral("-12.50"));
        Valida(w, "MP_VENCIMIENTO", Fecha(9),
               QStringLiteral("Campo Vencimiento: La fecha no puede ser menor a la fecha del Comprobante (") + Fecha(10)
                   + u')');
        Valida(w, "MP_VENCIMIENTO", Fecha(10));
    }
}

TEST_F(ValidaPago, SinCuentasDeMediosDePago)
{
    Ejecuta(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = ''"));
    VentanaContada w;
    Prepara(w);
    Valida(w, "MP_CUENTA", QStringLiteral("ZZ"),
           QStringLiteral("No se ha definido las cuentas a utilizar para medios de Pago"));
}

TEST_F(ValidaPago, CuentaNoAutorizadaAlGrupo)
{
    Ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS_USUARIOS (Cuenta, GrupoUser) VALUES ('1.1.05', 'CAJAS')"));
    Sustituto<QString> usuario(gDB().gUsuario, QStringLiteral("CAJAS"));
    VentanaContada w;
    Prepara(w);
    Valida(w, "MP_CUENTA", QStringLiteral("EF"), QStringLiteral("No esta Autorizado para utilizar este Medio de Pago"));
    Valida(w, "MP_CUENTA", QStringLiteral("TD"));
}

// A foreign-currency account asks for the rate of today; a cancel leaves
// the row as it was and keeps the editor on the code. The quick-entry
// amount box shows the row's amount when the code came from the quick
// entry; a cell edited in the grid leaves it alone, since whatever it holds
// is the quick entry's own payment.
TEST_F(ValidaPago, CuentaEnMonedaExtranjera)
{
    for (const auto [acepta, cargaRapida] : {std::pair{true, true}, {true, false}, {false, true}, {false, false}}) {
        SCOPED_TRACE(testing::Message() << (acepta ? "aceptada" : "cancelada")
                                        << (cargaRapida ? " carga rápida" : " celda"));
        m_acepta = acepta;
        VentanaContada w;
        Prepara(w);
        w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("100"));
        w.MSFlexGrid2->setTextMatrix(1, 16, QStringLiteral("1"));
        window::SetBoxText(*w.TxtAux2, QStringLiteral("100"));
        m_cotizaciones = 0;
        w.MSFlexGrid2->setRow(1);
        QLineEdit* caja = cargaRapida ? w.TxtAux1 : w.txtEdit2;
        clsUtilControles::AsignaCampo(caja, QStringLiteral("MP_CUENTA"));
        window::SetBoxText(*caja, QStringLiteral("US"));
        w.CampoValida(caja);
        EXPECT_EQ(m_cotizaciones, 1);
        EXPECT_EQ(m_pedido, QStringLiteral("2|") + vb::CStr(QDateTime(vb::Date(), QTime(0, 0))));
        EXPECT_EQ(w.mCampoInvalido, !acepta);
        const auto celda = [&](int c) { return w.MSFlexGrid2->TextMatrix(1, c); };
        EXPECT_EQ(celda(1), acepta ? QStringLiteral("Caja dólares") : QString());
        EXPECT_EQ(celda(16), acepta ? QStringLiteral("2") : QStringLiteral("1"));
        EXPECT_EQ(celda(17), acepta ? QStringLiteral("1201.25") : QString());
        EXPECT_EQ(celda(7), acepta ? QStringLiteral("120125") : QStringLiteral("100"));
        EXPECT_EQ(window::BoxText(*w.TxtAux2), cargaRapida ? celda(7) : QStringLiteral("100"));
    }
}

// While accepting, a card row without a card number gets "1" in its card
// cells and nothing else is looked at.
TEST_F(ValidaPago, CuentaDeTarjetaAlAceptar)
{
    VentanaContada w;
    Prepara(w);
    w.mAceptando = true;
    Valida(w, "MP_CUENTA", QStringLiteral("TC"));
    for (int c : {9, 10, 12, 13})
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, c), QStringLiteral("1")) << c;
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 1), QString());
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 11), QString());
}

// A debit card (no instalment plans, card data not asked): "1" in the card
// cells and the outstanding balance as the amount (the collected total
// already holds the discounts: they are not taken off twice).
TEST_F(ValidaPago, CuentaDeTarjetaSinPlanes)
{
    VentanaContada w;
    Prepara(w);
    w.EscribeDebitos(Monto("150.00"));
    w.EscribeCobrado(Monto("40.00"));
    window::SetBoxText(*w.TxtTot_Descuentos, QStringLiteral("10.00"));
    Valida(w, "MP_CUENTA", QStringLiteral("TD"), {}, 1, w.TxtAux1);
    const Celdas esperadas = {{1, "Tarjeta de débito"}, {7, "110.00"}, {9, "1"}, {10, "1"}, {11, ""}, {12, "1"},
                              {13, "1"}, {15, "TJ"}, {16, "1"}, {17, "1"}};
    for (const auto& [col, texto] : esperadas)
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, col), texto) << col;
    EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("110.00"));
}

// A credit card with a surcharge plan: the instalments dialog runs and its
// plan goes to the row.
TEST_F(ValidaPago, CuentaDeTarjetaConRecargo)
{
    VentanaContada w;
    Prepara(w);
    TarjetaEnTresCuotas(w);
    const Celdas esperadas = {{7, "210.00"}, {9, "4510"}, {10, "1"}, {11, "3"}, {12, "1"}, {13, "@10"}};
    for (const auto& [col, texto] : esperadas)
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, col), texto) << col;
    EXPECT_EQ(window::BoxText(*w.TxtAux2), QStringLiteral("210.00"));
    EXPECT_EQ(w.mImporteRecargoTJT, Monto("10"));
}

// A second card row without a surcharge plan gets none of the first row's
// plan: no "@", no instalments, the amount owed.
TEST_F(ValidaPago, LaSegundaTarjetaNoHeredaElPlanDeLaPrimera)
{
    VentanaContada w;
    Prepara(w);
    TarjetaEnTresCuotas(w);
    ASSERT_EQ(w.MSFlexGrid2->TextMatrix(1, 13), QStringLiteral("@10"));

    w.EscribeDebitos(Monto("150.00"));
    w.EscribeCobrado(Monto("40.00"));
    window::SetBoxText(*w.TxtTot_Descuentos, QStringLiteral("0.00"));
    Valida(w, "MP_CUENTA", QStringLiteral("TD"), {}, 2);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 13), QStringLiteral("1"));
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 11), QString());
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 7), QStringLiteral("110.00"));
    EXPECT_EQ(w.mImporteRecargoTJT, Currency());
}

// A card paying 300 of a document of 1000 whose perceptions are 500, in 3
// instalments: the dialog takes off the card's share of the perceptions
// (150), so the surcharge is 5 % of 150; the row takes the plan.
TEST_F(ValidaPago, TarjetaQuePagaParteDeUnComprobanteConPercepciones)
{
    VentanaContada w;
    Prepara(w);
    w.pTotal = Monto("1000");
    Entrega(w)->pPercepcionIBrutos = Monto("500.00");
    w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("300"));
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        window::SetBoxText(*f.TxtFields[0], QStringLiteral("3"));
        f.CampoValida(f.TxtFields[0]);
        EXPECT_EQ(window::BoxText(*f.TxtFields[2]), QStringLiteral("7.50"));     // RECARGO
        EXPECT_EQ(window::BoxText(*f.TxtFields[1]), QStringLiteral("307.50"));   // IMPORTE
        f.CmdAceptar->click();
    });
    Valida(w, "MP_CUENTA", QStringLiteral("TC"));
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 11), QStringLiteral("3"));
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 13), QStringLiteral("@7.5"));
    EXPECT_EQ(w.mImporteRecargoTJT, Monto("7.5"));
}

// An amount on a card row: the card-data dialog when the account asks for
// card data and no plan was chosen; "1" for the missing data otherwise;
// nothing while accepting; a cancel leaves the row as it was, without an
// amount when it has no card data.
TEST_F(ValidaPago, ImporteEnFilaDeTarjeta)
{
    struct CasoTarjeta {
        const char* cuenta;
        const char* observaciones;
        bool aceptando;
        bool acepta;
        int dialogos;
        Celdas despues;   // cells 7, 9 to 13
    } casos[] = {
        {"TC", "", false, true, 1, {{7, "100.00"}, {9, "4510"}, {10, "77"}, {11, "3"}, {12, "A1"}, {13, "ok"}}},
        // cancelled on a row without card data: no amount is left on it
        {"TC", "", false, false, 1, {{7, ""}, {9, ""}, {10, ""}, {11, ""}, {12, ""}, {13, ""}}},
        {"TC", "@5", false, true, 0, {{7, "100.00"}, {9, ""}, {10, ""}, {11, ""}, {12, ""}, {13, "@5"}}},
        {"TD", "", false, true, 0, {{7, "100.00"}, {9, "1"}, {10, "1"}, {11, "1"}, {12, "1"}, {13, "1"}}},
        {"TD", "@5", false, true, 0, {{7, "100.00"}, {9, "1"}, {10, "1"}, {11, ""}, {12, "1"}, {13, "@5"}}},
        {"TC", "", true, true, 0, {{7, "100.00"}, {9, ""}, {13, ""}}},
    };
    for (const CasoTarjeta& c : casos) {
        SCOPED_TRACE(testing::Message() << c.cuenta << " '" << c.observaciones << "'" << (c.acepta ? "" : " cancelada"));
        m_acepta = c.acepta;
        m_tarjetas = 0;
        VentanaContada w;
        Prepara(w);
        w.mAceptando = c.aceptando;
        w.MSFlexGrid2->setTextMatrix(1, 0, QString::fromLatin1(c.cuenta));
        w.MSFlexGrid2->setTextMatrix(1, 7, QStringLiteral("50"));
        w.MSFlexGrid2->setTextMatrix(1, 13, QString::fromLatin1(c.observaciones));
        w.MSFlexGrid2->setRow(1);
        clsUtilControles::AsignaCampo(w.txtEdit2, QStringLiteral("MP_IMPORTE"));
        window::SetBoxText(*w.txtEdit2, QStringLiteral("100"));
        w.CampoValida(w.txtEdit2);
        EXPECT_EQ(m_tarjetas, c.dialogos);
        if (c.dialogos) {
            EXPECT_EQ(m_pedido, QStringLiteral("1.1.06|Tarjeta de crédito"));
        }
        EXPECT_EQ(w.mCampoInvalido, !c.acepta);
        for (const auto& [col, texto] : c.despues)
            EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, col), texto) << col;
    }
}

// A value the lookup of its column cannot run (one holding a NUL, which no
// statement may carry; or a lock time-out) is refused after the one box that
// tells the failure, whatever the answer: no second box calls the code
// unknown, and the row stays as it was.
TEST_F(ValidaPago, BusquedaQueFallaSeInformaUnaVez)
{
    const QString nul = QStringLiteral("E") + QChar(0) + QStringLiteral("F");
    // bloqueo: the statement that times out (none: the NUL is refused).
    struct Caso { const char* campo; QString texto; const char* bloqueo; const char* cuenta = "CH"; bool proveedores = false; bool enlace = false; };
    const Caso casos[] = {
        {"MP_CUENTA", nul, ""},
        {"MP_BANCO", nul, ""},
        {"MP_CUENTA", QStringLiteral("EF"), "FROM ma_cuentas"},
        {"MP_BANCO", QStringLiteral("011"), "FROM V_TA_BANCOS"},
        // A supplier's own bank account: the bank title cannot be read.
        {"MP_BANCO", QStringLiteral("330"), "'TituloBancos'", "BS", true},
        // A cheque row without its due date or bank: whether the row is a
        // cheque cannot be read, so the emptiness is not let through.
        {"MP_VENCIMIENTO", QString(), "FROM ma_cuentas"},
        {"MP_BANCO", QString(), "FROM ma_cuentas"},
        {"MP_COMPROBANTE", QString(), "FROM ma_cuentas"},
        // The same with the link lost instead of a lock.
        {"MP_VENCIMIENTO", QString(), "FROM ma_cuentas", "CH", false, true},
        {"MP_BANCO", QString(), "FROM ma_cuentas", "CH", false, true},
        // Whether the user may use the account: the account's code or the
        // user's row cannot be read; no refusal blames the user.
        {"MP_CUENTA", QStringLiteral("EF"), "TOP 1 * FROM MA_CUENTAS"},
        {"MP_CUENTA", QStringLiteral("EF"), "from ma_cuentas_usuarios"},
    };
    for (const Caso& c : casos) {
        for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
            SCOPED_TRACE(testing::Message() << c.campo << " " << c.bloqueo << ", respuesta " << respuesta);
            VentanaContada w;
            Entrega(w)->pEsProveedores = c.proveedores;
            Prepara(w);
            w.MSFlexGrid2->setTextMatrix(1, 0, QString::fromLatin1(c.cuenta));
            w.MSFlexGrid2->setTextMatrix(1, 3, QStringLiteral("antes"));
            w.MSFlexGrid2->setRow(1);
            clsUtilControles::AsignaCampo(w.txtEdit2, QString::fromLatin1(c.campo));
            window::SetBoxText(*w.txtEdit2, c.texto);
            auto pantalla = ScriptedUi::recording(respuesta);
            std::optional<FallaSentencia> falla;
            if (*c.bloqueo && c.enlace)
                falla.emplace(gDB().gCnn(), QString::fromLatin1(c.bloqueo),
                              ADODB::Error{ADODB::E_FAIL, QStringLiteral("Communication link failure"),
                                           QStringLiteral("08S01"), 10054, {}});
            else if (*c.bloqueo)
                falla.emplace(gDB().gCnn(), QString::fromLatin1(c.bloqueo));
            w.CampoValida(w.txtEdit2);
            if (falla) {
                EXPECT_TRUE(falla->fallo());
            }
            EXPECT_TRUE(w.mCampoInvalido);
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
            EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 0), c.cuenta);
            if (!c.proveedores) {
                EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 3), "antes");
            }
        }
    }
}

} // namespace
