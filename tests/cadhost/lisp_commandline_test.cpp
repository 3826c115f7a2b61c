/*
 * Drives a whole CAD from outside. The tests create objects through the object model, queue the
 * user's answers, send text to the command line and then look at the answer files, object
 * properties or the drawing. Answers have to be queued before the send that raises the prompts.
 * document() and drawing() follow the active drawing, which matters where a test adds or closes
 * one. IntelliCadTest uses the same fixture under another identity.
 */
#include "acadfixture.h"
#include "lisptesthost.h"

#include "cadhost/documents.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QFile>
#include <QTemporaryDir>

using namespace cadhost;
using platform::AutoValue;

// The LISP the program generates, sent as the bridge sends it to the embedded CAD in its
// AutoCAD-family personality: typed into the command line (SendCommand), loaded from a file,
// or evaluated by EvaluateLispExpression; (command ...) runs the CAD's own commands.

namespace {

QString latin1FileText(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll())
                                       : QStringLiteral("<none>");
}

// Returns the full path. The QFile closes on return, so the text is on disk before the caller
// sends a load for it. Control characters, including a zero, pass through Latin-1 unchanged.
QString writeProgram(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toLatin1());
    return path;
}

// The fixture for tests that need the IntelliCAD identity instead of the default one.
class IntelliCadTest : public AcadTest
{
protected:
    IntelliCadTest()
        : AcadTest(AcadIdentity::intelliCad())
    {
    }
};

} // namespace

// Each program first defines a command and writes an answer file only when that command is run, so
// every step takes one send for the definition and another for the call.
TEST_F(AcadTest, ElementAndRectanglePicksAnswerThroughTheCommandLine)
{
    QTemporaryDir dir;
    const AutoValue line =
        modelSpace().call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(10, 0, 0)});
    const QString element = dir.filePath("element");
    send(lispFixture("elementpick.lsp", {{"prompt", "Wskaż element"}, {"file", element}}));
    // The expected prompt text ties the pick to this command's own question. The point (4,0,0)
    // lies on the line, and the file gets the handle followed by x and y.
    user.expecting("Wskaż element").pick(*parseHandle(line.get("Handle").toText()), {4, 0, 0});
    send("OV_GET_ELEM\r");
    EXPECT_EQ(
        latin1FileText(element),
        QStringLiteral("\n\"%1\" \n\"4.000000\" \n\"0.000000\" ").arg(line.get("Handle").toText()));

    const QString rectangle = dir.filePath("rectangle");
    send(lispFixture("rectanglepick.lsp", {{"prompt", "Narożnik"}, {"file", rectangle}}));
    // One point for each of the two prompts; the file then holds only x and y of both corners.
    user.point({1, 2, 0}).point({30, 40, 0});
    send("OV_GET_RECT\r");
    EXPECT_EQ(latin1FileText(rectangle), "\n\"1.000000 2.000000 30.000000 40.000000\" ");
    // Coordinates typed after the command answer its prompts, as a person's typing would.
    QFile::remove(rectangle);
    send("OV_GET_RECT\r5,6\r7,8\r");
    EXPECT_EQ(latin1FileText(rectangle), "\n\"5.000000 6.000000 7.000000 8.000000\" ");
    // Removes the previous answer so that old coordinates cannot pass for the result of the next
    // run.
    QFile::remove(rectangle);
    // Esc at the first prompt must still produce a file, holding nil, so that a reader of the file
    // learns of the cancellation.
    user.escape();
    send("OV_GET_RECT\r");
    EXPECT_EQ(latin1FileText(rectangle), "\n\"nil\" ");
    // No command may be left waiting, not even after the cancelled pick.
    EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
}

