// The reference files a design file gets: by the definitions' file names, by the folder and by
// the user's list, found as the CAD's file system finds them.

#include "mainwindow/referencelist.h"

#include "cadbridge/state/cadkinds.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

class ReferenceListTest : public ::testing::Test
{
protected:
    ReferenceListTest()
    {
        for (const char* name : {"mapa.dgn", "ulice.dgn", "ulice.rdl", "Domy.DGN", "sieci.dgn", "notatki.txt",
                                 "sub/ulice.dgn", "sub/ulice2.dgn", "sub/inne.rdl"})
            sandbox.writeFile(QStringLiteral("mapy/") + QString::fromUtf8(name), "0");
        sources.designFile = path("mapa.dgn");
        sources.extensions = DesignFileExtensions(CadKind::Ustn);
    }
    QString path(const QString& name) const { return sandbox.root() + QStringLiteral("/mapy/") + name; }
    QStringList paths(const QStringList& names) const
    {
        QStringList list;
        for (const QString& name : names)
            list << path(name);
        return list;
    }

    Sandbox sandbox;
    ReferenceFileSources sources;
};

TEST_F(ReferenceListTest, DefinitionsNameFilesWithOrWithoutTheirExtensionAndInSubfolders)
{
    sources.byDefinitions = true;
    struct Case
    {
        QStringList definitions;
        QStringList expected;
    };
    const Case cases[] = {
        // No extension: the existing files with either extension.
        {{"ulice"}, {"ulice.dgn", "ulice.rdl"}},
        // With one: the file as named, in any case.
        {{"ULICE.DGN"}, {"ulice.dgn"}},
        {{"domy.dgn"}, {"Domy.DGN"}},
        // A subfolder of the design's folder stays in the path, also for a pattern.
        {{"sub\\ulice"}, {"sub/ulice.dgn"}},
        {{"sub\\ulice*.dgn"}, {"sub/ulice.dgn", "sub/ulice2.dgn"}},
        {{"sub\\*"}, {"sub/ulice.dgn", "sub/ulice2.dgn", "sub/inne.rdl"}},
        // Missing files are not listed; the design itself is not its own reference.
        {{"brak", "notatki", "mapa"}, {}},
        {{"ulice", "ulice.dgn", "sieci"}, {"ulice.dgn", "ulice.rdl", "sieci.dgn"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.definitions.join(',').toStdString());
        sources.definitionFiles = c.definitions;
        EXPECT_EQ(ListReferenceFiles(sources, true, false), paths(c.expected));
    }
}

TEST_F(ReferenceListTest, TheFolderAndTheListAddTheirFilesOnceEach)
{
    sources.allInFolder = true;
    EXPECT_EQ(ListReferenceFiles(sources, true, false), paths({"Domy.DGN", "sieci.dgn", "ulice.dgn", "ulice.rdl"}));
    EXPECT_EQ(ListReferenceFiles(sources, true, true),
              paths({"Domy.DGN", "mapa.dgn", "sieci.dgn", "ulice.dgn", "ulice.rdl"}));

    // A listed name without a folder is in the design's folder; one named by a definition and
    // listed again comes once, where it was found first.
    sources.allInFolder = false;
    sources.byDefinitions = true;
    sources.definitionFiles = {"sieci"};
    sources.listed = true;
    sources.listedFiles = {"SIECI.dgn", "", "  ", path("sub/inne.rdl"), "nowy.dgn"};
    EXPECT_EQ(ListReferenceFiles(sources, true, false), paths({"sieci.dgn", "sub/inne.rdl"}));
    // Files still to be made are listed when asked for.
    EXPECT_EQ(ListReferenceFiles(sources, false, false), paths({"sieci.dgn", "sub/inne.rdl", "nowy.dgn"}));

    // Nothing ticked, nothing listed.
    sources.byDefinitions = sources.listed = false;
    EXPECT_TRUE(ListReferenceFiles(sources, false, true).isEmpty());
}

TEST_F(ReferenceListTest, TheAutoCadFamilyLooksForDrawings)
{
    sandbox.writeFile("mapy/ulice.dwg", "0");
    sandbox.writeFile("mapy/ulice.dxf", "0");
    sources.extensions = DesignFileExtensions(CadKind::Icad);
    sources.byDefinitions = true;
    sources.definitionFiles = {"ulice"};
    EXPECT_EQ(ListReferenceFiles(sources, true, false), paths({"ulice.dwg", "ulice.dxf"}));
}

} // namespace
