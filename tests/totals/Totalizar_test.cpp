// Document totalling from row literals: the three sums, the rate slots, the
// perceptions, the silent total, the purchase VAT book and the supplier's
// discounts, the card surcharge lines and the error protocol.
#include "BaseTotales.h"
#include "FallaSentencia.h"
#include "SeDetiene.h"
#include "database/DB_Dll.h"
#include "totals/clsTotales.h"
#include "totals_window/FrmMvVentas.h"

namespace {

class Totalizar : public BaseTotales {
protected:
    Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }
};

struct Documento {
    std::vector<Celdas> servicios, articulos, otros;
};

struct CasoDocumento {
    const char* nombre;
    Documento doc;
    bool exIvaArticulos;
    // Expected: silent total and the sums behind it.
    const char* total;
    const char* parcial;
    const char* netoGravado;
    const char* netoNoGravado;
    const char* iva;
    std::vector<std::pair<float, std::pair<const char*, const char*>>> alicuotas;   // rate: VAT, net
};

TEST_F(Totalizar, DocumentosDeFilasLiterales)
{
    const CasoDocumento casos[] = {
        {"servicios: 1:30 por 100, sin minutos, negativo, exento",
         {{{{0, "1"}, {2, "1:30"}, {6, "100"}},
           {{0, "2"}, {2, "0:00"}, {6, "100"}},
           {{0, "3"}, {2, "1:00"}, {6, "-50"}},
           {{0, "4"}, {2, "1:00"}, {5, "1"}, {6, "40"}},
           {{0, ""}, {2, "9:00"}, {6, "999"}}},
          {},
          {}},
         // The negative line's VAT reduces the VAT as its amount the net
         // (31.5 + 21 - 10.5); the total takes the rate's VAT on its net:
         // 100 + 40 + 21.
         false, "161", "140", "100", "40", "42", {{21.f, {"42", "100"}}}},
        {"artículos A, B con descuento y extra, C exento",
         {{},
          {{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}, {40, "1"}, {93, "0.5"}},
           {{0, "B"}, {7, "1"}, {11, "10"}, {17, "50"}, {33, "10.5"}, {96, "3"}},
           {{0, "C"}, {7, "1"}, {16, "1"}, {17, "80"}},
           {{0, " "}, {7, "1"}, {17, "999"}}},
          {}},
         // 46.725 + 248 + 80 + 2 + 1 = 377.725: half to the even cent.
         false, "377.72", "328", "248", "80", "46.725", {{21.f, {"42", "200"}}, {10.5f, {"4.725", "45"}}}},
        {"artículos exentos por el llamador",
         {{}, {{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}}}, {}},
         true, "200", "200", "0", "200", "0", {}},
        {"otros conceptos: gravado, exento, percepciones, recargo",
         {{},
          {},
          {{{0, "F"}, {1, "100"}},
           {{0, "E"}, {1, "50"}, {6, "-1"}},
           {{0, "P"}, {1, "7"}, {4, "RI"}},
           {{0, "Q"}, {1, "3"}, {4, "rb"}},
           {{0, "Recargo"}, {1, "10"}, {3, "43101"}}}},
         false, "193.1", "160", "110", "50", "23.1", {{21.f, {"23.1", "110"}}}},
        {"cuatro alícuotas: la cuarta en el total, en ninguna",
         {{},
          {{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}},
           {{0, "B"}, {7, "1"}, {17, "100"}, {33, "10.5"}},
           {{0, "C"}, {7, "1"}, {17, "100"}, {33, "27"}},
           {{0, "D"}, {7, "1"}, {17, "100"}, {33, "2.5"}}},
          {}},
         false, "461", "400", "400", "0", "61",
         {{21.f, {"21", "100"}}, {10.5f, {"10.5", "100"}}, {27.f, {"27", "100"}}}},
        {"mezcla de las tres grillas",
         {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "10.5"}}},
          {{{0, "A"}, {7, "1"}, {17, "100"}}},
          {{{0, "F"}, {1, "100"}}}},
         false, "352.5", "300", "300", "0", "52.5", {{10.5f, {"10.5", "100"}}, {21.f, {"42", "200"}}}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        window::HeadlessFlexGrid s, a, o;
        Llena(s, ColsServicios, c.doc.servicios);
        Llena(a, ColsArticulos, c.doc.articulos);
        Llena(o, ColsOtros, c.doc.otros);
        EXPECT_EQ(t.ObtieneImporte(&s, &a, &o, QStringLiteral("1"), QStringLiteral("A"), {}, {}, false,
                                   c.exIvaArticulos),
                  C(c.total));
        EXPECT_EQ(t.mTotalDebitos, C(c.total));
        const auto& r = t.UltimasSumas();
        EXPECT_EQ(r.parcial, C(c.parcial));
        EXPECT_EQ(r.netoGravado, C(c.netoGravado));
        EXPECT_EQ(r.netoNoGravado, C(c.netoNoGravado));
        EXPECT_EQ(r.iva, C(c.iva));
        for (size_t i = 0; i < 3; ++i) {
            if (i < c.alicuotas.size()) {
                EXPECT_EQ(r.alicuota[i], c.alicuotas[i].first) << i;
                EXPECT_EQ(r.ivaAlicuota[i], C(c.alicuotas[i].second.first)) << i;
                EXPECT_EQ(r.netoAlicuota[i], C(c.alicuotas[i].second.second)) << i;
            } else {
                EXPECT_EQ(r.alicuota[i], 0.f) << i;
            }
        }
        EXPECT_EQ(t.mAlicIVA, c.alicuotas.empty() ? QStringLiteral("0.00")
                                                   : QString::number(double(c.alicuotas[0].first), 'f', 2));
    }
    // A silent total never shows a box.
    EXPECT_TRUE(ui.boxes().empty());
}

