/*
 * Runs user command strings through UserCommands and checks which drawing tool each
 * "$KEYWORD(arguments)" segment reaches and with what values. RecordingTools takes the place of
 * the tools and keeps every call as text, so most tests compare strings, while raw CAD commands go
 * to an attached host and are judged by what they leave in its drawing. Commands also depend on
 * the active row, the options and the shared state, so tests set these before run and clear the
 * records between cases.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "common/dialogservice.h"
#include "definitions/usercommands.h"
#include "tests/definitions/recordingtools.h"

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

class UserCommandsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        setTable({"id", "obiekt nadrzędny", "typ", "opis", "inne atrybuty", "nazwa symbolu",
                  "domyślny tekst"},
                 {{DefaultAttrId, "", "", "Domyślne"},
                  {"S", DefaultAttrId, "Symbol", "Symbol", "2|1111", "ZNAK", "kanał"}});
        // The commands get this row's number, but they read cells such as the symbol name from the
        // active row. The four cells are therefore copied there, and a test can blank one in the
        // active row without touching the definition.
        row = rowOf("Symbol");
        for (const char* column : {"typ", "inne atrybuty", "nazwa symbolu", "domyślny tekst"})
            table.SetCell(QString::fromUtf8(column), DefinitionRows::Active,
                          table.RawCell(QString::fromUtf8(column), row));
    }

    void run(const QString& command) { commands.RunUserCommand(command, row); }

    // The lines of the model, by kind.
    int lines() const
    {
        int n = 0;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const EntityKind kind = model.at(i).kind();
            // A polyline counts as one line whatever its number of vertices, so a drawn line is
            // found in either form.
            n += kind == EntityKind::Line || kind == EntityKind::LwPolyline ? 1 : 0;
        }
        return n;
    }

    int row = 0;
    RecordingTools tools;
    // Declared after tools, which it is given on construction; members are initialised in the
    // order of declaration.
    UserCommands commands{table, options, host, tools};
};

TEST_F(UserCommandsTest, KeywordsStartTheirCommandsWithTheirArguments)
{
    // A row that names no numbers expects UserCommandHandled to stay 0 and nothing to be adopted,
    // even where a call is made, as with "$PIKINR". The default scale of 1000 leaves a slope
    // spacing as written.
    struct Case
    {
        const char* command;
        QStringList calls;
        int handled = 0;
        int adopted = 0;
        double mapScale = 1000;
    };
    // A comma is read by keyword: "$D19RKN(1,5)" passes 1.5, while "$OFFSETCOPY(0,5)" passes 0 and
    // a second argument "5". In "$SKARPAU" it also decides the scaling: at 1:500 "1,5" becomes 1.5
    // * 500 / 1000 = 0.75, but "1.5" stays 1.5. Zero, unreadable or missing arguments mostly drop
    // the command, though "$OPIS(T1,_,1,y)" falls back to 2 decimals. Segments run from left to
    // right, and adoptions add up: two wall hatches give 2, while the handled flag stays 1.
    const Case cases[] = {
        {"$SKARPAU(1,5)", {"DrawSlope 1|1.5"}, 1, 1},
        {"$SKARPAU(1,5)", {"DrawSlope 1|0.75"}, 1, 1, 500},
        {"$SKARPAU(1.5)", {"DrawSlope 1|1.5"}, 1, 1, 500},
        {"$SKARPAU(0)", {}},
        {"$SKARPAU(abc)", {}},
        {"$SKARPA", {"DrawSlope 1|0"}, 1, 1},
        {"$ODNOS$ODNOSD$ODNOSG", {"DrawLeader 0", "DrawLeader 1", "DrawLeader 2"}, 1},
        // Text mode, decimals, text only, kind; "inne atrybuty" field 1 "2" is mode 1.
        {"$PIKIRZ2O", {"PlaceFromPointTables 3|1|2|0|1"}},
        {"$PIKIRZ3", {"PlaceFromPointTables 3|0|3|0|1"}},
        {"$PIKINR", {"PlaceFromPointTables 3|0|0|0|0"}},
        {"$RZEDNE1O", {"PlaceFromPointTables 3|1|1|1|1"}},
        {"$RZEDNE2", {"PlaceFromPointTables 3|1|2|1|1"}},
        {"$WSPX2", {"PlaceFromPointTables 3|1|2|1|2"}},
        {"$NRPUNKTU", {"PlaceFromPointTables 3|1|0|1|0"}},
        {"$SIATKA", {"OpenGridGenerator"}},
        {"$D19RKN(1,5)", {"DrawRailwaySwitchRkn 1.5"}, 1},
        {"$D19UKR(2)", {"DrawRailwaySwitchUkr 2"}, 1},
        {"$SCHODYP(0.3)", {"DrawStairs 1|0.3"}, 1},
        {"$SCOPOR(2)$SCOPORN2(3)",
         {"DrawRetainingWallHatch 0|2", "DrawRetainingWallHatch2 1|3"}, 1, 2},
        {"$SCOPORN(0)", {}},
        {"$OFFSETCOPY(0.5,L1,1)", {"OffsetElement 0.5|[L1]|1|1"}, 1},
        {"$OFFSETCOPY(0,5)", {"OffsetElement 0|[5]|1|0"}, 1},
        {"$OFFSET(0.5)", {"OffsetElement 0.5|[]|0|0"}, 1},
        {"$OFFSET(0.5,L1)", {}},
        {"$OPISPIETROWY(a,b)", {}},
        {"$OPISPIETROWY(\"a b\",c,d)", {"DrawMultiStoreyDescription a b|c|d"}, 1},
        {"$RZEDNAUZBR(1,2,3,4,5,6)", {"DescribeConduitElevation 1|2|3|4|5|6"}, 1},
        {"$RZEDNAUZBR(1,2,3,4,5)", {}},
        {"$OPIS(T1,WSU)", {"PlaceElementDescription T1|WSU|-1|0"}, 1},
        {"$OPIS(T1,_,x)", {"PlaceElementDescription T1|_|0|0"}, 1},
        {"$OPIS(T1,_,1,y)", {"PlaceElementDescription T1|_|1|2"}, 1},
        {"$OPIS(T1,_,2,3)", {"PlaceElementDescription T1|_|2|3"}, 1},
        {"$OPIS(T1)", {}},
        {"$WYPELNIENIEROWU(2,L1,L2)", {"FillBetweenLines 2|L1|L2"}, 1, 1},
        {"$WYPELNIENIESLUZY(0.5)", {"FillBetweenLines -0.5|_|_"}, 1, 1},
        {"$WYPELNIENIESLUZY(0)", {}},
        {"$DWASYMBOLE(A,B)$DWASYMBOLE(C,D,1)", {"PlaceTwoSymbols A|B", "PlaceTwoSymbols C|D"}, 1},
        {"$CZOLOWKI()", {"DrawFrontMeasures []|[]|0"}, 1},
        {"$CZOLOWKI(T,S,2)", {"DrawFrontMeasures [T]|[S]|2"}, 1},
        {"$MIARYORTO(a,b,x,1,0,1,y)", {"DrawOrthogonalMeasures a|b|2|1|0|1|0"}, 1},
        {"$MIARYORTO(a,b)", {}},
        {"$SYMBOLENALINII(a,b,c)", {"SymbolsAlongLine [a]|[b]|[c]|[]|[]"}, 1},
        {"$OBRYSZSYMBOLEM(a,b,1.5,2)", {"OutlineFillWithSymbols a|b|1.5|2"}, 1},
        {"$OBRYSZSYMBOLEM(a,b,1)", {}},
        {"$OPISPRZEW", {"PlaceConduitDescription [k]"}, 1},
        {"$SYMBOLENAZAL2", {"DrawSymbolsAtLineVertices ZNAK|0|1|Wskaż linię:"}, 1},
        // Names compare whole and case-sensitive; unknown segments are passed over.
        {"$skarpa$SKARPAX$NIEZNANE(1)$SKARPA", {"DrawSlope 1|0"}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        // The recorder and the state outlive a case, so each one starts from empty calls and
        // zeroed results.
        tools.calls.clear();
        tools.adopted = 0;
        state.UserCommandHandled = 0;
        state.MapScale = c.mapScale;
        run(QString::fromUtf8(c.command));
        EXPECT_EQ(tools.calls, c.calls);
        EXPECT_EQ(state.UserCommandHandled, c.handled);
        EXPECT_EQ(tools.adopted, c.adopted);
    }
    // The first line the tool picked is handed on, linked to the line picked last.
    tools.recorded.clear();
    // Set before run, because the recorded pair ends with this handle.
    vkLastPickHandle = QStringLiteral("2B");
    run("$WYPELNIENIESLUZY(0.5)");
    EXPECT_EQ(tools.recorded, QStringList{"H1|2B"});
}

// Decimals of a definition that no number can be rounded to: told in the status line with the
// command, and the command drawn with the nearest it can take (the measures keep the sign,
// their switch of dashes).
TEST_F(UserCommandsTest, DecimalsBeyondRoundingAreToldAndBounded)
{
    struct Case
    {
        const char* command;
        const char* call;
        // The text that follows the common opening of the message, or null when the decimals are
        // in range and no message may appear.
        const char* told;
    };
    // The range is -20 to 20 with both ends allowed: 25 becomes 20, and -20 passes without a
    // message. -2147483648 is the lowest 32-bit integer, whose sign cannot be turned without
    // overflow, and it still has to come out as -20.
    const Case cases[] = {
        {"$OPIS(T1,_,1,25)", "PlaceElementDescription T1|_|1|20", "25 w poleceniu OPIS("},
        {"$OPIS(T1,_,1,-2147483648)", "PlaceElementDescription T1|_|1|-20",
         "-2147483648 w poleceniu OPIS("},
        {"$CZOLOWKI(T,S,-25)", "DrawFrontMeasures [T]|[S]|-20", "-25 w poleceniu CZOLOWKI("},
        {"$MIARYORTO(a,b,21,1,0,1,0)", "DrawOrthogonalMeasures a|b|20|1|0|1|0",
         "21 w poleceniu MIARYORTO("},
        {"$MIARYORTO(a,b,-20,1,0,1,0)", "DrawOrthogonalMeasures a|b|-20|1|0|1|0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        tools.calls.clear();
        host.statuses.clear();
        run(QString::fromUtf8(c.command));
        EXPECT_EQ(tools.calls, QStringList{QString::fromUtf8(c.call)});
        if (!c.told) {
            EXPECT_TRUE(host.statuses.isEmpty());
            continue;
        }
        // An assertion that ends the test here, since the next check reads the first status and
        // must not do so on an empty list.
        ASSERT_EQ(host.statuses.size(), 1);
        EXPECT_TRUE(host.statuses[0].startsWith("Błąd w bazie definicji: liczba miejsc dziesiętnych " +
                                                QString::fromUtf8(c.told)))
            << host.statuses[0].toStdString();
    }
}

TEST_F(UserCommandsTest, ResultsAndOptionsOfTheCommandsAreHeeded)
{
    // A command that drew nothing leaves its result and adopts nothing.
    tools.result = 0;
    // Starts at 1, so that the 0 below proves the command wrote its result.
    state.UserCommandHandled = 1;
    run("$SKARPA");
    EXPECT_EQ(state.UserCommandHandled, 0);
    EXPECT_EQ(tools.adopted, 0);
    // The interaction is closed even when the tool drew nothing.
    EXPECT_EQ(host.interactions, QStringList({"begin", "end"}));

    // With attribute editing the conduits are described from their attributes.
    tools.result = 1;
    options.attributes = true;
    // The tool gets one character of the default text: "kanał" gives "k" in the keyword table
    // above, and the emptied cell gives a blank.
    table.SetCell("domyślny tekst", DefinitionRows::Active, QString());
    run("$OPISPRZEW");
    EXPECT_EQ(tools.calls.last(), "DescribeConduitsFromAttributes [ ]");

    // The symbol commands take the scale of the activation; the AutoCAD family turns them.
    state.GlobalRescale = 2;
    // Both factors reach the tool as one scale: 2 * 1.5 = 3.
    state.SymbRescale = 1.5;
    options.acBlockRotationBase = 90;
    host.interactions.clear();
    {
        // The braces keep the AutoCAD kind to this one run.
        const ScopedCadKind acad(CadKind::Acad);
        run("$SYMBOLENAZAL");
    }
    EXPECT_EQ(tools.calls.last(), "DrawSymbolsAtPickedBreaks ZNAK|90|3");
    EXPECT_EQ(host.interactions, QStringList({"begin+cad", "end"}));
    table.SetCell("nazwa symbolu", DefinitionRows::Active, QString());
    tools.calls.clear();
    run("$SYMBOLENAZAL$SYMBOLENAZAL2");
    EXPECT_TRUE(tools.calls.isEmpty()) << "no symbol, nothing to place";
}

TEST_F(UserCommandsTest, TheSlopeSpacingIsAskedAndKept)
{
    dialogs.answerInput("1,5");
    // The typed "1,5" is scaled for the drawing, 1.5 * 500 / 1000 = 0.75, while the text kept for
    // the next question stays as typed.
    state.MapScale = 500;
    run("$SKARPAU(?)");
    EXPECT_EQ(tools.calls, QStringList({"DrawSlope 1|0.75"}));
    const auto* asked = dialogs.last<InputQueryRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->caption, "Szrafura skarpy");
    EXPECT_EQ(asked->prompt, "Rozstaw kresek:");
    EXPECT_EQ(commands.slopeSpacingText(), "1,5");

    // The next question starts from the last answer; cancel draws nothing.
    dialogs.cancelInput();
    run("$SKARPAU(?)");
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->value, "1,5");
    // The calls were not cleared, so the 1 is still the slope drawn after the first answer.
    EXPECT_EQ(tools.calls.size(), 1);
}

// A "[" without its "]" used to loop for ever; the command is reported and nothing runs.
TEST_F(UserCommandsTest, AnUnclosedScaleBracketIsReported)
{
    attachConnect();
    // Only the last segment is faulty. The two before it could run, one of them in the attached
    // MicroStation, so the brackets have to be checked before any segment starts.
    run("$SKARPA$USTN(\"place line;xy=0,0;xy=10,0;reset\")$D19RKN([1;2)");
    EXPECT_TRUE(tools.calls.isEmpty());
    EXPECT_EQ(lines(), 0);
    ASSERT_EQ(host.statuses.size(), 1);
    EXPECT_TRUE(host.statuses[0].contains("$D19RKN([1;2)")) << host.statuses[0].toStdString();
}

// Raw commands reach the CAD family they are written for, and only it.
TEST_F(UserCommandsTest, RawCommandsDrawInTheCadTheyAreWrittenFor)
{
    struct Case
    {
        const char* command;
        int onMicroStation; // lines drawn
        int onAutoCad;
        int onIntelliCad;
    };
    // "#" with two digits stands for a character, so "#1310,0" is a line end followed by "10,0".
    // "_LINE#130,0#1310,0#13#13" thus answers 0,0 and 10,0, and the last, empty answer ends the
    // LINE command.
    const Case cases[] = {
        {"place line;xy=0,0;xy=10,0;reset", 1, 0, 0},
        {"$USTN(\"place line;xy=0,0;xy=10,0;reset\")", 1, 0, 0},
        // The blank ends the segment: only "place" is sent, which MicroStation refuses.
        {"$USTN(place line;xy=0,0;xy=10,0;reset)", 0, 0, 0},
        {"$CAD(_LINE#130,0#1310,0#13#13)", 0, 1, 1},
        {"$ACAD(_LINE#130,0#1310,0#13#13)", 0, 1, 0},
        {"$ICAD(_LINE#130,0#1310,0#13#13)", 0, 0, 1},
        {"$USTN()$CAD()$ACAD()", 0, 0, 0},
        // Per-scale brackets first: at 1:500 the line ends at 5,0.
        {"$ACAD(_LINE#130,0#13[5;10],0#13#13)$ICAD(_LINE#130,0#13[5;10],0#13#13)", 0, 1, 1},
    };
    state.MapScale = 500;
    // Set together with the map scale, so that "[5;10]" yields its first value, 5.
    state.ScaleIndex = 1;
    // Announced before the runs, because the unquoted "$USTN" case makes MicroStation refuse the
    // word "place".
    expectCadError("Nieznane polecenie: place");
    for (const int kind : {CadKind::Ustn, CadKind::Acad, CadKind::Icad}) {
        SCOPED_TRACE(kind);
        forgetCad();
        if (kind == CadKind::Ustn)
            attachConnect();
        else if (kind == CadKind::Acad)
            attachAcad();
        else
            attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            // Lines of earlier cases stay in the drawing, so each case is judged by the
            // difference.
            const int before = lines();
            run(QString::fromUtf8(c.command));
            EXPECT_EQ(lines() - before, kind == CadKind::Ustn  ? c.onMicroStation
                               : kind == CadKind::Acad ? c.onAutoCad
                                                       : c.onIntelliCad);
        }
    }
    // A command meant for another CAD is passed over without a message.
    EXPECT_TRUE(host.statuses.isEmpty());
}

// "#34" gives the command line a double quote, so a name with a blank stays one answer.
TEST_F(UserCommandsTest, CadCommandsTakeQuotesAndLineEnds)
{
    attachAcad();
    // The outer quotes keep the blank from ending the segment, and the inner "#34" pair keeps it
    // from ending the answer. The command line gets _-LAYER, _M, "A B" and an empty answer that
    // ends the command; the M option makes the new layer current, which CLAYER then shows.
    run("$CAD(\"_-LAYER#13_M#13#34A B#34#13#13\")");
    EXPECT_EQ(variableText("CLAYER"), "A B");
}

} // namespace
