/*
 * Checks that a Connection and a Recordset that were never opened raise VBError with ADO's numbers
 * and Spanish descriptions: 3709 for work that needs an open connection, 3704 for closing what is
 * already closed. Each case runs inside its own try, so one case throwing does not stop the rest.
 */
#include "platform/ado/ado.h"

#include <gtest/gtest.h>

#include <functional>

// A connection that was never opened refuses work with ADO's numbers and
// the words the operator's ADO shows.
TEST(Ado, ClosedObjectsRaiseAdoNumbers)
{
    auto cn = ADODB::Connection::Create();
    EXPECT_EQ(cn->State(), ADODB::adStateClosed);
    auto rs = ADODB::Recordset::Create();
    const QString cerrado = QStringLiteral("No se permite realizar la operación si el objeto está cerrado.");
    const QString invalida = QStringLiteral(
        "No se puede usar la conexión para realizar esta operación. Está cerrada o no es válida en este contexto.");
    const struct {
        std::function<void()> paso;
        long numero;
        QString texto;
    } casos[] = {
        {[&] { cn->Execute("SELECT 1"); }, 3709, invalida},
        {[&] { cn->Close(); }, 3704, cerrado},
        {[&] { rs->Close(); }, 3704, cerrado},
        {[&] { rs->Open("SELECT 1", cn); }, 3709, invalida},
    };
    for (const auto& c : casos) {
        try {
            c.paso();
            // Reached only when the step returned without raising, so the expected number is
            // printed as the failure.
            ADD_FAILURE() << c.numero;
        } catch (const VBError& e) {
            EXPECT_EQ(e.Number, c.numero);
            EXPECT_EQ(e.Description, c.texto) << e.Description.toStdString();
        }
    }
}
