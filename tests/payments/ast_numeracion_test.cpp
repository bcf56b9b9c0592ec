// The voucher letter, the voucher book choice and the next-number proposal,
// on the embedded engine with the rules' own company (ast_fixture.sql).
#include "FallaSentencia.h"
#include "FixtureReglas.h"

#include "payments/ast.h"
#include "platform/runtime/ui.h"

namespace {

// Converts a UTF-8 literal to QString, so the case tables below can stay plain char pointers.
QString Q(const char* s) { return QString::fromUtf8(s); }

// The cases trace the letter from the company's and the customer's codes. Company "1" gives A for
// customers "1", "2" or empty, and B for "3" or "5". Company "2", "6" or empty gives C. The padded
// pair " 1"/"3 " still gives B, the same as "1"/"3".
TEST(LetraComprobante, DeLasCondicionesDeIva)
{
    struct Caso { const char* empresa; const char* cliente; const char* letra; };
    const Caso casos[] = {
        {"1", "1", "A"}, {"1", "2", "A"}, {"1", "3", "B"}, {"1", "5", "B"}, {"1", "", "A"},
        {"2", "1", "C"}, {"6", "3", "C"}, {"", "1", "C"}, {" 1", "3 ", "B"},
    };
    // The failure message names both inputs, so a wrong row of the table can be told apart.
    for (const Caso& c : casos)
        EXPECT_EQ(ast::DeterminarLetraComprobante(Q(c.empresa), Q(c.cliente)), Q(c.letra)) << c.empresa << "/" << c.cliente;
}

using Talonarios = FixtureReglas;

// The walk over the books of a type, from the caller's (or the user's) branch
// and letter, business unit and reference date.
TEST_F(Talonarios, EligeElTalonarioDelTipo)
{
    // The first six fields are the inputs (logged user, type, branch, letter, unit, reference
    // date). The other five are what the walk must leave in the out-parameters.
    struct Caso {
        const char* usuario; const char* tipo; const char* sucursal; const char* letra; const char* unidad; const char* fecha;
        const char* sucursalSale; const char* numeroSale; const char* letraSale; bool modifica; const char* hasta;
    };
    // Cases share the fixture's books, read from the fixture company. "*2" behaves as "2". "*A"
    // restricts the walk to books issuing A and keeps A. A bare "A" does not restrict it, and the
    // chosen book's letter B comes back. With no book for ZZ, the outputs are "1", "1", "X", false
    // and hasta stays "99999999".
    const Caso casos[] = {
        // The user's branch 2 and letter B: only the books of branch 2.
        {"CAJERO", "FC", "", "", "", "", "0002", "00000040", "B", true, "00000200"},
        // No FC book of branch 7: every book is read and none numbers it.
        {"LEJOS", "FC", "", "", "", "", "0007", "", "B", false, "99999999"},
        // "0000" or no branch: neither the branch nor the letter of the user.
        {"SINSUC", "FC", "", "", "", "", "0001", "00000010", "A", false, "00000100"},
        {"SOLOLETRA", "FC", "", "", "", "", "0001", "00000010", "A", false, "00000100"},
        // A branch given: FC skips the books of other branches; RC takes the book's.
        {"ADMIN", "FC", "2", "", "", "", "0002", "00000030", "A", true, "00000100"},
        {"ADMIN", "FC", "*2", "", "", "", "0002", "00000030", "A", true, "00000100"},
        {"ADMIN", "RC", "9", "", "", "", "0004", "00000123", "A", true, "00001000"},
        // A marked letter reads only the books that issue it.
        {"ADMIN", "LT", "", "*A", "", "", "0001", "00000012", "A", true, "00000100"},
        {"ADMIN", "LT", "", "A", "", "", "0001", "00000011", "B", true, "00000100"},
        // No book at all.
        {"ADMIN", "ZZ", "5", "B", "", "", "1", "1", "X", false, "99999999"},
        // Expired books are passed over only against a reference date.
        {"ADMIN", "EX", "", "", "", "2026-06-01", "0001", "00000006", "A", true, "00000100"},
        {"ADMIN", "EX", "", "", "", "2026-01-15", "0001", "00000005", "A", true, "00000100"},
        {"ADMIN", "EX", "", "", "", "", "0001", "00000005", "A", true, "00000100"},
        // The unit's own books and those of every unit; else every book of the type.
        {"ADMIN", "UN", "", "", "6", "", "0001", "00000006", "A", true, "00000100"},
        {"ADMIN", "UN", "", "", "9", "", "0001", "00000005", "A", true, "00000100"},
        {"ADMIN", "UN", "", "", "", "", "0001", "00000005", "A", true, "00000100"},
        // The last number 0 starts the book at 1.
        {"ADMIN", "CERO", "", "", "", "", "0001", "00000001", "A", true, "00001000"},
        // NC takes the letter of the book; OT keeps its own.
        {"ADMIN", "NC", "0001", "A", "", "", "0003", "00000007", "B", true, "00000100"},
        {"ADMIN", "OT", "1", "A", "", "", "0001", "00000003", "A", true, "00000100"},
    };
    for (const Caso& c : casos) {
        // Sets the logged user for this iteration only, since the FC cases take their branch and
        // letter from that user's row.
        Sustituto usuario(gUsuarioLogeado, Q(c.usuario));
        // sucursal and letra are in/out: their case values are inputs and the walk overwrites
        // them. hasta is preset, so a case that expects "99999999" covers both the untouched value
        // and the same value written back.
        QString sucursal = Q(c.sucursal), numero, letra = Q(c.letra), hasta = QStringLiteral("99999999");
        bool modifica = false;
        // Every value the walk chooses comes back through the reference parameters; the call
        // returns nothing.
        ast::ElegirTalonario(Q(c.tipo), sucursal, numero, letra, modifica, Q(c.fecha), Q(c.unidad), hasta);
        // The trace joins every input of the case, so a failure names the exact row.
        const std::string que = std::string(c.usuario) + " " + c.tipo + " " + c.sucursal + " " + c.letra + " " + c.unidad
            + " " + c.fecha;
        EXPECT_EQ(sucursal, Q(c.sucursalSale)) << que;
        EXPECT_EQ(numero, Q(c.numeroSale)) << que;
        EXPECT_EQ(letra, Q(c.letraSale)) << que;
        EXPECT_EQ(modifica, c.modifica) << que;
        EXPECT_EQ(hasta, Q(c.hasta)) << que;
    }
}

// The same user is logged for both types. Only FC reads its row, so RC must send no statement on
// TA_Usuarios.
TEST_F(Talonarios, SoloLosTiposDeVentaLeenLosDatosDelUsuario)
{
    Sustituto usuario(gUsuarioLogeado, QStringLiteral("CAJERO"));
    for (const char* tipo : {"RC", "FC"}) {
        QString sucursal, numero, letra, hasta;
        bool modifica = false;
        ast::ElegirTalonario(Q(tipo), sucursal, numero, letra, modifica, {}, {}, hasta);
        // Enviadas() is read once per type. The second read in SentenciasDeLosTalonarios holds
        // only the later statements, so each read covers just the call before it.
        const bool leyo = Enviadas().filter(QStringLiteral("TA_Usuarios")).size() == 1;
        EXPECT_EQ(leyo, QByteArray(tipo) == "FC") << tipo;
    }
}

// The books of AG all count as used up. The single expected box has an empty title and one OK
// button. The preset branch and number survive it, the letter becomes "A" and hasta is emptied.
TEST_F(Talonarios, TalonariosAgotadosPidenUnoNuevo)
{
    // No title of its own: the application's name.
    m_ui->expectBox(QString(),
                    QStringLiteral("Todos los talonarios del comprobante AG se encuentran utilizados, debe dar de alta un "
                                   "nuevo talonario para el comprobante AG"),
                    ui::vbOK, ui::vbOKOnly);
    // Non-empty values are preset so the test shows that the used-up path leaves branch and number
    // as they were.
    QString sucursal = QStringLiteral("0003"), numero = QStringLiteral("00000077"), letra, hasta;
    bool modifica = false;
    ast::ElegirTalonario(QStringLiteral("AG"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal, QStringLiteral("0003"));
    EXPECT_EQ(numero, QStringLiteral("00000077"));
    EXPECT_EQ(letra, QStringLiteral("A"));
    EXPECT_TRUE(hasta.isEmpty());
}

// The statements of the walk, with their blanks: the branch filter tried
// first, the unit's query and its fallback.
TEST_F(Talonarios, SentenciasDeLosTalonarios)
{
    // CAJERO's row gives branch "0002", which becomes the A_SUC_DEFAULT filter of both book
    // queries.
    Sustituto usuario(gUsuarioLogeado, QStringLiteral("CAJERO"));
    QString sucursal, numero, letra, hasta;
    bool modifica = false;
    ast::ElegirTalonario(QStringLiteral("FC"), sucursal, numero, letra, modifica, {}, {}, hasta);
    // The comparison is exact, doubled spaces included. The code is padded to four characters
    // ("FC" becomes "  FC"). The branch filter appears first without ORDER BY, then again with
    // ORDER BY TALONARIO.
    EXPECT_EQ(Enviadas(), QStringList({
        QStringLiteral("SELECT * FROM TA_Usuarios  with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='CAJERO'"),
        QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '  FC'  AND A_SUC_DEFAULT = '0002'"),
        QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = '  FC' AND A_SUC_DEFAULT = '0002' ORDER BY TALONARIO"),
    }));

    // The comma operator clears the branch and sets a marked letter in one statement. numero and
    // modifica carry over from the previous call.
    sucursal.clear(), letra = QStringLiteral("*A");
    // UN reads no user row, as RC did earlier. The unit "9" is padded to "   9" and ORed with
    // blank or null units. The marked letter becomes a LIKE filter. The fallback drops both and
    // keeps only the code.
    ast::ElegirTalonario(QStringLiteral("UN"), sucursal, numero, letra, modifica, {}, QStringLiteral("9"), hasta);
    EXPECT_EQ(Enviadas(), QStringList({
        QStringLiteral("SELECT * FROM V_TA_CPTE WHERE  CODIGO = '  UN' AND (UNEGOCIO = '   9' OR (UNEGOCIO = '' OR "
                       "UNEGOCIO is null) )  AND (LETRAs LIKE('%A%'))   ORDER BY TALONARIO"),
        QStringLiteral("SELECT * FROM V_TA_CPTE  WHERE CODIGO = '  UN' ORDER BY TALONARIO"),
    }));
}

// A letter whose columns the books do not carry fails the column read; the
// error routine's answer decides.
TEST_F(Talonarios, LetraSinColumnasVaALaRutinaDeErrores)
{
    // respuestas are queued in order for the boxes the walk raises; cajas is how many boxes must
    // appear.
    struct Caso { std::vector<int> respuestas; int cajas; const char* numero; const char* letra; };
    const Caso casos[] = {
        {{ui::vbAbort}, 1, "", "X"},                 // leaves with the values as they stand
        {{ui::vbRetry, ui::vbAbort}, 2, "", "X"},    // reads again, then leaves
        {{ui::vbIgnore, ui::vbOK}, 2, "", "X"},      // goes on: the book counts as used up
    };
    for (const Caso& c : casos) {
        // A fresh recording screen is used per case, so boxes() holds only this call's boxes.
        auto pantalla = ScriptedUi::recording(ui::vbAbort);
        for (int r : c.respuestas) pantalla.answers({r});
        QString sucursal, numero, letra, hasta;
        bool modifica = false;
        ast::ElegirTalonario(QStringLiteral("SX"), sucursal, numero, letra, modifica, {}, {}, hasta);
        // ASSERT rather than EXPECT, because the checks below index boxes()[0] and boxes()[1]. On
        // failure the message dumps every box.
        ASSERT_EQ(int(pantalla.boxes().size()), c.cajas) << pantalla.boxLines().join(u'\n').toStdString();
        EXPECT_TRUE(pantalla.boxes()[0].title.contains(QStringLiteral(" - Obtener_Nro_Comprobante_Contable Aviso al operador!!!")))
            << pantalla.boxes()[0].title.toStdString();
        // The error box's button style is checked as the raw value the routine passes.
        EXPECT_EQ(pantalla.boxes()[0].buttons, 18);
        // A retry reads again and fails again, so the second box repeats the first one's title.
        if (c.respuestas[0] == ui::vbRetry) {
            EXPECT_EQ(pantalla.boxes()[1].title, pantalla.boxes()[0].title);
        }
        // Ignore goes on as if every book were used up, so the second box is the used-up notice.
        if (c.respuestas[0] == ui::vbIgnore) {
            EXPECT_TRUE(pantalla.boxes()[1].text.startsWith(QStringLiteral("Todos los talonarios del comprobante SX")));
        }
        // In every case the number and branch stay empty and the letter is "X".
        EXPECT_EQ(numero, Q(c.numero));
        EXPECT_EQ(letra, Q(c.letra));
        EXPECT_TRUE(sucursal.isEmpty());
    }
}

using Numeracion = FixtureReglas;

// Each case may run a SQL preparation first. verifica chooses whether stored vouchers push the
// book's number forward.
TEST_F(Numeracion, PropuestaPasaLosComprobantesGrabados)
{
    // preparacion is the SQL run before the call, or empty; verifica is passed straight to
    // Obtener_Nro_Comprobante.
    struct Caso { const char* tipo; const char* preparacion; bool verifica; const char* sucursal; const char* numero; };
    // Traced outcomes: VJ goes past its stored vouchers to 8. After deleting 000100000005A it
    // proposes 5, the same as without checks. CBFP gives 6 after entries up to 5, still 6 with a
    // stored 6, and 8 with a stored 7. OC gives the highest below 99999999 plus one: 10, or 1 when
    // every OC number is 99999999.
    const Caso casos[] = {
        {"VJ", "", true, "0001", "00000008"},   // stored: past the highest of branch 1, letter A
        {"VJ", "DELETE FROM MV_VIAJES WHERE idcomprobante = '000100000005A'", true, "0001", "00000005"},
        {"VJ", "", false, "0001", "00000005"},  // only the book choice
        {"CBFP", "", true, "0001", "00000006"}, // entries up to 5
        {"CBFP", "INSERT INTO C_MV_CPTE VALUES ('000100000006A', 'CBFP', 'A', 1, '00000006')", true, "0001", "00000006"},
        {"CBFP", "INSERT INTO C_MV_CPTE VALUES ('000100000007A', 'CBFP', 'A', 1, '00000007')", true, "0001", "00000008"},
        {"OC", "", true, "0001", "00000010"},   // the highest below 99999999, plus one
        {"OC", "UPDATE C_MV_CPTE SET NUMERO = '99999999' WHERE TC = 'OC' AND SUCURSAL = 1", true, "0001", "00000001"},
        {"FC", "", true, "0001", "00000010"},
        {"RC", "", true, "0004", "00000123"},
    };
    // The cases run in order on one database. Only the CBFP inserts and the OC update are undone
    // afterwards, so the VJ deletion stays for the later VJ case.
    for (const Caso& c : casos) {
        // The first character is tested, so an empty preparation sends nothing.
        if (*c.preparacion) Ejecutar(Q(c.preparacion));
        QString tipo = Q(c.tipo), sucursal, numero, letra;
        bool modifica = false;
        // gSinAliasNumeracion is the alias switch. As AliasDeNumeracion shows, true makes a type
        // number from its own books.
        ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, c.verifica, {}, {}, gSinAliasNumeracion);
        // tipo is passed by reference and must come back exactly as given.
        EXPECT_EQ(tipo, Q(c.tipo));
        EXPECT_EQ(sucursal, Q(c.sucursal)) << c.tipo << " " << c.preparacion;
        EXPECT_EQ(numero, Q(c.numero)) << c.tipo << " " << c.preparacion;
        EXPECT_EQ(letra, QStringLiteral("A")) << c.tipo;
        // Runs after any preparation, so a CBFP insert never leaks into the next case.
        if (*c.preparacion)
            Ejecutar(QStringLiteral("DELETE FROM C_MV_CPTE WHERE TC = 'CBFP'"));
        // idcomprobante is branch, number and letter run together. In "000100000005A", characters
        // 5 to 12 are "00000005", so substr restores each OC number from its own id.
        if (QByteArray(c.preparacion).startsWith("UPDATE"))
            Ejecutar(QStringLiteral("UPDATE C_MV_CPTE SET NUMERO = substr(idcomprobante, 5, 8) WHERE TC = 'OC'"));
    }
}

// The statements the checks send, with their blanks.
TEST_F(Numeracion, SentenciasDeLasVerificaciones)
{
    // sentencias are the statements sent after the alias read and the book query, in order.
    struct Caso { const char* tipo; std::vector<const char*> sentencias; };
    // VJ and OC look up the voucher by idcomprobante and then take the maximum. CBFP checks the
    // entry, then the highest entry number, then V_MV_CPTE. RC pads TC to "  RC" for the entry
    // check but not for the DELETE that frees the held number.
    const Caso casos[] = {
        {"VJ", {"SELECT * From MV_VIAJES  with(nolock)  WHERE TC = 'VJ' AND IDCOMPROBANTE = '000100000005A'",
                "SELECT MAX(idcomprobante) AS ULTIMO From MV_VIAJES WHERE TC = 'VJ' AND SUBSTRING(IDCOMPROBANTE,1,4)= "
                "'0001' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'A'"}},
        {"CBFP", {"SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = 'CBFP' AND SUCURSAL = '0001' AND NUMERO = "
                  "'00000003' AND LETRA = 'A'",
                  "SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = 'CBFP' AND SUCURSAL= '0001' AND "
                  "LETRA = 'A'",
                  "SELECT MAX(idcomprobante) AS ULTIMO From V_MV_CPTE WHERE TC = 'CBFP' AND SUBSTRING(IDCOMPROBANTE,1,4)= "
                  "'0001' AND SUBSTRING(IDCOMPROBANTE,13,1) = 'A'"}},
        {"OC", {"SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = 'OC' AND IDCOMPROBANTE = '000100000002A'",
                "SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = 'OC' AND SUCURSAL = '0001' AND "
                "NUMERO < '99999999' AND LETRA = 'A' "}},
        {"RC", {"SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = '  RC' AND SUCURSAL = '0004' AND NUMERO = "
                "'00000123' AND LETRA = 'A'",
                "DELETE V_MV_CTROL_CPTE WHERE TC = 'RC' AND SUCURSAL = '0004' AND NUMERO = '00000123' AND LETRA = 'A'"}},
    };
    for (const Caso& c : casos) {
        QString tipo = Q(c.tipo), sucursal, numero, letra;
        bool modifica = false;
        // With the alias switch off, the first statement is always the NUM_ configuration read.
        ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, false);
        QStringList enviadas = Enviadas();
        // The alias and the book choice come first.
        ASSERT_GE(enviadas.size(), 2) << c.tipo;
        // The configuration key is "NUM_" followed by the type exactly as given.
        EXPECT_EQ(enviadas.takeFirst(), QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE "
                                                       "CLAVE = 'NUM_") + Q(c.tipo) + u'\'');
        // Only the prefix is checked, because the book query's filters differ per type.
        EXPECT_TRUE(enviadas.takeFirst().startsWith(QStringLiteral("SELECT * FROM V_TA_CPTE   WHERE CODIGO = ")));
        QStringList esperadas;
        for (const char* s : c.sentencias) esperadas << Q(s);
        EXPECT_EQ(enviadas, esperadas) << c.tipo;
    }
}

