// The instalments dialog with the plans 1, 3, 6 and 12 at 0, 5, 10 and 20 percent.
#include "FixturePagos.h"
#include "payments/FrmCuotas.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/window/BoxText.h"
#include "platform/window/ControlArray.h"
#include "platform/window/WindowsColours.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

class Cuotas : public FixturePagos {
protected:
    std::unique_ptr<FrmCuotas> Carga(const char* cuenta = "1.1.06", const char* total = "1000",
                                     const char* percepciones = "100")
    {
        auto f = std::make_unique<FrmCuotas>();
        f->pCuenta = QString::fromUtf8(cuenta);
        f->pTotalTjt = Currency::fromInvariantString(QString::fromLatin1(total));
        f->pTotalPer = Currency::fromInvariantString(QString::fromLatin1(percepciones));
        f->Form_Load();
        return f;
    }
    static QLineEdit* Campo(FrmCuotas& f, const char* nombre)
    {
        const int i = gUtilControles().IndiceCampo(f.TxtFields, QString::fromLatin1(nombre));
        return i < 0 ? nullptr : f.TxtFields[i];
    }
    // The advance key in a box.
    static void Avanza(FrmCuotas& f, const char* nombre, const QString& texto)
    {
        QLineEdit* c = Campo(f, nombre);
        c->setFocus();
        window::SetBoxText(*c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }
    static int ColumnaElegida(FrmCuotas& f)
    {
        int elegida = -1;
        for (int i = 0; i < 24; ++i) {
            const bool amarilla = window::BoxBackColour(*f.TxtBilletes[i]) == window::vbYellow;
            EXPECT_EQ(amarilla, window::BoxBackColour(*f.TxtCantidad[i]) == window::vbYellow) << i;
            if (amarilla) {
                EXPECT_EQ(elegida, -1) << "two columns";
                elegida = i;
            }
        }
        return elegida;
    }
};

TEST_F(Cuotas, CargaLosPlanesDeLaCuentaEnOrden)
{
    auto f = Carga();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
    EXPECT_EQ(f->LBLTARJETA->text(), QStringLiteral("TARJETA DE CREDITO 1.1.06"));
    const char* cuotas[] = {"1", "3", "6", "12", ""};
    const char* recargos[] = {"0", "5", "10", "20", ""};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(f->TxtBilletes[i]->text(), QString::fromLatin1(cuotas[i])) << i;
        EXPECT_EQ(f->TxtCantidad[i]->text(), QString::fromLatin1(recargos[i])) << i;
    }
    EXPECT_EQ(Campo(*f, "TOTAL")->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(Campo(*f, "percepciones")->text(), QStringLiteral("100.00"));
    EXPECT_EQ(window::MaxLength(*Campo(*f, "SOCIO")), 20);
    EXPECT_EQ(gUtilControles().IndiceCampo(f->TxtFields, QStringLiteral("CABCUENTA")), -1);

    // The account reaches the statement as a quoted literal.
    auto g = Carga("O'Brien");
    EXPECT_EQ(g->TxtBilletes[0]->text(), QStringLiteral("2"));
    EXPECT_EQ(g->TxtCantidad[0]->text(), QStringLiteral("7.5"));
}

TEST_F(Cuotas, ElPlanEsElPrimeroConCuotasSuficientes)
{
    struct Caso {
        const char* cuotas;
        int columna;
        const char* recargo;
        const char* importe;
        const char* mensaje;
    } casos[] = {
        {"4", 2, "90.00", "1090.00", nullptr},
        {"1", 0, "0.00", "1000.00", nullptr},
        {"12", 3, "180.00", "1180.00", nullptr},
        {"2.5", 1, "45.00", "1045.00", nullptr},   // instalments rounded half to even
        {"3.5", 2, "90.00", "1090.00", nullptr},
        {"13", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"1000", -1, "", "", "Cantidad de Cuotas incorrecto"},
        // No count of instalments, whatever a rounding of it would pick.
        {"0,005", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"0.005", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"1.000,50", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"2e2", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"99999999999999", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"0", -1, "", "", "Debe ingresar un valor mayor a cero!!!"},
        {"", -1, "", "", "Debe ingresar un valor mayor a cero!!!"},
    };
    for (const Caso& c : casos) {
        auto f = Carga();
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            if (c.mensaje)
                m_ui->expectBox(QStringLiteral("Aviso al operador..."), QString::fromLatin1(c.mensaje), ui::vbOK,
                                ui::vbCritical);
            Avanza(*f, "CUOTAS", QString::fromLatin1(c.cuotas));
            EXPECT_EQ(ColumnaElegida(*f), c.columna) << c.cuotas;
            EXPECT_EQ(Campo(*f, "RECARGO")->text(), QString::fromLatin1(c.recargo)) << c.cuotas;
            EXPECT_EQ(Campo(*f, "IMPORTE")->text(), QString::fromLatin1(c.importe)) << c.cuotas;
            // The focus moves on only after a valid number.
            EXPECT_EQ(QApplication::focusWidget() == Campo(*f, "CUOTAS"), c.mensaje != nullptr) << c.cuotas;
            f->CmdCancelar->click();
        });
        ui::ShowModal(*f);
    }
}

