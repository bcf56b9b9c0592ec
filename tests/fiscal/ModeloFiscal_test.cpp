/*
 * Checks how printer model strings are classified. CfZj is true only for the new-generation model,
 * and CodigoModeloFiscal gives older models a numeric code. Spaces around the model are ignored,
 * including the padding of a 150-character field, but case matters. CfZj also rejects a trailing
 * tab. An empty or unknown model gives false or no code.
 */
#include "fiscal/ModeloFiscal.h"

#include <gtest/gtest.h>

namespace {

TEST(ModeloFiscal, OnlyTheNewGenerationModelSelectsTheTcpPrinter)
{
    struct Caso {
        const char* modelo;
        bool zj;
    } casos[] = {
        {"HASAR SMH/PT-250F", true},
        {"HASAR SMH/PT-250F          ", true},
        {"   HASAR SMH/PT-250F", true},
        {"hasar smh/pt-250f", false},
        {"HASAR SMH/PT-250F\t", false},
        {"HASAR SMH/P-615F", false},
        {"", false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CfZj(QString::fromLatin1(c.modelo)), c.zj) << c.modelo;
    // A fixed-length model field of 150 characters.
    EXPECT_TRUE(CfZj(QString::fromLatin1(kModeloNuevaGeneracion).leftJustified(150, QLatin1Char(' '))));
}

TEST(ModeloFiscal, OlderModelsMapToTheirCodes)
{
    struct Caso {
        const char* modelo;
        // nullopt means no code, which is also the case for the new-generation model.
        std::optional<long> codigo;
    } casos[] = {
        {"HASAR SMH/P-614F", 1}, {"HASAR SMH/P-615F", 2}, {"HASAR SMH/P-441F", 2}, {"HASAR SMH/P-715F", 2},
        {"HASAR SMH/P-PR4F", 3}, {"HASAR SMH/P-950F", 4}, {"HASAR SMH/P-951F", 5}, {"HASAR SMH/P-262F", 6},
        {"HASAR SMH/P-J20F", 7}, {"HASAR SMH/P-320F", 8},
        {"  HASAR SMH/P-441F  ", 2},
        {"hasar smh/p-441f", std::nullopt},
        {"HASAR SMH/PT-250F", std::nullopt},
        {"EPSON TM-U220AF", std::nullopt},
        {"", std::nullopt},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CodigoModeloFiscal(QString::fromLatin1(c.modelo)), c.codigo) << c.modelo;
    // The table holds ten models but only eight codes, because 615F, 441F and 715F all share code
    // 2.
    EXPECT_EQ(modelosFiscales().size(), 10u);
}

}  // namespace
