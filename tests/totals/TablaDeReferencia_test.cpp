// A table of documents, each fed through every caller of the totals engine
// (the silent total, card totalling, the window accepted with F2, the window
// reopened with what was handed back, the credit note, one engine kept over
// every document, a general discount typed as a percentage and as an amount)
// and held, part by part and to the cent, to the reference document worked
// out from the same lines by the written rules. Whatever differs is listed
// at the end, one line per document, caller and part.
#include "AvisoSinPagos.h"
#include "BaseTotales.h"
#include "ComprobanteDeReferencia.h"
#include "PartesEntregadas.h"
#include "database/DB_Dll.h"
#include "platform/runtime/regional.h"
#include "platform/window/BoxText.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"
#include "totals_window/FrmMvVentas.h"
#include "totals_window/FrmMvVentasTotales.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace {

using namespace referencia;

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

// ---- documents ------------------------------------------------------------------

Linea Exento(Linea l)
{
    l.exento = true;
    return l;
}

Linea ConImpuestos(Linea l, const char* interno, const char* itc)
{
    l.interno = C(interno);
    l.itc = C(itc);
    return l;
}

Linea ConDescuento(Linea l, double porcentaje)
{
    l.descuentoLinea = porcentaje;
    return l;
}

// The perception rows of the totals fixture, by code.
std::optional<FilaPercepcion> Fila(const char* codigo)
{
    const QString c = QString::fromLatin1(codigo);
    if (c == QLatin1String("1")) return FilaPercepcion{3, C("500")};
    if (c == QLatin1String("2")) return FilaPercepcion{2, C("500")};
    if (c == QLatin1String("4")) return FilaPercepcion{3, C("-500")};
    if (c == QLatin1String("5")) return FilaPercepcion{2, C("-500")};
    return std::nullopt;
}

struct Documento {
    const char* nombre;
    Comprobante c;
    const char* percIVA = "";
    const char* percIB = "";
    const char* cotizacion = "";
    // A general discount the cashier types in the window: a percentage, an
    // amount (none when empty).
    const char* porcentajeTipeado = "";
    const char* importeTipeado = "";
};

// The supplier of the fixture whose purchase condition "1" has the
// discounts 10, 5.5 and 2.25 %.
constexpr double kCascadaProv1[5] = {10, 5.5, 0, 0, 2.25};

// ---- the callers ------------------------------------------------------------------

struct Resultado {
    PartesDelTotal p;
    std::optional<Currency> importeDescuento, subtotal;
    bool aceptado = true;
    bool mensaje = false;
};

Resultado DelMotor(const clsTotales& t)
{
    Resultado r;
    r.p = PartesEntregadas(t);
    r.aceptado = t.Aceptar;
    return r;
}

class TablaDeReferencia : public BaseTotales {
protected:
    std::vector<std::string> fallas;
    std::set<std::string> casosQueFallan;

    static QString Texto(Currency c) { return c.toString(); }
    static QString Tasa(double t) { return t == 0 ? QString() : QString::number(t).replace(QLatin1Char('.'), Regional::decimalSeparator()); }

