// The chart of accounts' levels and bank accounts, the cheque checks and the
// payment-means accounts, on the embedded engine with the rules' own company
// (ast_fixture.sql).
#include "FallaSentencia.h"
#include "FixtureReglas.h"

#include "payments/ast.h"
#include "platform/runtime/OnError.h"
#include "platform/runtime/ui.h"
#include "platform/suite/ModErrores.h"
#include "platform/suite/VelmPrint2.h"

namespace {

// Turns a UTF-8 literal from the case tables into a QString.
QString Q(const char* s) { return QString::fromUtf8(s); }

// Text of the box shown when the bank title's length ends at no level of the chart; it is compared
// whole.
const QString kIncoherencia = QStringLiteral(
    "Incoherencia en la configuracion del Total de Digitos del Plan de Cuentas!, detectado al intentar asignar la "
    "cuenta Banco");

// Gives the chart six levels of 2, 2, 2, 2, 3 and 0 digits, with 1101 as the title of bank
// accounts and 1102 as the title of deferred ones.
class PlanCuentas : public FixtureReglas {
protected:
    void SetUp() override
    {
        FixtureReglas::SetUp();
        const char* claves[] = {"Digitos_Capitulo", "Digitos_SubCapitulo", "Digitos_Rubro",
                                "Digitos_SubRubro", "Digitos_Cuenta", "Digitos_SubCuenta"};
        const char* digitos[] = {"2", "2", "2", "2", "3", "0"};
        for (int i = 0; i < 6; ++i) Configurar(Q(claves[i]), Q(digitos[i]));
        Configurar(QStringLiteral("TituloBancos"), QStringLiteral("1101"));
        Configurar(QStringLiteral("TITULOBANCOSDIFERIDO"), QStringLiteral("1102"));
    }
    // Rewrites the bank title in the configuration table for the conversions that follow; the
    // values given here hold no quote.
    void Titulo(const QString& valor)
    {
        Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '") + valor
                 + QStringLiteral("' WHERE Clave = 'TituloBancos'"));
    }
    // Expects one critical box titled "Atención" with only OK, answered OK, so the conversion goes
    // on.
    void EsperaIncoherencia() { m_ui->expectBox(QStringLiteral("Atención"), kIncoherencia, ui::vbOK, ui::vbOKOnly + ui::vbCritical); }
};

// The digits per level, 2, 2, 2, 2, 3 and 0, sum to 11 in the seventh slot. Positions are running
// sums: 2, 4, 6, 8, 11, 11, 11. DigitosNivelBanco gives the digits of the level after the one the
// title ends: "1101" ends at 4, giving Rubro's 2; "11" ends at 2, giving SubCapitulo's 2;
// "11010101" ends at 8, giving Cuenta's 3.
TEST_F(PlanCuentas, NivelesYPosiciones)
{
    ast::LeerDigitosPlanCuentas();
    ast::LeerPosicionesPlanCuentas();
    EXPECT_EQ(ast::DigitosNivel(), (ast::TablaNiveles{2, 2, 2, 2, 3, 0, 11}));
    EXPECT_EQ(ast::PosicionNivel(), (ast::TablaNiveles{2, 4, 6, 8, 11, 11, 11}));
    EXPECT_EQ(ast::DigitosNivelBanco(QStringLiteral("1101")), 2);     // the Rubro level follows
    EXPECT_EQ(ast::DigitosNivelBanco(QStringLiteral("11")), 2);
    EXPECT_EQ(ast::DigitosNivelBanco(QStringLiteral("11010101")), 3);
}