// The slots by rate add up to the document's taxed net and VAT, whatever
// the sign or size of each line's VAT: sales, returns and both mixed.
TEST_F(Totalizar, LasAlicuotasSumanElComprobante)
{
    struct Caso {
        const char* nombre;
        Documento doc;
        const char* total;
        const char* iva;
        const char* neto;
    } casos[] = {
        {"venta y devolución sin alícuota en la línea",
         {{}, {{{0, "A"}, {7, "2"}, {17, "100"}}, {{0, "A"}, {7, "-1"}, {17, "100"}}}, {}},
         "121", "21", "100"},
        {"venta con alícuota y devolución sin ella",
         {{}, {{{0, "A"}, {7, "2"}, {17, "100"}, {33, "21"}}, {{0, "A"}, {7, "-1"}, {17, "100"}}}, {}},
         "121", "21", "100"},
        {"solo devoluciones",
         {{}, {{{0, "A"}, {7, "-1"}, {17, "100"}}, {{0, "B"}, {7, "-2"}, {17, "50"}, {33, "10.5"}}}, {}},
         "-231.5", "-31.5", "-200"},
        {"servicio devuelto sin alícuota",
         {{{{0, "1"}, {2, "2:00"}, {6, "100"}}, {{0, "2"}, {2, "0:00"}, {6, "-100"}}}, {}, {}},
         // The line without time has VAT but no net: the total takes the
         // rate's VAT on the rate's net, 200 + 42.
         "242", "21", "200"},
        {"líneas cuyo IVA redondea a 0",
         {{}, {{{0, "A"}, {7, "1"}, {17, "0.0002"}}, {{0, "B"}, {7, "3"}, {17, "100"}, {33, "10.5"}}}, {{{0, "F"}, {1, "0.0001"}}}},
         "331.5", "31.5", "300.0003"},
        {"mezcla de las tres grillas con devoluciones",
         {{{{0, "1"}, {2, "1:00"}, {6, "100"}, {23, "10.5"}}},
          {{{0, "A"}, {7, "1"}, {17, "100"}}, {{0, "B"}, {7, "-1"}, {17, "40"}, {33, "10.5"}}},
          {{{0, "F"}, {1, "-30"}}, {{0, "G"}, {1, "20"}, {6, "27"}}}},
         // The concept at 27 % adds its VAT at its own rate to its slot, and
         // the total takes 27 % of its net: 150 + 6.3 + 14.7 + 5.4.
         "176.4", "26.4", "150"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        clsTotales t;
        window::HeadlessFlexGrid s, a, o;
        Llena(s, ColsServicios, c.doc.servicios);
        Llena(a, ColsArticulos, c.doc.articulos);
        Llena(o, ColsOtros, c.doc.otros);
        EXPECT_EQ(t.ObtieneImporte(&s, &a, &o, QStringLiteral("1"), QStringLiteral("A")), C(c.total));
        const auto& r = t.UltimasSumas();
        EXPECT_EQ(r.iva, C(c.iva));
        EXPECT_EQ(r.netoGravado, C(c.neto));
        Currency iva, neto;
        for (int i = 0; i < 3; ++i) {
            iva += r.ivaAlicuota[i];
            neto += r.netoAlicuota[i];
        }
        EXPECT_EQ(iva, r.iva);
        EXPECT_EQ(neto, r.netoGravado);
    }
}

TEST_F(Totalizar, LasSumasPorGrillaYLasCantidades)
{
    Sustituto<QString> kg(gUnidadMedidaKG, QStringLiteral("KG"));
    clsTotales t;
    window::HeadlessFlexGrid s, a, o;
    Llena(s, ColsServicios, {{{0, "1"}, {2, "1:00"}, {6, "100"}}, {{0, "2"}, {2, "1:00"}, {5, " 1 "}, {6, "10"}}});
    Llena(a, ColsArticulos, {{{0, "A"}, {7, "2"}, {17, "50"}, {64, " 1.5 "}}, {{0, "B"}, {7, "3"}, {16, "1"}, {17, "1"}}});
    Llena(o, ColsOtros, {{{0, "F"}, {1, "20"}}});
    t.FrmMvVTotales().pCondicionIVA = QStringLiteral("x");
    t.ObtieneImporte(&s, &a, &o, QStringLiteral("2"), QStringLiteral("A"));
    const auto& r = t.UltimasSumas();
    EXPECT_EQ(r.ivaServicios, C("21"));
    EXPECT_EQ(r.netoGravadoServicios, C("100"));
    EXPECT_EQ(r.netoNoGravadoServicios, C("10"));
    EXPECT_EQ(r.ivaInsumos, C("21"));
    EXPECT_EQ(r.netoGravadoInsumos, C("100"));
    EXPECT_EQ(r.netoNoGravadoInsumos, C("3"));
    EXPECT_EQ(r.ivaOtros, C("4.2"));
    EXPECT_EQ(r.netoGravadoOtros, C("20"));
    EXPECT_EQ(t.mImporteIVAInsumos, C("21"));
    EXPECT_EQ(t.mImporteIVAOtros, C("4.2"));
    // Customer condition "2": the surcharge at 10.5 % (half of the line rate for services and articles).
    EXPECT_EQ(r.ivaRec, C("10.5") + C("10.5") + C("2.1"));
    EXPECT_EQ(t.mServiciosSinIVA, C("110"));
    EXPECT_EQ(t.mRepuestosSinIVA, C("103"));
    EXPECT_EQ(t.mOtrosSinIVA, C("20"));
    EXPECT_EQ(t.mTotalKG, C("1.5"));
    EXPECT_EQ(t.mTotalBL, C("5"));   // no BL unit configured: the quantities
    EXPECT_EQ(t.mTotalM3, Currency());
    // The window was created, not loaded: only these were set.
    EXPECT_EQ(t.FrmMvVTotales().pCondicionIVA, QStringLiteral("2"));
}

TEST_F(Totalizar, CuatroAlicuotasNoSeTotalizanEnLaVentana)
{
    clsTotales t;
    window::HeadlessFlexGrid a;
    Llena(a, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}},
                             {{0, "B"}, {7, "1"}, {17, "100"}, {33, "10.5"}},
                             {{0, "C"}, {7, "1"}, {17, "100"}, {33, "27"}},
                             {{0, "D"}, {7, "1"}, {17, "100"}, {33, "2.5"}}});
    t.Aceptar = true;   // the previous document's answer
    t.Totalizar(nullptr, &a, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false, false, {}, {},
                false, {}, {}, nullptr, {}, {}, true);
    EXPECT_FALSE(t.Aceptar);
    // Refused: no total is handed out, and the caller is told.
    EXPECT_FALSE(t.mTotalizado);
    EXPECT_EQ(t.mTotal, Currency());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].title, QStringLiteral("Aviso"));
    EXPECT_TRUE(ui.boxes()[0].text.contains(QStringLiteral("21, 10.5, 27 y 2.5"))) << ui.boxes()[0].text.toStdString();
    EXPECT_EQ(t.UltimasSumas().alicuotasSinLugar, QList<float>{2.5f});
}

