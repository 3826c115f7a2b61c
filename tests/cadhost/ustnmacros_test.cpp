/*
 * Runs BASIC macros in the emulated CAD and checks the lines they write to an answer file, the
 * state they leave in the host, and the line and message at which a refused one stops. A helper
 * wraps the body in a main procedure and sends it as a MACRO key-in over DDE. Scripted clicks and
 * key-ins must be queued before that call, because the macro takes them while it runs. The outcome
 * of the latest run is the last entry of the host's macro list. Two tests use the plain fixture to
 * check ranges and messages of the object model.
 */
#include "tests/cadhost/ustnfixture.h"

#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/symbology.h"

#include "platform/activeobjects.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"
#include "platform/dde.h"

#include <cmath>
#include <numbers>

using cadhost::ustn::UstnIdentity;
using platform::AutomationError;

namespace {

class UstnMacros : public UstnTest
{
protected:
    // The base constructor has already made a host with the default identity; this replaces it
    // with a V8 before the test body starts.
    UstnMacros() { restart(UstnIdentity::v8()); }

    // Runs a macro by its key-in, as the program does over DDE; its answer file's lines.
    QStringList runMacro(const QString& body, const QString& header = {})
    {
        const QString answer = sandbox.root() + "/answer.tmp";
        // A test may run several macros. Without this, one that stops before it opens the file
        // would seem to give the answer of the run before.
        QFile::remove(answer);
        const QString path = sandbox.writeFile(
            "temp/ovustnc.bas", platform::toCp1250(header + "Sub main\r\nOpen \"" + answer +
                                                   "\" For Output As #1\r\n" + body +
                                                   "\r\nClose #1\r\nEnd Sub\r\n"));
        platform::DdeClientConversation conversation;
        EXPECT_TRUE(conversation.setLink("Ustn", "keyin"));
        // This succeeds for a macro that stops at an error too. Whether it ran to its end is read
        // from the host's macro list.
        EXPECT_TRUE(conversation.executeMacro(platform::toCp1250("MACRO " + path), false));
        // Empty lines are dropped, so a macro that printed nothing gives an empty list.
        return platform::decodeText(Sandbox::readFile(answer)).split("\r\n", Qt::SkipEmptyParts);
    }
};

} // namespace

TEST_F(UstnMacros, MacrosReadAndChangeTheActiveSettings)
{
    host->keyin("level create \"Drogi gminne\";lv=\"Drogi gminne\";co=5;wt=3;lc=2;th=2.5;tw=1.5;"
                "ft=3;active txj=CC");
    // Write # puts texts in quotes and numbers bare, without the leading blank that Print # gives
    // a number that is not negative. The level reads as 3 because "0" and "Default" come before
    // the created one.
    EXPECT_EQ(runMacro("Write #1,MbeSettings.levelname\r\nWrite #1,MbeSettings.level\r\n"
                       "Write #1,MbeSettings.color\r\nWrite #1,MbeSettings.weight\r\n"
                       "Write #1,MbeSettings.lineStyle\r\nWrite #1,MbeSettings.textHeight\r\n"
                       "Write #1,MbeSettings.textWidth\r\nWrite #1,MbeSettings.font\r\n"
                       "Write #1,MbeSettings.textJustification"),
              QStringList({"\"Drogi gminne\"", "3", "5", "3", "2", "2.5", "1.5", "3", "7"}));
    EXPECT_TRUE(host->macros().back().ran);

    // The other direction: the macro assigns and the host is asked. The level goes back to "0" by
    // its name.
    runMacro("MbeSettings.color = 12\r\nMbeSettings.weight = 28\r\nMbeSettings.levelname = \"0\"\r\n"
             "MbeSettings.textHeight = 4");
    EXPECT_EQ(host->activeColor(), 12);
    EXPECT_EQ(host->activeWeight(), 28);
    EXPECT_EQ(host->activeLevel(), "0");
    EXPECT_EQ(host->settings().text.height, 4.0);
}

TEST_F(UstnMacros, MacrosSendKeyinsDataPointsAndReadTheDesignFile)
{
    const QString dgn = sandbox.root() + "/mapa.dgn";
    host->newDesignFile(dgn);
    // Only p.x changes between the two points, so y stays 2. The second argument of
    // MbeSendDataPoint is left out once and given once, and both forms have to work. The file name
    // is written with Write # and so comes back in quotes, while the version and the C expression
    // are printed as bare texts.
    const QStringList answer =
        runMacro("Dim p As MbePoint\r\nMbeSendCommand \"place line\"\r\np.x = 1\r\np.y = 2\r\n"
                 "MbeSendDataPoint p\r\np.x = 5\r\nMbeSendDataPoint p, 1\r\nMbeSendReset\r\n"
                 "Write #1,MbeDgnInfo.dgnFileName\r\n"
                 "Write #1,MbeDgnInfo.uorPerSub*MbeDgnInfo.subPerMaster\r\n"
                 "Print #1,MbeSession.msVersion\r\nPrint #1,MbeCExpressionString(\"tcb->anglefmt\")");
    EXPECT_EQ(answer, QStringList({'"' + dgn + '"', "1000", "08.11.09.578", "0"}));
    EXPECT_EQ(elementCount(), 1) << "the line from 1,2 to 5,2";
}