// An amount typed in the dialog holds its surcharge, and bears the surcharge
// of the goods in its share of the card part with it. 1000 with 100 of
// perceptions at 4 instalments (10 %): 90 on the goods, 1090 in all, 500
// typed bears 41.28. 12600 with perceptions 300 + 200 at 3 instalments
// (5 %): 605 on the goods' 12100, 13205 in all; 6300 typed bears
// 6300 x 605 / 13205 = 288.64, 12704 bears 582.05 (never more than the
// whole part's 605); more than the whole is refused.
TEST_F(Cuotas, ImporteTecleado)
{
    struct Caso {
        const char* total;
        const char* percepciones;
        const char* cuotas;
        const char* importe;
        const char* recargo;
        const char* mensaje;
    } casos[] = {
        {"1000", "100", "4", "1100", "90.00", "Importe Incorrecto, no puede superar el total mas recargos"},
        {"1000", "100", "4", "500", "41.28", nullptr},
        {"1000", "100", "4", "1000", "82.57", nullptr},
        {"1000", "100", "4", "1090", "90.00", nullptr},
        {"1000", "100", "4", "0", "90.00", "Debe ingresar un valor mayor a cero!!!"},
        {"12600", "500", "3", "6300", "288.64", nullptr},
        {"12600", "500", "3", "12704", "582.05", nullptr},
        {"12600", "500", "3", "13205", "605.00", nullptr},
        {"12600", "500", "3", "13206", "605.00", "Importe Incorrecto, no puede superar el total mas recargos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.importe);
        auto f = Carga("1.1.06", c.total, c.percepciones);
        f->pTotalCpte = f->pTotalTjt;
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            Avanza(*f, "CUOTAS", QString::fromLatin1(c.cuotas));
            if (c.mensaje)
                m_ui->expectBox(QStringLiteral("Aviso al operador..."), QString::fromLatin1(c.mensaje), ui::vbOK);
            Avanza(*f, "IMPORTE", QString::fromLatin1(c.importe));
            EXPECT_EQ(Campo(*f, "RECARGO")->text(), QString::fromLatin1(c.recargo));
            EXPECT_EQ(Campo(*f, "IMPORTE")->text(), QString::fromLatin1(c.importe));
            f->CmdCancelar->click();
        });
        ui::ShowModal(*f);
    }
}

// The perceptions taken off a card's part are at most that part, and no plan
// gives a surcharge below zero: 300 on the card against 500 of perceptions
// bears none; a card paying more bears it on what exceeds them.
TEST_F(Cuotas, RecargoNuncaNegativo)
{
    struct Caso {
        const char* total;
        const char* percepciones;
        const char* cuotas;
        const char* recargo;
        const char* importe;
    } casos[] = {
        {"300", "500", "3", "0.00", "300.00"},
        {"300", "300", "6", "0.00", "300.00"},
        {"1000", "100", "3", "45.00", "1045.00"},
        {"300", "-50", "3", "15.00", "315.00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(testing::Message() << c.total << " " << c.percepciones);
        auto f = Carga("1.1.06", c.total, c.percepciones);
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            Avanza(*f, "CUOTAS", QString::fromLatin1(c.cuotas));
            EXPECT_EQ(Campo(*f, "RECARGO")->text(), QString::fromLatin1(c.recargo));
            EXPECT_EQ(Campo(*f, "IMPORTE")->text(), QString::fromLatin1(c.importe));
            // An amount typed below the total keeps the surcharge at zero or above.
            Avanza(*f, "IMPORTE", QStringLiteral("200"));
            EXPECT_GE(gUtil().ValorMoneda(Campo(*f, "RECARGO")->text()), Currency());
            f->CmdAceptar->click();
        });
        ui::ShowModal(*f);
        EXPECT_TRUE(f->pAceptar);
        EXPECT_GE(f->pRecargoTjt, Currency());
    }
}

