// The card instalments bridge, driving the real instalments dialog, and the
// fixed-asset account lookup.
#include "FixtureTotales.h"

#include "database/DB_Dll.h"
#include "payments/FrmCuotas.h"
#include "platform/runtime/ui.h"
#include "platform/window/BoxText.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace {

class CuotasYBienes : public FixtureTotales {
protected:
    static void Ejecuta(const QString& sql) { gDB().gCnn()->Execute(sql); }

    // What VerCuotas hands back, starting from recognisable values.
    struct Salida {
        int cuotas = 9;
        Currency importe = Currency::fromUnits(7), recargo = Currency::fromUnits(8);
        QString socio = QStringLiteral("S"), cupon = QStringLiteral("C"), autorizo = QStringLiteral("A");
        Currency saldo;   // the caller's amount to pay by card, capped in place
    };
    static void Ver(FrmMvVentasTotales& w, const char* cuenta, const char* saldo, Salida& s)
    {
        s.saldo = Monto(saldo);
        w.VerCuotas(QString::fromLatin1(cuenta), s.cuotas, s.importe, s.recargo, s.saldo, s.socio, s.cupon,
                    s.autorizo);
    }
    static void Prepara(FrmMvVentasTotales& w, const char* total)
    {
        w.pNoHabilitarMediosDePago = true;
        w.Cargar();
        w.pTotal = Monto(total);   // the load computes its own
    }
};

// Plans 1, 3, 6 and 12 at 0, 5, 10 and 20 percent: 121 with perceptions of
// 21 in 6 instalments bears 10 of surcharge, 131 on the card.
TEST_F(CuotasYBienes, RecargoSinPercepcionesYDatosDeVuelta)
{
    VentanaContada w;
    Prepara(w, "121");
    Entrega(w)->pPercepcionIBrutos = Monto("10.00");
    Entrega(w)->pPercepcionIVA = Monto("11.00");
    Salida s;
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        EXPECT_EQ(f.pCuenta, QStringLiteral("1.1.06"));
        EXPECT_EQ(f.pTotalTjt, Monto("121"));
        EXPECT_EQ(f.pTotalPer, Monto("21"));
        EXPECT_EQ(window::BoxText(*f.TxtFields[4]), QStringLiteral("S"));   // the caller's card data shown
        window::SetBoxText(*f.TxtFields[0], QStringLiteral("6"));
        f.CampoValida(f.TxtFields[0]);
        EXPECT_EQ(window::BoxText(*f.TxtFields[2]), QStringLiteral("10.00"));
        window::SetBoxText(*f.TxtFields[5], QStringLiteral("cupon 9"));
        f.CmdAceptar->click();
    });
    Ver(w, "1.1.06", "121", s);
    EXPECT_EQ(s.cuotas, 6);
    EXPECT_EQ(s.recargo, Monto("10"));
    EXPECT_EQ(s.importe, Monto("131"));
    EXPECT_EQ(s.socio, QStringLiteral("S"));
    EXPECT_EQ(s.cupon, QStringLiteral("cupon 9"));
    EXPECT_EQ(s.autorizo, QStringLiteral("A"));
}

// A document in another currency: the card pays in local money, so the
// perceptions it holds and the cap of its amount are the document's at its
// rate (121 dollars at 2: a card of 300 is capped to 242, with 42 of
// perceptions).
TEST_F(CuotasYBienes, EnOtraMonedaLaTarjetaPagaEnMonedaLocal)
{
    VentanaContada w;
    w.pCotizacion = Monto("2");
    Prepara(w, "121");
    Entrega(w)->pPercepcionIBrutos = Monto("10.00");
    Entrega(w)->pPercepcionIVA = Monto("11.00");
    Salida s;
    m_ui->onModal([&](QDialog& d) {
        auto& f = static_cast<FrmCuotas&>(d);
        EXPECT_EQ(f.pTotalTjt, Monto("242"));
        EXPECT_EQ(f.pTotalPer, Monto("42"));
        f.CmdCancelar->click();
    });
    Ver(w, "1.1.06", "300", s);
    EXPECT_EQ(s.saldo, Monto("242"));
}

