/*
 * Tests LeePrinterFiscal, which reads Printers.Fis in the program folder as 585-byte records and
 * fills the global gRegPrinterFiscal with the first record whose key matches this workstation and
 * that has a model; it also tests the record's byte layout and LimpiaCadena. The fixture sets the
 * workstation and user names, empties the global before each test and holds it in a Sustituto.
 * Helpers copy the shared fixture file or write records of RegPrinterFiscal::Largo bytes.
 */
#include "platform/runtime/Sustituto.h"
#include "EntornoDePrueba.h"
#include "startup/ModGlobal.h"
#include "platform/suite/VelmPrint2.h"
#include "startup/ModImpresoras.h"

#include "platform/runtime/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// An unreadable file gives an empty array, so comparisons against it fail instead of stopping the
// test.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Three records followed by 100 'X' bytes, as RecordsAreWrittenAndReadBackByteForByte shows.
const QString kFixture = QStringLiteral(MORVANE_FIXTURES_DIR "/Printers.Fis");

class LeePrinterFiscalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(entorno.Valido());
        entorno.FijaNombres(QStringLiteral("CAJA01"), QStringLiteral("JUAN"));
        gRegPrinterFiscal = RegPrinterFiscal::Vacio();
    }
    void CopiaFixture(const QString& nombre = QStringLiteral("Printers.Fis"))
    {
        ASSERT_TRUE(QFile::copy(kFixture, entorno.Programa() + QLatin1Char('/') + nombre));
    }
    static RegPrinterFiscal Registro(const QString& clave, const QString& modelo)
    {
        RegPrinterFiscal r;
        r.Clave = clave;
        r.Modelo = modelo;
        return r;
    }
    void Escribe(const QVector<RegPrinterFiscal>& registros)
    {
        QVector<Record> v;
        for (const auto& r : registros)
            v.append(Record(r.Bytes()));
        ASSERT_TRUE(RecordFile::writeAll(entorno.Programa() + QStringLiteral("/Printers.Fis"), RegPrinterFiscal::Largo, v));
    }
    EntornoDePrueba entorno;
    Sustituto<RegPrinterFiscal> registro{gRegPrinterFiscal};
};

// Without a file, an empty one is created, false is returned and the record stays empty, its
// 150-character model all NUL.
TEST_F(LeePrinterFiscalTest, MissingFileIsCreatedEmpty)
{
    EXPECT_FALSE(LeePrinterFiscal());
    const QFileInfo f(entorno.Programa() + QStringLiteral("/Printers.Fis"));
    EXPECT_TRUE(f.isFile());
    EXPECT_EQ(f.size(), 0);
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Modelo), QString());
    EXPECT_EQ(gRegPrinterFiscal.Modelo, QString(150, QChar(0)));
}

TEST_F(LeePrinterFiscalTest, FindsThisStationWhateverTheCaseAndPadding)
{
    // The file is found whatever its name's case, and keys match despite case and padding: the
    // chosen record's key has leading blanks and a trailing 255 and line feed.
    CopiaFixture(QStringLiteral("PRINTERS.FIS"));   // the name's case does not matter
    EXPECT_TRUE(LeePrinterFiscal());
    // Record 2 has this station's key but no model; record 3 is chosen.
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Modelo), QStringLiteral("HASAR SMH/PT-250F"));
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.DireccionIP), QStringLiteral("192.168.0.50"));
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Puerto), QStringLiteral("COM3"));
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Baudios), QStringLiteral("19200"));
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.BitsDatos), QStringLiteral("7"));
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Paridad), QStringLiteral("E"));
    // The record is held exactly as stored.
    EXPECT_EQ(gRegPrinterFiscal.Bytes(), Lee(kFixture).mid(2 * 585, 585));
}

TEST_F(LeePrinterFiscalTest, PartialRecordAtTheEndIsIgnored)
{
    CopiaFixture();
    entorno.FijaNombres(QStringLiteral("caja02"), QStringLiteral("pedro"));
    // The lower-case names match the upper-case key of the first record.
    EXPECT_TRUE(LeePrinterFiscal());
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Modelo), QStringLiteral("HASAR SMH/P-715F"));
    RecordFile f(entorno.Programa() + QStringLiteral("/Printers.Fis"), 585);
    ASSERT_TRUE(f.openReadOnly());
    // The 100 trailing bytes do not make a record, so only 3 are counted.
    EXPECT_EQ(f.recordCount(), 3);
}