// A card paying part of a document with perceptions bears their share only:
// 10000 at 21 % with perceptions 300 + 200 is 12600; at 3 instalments (5 %)
// a card paying all of it has its surcharge on the goods, 12100; one paying
// half on half of them, 6050; one paying 500 after 12100 in cash on 500 less
// its share of the perceptions, 500 x 500 / 12600 = 19.84.
TEST_F(Cuotas, ACardPayingPartOfTheDocumentBearsItsShareOfThePerceptionsOnly)
{
    struct Caso {
        const char* tarjeta;
        const char* recargo;
        const char* importe;
    } casos[] = {
        {"12600", "605.00", "13205.00"},
        {"6300", "302.50", "6602.50"},
        {"500", "24.01", "524.01"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tarjeta);
        auto f = std::make_unique<FrmCuotas>();
        f->pCuenta = QStringLiteral("1.1.06");
        f->pTotalTjt = Currency::fromInvariantString(QString::fromLatin1(c.tarjeta));
        f->pTotalPer = Currency::fromUnits(500);
        f->pTotalCpte = Currency::fromUnits(12600);
        f->Form_Load();
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            Avanza(*f, "CUOTAS", QStringLiteral("3"));
            EXPECT_EQ(Campo(*f, "RECARGO")->text(), QString::fromLatin1(c.recargo));
            EXPECT_EQ(Campo(*f, "IMPORTE")->text(), QString::fromLatin1(c.importe));
            f->CmdAceptar->click();
        });
        ui::ShowModal(*f);
        EXPECT_TRUE(f->pAceptar);
    }
}

// The dialog's amounts are written as the window writes them: its decimals,
// in the regional form; the amount offered so rounded is accepted as it is.
TEST_F(Cuotas, AmountsAreShownWithTheWindowsDecimals)
{
    for (const char* region : {"C", "es_AR"}) {
        RegionalGuard r{QString::fromLatin1(region)};
        const bool coma = QLatin1String(region) == QLatin1String("es_AR");
        const auto texto = [&](const char* t) {
            return coma ? QString::fromLatin1(t).replace(u'.', u',') : QString::fromLatin1(t);
        };
        auto f = Carga("1.1.06", "333.33", "0");
        f->pRecargoTjt = Currency::fromInvariantString(QStringLiteral("7.5"));
        f->CalculaRecargo();
        EXPECT_EQ(Campo(*f, "RECARGO")->text(), texto("25.00")) << region;
        EXPECT_EQ(Campo(*f, "IMPORTE")->text(), texto("358.33")) << region;

        for (const char* total : {"4562.6245", "4562.6260"}) {
            auto g = Carga("1.1.06", total, "0.0049");
            EXPECT_EQ(Campo(*g, "TOTAL")->text(), texto(total[7] == '4' ? "4562.62" : "4562.63")) << total;
            EXPECT_EQ(Campo(*g, "PERCEPCIONES")->text(), texto("0.00")) << total;
            m_ui->onModal([&](QDialog& d) {
                Activa(d);
                Avanza(*g, "CUOTAS", QStringLiteral("1"));
                EXPECT_EQ(Campo(*g, "RECARGO")->text(), texto("0.00")) << total;
                QLineEdit* importe = Campo(*g, "IMPORTE");
                EXPECT_EQ(importe->text(), texto(total[7] == '4' ? "4562.62" : "4562.63")) << total;
                // Enter on the amount offered: no message, the focus moves on.
                importe->setFocus();
                QTest::keyClick(importe, Qt::Key_Return);
                EXPECT_NE(QApplication::focusWidget(), importe) << total;
                g->CmdAceptar->click();
            });
            EXPECT_EQ(ui::ShowModal(*g), QDialog::Accepted) << total;
            EXPECT_EQ(g->pRecargoTjt, Currency()) << total;
        }
    }
}

