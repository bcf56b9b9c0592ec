// The connection object's public interface compiles and a new instance
// starts empty, with a connection of its own, made on first use and kept.
#include "database/DB_Dll.h"
#include <gtest/gtest.h>

TEST(DB_DllHeader, NewInstanceStartsEmptyWithAClosedConnectionOfItsOwn)
{
    DB_Dll db;
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_FALSE(db.gEsAdmin);
    EXPECT_TRUE(db.gServidor.isEmpty());
    ASSERT_TRUE(db.gCnn() != nullptr);
    EXPECT_EQ(db.gCnn()->State(), ADODB::adStateClosed);
    // What is set on the connection is there at the next use: the same one is kept.
    db.gCnn()->setCommandTimeout(77);
    EXPECT_EQ(db.gCnn()->CommandTimeout(), 77);
    DB_Dll otra;
    EXPECT_NE(otra.gCnn(), db.gCnn());
    EXPECT_EQ(db.pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
}
