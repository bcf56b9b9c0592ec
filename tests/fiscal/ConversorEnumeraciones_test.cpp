/*
 * Checks the converters between each enumeration's numeric values and member names, which a macro
 * list generates once per enumeration. `kPares` pairs each enumeration's id with its two
 * converters, so one loop can compare them against the member table that `enumeracion` returns.
 * Further tests pin single mappings that are easy to get wrong and the error raised for an unknown
 * value or name. An unknown input must throw a `VBError` carrying the enumeration's name and the
 * offending text.
 */
#include "fiscal/ConversorEnumeraciones.h"

#include "platform/runtime/VBError.h"

#include <QSet>
#include <gtest/gtest.h>

using HasarArgentina::IdEnumeracion;

namespace {

struct Par {
    IdEnumeracion id;
    QString (*aTexto)(long);
    long (*aValor)(const QString&);
};
// Each expansion of `MORVANE_PAR` gives an enumeration `E` the functions `From<E>ToString` and
// `FromStringTo<E>`, so a new entry in the macro list lands here with no edit.
const Par kPares[] = {
#define MORVANE_PAR(E) {IdEnumeracion::E, &From##E##ToString, &FromStringTo##E},
    MORVANE_HASAR_ENUMERACIONES(MORVANE_PAR)
#undef MORVANE_PAR
};

// Passes only if the call throws a `VBError` with the expected number, source and description;
// returning normally is a failure, and any other exception type escapes the test.
void esperarDesconocido(const std::function<void()>& llamada, const char* fuente, const QString& descripcion)
{
    try {
        llamada();
        ADD_FAILURE() << "no error for " << descripcion.toStdString();
    } catch (const VBError& e) {
        EXPECT_EQ(e.Number, -2147221503L);
        EXPECT_EQ(e.Source, QString::fromLatin1(fuente));
        EXPECT_EQ(e.Description, descripcion);
    }
}

TEST(ConversorEnumeraciones, EveryMemberOfEveryTableConvertsToItsNameAndBack)
{
    // This count and the member total below must both change whenever an enumeration or a member
    // is added.
    ASSERT_EQ(std::size(kPares), 36u);
    int miembros = 0;
    for (const Par& p : kPares) {
        const auto& e = HasarArgentina::enumeracion(p.id);
        QSet<QString> nombres;
        QSet<long> valores;
        for (const auto& m : e.miembros) {
            const QString nombre = QString::fromLatin1(m.nombre);
            EXPECT_EQ(p.aTexto(m.valor), nombre) << e.nombre;
            EXPECT_EQ(p.aValor(nombre), m.valor) << e.nombre;
            nombres.insert(nombre);
            valores.insert(m.valor);
            ++miembros;
        }
        // Equal set sizes prove a table repeats no name and no value; with a repeat, the
        // name-to-value lookup could not tell the members apart.
        EXPECT_EQ(nombres.size(), e.miembros.size()) << e.nombre;
        EXPECT_EQ(valores.size(), e.miembros.size()) << e.nombre;
    }
    EXPECT_EQ(miembros, 4 + 14 + 44 + 3 + 26 + 14 + 12 + 57 + 8 + 11 + 2 + 18 + 18 + 2 + 2 + 2 + 2 + 3 + 4 + 2 + 2 + 2 + 3 +
                            2 + 2 + 2 + 2 + 3 + 8 + 5 + 5 + 9 + 5 + 4 + 2 + 6);
}

TEST(ConversorEnumeraciones, TheEdgeCasesOfTheTables)
{
    EXPECT_EQ(FromStringToSiNo(QStringLiteral("Si")), 83);
    EXPECT_EQ(FromTiposComprobanteToString(0), QStringLiteral("NoDocumento"));
    EXPECT_EQ(FromStringToTipoDocReceptor(QStringLiteral("CertificadoMigracion")), 30);
    EXPECT_EQ(FromBaudiosToString(9600), QStringLiteral("Baudrate9600"));
    // The same name in two enumerations with different values.
    EXPECT_EQ(FromStringToTiposResponsable(QStringLiteral("ConsumidorFinal")), 5);
    EXPECT_EQ(FromStringToTiposDeResponsabilidadesCliente(QStringLiteral("ConsumidorFinal")), 67);
    EXPECT_EQ(FromImpresionNumeroCodigoDeBarrasToString(32), QStringLiteral("NoImprimeNumerosCodigo"));
    EXPECT_EQ(FromIdentificadorBloqueToString(0), QStringLiteral("BloqueFinal"));
}

TEST(ConversorEnumeraciones, AnUnknownValueOrNameRaisesTheEnumerationsError)
{
    // Name lookup is exact: a different case, a trailing space or an empty string is unknown, and
    // the description embeds the text as given, hence the doubled spaces.
    struct Caso {
        std::function<void()> llamada;
        const char* fuente;
        const char* descripcion;
    } casos[] = {
        {[] { FromStringToSiNo(QStringLiteral("si")); }, "SiNo", "Enumerador si desconocido"},
        {[] { FromStringToSiNo(QStringLiteral("Si ")); }, "SiNo", "Enumerador Si  desconocido"},
        {[] { FromStringToSiNo(QString()); }, "SiNo", "Enumerador  desconocido"},
        {[] { FromTiposComprobanteToString(5); }, "TiposComprobante", "Enumerador 5 desconocido"},
        {[] { FromTiposComprobanteToString(10); }, "TiposComprobante", "Enumerador 10 desconocido"},
        {[] { FromTiposComprobanteToString(14); }, "TiposComprobante", "Enumerador 14 desconocido"},
        {[] { FromBaudiosToString(9601); }, "Baudios", "Enumerador 9601 desconocido"},
        {[] { FromTiposPagoToString(-1); }, "TiposPago", "Enumerador -1 desconocido"},
        {[] { FromStringToZonasDeLineasDeUsuario(QStringLiteral("zonaFantasia")); }, "ZonasDeLineasDeUsuario",
         "Enumerador zonaFantasia desconocido"},
    };
    for (const Caso& c : casos)
        esperarDesconocido(c.llamada, c.fuente, QString::fromLatin1(c.descripcion));
}

}  // namespace
