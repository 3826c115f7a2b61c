/*
 * Tests how the bridge reads the active symbology, file name, resolution and version of a CAD by
 * three roads: MicroStation automation, a MicroStation macro that writes its answers to a file,
 * and AutoCAD variables. A test attaches a CAD, sets its state directly or by key-in, calls the
 * vkGet functions and compares the answers. The failure tests also check that values already held
 * by the ActiveSymbology survive a failed query.
 */
#include "cadbridge/symbology/activestate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadversion.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// The macro's lines up to its own "End Sub", the answer file's name as <file>.
QStringList macroBody(const QStringList& lines)
{
    static const QRegularExpression open(QStringLiteral("^Open \".*\" For Output As #1$"));
    QStringList body;
    for (const QString& line : lines) {
        // The path in the quotes is masked so that the expected lists below can be fixed texts.
        body << (open.match(line).hasMatch() ? QStringLiteral("Open \"<file>\" For Output As #1")
                                             : line);
        // "Close #1" itself is kept and what follows it is dropped; a macro without that line
        // would be returned whole.
        if (line == "Close #1")
            break;
    }
    return body;
}

} // namespace

using ActiveState = SymbologyTest;

TEST_F(ActiveState, MicroStationReportsItsActiveSymbologyThroughAutomation)
{
    attachConnect();
    ustn->createLevel("DROGI");
    ustn->setActiveLevel("DROGI");
    ustn->setActiveColor(5);
    ustn->setActiveWeight(3);
    ustn->setActiveLineStyle("2");
    ustn->setActiveFont(3);
    ustn->settings().text.height = 2.5;
    ustn->settings().text.width = 2.0;
    ustn->settings().text.justification = 7; // centre middle

    ActiveSymbology s;
    EXPECT_EQ(vkGetActiveSymbology(s), vkDone);

    EXPECT_EQ(s.Level, "DROGI");
    EXPECT_EQ(s.Color, 5);
    EXPECT_EQ(s.Weight, 3.0);
    EXPECT_EQ(s.LineStyle, "2");
    EXPECT_EQ(s.Font, "3");
    EXPECT_EQ(s.TextHeight, 2.5);
    EXPECT_EQ(s.TextWidth, 2.0);
    // The CAD's 7 is expected back as 30, so the justification is translated and not passed on as
    // it is.
    EXPECT_EQ(s.Justification, 30);
    EXPECT_EQ(vkGetActiveFileName(), drawing().fullName());
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 1000);
}