TEST_F(UstnMacros, MacrosPlaceWithTheToolSettingsTheyLockAndEndTheSmartlineByAnotherCommand)
{
    // The three IGEN CONSTRAIN commands fix both axes and the rotation beforehand, so the single
    // point 10,20 places the ellipse as its centre. The smartline then takes 10,20, 15,20 and
    // 15,25. No reset ends it: MbeStartDefaultCommand has to complete it.
    const QStringList answer = runMacro(
        "Dim p As MbePoint\r\n"
        "Print #1, MbeSetAppVariable(\"IGEN\", \"tcb->msToolSettings.igen.placeEllipseMode\", 0&)\r\n"
        "Print #1, MbeSetAppVariable(\"IGEN\", \"tcb->msToolSettings.igen.nieznane\", 1&)\r\n"
        "MbeSendCommand \"PLACE ELLIPSE ICON \"\r\nMbeSendCommand \"IGEN CONSTRAIN PRIMARY 6\"\r\n"
        "MbeSendCommand \"IGEN CONSTRAIN SECONDARY 2\"\r\n"
        "MbeSendCommand \"IGEN CONSTRAIN ROTATION 90\"\r\n"
        "p.x = 10\r\np.y = 20\r\nMbeSendDataPoint p, 1%\r\n"
        "MbeSendCommand \"place smartline\"\r\nMbeSendDataPoint p, 1%\r\np.x = 15\r\n"
        "MbeSendDataPoint p, 1%\r\np.y = 25\r\nMbeSendDataPoint p, 1%\r\nMbeStartDefaultCommand");
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    EXPECT_EQ(answer, QStringList({" 0", "-1"})) << "an unknown variable is a status, not a stop";
    // Stops the test here if an element is missing, because the code below takes the elements at
    // positions 0 and 1.
    ASSERT_EQ(elementCount(), 2);
    const cadhost::Entity& ellipse = host->drawing().modelSpace().at(0);
    ASSERT_EQ(ellipse.kind(), cadhost::EntityKind::Ellipse) << "one data point: the rest is locked";
    const auto& e = ellipse.data<cadhost::EllipseData>();
    EXPECT_EQ(e.centre, (cadhost::Point3{10, 20, 0}));
    // The axis is a vector from the centre: length 6 at 90 degrees gives 0,6. The ratio is the
    // secondary axis over the primary one, 2 to 6.
    EXPECT_NEAR(e.majorAxis.x, 0.0, 1e-9);
    EXPECT_NEAR(e.majorAxis.y, 6.0, 1e-9) << "the primary axis turned by 90 degrees";
    EXPECT_NEAR(e.ratio, 2.0 / 6.0, 1e-9);
    EXPECT_EQ(newest().get("Type").toInt(), 4) << "the next command places the smartline";
    // Three points make one line string of three vertices, not two separate lines.
    EXPECT_EQ(cadhost::ustn::elementVertices(host->drawing().modelSpace().at(1))->size(), 3u);
}

// Option Compare Text compares and searches texts regardless of case; a message box is shown to
// the person and confirmed, a beep sounds; a box asking a question is not had and stops the
// macro at its line.
TEST_F(UstnMacros, MacrosCompareTextsShowMessageBoxesAndBeep)
{
    // The option has to stand before Sub main, which is what the header argument is for. InStr
    // counts from 1: in "ScHoDy" the match for "hod" begins at the third letter. The last line is
    // the value a confirmed message box returns, 1.
    EXPECT_EQ(runMacro("If \"Schody\" = \"sCHODY\" Then Print #1, \"same\"\r\n"
                       "Print #1, InStr(\"ScHoDy\", \"hod\")\r\n"
                       "MsgBox \"Zbyt długie te schody.\", 16\r\nBeep\r\n"
                       "Print #1, MsgBox(\"Koniec\", 0, \"Schody\")",
                       "Option Compare Text\r\n"),
              QStringList({"same", " 3", " 1"}));
    EXPECT_TRUE(host->macros().back().ran);
    EXPECT_TRUE(user.messages().contains("Zbyt długie te schody."));
    // A box with a title is recorded as title, colon and text; the one without a title above is
    // recorded as its text alone.
    EXPECT_TRUE(user.messages().contains("Schody: Koniec"));
    EXPECT_EQ(host->beeps(), 1);
    // The same comparison and search under binary rules: the texts differ, so nothing is printed
    // for the first, and the search gives 0.
    EXPECT_EQ(runMacro("If \"Schody\" = \"sCHODY\" Then Print #1, \"same\"\r\n"
                       "Print #1, InStr(\"ScHoDy\", \"hod\")",
                       "Option Compare Binary\r\n"),
              QStringList({" 0"}));
    runMacro("x = MsgBox(\"Dalej?\", 4)");
    EXPECT_FALSE(host->macros().back().ran);
    EXPECT_EQ(host->macros().back().errorLine, 3);
}

TEST_F(UstnMacros, AFaultyMacroStopsAtItsLineWithWhatItDidSoFar)
{
    // The misspelt member is in the third body line, after two statements that are correct.
    runMacro("Print #1, 1\r\nMbeSettings.color = 4\r\nx = MbeSettings.colour\r\n");
    EXPECT_FALSE(host->macros().back().ran);
    EXPECT_EQ(host->macros().back().errorLine, 5) << "a wrong member stops it before it runs";
    EXPECT_EQ(host->statusText(),
              "Błąd makra ovustnc.bas, wiersz 5: Obiekt MbeSettings nie ma składowej colour");
    // The assignment stands before the faulty line. That the colour is not 4 shows that no
    // statement was carried out.
    EXPECT_NE(host->activeColor(), 4);

    // The value 999 is found wrong only when the assignment runs. The print before it has
    // therefore reached the file, and the one after it has not.
    EXPECT_EQ(runMacro("Print #1, 1\r\nMbeSettings.color = 999\r\nPrint #1, 2"), QStringList{" 1"})
        << "the answer file is closed at the error";
    EXPECT_EQ(host->macros().back().errorLine, 4);
    EXPECT_EQ(host->statusText(), "Błąd makra ovustnc.bas, wiersz 4: Kolor 999 poza zakresem 0..255");

    // An unknown C variable raises error 1000, which the handler lets the macro read from Err and
    // carry on.
    EXPECT_EQ(runMacro("On Error Resume Next\r\nx = MbeCExpressionString(\"tcb->nieznane\")\r\n"
                       "Print #1, Err"),
              QStringList{" 1000"})
        << "the CAD's refusal goes to On Error";
}

