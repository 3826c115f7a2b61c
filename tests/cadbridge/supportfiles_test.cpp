/*
 * Tests the order in which folders are searched for a support file, in a sandbox of its own.
 */
#include "cadbridge/commands/supportfiles.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(SupportFiles, TheFirstFolderThatHoldsTheFileWins)
{
    const Sandbox sandbox;
    const QString name = "Vekto_1_2.dvb";
    // The sandbox's program folder is <root>/program, its parent the root.
    const QStringList folders = {sandbox.programFolder() + "/Vekto", sandbox.programFolder(),
                                 sandbox.root() + "/Vekto",
                                 sandbox.root() + "/commonfiles/Ovra Shared/Vekto"};

    EXPECT_EQ(vkFindSupportFile(name), "");
    // Goes from the last folder to the first without deleting anything, so each new file has to
    // win over all those already found further down the list.
    for (int first = int(folders.size()) - 1; first >= 0; --first) {
        const QString path = QDir(folders[first]).filePath(name);
        // writeFile takes a path relative to the sandbox's root, while the search returns a full
        // one.
        sandbox.writeFile(QDir(sandbox.root()).relativeFilePath(path), "x");
        EXPECT_EQ(vkFindSupportFile(name), path);
    }
    EXPECT_EQ(vkFindSupportFile("Vekto"), "") << "a folder is not a support file";
}