// A number beyond any amount (a card's 16 digits typed in the amount box) is
// told in plain words where it was typed, never as the technical error box:
// the box keeps the text, selected, the surcharge stays, and the operator
// goes on.
TEST_F(Cuotas, AnAmountOutOfRangeIsToldPlainlyWhereItWasTyped)
{
    struct Caso {
        const char* campo;
        const char* mensaje;
    } casos[] = {
        {"IMPORTE", "El importe está fuera de rango"},
        {"CUOTAS", "La cantidad de cuotas está fuera de rango"},
    };
    for (const Caso& c : casos) {
        auto f = Carga();
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            Avanza(*f, "CUOTAS", QStringLiteral("3"));
            ASSERT_EQ(Campo(*f, "RECARGO")->text(), QStringLiteral("45.00"));
            QLineEdit* caja = Campo(*f, c.campo);
            m_ui->expectBox(QStringLiteral("Aviso al operador..."), QString::fromUtf8(c.mensaje), ui::vbOK,
                            ui::vbCritical);
            Avanza(*f, c.campo, QStringLiteral("4509567899887766"));
            EXPECT_EQ(QApplication::focusWidget(), caja) << c.campo;
            EXPECT_EQ(caja->text(), QStringLiteral("4509567899887766")) << c.campo;
            EXPECT_EQ(caja->selectedText(), QStringLiteral("4509567899887766")) << c.campo;
            EXPECT_TRUE(f->HayError()) << c.campo;
            EXPECT_EQ(Campo(*f, "RECARGO")->text(), QStringLiteral("45.00")) << c.campo;
            // Corrected, the box takes its value and the focus moves on.
            Avanza(*f, c.campo, QString::fromLatin1(QLatin1String(c.campo) == QLatin1String("IMPORTE") ? "1045" : "3"));
            EXPECT_FALSE(f->HayError()) << c.campo;
            EXPECT_NE(QApplication::focusWidget(), caja) << c.campo;
            f->CmdAceptar->click();
        });
        EXPECT_EQ(ui::ShowModal(*f), QDialog::Accepted) << c.campo;
        EXPECT_EQ(f->pRecargoTjt, Currency::fromUnits(45)) << c.campo;
    }
}

// A refused amount or number of instalments, by Enter or by the acceptance,
// gives the box back with its text selected: the digits typed next replace
// the refused text instead of being added to it.
TEST_F(Cuotas, UnValorRechazadoSeCorrigeEscribiendoEncima)
{
    struct Caso {
        const char* campo;
        const char* tipeado;
        const char* mensaje;
        const char* correccion;
    } casos[] = {
        {"IMPORTE", "0", "Debe ingresar un valor mayor a cero!!!", "1045"},
        {"IMPORTE", "2000", "Importe Incorrecto, no puede superar el total mas recargos", "1045"},
        {"CUOTAS", "0", "Debe ingresar un valor mayor a cero!!!", "3"},
        {"CUOTAS", "13", "Cantidad de Cuotas incorrecto", "3"},
    };
    for (bool aceptando : {false, true}) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(testing::Message() << c.campo << " " << c.tipeado << (aceptando ? " (F2)" : " (Enter)"));
            auto f = Carga();
            m_ui->onModal([&](QDialog& d) {
                Activa(d);
                Avanza(*f, "CUOTAS", QStringLiteral("3"));
                QLineEdit* caja = Campo(*f, c.campo);
                caja->setFocus();
                window::SetBoxText(*caja, QString());
                QTest::keyClicks(caja, QString::fromLatin1(c.tipeado));
                m_ui->expectBox(QStringLiteral("Aviso al operador..."), QString::fromUtf8(c.mensaje), ui::vbOK,
                                ui::vbCritical);
                if (aceptando)
                    QTest::keyClick(Campo(*f, "SOCIO"), Qt::Key_F2);
                else
                    QTest::keyClick(caja, Qt::Key_Return);
                EXPECT_TRUE(f->isVisible());
                EXPECT_EQ(QApplication::focusWidget(), caja);
                EXPECT_EQ(caja->selectedText(), QString::fromLatin1(c.tipeado));
                QTest::keyClicks(caja, QString::fromLatin1(c.correccion));
                EXPECT_EQ(caja->text(), QString::fromLatin1(c.correccion));
                QTest::keyClick(caja, Qt::Key_Return);
                EXPECT_FALSE(f->HayError());
                f->CmdAceptar->click();
            });
            EXPECT_EQ(ui::ShowModal(*f), QDialog::Accepted);
        }
    }
}