TEST_F(UstnMacros, EditionsDifferInAutomationLevelNamesAndBasic)
{
    restart(UstnIdentity::v7());
    EXPECT_THROW(platform::ActiveObjects::instance().getActiveObject("MicroStationDGN.Application"),
                 AutomationError)
        << "a V7 has no automation";
    host->keyin("co=6");
    EXPECT_EQ(runMacro("Write #1,MbeSettings.level\r\nWrite #1,MbeSettings.color"),
              QStringList({"2", "6"})) << "\"Default\" is the second level";
    // V7 macros know a level by its number alone: the name is missing both from the settings and,
    // below, from the element class.
    runMacro("Write #1,MbeSettings.levelname");
    EXPECT_EQ(host->macros().back().error, "Obiekt MbeSettings nie ma składowej levelname");
    runMacro("Dim e As New MbeElement\r\nx = e.levelName");
    EXPECT_EQ(host->macros().back().error, "Klasa MbeElement nie ma składowej levelName");
    for (const char* v8Only : {"level create Rowy", "texteditor playcommand insert_text Rowy"}) {
        SCOPED_TRACE(v8Only);
        // Counted before the key-in, so that a refused "level create" can be shown to have made no
        // level.
        const int levels = host->activeDrawing()->layers().count();
        host->keyin(v8Only);
        EXPECT_EQ(host->statusText(), QString("Nieznane polecenie: ") + v8Only);
        EXPECT_EQ(host->activeDrawing()->layers().count(), levels);
    }

    // The restart makes a new host with an empty macro list. A CONNECT refuses the macro before it
    // is entered there, so the list must still be empty afterwards.
    restart(UstnIdentity::connect());
    EXPECT_TRUE(runMacro("Print #1, 1").isEmpty());
    EXPECT_TRUE(host->macros().empty()) << "CONNECT runs no BASIC";
    EXPECT_TRUE(host->statusText().startsWith("Ta wersja programu nie wykonuje makr BASIC"));
}

TEST_F(UstnTest, WeightsAndColoursAreTakenInTheCadsRangesAndRefusedOutside)
{
    struct Case
    {
        const char* member;
        int value;
        bool taken;
    };
    // The rows stand at the edges of the ranges: weights run from 0 to 31 and colours up to 255,
    // and -1 is taken for both as by level. The neighbours 32 and 256 are refused, and so is -3.
    const Case cases[] = {
        {"LineWeight", 0, true},    {"LineWeight", 23, true},  {"LineWeight", 24, true},
        {"LineWeight", 31, true},   {"LineWeight", 32, false}, {"LineWeight", -3, false},
        {"LineWeight", -1, true},   {"Color", 255, true},      {"Color", 256, false},
        {"Color", 999, false},      {"Color", -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.value));
        // Each row starts from 7, a value that no row uses, so a refused value can be seen to
        // leave the setting alone.
        settings().put(c.member, 7);
        if (c.taken) {
            settings().put(c.member, c.value);
            EXPECT_EQ(settings().get(c.member).toInt(), c.value);
        } else {
            EXPECT_THROW(settings().put(c.member, c.value), AutomationError);
            EXPECT_EQ(settings().get(c.member).toInt(), 7);
        }
        // the key-in takes the same
        keyin(QString(c.member == std::string("Color") ? "co=" : "wt=") +
              (c.value == -1 ? QString("bylevel") : QString::number(c.value)));
        // By level is typed as a word, since "wt=-1" is refused as a key-in although the object
        // model takes -1. After a refused number the 7 is still there.
        EXPECT_EQ(settings().get(c.member).toInt(), c.taken ? c.value : 7);
    }
    keyin("wt=28;co=3");
    EXPECT_EQ(settings().get("LineWeight").toInt(), 28) << "another setting leaves it";
    keyin("wt=2");
    EXPECT_EQ(settings().get("LineWeight").toInt(), 2);
}

TEST_F(UstnTest, MessagesOfTheObjectModelArePolish)
{
    try {
        // The path ends at the text style object, so the height is put on that object and not on
        // the settings above it. A catch block is used because the wording of the message is
        // checked, not just that something is thrown.
        read(settings(), "TextStyle").put("Height", 0.0);
        FAIL() << "a zero height is refused";
    } catch (const AutomationError& error) {
        EXPECT_EQ(error.message(), "Wysokość tekstu musi być większa od zera");
    }
}

