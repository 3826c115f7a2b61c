/*
 * Checks how settings are looked up in the user's and the machine's part of the registry, how
 * typed values are written and read back, and how special folders are found. Each test sets up its
 * Sandbox before it touches any value and keeps it to the end.
 */
#include "common/registry.h"

#include "common/shfolders.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

TEST(Registry, UserValueWinsAndMachineOnlyValueIsUsed)
{
    const Sandbox sandbox;
    const QString key = "SOFTWARE\\Ovra\\Vekto\\AutoCAD";
    RegWriteString(HKEY_LOCAL_MACHINE, key, "UseDde", "1");
    RegWriteString(HKEY_CURRENT_USER, key, "UseDde", "0");
    RegWriteString(HKEY_LOCAL_MACHINE, key, "MachineOnly", "m");
    // A DWORD is stored with its lowest byte first, so 5 in the first of four bytes is the number
    // 5.
    QByteArray dword(4, '\0');
    dword[0] = 5;
    ASSERT_TRUE(RegWriteValue(HKEY_CURRENT_USER, key, "Count", 4, dword, REG_DWORD));

    bool found = false;
    // Both roots hold this value, so "0" shows that the user's one was taken. The lower-case name
    // shows that case does not matter.
    EXPECT_EQ(RegReadSetting(key, "usedde", &found), "0");
    EXPECT_TRUE(found);
    EXPECT_EQ(RegReadSetting(key, "MachineOnly"), "m");
    // The flag is still true from the read above, so a missing value has to reset it.
    EXPECT_EQ(RegReadSetting(key, "Missing", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, key, "Count"), "5") << "a DWORD reads as its text";

    int size = 0;
    int type = 0;
    QByteArray data;
    ASSERT_TRUE(RegReadValue(HKEY_CURRENT_USER, key, "Count", size, data, type));
    EXPECT_EQ(size, 4);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_FALSE(RegReadValue(HKEY_CURRENT_USER, key, "Missing", size, data, type));
    EXPECT_FALSE(RegWriteValue(HKEY_CURRENT_USER, key, "Bad", -1, data, REG_BINARY));
}

TEST(Registry, SpecialFoldersFallBackToTheShellFolderValues)
{
    const Sandbox sandbox;
    EXPECT_EQ(GetSpecialFolder(CSIDL_LOCAL_APPDATA), sandbox.localAppData());
    EXPECT_EQ(GetSpecialFolder(12345), "");
    qputenv("VELMAR_PROGRAM_FILES_DIR", "");
    RegWriteString(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion",
                   "ProgramFilesDir", "/srv/programs/");
    EXPECT_EQ(GetSpecialFolder(CSIDL_PROGRAM_FILES), "/opt") << "the system answers first";
}
