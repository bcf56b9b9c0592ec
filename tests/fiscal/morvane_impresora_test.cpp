// The printer set-up program: it writes this workstation's record, keeps it
// unless told to replace it, and then replaces model, address and port
// without touching the other workstations' records.
#include "platform/runtime/RecordFile.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModImpresoras.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The exit code and the combined standard output and error text of one run of the program.
struct Corrida {
    int salida;
    QString texto;
};

class MorvaneImpresora : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // MORVANE_HOME points at the temporary folder, so Printers.Fis is read and written there. Each
    // run may take up to 30 seconds.
    Corrida correr(const QStringList& argumentos)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MORVANE_HOME"), dir.path());
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(MORVANE_IMPRESORA_PROGRAM), argumentos);
        EXPECT_TRUE(p.waitForFinished(30000));
        return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError())};
    }
    // Reads Printers.Fis as fixed records of RegPrinterFiscal::Largo bytes. A missing or
    // unreadable file gives an empty list.
    QVector<RegPrinterFiscal> registros()
    {
        QVector<RegPrinterFiscal> r;
        for (const Record& x : RecordFile::readAll(dir.filePath("Printers.Fis"), RegPrinterFiscal::Largo).value_or(QVector<Record>{}))
            r << RegPrinterFiscal::DesdeBytes(x.bytes());
        return r;
    }
    QTemporaryDir dir;
};

TEST_F(MorvaneImpresora, ReplacesThisWorkstationsRecordOnlyWhenAsked)
{
    // Another workstation's record comes first and must stay as it is.
    RegPrinterFiscal otra = RegPrinterFiscal::Vacio();
    // The key is a machine name and a user name joined by '|'.
    otra.Clave = QStringLiteral("OTRA|PEPE");
    otra.Modelo = QStringLiteral("HASAR SMH/P-615F");
    otra.Puerto = QStringLiteral("COM4");
    ASSERT_TRUE(RecordFile::writeAll(dir.filePath("Printers.Fis"), RegPrinterFiscal::Largo, {Record(otra.Bytes())}));

    // The first run appends this workstation's record after the existing one, so it is at index 1.
    EXPECT_EQ(correr({"--modelo", "HASAR SMH/PT-250F", "--ip", "192.168.0.50"}).salida, 0);
    ASSERT_EQ(registros().size(), 2);
    EXPECT_EQ(LimpiaCadena(registros()[1].Modelo), QStringLiteral("HASAR SMH/PT-250F"));
    // The key is compared without regard to case against this machine's name and user joined by
    // '|'.
    EXPECT_EQ(LimpiaCadena(registros()[1].Clave).toUpper(),
              (gSistema().NombreEquipo() + QLatin1Char('|') + gSistema().NombreUsuario()).toUpper());

    // Without --reemplazar a different record stays, the operator is told how
    // to change it and the status says nothing was done; the same one is fine.
    const Corrida sin = correr({"--modelo", "HASAR SMH/P-715F", "--puerto", "COM2"});
    // Status 3 means a differing record was kept unchanged.
    EXPECT_EQ(sin.salida, 3);
    EXPECT_TRUE(sin.texto.contains(QStringLiteral("--reemplazar"))) << sin.texto.toStdString();
    EXPECT_EQ(LimpiaCadena(registros()[1].Modelo), QStringLiteral("HASAR SMH/PT-250F"));
    // A different address alone already counts as a different record. Repeating the stored
    // settings exactly gives status 0.
    EXPECT_EQ(correr({"--modelo", "HASAR SMH/PT-250F", "--ip", "192.168.0.51"}).salida, 3);
    EXPECT_EQ(correr({"--modelo", "HASAR SMH/PT-250F", "--ip", "192.168.0.50"}).salida, 0);
    EXPECT_EQ(LimpiaCadena(registros()[1].DireccionIP), QStringLiteral("192.168.0.50"));

    // With --reemplazar, the port "com2" is stored as COM2, the address is cleared for a serial
    // model and the baud rate is set to 9600. The other workstation's record stays byte for byte
    // the same.
    const Corrida con = correr({"--modelo", "HASAR SMH/P-715F", "--puerto", "com2", "--reemplazar"});
    EXPECT_EQ(con.salida, 0) << con.texto.toStdString();
    const auto r = registros();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(LimpiaCadena(r[1].Modelo), QStringLiteral("HASAR SMH/P-715F"));
    EXPECT_EQ(LimpiaCadena(r[1].Puerto), QStringLiteral("COM2"));
    EXPECT_EQ(LimpiaCadena(r[1].DireccionIP), QString());
    EXPECT_EQ(LimpiaCadena(r[1].Baudios), QStringLiteral("9600"));
    EXPECT_EQ(r[0].Bytes(), otra.Bytes());
}

TEST_F(MorvaneImpresora, RefusesWhatIsNotAModelOrAPortOrAnAddress)
{
    const QString nuevo = QStringLiteral("HASAR SMH/PT-250F");
    // Each call here exits with status 2 and prints the usage text. They cover an unknown model, a
    // port that is not COM-style, bad IPv4 ranges or part counts, spaces, a leading hyphen, an
    // empty label, a port suffix, an underscore and an unknown option.
    const QStringList malas[] = {
        {"--modelo", "HASAR XYZ"},
        {"--modelo", "HASAR SMH/P-715F", "--puerto", "/dev/ttyS0"},
        {"--modelo", nuevo, "--ip", "999.1.1.1", "--reemplazar"},
        {"--modelo", nuevo, "--ip", "192.168.0", "--reemplazar"},
        {"--modelo", nuevo, "--ip", "192.168.0.1.5"},
        {"--modelo", nuevo, "--ip", "impresora caja"},
        {"--modelo", nuevo, "--ip", "-impresora"},
        {"--modelo", nuevo, "--ip", "impresora..local"},
        {"--modelo", nuevo, "--ip", "192.168.0.50:6000"},
        {"--modelo", nuevo, "--ip", "caja_1"},
        {"--modelo", nuevo, "--otra"},
    };
    for (const QStringList& a : malas) {
        const Corrida c = correr(a);
        EXPECT_EQ(c.salida, 2) << a.join(' ').toStdString();
        EXPECT_TRUE(c.texto.contains(QStringLiteral("Uso: morvane-impresora"))) << c.texto.toStdString();
    }
    // None of the refused calls wrote a record.
    EXPECT_TRUE(registros().isEmpty());
    // What a printer can have: an IPv4 address or a host name.
    for (const char* buena : {"10.0.0.255", "impresora-caja1.local", "localhost"}) {
        // Each accepted address replaces the single record.
        const Corrida c = correr({"--modelo", nuevo, "--ip", buena, "--reemplazar"});
        EXPECT_EQ(c.salida, 0) << buena << c.texto.toStdString();
        ASSERT_EQ(registros().size(), 1);
        EXPECT_EQ(LimpiaCadena(registros()[0].DireccionIP), QString::fromLatin1(buena));
    }
    // --modelos lists models of both generations.
    const Corrida lista = correr({"--modelos"});
    EXPECT_TRUE(lista.texto.contains(QStringLiteral("HASAR SMH/PT-250F")));
    EXPECT_TRUE(lista.texto.contains(QStringLiteral("HASAR SMH/P-715F")));
}

} // namespace
