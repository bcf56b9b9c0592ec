// What a new engine takes from the engines before it: the configuration and
// the perception rows they read, while the database has not changed since;
// any change, this workstation's or another's, and it reads again.
#include "BaseTotales.h"
#include "database/DB_Dll.h"
#include "totals/clsTotales.h"

namespace {

class LecturasCompartidas : public BaseTotales {
protected:
    Currency C(const char* texto) { return Currency::fromInvariantString(QString::fromLatin1(texto)); }

    // 1000 at 21 % and a card surcharge line of 100 on "CTA9", with the VAT
    // perception "   1" (3 %) and the gross-income one "   2" (2 %).
    Currency Totaliza(clsTotales& t)
    {
        window::HeadlessFlexGrid a, o;
        Llena(a, ColsArticulos, {{{0, "A"}, {7, "1"}, {17, "1000"}, {33, "21"}}});
        Llena(o, ColsOtros, {{{0, "Recargo"}, {1, "100"}, {3, "CTA9"}}});
        return t.ObtieneImporte(nullptr, &a, &o, QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("2"),
                                QStringLiteral("1"));
    }
};

TEST_F(LecturasCompartidas, ANewEngineOnAnUnchangedDatabaseSendsNoStatement)
{
    {
        clsTotales primero;
        // 1000 + 100 + 231 of VAT + 3 % and 2 % on 1100.
        EXPECT_EQ(Totaliza(primero), C("1386"));
    }
    sentencias.clear();
    clsTotales t;
    EXPECT_DOUBLE_EQ(t.gAlicIVA, 21);
    EXPECT_DOUBLE_EQ(t.gAlicIvaRec, 10.5);
    EXPECT_EQ(Totaliza(t), C("1386"));
    EXPECT_EQ(t.UltimasSumas().percepcionIVA, C("33"));
    EXPECT_TRUE(sentencias.isEmpty()) << sentencias.join(u'\n').toStdString();
}

// Each change made after an engine read, through this workstation's
// connection or another workstation's, is seen by the next engine.
TEST_F(LecturasCompartidas, ANewEngineSeesWhatChangedSinceTheLastOneRead)
{
    struct Caso {
        const char* cambio;
        const char* deshace;
        double iva;
        int claseOferta;
        const char* total;
    };
    const Caso casos[] = {
        // The surcharge line takes the default rate: 1000 + 100 + 210 + 10.50 of VAT + 3 % and 2 % on 1100.
        {"UPDATE TA_CONFIGURACION SET Valor = '10.5' WHERE Clave = 'PIVA'",
         "UPDATE TA_CONFIGURACION SET Valor = '21' WHERE Clave = 'PIVA'", 10.5, 0, "1375.5"},
        {"INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('ClasePrecioOferta', '3', 'DATOS')",
         "DELETE FROM TA_CONFIGURACION WHERE Clave = 'ClasePrecioOferta'", 21, 3, "1386"},
        // 5 % and 2 % on 1100.
        {"UPDATE TA_PERCEPCION SET Percepcion = 5 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET Percepcion = 3 WHERE IdPercepcion = '   1'", 21, 0, "1408"},
        // The line is the card surcharge: 3 % and 2 % on 1000 only.
        {"INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('CtaRecargo', 'CTA9', 'DATOS')",
         "DELETE FROM TA_CONFIGURACION WHERE Clave = 'CtaRecargo'", 21, 0, "1381"},
    };
    for (bool otraEstacion : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (otraEstacion ? "another workstation: " : "this workstation: ")
                                            << c.cambio);
            {
                clsTotales antes;
                ASSERT_EQ(Totaliza(antes), C("1386"));
            }
            if (otraEstacion) {
                ADODB::ConnectionPtr otra = ADODB::Connection::Create();
                otra->Open(gDB().gConnString);
                otra->Execute(QString::fromLatin1(c.cambio));
                otra->Close();
            } else {
                Ejecuta(QString::fromLatin1(c.cambio));
            }
            clsTotales t;
            EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva);
            EXPECT_EQ(t.ClasePrecioOferta(), c.claseOferta);
            EXPECT_EQ(Totaliza(t), C(c.total));
            Ejecuta(QString::fromLatin1(c.deshace));
        }
    }
}

// One engine kept over several documents totals each from the
// configuration and the perception rows as they stand when it is totalled,
// with or without Inicializa between them: another workstation's change
// made after the first document is in the second.
TEST_F(LecturasCompartidas, AKeptEngineTotalsTheNextDocumentWithWhatAnotherWorkstationChanged)
{
    struct Caso {
        const char* cambio;
        const char* deshace;
        const char* total;
    };
    const Caso casos[] = {
        // 5 % and 2 % on 1100.
        {"UPDATE TA_PERCEPCION SET Percepcion = 5 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET Percepcion = 3 WHERE IdPercepcion = '   1'", "1408"},
        // The net is within the VAT perception's minimum: only 2 % on 1100.
        {"UPDATE TA_PERCEPCION SET MinimoNoImponible = 5000 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET MinimoNoImponible = 500 WHERE IdPercepcion = '   1'", "1353"},
        // 3 % and 3.5 % on 1100.
        {"UPDATE TA_PERCEPCION SET Percepcion = 3.5 WHERE IdPercepcion = '   2'",
         "UPDATE TA_PERCEPCION SET Percepcion = 2 WHERE IdPercepcion = '   2'", "1402.5"},
        // The line is the card surcharge: 3 % and 2 % on 1000 only.
        {"INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('CtaRecargo', 'CTA9', 'DATOS')",
         "DELETE FROM TA_CONFIGURACION WHERE Clave = 'CtaRecargo'", "1381"},
    };
    for (bool inicializa : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << (inicializa ? "Inicializa: " : "") << c.cambio);
            clsTotales t;
            ASSERT_EQ(Totaliza(t), C("1386"));
            ASSERT_EQ(Totaliza(t), C("1386"));
            ADODB::ConnectionPtr otra = ADODB::Connection::Create();
            otra->Open(gDB().gConnString);
            otra->Execute(QString::fromLatin1(c.cambio));
            if (inicializa) t.Inicializa();
            EXPECT_EQ(Totaliza(t), C(c.total));
            otra->Execute(QString::fromLatin1(c.deshace));
            otra->Close();
            if (inicializa) t.Inicializa();
            EXPECT_EQ(Totaliza(t), C("1386"));
        }
    }
}