TEST_F(LeePrinterFiscalTest, NoRecordForThisStationLeavesTheRecordEmpty)
{
    CopiaFixture();
    entorno.FijaNombres(QStringLiteral("CAJA09"), QStringLiteral("NADIE"));
    EXPECT_FALSE(LeePrinterFiscal());
    // Never another station's printer: the last record of the file is not kept.
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Modelo), QString());
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Puerto), QString());
    // The record must equal the empty one byte for byte.
    EXPECT_EQ(gRegPrinterFiscal.Bytes(), RegPrinterFiscal::Vacio().Bytes());
}

TEST_F(LeePrinterFiscalTest, FirstRecordWithAModelWins)
{
    // The first record matches but has no model and is skipped; of the two with a model, the
    // earlier one wins although its key is lower-case.
    Escribe({Registro(QStringLiteral("CAJA01|JUAN"), QString()),
             Registro(QStringLiteral("caja01|juan"), QStringLiteral("HASAR SMH/P-441F")),
             Registro(QStringLiteral("CAJA01|JUAN"), QStringLiteral("HASAR SMH/PT-250F"))});
    EXPECT_TRUE(LeePrinterFiscal());
    EXPECT_EQ(LimpiaCadena(gRegPrinterFiscal.Modelo), QStringLiteral("HASAR SMH/P-441F"));
}

TEST_F(LeePrinterFiscalTest, RecordsAreWrittenAndReadBackByteForByte)
{
    RegPrinterFiscal r1;
    r1.Clave = QStringLiteral("CAJA02|PEDRO");
    r1.Modelo = QStringLiteral("HASAR SMH/P-715F");
    r1.Puerto = QStringLiteral("COM2");
    r1.Baudios = QStringLiteral("9600");
    r1.BitsDatos = QStringLiteral("8");
    r1.Paridad = QStringLiteral("N");
    RegPrinterFiscal r2 = r1;
    r2.Clave = QStringLiteral("caja01|juan") + QChar(0) + QChar(0) + QChar(10);
    r2.Modelo = QString(150, QChar(0));
    r2.DireccionIP = QStringLiteral("10.0.0.9");
    r2.Puerto = QStringLiteral("COM1");
    RegPrinterFiscal r3;
    r3.Clave = QStringLiteral("  caja01|JUAN ") + QChar(255) + QChar(10);
    r3.Modelo = QStringLiteral("HASAR SMH/PT-250F");
    r3.DireccionIP = QStringLiteral("192.168.0.50");
    r3.Puerto = QStringLiteral("COM3");
    r3.Baudios = QStringLiteral("19200");
    r3.BitsDatos = QStringLiteral("7");
    r3.Paridad = QStringLiteral("E");
    const QStringList reservados = {"1", " ", "2  ", "3", "  4", "  5", " ", "6", " ", "7 "};
    QString* campos[] = {&r3.Reservado1, &r3.Reservado2, &r3.Reservado3, &r3.Reservado4, &r3.Reservado5,
                         &r3.Reservado6, &r3.Reservado7, &r3.Reservado8, &r3.Reservado9, &r3.Reservado10};
    for (int i = 0; i < 10; ++i)
        *campos[i] = reservados[i];

    // Building the three records from fields and adding the trailing bytes gives the fixture file
    // exactly, so NUL, 255 and line feed inside keys are written as given.
    const QByteArray bytes = r1.Bytes() + r2.Bytes() + r3.Bytes() + QByteArray(100, 'X');
    EXPECT_EQ(bytes, Lee(kFixture));
    for (int n = 0; n < 3; ++n) {
        const QByteArray registro = Lee(kFixture).mid(n * 585, 585);
        // DesdeBytes followed by Bytes gives each stored record back unchanged.
        EXPECT_EQ(RegPrinterFiscal::DesdeBytes(registro).Bytes(), registro) << "record " << n + 1;
    }
}

TEST(LimpiaCadena, RemovesNulCode255AndLineFeeds)
{
    const QString t = QStringLiteral("  HA") + QChar(0) + QStringLiteral("SA") + QChar(255) + QStringLiteral("R")
        + QChar(10) + QStringLiteral(" ");
    // NUL, 255 and line feeds are removed wherever they are, while only blanks are trimmed at the
    // ends, so a tab stays.
    EXPECT_EQ(LimpiaCadena(t), QStringLiteral("HASAR"));
    EXPECT_EQ(LimpiaCadena(QString()), QString());
    EXPECT_EQ(LimpiaCadena(QStringLiteral("\tA ")), QStringLiteral("\tA"));   // blanks only
}

} // namespace