// The first line sent leaves a selection in ss and the loaded program scales what is in it, so the
// two must be sent in this order to the same drawing.
TEST_F(AcadTest, TypedSelectionAnswerAndLoadedHeightProgram)
{
    QTemporaryDir dir;
    document().get("Layers").call("Add", {"NR"});
    const AutoValue number = modelSpace().call("AddText", {"12", AutoValue::point(0, 0, 0), 2.0});
    number.put("Layer", "NR");
    // Stays off layer NR and serves as the control: the filter must leave it out and its height
    // unchanged.
    const AutoValue other = modelSpace().call("AddText", {"13", AutoValue::point(0, 5, 0), 2.0});
    // The command line text of the work-text scaling: the selection answered by " _ALL ".
    document().call("SendCommand", {"(setq ss (ssget '((100 . \"*Text\")(8 . \"NR\")))) _ALL \n"});
    const QString program =
        writeProgram(dir, "scale.lsp", lispFixture("textheights.lsp", {{"factor", "1.5000"}}));
    drawing().setVariable("TRUSTEDPATHS", dir.path()); // as the program makes it
    // The path stands inside a LISP string, where a backslash would start an escape; Qt's paths
    // use forward slashes.
    send(QStringLiteral("(load \"%1\")\r").arg(program));
    // 2.0 times the factor 1.5 gives 3.0.
    EXPECT_DOUBLE_EQ(number.get("Height").toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(other.get("Height").toDouble(), 2.0);
}

// Runs the selecting program and the converting program one after the other; the second has no
// filter of its own among its values and relies on the selection made by the first.
TEST_F(AcadTest, ConversionTurnsReferencesThroughTheObjectModelAndChangesThem)
{
    document().get("Blocks").call("Add", {AutoValue::point(0, 0, 0), "DRZEWO"});
    document().get("Layers").call("Add", {"STARA"});
    document().get("Layers").call("Add", {"DRZEWA"});
    const AutoValue tree =
        modelSpace().call("InsertBlock", {AutoValue::point(5, 5, 0), "DRZEWO", 1.0, 1.0, 1.0, 0.5});
    tree.put("Layer", "STARA");
    // Not on layer STARA, so the filter has to pass it by.
    modelSpace().call("AddCircle", {AutoValue::point(0, 0, 0), 1.0});
    send(lispFixture("convertselectsymbol.lsp",
                     {{"filter", "(8 . \"STARA\")"}, {"textfilter", ""}}));
    send(lispFixture("convertfinalsymbol.lsp", {{"rotation", "1.000000"},
                                                {"layer", "DRZEWA"},
                                                {"linetype", "CONTINUOUS"},
                                                {"color", "3"},
                                                {"weight", "0.35"}}));
    // The reference starts at 0.5 and the program adds 1.0, hence 1.5.
    EXPECT_NEAR(tree.get("Rotation").toDouble(), 1.5, 1e-9);
    EXPECT_EQ(tree.get("Layer").toText(), "DRZEWA");
    EXPECT_EQ(tree.get("Color").toInt(), 3);
    // Lineweights are whole hundredths of a millimetre in the object model: 0.35 becomes 35.
    EXPECT_EQ(tree.get("Lineweight").toInt(), 35);
    // The program must clear its selection, so that a later one cannot pick it up by mistake.
    EXPECT_EQ(document().call("EvaluateLispExpression", {"ss"}), AutoValue::null());
}

// Objects are created through the object model and then changed by LISP that finds them by handle,
// so both sides must agree on handles and on the stored data.
TEST_F(AcadTest, MaskExtendedDataAndBlockProgramsOnObjectsTheModelMade)
{
    const AutoValue mtext = modelSpace().call("AddMText", {AutoValue::point(0, 0, 0), 2.0, "Opis"});
    mtext.put("BackgroundFill", true);
    send(lispFixture("mtextmask.lsp", {{"handle", mtext.get("Handle").toText()}}));
    // Looked up after the program has run, so that the pointer refers to the entity as changed.
    const Entity* e = drawing().entity(*parseHandle(mtext.get("Handle").toText()));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->data<MTextData>().backgroundScale, 1.07);
    // The text was made with width 2.0, so 0.0 proves that the program changed it.
    EXPECT_EQ(e->data<MTextData>().width, 0.0);
    EXPECT_NE(e->data<MTextData>().backgroundFlags, 0);

    const AutoValue line =
        modelSpace().call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(1, 1, 0)});
    send(lispFixture("addxdata.lsp", {{"app", "OVRA"},
                                      {"items", " (cons 1000 \"kod=A;LINK=\") (cons 1005 \"2F\")"},
                                      {"handle", line.get("Handle").toText()}}));
    AutoValue types;
    AutoValue values;
    platform::AutoArgs out{"OVRA", types, values};
    // The call writes its results into the argument list, so they are read from out and not from
    // types or values.
    line.callByRef("GetXData", out);
    ASSERT_TRUE(out[2].isArray());
    // Three values for two items: the application name comes first, which is why the string is
    // found at index 1.
    EXPECT_EQ(out[2].toArray().size(), 3u);
    EXPECT_EQ(out[2].toArray()[1].toText(), "kod=A;LINK=");

    // The carriage return in front puts the ssadd on a line of its own within the program text.
    const QString adds =
        QStringLiteral("\r(ssadd (handent \"%1\") ss)").arg(line.get("Handle").toText());
    send(lispFixture("groupasblock.lsp",
                     {{"adds", adds}, {"description", "Skarpa"}, {"number", "7"}}));
    // The block's name joins description and number with an underscore: Skarpa and 7 give
    // Skarpa_7.
    const AutoValue block = document().get("Blocks").item("Skarpa_7");
    EXPECT_EQ(block.get("Count").toInt(), 1);
    // Defining the block is not enough: a reference to it must be the newest entity in the
    // drawing.
    EXPECT_EQ(drawing().newest()->kind(), EntityKind::Insert);
}

