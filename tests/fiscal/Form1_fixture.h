#pragma once
// The main window on the offscreen platform with its own folders, a printer
// record for the test workstation, both printer simulators and the scripted
// message service.
#include "fiscal/Form1.h"

#include "platform/simulator/PrinterSimulator.h"
#include "platform/runtime/RecordFile.h"
#include "platform/suite/VelmPrint2.h"
#include "platform/runtime/vb.h"
#include "startup/ModGlobal.h"
#include "startup/ModImpresoras.h"
#include "startup/ModConfiguracion.h"
#include "startup/ModSentencias.h"
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"
#include "platform/runtime/Sustituto.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        entorno.Fija("MORVANE_PRINTER_TIMEOUT_MS", "3000");
        entorno.Quita("MORVANE_PRINTER_PORT");
        entorno.FijaNombres(QStringLiteral("CAJA01"), QStringLiteral("JUAN"));
        gRegPrinterFiscal = RegPrinterFiscal::Vacio();

        Form1::Servicios& s = Form1::servicios();
        s.ConectarBase = [] {};
        s.Cfg = [this](const QString& clave) {
            for (auto it = config.cbegin(); it != config.cend(); ++it)
                if (it.key().compare(clave, Qt::CaseInsensitive) == 0)
                    return it.value();
            return QStringLiteral(" ");
        };
        s.GrabaCfg = [this](const QString& clave, const QVariant& valor, const QString& grupo) {
            grabados << clave + QLatin1Char('=') + valor.toString() + QLatin1Char('|') + grupo;
        };
        s.FechaServidor = [] { return QDateTime(QDate(2026, 12, 12), QTime(9, 30, 5)); };
    }

    // This workstation's record in "Printers.Fis".
    void Registro(const QString& modelo, const QString& ip = {}, const QString& puerto = QStringLiteral("COM1"))
    {
        RegPrinterFiscal r = RegPrinterFiscal::Vacio();
        r.Clave = QStringLiteral("CAJA01|JUAN");
        r.Modelo = modelo;
        r.DireccionIP = ip;
        r.Puerto = puerto;
        r.Baudios = QStringLiteral("9600");
        r.BitsDatos = QStringLiteral("8");
        r.Paridad = QStringLiteral("N");
        ASSERT_TRUE(RecordFile::writeAll(dir.filePath("home/Printers.Fis"), RegPrinterFiscal::Largo,
                                         {Record(r.Bytes())}));
    }

    // A new-generation printer on a free port, and the window loaded for it.
    void NuevaGeneracion(const QString& ip = {})
    {
        const quint16 puerto = sim.iniciarHttp(0);
        entorno.Fija("MORVANE_PRINTER_PORT", QByteArray::number(puerto));
        Registro(QStringLiteral("HASAR SMH/PT-250F"), ip);
        Cargar();
    }
    // An older printer on a pseudo-terminal as COM3, and the window loaded for it.
    void GeneracionAnterior(const QString& modelo = QStringLiteral("HASAR SMH/P-715F"))
    {
        entorno.Fija("MORVANE_COM3", sim.iniciarSerie());
        Registro(modelo, {}, QStringLiteral("COM3"));
        Cargar();
    }
    void Cargar()
    {
        form = std::make_unique<Form1>();
        form->Form_Load();
        form->HASAR1.setTiempoEspera(3000);
        // The new-generation printer is the program's one instance: a wait
        // a test shortened for a silent printer must not carry into the next.
        form->hasarzj().setTiempoEspera(3000);
    }

    SimulatedPrinter& impresora() { return sim.impresora(); }
    SimulatedPrinter::Instantanea estado() { return sim.impresora().instantanea(); }

    EntornoDePrueba entorno;
    // The test's folder (program folder "home", drive "c", "data", "temp").
    QDir dir{entorno.Raiz()};
    QMap<QString, QString> config;
    QStringList grabados;
    int fines = 0;
    // The window's services are the fixture's below for the test, and come back after it.
    Sustituto<Form1::Servicios> servicios{Form1::servicios()};
    Sustituto<std::function<void()>> fin{Form1::FinPrograma(), [this] { ++fines; }};
    Sustituto<RegPrinterFiscal> registroImpresora{gRegPrinterFiscal};
    PrinterSimulator sim;
    ScriptedUi ui;
    std::unique_ptr<Form1> form;
};