// FC, VJ and OC must leave the held-number rows alone; only RC deletes its own.
TEST_F(Numeracion, SoloLosOtrosTiposLiberanLosNumerosRetenidos)
{
    // Filas counts the rows a query returns.
    const long antes = Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE"));
    for (const char* tipo : {"FC", "VJ", "OC"}) {
        QString t = Q(tipo), sucursal, numero, letra;
        bool modifica = false;
        ast::Obtener_Nro_Comprobante(t, sucursal, numero, letra, modifica, true, {}, {}, false);
    }
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE")), antes);
    QString t = QStringLiteral("RC"), sucursal, numero, letra;
    bool modifica = false;
    ast::Obtener_Nro_Comprobante(t, sucursal, numero, letra, modifica, true, {}, {}, false);
    // Exactly one row goes: the one for RC number 00000123, the number RC was just given.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE")), antes - 1);
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE WHERE TC = 'RC' AND NUMERO = '00000123'")), 0);
}

// The configured alias " FC " is read trimmed. ObtenerTCNumeracion maps NC to "FC" and gives back
// "ND " unchanged, since ND has no alias.
TEST_F(Numeracion, AliasDeNumeracion)
{
    Configurar(QStringLiteral("NUM_NC"), QStringLiteral(" FC "));
    struct Caso { bool sinAlias; const char* sucursal; const char* numero; const char* letra; const char* libros; };
    const Caso casos[] = {
        {false, "0001", "00000010", "A", "'  FC'"},   // from the FC books
        {true, "0003", "00000007", "B", "'  NC'"},    // the switch: its own books
    };
    // With the alias, NC numbers from the FC books (0001, 00000010, A). With the switch on, it
    // uses its own (0003, 00000007, B).
    for (const Caso& c : casos) {
        QString tipo = QStringLiteral("NC"), sucursal, numero, letra;
        bool modifica = false;
        // tipo stays "NC" either way; only the books read change.
        ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, c.sinAlias);
        EXPECT_EQ(tipo, QStringLiteral("NC"));
        EXPECT_EQ(sucursal, Q(c.sucursal));
        EXPECT_EQ(numero, Q(c.numero));
        EXPECT_EQ(letra, Q(c.letra));
        const QStringList enviadas = Enviadas();
        // Exactly one book query is sent, and it names the padded code whose books gave the
        // number.
        EXPECT_EQ(enviadas.filter(QStringLiteral("FROM V_TA_CPTE   WHERE CODIGO = ") + Q(c.libros)).size(), 1)
            << enviadas.join(u'\n').toStdString();
        // The checks run for the type given.
        EXPECT_EQ(enviadas.filter(QStringLiteral("MV_ASIENTOS  with(nolock)  WHERE TC = '  NC'")).size(), 1);
    }
    // The alias lookup is checked on its own after the loop.
    EXPECT_EQ(ast::ObtenerTCNumeracion(QStringLiteral("NC")), QStringLiteral("FC"));
    EXPECT_EQ(ast::ObtenerTCNumeracion(QStringLiteral("ND ")), QStringLiteral("ND "));
}