// With no chequebook, bank 7 becomes the title plus 2 digits: 1101 + 07, or 1102 + 07 when
// deferred. Bank 5's chequebook names its own accounts. An account comes back only if some
// chequebook carries it, and empty otherwise. With esCuenta set, 77 is taken as an account and is
// found nowhere.
TEST_F(PlanCuentas, CuentaDeUnBanco)
{
    struct Caso { const char* valor; bool diferido; bool esCuenta; const char* cuenta; };
    const Caso casos[] = {
        {"7", false, false, "110107"},        // no chequebook: the title and the number in 2 digits
        {"7", true, false, "110207"},
        {"5", false, false, "110105"},        // the chequebook's accounts
        {"5", true, false, "110205"},
        {"110105", false, false, "110105"},   // an account a chequebook carries
        {"110205", false, false, "110205"},
        {"110199", false, false, ""},         // an account no chequebook carries
        {"77", false, true, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ast::ObtenerCuentaBanco(Q(c.valor), c.diferido, c.esCuenta), Q(c.cuenta)) << c.valor << " " << c.diferido;
}

// A chequebook account gives its bank id as stored, padded to four. Otherwise the digits after the
// title are the bank, without leading zeros: 110207 gives 7, 110120 gives 20.
TEST_F(PlanCuentas, BancoDeUnaCuenta)
{
    struct Caso { const char* cuenta; const char* banco; };
    const Caso casos[] = {
        {"110105", "   5"},   // the chequebook's bank, as stored
        {"110205", "   5"},
        {"110207", "7"},      // no chequebook: the number the code carries
        {"110120", "20"},
        {"7", "7"},           // already a bank number
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ast::ObtenerBancoDeCuenta(Q(c.cuenta)), Q(c.banco)) << c.cuenta;
    EXPECT_EQ(ast::ObtenerBancoDeCuenta(QVariant(7)), QStringLiteral("7"));
    // A bank number is not looked up.
    Enviadas();
    ast::ObtenerBancoDeCuenta(QStringLiteral("7"));
    EXPECT_TRUE(Enviadas().filter(QStringLiteral("V_TA_CTRL_CHEQUERAS")).isEmpty());
    ast::ObtenerBancoDeCuenta(QStringLiteral("110105"));
    // The two functions send differently spaced statements, which are compared character for
    // character. A bank number is looked up by IdBanco padded to four, "   7".
    EXPECT_EQ(Enviadas().last(), QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS Where CuentaBanco = '110105' or "
                                                "CuentaBancoDiferido =  '110105'"));
    ast::ObtenerCuentaBanco(QStringLiteral("110105"));
    EXPECT_EQ(Enviadas().last(), QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where CuentaBanco  = "
                                                "'110105' or CuentaBancoDiferido  = '110105' "));
    ast::ObtenerCuentaBanco(QStringLiteral("7"));
    EXPECT_EQ(Enviadas().last(),
              QStringLiteral("Select * from V_TA_CTRL_CHEQUERAS  with(nolock)  Where IdBanco  = '   7'"));
}

// A title whose length ends no level: one message per conversion, which
// goes on with 0 bank digits.
TEST_F(PlanCuentas, TituloIncoherente)
{
    struct Caso { const char* titulo; const char* cuenta; };
    const Caso casos[] = {{"110", "110"}, {"110101010", "110101010"}};
    for (const Caso& c : casos) {
        Titulo(Q(c.titulo));
        EsperaIncoherencia();
        EXPECT_EQ(ast::ObtenerCuentaBanco(QStringLiteral("7")), Q(c.cuenta)) << c.titulo;
        m_ui->verify();
    }
    // ObtenerBancoDeCuenta also shows the box once per call. 110105 is still found through its
    // chequebook, and "1101" comes back unchanged.
    Titulo(QStringLiteral("110"));
    EsperaIncoherencia();
    EXPECT_EQ(ast::ObtenerBancoDeCuenta(QStringLiteral("110105")), QStringLiteral("   5"));
    EsperaIncoherencia();
    EXPECT_EQ(ast::ObtenerBancoDeCuenta(QStringLiteral("1101")), QStringLiteral("1101"));
}

using Cheques = FixtureReglas;

