/*
 * Checks the query-mask file builder and the file-existence helper in a temporary program folder.
 * CreaMascarasConsultas must write eleven fixed-width records that match a stored fixture byte for
 * byte, keep whole records already in the file, resolve a relative name under the program folder,
 * and raise VBError when the target folder is missing. Each test gets a fresh EntornoDePrueba, and
 * `ruta` points into its program folder.
 */
#include "EntornoDePrueba.h"
#include "startup/ModGlobal.h"
#include "startup/ModImpresoras.h"
#include "startup/ModMascaras.h"
#include "platform/runtime/VBError.h"

#include "platform/runtime/AnsiText.h"
#include "platform/runtime/RecordFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file fails the size and
// content checks instead of throwing.
QByteArray Lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const QString kFixture = QStringLiteral(MORVANE_FIXTURES_DIR "/consultas.vlq");

class MascarasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs against an unusable
        // environment.
        ASSERT_TRUE(entorno.Valido());
        ruta = entorno.Programa() + QStringLiteral("/consultas.vlq");
    }
    EntornoDePrueba entorno;
    QString ruta;
};

TEST_F(MascarasTest, DefaultMasksByteForByte)
{
    CreaMascarasConsultas(ruta);
    const QByteArray bytes = Lee(ruta);
    // 13222 is 11 records of 1202 bytes. The four text fields of 100, 100, 500 and 500 characters
    // make 1200 bytes, and each record ends in CR LF at offset n*1202+1200.
    EXPECT_EQ(bytes.size(), 13222);
    EXPECT_EQ(bytes, Lee(kFixture));
    for (int n = 0; n < 11; ++n)
        EXPECT_EQ(bytes.mid(n * 1202 + 1200, 2), QByteArray("\r\n")) << "record " << n + 1;

    const auto registros = RecordFile::readAll(ruta, RegMascaraConsulta::Largo);
    ASSERT_TRUE(registros);
    ASSERT_EQ(registros->size(), 11);
    // Index 8 is the ninth record. Its fields come back space-padded to full width, and writing
    // the record again gives the same bytes.
    const RegMascaraConsulta tareas = RegMascaraConsulta::DesdeBytes((*registros)[8].bytes());
    EXPECT_EQ(tareas.Titulo, QStringLiteral("TAREAS").leftJustified(100, QLatin1Char(' ')));
    EXPECT_EQ(tareas.Tabla, QStringLiteral("V_TA_Tareas").leftJustified(100, QLatin1Char(' ')));
    EXPECT_EQ(tareas.Campos, QStringLiteral("|Descripcion|IdTarea|").leftJustified(500, QLatin1Char(' ')));
    EXPECT_EQ(tareas.Filtro, QString(500, QLatin1Char(' ')));
    EXPECT_EQ(tareas.Bytes(), (*registros)[8].bytes());

    // Read as text, each record is a line of its own.
    const auto lineas = AnsiText::readLines(ruta);
    ASSERT_TRUE(lineas);
    ASSERT_EQ(lineas->size(), 11);
    EXPECT_TRUE((*lineas)[0].startsWith(QStringLiteral("ARTICULOS ")));
    // A 1200-character line shows that the text reader drops each record's CR LF.
    EXPECT_EQ((*lineas)[10].size(), 1200);
}

TEST_F(MascarasTest, AWindowsPathIsMapped)
{
    CreaMascarasConsultas(QStringLiteral("consultas.vlq"));   // relative: under the program folder
    EXPECT_EQ(Lee(ruta), Lee(kFixture));
}

TEST_F(MascarasTest, ExistingRecordsAreKept)
{
    RegMascaraConsulta propia{QStringLiteral("MIA"), QStringLiteral("T_MIA"), QStringLiteral("|A|"), QStringLiteral("A > 1"),
                              QStringLiteral("\r\n")};
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds one full 1202-byte record followed by five stray bytes.
    f.write(propia.Bytes() + QByteArray("resto"));   // a partial record behind it
    f.close();
    CreaMascarasConsultas(ruta);
    const QByteArray bytes = Lee(ruta);
    // 12 * 1202 = 14424 bytes: the kept record plus the 11 defaults. The stray tail is dropped,
    // not kept or padded.
    EXPECT_EQ(bytes.size(), 12 * 1202);
    EXPECT_EQ(bytes.left(1202), propia.Bytes());
    EXPECT_EQ(bytes.mid(1202), Lee(kFixture));
}

TEST_F(MascarasTest, UnwritableFileRaises)
{
    // The builder creates no folders, so the failed open surfaces as VBError.
    EXPECT_THROW(CreaMascarasConsultas(entorno.Programa() + QStringLiteral("/no/existe/consultas.vlq")), VBError);
}

TEST_F(MascarasTest, ExisteArchivo)
{
    CreaMascarasConsultas(ruta);
    EXPECT_TRUE(ExisteArchivo(ruta));
    // Quotes around a path are stripped. A bare name is looked up in the program folder whatever
    // its letter case. An empty name, an empty quoted name, a missing file or a folder give false.
    EXPECT_TRUE(ExisteArchivo(QLatin1Char('"') + ruta + QLatin1Char('"')));
    EXPECT_TRUE(ExisteArchivo(QStringLiteral("CONSULTAS.VLQ")));   // program folder, any case
    EXPECT_FALSE(ExisteArchivo(QString()));
    EXPECT_FALSE(ExisteArchivo(QStringLiteral("\"\"")));
    EXPECT_FALSE(ExisteArchivo(entorno.Programa() + QStringLiteral("/falta.txt")));
    EXPECT_FALSE(ExisteArchivo(entorno.Programa()));   // a folder
}

} // namespace