TEST_F(ActiveState, MicroStationWithoutAutomationAnswersThroughItsMacro)
{
    // The two kinds differ in the macro line that asks for the level, in how the level comes back
    // and in the colour that is keyed in.
    struct Case
    {
        int kind;
        const char* levelLine;
        const char* level; // as the bridge reads it back
        int justification;
        const char* color; // keyed in: a V7 knows no colour by level
        // A keyed-in "5" is read as 5 and "bylevel" as -1.
        int colorRead;
    };
    // A V7 names its level by number (levels "0", "Default", "Budynki 1" are 1, 2, 3).
    const std::vector<Case> cases = {
        {CadKind::Ustn7, "Write #1,MbeSettings.level", "3", 31, "5", 5},
        {CadKind::Ustn, "Write #1,MbeSettings.levelname", "Budynki 1", 31, "bylevel", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        attachUstnKeyins(c.kind);
        // Becomes the third level, after "0" and "Default", which is why the V7 case expects "3".
        ustn->createLevel("Budynki 1"); // a V7 has it in its level table
        // Weight, line style, text height, text width and font get five different values, so
        // answers assigned in the wrong order would show.
        ustn->keyin(QStringLiteral("lv=\"Budynki 1\";co=%1;wt=4;lc=3;th=2.5;tw=1.5;ft=1;active txj=CB")
                        .arg(c.color));

        ActiveSymbology s;
        EXPECT_EQ(vkGetActiveSymbology(s), vkDone);

        // Compared as an ordered list, so a line added to the macro, dropped or moved fails here
        // even when the values still come out right.
        EXPECT_EQ(macroBody(lastMacroLines()),
                  QStringList({"Sub main", "Open \"<file>\" For Output As #1", c.levelLine,
                               "Write #1,MbeSettings.color", "Write #1,MbeSettings.weight",
                               "Write #1,MbeSettings.lineStyle", "Write #1,MbeSettings.textHeight",
                               "Write #1,MbeSettings.textWidth", "Write #1,MbeSettings.font",
                               "Write #1,MbeSettings.textJustification", "Close #1"}));
        EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
        EXPECT_EQ(s.Level, c.level);
        EXPECT_EQ(s.Color, c.colorRead);
        EXPECT_EQ(s.Weight, 4.0);
        EXPECT_EQ(s.LineStyle, "3");
        EXPECT_EQ(s.TextHeight, 2.5);
        EXPECT_EQ(s.TextWidth, 1.5);
        EXPECT_EQ(s.Font, "1");
        // CB is expected as 31 from both kinds, next to the 30 for centre middle in the automation
        // test.
        EXPECT_EQ(s.Justification, c.justification) << "centre bottom";
        // The filter keeps names that contain ".tmp", so an empty list means that the query left
        // no answer file behind.
        EXPECT_EQ(temporaryFiles().filter(".tmp"), QStringList()) << "answer files are deleted";
        forgetCad();
    }
}

TEST_F(ActiveState, ACustomLineStyleComesBackAsItsNameWithoutTheQuotesWriteAdds)
{
    for (const int kind : {int(CadKind::Ustn7), int(CadKind::Ustn)}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        cadhost::Linetype custom;
        // The name has quotes inside it and a letter outside ASCII: the outer pair that Write adds
        // must go, while the inner ones and the letter must survive the answer file.
        custom.name = "Granica \"A\" działki";
        custom.pattern = {1.0, -0.5};
        drawing().addLinetype(custom);
        // An assertion, because after a refused style the comparison below would say nothing about
        // the reading.
        ASSERT_TRUE(ustn->setActiveLineStyle(custom.name));

        ActiveSymbology s;
        EXPECT_EQ(vkGetActiveSymbology(s), vkDone);

        EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
        EXPECT_EQ(s.LineStyle, custom.name);
        forgetCad();
    }
}

TEST_F(ActiveState, AMacroThatStopsLeavesEveryValueAsItWas)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Przekroczono limit kroków makra");
    attachUstnKeyins(CadKind::Ustn);
    ustn->setMacroLimits({0, 10'000, {}}); // every macro stops at its first statement
    // Set before the queries: a macro stopped at its first statement writes no answer that could
    // end their waits.
    abortWaits();
    ActiveSymbology s;
    // Filled in beforehand so that a failed query overwriting one of these four fields would show.
    s.Level = "stary";
    s.Color = 9;
    s.TextHeight = 4.0;
    s.Justification = 6;

    EXPECT_EQ(vkGetActiveSymbology(s), vkFailed);
    // The queries that return their value directly report failure as an empty name and as 0.
    EXPECT_EQ(vkGetActiveFileName(), "");
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 0);

    // Three queries give three macros: a failed one does not keep the next from being sent.
    EXPECT_EQ(ustn->macros().size(), 3u) << "each query sent its macro";
    EXPECT_EQ(s.Level, "stary");
    EXPECT_EQ(s.Color, 9);
    EXPECT_EQ(s.TextHeight, 4.0);
    EXPECT_EQ(s.Justification, 6);
}

TEST_F(ActiveState, AV7WithLevelNamesAskedForFailsItsMacroAtTheLine)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("nie ma składowej levelname");
    // The kind chosen wrongly: a V7 taken as kind 2 has no MbeSettings.levelname.
    startUstn(cadhost::UstnIdentity::v7());
    attachAs(CadKind::Ustn7);
    // The host stays a V7 while the bridge is told it has the newer kind, so the macro asks for
    // levelname.
    vkCadKind = CadKind::Ustn;
    vkUseOle = false;
    abortWaits();
    ActiveSymbology s;
    s.Level = "stary";

    EXPECT_EQ(vkGetActiveSymbology(s), vkFailed);

    EXPECT_EQ(s.Level, "stary");
    EXPECT_EQ(ustn->macros().back().errorLine, 3);
    EXPECT_EQ(ustn->statusText(), "Błąd makra ovustnc.bas, wiersz 3: Obiekt MbeSettings nie ma "
                                  "składowej levelname");
}

