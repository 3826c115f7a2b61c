/*
 * Checks which settings file is chosen and how reading and writing treat an open one. A file
 * beside the program comes first, then the user's folder, and the program folder again when the
 * user's cannot be made. Each test starts from its own Sandbox, so the files it writes decide the
 * outcome.
 */
#include "common/appinifile.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QFileInfo>

TEST(AppIniFile, AFileBesideTheProgramWins)
{
    const Sandbox sandbox;
    const QString beside = sandbox.writeFile("program/velmar.ini", "[Other]\nk=beside\n");
    sandbox.writeFile("localappdata/Ovra/velmar.ini", "[Other]\nk=per user\n");
    EXPECT_EQ(GetAppIniFileName(), beside);
    EXPECT_EQ(AppIniReadString("", "k", ""), "beside");
}

TEST(AppIniFile, OtherwiseTheUsersFolderIsCreated)
{
    const Sandbox sandbox;
    const QString expected = sandbox.localAppData() + "/Ovra/velmar.ini";
    EXPECT_EQ(GetAppIniFileName(), expected);
    // Asking for the name is enough to create the folder; nothing has been written yet.
    EXPECT_TRUE(QFileInfo(sandbox.localAppData() + "/Ovra").isDir());
    AppIniWriteString("", "Key", "value");
    EXPECT_EQ(Sandbox::readFile(expected), "[Other]\r\nKey=value\r\n") << "empty section is Other";
}

TEST(AppIniFile, WithoutApplicationDataTheProgramFolderServes)
{
    const Sandbox sandbox;
    qputenv("VELMAR_LOCAL_APPDATA_DIR", "");
    // An empty redirection falls back to the desktop's own folder, which exists; a folder that
    // cannot be made sends the file to the program folder.
    qputenv("VELMAR_LOCAL_APPDATA_DIR", QFile::encodeName(sandbox.writeFile("blocker", "x")));
    // The redirection now names a regular file, so no folder can be made beneath it.
    EXPECT_EQ(GetAppIniFileName(), sandbox.programFolder() + "/velmar.ini");
}

TEST(AppIniFile, OpenAnswersTrueOnlyForTheCallThatOpened)
{
    const Sandbox sandbox;
    ASSERT_TRUE(OpenAppIni());
    EXPECT_FALSE(OpenAppIni());
    AppIniWriteBool("Misc", "Flag", true);
    EXPECT_NE(AppIni(), nullptr) << "a routine does not close what it did not open";
    CloseAppIni();
    EXPECT_EQ(AppIni(), nullptr);
    // With the file closed, a read opens it and closes it again itself.
    EXPECT_TRUE(AppIniReadBool("Misc", "Flag", false));
    EXPECT_EQ(AppIni(), nullptr);
    // A true flag is stored as 1, so it also reads as an integer.
    EXPECT_EQ(AppIniReadInteger("Misc", "Flag", 7), 1);
}