TEST_F(Totalizar, AceptarEmpiezaFalsoEnCadaDocumento)
{
    clsTotales t;
    window::HeadlessFlexGrid a;
    Llena(a, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "100"}}});
    t.Aceptar = true;
    // The window is shown and left without accepting (the scripted service
    // rejects it): the previous document's answer does not carry over.
    t.Totalizar(nullptr, &a, nullptr, QStringLiteral("1"), QStringLiteral("B"), false, false, false, true);
    EXPECT_FALSE(t.Aceptar);
    EXPECT_EQ(t.UltimasSumas().decimales, 4);
    struct Caso { const char* letra; int decimales; } casos[] = {{"b", 4}, {"B", 4}, {"A", -1}, {"B ", -1}, {"C", -1}};
    for (const auto& c : casos) {
        t.Totalizar(nullptr, &a, nullptr, QStringLiteral("1"), QString::fromLatin1(c.letra), false, false, false, false);
        EXPECT_EQ(t.UltimasSumas().decimales, c.decimales) << c.letra;
    }
}

struct CasoPercepcion {
    const char* neto;
    const char* idIva;
    const char* idIb;
    const char* percepcionIva;
    const char* percepcionIb;
    const char* retIva;
    const char* retIb;
};

TEST_F(Totalizar, Percepciones)
{
    const CasoPercepcion casos[] = {
        {"500", "1", "", "0", "0", "0", "0"},                 // the minimum itself: nothing
        {"500.01", "1", "", "15", "0", "3", "0"},
        {"500.0001", "1", "", "0", "0", "0", "0"},            // handed back as 500.00, the minimum: no rate either
        {"1000", "1", "2", "30", "20", "3", "2"},
        {"1000", "  1 ", " 2", "30", "20", "3", "2"},         // codes trimmed and padded
        {"-600", "1", "2", "-18", "-12", "3", "2"},           // both compare the absolute net
        {"400", "4", "5", "0", "8", "0", "2"},                // minimum -500: VAT absolute, IIBB signed
        {"400", "1", "3", "0", "8", "0", "2"},                // IIBB without a minimum of its own
        {"400", "9", "", "0", "0", "0", "0"},                 // no such perception
        {"0", "9", "", "0", "0", "0", "0"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.neto << " / " << c.idIva << " / " << c.idIb);
        clsTotales t;
        window::HeadlessFlexGrid o;
        Llena(o, ColsOtros, {{{0, "F"}, {1, c.neto}}});
        const Currency total = t.ObtieneImporte(nullptr, nullptr, &o, QStringLiteral("1"), QStringLiteral("A"),
                                                QString::fromLatin1(c.idIb), QString::fromLatin1(c.idIva));
        EXPECT_EQ(t.UltimasSumas().percepcionIVA, C(c.percepcionIva));
        EXPECT_EQ(t.UltimasSumas().percepcionIB, C(c.percepcionIb));
        EXPECT_EQ(t.mPorcentajeRetIVA, C(c.retIva));
        EXPECT_EQ(t.mPorcentajeRetIB, C(c.retIb));
        EXPECT_EQ(total, (C(c.neto) + t.UltimasSumas().iva + C(c.percepcionIva) + C(c.percepcionIb)).rounded(2));
    }
    EXPECT_TRUE(sentencias.contains(
        QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = '   1'")));
}

TEST_F(Totalizar, ElRecargoDeTarjetaSaleDeLaBaseDeLasPercepciones)
{
    // 1000 of goods and a line of 100: on the surcharge account it is in
    // the net but out of the base (3 % of 1000); on another, in both (3 %
    // of 1100); without a code it is in no net and no surcharge.
    struct Caso { const char* cuenta; const char* codigo; const char* columna3; const char* percepcion; } casos[] = {
        {nullptr, "R", "43101", "30"},
        {nullptr, "R", " 43101 ", "30"},
        {"CTA9", "R", " cta9", "30"},
        {"CTA9", "R", "43101", "33"},
        {"   ", "R", "43101", "30"},          // a blank account is the default one
        {nullptr, "", "43101", "30"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.columna3 << " [" << c.codigo << "]");
        if (c.cuenta) Configura(QStringLiteral("CtaRecargo"), QString::fromLatin1(c.cuenta));
        else Quita(QStringLiteral("CtaRecargo"));
        clsTotales t;
        window::HeadlessFlexGrid o;
        Llena(o, ColsOtros, {{{0, "F"}, {1, "1000"}}, {{0, c.codigo}, {1, "100"}, {3, c.columna3}}});
        t.ObtieneImporte(nullptr, nullptr, &o, QStringLiteral("1"), QStringLiteral("A"), {}, QStringLiteral("1"));
        const bool conCodigo = *c.codigo != 0;
        const bool recargo = conCodigo && c.percepcion == QLatin1String("30");
        EXPECT_EQ(t.UltimasSumas().recargoGravado, recargo ? C("100") : Currency());
        EXPECT_EQ(t.UltimasSumas().percepcionIVA, C(c.percepcion));
        EXPECT_EQ(t.UltimasSumas().parcial, conCodigo ? C("1100") : C("1000"));
    }
}

// A caller totals its document again at every change of a line: the
// perception rows and the card surcharge account are read by the first
// totalling and kept for the document; Inicializa starts the next one, which
// reads them again and sees what changed meanwhile.
TEST_F(Totalizar, LasPercepcionesYLaCuentaDeRecargoSeLeenUnaVezPorDocumento)
{
    window::HeadlessFlexGrid o;
    Llena(o, ColsOtros, {{{0, "F"}, {1, "1000"}}, {{0, "R"}, {1, "100"}, {3, "CTA9"}}});
    clsTotales t;
    const auto totaliza = [&] {
        return t.ObtieneImporte(nullptr, nullptr, &o, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"),
                                QStringLiteral("1"));
    };
    sentencias.clear();
    // 1100 + 231 of VAT + 3 % and 2 % on 1100: the line of CTA9 is no surcharge yet.
    for (int vez = 0; vez < 3; ++vez) EXPECT_EQ(totaliza(), C("1386")) << vez;
    EXPECT_EQ(Sentencias(QStringLiteral("V_Ta_Percepcion")).size(), 2);
    EXPECT_EQ(Sentencias(QStringLiteral("'CtaRecargo'")).size(), 1);

    Configura(QStringLiteral("CtaRecargo"), QStringLiteral("CTA9"));
    Ejecuta(QStringLiteral("UPDATE TA_PERCEPCION SET Percepcion = 5 WHERE IdPercepcion = '   1'"));
    sentencias.clear();
    t.Inicializa();
    // 5 % and 2 % on the goods' 1000, the surcharge of 100 out of them.
    for (int vez = 0; vez < 2; ++vez) EXPECT_EQ(totaliza(), C("1401")) << vez;
    EXPECT_EQ(t.UltimasSumas().percepcionIVA, C("50"));
    EXPECT_EQ(t.UltimasSumas().percepcionIB, C("20"));
    // The database moved: what was read is read again, both rows in one
    // statement and the keys in another, the surcharge account among them.
    EXPECT_EQ(Sentencias(QStringLiteral("V_Ta_Percepcion")).size(), 1);
    EXPECT_EQ(Sentencias(QStringLiteral("'CtaRecargo'")).size(), 1);
}

TEST_F(Totalizar, SinLineasNiPercepcionesNoSeConsultaNada)
{
    clsTotales t;
    sentencias.clear();
    window::HeadlessFlexGrid s, a, o;
    Llena(s, ColsServicios, {});
    Llena(a, ColsArticulos, {});
    Llena(o, ColsOtros, {});
    t.apTC = QStringLiteral("FC");
    EXPECT_EQ(t.ObtieneImporte(&s, &a, &o, QStringLiteral("5"), QStringLiteral("B")), Currency());
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("0.00"));
    EXPECT_TRUE(sentencias.isEmpty()) << sentencias.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(t.FrmMvVTotales().apTC, QStringLiteral("FC"));
    EXPECT_EQ(t.FrmMvVTotales().pCondicionIVA, QStringLiteral("5"));
    EXPECT_FALSE(t.FrmMvVTotales().YaPaso);
    // No grids at all.
    EXPECT_EQ(t.ObtieneImporte(nullptr, nullptr, nullptr), Currency());
}

TEST_F(Totalizar, UnaCompraExistenteSeRecargaDelLibroDeIva)
{
    struct Caso { bool modificacion; const char* numero; bool recarga; } casos[] = {
        {true, "00000042", true}, {true, "00000043", false}, {false, "00000042", false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        clsTotales t;
        t.mEsProveedores = true;
        t.mEsModificacion = c.modificacion;
        t.mProveedor = QStringLiteral("O'BRIEN");
        t.mTc = QStringLiteral("FC");
        t.mSucursal = QStringLiteral("0001");
        t.mNumero = QString::fromLatin1(c.numero);
        t.mLetra = QStringLiteral("A");
        window::HeadlessFlexGrid a;
        Llena(a, ColsArticulos, {});
        bool totalManual = false;
        sentencias.clear();
        t.Totalizar(nullptr, &a, nullptr, QStringLiteral("1"), QStringLiteral("A"), false, false, false, false, {}, {},
                    false, {}, {}, &totalManual);
        const auto& r = t.UltimasSumas();
        EXPECT_EQ(totalManual, c.recarga);
        EXPECT_EQ(r.netoGravado, c.recarga ? C("1000") : Currency());
        EXPECT_EQ(r.netoNoGravado, c.recarga ? C("50") : Currency());
        EXPECT_EQ(r.alicuota[0], c.recarga ? 21.f : 0.f);
        EXPECT_EQ(r.ivaAlicuota[1], c.recarga ? C("10.5") : Currency());
        EXPECT_EQ(r.impuestoInterno, c.recarga ? C("7.25") : Currency());   // the book's exempt column
        EXPECT_EQ(r.percepcionIB, c.recarga ? C("20") : Currency());
        EXPECT_EQ(r.percepcionIVA, c.recarga ? C("30") : Currency());
        if (c.recarga) {
            EXPECT_EQ(t.mAlicIVA, QStringLiteral("21"));
            EXPECT_EQ(t.mAlicIVA2, QStringLiteral("10.5"));
            EXPECT_EQ(t.mAlicIVA3, QStringLiteral("0"));
        }
        EXPECT_EQ(sentencias.filter(QStringLiteral("libroivacompras")).size(), c.modificacion ? 1 : 0);
        if (c.modificacion) {
            EXPECT_TRUE(sentencias.filter(QStringLiteral("libroivacompras"))[0].contains(
                QStringLiteral("where cuenta = 'O''BRIEN' and tc = 'FC'")));
        }
    }
}

TEST_F(Totalizar, DescuentosDelProveedor)
{
    Configura(QStringLiteral("UsaMultiplesDescuentosCompras"), QStringLiteral("SI"));
    struct Caso { const char* proveedor; const char* condicion; bool proveedores; bool lee; double dto2; } casos[] = {
        {"PROV1", "1", true, true, 5.5},      {"noenviado", "1", true, false, 0}, {"NOENVIADO", "1", true, false, 0},
        {"PROV1", " ", true, false, 0},       {"PROV1", "1", false, false, 0},   {"PROV2", "1", true, true, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.proveedor);
        clsTotales t;
        t.mEsProveedores = c.proveedores;
        EXPECT_EQ(t.LeeDescuentosProveedor(QString::fromLatin1(c.proveedor), QString::fromLatin1(c.condicion)), c.lee);
        EXPECT_DOUBLE_EQ(t.MPorcMDescuento2, c.dto2);
        if (c.dto2 != 0) {
            EXPECT_DOUBLE_EQ(t.MPorcMDescuento1, 10);
            EXPECT_DOUBLE_EQ(t.MPorcMDescuento5, 2.25);
        }
    }
}

TEST_F(Totalizar, EliminaRecargoTjtBlanqueaLasFilasDeLaVentanaDeVentas)
{
    window::HeadlessFlexGrid& ventas = FrmMvVentas::Instancia().MSFlexGrid3;
    Llena(ventas, 5, {{{0, "Recargo"}, {1, "10"}, {2, "12.10"}, {3, "43101"}, {4, "x"}},
                      {{0, "Flete"}, {1, "5"}, {2, "6.05"}, {3, "5101"}},
                      {{0, "Recargo"}, {1, "3"}, {2, "3.63"}, {3, " 43101 "}}});
    window::HeadlessFlexGrid otra;   // the argument is not the grid worked on
    Llena(otra, 5, {{{0, "Recargo"}, {3, "43101"}}});
    clsTotales t;
    t.EliminaRecargoTjt(&otra);
    EXPECT_EQ(ventas.Rows(), 4);
    for (int r : {1, 3})
        for (int c = 0; c < 5; ++c) EXPECT_TRUE(ventas.TextMatrix(r, c).isEmpty()) << r << "," << c;
    EXPECT_EQ(ventas.TextMatrix(2, 0), QStringLiteral("Flete"));
    EXPECT_EQ(otra.TextMatrix(1, 0), QStringLiteral("Recargo"));

    Configura(QStringLiteral("CtaRecargo"), QStringLiteral("CTA9"));
    Llena(ventas, 4, {{{0, "Recargo"}, {3, "cta9"}}, {{0, "Recargo"}, {3, "43101"}}});
    t.EliminaRecargoTjt(nullptr);
    EXPECT_TRUE(ventas.TextMatrix(1, 0).isEmpty());
    EXPECT_EQ(ventas.TextMatrix(2, 0), QStringLiteral("Recargo"));
}

// The surcharge account that cannot be read is no default account: after its
// one box, no line is blanked, whatever the answer.
TEST_F(Totalizar, EliminaRecargoTjtSinCuentaLeidaNoBlanqueaNada)
{
    Configura(QStringLiteral("CtaRecargo"), QStringLiteral("CTA9"));
    window::HeadlessFlexGrid& ventas = FrmMvVentas::Instancia().MSFlexGrid3;
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        SCOPED_TRACE(respuesta);
        Llena(ventas, 4, {{{0, "Recargo"}, {3, "cta9"}}, {{0, "Flete"}, {3, "43101"}}});
        clsTotales t;
        auto pantalla = ScriptedUi::recording(respuesta);
        FallaSentencia falla(gDB().gCnn(), QStringLiteral("'CtaRecargo'"));
        t.EliminaRecargoTjt(nullptr);
        ASSERT_TRUE(falla.fallo());
        EXPECT_EQ(ventas.TextMatrix(1, 0), QStringLiteral("Recargo"));
        EXPECT_EQ(ventas.TextMatrix(2, 0), QStringLiteral("Flete"));
        EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
    }
}

TEST_F(Totalizar, UnErrorPreguntaSeguirOSalir)
{
    clsTotales t;
    window::HeadlessFlexGrid s;   // too few columns: column 23 cannot be read
    Llena(s, 10, {{{0, "1"}, {2, "1:00"}, {6, "100"}}, {{0, "2"}, {2, "1:00"}, {6, "100"}}});
    t.mTotal = C("99");
    ui.answers({5, 2});   // go on past the first line, leave at the second
    t.ObtieneImporte(&s, nullptr, nullptr, QStringLiteral("1"), QStringLiteral("A"));
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_TRUE(ui.boxes()[0].title.contains(QStringLiteral("Totalizar")));
    // Left before the total was written: no total, neither this one nor the
    // previous document's.
    EXPECT_FALSE(t.mTotalizado);
    EXPECT_EQ(t.mTotal, Currency());
    // Going on past every line totals what could be read.
    ui.answers({5, 5});
    EXPECT_EQ(t.ObtieneImporte(&s, nullptr, nullptr, QStringLiteral("1"), QStringLiteral("A")), Currency());
    EXPECT_TRUE(t.mTotalizado);
}

// A line whose amount and extra together overflow stops at its box before
// any of its amounts is added: going on past it, the document is the other
// line's alone (no VAT nor extra of the line that failed).
TEST_F(Totalizar, UnaLineaQueDesbordaNoSumaNada)
{
    clsTotales t;
    window::HeadlessFlexGrid a;
    Llena(a, ColsArticulos,
          {{{0, "X"}, {7, "1"}, {17, "500000000000000"}, {33, "21"}, {96, "500000000000000"}},
           {{0, "A"}, {7, "1"}, {17, "100"}, {33, "21"}}});
    ui.answers({5});
    EXPECT_EQ(t.ObtieneImporte(nullptr, &a, nullptr, QStringLiteral("1"), QStringLiteral("A")), C("121"));
    EXPECT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(t.UltimasSumas().iva, C("21"));
    EXPECT_EQ(t.UltimasSumas().extrasArticulos, Currency());
}

// Where the prices do not include VAT, what a line would show with it is not
// worked out: an hour's price whose VAT-inclusive amount is beyond the range,
// for one minute, totals without a box (13,333,333,333,333.33 and its 21 %).
TEST_F(Totalizar, ElPrecioConIvaQueNoSeMuestraNoDesborda)
{
    clsTotales t;
    window::HeadlessFlexGrid s;
    Llena(s, 24, {{{0, "1"}, {2, "0:01"}, {6, "800000000000000"}, {23, "21"}}});
    EXPECT_EQ(t.ObtieneImporte(&s, nullptr, nullptr, QStringLiteral("1"), QStringLiteral("A")), C("16133333333333.33"));
    EXPECT_TRUE(ui.boxes().empty()) << ui.boxLines().join(u'\n').toStdString();
}

// A key of the VAT rates that keeps failing costs one box per load of the
// rates, however many of the load's steps read it: the load stops at it, the
// rates read before stand, and the caller stops too (no engine, or no
// document after Inicializa, whose amounts are reset all the same). The
// database moved before the load (so that nothing kept stands for it) and
// every statement naming the key fails, the one that reads again all that
// was kept included.
TEST_F(Totalizar, UnaClaveDeAlicuotasQueFallaDaUnaCajaPorCarga)
{
    ADODB::Connection& cn = *gDB().gCnn();
    QString clave;
    Sustituto observa(cn.StatementObserver(), [&](const QString& sql) {
        if (!clave.isEmpty() && sql.contains(clave, Qt::CaseInsensitive))
            cn.NextStatementFailure() =
                ADODB::Error{ADODB::E_FAIL, QStringLiteral("Lock request time out period exceeded."),
                             QStringLiteral("HYT00"), 1222, {}};
    });
    for (const char* falla : {"'PIVA'", "'PIVARec'", "'CONDIVAEMPRESA'"}) {
        for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
            SCOPED_TRACE(testing::Message() << falla << ", respuesta " << respuesta);
            clave.clear();
            clsTotales t;
            t.mTotal = C("99");
            Configura(QStringLiteral("OtraClave"), QString::number(respuesta));
            clave = QString::fromLatin1(falla);
            auto pantalla = ScriptedUi::recording(respuesta);
            EXPECT_TRUE(SeDetiene([&] { t.Inicializa(); }));
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
            EXPECT_DOUBLE_EQ(t.gAlicIVA, 21);
            EXPECT_DOUBLE_EQ(t.gAlicIvaRec, 10.5);
            EXPECT_EQ(t.mTotal, Currency());
            EXPECT_TRUE(SeDetiene([] { clsTotales otro; }));
            EXPECT_EQ(pantalla.boxes().size(), 2u) << pantalla.boxLines().join(u'\n').toStdString();
        }
    }
}

} // namespace