// Bank 5 has series A from 1 to 50; bank 6 has series B from 101 to 150 and from 1 to 50. A number
// out of range shows a range of the series only when mostrar is set, and bank and series are
// trimmed. A series the bank lacks, or a bank with no chequebooks, shows its box even with mostrar
// unset.
TEST_F(Cheques, NumeroEnLasChequeras)
{
    const QString rangos = QStringLiteral("Rangos Habilitados: \r\nSerie: ");
    struct Caso { const char* banco; const char* serie; double numero; bool mostrar; bool valido; QString mensaje; };
    const Caso casos[] = {
        {"5", "A", 0, true, false, rangos + QStringLiteral("A Desde: 1 Hasta: 50")},
        {"5", "A", 1, true, true, {}},
        {"5", "A", 50, true, true, {}},
        {" 5 ", " A ", 51, true, false, rangos + QStringLiteral("A Desde: 1 Hasta: 50")},
        {"6", "B", 120, true, true, {}},
        {"6", "B", 75, true, false, rangos + QStringLiteral("B Desde: 101 Hasta: 150")},
        {"6", "B", 75, false, false, {}},
        // A series the bank does not have: its chequebooks, the last row first.
        {"6", "Z", 1, false, false,
         QStringLiteral("Chequeras Habilitadas:\r\nSerie: B Desde: 101 Hasta: 150\r\nSerie: B Desde: 1 Hasta: 50\r\n")},
        {"9", "A", 1, false, false, QStringLiteral("No hay Chequeras Habilitadas ")},
        // A crafted series is a series like any other.
        {"5", "x' OR 'a'='a", 999, true, false, QStringLiteral("Chequeras Habilitadas:\r\nSerie: A Desde: 1 Hasta: 50\r\n")},
        {"'", "'", 1, true, false, QStringLiteral("No hay Chequeras Habilitadas ")},
    };
    for (const Caso& c : casos) {
        // A box is expected only where the case has a message, and verify after each call checks
        // that case alone.
        if (!c.mensaje.isEmpty())
            m_ui->expectBox(QStringLiteral("Atención!"), c.mensaje, ui::vbOK, ui::vbOKOnly + ui::vbInformation);
        EXPECT_EQ(ast::ValidarNumeroChequera(Q(c.banco), Q(c.serie), c.numero, c.mostrar), c.valido)
            << c.banco << " " << c.serie << " " << c.numero;
        m_ui->verify();
    }
    const QStringList enviadas = Enviadas();
    // The bank is trimmed and padded to four characters, and the series goes in as a literal.
    EXPECT_EQ(enviadas.first(), QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '   5' "
                                               "and SERIE = 'A'"));
    // Quotes in the series are doubled, so the crafted text stays inside the literal.
    EXPECT_EQ(enviadas.filter(QStringLiteral("SERIE = 'x'' OR ''a''=''a'")).size(), 1);
    // Bank 9 is read twice: the series lookup finds nothing, then a second statement looks for the
    // bank's chequebooks.
    EXPECT_EQ(enviadas.filter(QStringLiteral("Where IDBANCO = '   9'")).size(), 2);
    // A quote given as bank is padded to "   '" and then doubled.
    EXPECT_TRUE(enviadas.contains(QStringLiteral("SELECT * FROM V_TA_CTRL_CHEQUERAS  with(nolock)  Where IDBANCO = '   '''")));
}

// Bank 5 has several rows for cheque 1000 and one for 2000. A matching amount picks its row, while
// zero or an unmatched amount falls back to the first row. The cheque number may be text, padded
// with blanks, or an int.
TEST_F(Cheques, ChequeEnCartera)
{
    struct Caso { const char* banco; QVariant numero; const char* importe; bool hallado; const char* importeFila; };
    const Caso casos[] = {
        {"5", QStringLiteral("1000"), "200", true, "200"},   // several: the one of the amount
        {"5", 1000, "0", true, "100"},                       // no amount: the first
        {"5", QStringLiteral(" 1000 "), "999", true, "100"}, // no such amount: back to the first
        {"5", QStringLiteral("2000"), "999", true, "50"},
        {"5", QStringLiteral("3000"), "0", false, ""},
        {"'", QStringLiteral("'"), "0", false, ""},
    };
    for (const Caso& c : casos) {
        ADODB::RecordsetPtr rs;
        const bool hallado = ast::BuscarChequeEnCartera(Q(c.banco), c.numero, rs,
                                                        Currency::fromInvariantString(Q(c.importe)));
        // ASSERT ends the test when the result differs, so a row that was not found is never read.
        ASSERT_EQ(hallado, c.hallado) << c.banco << " " << c.numero.toString().toStdString();
        if (hallado) {
            EXPECT_EQ(gUtil().ValorMoneda(gUtil().TextoCampo(rs->Fields()["Importe"])),
                      Currency::fromInvariantString(Q(c.importeFila)));
            EXPECT_FALSE(rs->Fields()["Clearing"].IsNull());
        }
        // Each recordset is closed, whether a row was found or not.
        gDB().CierraRecordset(rs);
    }
    const QStringList enviadas = Enviadas();
    EXPECT_EQ(enviadas.first(), QStringLiteral("SELECT * FROM V_ChequesEnCartera Where IdBanco = '   5' and "
                                               "NroComprobanteBancario = '1000'"));
    EXPECT_EQ(enviadas.last(), QStringLiteral("SELECT * FROM V_ChequesEnCartera Where IdBanco = '   ''' and "
                                              "NroComprobanteBancario = ''''"));
}

