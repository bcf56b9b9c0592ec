// Amount and VAT arithmetic: exact money, halves to even, overflow as error 6.
#include "BaseTotales.h"
#include "FallaSentencia.h"
#include "database/DB_Dll.h"
#include "platform/runtime/OnError.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/VBError.h"
#include "platform/runtime/regional.h"
#include "startup/ModGlobal.h"
#include "totals/clsTotales.h"
#include "totals/clsTotalesComun.h"

#include <limits>

namespace {

class Importes : public BaseTotales {};

Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

TEST_F(Importes, ConversionesEntreNetoYConIvaYDescuentos)
{
    clsTotales t;
    enum Op { ConIva, SinAlic, PorcDto, MenosDto };
    struct Caso { Op op; const char* importe; double tasa; const char* esperado; } casos[] = {
        {ConIva, "100", 21, "121"},        {SinAlic, "121", 21, "100"},        {SinAlic, "100", 21, "82.6446"},
        {PorcDto, "12.5", 10, "1.25"},     {MenosDto, "12.5", 10, "11.25"},    {PorcDto, "12.5", 0, "0"},
        {MenosDto, "12.5", 0, "12.5"},     {PorcDto, "0", 10, "0"},            {MenosDto, "100", -10, "110"},
        {PorcDto, "100", -10, "-10"},      {ConIva, "-100", 21, "-121"},
        // Halves go to the even ten-thousandth.
        {PorcDto, "0.0005", 50, "0.0002"}, {PorcDto, "0.0015", 50, "0.0008"}, {ConIva, "0.0005", 50, "0.0007"},
        {MenosDto, "0.0015", 50, "0.0007"},
        // Near a half the product decides, as the double it is (amount to
        // double, times the rate, over 100, times 10,000): 1.00005 is
        // 10000.500000000002 ten-thousandths and goes up, 0.00015 is
        // 1.4999999999999998 and goes down, 0.00035 is 3.4999999999999996.
        {ConIva, "10.0005", 10, "11.0006"}, {ConIva, "0.0015", 10, "0.0016"},  {PorcDto, "0.0003", 50, "0.0001"},
        {ConIva, "0.0055", 10, "0.006"},    {PorcDto, "2.0005", 10, "0.2001"}, {PorcDto, "1.0005", 10, "0.1"},
        {PorcDto, "0.0007", 50, "0.0003"},  {MenosDto, "0.0007", 50, "0.0004"}, {SinAlic, "0.0003", 100, "0.0001"},
    };
    for (const auto& c : casos) {
        const Currency importe = C(c.importe);
        Currency r;
        switch (c.op) {
        case ConIva: r = t.ImporteConIva(importe, c.tasa); break;
        case SinAlic: r = t.ImporteSinAlicIva(importe, c.tasa); break;
        case PorcDto: r = t.ImportePorcentajeDto(importe, c.tasa); break;
        case MenosDto: r = t.ImporteMenosPorcDto(importe, c.tasa); break;
        }
        EXPECT_EQ(r, C(c.esperado)) << c.op << " " << c.importe << " " << c.tasa;
    }
}

// A rate slot's text written from its amount is the text of its CStr, for
// the rates that take the short way and for those that do not.
TEST(TextoAlicuota, EsElTextoDeSuCStr)
{
    const float tasas[] = {0, 21, 10.5f, 27, 2.5f, 5, 0.25f, 0.0625f, 100, -21, 123456.75f, 999999, 3e8f,
                           2e9f, 10.55f, 3.3333f, 0.1f, 1e-7f, 1.00001f};
    const QString antes = gCantidadDecimales;
    for (const char* locale : {"es_AR", "C"})
        for (const char* configurados : {"2", "0", "4", "1"}) {
            RegionalGuard regional(QString::fromLatin1(locale));
            gCantidadDecimales = QString::fromLatin1(configurados);
            for (float a : tasas)
                EXPECT_EQ(totales::TextoAlicuota(a), FmtMoneda(vb::CStr(double(a)), DecimalesConfigurados, false))
                    << locale << " [" << configurados << "] " << a;
        }
    gCantidadDecimales = antes;
}

TEST_F(Importes, ElIvaQuedaEnDobleYLosErroresLleganAlLlamador)
{
    clsTotales t;
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C("0.0001"), 21), 0.000021);
    EXPECT_EQ(Currency::fromDouble(t.ImporteIVA(C("0.0001"), 21)), Currency());
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C("100")), 21);   // the default rate
    EXPECT_DOUBLE_EQ(t.ImporteIVA(C("100"), 10.5), 10.5);

    const Currency enorme = Currency::fromRaw(std::numeric_limits<qint64>::max() - 1);
    struct Caso { const char* que; std::function<void()> f; long numero; } casos[] = {
        {"ConIva", [&] { (void)t.ImporteConIva(enorme, 21); }, 6},
        {"PorcDto", [&] { (void)t.ImportePorcentajeDto(enorme, 200); }, 6},
        {"SinAlic -100", [&] { (void)t.ImporteSinAlicIva(C("10"), -100); }, 11},
    };
    for (const auto& c : casos) {
        try {
            c.f();
            ADD_FAILURE() << c.que;
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, c.numero) << c.que;
        }
    }
}