namespace {

// Every statement that holds `texto` (ignoring case) fails with a lock
// time-out while this stands.
class FallanLasQueNombran {
public:
    FallanLasQueNombran(ADODB::Connection& cn, const QString& texto)
        : m_observa(cn.StatementObserver(), [this, &cn, texto](const QString& sql) {
              if (!sql.contains(texto, Qt::CaseInsensitive)) return;
              ++vistas;
              cn.NextStatementFailure() =
                  ADODB::Error{ADODB::E_FAIL, QStringLiteral("Lock request time out period exceeded."),
                               QStringLiteral("HYT00"), 1222, {}};
          })
    {
    }
    int vistas = 0;

private:
    Sustituto<ADODB::Connection::Observer> m_observa;
};

// A read the silent total needs (the card surcharge account, a perception)
// fails after a document was totalled and the database moved: whatever the
// answer to its one box, ObtieneImporte hands out no total, neither the
// previous document's nor one without perceptions, and tells its caller that
// the totalling stopped.
TEST_F(Totalizar, UnaLecturaFallidaNoDaTotalSilencioso)
{
    window::HeadlessFlexGrid anterior, a, o;
    Llena(anterior, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
    Llena(a, ColsArticulos, {{{0, "A"}, {7, "2"}, {17, "1000"}, {33, "21"}}});
    Llena(o, ColsOtros, {{{0, "Recargo"}, {1, "0"}, {3, "43101"}}});
    for (const char* lectura : {"'CtaRecargo'", "V_Ta_Percepcion"}) {
        for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
            SCOPED_TRACE(testing::Message() << lectura << ", respuesta " << respuesta);
            clsTotales t;
            // The previous document: 1000 + 210 of VAT + 3 % and 2 % perceptions on 1000.
            ASSERT_EQ(t.ObtieneImporte(nullptr, &anterior, &o, QStringLiteral("1"), QStringLiteral("A"),
                                       QStringLiteral("2"), QStringLiteral("1")),
                      C("1260"));
            ASSERT_TRUE(t.mTotalizado);
            t.Inicializa();
            // The next document, on a database that moved: it reads them again.
            Configura(QStringLiteral("OtraClave"), QString::number(respuesta));
            auto pantalla = ScriptedUi::recording(respuesta);
            FallanLasQueNombran falla(*gDB().gCnn(), QString::fromLatin1(lectura));
            const Currency total = t.ObtieneImporte(nullptr, &a, &o, QStringLiteral("1"), QStringLiteral("A"),
                                                    QStringLiteral("2"), QStringLiteral("1"));
            ASSERT_GT(falla.vistas, 0);
            EXPECT_EQ(total, Currency());
            EXPECT_FALSE(t.mTotalizado);
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        }
    }
}

TEST_F(Totalizar, ConComaDecimal)
{
    RegionalGuard ar(QStringLiteral("es_AR"));
    clsTotales t;
    window::HeadlessFlexGrid a;
    Llena(a, ColsArticulos, {{{0, "A"}, {7, "2"}, {17, "100,50"}, {33, "10,5"}}});
    // 201 + 21.105 = 222.105: half to the even cent.
    EXPECT_EQ(t.ObtieneImporte(nullptr, &a, nullptr, QStringLiteral("1"), QStringLiteral("A")),
              Currency::fromInvariantString(QStringLiteral("222.1")));
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("10,50"));
}

} // namespace