// MbeGetInput waits for the person; MbeState tells what came. A typed key-in comes as a
// command the macro passes on itself; Esc is a reset.
TEST_F(UstnMacros, MacrosTakeThePersonsPointsKeyinsAndResets)
{
    // Each MbeGetInput takes one of these in the order given: the point, the typed key-in, then
    // Esc as a reset.
    user.point({10, 20, 0}).type("co=3").escape();
    const QStringList answer = runMacro(
        "Dim point As MbePoint\r\nDim view As Integer\r\nDim cmd As String\r\n"
        "MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput\r\n"
        "If MbeState.inputType = MBE_DataPointInput Then\r\n"
        "If MbeState.getInputDataPoint(point, view) = MBE_Success Then Print #1, point.x; point.y; view\r\n"
        "End If\r\n"
        "MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput\r\n"
        "Print #1, MbeState.inputType = MBE_CommandInput; MbeState.getInputCommand(cmd); \" \"; cmd\r\n"
        "Print #1, MbeState.getInputDataPoint(point) = MBE_Success\r\n"
        "MbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
        "Print #1, MbeState.inputType = MBE_ResetInput");
    // The first line is x, y and the view number 1. In the second, 0 is the success status of
    // getInputCommand. The third is False because the latest input was a command, from which no
    // data point can be read.
    EXPECT_EQ(answer, QStringList({" 10 20 1", "True 0 co=3", "False", "True"}));
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    EXPECT_NE(host->activeColor(), 3) << "the command is the macro's to pass on";

    user.setStrict(false); // nobody answers: a reset, not a wait
    EXPECT_EQ(runMacro("MbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
                       "Print #1, MbeState.inputType = MBE_ResetInput"),
              QStringList{"True"});
}

// A precision key-in is a data point of the input queue, as a click is; one that names no point
// stays a key-in.
TEST_F(UstnMacros, APrecisionKeyinIsADataPointOfTheQueue)
{
    // The second is spelt with capitals and blanks and carries a z; the first leaves z out and
    // reads as 0. The third has no numbers and must reach the macro unchanged as a command.
    user.type("xy=5,6").type("XY = 7.5,8,2").type("xy=a,b");
    const QStringList answer = runMacro(
        "Dim point As MbePoint\r\nDim cmd As String\r\n"
        "For i = 1 To 3\r\n"
        "MbeGetInput MBE_DataPointInput, MBE_ResetInput, MBE_CommandInput\r\n"
        "If MbeState.inputType = MBE_DataPointInput Then\r\n"
        "If MbeState.getInputDataPoint(point) = MBE_Success Then Print #1, point.x; point.y; point.z\r\n"
        "Else\r\n"
        "If MbeState.getInputCommand(cmd) = MBE_Success Then Print #1, \"key-in \"; cmd\r\n"
        "End If\r\n"
        "Next i");
    EXPECT_EQ(answer, QStringList({" 5 6 0", " 7.5 8 2", "key-in xy=a,b"}));
    // Each turn of the loop takes one input, so nothing may be left over.
    EXPECT_EQ(user.pending(), 0);
}

// A macro walks the design file element by element and reads the selection set.
TEST_F(UstnMacros, MacrosReadElementsByFilePositionAndTheSelectionSet)
{
    using cadhost::Entity;
    host->addElement(cadhost::ustn::shapeEntity({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}, {0, 3, 0}}));
    const cadhost::Handle text = host->addElement(Entity::text("Działka 12", {5, 6, 0}, 1.0));
    host->select({host->activeModel(), text});
    // The scan goes on from the current position plus the element's size until fromFile returns a
    // negative value. A semicolon at the end of a Print keeps the line open, so each element fills
    // one line, closed by the bare Print.
    const QStringList answer = runMacro(
        "Dim element As New MbeElement\r\nDim points() As MbePoint\r\nDim elemText As String\r\n"
        "Dim filePos As Long\r\n"
        "filePos = element.fromFile(0)\r\n"
        "Do While filePos >= 0\r\n"
        "Print #1, filePos; element.type;\r\n"
        "If element.getPoints(points) = MBE_Success Then Print #1, UBound(points) - LBound(points) + 1; points(2).x; points(2).y;\r\n"
        "If element.getString(elemText) = MBE_Success Then Print #1, \" \"; elemText;\r\n"
        "Print #1,\r\n"
        "filePos = element.fromFile(filePos + element.fileSize)\r\n"
        "Loop\r\n"
        "Dim elemSet As New MbeElementSet\r\nDim setMember As MbeSetMember\r\n"
        "Dim inElem As New MbeElement\r\n"
        "If elemSet.fromSelectionSet(1) = MBE_Success Then\r\n"
        "status = elemSet.getFirst(setMember)\r\n"
        "Print #1, setMember.filePos; setMember.fileNum; inElem.fromFile(setMember.filePos, setMember.fileNum); inElem.type\r\n"
        "Print #1, elemSet.getNext(setMember) = MBE_Success\r\n"
        "End If");
    // The shape lies at position 0 with type 6. It was given four corners but reads as 5 points,
    // because the closing point repeats the first; points(2) is the third corner, 4,3, as the
    // array counts from 0. The third line is the selected text: position 1, file 0, the position
    // returned by fromFile, and type 17. The selection holds nothing more, hence False.
    EXPECT_EQ(answer, QStringList({" 0 6 5 4 3", " 1 17 Działka 12", " 1 0 1 17", "False"}));
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
}

