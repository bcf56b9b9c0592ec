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
#include "ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// A message service that answers from a list and records what it was shown,
// for boxes whose text carries a printer's or the system's own error text.
class UiGrabado : public ui::UiService {
public:
    struct Caja {
        QString titulo, texto;
        int botones;
    };
    explicit UiGrabado(QList<int> respuestas) : m_respuestas(std::move(respuestas)) { m_anterior = ui::install(this); }
    ~UiGrabado() override { ui::install(m_anterior); }
    int msgBox(const QString& prompt, int buttons, const QString& title) override
    {
        cajas.append({title, prompt, buttons});
        return m_respuestas.isEmpty() ? ui::vbCancel : m_respuestas.takeFirst();
    }
    QString inputBox(const QString&, const QString&, const QString&, bool) override { return {}; }
    int showModal(QDialog&) override { return 0; }
    void processEvents() override {}

    QList<Caja> cajas;

private:
    QList<int> m_respuestas;
    ui::UiService* m_anterior = nullptr;
};

class Form1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* d : {"home", "c", "data", "temp"})
            QDir().mkpath(dir.filePath(QString::fromLatin1(d)));
        qputenv("MORVANE_HOME", QFile::encodeName(dir.filePath("home")));
        qputenv("MORVANE_DRIVE_C", QFile::encodeName(dir.filePath("c")));
        qputenv("MORVANE_DATA", QFile::encodeName(dir.filePath("data")));
        qputenv("TEMP", QFile::encodeName(dir.filePath("temp")));
        qputenv("MORVANE_PRINTER_TIMEOUT_MS", "3000");
        qunsetenv("MORVANE_PRINTER_PORT");
        gSistema().FijarNombres(QStringLiteral("CAJA01"), QStringLiteral("JUAN"));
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
        Form1::FinPrograma() = [this] { ++fines; };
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
        qputenv("MORVANE_PRINTER_PORT", QByteArray::number(puerto));
        Registro(QStringLiteral("HASAR SMH/PT-250F"), ip);
        Cargar();
    }
    // An older printer on a pseudo-terminal as COM3, and the window loaded for it.
    void GeneracionAnterior(const QString& modelo = QStringLiteral("HASAR SMH/P-715F"))
    {
        qputenv("MORVANE_COM3", sim.iniciarSerie().toLocal8Bit());
        Registro(modelo, {}, QStringLiteral("COM3"));
        Cargar();
    }
    void Cargar()
    {
        form = std::make_unique<Form1>();
        form->Form_Load();
        form->HASAR1.setTiempoEspera(3000);
    }

    SimulatedPrinter& impresora() { return sim.impresora(); }
    SimulatedPrinter::Instantanea estado() { return sim.impresora().instantanea(); }

    QTemporaryDir dir;
    QMap<QString, QString> config;
    QStringList grabados;
    int fines = 0;
    PrinterSimulator sim;
    ScriptedUi ui;
    std::unique_ptr<Form1> form;
};
