/*
 * Runs the element import against an embedded drawing, mostly in both the AutoCAD and the
 * MicroStation personality, with its dialog and its conversion replaced by one fake host. A test
 * first queues the pick, the message answers and the edits to the form; then run() activates a
 * definition and the import goes through to the end in one call. The checks afterwards read what
 * the fake recorded, the messages asked, the number of entities in the drawing or the schema file.
 * The last test takes the other way in, through the engine, and uses the same fake.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/primitives/lines.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "common/dialogservice.h"
#include "definitions/elementimport.h"
#include "model/pickproperties.h"
#include "platform/codepage.h"

#include <QFile>

using cadhost::Entity;

namespace {

// The dialog answered as a test scripts it; the conversion draws one line, so that its undoing
// shows in the drawing.
class FakeImportHost : public ElementImportHost
{
public:
    bool ExecElementImportDialog(ElementImportForm& form) override
    {
        // Copied before choose edits the form, so shown holds what the import offered and not what
        // the test answered.
        shown = form;
        if (choose)
            choose(form);
        return ok;
    }
    ConversionResult ConvertElementsBySchema(const QString& target, const QString& source,
                                             const QString& scriptFile) override
    {
        // The three arguments in one string, so a test compares them at once: an empty target, the
        // source and the script give "|ET=Line;...|skrypt.scr".
        conversions << target + "|" + source + "|" + scriptFile;
        const CadOperation link;
        // Drawn whatever result says, so that a conversion scripted to fail also leaves something
        // to undo.
        vkDrawLine(0, 0, 0, 5, 5, 0);
        return result;
    }
    QString DefinitionsFileName() const override { return "C:\\Cfg\\objdef.csv"; }

    bool ok = true;
    ConversionResult result;
    std::function<void(ElementImportForm&)> choose;
    ElementImportForm shown;
    QStringList conversions;
};

class ElementImportTest : public EngineTest
{
protected:
    void SetUp() override
    {
        setKindsTable();
        state.MapScale = 500;
        state.ScaleIndex = 1;
    }

    // A red line of 0.35 mm on layer ZRODLO, picked by the user.
    cadhost::Handle pickedLine()
    {
        // The layer is added before the line that names it.
        cadhost::Layer layer;
        layer.name = "ZRODLO";
        drawing().addLayer(layer);
        Entity e = Entity::line({0, 0, 0}, {10, 0, 0});
        e.layer = "ZRODLO";
        e.color = 1;
        e.lineweight = 35;
        const cadhost::Handle h = drawing().add(e);
        // The point is the middle of the line from 0 to 10, so it lies on the element.
        // MicroStation is answered with a point alone, AutoCAD with the handle as well. Either
        // answer has to be waiting before run().
        if (ustn)
            user.point({5, 0, 0});
        else
            user.pick(h, {5, 0, 0});
        return h;
    }

    // The pick and the dialog answers must be queued before this call, since nothing can be
    // supplied while the import is running.
    void run(const QString& opis)
    {
        activate(opis, 4); // the working row holds the target
        import.ImportPickedElements();
    }

    FakeImportHost importHost;
    // Declared after importHost because members are constructed in that order and the import is
    // handed the host in its constructor.
    ElementImport import{table, definitionOptions, host, importHost};
};

TEST_F(ElementImportTest, ThePickedLinesTickedPropertiesDescribeTheSource)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        // Each round starts with a newly attached CAD, so nothing of the other personality carries
        // over.
        forgetCad();
        microStation ? attachConnect() : attachAcad();
        // The fake lives through both rounds; without clearing, the second would count two
        // conversions.
        importHost.conversions.clear();
        importHost.choose = [](ElementImportForm& f) {
            f.layer = f.color = f.weight = f.lineStyle = true;
            f.confirm = false;
            f.appendScript = true;
            f.scriptFile = "skrypt.scr";
        };
        pickedLine();
        run("Linia");
        const ElementImportForm& shown = importHost.shown;
        EXPECT_EQ(shown.types.size(), 6);
        EXPECT_EQ(shown.typeIndex, 0);
        EXPECT_TRUE(shown.typeEnabled);
        EXPECT_FALSE(shown.textEnabled);
        EXPECT_EQ(shown.scriptEnabled, !microStation);
        EXPECT_EQ(shown.widthCaption,
                  microStation ? "Szerokość tekstu" : "Współczynnik szer. tekstu");
        ASSERT_EQ(importHost.conversions.size(), 1);
        // The CAD's own numbers: AutoCAD red 1 and 0.35 mm as 35; no script in MicroStation.
        if (microStation) {
            EXPECT_TRUE(importHost.conversions[0].startsWith("|ET=Line;LA=ZRODLO;WT="));
            EXPECT_TRUE(importHost.conversions[0].endsWith(";|"));
        } else {
            // The target part is empty. WT=35 and CO=1 are the lineweight and colour pickedLine()
            // gave the line, LS=-1 stands for a line type it never set, and the last part is the
            // script file from the form.
            EXPECT_EQ(importHost.conversions[0], "|ET=Line;LA=ZRODLO;WT=35;CO=1;LS=-1;|skrypt.scr");
        }
        EXPECT_TRUE(vkUstnTermsReadBack) << "MicroStation terms again afterwards";
    }
}

TEST_F(ElementImportTest, APickedTextDoesNotFitASymbolDefinition)
{
    attachAcad();
    const cadhost::Handle h = drawing().add(Entity::text("opis", {0, 0, 0}, 2.0));
    user.pick(h, {0.5, 0.5, 0});
    // Answers the message about the wrong type, which is the only one expected here.
    dialogs.answerMessage(mrOk);
    run("Symbol");
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Typ wskazanego elementu jest niezgodny z importowanym typem.");
    EXPECT_TRUE(importHost.conversions.isEmpty());
    // Only the text itself; a conversion would have added the fake's line and made it 2.
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// Answering No takes the conversion back to the mark set before it; without the question
// nothing is undone.
TEST_F(ElementImportTest, TheConversionCanBeTakenBack)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        forgetCad();
        microStation ? attachConnect() : attachAcad();
        pickedLine();
        // Counted after the source line is added and before the conversion draws, so the same
        // number after the answer No means that only the conversion was undone.
        const int before = drawing().modelSpace().count();
        importHost.choose = [](ElementImportForm& f) { f.confirm = true; };
        dialogs.answerMessage(mrNo);
        run("Linia");
        EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith(
            "Kliknij TAK aby zachować wykonane zmiany.\r"));
        EXPECT_EQ(drawing().modelSpace().count(), before);

        // The first import used up its pick, so a new one is queued. It points at the line already
        // there, as pickedLine() would add another and upset the count.
        if (microStation)
            user.point({5, 0, 0});
        else
            user.pick(drawing().modelSpace().at(0).handle, {5, 0, 0});
        importHost.choose = [](ElementImportForm& f) { f.confirm = false; };
        // Compared with the number after the import: no increase means that the question was not
        // asked.
        const std::size_t asked = dialogs.asked().size();
        run("Linia");
        EXPECT_EQ(drawing().modelSpace().count(), before + 1);
        EXPECT_EQ(dialogs.asked().size(), asked);
    }
}

// The import recorded in a schema file: a new file gets its head, every import a block.
TEST_F(ElementImportTest, TheImportIsAppendedToTheSchema)
{
    attachAcad();
    const QString schema = sandbox.root() + "/import.sim";
    importHost.choose = [&](ElementImportForm& f) {
        f.confirm = false;
        // With only the layer ticked the source is described by its type and layer alone, which
        // gives "ET=Line;LA=ZRODLO;" below.
        f.layer = true;
        f.color = f.weight = f.lineStyle = false;
        f.appendSchema = true;
        f.schemaFile = schema;
    };
    pickedLine();
    run("Linia");
    user.pick(drawing().modelSpace().at(0).handle, {5, 0, 0});
    run("Linia");
    QFile file(schema);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = platform::decodeText(file.readAll()).split("\r\n");
    // Two head lines, then for each of the two imports a blank line, the date, dst and src, and
    // last the empty piece after the final line break: 2 + 4 + 4 + 1 = 11.
    ASSERT_EQ(lines.size(), 11) << lines.join('|').toStdString();
    EXPECT_EQ(lines[0], ";Plik importu mapy dla programu Velmar");
    EXPECT_EQ(lines[1], "BAZA_DEFINICJI=C:\\Cfg\\objdef.csv");
    EXPECT_EQ(lines[2], "");
    EXPECT_TRUE(lines[3].startsWith(";Dodano: "));
    // K and O are the ids of the rows Kategoria and Obiekt above Linia in the kinds table.
    EXPECT_EQ(lines[4], "dst:K;O;*Linia") << "the element has no id: its description";
    EXPECT_EQ(lines[5], "src:ET=Line;LA=ZRODLO;");
    EXPECT_EQ(lines[6], "");
    // The second block begins four lines after the first, so its dst is at 4 + 4 = 8.
    EXPECT_EQ(lines[8], lines[4]);
    EXPECT_EQ(lines[10], "");
}

// A conversion the CAD did not carry out is no change to keep: the person is told why, what ran
// of it is taken back when the changes were to be confirmed, and the schema records nothing.
TEST_F(ElementImportTest, AFailedConversionIsToldTakenBackAndNotRecorded)
{
    attachAcad();
    const QString schema = sandbox.root() + "/import.sim";
    importHost.result = ConversionResult::failed("zmiana cech");
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm ? "confirmed" : "not confirmed");
        importHost.choose = [&](ElementImportForm& f) {
            f.confirm = confirm;
            f.appendSchema = true;
            f.schemaFile = schema;
            f.disableTargetLayer = true;
        };
        // The first round finds an empty drawing and adds the line; the second picks that line
        // again, since only the conversion was taken back.
        if (drawing().modelSpace().count() == 0)
            pickedLine();
        else
            user.pick(drawing().modelSpace().at(0).handle, {5, 0, 0});
        const int before = drawing().modelSpace().count();
        // One answer for one message, the warning. A further question would find no answer
        // waiting.
        dialogs.answerMessage(mrOk);
        run("Linia");
        // Not cleared between the rounds, so the count grows from 1 to 2.
        ASSERT_EQ(importHost.conversions.size(), confirm ? 1 : 2);
        const MessageRequest* told = dialogs.last<MessageRequest>();
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->text, "Nie zaimportowano elementów: program CAD nie wykonał: zmiana cech.");
        EXPECT_EQ(told->type, MsgDlgType::Warning);
        // With one line before, the confirmed round ends at 1 again, while the other keeps the
        // fake's line and ends at 2.
        EXPECT_EQ(drawing().modelSpace().count(), confirm ? before : before + 1)
            << "taken back only to a mark the import set";
        // Both rounds name the same path, so the second check also covers the first.
        EXPECT_FALSE(QFile::exists(schema));
        EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join("\n").toStdString();
        EXPECT_EQ(dialogs.unusedAnswers(), 0) << "no question about keeping the changes";
    }
}

} // namespace

namespace {

// The engine's mode 5: the element list's "Importuj elementy" activates the element, and the
// picked element's kind is converted to it.
TEST_F(ElementImportTest, TheEnginesImportModeRunsTheImport)
{
    attachAcad();
    importHost.choose = [](ElementImportForm& f) { f.confirm = false; };
    // No pick is queued yet, because this activation is not expected to ask for one.
    activate("Linia", 5);
    EXPECT_TRUE(importHost.conversions.isEmpty()) << "without an import host nothing is imported";

    // From here the engine reaches the fake by itself; the fixture's own import object and run()
    // take no part in this test.
    engine.SetElementImportHost(&importHost);
    pickedLine();
    activate("Linia", 5);
    ASSERT_EQ(importHost.conversions.size(), 1);
    EXPECT_TRUE(importHost.conversions[0].startsWith("|ET=Line;")) << importHost.conversions[0].toStdString();
    // The mode is used up by the activation, so a later one does not import again unless it is
    // asked to.
    EXPECT_EQ(state.ActivationMode, 0);
    // The queued pick was consumed by the import.
    EXPECT_EQ(user.pending(), 0);
}

} // namespace