// An empty type returns at once, leaving every out-parameter and modifica as preset and sending no
// statement.
TEST_F(Numeracion, TipoVacioNoLeeNada)
{
    QString tipo, sucursal = QStringLiteral("s"), numero = QStringLiteral("n"), letra = QStringLiteral("l");
    bool modifica = true;
    ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, false);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("snl"));
    EXPECT_TRUE(modifica);
    EXPECT_TRUE(Enviadas().isEmpty());
}

// referencia is only written when an entry is found.
TEST_F(Numeracion, AsientoDelComprobante)
{
    QString referencia = QStringLiteral("sin cambio");
    // OC is answered false without any statement, as the empty Enviadas() below confirms.
    EXPECT_FALSE(ast::ExisteAsientoComprobante(QStringLiteral("OC"), QStringLiteral("0001"), QStringLiteral("00000002"),
                                               QStringLiteral("A"), referencia));
    EXPECT_TRUE(Enviadas().isEmpty());
    // CBFP 00000004 has no entry, so false comes back and referencia keeps "sin cambio".
    EXPECT_FALSE(ast::ExisteAsientoComprobante(QStringLiteral("CBFP"), QStringLiteral("0001"), QStringLiteral("00000004"),
                                               QStringLiteral("A"), referencia));
    EXPECT_EQ(referencia, QStringLiteral("sin cambio"));
    // With account 1.1.01, the entry for CBFP 00000003 is found and referencia becomes "03 -
    // 000041". The statement adds a CUENTA filter.
    EXPECT_TRUE(ast::ExisteAsientoComprobante(QStringLiteral("CBFP"), QStringLiteral("0001"), QStringLiteral("00000003"),
                                              QStringLiteral("A"), referencia, QStringLiteral("1.1.01"), false));
    EXPECT_EQ(referencia, QStringLiteral("03 - 000041"));
    EXPECT_EQ(Enviadas().last(), QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = 'CBFP' AND SUCURSAL = '0001' AND "
                                                "NUMERO = '00000003' AND LETRA = 'A' AND CUENTA = '1.1.01'"));
    // The same voucher under an account it has no entry for gives false.
    EXPECT_FALSE(ast::ExisteAsientoComprobante(QStringLiteral("CBFP"), QStringLiteral("0001"), QStringLiteral("00000003"),
                                               QStringLiteral("A"), referencia, QStringLiteral("9.9.99")));
}