// The locate of the pick macros: the person clicks, the macro sends the point on to the locate
// and reads the element under it; the element's calls fill the variables and arrays given.
TEST_F(UstnMacros, MacrosLocateTheElementThePersonPicksAndReadIt)
{
    using cadhost::Entity;
    host->addElement(Entity::line({0, 0, 0}, {10, 0, 0}));
    // The vertices have different heights, so that a z read back tells which vertex it came from.
    const cadhost::Handle path =
        host->addElement(cadhost::ustn::lineStringEntity({{0, 5, 1}, {10, 5, 2}, {10, 15, 3}}, false));
    Entity label = Entity::text("Działka 12/3", {20, 20, 0}, 2.0);
    label.textData()->rotation = 0.5;
    const cadhost::Handle text = host->addElement(label);
    host->drawing().addBlock("DRZEWO");
    Entity component = Entity::circle({0, 0, 0}, 1.0);
    // A colour of its own for the component, to be read back when the macro steps into the cell.
    component.color = 4;
    host->drawing().add(component, "DRZEWO");
    cadhost::ustn::markCellDefinition(host->drawing(), "DRZEWO");
    host->addElement(Entity::insert("DRZEWO", {40, 40, 0}));
    // Something has to be selected for the macro below to clear.
    host->select({host->activeModel(), path});
    // The opening shared by the pick macros. The click taken by MbeGetInput does not locate by
    // itself: MbeSendLastInput passes it to the locate that was started, and only then can
    // fromLocate load the element. The macros that follow go on with the elem, point and view
    // declared here.
    const QString locate = "Dim elemSet as New MbeElementSet\r\nDim elem as New MbeElement\r\n"
                           "Dim point as MbePoint\r\nDim screen as MbePoint\r\nDim view as Integer\r\n"
                           "If elemSet.fromSelectionSet (1) = MBE_Success Then\r\nelemSet.clear\r\n"
                           "End If\r\nMbeWritePrompt \"Wskaż element\"\r\n"
                           "MbeStartLocate 0,0,0,FALSE\r\n"
                           "MbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
                           "If MbeState.inputType = MBE_DataPointInput Then\r\n"
                           "stat = MbeState.getInputDataPoint (point, view, screen)\r\n"
                           "MbeSendLastInput\r\nEnd If\r\n"
                           "filePos = elem.fromLocate ()\r\n"
                           "Print #1, filePos; MbeState.locateHeaderFilePos; point.x; view\r\n";

    user.expecting("Wskaż element").point({5, 5, 1.5});
    // The click at 5,5 is on the first segment of the line string, the second element of the file,
    // hence position 1. Its type is 4, getPoints returns 0 for success, and the upper bound 2
    // means three points. The third point gives x 10 and z 3.
    EXPECT_EQ(runMacro(locate + "dim points() as MbePoint\r\nPrint #1, elem.type; "
                                "elem.getPoints (points); UBound(points)\r\n"
                                "Print #1, points(2).x; points(2).z; elem.isFromActiveModel\r\n"),
              QStringList({" 1 1 5 1", " 4 0 2", " 10 3True"}));
    EXPECT_TRUE(host->selection().empty()) << "clearing the set taken from the selection empties it";

    // The rotation matrix is the object model's, row by row: a text turned by 0.5 rad
    // counter-clockwise has (cos, -sin) in its first row and sin below the cosine.
    user.point({20.5, 20.5, 0});
    // Taken from the drawing, so the expected level name follows whatever level the text was
    // placed on.
    const QString level = host->drawing().entity(text)->layer;
    // The quotient of the first row's entries is -sin over cos, so its arctangent gives the angle
    // back with its sign turned: -0.5. The positive r(2,1) settles the direction of the turn.
    EXPECT_EQ(runMacro(locate + "dim r(1 to 3, 1 to 3) as Double\r\ndim s as String\r\n"
                                "Dim range as MbeRange\r\n"
                                "Print #1, elem.type; elem.getString (s); s\r\n"
                                "stat = elem.getRotation (r)\r\nPrint #1, Atn(r(1,2)/r(1,1)); r(2,1) > 0\r\n"
                                "stat = elem.getRange (range)\r\n"
                                "Print #1, range.xLow < 20; range.xHigh > 20; range.yHigh > 21\r\n"
                                "Print #1, elem.charHeight; \" \"; elem.levelName\r\n"),
              QStringList({" 2 2 20.5 1", " 17 0Działka 12/3", "-0.5True", "TrueTrueTrue",
                           " 2 " + level}));

    // A cell reads as its header, then as its components.
    user.point({41, 40, 0});
    // The cell is at position 3 and reads first as its header, type 2, with the name. The first
    // nextComponent returns 0 and turns elem into the circle, type 15 with colour 4; the second
    // returns -1, as there is no further component.
    EXPECT_EQ(runMacro(locate + "Print #1, elem.type; \" \"; elem.cellName\r\n"
                                "Print #1, elem.nextComponent; elem.type; elem.color\r\n"
                                "Print #1, elem.nextComponent\r\n"),
              QStringList({" 3 3 41 1", " 2 DRZEWO", " 0 15 4", "-1"}));

    // With a reset the branch that reads and sends the point is skipped. Both positions are -1,
    // and point.x and view keep their initial 0.
    user.escape();
    EXPECT_EQ(runMacro(locate), QStringList({"-1-1 0 0"})) << "a reset locates nothing";
    // Here the click does arrive, so x is 70 and the view is 1, but no element lies there and both
    // positions are -1 again.
    user.point({70, 70, 0});
    EXPECT_EQ(runMacro(locate + "Print #1, MbeState.cmdResult = MBE_ElementNotFound\r\n"),
              QStringList({"-1-1 70 1", "True"}))
        << "a point on nothing locates nothing";
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    EXPECT_EQ(user.pending(), 0);
}

