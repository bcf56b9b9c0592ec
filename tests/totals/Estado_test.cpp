// The engine's configuration: VAT rates by the company's condition and the
// program, the offer price class, the final-price flags and the reset.
#include "BaseTotales.h"
#include "totals/clsTotales.h"

namespace {

class Estado : public BaseTotales {};

struct CasoCondicion {
    const char* condIvaEmpresa;   // nullptr: no key
    const char* condIva;          // nullptr: no key
    const char* programa;
    bool esProveedores;           // set before Inicializa
    double iva, recargo;
};

TEST_F(Estado, LasTasasSiguenLaCondicionDeLaEmpresaYElPrograma)
{
    const CasoCondicion casos[] = {
        {"5", nullptr, "morvanu", false, 0, 0},
        {"7", nullptr, "morvanu", false, 0, 0},
        {"5.0", nullptr, "morvanu", false, 0, 0},
        {"6", nullptr, "morvanu", false, 21, 10.5},
        {"RI", nullptr, "morvanu", false, 21, 10.5},   // the sample's: not a number, no "CONDIVA": 1
        {"5", nullptr, "Brisca", false, 21, 10.5},     // the purchases program buys with VAT
        {"5", nullptr, "brisca", false, 21, 10.5},
        {"5", nullptr, "morvanu", true, 21, 10.5},     // a purchase document
        {nullptr, "5", "morvanu", false, 0, 0},        // "CONDIVA" alone counts, as at start-up
        {"RI", "7", "morvanu", false, 0, 0},
        {"6", "5", "morvanu", false, 21, 10.5},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << (c.condIvaEmpresa ? c.condIvaEmpresa : "-") << " / "
                                        << (c.condIva ? c.condIva : "-") << " / " << c.programa);
        // Both keys are cleared on every row, so a key written for one row never carries into the
        // next.
        Quita(QStringLiteral("CONDIVAEMPRESA"));
        Quita(QStringLiteral("CONDIVA"));
        if (c.condIvaEmpresa) Configura(QStringLiteral("CONDIVAEMPRESA"), QString::fromLatin1(c.condIvaEmpresa));
        if (c.condIva) Configura(QStringLiteral("CONDIVA"), QString::fromLatin1(c.condIva));
        Programa(QString::fromLatin1(c.programa));
        // The engine is built only after the keys and program are set, because construction is
        // when the rates are read; this holds for every row except the purchase ones.
        clsTotales t;
        // For a purchase, the flag must be set before Inicializa, since only that call reads the
        // rates again with it in force.
        if (c.esProveedores) {
            EXPECT_EQ(t.gAlicIVA, 0);   // construction never knows the document is a purchase
            t.mEsProveedores = true;
            t.Inicializa();
        }
        EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva);
        EXPECT_DOUBLE_EQ(t.gAlicIvaRec, c.recargo);
    }
}

// With every configuration row deleted, the rates and flags fall back to zero, off or empty.
TEST_F(Estado, UnaConfiguracionVaciaDaTasasCeroYBanderasApagadas)
{
    Ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    clsTotales t;
    EXPECT_EQ(t.gAlicIVA, 0);
    EXPECT_EQ(t.gAlicIvaRec, 0);
    EXPECT_EQ(t.ClasePrecioOferta(), 0);
    EXPECT_FALSE(t.PreciosFinales());
    EXPECT_TRUE(t.MpNombreEfectivo.isEmpty());
    // Every VAT from the default rate is then 0.
    EXPECT_EQ(t.ImporteIVA(Currency::fromUnits(100)), 0);
    EXPECT_EQ(t.ImporteConIva(Currency::fromUnits(100), t.gAlicIVA), Currency::fromUnits(100));
}

TEST_F(Estado, ClaseDeOfertaYPreciosFinales)
{
    // Halves go to the even class: "2.5" reads as 2 and "3.5" as 4. Text that is not a number, or
    // is empty, gives 0.
    struct Caso { const char* clase; int esperada; } clases[] = {{"2.5", 2}, {"3.5", 4}, {"3", 3}, {"abc", 0}, {"", 0}};
    for (const auto& c : clases) {
        Configura(QStringLiteral("ClasePrecioOferta"), QString::fromLatin1(c.clase));
        // A new engine is built for each row, so it reads the key that was just written.
        EXPECT_EQ(clsTotales().ClasePrecioOferta(), c.esperada) << c.clase;
    }
    // "si" matches in any case, but the blank in "SI " makes it fail. A program whose name starts
    // with "Quenta", in any case, turns final prices on even with "NO", and "Brisca" keeps them
    // off even with "SI".
    struct CasoFinal { const char* valor; const char* programa; bool esperado; } finales[] = {
        {"si", "morvanu", true}, {"SI", "morvanu", true}, {"SI ", "morvanu", false}, {"NO", "morvanu", false},
        {"NO", "Quenta", true},  {"NO", "QUENTARO", true}, {"SI", "Brisca", false},  {"SI", "Quentas", true},
    };
    for (const auto& c : finales) {
        Configura(QStringLiteral("PreciosFinales"), QString::fromLatin1(c.valor));
        Programa(QString::fromLatin1(c.programa));
        EXPECT_EQ(clsTotales().PreciosFinales(), c.esperado) << c.valor << " " << c.programa;
    }
}

TEST_F(Estado, InicializaReleeLasTasasYCeraSoloLosImportesDelDocumento)
{
    clsTotales t;
    // Every field is given a non-zero value first, so the checks below show which ones Inicializa
    // clears and which it keeps.
    t.mDescuento = 5;
    t.mTotal = Currency::fromUnits(10);
    t.mTotalM3 = Currency::fromUnits(3);
    t.mRetencionGanancias = Currency::fromUnits(4);
    t.mCtaPercepcionesOTRAS = QStringLiteral("1101");
    t.MPorcMDescuento3 = 7;
    t.MImpMDescuento3 = Currency::fromUnits(8);
    t.mTotalCobrarComanda = Currency::fromUnits(9);
    t.mAlicIVA = QStringLiteral("21");
    t.mNetoGravado1CDto = Currency::fromUnits(11);
    // The rates are changed after the engine exists, so the values 10.5 and 5.25 can only come
    // from Inicializa reading them again.
    Configura(QStringLiteral("PIVA"), QStringLiteral("10.5"));
    Configura(QStringLiteral("PIVAREC"), QStringLiteral("5.25"));
    t.Inicializa();
    EXPECT_DOUBLE_EQ(t.gAlicIVA, 10.5);
    EXPECT_DOUBLE_EQ(t.gAlicIvaRec, 5.25);
    EXPECT_EQ(t.mDescuento, 0);
    EXPECT_EQ(t.mTotal, Currency());
    EXPECT_EQ(t.mTotalM3, Currency());
    EXPECT_EQ(t.mRetencionGanancias, Currency());
    EXPECT_TRUE(t.mCtaPercepcionesOTRAS.isEmpty());
    // The supplier's discounts were the previous document's.
    EXPECT_EQ(t.MPorcMDescuento3, 0);
    EXPECT_EQ(t.MImpMDescuento3, Currency());
    // mTotalCobrarComanda, mAlicIVA and mNetoGravado1CDto come through Inicializa untouched: 9,
    // "21" and 11.
    EXPECT_EQ(t.mTotalCobrarComanda, Currency::fromUnits(9));
    EXPECT_EQ(t.mAlicIVA, QStringLiteral("21"));
    EXPECT_EQ(t.mNetoGravado1CDto, Currency::fromUnits(11));
}

} // namespace