// A sale saved between two documents (this workstation's write, to tables
// the engine does not read) leaves what was read standing: a new engine and
// a kept one send no statement.  A key or a perception row changed in the
// same save, or by a statement that empties the table, is read again.
TEST_F(LecturasCompartidas, ASaleSavedBetweenTwoDocumentsReadsNothingAgainUnlessItChangedWhatWasRead)
{
    const auto graba = [this](const char* cambio) {
        ADODB::Connection& cn = *gDB().gCnn();
        cn.BeginTrans();
        Ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (idcomprobante, TC, LETRA, SUCURSAL, NUMERO, FECHA, IMPORTE) "
                               "VALUES ('X1', 'FC', 'A', 1, '00000001', '2026-12-15', 1386)"));
        if (cambio) Ejecuta(QString::fromLatin1(cambio));
        cn.CommitTrans();
        Ejecuta(QStringLiteral("DELETE FROM C_MV_CPTE WHERE idcomprobante = 'X1'"));
    };
    clsTotales kept;
    ASSERT_EQ(Totaliza(kept), C("1386"));
    graba(nullptr);
    sentencias.clear();
    {
        clsTotales t;
        EXPECT_DOUBLE_EQ(t.gAlicIVA, 21);
        EXPECT_EQ(Totaliza(t), C("1386"));
    }
    EXPECT_EQ(Totaliza(kept), C("1386"));
    EXPECT_TRUE(sentencias.isEmpty()) << sentencias.join(u'\n').toStdString();

    struct Caso {
        const char* cambio;
        const char* deshace;
        double iva;
        const char* total;
        bool inicializa;   // the rates are the engine's from its making or Inicializa on
    };
    const Caso casos[] = {
        // The surcharge line takes the default rate: 1000 + 100 + 210 + 10.50 of VAT + 3 % and 2 % on 1100.
        {"UPDATE TA_CONFIGURACION SET Valor = '10.5' WHERE Clave = 'PIVA'",
         "UPDATE TA_CONFIGURACION SET Valor = '21' WHERE Clave = 'PIVA'", 10.5, "1375.5", true},
        // The line is the card surcharge: 3 % and 2 % on 1000 only.
        {"INSERT INTO TA_CONFIGURACION (Clave, Valor, Grupo) VALUES ('CtaRecargo', 'CTA9', 'DATOS')",
         "DELETE FROM TA_CONFIGURACION WHERE Clave = 'CtaRecargo'", 21, "1381", false},
        // 5 % and 2 % on 1100.
        {"UPDATE TA_PERCEPCION SET Percepcion = 5 WHERE IdPercepcion = '   1'",
         "UPDATE TA_PERCEPCION SET Percepcion = 3 WHERE IdPercepcion = '   1'", 21, "1408", false},
        // No perception rows at all: 1000 + 100 + 231 of VAT.
        {"DELETE FROM TA_PERCEPCION",
         "INSERT INTO TA_PERCEPCION (IdPercepcion, Descripcion, Percepcion, MinimoNoImponible) VALUES "
         "('   1', 'IVA', 3, 500), ('   2', 'IIBB', 2, 500)",
         21, "1331", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cambio);
        ASSERT_EQ(Totaliza(kept), C("1386"));
        graba(c.cambio);
        if (c.inicializa) kept.Inicializa();
        EXPECT_EQ(Totaliza(kept), C(c.total)) << "the engine kept";
        {
            clsTotales t;
            EXPECT_DOUBLE_EQ(t.gAlicIVA, c.iva);
            EXPECT_EQ(Totaliza(t), C(c.total)) << "a new engine";
        }
        Ejecuta(QString::fromLatin1(c.deshace));
        kept.Inicializa();
        EXPECT_EQ(Totaliza(kept), C("1386"));
    }
}

// What a transaction of this workstation changed is not committed: the
// engines made meanwhile read it, and once it is rolled back they read again.
TEST_F(LecturasCompartidas, AnEngineMadeInsideATransactionReadsWhatItChanged)
{
    { clsTotales antes; }
    ADODB::Connection& cn = *gDB().gCnn();
    cn.BeginTrans();
    Ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET Valor = '10.5' WHERE Clave = 'PIVA'"));
    EXPECT_DOUBLE_EQ(clsTotales().gAlicIVA, 10.5);
    cn.RollbackTrans();
    EXPECT_DOUBLE_EQ(clsTotales().gAlicIVA, 21);
}

} // namespace