// A failure of the numbering itself (an entry table without its columns)
// goes to the error routine under the numbering's name.
TEST_F(Numeracion, FallaDeLaNumeracionVaALaRutinaDeErrores)
{
    // The view is dropped first. The entry table is then replaced by one holding only TC,
    // SUCURSAL, NUMERO and LETRA, plus the RC row the check finds, so reading the columns the
    // numbering expects fails.
    Ejecutar(QStringLiteral("DROP VIEW SS_MV_ASIENTOS"));
    Ejecutar(QStringLiteral("DROP TABLE MV_ASIENTOS"));
    Ejecutar(QStringLiteral("CREATE TABLE MV_ASIENTOS (TC varchar(4), SUCURSAL int, NUMERO int, LETRA varchar(1))"));
    Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS VALUES ('  RC', 4, 123, 'A')"));
    // libera says whether the RC held-number row is deleted after the error box is answered.
    struct Caso { std::vector<int> respuestas; int cajas; bool libera; };
    // Abort leaves before freeing anything. Retry fails again, and the second box's cancel leaves
    // too. Ignore goes on as if no entry existed, which frees the row.
    const Caso casos[] = {
        {{ui::vbAbort}, 1, false},              // leaves: nothing freed
        {{ui::vbRetry, ui::vbCancel}, 2, false},
        {{ui::vbIgnore}, 1, true},              // goes on as without an entry
    };
    for (const Caso& c : casos) {
        auto pantalla = ScriptedUi::recording(ui::vbAbort);
        for (int r : c.respuestas) pantalla.answers({r});
        const long antes = Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE"));
        QString tipo = QStringLiteral("RC"), sucursal, numero, letra;
        bool modifica = false;
        ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, false);
        ASSERT_EQ(int(pantalla.boxes().size()), c.cajas) << pantalla.boxLines().join(u'\n').toStdString();
        for (const auto& caja : pantalla.boxes())
            EXPECT_TRUE(caja.title.contains(QStringLiteral(" - Obtener_Nro_Comprobante Aviso al operador!!!")))
                << caja.title.toStdString();
        // The proposal from the book, branch 0004, number 00000123 and letter A, is left in place
        // whatever the answer.
        EXPECT_EQ(sucursal + numero + letra, QStringLiteral("000400000123A"));
        // One row fewer only when the answer let the numbering reach the release.
        EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE")), c.libera ? antes - 1 : antes);
    }
}