// The account is trimmed, and the number may be text or an int. A quoted input finds nothing.
TEST_F(Cheques, ChequeFirmado)
{
    EXPECT_TRUE(ast::ExisteChequeFirmado(QStringLiteral("110205"), QStringLiteral("77")));
    EXPECT_TRUE(ast::ExisteChequeFirmado(QStringLiteral(" 110205 "), 77));
    EXPECT_FALSE(ast::ExisteChequeFirmado(QStringLiteral("110205"), QStringLiteral("78")));
    EXPECT_FALSE(ast::ExisteChequeFirmado(QStringLiteral("' OR ''='"), QStringLiteral("' OR ''='")));
    EXPECT_EQ(Enviadas().first(), QStringLiteral("SELECT * FROM V_ChequesFirmados  with(nolock)  Where CUENTA = '110205' "
                                                 "and NroComprobanteBancario = '77'"));
}

using MediosDePago = FixtureReglas;

// descripcion starts as "antes" to show when a rule writes it. EF and RT are both accepted
// although their stored means differ in case and blanks, as the comments on them note. An optional
// code that matches nothing is tried as an account code. A rejected account is still described.
// When nothing is found, the cash rule clears descripcion, while the cheque and card rules leave
// it.
TEST_F(MediosDePago, CuentasComoMedioDePago)
{
    enum Regla { Efectivo, Cheque, Tarjeta };
    struct Caso { Regla regla; const char* opcional; const char* cuenta; bool acepta; const char* descripcion; };
    const Caso casos[] = {
        {Efectivo, "EF", "", true, "Caja pesos"},            // "ef"
        {Efectivo, "RT", "", true, "Retenciones"},           // " EF "
        {Efectivo, "", "1.1.02", true, "Retenciones"},
        {Efectivo, "XX", "1.1.01", true, "Caja pesos"},      // the account code first
        {Efectivo, "1.1.01", "", true, "Caja pesos"},        // no such optional code: by code
        {Efectivo, "CH", "", false, "Cheques de terceros"},  // rejected, described
        {Efectivo, "", "", false, ""},
        {Efectivo, "ZZ", "", false, ""},
        {Efectivo, "E'F", "", false, ""},
        {Cheque, "CH", "", true, "Cheques de terceros"},
        {Cheque, "BN", "", true, "Banco Nacion"},
        {Cheque, "", "1.1.03", true, "Cheques de terceros"},
        {Cheque, "EF", "", false, "Caja pesos"},
        {Cheque, "ZZ", "", false, "antes"},                  // not found: untouched
        {Cheque, "", "1'1", false, "antes"},
        {Tarjeta, "TC", "", true, "Tarjeta de credito"},
        {Tarjeta, "", "1.1.05", true, "Tarjeta de credito"},
        {Tarjeta, "EF", "", false, "Caja pesos"},
        {Tarjeta, "", "", false, "antes"},
        {Tarjeta, "T'C", "", false, "antes"},
    };
    for (const Caso& c : casos) {
        QString descripcion = QStringLiteral("antes");
        bool acepta = false;
        switch (c.regla) {
        case Efectivo: acepta = ast::ValidarCuentaEfectivo(Q(c.opcional), descripcion, Q(c.cuenta)); break;
        case Cheque: acepta = ast::ValidarCuentaCheque(Q(c.opcional), descripcion, Q(c.cuenta)); break;
        case Tarjeta: acepta = ast::ValidarCuentaTarjeta(Q(c.opcional), descripcion, Q(c.cuenta)); break;
        }
        EXPECT_EQ(acepta, c.acepta) << c.regla << " " << c.opcional << " " << c.cuenta;
        EXPECT_EQ(descripcion, Q(c.descripcion)) << c.regla << " " << c.opcional << " " << c.cuenta;
    }
    // The quoted optional code reaches a statement with its quote doubled.
    EXPECT_TRUE(Enviadas().filter(QStringLiteral("'E''F'")).size() >= 1);
}

