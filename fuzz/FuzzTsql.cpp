// The T-SQL rewriter on any batch: it either reads it or refuses it with a
// syntax error; it never reads outside the batch's tokens.
#include "Entrada.h"
#include "platform/ado/TsqlRewriter.h"

#include <functional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Entrada e(data, size);
    const quint8 modo = e.byte();
    TsqlRewriter::Options o;
    if (modo & 1) o.literalCollation = QStringLiteral("NOCASE");
    if (modo & 2) o.columnCollation = QStringLiteral("NOCASE");
    o.lengthChecks = modo & 4;
    o.databaseName = (modo & 8) ? QStringLiteral("EMPRESA") : QString();
    const QString batch = QString::fromUtf8(e.resto());
    try {
        const auto lista = TsqlRewriter::Translate(batch, o);
        std::function<void(const std::vector<TsqlRewriter::Statement>&)> recorre =
            [&](const std::vector<TsqlRewriter::Statement>& l) {
                for (const auto& s : l) {
                    (void)s.sql.size();
                    recorre(s.body);
                }
            };
        recorre(lista);
    } catch (const TsqlRewriter::SyntaxError&) {
    }
    return 0;
}