    // The document's lines into the sales window's grids, as the sales
    // window keeps them (nets, the regional separator).
    void Llena(const Comprobante& c)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        v.MSFlexGrid1.setCols(ColsServicios);
        v.MSFlexGrid2.setCols(ColsArticulos);
        v.MSFlexGrid3.setCols(ColsOtros);
        for (window::FlexGrid* g : {static_cast<window::FlexGrid*>(&v.MSFlexGrid1),
                                    static_cast<window::FlexGrid*>(&v.MSFlexGrid2),
                                    static_cast<window::FlexGrid*>(&v.MSFlexGrid3)}) {
            g->setRows(1);
            g->Clear();
        }
        for (const Linea& l : c.lineas) {
            window::FlexGrid& g = l.seccion == Seccion::Servicios ? static_cast<window::FlexGrid&>(v.MSFlexGrid1)
                                : l.seccion == Seccion::Articulos ? static_cast<window::FlexGrid&>(v.MSFlexGrid2)
                                                                  : static_cast<window::FlexGrid&>(v.MSFlexGrid3);
            g.AddItem(QString());
            const int r = g.Rows() - 1;
            g.setTextMatrix(r, 0, l.codigo);
            switch (l.seccion) {
            case Seccion::Servicios:
                g.setTextMatrix(r, 2, QStringLiteral("%1:%2").arg(l.minutos / 60).arg(l.minutos % 60, 2, 10, QLatin1Char('0')));
                g.setTextMatrix(r, 5, l.exento ? QStringLiteral("1") : QStringLiteral("0"));
                g.setTextMatrix(r, 6, Texto(l.importe));
                g.setTextMatrix(r, 23, Tasa(l.tasa));
                break;
            case Seccion::Articulos:
                g.setTextMatrix(r, 7, Tasa(l.cantidad));
                g.setTextMatrix(r, 10, QStringLiteral("1"));
                if (l.descuentoLinea != 0) g.setTextMatrix(r, 11, Tasa(l.descuentoLinea));
                g.setTextMatrix(r, 16, l.exento ? QStringLiteral("1") : QStringLiteral("0"));
                g.setTextMatrix(r, 17, Texto(l.importe));
                g.setTextMatrix(r, 33, Tasa(l.tasa));
                if (!l.interno.isZero()) g.setTextMatrix(r, 40, Texto(l.interno));
                if (!l.itc.isZero()) g.setTextMatrix(r, 93, Texto(l.itc));
                break;
            case Seccion::Otros:
                g.setTextMatrix(r, 1, Texto(l.importe));
                g.setTextMatrix(r, 3, l.cuenta);
                g.setTextMatrix(r, 4, l.tipo);
                g.setTextMatrix(r, 6, l.exento ? QStringLiteral("-1") : Tasa(l.tasa));
                break;
            }
        }
        // The other concepts' grid keeps a blank row when it has no line.
        if (v.MSFlexGrid3.Rows() == 1) v.MSFlexGrid3.AddItem(QString());
    }

    static void DelLlamador(clsTotales& t, const Documento& d, const Comprobante& c)
    {
        t.mNoMostrarMediosDePago = true;
        if (*d.cotizacion) t.mCotizacion = C(d.cotizacion);
        t.mDescuento = c.descuento;
        t.mDescuento1 = c.descuentos[0];
        t.mDescuento2 = c.descuentos[1];
        t.mDescuento3 = c.descuentos[2];
        t.mEsProveedores = c.compra;
    }

    Resultado Silencioso(clsTotales& t, const Documento& d, const Comprobante& c)
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        const Currency total = t.ObtieneImporte(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, c.condicion, c.letra,
                                                QString::fromLatin1(d.percIB), QString::fromLatin1(d.percIVA));
        Resultado r;
        r.p = t.PartesDescontadas();
        r.p.total = total;
        return r;
    }

    // Totalizar for a card payment, or with the window shown: `cajero` acts
    // on it, then F2 until it closes.
    Resultado Totaliza(clsTotales& t, const Documento& d, const Comprobante& c, bool tarjeta,
                       const std::function<void(FrmMvVentasTotales&)>& cajero = {})
    {
        FrmMvVentas& v = FrmMvVentas::Instancia();
        // The box that tells F2 found no payment is no refusal of the document.
        const auto rechazos = [&] {
            return std::count_if(ui.boxes().begin(), ui.boxes().end(),
                                 [](const ScriptedUi::Box& b) { return b.text != aviso_sin_pagos::kTexto; });
        };
        const auto cajas = rechazos();
        if (!tarjeta) ui.onModal([&](QDialog& dlg) {
            QApplication::setActiveWindow(&dlg);
            dlg.activateWindow();
            if (!QTest::qWaitForWindowActive(&dlg)) return;
            if (cajero) cajero(t.FrmMvVTotales());
            for (int i = 0; i < 4 && dlg.isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_F2);
        });
        bool totalManual = false;
        t.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, c.condicion, c.letra, false, false, false, true,
                    c.compra ? QStringLiteral("PROV1") : QStringLiteral("NOENVIADO"),
                    c.compra ? QStringLiteral("1") : QString(), false, QString::fromLatin1(d.percIB),
                    QString::fromLatin1(d.percIVA), &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), tarjeta);
        Resultado r = DelMotor(t);
        r.mensaje = rechazos() != cajas;
        return r;
    }

    void Compara(const std::string& caso, const char* quien, const Resultado& r, const Partes& p, bool descuento = false)
    {
        std::vector<std::string> distintas;
        const auto parte = [&](const char* nombre, Currency dado, Currency regla) {
            if (dado != regla)
                distintas.push_back(std::string(nombre) + " " + dado.toInvariantString().toStdString() + " (rule "
                                    + regla.toInvariantString().toStdString() + ")");
        };
        if (!r.aceptado) distintas.push_back("not accepted");
        const PartesDelTotal& d = r.p;
        parte("total", d.total, p.total);
        parte("net", d.netoGravado, p.netoGravado);
        parte("untaxed", d.netoNoGravado, p.netoNoGravado);
        for (int j = 0; j < 3; ++j) parte(j == 0 ? "VAT1" : j == 1 ? "VAT2" : "VAT3", d.iva[j], p.iva[j]);
        parte("surchargeVAT", d.ivaRec, p.ivaRec);
        parte("internal", d.impuestoInterno, p.impuestoInterno);
        parte("ITC", d.impuestoITC, p.impuestoITC);
        parte("VATperception", d.percepcionIVA, p.percepcionIVA);
        parte("IBperception", d.percepcionIB, p.percepcionIB);
        if (descuento) {
            parte("discount", r.importeDescuento.value_or(Currency()), p.importeDescuento);
            parte("SubTOTAL", r.subtotal.value_or(Currency()), p.subtotal);
        }
        if (distintas.empty()) return;
        std::string linea = caso + " / " + quien + ":";
        for (const std::string& s : distintas) linea += " " + s;
        fallas.push_back(linea);
        casosQueFallan.insert(caso);
    }

    // The reference for the document as a caller totals it: the silent
    // total of a purchase goes without the supplier's discounts.
    static Comprobante Regla(const Documento& d, bool conCascada)
    {
        Comprobante c = d.c;
        c.percepcionIVA = Fila(d.percIVA);
        c.percepcionIB = Fila(d.percIB);
        c.decimales = gCantidadDecimales.toInt();
        if (c.compra && conCascada) std::copy(std::begin(kCascadaProv1), std::end(kCascadaProv1), std::begin(c.cascada));
        return c;
    }

    // The last window of the kept engine was a purchase's, which handed it
    // back its supplier's discounts (a sale's hands back none).
    bool cascadaDevuelta = false;

    void Recorre(const Documento& d, clsTotales& guardado)
    {
        const std::string nombre = d.nombre;
        const Comprobante fc = Regla(d, false), fcCascada = Regla(d, true);
        Llena(d.c);
        {
            clsTotales t;
            DelLlamador(t, d, d.c);
            Compara(nombre, "silent", Silencioso(t, d, d.c), Calcula(fc));
        }
        if (!d.c.compra) {
            clsTotales t;
            DelLlamador(t, d, d.c);
            Compara(nombre, "card", Totaliza(t, d, d.c, true), Calcula(fc));
        }
        double descuentoDevuelto = d.c.descuento;
        {
            clsTotales t;
            DelLlamador(t, d, d.c);
            const Resultado r = Totaliza(t, d, d.c, false);
            descuentoDevuelto = t.mDescuento;
            Compara(nombre, "window F2", r, Calcula(fcCascada));
        }
        {
            // Reopened with what was handed back.
            Comprobante c = d.c;
            c.descuento = descuentoDevuelto;
            clsTotales t;
            DelLlamador(t, d, c);
            Compara(nombre, "reopened window", Totaliza(t, d, c, false), Calcula(fcCascada));
        }
        {
            // The same engine over every document of the table. A silent
            // total reads no supplier: it takes the supplier's discounts the
            // engine holds, which are the caller's, as the last window
            // handed them back (a purchase's window reads them anew).
            DelLlamador(guardado, d, d.c);
            Compara(nombre, "kept engine, silent", Silencioso(guardado, d, d.c), Calcula(Regla(d, cascadaDevuelta)));
            Compara(nombre, "kept engine, window", Totaliza(guardado, d, d.c, false), Calcula(fcCascada));
            cascadaDevuelta = d.c.compra;
        }
        if (*d.porcentajeTipeado || *d.importeTipeado) {
            Comprobante regla = fcCascada;
            regla.maximo = 20;
            if (*d.porcentajeTipeado) regla.descuento = QString::fromLatin1(d.porcentajeTipeado).toDouble();
            if (*d.importeTipeado) regla.importeDescuento = C(d.importeTipeado);
            const Partes p = Calcula(regla);
            clsTotales t;
            DelLlamador(t, d, d.c);
            const QString campo = QString::fromLatin1(*d.importeTipeado ? "ImpDescuento" : "PorcentDescuento");
            QString texto = QString::fromLatin1(*d.importeTipeado ? d.importeTipeado : d.porcentajeTipeado);
            texto.replace(QLatin1Char('.'), Regional::decimalSeparator());
            Resultado r = Totaliza(t, d, d.c, false, [&](FrmMvVentasTotales& w) {
                Tipea(w, campo.toLatin1().constData(), texto.toLatin1().constData());
                // A refusal leaves the box on the screen: back to no discount.
                if (p.rechazado) Tipea(w, "PorcentDescuento", "0");
            });
            r.importeDescuento = t.mImporteDescuento;
            r.subtotal = t.mSubtotal;
            const std::string quien = std::string("typed ") + (*d.importeTipeado ? "amount " : "percentage ")
                                    + texto.toStdString();
            if (p.rechazado && !r.mensaje) {
                fallas.push_back(nombre + " / " + quien + ": taken with no message (the rule refuses it)");
                casosQueFallan.insert(nombre);
            }
            Compara(nombre, quien.c_str(), r, p, !p.rechazado && !PreciosConIvaLetra(d.c.letra));
        }
        {
            // The credit note: every quantity, hour and amount negated.
            Documento nc = d;
            nc.c = NotaDeCredito(d.c);
            nc.c.importeDescuento.reset();
            Comprobante reglaNc = NotaDeCredito(fc), reglaNcCascada = NotaDeCredito(fcCascada);
            reglaNc.importeDescuento.reset();
            reglaNcCascada.importeDescuento.reset();
            Llena(nc.c);
            clsTotales t;
            DelLlamador(t, nc, nc.c);
            Compara(nombre, "credit note, silent", Silencioso(t, nc, nc.c), Calcula(reglaNc));
            clsTotales w;
            DelLlamador(w, nc, nc.c);
            Compara(nombre, "credit note, window F2", Totaliza(w, nc, nc.c, false), Calcula(reglaNcCascada));
        }
    }

    static bool PreciosConIvaLetra(const QString& l) { return l == QLatin1String("B") || l == QLatin1String("C"); }
};

