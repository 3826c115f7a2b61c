#include "tests/support/unexpecteddialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// Every suite runs inside one Qt application, as the program does. No test may block in a real
// modal dialog: unless a test scripts its dialogs, any dialog fails the test.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // What a test without its own sandbox makes in the user's folders (the embedded CAD's
    // support folder) stays in a folder of the run.
    const QTemporaryDir userFolders;
    if (qEnvironmentVariableIsEmpty("VELMAR_APPDATA_DIR"))
        qputenv("VELMAR_APPDATA_DIR", QFile::encodeName(userFolders.path()));
    ::testing::InitGoogleTest(&argc, argv);
    UnexpectedDialogs guard;
    const ScopedDialogService noRealDialogs(guard);
    return RUN_ALL_TESTS();
}
