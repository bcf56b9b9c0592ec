// The window's voucher numbering: the letter from the company's and the
// customer's VAT conditions, branch and number of the "CB" book in their
// formats, and the configuration values of the accounting parameters.
#include "FallaSentencia.h"
#include "FixtureTotales.h"
#include "ScriptedUi.h"

#include "database/DB_Dll.h"
#include "platform/runtime/ui.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "startup/ModGlobal.h"

#include <QLineEdit>

namespace {

class Numeracion : public FixtureTotales {
protected:
    void SetUp() override
    {
        FixtureTotales::SetUp();
        DB_Dll& db = gDB();
        db.EjecutaConsultaSQL(QStringLiteral(
            "INSERT INTO TA_CPTE (CODIGO, DESCRIPCION, LETRA, TALONARIO, Letras, A_ULTIMO_NRO, A_SUC_DEFAULT, "
            "B_ULTIMO_NRO, B_SUC_DEFAULT, C_ULTIMO_NRO, C_SUC_DEFAULT) "
            "VALUES ('  CB', 'Cobranza', 'A', 1, 'ABC', 125, 3, 10, 3, 42, 2)"));
        for (const char* fila : {"('C1', 1)", "('C2', 2)", "('C3', 3)", "('O''Brien', 3)"})
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MA_CUENTASADIC (Codigo, IVA) VALUES ")
                                  + QString::fromLatin1(fila));
    }
};

TEST_F(Numeracion, LetraSucursalYNumero)
{
    struct Caso { qint16 empresa; const char* cuenta; const char* sucursal; const char* numero; const char* letra; };
    const Caso casos[] = {
        {1, "C1", "0003", "00000125", "A"},
        {1, "C2", "0003", "00000125", "A"},
        {1, "C3", "0003", "00000010", "B"},
        {1, "O'Brien", "0003", "00000010", "B"},
        {1, "NADIE", "0003", "00000125", "A"},   // no condition reads as 0
        {2, "C1", "0002", "00000042", "C"},
        {2, "C3", "0002", "00000042", "C"},
    };
    // The company's condition is the start-up's, not a second reading of "CONDIVA".
    m_cfg = {{"CONDIVA", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.empresa << " / " << c.cuenta);
        Sustituto empresa(gCondIvaEmpresa, c.empresa);
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.Cargar();
        window::SetBoxText(*w.Campo(QStringLiteral("CABCUENTA")), QString::fromLatin1(c.cuenta));
        w.AsignarNumeroComprobante();
        EXPECT_EQ(Caja(w, "SUCURSAL"), c.sucursal);
        EXPECT_EQ(Caja(w, "NUMERO"), c.numero);
        EXPECT_EQ(Caja(w, "LETRA"), c.letra);
    }
}

// The voucher books cannot be read: whatever the answer to the one box that
// tells it, no number is proposed, and the acceptance reads the books again
// and refuses, saying why, until they give a number.
TEST_F(Numeracion, SinTalonarioNoHayNumero)
{
    const QString aviso = QStringLiteral("No se pudo leer el talonario del comprobante: el comprobante no tiene número. "
                                         "Vuelva a aceptar cuando el talonario pueda leerse.");
    for (int respuesta : {ui::vbIgnore, ui::vbCancel}) {
        SCOPED_TRACE(respuesta);
        Sustituto empresa(gCondIvaEmpresa, qint16(1));
        VentanaContada w;
        w.pNoHabilitarMediosDePago = true;
        w.Cargar();
        window::SetBoxText(*w.Campo(QStringLiteral("CABCUENTA")), QStringLiteral("C1"));
        {
            auto pantalla = ScriptedUi::recording(respuesta);
            FallaSentencia falla(gDB().gCnn(), QStringLiteral("V_TA_CPTE"));
            w.AsignarNumeroComprobante();
            ASSERT_TRUE(falla.fallo());
            EXPECT_EQ(pantalla.boxes().size(), 1u) << pantalla.boxLines().join(u'\n').toStdString();
        }
        EXPECT_EQ(Caja(w, "SUCURSAL"), "");
        EXPECT_EQ(Caja(w, "NUMERO"), "");
        {
            auto pantalla = ScriptedUi::recording(respuesta);
            FallaSentencia falla(gDB().gCnn(), QStringLiteral("V_TA_CPTE"));
            EXPECT_FALSE(w.DatosValidos());
            ASSERT_EQ(pantalla.boxes().size(), 2u) << pantalla.boxLines().join(u'\n').toStdString();
            EXPECT_EQ(pantalla.boxes()[1].title, "Aviso al Usuario");
            EXPECT_EQ(pantalla.boxes()[1].text, aviso);
        }
        {
            // Readable again: the acceptance reads the number and goes on to the fields.
            auto pantalla = ScriptedUi::recording(ui::vbOK);
            w.DatosValidos();
            EXPECT_FALSE(pantalla.boxLines().join(u'\n').contains(aviso)) << pantalla.boxLines().join(u'\n').toStdString();
        }
        EXPECT_FALSE(w.mNumeroSinTalonario);
        EXPECT_EQ(Caja(w, "SUCURSAL"), "0003");
        EXPECT_EQ(Caja(w, "NUMERO"), "00000125");
        EXPECT_EQ(Caja(w, "LETRA"), "A");
    }
}

// The four voucher fields follow the 38 totals fields, out of sight and out
// of reach, and take any text without a rule.
TEST_F(Numeracion, CamposOcultos)
{
    VentanaContada w;
    w.pNoHabilitarMediosDePago = true;
    w.Cargar();
    const char* campos[] = {"CABCUENTA", "SUCURSAL", "NUMERO", "LETRA"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(campos[i]);
        QLineEdit* c = w.TxtFields[38 + i];
        ASSERT_EQ(w.Campo(QString::fromLatin1(campos[i]).toLower()), c);
        EXPECT_TRUE(c->isHidden());
        EXPECT_EQ(c->focusPolicy(), Qt::NoFocus);
        window::SetBoxText(*c, QStringLiteral("x'y"));
        w.CampoValida(c);
        EXPECT_FALSE(w.mCampoInvalido);
        EXPECT_EQ(window::BoxText(*c), "x'y");
    }
}

TEST_F(Numeracion, ParametrosDeConfiguracion)
{
    m_cfg = {{"EQU_FC", " 01 "}, {"EQU_CB", "CBX"}, {"NUM_NC", " FC "}, {"NUM_RC", ""}};
    VentanaContada w;   // none of these loads the window
    EXPECT_EQ(w.FNTC(), "CB");
    struct Caso { const char* tipo; const char* equivalente; const char* base; };
    const Caso casos[] = {
        {" fc ", "01", " fc "}, {"CB", "CBX", "CB"}, {"NC", "", "FC"}, {"ND", "", "ND"}, {"RC", "", "RC"},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(w.ObtieneEQCpteCont(QString::fromLatin1(c.tipo)), c.equivalente);
        EXPECT_EQ(w.NumerarEnBaseA(QString::fromLatin1(c.tipo)), c.base);
    }
    EXPECT_EQ(w.ObtieneTipoRegCont(), " ");
    m_cfg[QStringLiteral("TIPOREGFACTURACION")] = QStringLiteral(" V ");
    EXPECT_EQ(w.ObtieneTipoRegCont(), " V ");
    EXPECT_FALSE(w.Cargado());
}

} // namespace