TEST_F(Importes, ElRecargoDeIvaSoloParaLasCondicionesDosYSeis)
{
    clsTotales t;
    struct Caso { const char* condicion; const char* alicuota; const char* esperado; } casos[] = {
        {"2", "0", "10.5"}, {"6", "0", "10.5"}, {"2", "5", "5"}, {"6", "2.5", "2.5"},
        // The condition as the document's totalling and the window take it:
        // blanks around the code aside.
        {"1", "0", "0"},   {"2 ", "0", "10.5"}, {"", "5", "0"}, {"RI", "5", "0"},
    };
    for (const auto& c : casos) {
        t.FrmMvVTotales().pCondicionIVA = QString::fromLatin1(c.condicion);
        EXPECT_EQ(t.ImporteIVAREC(C("100"), C(c.alicuota)), C(c.esperado)) << "'" << c.condicion << "'";
    }
}

TEST_F(Importes, ImportesSegunLaLetra)
{
    clsTotales t;
    struct Caso { const char* letra; bool exento, clienteExento; const char* sinIva; const char* conIva; } casos[] = {
        {"A", false, false, "121", "121"},   {"B", false, false, "100", "146.41"},
        {"b", false, false, "100", "146.41"}, {"C", false, false, "100", "121"},
        {"B", true, false, "121", "146.41"}, {"B", false, true, "121", "121"},
        {" B", false, false, "121", "121"},  // letters are not trimmed
    };
    for (const auto& c : casos) {
        QString letra = QString::fromLatin1(c.letra);
        EXPECT_EQ(t.ImporteSinIvaSegunLetra(C("121"), letra, c.exento, c.clienteExento), C(c.sinIva)) << c.letra;
        EXPECT_EQ(letra, QString::fromLatin1(c.letra));
        EXPECT_EQ(t.ImporteConIvaSegunLetra(C("121"), letra, c.exento, c.clienteExento), C(c.conIva)) << c.letra;
    }
    // With final prices the caller's letter becomes "B" and the VAT comes off.
    Configura(QStringLiteral("PreciosFinales"), QStringLiteral("SI"));
    clsTotales finales;
    QString letra = QStringLiteral("A");
    EXPECT_EQ(finales.ImporteSinIvaSegunLetra(C("121"), letra), C("100"));
    EXPECT_EQ(letra, QStringLiteral("B"));
    // The rates are read again on every call.
    Configura(QStringLiteral("PIVA"), QStringLiteral("10"));
    letra = QStringLiteral("B");
    EXPECT_EQ(finales.ImporteSinIvaSegunLetra(C("110"), letra), C("100"));
    EXPECT_DOUBLE_EQ(finales.gAlicIVA, 10);
}

// Each read of the rates behind a letter-B price fails in turn: the price
// is the net of the rate read (121 at 21 % is 100), or, when the rate could
// not be read, the caller keeps the price it had; never 121 priced at 0 %.
TEST_F(Importes, UnaAlicuotaQueNoSePudoLeerNoPrecia)
{
    clsTotales t;
    for (int respuesta : {int(ui::vbIgnore), int(ui::vbAbort)}) {
        Currency precio;
        CadaSentenciaFallaConUnaCaja(
            gDB().gCnn(), respuesta,
            [&] {
                precio = C("999");
                QString letra = QStringLiteral("B");
                OnError::Run(QStringLiteral("Llamador"),
                             [](const VBError& e, const QString& r) { return gUtil().DialogoError(e, 18, r); },
                             {[&] { precio = t.ImporteSinIvaSegunLetra(C("121"), letra); }});
            },
            [&](const FallaSentencia&) {
                EXPECT_TRUE(precio == C("100") || precio == C("999")) << precio.toDouble();
                // The rate read before stands for the lines priced meanwhile.
                EXPECT_DOUBLE_EQ(t.gAlicIVA, 21);
            },
            [&] { EXPECT_EQ(precio, C("100")); });
    }
}

