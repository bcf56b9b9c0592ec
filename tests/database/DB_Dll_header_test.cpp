// The connection object's public interface compiles and a new instance
// starts empty.
#include "database/DB_Dll.h"
#include <gtest/gtest.h>

TEST(DB_DllHeader, NewInstanceStartsEmpty)
{
    DB_Dll db;
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_FALSE(db.gEsAdmin);
    EXPECT_TRUE(db.gServidor.isEmpty());
    EXPECT_TRUE(db.gCnn() != nullptr);
    EXPECT_EQ(db.gCnn(), db.gCnn());
    EXPECT_EQ(&gDB(), &gDB());
    EXPECT_EQ(db.pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
}