// A statement of the numbering that fails (a lock time-out) is told once, by
// the step that failed, whatever the answer; and no number that no book gave
// is proposed: when the books could not be read the number stays empty.
TEST_F(Numeracion, CadaSentenciaQueFallaSeInformaUnaVez)
{
    // CAJERO makes FC read a user row too, so that statement is also made to fail.
    Sustituto usuario(gUsuarioLogeado, QStringLiteral("CAJERO"));
    for (const char* tipo : {"FC", "VJ", "CBFP", "OC", "RC"}) {
        for (int respuesta : {ui::vbIgnore, ui::vbAbort}) {
            SCOPED_TRACE(tipo);
            QString sucursal, numero, letra;
            // The helper gets the connection, the answer every box receives, the call to repeat,
            // and a check run against each failed statement.
            CadaSentenciaFallaConUnaCaja(
                gDB().gCnn(), respuesta,
                [&] {
                    QString t = Q(tipo);
                    bool modifica = false;
                    // The outputs are cleared before each run, so a number from an earlier run
                    // cannot pass the check.
                    sucursal.clear(), numero.clear(), letra.clear();
                    ast::Obtener_Nro_Comprobante(t, sucursal, numero, letra, modifica, true, {}, {}, false);
                },
                [&](const FallaSentencia& falla) {
                    // Before a book gave it, no number.
                    if (falla.sentencia().contains(QStringLiteral("V_TA_CPTE"))
                        || falla.sentencia().contains(QStringLiteral("'NUM_"))) {
                        // A failed alias or book read must leave no number, because no book has
                        // given one yet.
                        EXPECT_TRUE(numero.isEmpty()) << numero.toStdString();
                    }
                });
        }
    }
}