// A locate reaches the references: the macro learns the slot and reads the slot's file.
TEST_F(UstnMacros, MacrosLocateInReferencesAndReadTheirSlots)
{
    // The file has to exist before the RF key-in below can attach it.
    const QString reference = writeDesignFile(sandbox.root() + "/ewidencja.dgn",
                                              cadhost::Entity::text("dz. 12", {50, 50, 0}, 2.0));
    host->newDesignFile(sandbox.root() + "/plan.dgn");
    // The active file has an element at position 0 too, so a position alone does not tell the two
    // files apart; the file number does.
    host->addElement(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
    host->keyin("RF=\"" + reference + "\",ewid,,,,,");
    // Close to the text in the reference and far from the line in the active file.
    user.point({50.5, 50.5, 0});
    // The text is found at position 0 of file 1 and is not from the active model. Slot 1 gives the
    // path and the logical name from the RF key-in. Slot 2 has nothing attached and reads as an
    // empty name, not as an error.
    EXPECT_EQ(runMacro("Dim elem as New MbeElement\r\nDim refFile As MbeRefFile\r\n"
                       "MbeStartLocate\r\nMbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
                       "MbeSendLastInput\r\n"
                       "Print #1, MbeState.cmdResult = MBE_Success; MbeState.locateFileNum\r\n"
                       "Print #1, elem.fromLocate(); elem.fileNum; elem.isFromActiveModel\r\n"
                       "Set refFile = MbeRefFiles(MbeState.locateFileNum)\r\n"
                       "Print #1, refFile.fileName\r\nPrint #1, refFile.logicalName\r\n"
                       "Print #1, MbeRefFiles.maxRefFiles; \"[\"; MbeRefFiles(2).fileName; \"]\""),
              QStringList({"True 1", " 0 1False", reference, "ewid", " 255[]"}));
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
}

// The members the element dump reads: the properties word with its attribute-data bit, the
// header and component flags, end points and the arc's own axes and angles.
TEST_F(UstnMacros, MacrosReadTheHeaderWordEndPointsAndArcParametersOfElements)
{
    using cadhost::Entity;
    // The attribute data pushed below is stored under this application name, which is registered
    // first.
    host->drawing().registerApplication("OVRA");
    Entity chain = Entity::polyline(cadhost::EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    // The bulge turns the first segment into an arc. The polyline therefore reads as a chain, type
    // 12, whose first component is an arc, type 16.
    chain.data<cadhost::PolylineData>().vertices[0].bulge = 0.5;
    // This is what sets the 2048 in the chain's properties; the arc without such data reads 0.
    chain.xdata.push_back({"OVRA", {{1000, QStringLiteral("NR=1")}}});
    host->addElement(chain);
    // The sweep is the difference of the angles, 2.25 - 0.25 = 2. The end point's y is 60 + 4 *
    // sin(2.25), about 63.112, which the macro prints as 63112 after scaling and cutting off the
    // rest.
    host->addElement(Entity::arc({50, 60, 1}, 4.0, 0.25, 2.25));
    host->addElement(Entity::circle({0, 0, 0}, 2.0));
    const QStringList answer = runMacro(
        "Dim e As New MbeElement\r\nDim s As MbePoint\r\nDim t As MbePoint\r\n"
        "x = e.fromFile(0)\r\n"
        "Print #1, e.type; e.properties; e.class; e.graphicGroup; e.isHeader; e.isComplex\r\n"
        "Print #1, e.getEndPoints(s, t); s.x; t.x; t.y\r\n"
        "x = e.nextComponent\r\nPrint #1, e.type; e.isHeader; e.isComplex\r\n"
        "x = e.fromFile(1)\r\nPrint #1, e.type; e.properties; e.getEndPoints(s, t); Int(t.y * 1000)\r\n"
        "Print #1, e.primaryAxis; e.secondaryAxis; e.startAngle; e.sweepAngle\r\n"
        "x = e.fromFile(2)\r\nPrint #1, e.type; e.primaryAxis; e.getEndPoints(s, t)");
    EXPECT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    // The chain's header is a header and not complex; its component is the reverse. The chain's
    // ends are 0,0 and 10,10. The circle has no end points, so getEndPoints returns -1 for it.
    EXPECT_EQ(answer, QStringList({" 12 2048 0 0TrueFalse", " 0 0 10 10", " 16FalseTrue",
                                   " 16 0 0 63112", " 4 4 0.25 2", " 15 2-1"}));
}

// What the real CAD refuses stops the macro with its line: before it runs when the text
// shows it, else where it happens.
TEST_F(UstnMacros, WrongMembersClassesAndArgumentsStopTheMacroAtTheirLine)
{
    struct Case
    {
        const char* body;
        int line;
        const char* error;
    };
    // The lines count the two the wrapper adds, so a lone first statement fails at 3. The arrays
    // must have the right form: getPoints refuses one with fixed bounds such as p(3), and
    // getRotation refuses the one-dimensional r(8), where the pick test passes a 3 by 3 array. An
    // element that fromLocate could not load stops the macro only when a member is read from it.
    const Case cases[] = {
        {"Dim e As New MbeElement\r\nx = e.colour", 4, "Klasa MbeElement nie ma składowej colour"},
        {"x = MbeState.getInputPoint(p)", 3, "Obiekt MbeState nie ma metody getInputPoint"},
        {"Dim p As MbePoint\r\nx = p.clear()", 4, "Typ mbepoint nie ma metod"},
        {"MBE_Success = 1", 3, "Nie można przypisać stałej MBE_Success"},
        {"Dim p As New MbePoint", 3, "New wymaga klasy obiektu"},
        {"Dim e As MbeElement\r\nPrint #1, 1\r\nx = e.fromFile(0)", 5,
         "Zmienna obiektowa nie jest ustawiona"},
        {"Dim e As New MbeElement\r\nx = e.getString(s)", 4, "Element nie został wczytany"},
        {"Dim p(3) As MbePoint\r\nDim e As New MbeElement\r\nx = e.fromFile(0)\r\n"
         "x = e.getPoints(p)",
         6, "Niezgodność typów"},
        {"MbeSendAppMessage \"ROZNE\", \"FirstLine a\"", 3, "Aplikacja ROZNE nie jest załadowana"},
        {"MbeGetInput 9", 3, "Nieznany rodzaj wejścia 9"},
        {"Dim r(8) As Double\r\nDim e As New MbeElement\r\nx = e.fromFile(0)\r\n"
         "x = e.getRotation(r)",
         6, "Niezgodność typów"},
        {"Dim e As New MbeElement\r\nx = e.fromFile(0)\r\nx = e.cellName", 5,
         "Element nie jest komórką"},
        {"Dim e As New MbeElement\r\nx = e.fromLocate()\r\nx = e.color", 5,
         "Element nie został wczytany"},
        {"Dim r As MbeRefFile\r\nSet r = 5", 4, "Niezgodność typów"},
        {"Dim r As MbeRefFile\r\nSet r = MbeRefFiles(0)", 4, "Indeks poza zakresem"},
        {"Dim r As MbeRefFile\r\nx = r.path", 4, "Klasa MbeRefFile nie ma składowej path"},
        {"Dim e As New MbeElement\r\nx = e.fromFile(0)\r\nx = e.sweepAngle", 5,
         "Element nie jest łukiem ani elipsą"},
        {"Dim p As MbePoint\r\nDim e As New MbeElement\r\nx = e.fromFile(0)\r\n"
         "x = e.getEndPoints(p)",
         6, "Brak argumentu"},
        {"Dim e As New MbeElement\r\nx = e.endPoint", 4, "Klasa MbeElement nie ma składowej endPoint"},
    };
    // Gives fromFile(0) an element to load, so that those macros get as far as the call under
    // test. A shape is neither a cell nor an arc, as the cellName and sweepAngle rows need.
    host->addElement(cadhost::ustn::shapeEntity({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        runMacro(c.body);
        EXPECT_FALSE(host->macros().back().ran);
        EXPECT_EQ(host->macros().back().errorLine, c.line);
        EXPECT_EQ(host->macros().back().error, c.error);
    }
}

// A macro identifies the placed text for the rotation, sends its point as the pivot and
// passes the person's next point on as the direction; the text editor takes a first line.
TEST_F(UstnMacros, MacrosIdentifyElementsForToolsAndReachApplications)
{
    // Places the text at 10,10, the same point the macro uses to identify it and then as the
    // pivot.
    keyin("P,PTEXT;T,Kościół;xy=10,10;null");
    // The person supplies only the direction. From the pivot 10,10 the point 10,20 lies straight
    // above, which makes the rotation 90 degrees.
    user.expecting("kierunek obrotu").point({10, 20, 0});
    // The order matters: the tool is started, its method set, and the element identified before
    // the pivot is sent. The input taken afterwards reaches the tool because the macro sends it
    // on.
    runMacro("Dim point As MbePoint\r\nDim element As New MbeElement\r\n"
             "point.x = 10\r\npoint.y = 10\r\n"
             "MbeSendCommand \"ROTATE ICON \"\r\n"
             "MbeSetAppVariable \"TRANSFRM\", \"msToolSettings.rotate.method\", 1&\r\n"
             "fp = element.fromFile(0)\r\n"
             "Print #1, MbeLocateElement(fp, element.componentFilePos, 0, point)\r\n"
             "MbeSendDataPoint point, 1%\r\n"
             "MbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
             "If MbeState.getInputDataPoint(point) = MBE_Success Then MbeSendDataPoint point, 1%\r\n"
             "MbeStartDefaultCommand\r\n"
             "MbeSendAppMessage \"TEXTEDIT\", \"FirstLine Kaplica\"");
    ASSERT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    // The matrix is stored row by row, so index 0 is the cosine and index 3 the sine below it;
    // together they give the angle with its sign.
    const auto m = newest().get("RotationMatrix").toArray();
    EXPECT_NEAR(std::atan2(m[3].toDouble(), m[0].toDouble()), std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(host->cExpressionValue("tcb->msToolSettings.rotate.method", "TRANSFRM").toInt(), 1);
    EXPECT_TRUE(host->selection().empty()) << "the identified element is let go";
    EXPECT_EQ(host->textEditor(), "Kaplica");
}

// The point that identified an element for a modify tool is the macro's locate: its file
// position reads back, and the element is let go, not left selected, when the next command
// starts.
TEST_F(UstnMacros, AToolsIdentifyingPointIsTheLocateAndTheNextCommandLetsItGo)
{
    using cadhost::Entity;
    host->addElement(Entity::line({0, 0, 0}, {2, 0, 0}));
    host->addElement(Entity::text("Kościół", {10, 10, 0}, 1.0));
    // Falls on the text, the second element, and well away from the line.
    user.point({10.2, 10.2, 0});
    // Before the click is passed on there is no locate, so the position is -1. Once the move tool
    // has taken the click the position is that of the text, 1. The macro then starts the rotation
    // without finishing the move.
    EXPECT_EQ(runMacro("MbeSendCommand \"MOVE ICON\"\r\n"
                       "Print #1, MbeState.locateHeaderFilePos\r\n"
                       "MbeGetInput MBE_DataPointInput, MBE_ResetInput\r\n"
                       "MbeSendLastInput\r\n"
                       "Print #1, MbeState.locateHeaderFilePos\r\n"
                       "MbeSendCommand \"ROTATE ICON\"\r\n"),
              QStringList({"-1", " 1"}));
    EXPECT_EQ(host->activeTool().name(), "Obróć");
    EXPECT_TRUE(host->selection().empty()) << "the rotation would turn it without being told to";
}

// A scan that changes elements as it goes: the copy is set and written back in its place, a
// deleted element leaves its place empty so that the scan still finds the one after it, and
// what is placed meanwhile lies from the old end of the file on.
TEST_F(UstnMacros, MacrosRewriteScaleAndRotateElementsAndDeletionsKeepThePlacesOfTheOthers)
{
    using cadhost::Entity;
    // The elements start with colour 4 and weight 2, so that the 5 and 3 written back by the macro
    // show as changes.
    host->keyin("level create Drogi;lv=Drogi;co=4;wt=2;lc=2");
    // The three elements take the positions 0, 1 and 2, by which the macro addresses them.
    const cadhost::Handle line = host->addElement(Entity::line({0, 0, 0}, {2, 0, 0}));
    const cadhost::Handle doomed = host->addElement(Entity::line({0, 5, 0}, {1, 5, 0}));
    const cadhost::Handle text = host->addElement(Entity::text("opis", {1, 1, 0}, 1.0));
    // Setting a member changes only the macro's copy; rewrite puts it into the file. For the
    // deletion MbeLocateElement(1) names the element and the data point accepts it, so that point
    // may lie far from everything. Reading position 1 afterwards gives the next element, at 2,
    // while the end of the file stays 3.
    const QStringList answer = runMacro(
        "Dim elem As New MbeElement\r\nDim origin As MbePoint\r\nDim filePos As Long\r\n"
        "Print #1, MbeDgnInfo.endOfFile\r\n"
        "filePos = elem.fromFile(0)\r\n"
        "elem.color = 5\r\nelem.weight = 3\r\nelem.style = \"2\"\r\nelem.level = MbeSettings.level\r\n"
        "Print #1, elem.rewrite() = MBE_Success\r\n"
        "origin.x = 1\r\norigin.y = 1\r\norigin.z = 0\r\n"
        "filePos = elem.fromFile(2)\r\n"
        "Print #1, elem.Scale(2, 2, 2, origin) = MBE_Success; elem.rotate(1.5707963267949, 0, 0, origin) = MBE_Success\r\n"
        "Print #1, elem.rewrite() = MBE_Success\r\n"
        "MbeSendCommand \"DELETE ELEMENT\"\r\n"
        "Print #1, MbeLocateElement(1) = MBE_Success\r\n"
        "Dim far As MbePoint\r\nfar.x = 1e20\r\nfar.y = 1e20\r\nMbeSendDataPoint far\r\n"
        "MbeStartDefaultCommand\r\n"
        "Print #1, elem.fromFile(1); elem.type\r\n"
        "Print #1, MbeDgnInfo.endOfFile\r\n"
        "On Error Resume Next\r\n"
        "elem.color = 300\r\n"
        "Print #1, Err\r\n");
    ASSERT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    // One line for each Print of the macro; a shorter answer would make the indexing below run
    // past the end.
    ASSERT_EQ(answer.size(), 8) << answer.join(" | ").toStdString();
    EXPECT_EQ(answer[0].trimmed(), "3");
    EXPECT_EQ(answer[1].trimmed(), "True");
    EXPECT_EQ(answer[2].simplified(), "TrueTrue");
    EXPECT_EQ(answer[3].trimmed(), "True");
    EXPECT_EQ(answer[4].trimmed(), "True");
    EXPECT_EQ(answer[5].simplified(), "2 17") << "the deleted place is passed over";
    EXPECT_EQ(answer[6].trimmed(), "3") << "a deletion does not shorten the file";
    EXPECT_NE(answer[7].trimmed(), "0") << "a colour out of range is refused";

    const cadhost::Drawing& d = host->drawing();
    const Entity* changed = d.entity(line);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->layer, "Drogi");
    // The drawing keeps colour and line weight in its own terms, so both are turned back into the
    // CAD's numbers before comparing.
    EXPECT_EQ(cadhost::ustn::ustnColorFromEntity(changed->color), 5);
    EXPECT_EQ(cadhost::ustn::ustnWeightFromLineweight(changed->lineweight), 3);
    // The handle of the deleted line no longer finds an entity, although its place in the file is
    // still counted.
    EXPECT_EQ(d.entity(doomed), nullptr);
    const Entity* turned = d.entity(text);
    ASSERT_NE(turned, nullptr);
    // Height 1 scaled by 2. The scaling and the rotation are about 1,1, which is the text's own
    // origin.
    EXPECT_NEAR(turned->textData()->height, 2.0, 1e-12);
    EXPECT_NEAR(turned->textData()->rotation, std::numbers::pi / 2, 1e-9);
}

TEST_F(UstnMacros, MacrosKeepTheAngleClassGraphicGroupLockAndLineStyleName)
{
    host->keyin("lc=3");
    // The style name is a text and prints without a leading blank, unlike the numbers after it.
    // Class 1 is refused: the handler keeps the macro going, Err is set, and the class is still
    // the 2 assigned before.
    const QStringList answer = runMacro(
        "Print #1, MbeSettings.lineStyleName\r\n"
        "MbeSettings.angle = 0.5\r\nMbeSettings.class = 2\r\nMbeSettings.graphGroupLock = 1\r\n"
        "Print #1, MbeSettings.angle; MbeSettings.class; MbeSettings.graphGroupLock\r\n"
        "On Error Resume Next\r\nMbeSettings.class = 1\r\nPrint #1, Err <> 0; MbeSettings.class\r\n");
    ASSERT_TRUE(host->macros().back().ran) << host->macros().back().error.toStdString();
    EXPECT_EQ(answer, QStringList({"3", " 0.5 2 1", "True 2"}));
    // The macro's angle reaches the host as the same number, with no conversion between degrees
    // and radians.
    EXPECT_DOUBLE_EQ(host->settings().angle, 0.5);
    EXPECT_EQ(host->settings().elementClass, 2);
}
