#pragma once
// What the download tests share: their own drive C, the new-generation
// simulator on a free port (reached through MORVANE_PRINTER_PORT), a main
// window's stand-ins (the window, its status and model labels), fixed server
// and workstation dates, and the scripted message service.
#include "platform/runtime/Sustituto.h"
#include "fiscal/ModDescargas.h"
#include "platform/printer/HasarArgentina.h"
#include "platform/runtime/AnsiText.h"
#include "platform/simulator/PrinterSimulator.h"
#include "platform/runtime/regional.h"
#include "platform/runtime/vb.h"
#include "EntornoDePrueba.h"
#include "ScriptedUi.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

// Readable failures for texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A box of the recording message service as "title | style | text".
inline QString Linea(const ScriptedUi::Box& b)
{
    return QStringLiteral("%1 | %2 | %3").arg(b.title).arg(b.buttons).arg(b.text);
}

inline const QString kModeloZj = QStringLiteral("HASAR SMH/PT-250F");

class DescargasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        driveC = entorno.DiscoC();
        puerto = sim.iniciarHttp();
        entorno.Fija("MORVANE_PRINTER_PORT", QByteArray::number(puerto));
        sim.impresora().setFecha(QDate(2021, 5, 27));
        zj.setTiempoEspera(3000);
        lblEstado = new QLabel(QStringLiteral("..."), &ventana);
        LblImpresora = new QLabel(QStringLiteral("HASAR SMH/PT-250F"), &ventana);
    }

    // The file on this machine for a Windows path of drive C, and its lines.
    QString enC(const QString& nombre) const { return driveC + u'/' + nombre; }
    QStringList lineas(const QString& ruta) const
    {
        auto l = AnsiText::readLines(ruta);
        return l ? *l : QStringList{QStringLiteral("<no se puede leer>")};
    }
    QByteArray bytes(const QString& ruta) const
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no se puede leer>");
    }
    // The lines a download of `texto` in blocks of `tamano` characters writes.
    static QStringList lineasEsperadas(const QString& texto, int tamano)
    {
        QStringList l;
        for (qsizetype i = 0; i < texto.size(); i += tamano)
            l << (i == 0 ? LineaPrimerBloque(texto.mid(i, tamano)) : LineaSiguienteBloque(texto.mid(i, tamano)));
        return l;
    }

    EntornoDePrueba entorno;
    QString driveC;
    Sustituto<std::function<QDateTime()>> fechaServidor{
        FuenteFechaServidor(), [] { return QDateTime(QDate(2021, 5, 27), QTime(10, 30)); }};
    PrinterSimulator sim;
    quint16 puerto = 0;
    HasarArgentina::ImpresoraFiscalRG3561 zj;
    QWidget ventana;
    QLabel* lblEstado = nullptr;
    QLabel* LblImpresora = nullptr;
    RegionalGuard regional{QStringLiteral("es_AR")};
    Sustituto<vb::Clock> reloj{vb::Reloj(), vb::RelojFijo(QDateTime(QDate(2021, 5, 28), QTime(9, 0)))};
};
