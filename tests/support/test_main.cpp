// Test main for tests that need no window system.
#include <gtest/gtest.h>

#include "db/fb.h"
#include "support/test_databases.h"

int main(int argc, char** argv) {
    tolvane::test::prepareFirebirdEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    // A test that damaged a file leaves the engine unable to shut down.
    tolvane::db::quickExitIfDamaged(rc);
    return rc;
}
