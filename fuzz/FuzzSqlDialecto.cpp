// The Oracle and restricted-view rewrites on any statement: masking gives
// the statement back exactly, and the rewrites that work outside string
// literals (the "@Admin_" prefix, the restricted views) leave every literal
// as it was, in order.
#include "Comprobar.h"
#include "Entrada.h"
#include "database/SqlDialecto.h"
#include "platform/runtime/regional.h"

#include <cstdio>

using namespace SqlDialecto;

namespace {

// Compares, in order, the string literals of a statement before and after a rewrite; when either
// text cannot be masked there is nothing to compare, and nothing is checked.
void MismosLiterales(const QString& antes, const QString& despues, const char* regla)
{
    const Enmascarado a = Enmascara(antes);
    const Enmascarado d = Enmascara(despues);
    if (!a.enmascarado || !d.enmascarado) return;
    if (a.literales != d.literales) {
        std::fprintf(stderr, "%s\nbefore: %s\nafter:  %s\n", regla, qPrintable(antes), qPrintable(despues));
        COMPROBAR(false, "a rewrite outside literals changed a string literal");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const quint8 modo = e.byte();
    // Bit 0x10 picks the locale, bit 0x20 the program name, and bits 0 and 1 the two Sinonimos
    // flags.
    Regional::useLocale((modo & 0x10) ? QStringLiteral("es_AR") : QStringLiteral("C"));
    const QString programa = (modo & 0x20) ? QStringLiteral("Dolvenar") : QStringLiteral("velmora");
    const QString sql = QString::fromUtf8(e.resto());

    const Enmascarado m = Enmascara(sql);
    COMPROBAR(m.Restaura(m.texto) == sql, "masking does not give the statement back");

    (void)Contiene(sql, QStringLiteral("order by"));
    const QString sinAdmin = QuitaAdmin(sql);
    MismosLiterales(sql, sinAdmin, "QuitaAdmin");
    const QString vistas = Sinonimos(sql, modo & 1, modo & 2, programa);
    MismosLiterales(sql, vistas, "Sinonimos");
    // ResuelveAdmin is given a rewrite to apply, here Sinonimos with fixed flags false and true.
    const QString resuelta = ResuelveAdmin(sql, [&](const QString& s) { return Sinonimos(s, false, true, programa); });
    MismosLiterales(sql, resuelta, "ResuelveAdmin");
    (void)Reemplaza(sql, QStringLiteral("dbo."), QString());

    (void)OracleDicc(sql);
    // The calls from here on are only run: their results are not checked.
    QString filtrada = sql;
    (void)FiltraSentenciaOracle(filtrada);
    QString lote = sql;
    for (const SentenciaScript& s : SeparaScriptOracle(lote)) (void)OracleDicc(s.sql);
    return 0;
}