TEST_F(AcadTest, CommandFormsOfTheBridgeRunTheCadsCommands)
{
    QTemporaryDir dir;
    const AutoValue line =
        modelSpace().call("AddLine", {AutoValue::point(0, 0, 0), AutoValue::point(10, 0, 0)});
    // References are moved by handle.
    send(QStringLiteral(
             "(command \"_MOVE\" (handent \"%1\") \"\" \"0.0,0.0,0.0\" \"5.0,5.0,0.0\")\r")
             .arg(line.get("Handle").toText()));
    // The displacement runs from the base point (0,0,0) to (5,5,0), so the start at the origin
    // lands on (5,5,0).
    EXPECT_EQ(line.get("StartPoint"), AutoValue::point(5, 5, 0));

    // A vertex inserted by PEDIT. The program's command inserts after the first vertex at the
    // first vertex's place and then moves the first one: the new point comes first.
    const AutoValue poly =
        modelSpace().call("AddLightWeightPolyline", {AutoValue::reals({0, 0, 10, 0, 10, 10})});
    send(lispFixture("insertvertex.lsp", {{"handle", poly.get("Handle").toText()},
                                          {"first", "0.000000,0.000000,0.000000"},
                                          {"point", "5.000000,-1.000000,0.000000"}}));
    // Step by step: inserting at the first vertex gives (0,0) (0,0) (10,0) (10,10); moving the
    // first of the equal pair to (5,-1) leaves the old start as the second vertex.
    EXPECT_EQ(poly.get("Coordinates"), AutoValue::reals({5, -1, 0, 0, 10, 0, 10, 10}));

    // Multilines: the scale through entmod, the line type of every multiline by CHANGE.
    const AutoValue mline = modelSpace().call("AddMLine", {AutoValue::reals({0, 0, 0, 5, 0, 0})});
    send(lispFixture("mlinescale.lsp",
                     {{"handle", mline.get("Handle").toText()}, {"scale", "2.000000"}}));
    EXPECT_EQ(mline.get("MLineScale").toDouble(), 2.0);
    send(lispFixture("mlinelinetype.lsp"));
    // Upper case on both sides, as the spelling of the line type name is not what is being
    // checked.
    EXPECT_EQ(mline.get("Linetype").toText().toUpper(), "CONTINUOUS");

    // The text style's height set to 0 by the STYLE command.
    document().get("ActiveTextStyle").put("Height", 2.5);
    // Each empty string accepts the value offered by its prompt; the third answer is the height.
    // The 2.5 set before makes the 0 a visible change.
    send("(command \".style\" \"\" \"\" \"0\" \"\" \"\" \"\" \"\" \"\")\r");
    EXPECT_EQ(document().get("ActiveTextStyle").get("Height").toDouble(), 0.0);

    // An external reference attached with the dialogs off.
    Drawing other;
    // A separate drawing, saved to disk only to serve as the file being referenced.
    other.add(Entity::circle({0, 0, 0}, 3));
    const QString file = dir.filePath("ref.dxf");
    ASSERT_TRUE(saveDxf(other, file).ok);
    send(QStringLiteral("(command \"FILEDIA\" \"0\" \"_-XREF\" \"_O\" \"%1\" \"0,0,0\" \"1\" \"1\" "
                        "\"0\" \"FILEDIA\" \"1\")\r")
             .arg(file));
    EXPECT_EQ(drawing().newest()->kind(), EntityKind::Insert);
    // The command sets FILEDIA to 0 and back to 1 within one call, so reading 1 shows that its
    // last arguments were reached.
    EXPECT_EQ(groupInteger(*drawing().variable("FILEDIA")), 1);
    EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
}

