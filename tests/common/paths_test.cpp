/*
 * Checks the functions that take path texts apart and the one that turns a path with a drive,
 * backslashes and any letter case into one that exists on disk. The text functions accept both
 * kinds of separator; the last test needs a real file in the sandbox to match against.
 */
#include "common/paths.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(Paths, NameAndFolderParts)
{
    // The extension starts at the last dot after the last separator, so "plan.v1.dgn" loses just
    // ".dgn" and the dot in the folder "a.b" does not count. A drive without a separator still
    // makes a folder, "C:".
    const struct {
        const char* path;
        const char* noExt;
        const char* pathNoExt;
        const char* folder;
        const char* ext;
    } cases[] = {
        {"C:\\a\\plan.v1.dgn", "plan.v1", "C:\\a\\plan.v1", "C:\\a\\", ".dgn"},
        {"/home/u/dgn.dgn", "dgn", "/home/u/dgn", "/home/u/", ".dgn"},
        {"C:\\a.b\\plan", "plan", "C:\\a.b\\plan", "C:\\a.b\\", ""},
        {"plan.dgn", "plan", "plan", "", ".dgn"},
        {"C:plan.dgn", "plan", "C:plan", "C:", ".dgn"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileNameNoExt(c.path), c.noExt) << c.path;
        EXPECT_EQ(PathNoExt(c.path), c.pathNoExt) << c.path;
        EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
        EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(ChangeFileExt("C:\\a\\velmar.exe", ".ini"), "C:\\a\\velmar.ini");
    EXPECT_EQ(ChangeFileExt("/a/velmar", ".ini"), "/a/velmar.ini");
}

TEST(Paths, RemoveDoubleBackslashes)
{
    // The pair that opens a server path is kept; later runs shrink to one.
    const std::pair<const char*, const char*> cases[] = {
        {"\\\\server\\\\share\\\\\\a", "\\\\server\\share\\a"},
        {"C:\\\\a\\\\\\\\b", "C:\\a\\b"},
        {"\\", "\\"},
        {"", ""},
        {"a\\b", "a\\b"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(RemoveDoubleBackslashes(in), out) << in;
}

TEST(Paths, LocalPathFindsPartsWithoutRegardToCase)
{
    const Sandbox sandbox;
    sandbox.writeFile("Cfg/Mapa500.cfg", "x");
    const QString root = sandbox.root();
    // The inner QString is a copy, because replace changes the string it is called on.
    EXPECT_EQ(LocalPath("C:" + QString(root).replace('/', '\\') + "\\CFG\\\\mapa500.CFG"),
              root + "/Cfg/Mapa500.cfg");
    EXPECT_EQ(LocalPath("cfg\\MAPA500.cfg", root), root + "/Cfg/Mapa500.cfg");
    EXPECT_EQ(LocalPath("CFG\\new\\File.txt", root), root + "/Cfg/new/File.txt")
        << "parts that do not exist yet are kept as given";
    EXPECT_EQ(LocalPath(root + "/cfg/"), root + "/Cfg/");
    EXPECT_EQ(LocalPath(""), "");
}
