#include "platform/ado/ado.h"

#include <gtest/gtest.h>

// A connection that was never opened refuses work with ADO's numbers.
TEST(Ado, ClosedObjectsRaiseAdoNumbers)
{
    auto cn = ADODB::Connection::Create();
    EXPECT_EQ(cn->State(), ADODB::adStateClosed);
    try { cn->Execute("SELECT 1"); FAIL(); } catch (const VBError& e) { EXPECT_EQ(e.Number, 3709); }
    try { cn->Close(); FAIL(); } catch (const VBError& e) { EXPECT_EQ(e.Number, 3704); }
    auto rs = ADODB::Recordset::Create();
    try { rs->Close(); FAIL(); } catch (const VBError& e) { EXPECT_EQ(e.Number, 3704); }
    try { rs->Open("SELECT 1", cn); FAIL(); } catch (const VBError& e) { EXPECT_EQ(e.Number, 3709); }
}
