#include "tests/support/unexpecteddialogs.h"

#include <gtest/gtest.h>

#include <QApplication>

// Every suite runs inside one Qt application, as the program does. No test may block in a real
// modal dialog: unless a test scripts its dialogs, any dialog fails the test.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    UnexpectedDialogs guard;
    const ScopedDialogService noRealDialogs(guard);
    return RUN_ALL_TESTS();
}