Comprobante Lineas(std::vector<Linea> lineas)
{
    Comprobante c;
    c.lineas = std::move(lineas);
    return c;
}

Comprobante Con(Comprobante c, const std::function<void(Comprobante&)>& cambio)
{
    cambio(c);
    return c;
}

TEST_F(TablaDeReferencia, EveryCallerGivesTheReferencesAmounts)
{
    Sustituto<Currency> maximo(gMaxDto, C("20"));
    Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    const auto desc = [](double d) { return [d](Comprobante& c) { c.descuento = d; }; };
    const Documento documentos[] = {
        {"one rate", Lineas({Articulo("1000")})},
        {"three rates and every kind of line",
         Lineas({Servicio("100", 90, 10.5), Articulo("333.3333", 21, 3), Articulo("99.99", 27),
                 Otro("F", "50", "", 10.5), Recargo("40")})},
        {"services, articles and other concepts exempt and taxed",
         Lineas({Exento(Servicio("80", 60)), Articulo("100"), Exento(Articulo("10.005", 21, 2)),
                 Exento(Otro("F", "25"))})},
        {"line discount, internal and fuel taxes",
         Lineas({ConImpuestos(ConDescuento(Articulo("41.17", 21, 3), 7), "1.115", "0.333")}), "1", "2"},
        {"a surcharge at a rate of its own, 10 %", Con(Lineas({Articulo("1000", 10.5), Recargo("100", 21)}), desc(10))},
        {"a surcharge-account line with no code, 10 %",
         Con(Lineas({Articulo("1000"), Otro("", "100", "43101")}), desc(10))},
        {"an exempt surcharge, 10 %", Con(Lineas({Articulo("1000"), Exento(Recargo("100"))}), desc(10))},
        {"10 % off other concepts, a freight and the surcharge",
         Con(Lineas({Articulo("1000"), Otro("F", "500"), Recargo("100")}), [](Comprobante& c) { c.descuentos[2] = 10; })},
        {"the caller's discounts of every section and a general one",
         Con(Lineas({Servicio("100", 60), Articulo("1000"), Articulo("200", 10.5), Otro("F", "300"), Recargo("50")}),
             [](Comprobante& c) {
                 c.descuentos[0] = 5;
                 c.descuentos[1] = 7.5;
                 c.descuentos[2] = 10;
                 c.descuento = 2.5;
             }),
         "1", "2"},
        {"555.56 less 10 %, net shown 500.00, both perceptions", Con(Lineas({Articulo("555.56")}), desc(10)), "1", "2"},
        {"555.56 less 10 %, the gross-income perception alone", Con(Lineas({Articulo("555.56")}), desc(10)), "", "2"},
        {"two slots less 10 %, within the minimum", Con(Lineas({Articulo("300"), Articulo("255.56", 10.5)}), desc(10)),
         "1", "2"},
        {"the goods within the minimum, the surcharge above it", Lineas({Articulo("450"), Recargo("100")}), "1", "2"},
        {"a net of 499.996", Lineas({Articulo("499.996")}), "1", "2"},
        {"a net of 500.004", Lineas({Articulo("500.004")}), "1", "2"},
        {"a net of 500.005", Lineas({Articulo("500.005")}), "1", "2"},
        {"a net of 500.0051", Lineas({Articulo("500.0051")}), "1", "2"},
        {"minimums below zero", Lineas({Articulo("300")}), "4", "5"},
        {"perception lines of other concepts", Lineas({Articulo("1000"), [] {
                                                          Linea l = Otro("P", "12.5");
                                                          l.tipo = QStringLiteral("RB");
                                                          return l;
                                                      }()}),
         "", "2"},
        {"letter B, 3 x 166.668", Con(Lineas({Articulo("166.668", 21, 3)}), [](Comprobante& c) { c.letra = QStringLiteral("B"); }),
         "1", "2"},
        {"letter B, a surcharge, 5 %",
         Con(Lineas({Articulo("8264.4628"), Recargo("100")}), [](Comprobante& c) {
             c.letra = QStringLiteral("B");
             c.descuento = 5;
         })},
        // Net 28.65 - 2.865 = 25.785 -> 25.78; VAT 21 % of 25.785 = 5.41485
        // -> 5.41; total 31.19. A discount leaves no shown total to follow:
        // no cent of the rounding moves into the VAT (not 5.42, 31.20).
        {"letter B, 28.65 less 10 %",
         Con(Lineas({Articulo("28.65")}), [](Comprobante& c) {
             c.letra = QStringLiteral("B");
             c.descuento = 10;
         })},
        // Shown: 0.01 x 1.21 = 0.0121 -> 0.01, and 1.01 x 1.105 = 1.11605 ->
        // 1.12, x 3 = 3.36; in all 3.37. Parts: net 0.01 + 3.03 = 3.04, VAT
        // 21 % of 0.01 = 0.0021 -> 0.00, 10.5 % of 3.03 = 0.31815 -> 0.32;
        // 3.36. The cent the lines' rounding leaves goes to the first VAT
        // with an amount: 0.33, total 3.37 (not 0.01 of VAT on a net of 0.01).
        {"letter B, a cent at 21 % beside 3 x 1.01 at 10.5 %",
         Con(Lineas({Articulo("0.01"), Articulo("1.01", 10.5, 3)}), [](Comprobante& c) { c.letra = QStringLiteral("B"); })},
        // The same with 5 % off services, which it has none of: nothing is
        // taken, the total is still what the lines show, 3.37 (not the parts
        // rounded once, 3.36).
        {"letter B, a services discount with no services",
         Con(Lineas({Articulo("0.01"), Articulo("1.01", 10.5, 3)}), [](Comprobante& c) {
             c.letra = QStringLiteral("B");
             c.descuentos[0] = 5;
         })},
        // 269999.973 less 7.5 % (20249.997975 -> 20249.9980) = 249749.975,
        // plus the surcharge 67.02 = 249816.995; 21 % of it is 52461.56895
        // exactly: at four decimals, half to even, 52461.5690.
        {"a net whose VAT lies on a half at four decimals",
         Con(Lineas({Articulo("269999.973"), Recargo("67.02")}), desc(7.5))},
        // 5 x (33.33 less 20 % = 26.664) = 133.32; less 7.5 % of the articles
        // (9.999) = 123.321; less 7.5 % (9.249075 -> 9.2491) = 114.0719.
        // 114.0719 x 10.5 = 1197.75495 -> 1197.7550 as money, over 100 =
        // 11.97755 -> 11.9776 at four decimals (11.98 at two).
        {"a VAT whose product with the rate lies on a half at four decimals",
         Con(Lineas({ConDescuento(Articulo("33.33", 10.5, 5), 20)}), [](Comprobante& c) {
             c.descuentos[1] = 7.5;
             c.descuento = 7.5;
         })},
        // Shown: the exempt line 5 x 485.11 = 2425.55 with its taxes 0.02 +
        // 0.02, 2425.59; the taxed one 155.36 x 1.105 = 171.6728 -> 171.67;
        // in all 2597.26. Parts: net 155.36, untaxed 2425.55, VAT 10.5 % of
        // 155.36 = 16.3128 -> 16.31, internal 0.02, fuel 0.02: 2597.26, so
        // the VAT stays 16.31 (the exempt line's taxes are in what it shows).
        {"letter B, an exempt line with internal and fuel taxes",
         Con(Lineas({ConImpuestos(Exento(Articulo("485.11", 21, 5)), "0.004", "0.004"), Articulo("155.36", 10.5)}),
             [](Comprobante& c) { c.letra = QStringLiteral("B"); })},
        // Net 166.455 -> 166.46 shown, internal tax 0.375 -> 0.38 shown;
        // the perception is 3 % of what the document shows, 166.84: 5.0052
        // -> 5.01 (not 3 % of 166.83 at four decimals, 5.00). VAT 21 % of
        // 166.455 = 34.95555 -> 34.96; total 166.46 + 34.96 + 0.38 + 5.01 =
        // 206.81.
        {"the perception on the net and the internal tax as shown",
         Lineas({ConImpuestos(Articulo("166.455"), "0.375", "0")}), "4"},
        {"letter C, two rates",
         Con(Lineas({Articulo("2.4711", 21, 37), Articulo("0.3167", 10.5, 250)}),
             [](Comprobante& c) { c.letra = QStringLiteral("C"); })},
        {"VAT surcharge, condition 2, two rates and an other concept",
         Con(Lineas({Articulo("33.3333", 21, 3), Articulo("45.45", 10.5, 2), Otro("F", "10")}),
             [](Comprobante& c) { c.condicion = QStringLiteral("2"); })},
        {"VAT surcharge, condition 6, 4.5 %",
         Con(Lineas({Articulo("1000"), Recargo("100")}), [](Comprobante& c) {
             c.condicion = QStringLiteral("6");
             c.descuento = 4.5;
         })},
        {"exempt customer, condition 4", Con(Lineas({Articulo("1000")}), [](Comprobante& c) { c.condicion = QStringLiteral("4"); })},
        {"in dollars at 1201.25", Lineas({Articulo("1000")}), "", "", "1201.25"},
        {"in dollars at 987.6543 with perceptions", Lineas({Articulo("1234.56"), Recargo("20")}), "1", "2", "987.6543"},
        {"a purchase", Con(Lineas({Articulo("1000")}), [](Comprobante& c) { c.compra = true; })},
        {"a purchase with a surcharge-account line, 10 %",
         Con(Lineas({Articulo("1000"), Otro("R", "200", "43101")}), [](Comprobante& c) {
             c.compra = true;
             c.descuento = 10;
         })},
        {"a purchase with that line exempt, 10 %",
         Con(Lineas({Articulo("1000"), Exento(Otro("R", "200", "43101"))}), [](Comprobante& c) {
             c.compra = true;
             c.descuento = 10;
         })},
        {"10000, a surcharge of 500, 1000 typed", Lineas({Articulo("10000"), Recargo("500")}), "1", "2", "", "", "1000"},
        {"10000, a surcharge of 500, -1000 typed", Lineas({Articulo("10000"), Recargo("500")}), "1", "2", "", "", "-1000"},
        {"600 with perceptions, 150 typed", Lineas({Articulo("600")}), "1", "2", "", "", "150"},
        {"600 with perceptions, 151 typed", Lineas({Articulo("600")}), "1", "2", "", "", "151"},
        {"13810, 2761 typed (above the maximum)", Lineas({Articulo("10000"), Recargo("1000")}), "1", "2", "", "", "2761"},
        {"a surcharge and perceptions, 7.5 % typed", Lineas({Articulo("10000"), Recargo("500")}), "1", "2", "", "7.5"},
        {"sections and a surcharge, 12.25 % typed",
         Lineas({Servicio("100", 60), Articulo("1000"), Otro("F", "300"), Recargo("50")}), "", "", "", "12.25"},
    };
    clsTotales guardado;
    for (const char* decimales : {"2", "4"}) {
        Sustituto<QString> dec(gCantidadDecimales, QString::fromLatin1(decimales));
        for (const char* region : {"C", "es_AR"}) {
            RegionalGuard regional{QString::fromLatin1(region)};
            for (const Documento& d : documentos) {
                Documento conDecimales = d;
                const std::string nombre = std::string(d.nombre) + " [" + decimales + " decimals, " + region + "]";
                conDecimales.nombre = nombre.c_str();
                Recorre(conDecimales, guardado);
            }
        }
    }
    std::string lista;
    for (const std::string& f : fallas) lista += "  " + f + "\n";
    std::string casos;
    for (const std::string& c : casosQueFallan) casos += "  " + c + "\n";
    EXPECT_TRUE(fallas.empty()) << casosQueFallan.size() << " documents differ from the reference:\n"
                                << casos << "every difference:\n" << lista;
}

