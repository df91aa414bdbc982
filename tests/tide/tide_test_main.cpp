// Test main for the tide windows: offscreen on a screen large enough for the
// charts the tests open (the default offscreen screen is 800 x 800), unless
// the caller chose another platform.
#include <cstdlib>

#include <QApplication>
#include <gtest/gtest.h>

#include "support/screens.h"
#include "support/test_databases.h"

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TOLVANE_TEST_SCREEN", "1600x1200", 0);   // unless the run chose another
    tolvane::test::prepareFirebirdEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    tolvane::test::OffscreenScreen screen(argc, argv);
    QApplication app(screen.argc, screen.argv);
    return RUN_ALL_TESTS();
}