// BN decides over the given account and replaces it with 1.1.04, and a padded account is trimmed.
// CH is rejected, yet cuenta becomes 1.1.03 and is described. Nothing found leaves both outputs as
// they were.
TEST_F(MediosDePago, CuentaDeBanco)
{
    struct Caso { const char* opcional; const char* cuenta; bool acepta; const char* cuentaSale; const char* descripcion; };
    const Caso casos[] = {
        {"BN", "1.1.03", true, "1.1.04", "Banco Nacion"},          // the optional code decides
        {"", " 1.1.04 ", true, "1.1.04", "Banco Nacion"},
        {"CH", "", false, "1.1.03", "Cheques de terceros"},        // a cheque account, not a bank's
        {"", "", false, "", "antes"},
        {"B'N", "x", false, "x", "antes"},
    };
    for (const Caso& c : casos) {
        QString cuenta = Q(c.cuenta), descripcion = QStringLiteral("antes");
        EXPECT_EQ(ast::ValidarCuentaBanco(Q(c.opcional), cuenta, QStringLiteral("sin uso"), descripcion), c.acepta)
            << c.opcional << " " << c.cuenta;
        EXPECT_EQ(cuenta, Q(c.cuentaSale)) << c.opcional;
        EXPECT_EQ(descripcion, Q(c.descripcion)) << c.opcional;
    }
}

// A code that is only blanks is no code, for either code of every rule: it
// never finds an account that has none ("Caja sin codigo"), and the account
// the caller gave stays.
TEST_F(MediosDePago, CodigoEnBlancoNoEsCodigo)
{
    enum Regla { Efectivo, Cheque, Tarjeta, Banco };
    struct Caso {
        Regla regla; const char* opcional; const char* cuenta; bool acepta; const char* descripcion; const char* cuentaSale;
    };
    // Blank optional codes fall through to the account, and blank accounts stay in cuenta as
    // given. Only the bank rule rewrites cuenta, to 1.1.04 for BN. The cash rule clears
    // descripcion when nothing is found; the others leave "antes".
    const Caso casos[] = {
        {Efectivo, "", "", false, "", ""},
        {Efectivo, "  ", "", false, "", ""},
        {Efectivo, "", "  ", false, "", "  "},
        {Efectivo, "EF", "  ", true, "Caja pesos", "  "},
        {Efectivo, "  ", "1.1.02", true, "Retenciones", "1.1.02"},
        {Cheque, "  ", "", false, "antes", ""},
        {Cheque, "", "  ", false, "antes", "  "},
        {Cheque, "CH", "  ", true, "Cheques de terceros", "  "},
        {Cheque, "  ", "1.1.03", true, "Cheques de terceros", "1.1.03"},
        {Tarjeta, "  ", "", false, "antes", ""},
        {Tarjeta, "", "  ", false, "antes", "  "},
        {Tarjeta, "TC", "  ", true, "Tarjeta de credito", "  "},
        {Tarjeta, "  ", "1.1.05", true, "Tarjeta de credito", "1.1.05"},
        {Banco, "", "", false, "antes", ""},
        {Banco, "  ", "", false, "antes", ""},
        {Banco, "", "  ", false, "antes", "  "},
        {Banco, "  ", "1.1.04", true, "Banco Nacion", "1.1.04"},
        {Banco, "BN", "  ", true, "Banco Nacion", "1.1.04"},
    };
    for (const Caso& c : casos) {
        // Labels every failure of this pass with the rule and both codes, in brackets so that
        // blanks show.
        SCOPED_TRACE(testing::Message() << c.regla << " [" << c.opcional << "] [" << c.cuenta << "]");
        QString descripcion = QStringLiteral("antes"), cuenta = Q(c.cuenta);
        bool acepta = false;
        switch (c.regla) {
        case Efectivo: acepta = ast::ValidarCuentaEfectivo(Q(c.opcional), descripcion, cuenta); break;
        case Cheque: acepta = ast::ValidarCuentaCheque(Q(c.opcional), descripcion, cuenta); break;
        case Tarjeta: acepta = ast::ValidarCuentaTarjeta(Q(c.opcional), descripcion, cuenta); break;
        case Banco: acepta = ast::ValidarCuentaBanco(Q(c.opcional), cuenta, {}, descripcion); break;
        }
        EXPECT_EQ(acepta, c.acepta);
        EXPECT_EQ(descripcion, Q(c.descripcion));
        EXPECT_EQ(cuenta, Q(c.cuentaSale));
    }
}