// One engine kept over documents while another workstation changes the
// perceptions' rows and the surcharge account, and over purchases from
// suppliers with and without discounts: each document is totalled with the
// configuration as it stands and its own supplier, by every caller.
TEST_F(TablaDeReferencia, OneKeptEngineTotalsEachDocumentWithTheConfigurationAsItStands)
{
    Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    struct Cambio {
        const char* nombre;
        const char* cambio;
        const char* deshace;
        FilaPercepcion iva, ib;
        const char* cuenta;
    };
    const FilaPercepcion iva{3, C("500")}, ib{2, C("500")};
    const Cambio cambios[] = {
        {"as configured", "", "", iva, ib, "43101"},
        {"VAT perception 3 to 5 %", "UPDATE TA_PERCEPCION SET Percepcion = 5 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET Percepcion = 3 WHERE IdPercepcion = '   1'", {5, C("500")}, ib, "43101"},
        {"minimum 500 to 5000", "UPDATE TA_PERCEPCION SET MinimoNoImponible = 5000 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET MinimoNoImponible = 500 WHERE IdPercepcion = '   1'", {3, C("5000")}, ib, "43101"},
        {"gross income 2 to 3.5 %", "UPDATE TA_PERCEPCION SET Percepcion = 3.5 WHERE IdPercepcion = '   2'",
         "UPDATE TA_PERCEPCION SET Percepcion = 2 WHERE IdPercepcion = '   2'", iva, {3.5, C("500")}, "43101"},
        {"the surcharge account", "INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('CtaRecargo', 'CTA9', 'DATOS')",
         "DELETE FROM TA_CONFIGURACION WHERE Clave = 'CtaRecargo'", iva, ib, "CTA9"},
    };
    Documento d{"1000 and a line of 100 on CTA9", Lineas({Articulo("1000"), Otro("R", "100", "CTA9")}), "1", "2"};
    clsTotales guardado;
    for (const Cambio& c : cambios) {
        const std::string nombre = std::string("kept engine, ") + c.nombre;
        ADODB::ConnectionPtr otra = ADODB::Connection::Create();
        otra->Open(gDB().gConnString);
        if (*c.cambio) otra->Execute(QString::fromLatin1(c.cambio));
        Comprobante regla = Regla(d, false);
        regla.percepcionIVA = c.iva;
        regla.percepcionIB = c.ib;
        regla.cuentaRecargo = QString::fromLatin1(c.cuenta);
        Llena(d.c);
        DelLlamador(guardado, d, d.c);
        Compara(nombre, "silent", Silencioso(guardado, d, d.c), Calcula(regla));
        Compara(nombre, "window F2", Totaliza(guardado, d, d.c, false), Calcula(regla));
        Compara(nombre, "card", Totaliza(guardado, d, d.c, true), Calcula(regla));
        if (*c.deshace) otra->Execute(QString::fromLatin1(c.deshace));
        otra->Close();
    }

    // Purchases: the supplier with discounts, then suppliers or conditions
    // with none, with and without Inicializa between them.
    struct Compra {
        const char* nombre;
        const char* proveedor;
        const char* condicion;
        bool cascada;
        bool inicializa;
    };
    const Compra compras[] = {
        {"PROV1, condition 1", "PROV1", "1", true, false},
        {"a supplier with no row", "PROV2", "1", false, true},
        {"PROV1, condition 1, again", "PROV1", "1", true, false},
        {"a condition with no row", "PROV1", "2", false, false},
        {"PROV1, condition 1, a third time", "PROV1", "1", true, true},
        {"no supplier", "NOENVIADO", "", false, true},
    };
    Documento compra{"a purchase of 1000 at 21 %", Con(Lineas({Articulo("1000")}), [](Comprobante& c) { c.compra = true; })};
    clsTotales motor;
    FrmMvVentas& v = FrmMvVentas::Instancia();
    for (const Compra& k : compras) {
        const std::string nombre = std::string("kept engine, purchase: ") + k.nombre;
        if (k.inicializa) motor.Inicializa();
        Llena(compra.c);
        DelLlamador(motor, compra, compra.c);
        ui.onModal([&](QDialog& dlg) {
            QApplication::setActiveWindow(&dlg);
            dlg.activateWindow();
            if (!QTest::qWaitForWindowActive(&dlg)) return;
            for (int i = 0; i < 4 && dlg.isVisible(); ++i)
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &dlg, Qt::Key_F2);
        });
        bool totalManual = false;
        motor.Totalizar(&v.MSFlexGrid1, &v.MSFlexGrid2, &v.MSFlexGrid3, QStringLiteral("1"), QStringLiteral("A"), false,
                        false, false, true, QString::fromLatin1(k.proveedor), QString::fromLatin1(k.condicion), false,
                        {}, {}, &totalManual, QStringLiteral("FA"), QStringLiteral("0003"), false);
        Compara(nombre, "window F2", DelMotor(motor), Calcula(Regla(compra, k.cascada)));
        // The silent total of the same document agrees with its window: the
        // supplier's discounts it was handed back are that document's.
        Compara(nombre, "silent after it", Silencioso(motor, compra, compra.c), Calcula(Regla(compra, k.cascada)));
    }
    std::string lista;
    for (const std::string& f : fallas) lista += "  " + f + "\n";
    EXPECT_TRUE(fallas.empty()) << casosQueFallan.size() << " documents differ from the reference:\n" << lista;
}

} // namespace