// The hold on the number that other programs keep is freed by a statement
// that runs silently: when it fails, the numbering tells it, and a retry runs
// it again.
TEST_F(Numeracion, LiberarElNumeroQueFallaSeInforma)
{
    // The DELETE fails once. The single box and the row count below show that the retry ran it
    // again and it removed the row.
    const long antes = Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE"));
    auto pantalla = ScriptedUi::recording(ui::vbAbort);
    pantalla.answers({ui::vbRetry});
    // falla makes statements starting with "DELETE V_MV_CTROL_CPTE" fail; fallo() confirms the
    // failure was reached.
    FallaSentencia falla(gDB().gCnn(), QStringLiteral("DELETE V_MV_CTROL_CPTE"));
    QString tipo = QStringLiteral("RC"), sucursal, numero, letra;
    bool modifica = false;
    ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, {}, false);
    ASSERT_TRUE(falla.fallo());
    ASSERT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
    EXPECT_TRUE(pantalla.boxes()[0].title.contains(QStringLiteral(" - Obtener_Nro_Comprobante Aviso al operador!!!")))
        << pantalla.boxes()[0].title.toStdString();
    // The box carries the engine's lock time-out text.
    EXPECT_TRUE(pantalla.boxes()[0].text.contains(QStringLiteral("Lock request time out period exceeded.")));
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE")), antes - 1);
}