// Evaluating the program only defines the command; no prompt comes up until the name is typed, so
// the point can be queued in between.
TEST_F(IntelliCadTest, EvaluateLispExpressionDefinesAndRunsThePickCommand)
{
    QTemporaryDir dir;
    const QString answer = dir.filePath("point");
    EXPECT_NO_THROW(document().call(
        "EvaluateLispExpression",
        {lispFixture("pointpick.lsp", {{"prompt", "Wskaż punkt"}, {"file", answer}})}));
    user.point({7, 8, 0});
    // The cancel prefix is sent as the characters ^ and C, as in a menu macro, and must not become
    // part of the command name.
    send("^C^COV_GET_POINT2\r");
    EXPECT_EQ(latin1FileText(answer), "\n\"7.000000 8.000000 0.000000\" ");
    EXPECT_EQ(document().call("EvaluateLispExpression", {"(+ 1 2)"}), AutoValue(qint64(3)));
    // The string is never closed, so the call throws; the null read from the variable a afterwards
    // shows that the setq was not carried out.
    EXPECT_THROW(document().call("EvaluateLispExpression", {"(setq a \"x)"}),
                 platform::AutomationError);
    EXPECT_EQ(document().call("EvaluateLispExpression", {"a"}), AutoValue::null());
}

// document() is fetched again after the new drawing becomes active, so the same expression is
// evaluated in a different LISP session.
TEST_F(AcadTest, EachDrawingHasItsOwnLisp)
{
    send("(setq shared 1)\r");
    EXPECT_EQ(document().call("EvaluateLispExpression", {"shared"}), AutoValue(qint64(1)));
    cad->documents().add();
    EXPECT_EQ(document().call("EvaluateLispExpression", {"shared"}), AutoValue::null())
        << "a new drawing starts without the definitions";
}

// A program that closes its own drawing stops there: what follows in it reaches neither the
// drawing left open nor anything freed with the closed one.
TEST_F(AcadTest, ALispThatClosesItsDrawingStopsThere)
{
    cadhost::Drawing* const left = cad->documents().active();
    cadhost::Drawing* const closing = cad->documents().add();
    // closing may only be compared here, before the send: the command closes that drawing and the
    // pointer must not be used afterwards.
    ASSERT_EQ(cad->documents().active(), closing);
    // Counted before the send as the baseline. The entmake inside progn must not run, while the
    // POINT command on the next line belongs to the drawing left open: before + 1, where before +
    // 2 would mean that the program went on.
    const int before = left->modelSpace().count();
    send("(progn (command \"_CLOSE\" \"_N\") (entmake '((0 . \"POINT\") (10 1.0 2.0 0.0))) (setq "
         "after 1))\r"
         "(command \"_POINT\" \"3,4\")\r");
    ASSERT_EQ(cad->documents().active(), left);
    EXPECT_EQ(left->modelSpace().count(), before + 1) << "only the next line's point";
    // The setq follows the close within the same progn, so it must not have set anything in the
    // remaining drawing either.
    EXPECT_EQ(document().call("EvaluateLispExpression", {"after"}), AutoValue::null());
}