// A statement of an account rule that fails (a lock time-out) is told once,
// by the step that failed, whatever the answer: the rule does not read the
// recordset that never opened, nor hands its caller a second failure to tell.
TEST_F(PlanCuentas, CadaSentenciaQueFallaSeInformaUnaVez)
{
    Ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = 'TJ' WHERE Codigo = '1.1.05'"));
    // Each entry names a rule and runs it with fixed arguments that lead to a statement. Bank 5,
    // chequebook account 110105 and cheque 1000 are fixture rows.
    const std::pair<const char*, std::function<void()>> reglas[] = {
        {"Efectivo por codigo opcional", [] { QString d; ast::ValidarCuentaEfectivo(QStringLiteral("EF"), d, {}); }},
        {"Efectivo por cuenta", [] { QString d; ast::ValidarCuentaEfectivo({}, d, QStringLiteral("1.1.01")); }},
        {"Banco", [] { QString d, c; ast::ValidarCuentaBanco(QStringLiteral("BN"), c, {}, d); }},
        {"Cheque", [] { QString d; ast::ValidarCuentaCheque(QStringLiteral("CH"), d, {}); }},
        {"Tarjeta", [] { QString d; ast::ValidarCuentaTarjeta(QStringLiteral("TC"), d, {}); }},
        {"Lista", [] { QString a, b; ast::ListarCuentasMedioDePago(a, b); }},
        {"Cuenta de banco", [] { ast::ObtenerCuentaBanco(QStringLiteral("5")); }},
        {"Cuenta de banco diferido", [] { ast::ObtenerCuentaBanco(QStringLiteral("5"), true); }},
        {"Cuenta de chequera", [] { ast::ObtenerCuentaBanco(QStringLiteral("110105")); }},
        {"Banco de cuenta", [] { ast::ObtenerBancoDeCuenta(QStringLiteral("110105")); }},
        {"Chequera", [] { ast::ValidarNumeroChequera(QStringLiteral("5"), QStringLiteral("A"), 1, true); }},
        {"Cheque firmado", [] { ast::ExisteChequeFirmado(QStringLiteral("110205"), QStringLiteral("77")); }},
        {"Cheque en cartera",
         [] {
             ADODB::RecordsetPtr rs;
             ast::BuscarChequeEnCartera(QStringLiteral("5"), QStringLiteral("1000"), rs, Currency::fromUnits(200));
             // After a failure rs may never have been opened, so it is closed only when set.
             if (rs) gDB().CierraRecordset(rs);
         }},
    };
    for (const auto& [nombre, regla] : reglas) {
        // Each rule runs once answering Ignore and once answering Abort.
        for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
            SCOPED_TRACE(nombre);
            // The rules hand their failures to the caller, which tells them.
            CadaSentenciaFallaConUnaCaja(gDB().gCnn(), respuesta, [&regla] {
                // The rule runs inside OnError::Run under the name "Llamador" with
                // ManejoDeErroresRutina, so that handler is the one that reports the failure.
                OnError::Run(QStringLiteral("Llamador"), ManejoDeErroresRutina, {regla});
            });
        }
    }
}

// A payment-means rule whose read of the account fails answers nothing: not
// "not this means" (which would let a cheque row through without its due
// date), nor what another lookup found; its caller leaves after the one box.
TEST_F(PlanCuentas, UnaLecturaFallidaNoEsUnaRespuesta)
{
    // Each entry returns the rule's answer, so a value returned despite the failure would be seen.
    const std::pair<const char*, std::function<bool()>> reglas[] = {
        {"Efectivo", [] { QString d; return ast::ValidarCuentaEfectivo(QStringLiteral("EF"), d, {}); }},
        {"Banco", [] { QString d, c; return ast::ValidarCuentaBanco(QStringLiteral("BN"), c, {}, d); }},
        {"Cheque", [] { QString d; return ast::ValidarCuentaCheque(QStringLiteral("CH"), d, {}); }},
        {"Tarjeta", [] { QString d; return ast::ValidarCuentaTarjeta(QStringLiteral("TC"), d, {}); }},
    };
    for (const auto& [nombre, regla] : reglas) {
        for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
            SCOPED_TRACE(testing::Message() << nombre << ", respuesta " << respuesta);
            auto pantalla = ScriptedUi::recording(respuesta);
            // Statements on ma_cuentas fail while falla lives.
            FallaSentencia falla(gDB().gCnn(), QStringLiteral("ma_cuentas"));
            bool respondio = false;
            // completo and respondio both false show that the failure left the body before the
            // rule returned, whichever answer was given.
            const bool completo = OnError::Run(QStringLiteral("Llamador"), ManejoDeErroresRutina, {[&] {
                regla();
                respondio = true;
            }});
            // Without the injected failure the checks below would prove nothing, so the test stops
            // here.
            ASSERT_TRUE(falla.fallo());
            EXPECT_FALSE(completo);
            EXPECT_FALSE(respondio);
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        }
    }
}