// Aceptar and F2 take only a chosen plan and a valid amount; Esc and the
// title bar cancel with the surcharge at 0.
TEST_F(Cuotas, AceptarValidaYCancelarReinicia)
{
    auto f = Carga();
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        m_ui->expectBox(QStringLiteral("Aviso al operador..."), QStringLiteral("Debe ingresar un valor mayor a cero!!!"),
                        ui::vbOK);
        f->CmdAceptar->click();
        EXPECT_TRUE(f->isVisible());
        EXPECT_FALSE(f->pAceptar);
        Avanza(*f, "CUOTAS", QStringLiteral("4"));
        window::SetBoxText(*Campo(*f, "IMPORTE"), QStringLiteral("1500"));
        m_ui->expectBox(QStringLiteral("Aviso al operador..."),
                        QStringLiteral("Importe Incorrecto, no puede superar el total mas recargos"), ui::vbOK);
        QTest::keyClick(Campo(*f, "SOCIO"), Qt::Key_F2);
        EXPECT_TRUE(f->isVisible());
        window::SetBoxText(*Campo(*f, "IMPORTE"), QStringLiteral("1090"));
        QTest::keyClick(Campo(*f, "SOCIO"), Qt::Key_F2);
    });
    EXPECT_EQ(ui::ShowModal(*f), QDialog::Accepted);
    EXPECT_TRUE(f->pAceptar);
    EXPECT_EQ(f->pRecargoTjt, Currency::fromUnits(90));
    f->Form_Unload();
    EXPECT_FALSE(f->pAceptar);
    EXPECT_EQ(f->pRecargoTjt, Currency());

    for (int forma = 0; forma < 3; ++forma) {
        auto g = Carga();
        m_ui->onModal([&](QDialog& d) {
            Activa(d);
            Avanza(*g, "CUOTAS", QStringLiteral("6"));
            EXPECT_EQ(g->pRecargoTjt, Currency::fromUnits(10));   // the plan's percentage while open
            if (forma == 0)
                g->CmdCancelar->click();
            else if (forma == 1)
                QTest::keyClick(Campo(*g, "IMPORTE"), Qt::Key_Escape);
            else
                g->close();
        });
        EXPECT_EQ(ui::ShowModal(*g), QDialog::Rejected) << forma;
        EXPECT_FALSE(g->pAceptar);
        EXPECT_EQ(g->pRecargoTjt, Currency()) << forma;
    }
}

TEST_F(Cuotas, ColoresDeFocoAlEntrarYBlancoAlSalir)
{
    auto f = Carga();
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        QLineEdit* socio = Campo(*f, "SOCIO");
        QLineEdit* cuotas = Campo(*f, "CUOTAS");
        ASSERT_EQ(QApplication::focusWidget(), cuotas);
        EXPECT_EQ(window::BoxBackColour(*cuotas), kFocoFondo);
        EXPECT_EQ(cuotas->palette().color(QPalette::Text), window::WindowsColour(kFocoTexto));
        // Leaving CUOTAS with a wrong number tells so but lets the focus go.
        window::SetBoxText(*cuotas, QStringLiteral("13"));
        m_ui->expectBox(QStringLiteral("Aviso al operador..."), QStringLiteral("Cantidad de Cuotas incorrecto"),
                        ui::vbOK);
        socio->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), socio);
        EXPECT_EQ(window::BoxBackColour(*cuotas), window::vbWhite);
        EXPECT_EQ(cuotas->palette().color(QPalette::Text), window::WindowsColour(window::vbBlack));
        EXPECT_EQ(window::BoxBackColour(*socio), kFocoFondo);
        f->CmdCancelar->click();
    });
    ui::ShowModal(*f);
}

// Enter in the last box moves to "Aceptar", and the button shows that it has
// the focus: the next Enter accepts, and the cashier can see it will.
TEST_F(Cuotas, ElBotonConElFocoSeVe)
{
    auto f = Carga();
    m_ui->onModal([&](QDialog& d) {
        Activa(d);
        Avanza(*f, "CUOTAS", QStringLiteral("3"));
        QLineEdit* ultima = f->TxtFields[6];
        ultima->setFocus();
        QTest::keyClick(ultima, Qt::Key_Return);
        ASSERT_EQ(QApplication::focusWidget(), f->CmdAceptar);
        const QImage conFoco = f->CmdAceptar->grab().toImage();
        ultima->setFocus();
        EXPECT_NE(conFoco, f->CmdAceptar->grab().toImage());
        f->CmdCancelar->click();
    });
    ui::ShowModal(*f);
}

} // namespace