// A quote typed into any value reaches the statements as part of a literal.
TEST_F(Numeracion, ComillasEnCadaValor)
{
    // The apostrophe in the user name must be doubled in the lookup, and the user's branch 0002
    // and letter A come back.
    Sustituto usuario(gUsuarioLogeado, QStringLiteral("O'BRIEN"));
    QString sucursal, numero, letra, hasta;
    bool modifica = false;
    ast::ElegirTalonario(QStringLiteral("FC"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal + numero + letra, QStringLiteral("000200000030A"));   // the user was found

    // Quotes in branch, letter, type, date and unit find no book, and the walk gives the no-book
    // "1"/"X" pair.
    sucursal = QStringLiteral("*'"), letra = QStringLiteral("*'");
    ast::ElegirTalonario(QStringLiteral("F'C"), sucursal, numero, letra, modifica, QStringLiteral("'"),
                         QStringLiteral("'"), hasta);
    EXPECT_EQ(sucursal + letra, QStringLiteral("1X"));

    // Branch 1 of RC, with a letter no book issues, again ends at "1"/"X".
    sucursal = QStringLiteral("1"), letra = QStringLiteral("*'");
    ast::ElegirTalonario(QStringLiteral("RC"), sucursal, numero, letra, modifica, {}, {}, hasta);
    EXPECT_EQ(sucursal + letra, QStringLiteral("1X"));   // no book issues that letter

    QString tipo = QStringLiteral("R'C");
    sucursal.clear(), numero.clear(), letra.clear();
    // The eighth argument is the unit. Its quote is the second "'" counted in the UNEGOCIO check
    // below.
    ast::Obtener_Nro_Comprobante(tipo, sucursal, numero, letra, modifica, true, {}, QStringLiteral("'"), false);
    EXPECT_EQ(tipo, QStringLiteral("R'C"));
    QString referencia;
    EXPECT_FALSE(ast::ExisteAsientoComprobante(QStringLiteral("'"), QStringLiteral("'"), QStringLiteral("'"),
                                               QStringLiteral("'"), referencia, QStringLiteral("'")));
    const QStringList enviadas = Enviadas();
    EXPECT_EQ(enviadas.filter(QStringLiteral("WHERE LTRIM(RTRIM(Nombre)) ='O''BRIEN'")).size(), 1);
    // " F'C" is the type padded to four characters with its quote doubled. The branch "*'" reaches
    // the filter as the literal ''''.
    EXPECT_EQ(enviadas.filter(QStringLiteral("CODIGO = ' F''C'  AND A_SUC_DEFAULT = ''''")).size(), 1);
    EXPECT_EQ(enviadas.filter(QStringLiteral("(UNEGOCIO = '   ''' OR")).size(), 2);
    // The branch condition replaced the first letter condition; the second stands.
    EXPECT_EQ(enviadas.filter(QStringLiteral("WHERE CODIGO = '  RC' AND (LETRAs LIKE('%''%'))  ORDER BY")).size(), 1);
    // The release for the quoted type is sent with the quote doubled.
    EXPECT_EQ(enviadas.filter(QStringLiteral("DELETE V_MV_CTROL_CPTE WHERE TC = 'R''C' AND")).size(), 1);
    EXPECT_EQ(enviadas.filter(QStringLiteral("CUENTA = ''''")).size(), 1);
    // Four held-number rows remain after the quoted type's release.
    EXPECT_EQ(Filas(QStringLiteral("SELECT * FROM V_MV_CTROL_CPTE")), 4);
}

} // namespace