TEST_F(MediosDePago, ListaDeCuentas)
{
    QString display = QStringLiteral("x"), codigos = QStringLiteral("x");
    // The list starts with " , " and joins the optional codes with " , " in CodigoOpcional order.
    // display holds one "code: description" line per account, each ending in CR LF, and codigos
    // holds the account codes in the same order. Both outputs are overwritten, not appended to
    // "x".
    EXPECT_EQ(ast::ListarCuentasMedioDePago(display, codigos), QStringLiteral(" , BN , CF , CH , EF , RT , TC"));
    EXPECT_EQ(display, QStringLiteral("BN: Banco Nacion\r\nCF: Caja reservada\r\nCH: Cheques de terceros\r\nEF: Caja "
                                      "pesos\r\nRT: Retenciones\r\nTC: Tarjeta de credito\r\n"));
    EXPECT_EQ(codigos, QStringLiteral(" , 1.1.04 , 1.1.07 , 1.1.03 , 1.1.01 , 1.1.02 , 1.1.05"));
    EXPECT_EQ(Enviadas().last(), QStringLiteral("Select Codigo,CodigoOpcional,Descripcion from ma_cuentas where "
                                                "(MedioDePago is not null AND MEDIODEPAGO <> '') order by CodigoOpcional"));

    // With no account marked as a means, all three results are empty.
    Ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = ''"));
    EXPECT_EQ(ast::ListarCuentasMedioDePago(display, codigos), QString());
    EXPECT_TRUE(display.isEmpty());
    EXPECT_TRUE(codigos.isEmpty());
}

// A user who is not an administrator sees only the accounts that are not
// confidential.
TEST_F(MediosDePago, UsuarioNoAdministrador)
{
    // Both substitutions last for the whole test: not an administrator, with confidentiality on.
    // CF is then rejected and descripcion stays empty, EF still passes, CF drops out of the list,
    // and the statements go through SS_MA_CUENTAS.
    Sustituto admin(gDB().gEsAdmin, false);
    Sustituto confidencial(DB_Dll::Confidencialidad(), [] { return true; });
    QString descripcion;
    EXPECT_FALSE(ast::ValidarCuentaEfectivo(QStringLiteral("CF"), descripcion, {}));
    EXPECT_TRUE(descripcion.isEmpty());
    EXPECT_TRUE(ast::ValidarCuentaEfectivo(QStringLiteral("EF"), descripcion, {}));
    QString display, codigos;
    EXPECT_EQ(ast::ListarCuentasMedioDePago(display, codigos), QStringLiteral(" , BN , CH , EF , RT , TC"));
    EXPECT_FALSE(Enviadas().filter(QStringLiteral("SS_MA_CUENTAS")).isEmpty());
}

// Bank numbers and accounts with a quote reach the statements as literals.
TEST_F(PlanCuentas, ComillasEnBancosYCuentas)
{
    // A quote given as bank is padded to four and then doubled. Quotes inside accounts are doubled
    // in both statement forms.
    ast::ObtenerCuentaBanco(QStringLiteral("'"));
    ast::ObtenerCuentaBanco(QStringLiteral("11'0101"));
    ast::ObtenerBancoDeCuenta(QStringLiteral("11'0"));
    const QStringList enviadas = Enviadas();
    EXPECT_EQ(enviadas.filter(QStringLiteral("Where IdBanco  = '   '''")).size(), 1);
    EXPECT_EQ(enviadas.filter(QStringLiteral("Where CuentaBanco  = '11''0101'")).size(), 1);
    EXPECT_EQ(enviadas.filter(QStringLiteral("Where CuentaBanco = '11''0' or CuentaBancoDiferido =  '11''0'")).size(), 1);
}

} // namespace