// Typed while no command runs, an expression's value is shown as the CAD's command line shows
// it; (princ) shows nothing, and a value that answers a prompt is not shown.
TEST_F(AcadTest, AnExpressionTypedAtTheCommandLineShowsItsValue)
{
    // Strings are shown in quotes and numbers as LISP prints them; the empty list for princ means
    // that not even nil appears.
    const struct
    {
        QString typed;
        QStringList shown;
    } cases[] = {{"(+ 1 2)\r", {"3"}},
                 {"(strcat \"a\" \"b\")\r", {"\"ab\""}},
                 {"(list 1 2.5 \"x\")\r", {"(1 2.5 \"x\")"}},
                 {"(setq nic nil)\r", {"nil"}},
                 {"(princ)\r", {}}};
    // valuesShown grows over the whole test, so only the part beyond the earlier count belongs to
    // the latest send.
    const auto shownSince = [&](qsizetype before) { return user.valuesShown().mid(before); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const qsizetype before = user.valuesShown().size();
        send(c.typed);
        EXPECT_EQ(shownSince(before), c.shown);
    }
    const qsizetype before = user.valuesShown().size();
    // The two lists answer the prompts for points and the final blank ends the command. The single
    // entity counted below shows that the values were used, not merely hidden.
    send("_LINE (list 0 0) (list 5 0) \r");
    EXPECT_EQ(shownSince(before), QStringList{});
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// What the reader cannot read back as the form it would make is refused on the command line and
// in a file alike: the CAD tells the error and evaluates nothing of the text.
TEST_F(AcadTest, TextTheReaderRefusesEvaluatesNothingTypedOrLoaded)
{
    struct Case
    {
        QString lisp;
        const char* error;
    };
    // Each text begins by setting done to 1, so a reader that evaluated piece by piece would leave
    // a trace. The control characters are joined in as QChar, since in a hex escape the b that
    // follows would be read as another digit.
    const Case cases[] = {
        {"(setq done 1 x '(a '))", "błędna lista na wejściu"},
        {"(setq done 1 x '(1 .'))", "błędna lista na wejściu"},
        {"(setq done 1 x (list 'a '. 'b))", "błędna para kropkowa na wejściu"},
        {QStringLiteral("(setq done 1 x 'a") + QChar(0) + QStringLiteral("b)"), "odczytano błędny znak (ósemkowo): 0"},
        {QStringLiteral("(setq done 1 x 'a") + QChar(2) + QStringLiteral("b)"), "odczytano błędny znak (ósemkowo): 2"},
    };
    QTemporaryDir dir;
    drawing().setVariable("TRUSTEDPATHS", dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lisp.toStdString());
        // The same text goes both ways: from a file, rewritten for each case, and typed with a
        // closing carriage return.
        for (const bool loaded : {false, true}) {
            // Messages accumulate over all cases, so the search below starts at this count and
            // cannot find an earlier case's error.
            const int shown = int(user.messages().size());
            send(loaded ? QStringLiteral("(load \"%1\")\r").arg(writeProgram(dir, "bad.lsp", c.lisp)) : c.lisp + '\r');
            ASSERT_GT(user.messages().size(), shown);
            EXPECT_TRUE(user.messages().mid(shown).join('\n').contains(QString::fromUtf8(c.error)))
                << user.messages().mid(shown).join('\n').toStdString();
            // Nothing resets done between the cases, so a single evaluation would show here and in
            // every later round.
            EXPECT_EQ(document().call("EvaluateLispExpression", {"done"}), AutoValue::null());
            EXPECT_EQ(groupInteger(*drawing().variable("CMDACTIVE")), 0);
        }
    }
}