TEST_F(ActiveState, MicroStationMacrosAnswerTheFileNameResolutionAndVersion)
{
    // The CAD refuses what this test sends it on purpose.
    expectCadError("Nie otwarto żadnego pliku projektu");
    cadhost::UstnIdentity identity = cadhost::UstnIdentity::v8("Version 08.11.09.578");
    identity.productNumber = 100;
    // The fraction shows that the resolution is returned as a whole number: 1000.4 is expected as
    // 1000.
    identity.uorsPerMasterUnit = 1000.4;
    startUstn(identity);
    attachAs(CadKind::Ustn);
    vkUseOle = false;
    // The blank in the file name checks that the quoted answer is read as one piece.
    const QString dgn = sandbox.root() + "/mapy/ark 1.dgn";
    QDir().mkpath(sandbox.root() + "/mapy");
    ustn->newDesignFile(dgn);

    EXPECT_EQ(vkGetActiveFileName(), dgn) << "without its quotes";
    // An error while reading the name jumps to lab1, which writes an empty string; without one,
    // "Goto lab2" skips that line. Either way the file gets one answer.
    EXPECT_EQ(macroBody(lastMacroLines()),
              QStringList({"Sub main", "Open \"<file>\" For Output As #1", "On Error Goto lab1",
                           "Write #1,MbeDgnInfo.dgnFileName", "Goto lab2", "lab1:", "Write #1,\"\"",
                           "lab2:", "Close #1"}));
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 1000);
    // Both flags are cleared first, so finding them set below proves that the version query set
    // them.
    vkUstnV8 = false;
    vkRestrictedProduct = false;
    EXPECT_NEAR(vkGetCadVersion(), 8.1109578, 1e-6);
    EXPECT_TRUE(vkUstnV8);
    EXPECT_TRUE(vkRestrictedProduct) << "product 100";

    // Without a design file MicroStation takes no key-in: the macro never runs and the person
    // aborts the wait.
    ustn->closeDesignFile();
    // Counted before the query, so an equal count afterwards shows that no macro started, unlike
    // the stopped macros above, which are counted.
    const size_t macrosRun = ustn->macros().size();
    abortWaits();
    EXPECT_EQ(vkGetActiveFileName(), "");
    EXPECT_EQ(ustn->macros().size(), macrosRun);
    EXPECT_EQ(ustn->statusText(), "Nie otwarto żadnego pliku projektu");
}

TEST_F(ActiveState, AutoCadReportsItsVariablesInMicroStationTermsWhenAsked)
{
    struct Case
    {
        const char* cecolor;
        bool ustnTerms;
        int color;
        int weight;
    };
    // In MicroStation terms colour 3 is read as 2, BYBLOCK as -2 and weight 25 as 2; otherwise
    // they come back as 3, 0 and 25. BYLAYER is -1 both ways.
    const std::vector<Case> cases = {
        {"BYLAYER", false, -1, 25}, {"BYLAYER", true, -1, 2}, {"3", true, 2, 2},
        {"3", false, 3, 25},        {"BYBLOCK", true, -2, 2}, {"BYBLOCK", false, 0, 25},
    };
    attachAcad();
    cadhost::Drawing& d = drawing();
    cadhost::Layer layer;
    layer.name = "DROGI";
    d.addLayer(layer);
    d.setVariable("CLAYER", "DROGI");
    d.setVariable("TEXTSIZE", 1.8);
    // CELWEIGHT counts hundredths of a millimetre, so 25 is a 0.25 mm line.
    d.setVariable("CELWEIGHT", qint64(25));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cecolor) + (c.ustnTerms ? " ustn" : " acad"));
        // A refused value would leave the colour of the row before in place, so the row stops
        // here.
        ASSERT_EQ(d.setVariable("CECOLOR", QString::fromLatin1(c.cecolor)),
                  cadhost::SetVariableResult::Done);
        vkUstnTermsReadBack = c.ustnTerms;
        ActiveSymbology s;
        s.Justification = 6;

        EXPECT_EQ(vkGetActiveSymbology(s), vkDone);

        EXPECT_EQ(s.Color, c.color);
        EXPECT_EQ(s.Weight, c.weight);
        EXPECT_EQ(s.Level, "DROGI");
        EXPECT_EQ(s.LineStyle, "ByLayer");
        EXPECT_EQ(s.Font, "Standard");
        EXPECT_EQ(s.TextHeight, 1.8);
        // TEXTSIZE is the one text size set above, and it is expected as both height and width.
        EXPECT_EQ(s.TextWidth, 1.8);
        EXPECT_EQ(s.Justification, 6) << "not read from the AutoCAD family";
    }
    EXPECT_EQ(vkGetActiveFileName(), d.fullName());
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 0);

    // Makes GetVariable on the document fail; the query has to turn that into vkFailed and not let
    // the error out.
    seam.faults().raise("Document", "GetVariable");
    ActiveSymbology s;
    EXPECT_EQ(vkGetActiveSymbology(s), vkFailed) << "a failed read is a result, not an error";
}
