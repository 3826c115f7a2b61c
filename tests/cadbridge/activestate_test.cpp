#include "cadbridge/symbology/activestate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadversion.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QRegularExpression>

namespace {

// The macro's lines up to its own "End Sub", the answer file's name as <file>.
QStringList macroBody(const QStringList& lines)
{
    static const QRegularExpression open(QStringLiteral("^Open \".*\" For Output As #1$"));
    QStringList body;
    for (const QString& line : lines) {
        body << (open.match(line).hasMatch() ? QStringLiteral("Open \"<file>\" For Output As #1")
                                             : line);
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
    EXPECT_EQ(s.Justification, 30);
    EXPECT_EQ(vkGetActiveFileName(), drawing().fullName());
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 1000);
}

TEST_F(ActiveState, MicroStationWithoutAutomationAnswersThroughItsMacro)
{
    struct Case
    {
        int kind;
        const char* levelLine;
        QMap<QString, QString> answers;
        const char* level;
        int color;
        double weight;
        int justification;
    };
    const std::vector<Case> cases = {
        {CadKind::Ustn7,
         "Write #1,MbeSettings.level",
         {{"MbeSettings.level", "12"},
          {"MbeSettings.color", "-"},
          {"MbeSettings.weight", "-"},
          {"MbeSettings.lineStyle", "3"},
          {"MbeSettings.textHeight", "2.5"},
          {"MbeSettings.textWidth", "1.5"},
          {"MbeSettings.font", "1"},
          {"MbeSettings.textJustification", "8"}},
         "12",
         -1,
         -1.0,
         31},
        {CadKind::Ustn,
         "Write #1,MbeSettings.levelname",
         {{"MbeSettings.levelname", "\"Budynki 1\""},
          {"MbeSettings.color", "4"},
          {"MbeSettings.weight", "2"},
          {"MbeSettings.textJustification", "99"}},
         "Budynki 1",
         4,
         2.0,
         25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        attachUstnKeyins(c.kind);
        answerMacros(c.answers);

        ActiveSymbology s;
        EXPECT_EQ(vkGetActiveSymbology(s), vkDone);

        EXPECT_EQ(macroBody(lastMacroLines()),
                  QStringList({"Sub main", "Open \"<file>\" For Output As #1", c.levelLine,
                               "Write #1,MbeSettings.color", "Write #1,MbeSettings.weight",
                               "Write #1,MbeSettings.lineStyle", "Write #1,MbeSettings.textHeight",
                               "Write #1,MbeSettings.textWidth", "Write #1,MbeSettings.font",
                               "Write #1,MbeSettings.textJustification", "Close #1"}));
        EXPECT_EQ(s.Level, c.level);
        EXPECT_EQ(s.Color, c.color);
        EXPECT_EQ(s.Weight, c.weight);
        EXPECT_EQ(s.Justification, c.justification);
        EXPECT_EQ(temporaryFiles().filter(".tmp"), QStringList()) << "answer files are deleted";
        forgetCad();
    }
}

TEST_F(ActiveState, WithoutAnAnswerFileEveryValueStaysAsItWas)
{
    attachUstnKeyins(CadKind::Ustn);
    answerMacros({}, false); // each macro runs, none writes its answer
    ActiveSymbology s;
    s.Level = "stary";
    s.Color = 9;
    s.TextHeight = 4.0;
    s.Justification = 6;

    EXPECT_EQ(vkGetActiveSymbology(s), vkFailed);
    EXPECT_EQ(vkGetActiveFileName(), "");
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 0);

    EXPECT_EQ(ustn->macros().size(), 3u) << "each query sent its macro";
    EXPECT_EQ(s.Level, "stary");
    EXPECT_EQ(s.Color, 9);
    EXPECT_EQ(s.TextHeight, 4.0);
    EXPECT_EQ(s.Justification, 6);
}

TEST_F(ActiveState, MicroStationMacrosAnswerTheFileNameResolutionAndVersion)
{
    attachUstnKeyins(CadKind::Ustn);
    answerMacros({{"MbeDgnInfo.dgnFileName", "\"C:\\mapy\\ark 1.dgn\""},
                  {"MbeDgnInfo.uorPerSub*MbeDgnInfo.subPerMaster", "1000.4"},
                  {"version", "Version 08.11.09.578"},
                  {"product", "100"}});

    EXPECT_EQ(vkGetActiveFileName(), "C:\\mapy\\ark 1.dgn") << "without its quotes";
    EXPECT_EQ(macroBody(lastMacroLines()),
              QStringList({"Sub main", "Open \"<file>\" For Output As #1", "On Error Goto lab1",
                           "Write #1,MbeDgnInfo.dgnFileName", "Goto lab2", "lab1:", "Write #1,\"\"",
                           "lab2:", "Close #1"}));
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 1000);
    vkUstnV8 = false;
    EXPECT_NEAR(vkGetCadVersion(), 8.1109578, 1e-6);
    EXPECT_TRUE(vkUstnV8);
    EXPECT_TRUE(vkRestrictedProduct) << "product 100";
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
    d.setVariable("CELWEIGHT", qint64(25));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cecolor) + (c.ustnTerms ? " ustn" : " acad"));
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
        EXPECT_EQ(s.TextWidth, 1.8);
        EXPECT_EQ(s.Justification, 6) << "not read from the AutoCAD family";
    }
    EXPECT_EQ(vkGetActiveFileName(), d.fullName());
    EXPECT_EQ(vkGetUorsPerMasterUnit(), 0);

    seam.faults().raise("Document", "GetVariable");
    ActiveSymbology s;
    EXPECT_EQ(vkGetActiveSymbology(s), vkFailed) << "a failed read is a result, not an error";
}