TEST_F(Importes, PercepcionesRepartidasEntreLasLineasPositivas)
{
    clsTotales t;
    window::HeadlessFlexGrid s, a, o;
    Llena(s, ColsServicios, {{{0, "T"}, {4, "150"}}, {{0, "T"}, {4, "-10"}}});
    Llena(a, ColsArticulos, {{{0, "A"}, {15, "20"}}, {{0, "B"}, {15, "0"}}});
    Llena(o, ColsOtros, {{{0, "F"}, {2, "12.10"}}});
    EXPECT_EQ(t.ImporteProporcionalPercep(&s, &a, &o), Currency());   // nothing to spread
    t.mPercepcionIVA = C("6");
    t.mPercepcionIBrutos = C("3");
    t.mRetencionGanancias = C("1");
    EXPECT_EQ(t.ImporteProporcionalPercep(&s, &a, &o), C("3.3333"));
    EXPECT_EQ(t.ImporteProporcionalPercep(&s, nullptr, nullptr), C("10"));
    window::HeadlessFlexGrid vacia;
    Llena(vacia, ColsOtros, {{{0, "F"}, {2, "-5"}}});
    EXPECT_EQ(t.ImporteProporcionalPercep(nullptr, nullptr, &vacia), Currency());
}

TEST_F(Importes, ElImporteEnLaBarraDeEstadoYEnLaEtiqueta)
{
    clsTotales t;
    t.mTotalM3 = C("1.5");
    t.mTotalKG = C("2");
    QList<clsTotales::Panel> barra{{QStringLiteral("m3"), {}}, {QStringLiteral("X"), QStringLiteral("x")},
                                   {QStringLiteral("KG"), {}}};
    clsTotales::Etiqueta etiqueta;
    t.MuestraImporte(QStringLiteral("1234.5"), &barra, &etiqueta);
    EXPECT_EQ(barra[0].Text, QStringLiteral("M3: 1.50"));
    EXPECT_EQ(barra[1].Text, QStringLiteral("x"));
    EXPECT_EQ(barra[2].Text, QStringLiteral("1234.50"));   // the last panel shows the amount, not the KG
    EXPECT_EQ(etiqueta.Caption, QStringLiteral("1,234.50"));
    t.MuestraImporte(QStringLiteral("1"));   // neither: nothing happens
}

} // namespace

#include "totals/clsTotalesComun.h"

namespace {

// The engine reads empty cells, plain whole numbers and "h:mm" durations
// itself; every text reads as the shared conversions read it.
TEST(LecturaDeCeldas, IgualQueLasConversionesCompartidas)
{
    const char* textos[] = {"", "  ", "0", "21", " 7 ", "10.5", "10,5", "1,234.5", "1.234,5", "abc", "12abc",
                            "-3", "+4", "999999999", "1234567890", "0021", "$5", "5-"};
    const char* duraciones[] = {"1:30", "2", "0:00", "25:10", "1:5", "1:75", ":30", "", " 1:30", "1:30 ", "1:3a",
                                "10", "1.5", "0:59"};
    for (const char* local : {"C", "es_AR"}) {
        RegionalGuard r{QString::fromLatin1(local)};
        for (const char* t : textos) {
            const QString s = QString::fromLatin1(t);
            EXPECT_EQ(totales::VM(s), gUtil().ValorMoneda(s)) << local << " '" << t << "'";
            EXPECT_EQ(totales::VD(s), gUtil().ValorDoble(s)) << local << " '" << t << "'";
        }
        for (const char* t : duraciones) {
            const QString s = QString::fromLatin1(t);
            EXPECT_EQ(totales::Minutos(s), HoraAMinutos(s, QStringLiteral("HHHH"), QStringLiteral("MM"), true))
                << local << " '" << t << "'";
        }
    }
}

} // namespace
