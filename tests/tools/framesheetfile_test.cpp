// The file of a sheet in the mode of a file per sheet: its name and extension, names that
// would leave the work folder, and the file made afresh from the seed without losing the old
// one.

#include "tools/frames/framesheetfile.h"

#include "cadbridge/state/cadkinds.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// An empty cell falls back to the designation, and without one to "arkusz" with the sheet's
// number, here 4. The extension follows the seed, keeping its case, or else the CAD kind. A dot
// inside a designation starts no extension: 7.125 becomes 7.125.dwg.
TEST(FrameSheetFile, NamesTheSheetsFileInTheWorkFolder)
{
    const struct
    {
        const char* cell;
        const char* designation;
        const char* seed;
        int kind;
        const char* path;
    } cases[] = {
        {"", "7.125.24.15", "", CadKind::Ustn, "C:\\Ramki\\7.125.24.15.dgn"},
        {"", "7.125.24.15", "seed.DWG", CadKind::Ustn, "C:\\Ramki\\7.125.24.15.DWG"},
        {"\"Osiedle\".dwg", "", "", CadKind::Acad, "C:\\Ramki\\Osiedle.dwg"},
        {"arkusz.dwg", "", "", CadKind::Icad, "C:\\Ramki\\arkusz.dwg"},
        {"arkusz.DWG", "", "", CadKind::Acad, "C:\\Ramki\\arkusz.DWG.dwg"},
        {"", "", "\"C:\\Seed\\proto.dgn\"", CadKind::Ustn7, "C:\\Ramki\\arkusz4.dgn"},
        {"Gmina\\\\7.125", "", "", CadKind::Acad, "C:\\Ramki\\Gmina\\7.125.dwg"},
        {"..ramka", "", "", CadKind::Acad, "C:\\Ramki\\..ramka.dwg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const FrameSheetFileName file =
            FrameSheetFile("C:\\Ramki\\", c.cell, c.designation, 4, c.seed, c.kind);
        ASSERT_TRUE(file.path.has_value()) << file.refusal.toStdString();
        EXPECT_EQ(*file.path, QString::fromUtf8(c.path));
    }
    // Refused are rooted paths with either slash, drive letters even without a slash, and parent
    // steps, also when padded with spaces or placed after a subfolder: Gmina\..\..\a ends one
    // level above the work folder.
    for (const char* outside : {"..\\wyniki\\a", "Gmina\\..\\..\\a", "\\Windows\\a", "/etc/a",
                                "C:\\a", "d:a", "a/ .. /b"}) {
        SCOPED_TRACE(outside);
        const FrameSheetFileName file = FrameSheetFile("C:\\Ramki", outside, "", 1, "", CadKind::Acad);
        EXPECT_FALSE(file.path.has_value());
        EXPECT_TRUE(file.refusal.contains("poza folderem roboczym")) << file.refusal.toStdString();
    }
}

TEST(FrameSheetFile, AFailedCopyKeepsTheOldFileAndTheSeedIsNeverItsOwnTarget)
{
    Sandbox sandbox;
    const QString seed = sandbox.root() + "/seed.dwg", target = sandbox.root() + "/7.125.dwg";
    // The file closes when the lambda returns, so the bytes are on disk before the copy. A failed
    // ASSERT leaves only the lambda, not the test.
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    // A file that cannot be opened reads as empty, which matches none of the contents expected
    // below.
    const auto read = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    write(seed, "seed");
    write(target, "old sheet");

    // An empty result means success; otherwise it is the message to show.
    EXPECT_EQ(ReplaceSheetFileFromSeed(seed, target), "");
    EXPECT_EQ(read(target), "seed");

    // The successful copy overwrote the target, so the old content is put back before the failures
    // are tried.
    write(target, "old sheet");
    QDir().mkpath(sandbox.root() + "/folder.dwg");
    EXPECT_FALSE(ReplaceSheetFileFromSeed(sandbox.root() + "/folder.dwg", target).isEmpty());
    EXPECT_EQ(read(target), "old sheet");
    EXPECT_FALSE(ReplaceSheetFileFromSeed(sandbox.root() + "/missing.dwg", target).isEmpty());
    EXPECT_EQ(read(target), "old sheet");

    // The same file spelled with "/./", which a plain comparison of the two paths would miss.
    EXPECT_TRUE(ReplaceSheetFileFromSeed(seed, sandbox.root() + "/./seed.dwg").contains("prototypowym"));
    EXPECT_EQ(read(seed), "seed");
    // Only the seed and the target count, as folder.dwg is a directory; hidden files are listed
    // too, so a leftover temporary copy would show.
    EXPECT_EQ(QDir(sandbox.root()).entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copy left behind";
}

} // namespace