// The amount for the card: the row's amount up to the document total, else
// what is still owed by the payment totals; the caller's amount keeps the
// cap; a cancel writes nothing else back.
TEST_F(CuotasYBienes, ImporteTopeadoOAdeudadoYCancelar)
{
    struct Caso {
        const char* saldo;
        const char* debitos;
        const char* cobrado;
        const char* aPagar;
        const char* saldoDespues;
    } casos[] = {
        {"500", "0.00", "0.00", "121", "121"},
        {"100", "0.00", "0.00", "100", "100"},
        {"0", "1500.00", "0.00", "1500", "0"},
        {"0", "100.00", "150.00", "0", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.saldo);
        VentanaContada w;
        Prepara(w, "121");
        w.EscribeDebitos(Monto(c.debitos));
        w.EscribeCobrado(Monto(c.cobrado));
        Salida s;
        m_ui->onModal([&](QDialog& d) {
            auto& f = static_cast<FrmCuotas&>(d);
            EXPECT_EQ(f.pTotalTjt, Monto(c.aPagar));
            window::SetBoxText(*f.TxtFields[4], QStringLiteral("otro"));
            f.CmdCancelar->click();
        });
        Ver(w, "1.1.06", c.saldo, s);
        m_ui->verify();
        EXPECT_EQ(s.saldo, Monto(c.saldoDespues));
        const Salida intacta;
        EXPECT_EQ(s.cuotas, intacta.cuotas);
        EXPECT_EQ(s.importe, intacta.importe);
        EXPECT_EQ(s.recargo, intacta.recargo);
        EXPECT_EQ(s.socio, intacta.socio);
    }
}

// Without a plan that charges a surcharge there is no dialog at all (the
// strict message service fails on any modal window).
TEST_F(CuotasYBienes, SinPlanConRecargoNoHayDialogo)
{
    Ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, Valor, Descripcion, Denominacion, Recargo) "
                           "VALUES ('1.1.05', 1, '1 cuota', 1, 0)"));
    for (const char* cuenta : {"1.1.05", "9.9.99"}) {
        VentanaContada w;
        Prepara(w, "121");
        Salida s;
        Ver(w, cuenta, "100", s);
        EXPECT_EQ(s.cuotas, 9) << cuenta;
        EXPECT_EQ(s.importe, Currency::fromUnits(7)) << cuenta;
        EXPECT_EQ(s.saldo, Monto("100")) << cuenta;   // no dialog: not capped either
    }
}

TEST_F(CuotasYBienes, BienDeUso)
{
    for (const char* sql : {
             "INSERT INTO MA_CUENTAS (Codigo, Descripcion, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) "
             "VALUES ('1.5.01', 'Rodados', 1, '1.5.91', '5.1.91')",
             "INSERT INTO MA_CUENTAS (Codigo, Descripcion, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) "
             "VALUES ('1.5.02', 'Muebles', 0, '1.5.92', NULL)",
             "INSERT INTO MA_CUENTAS (Codigo, Descripcion, BIENES, Codigo_Deprec_Acumulada, Codigo_Deprec_Ejercicio) "
             "VALUES ('O''1', 'Comilla', 1, 'X', 'Y')",
         })
        Ejecuta(QString::fromUtf8(sql));
    struct Caso {
        QString cuenta;
        bool resultado;
        const char* acumulada;
        const char* ejercicio;
    } casos[] = {
        {QStringLiteral("1.5.01"), true, "1.5.91", "5.1.91"},
        {QStringLiteral("1.5.01") + QString(3, QChar(0)) + QStringLiteral("   "), true, "1.5.91", "5.1.91"},
        {QStringLiteral("1.5.02"), false, "1.5.92", ""},
        {QStringLiteral("9.9.99"), false, "", ""},
        {QStringLiteral("O'1"), true, "X", "Y"},
    };
    VentanaContada w;
    for (const Caso& c : casos) {
        QString acumulada = QStringLiteral("antes"), ejercicio = QStringLiteral("antes");
        EXPECT_EQ(w.EsBiendeUso(c.cuenta, acumulada, ejercicio), c.resultado) << c.cuenta.toStdString();
        EXPECT_EQ(acumulada, QString::fromLatin1(c.acumulada));
        EXPECT_EQ(ejercicio, QString::fromLatin1(c.ejercicio));
    }
}

// A null BIENES has no truth value: the error routine is asked and, told to
// go on, the depreciation accounts are still read.
TEST_F(CuotasYBienes, BienDeUsoNulo)
{
    Ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (Codigo, Descripcion, BIENES, Codigo_Deprec_Acumulada, "
                           "Codigo_Deprec_Ejercicio) VALUES ('1.5.03', 'Instalaciones', NULL, '1.5.93', '5.1.93')"));
    auto registro = ScriptedUi::recording(ui::vbIgnore);
    VentanaContada w;
    QString acumulada, ejercicio;
    EXPECT_FALSE(w.EsBiendeUso(QStringLiteral("1.5.03"), acumulada, ejercicio));
    ASSERT_EQ(registro.boxes().size(), 1u);
    EXPECT_TRUE(registro.boxes()[0].line().contains(QStringLiteral("UsaBienesDeUso")))
        << registro.boxes()[0].line().toStdString();
    EXPECT_EQ(acumulada, QStringLiteral("1.5.93"));
    EXPECT_EQ(ejercicio, QStringLiteral("5.1.93"));
}

} // namespace
