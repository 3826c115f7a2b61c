/*
 * Draws elements through the CAD bridge or straight into the embedded drawing, picks them again
 * and checks which definition of the table the program finds for them. The fixture holds a
 * catalogue over the shared table and an identification built on it; a test attaches a CAD,
 * activates a definition, draws, queues the person's pick and only then runs the identification.
 * Results come back in three places: the return code, the descriptive text, and the selection path
 * with the working row of the table. A derived fixture runs the whole command with its message
 * window, and the last test checks definitions of one layer against each other without any CAD
 * element.
 */
#include "tests/integration/enginefixture.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/drawing/linetypefile.h"
#include "cadhost/dxf/dxffile.h"
#include "common/dialogservice.h"
#include "definitions/catalogue.h"
#include "definitions/elementidentification.h"

using cadhost::Entity;
using cadhost::Point3;

namespace {

class Identification : public EngineTest
{
protected:
    // The order matters: rowOf needs the rows of the kinds table, and the catalogue is filled last
    // so that it is built from the finished table.
    void SetUp() override
    {
        setKindsTable();
        // Texts and symbols drawn continuous, as the CAD reads them back.
        for (const char* opis : {"Symbol", "Tekst"})
            table.SetCell("styl linii", rowOf(opis), "0");
        state.MapScale = 500;
        state.ScaleIndex = 1;
        catalogue.FillCategoryList();
    }

    // MicroStation's configurations name line styles by number.
    void attach(bool microStation)
    {
        // The style cell is rewritten on each call because the two CADs name the same definition's
        // style differently, and a test may attach first one and then the other.
        table.SetCell("styl linii", rowOf("Linia"), microStation ? "!2" : "!DASHED");
        // Drops the CAD of an earlier pass, so a loop over both CADs starts each pass with a newly
        // attached one.
        forgetCad();
        if (microStation) {
            attachConnect();
            vkCellLibrary = writeSymbolFile("znaki.cel", {"ZNAK"});
        } else {
            attachAcad();
            // The style of "Linia" has to be in the drawing before the definition is activated;
            // the block "ZNAK" likewise has to exist before a symbol can be inserted.
            cadhost::loadLinetypes(drawing(), writeLinetypeFile(), "DASHED");
            drawing().addBlock("ZNAK");
            drawing().add(Entity::circle({0, 0, 0}, 1.0), "ZNAK");
        }
    }

    // The element of a definition as the program draws it: its symbology made active, then
    // the bridge's primitive at CAD point (20, 10). The handle of the new element.
    QString draw(const QString& opis)
    {
        // Activation comes first because the type and the symbol name below are read from the
        // working row it fills. The primitives take the CAD's y before its x: the line (10, 20) to
        // (10, 30) lies in the CAD from (20, 10) to (30, 10), which is why tests pick it at (25,
        // 10).
        activate(opis, 3);
        // Lives to the end of the function, so drawing and asking for the newest element fall
        // within one operation.
        const CadOperation link;
        const QString type = table.ActiveCell("typ");
        if (type == u"Symbol" || type == u"Symbol1")
            EXPECT_EQ(vkInsertBlock(table.ActiveCell("nazwa symbolu"), 10, 20, 0, 1.0), vkDone);
        else if (type == u"Text")
            EXPECT_EQ(vkDrawText("opis", 10, 20, 0), vkDone);
        else
            EXPECT_EQ(vkDrawLine(10, 20, 0, 10, 30, 0), vkDone);
        return vkGetNewestElementHandle();
    }

    // Queues the answer to a pick that comes later, so it has to be called before the command that
    // asks. MicroStation finds the element by the point alone and the handle is ignored; AutoCAD
    // gets both, with 0 standing for a handle that does not parse.
    void pickAt(const QString& handle, Point3 at)
    {
        if (ustn)
            user.point(at);
        else
            user.pick(cadhost::parseHandle(handle).value_or(0), at);
    }

    // Returns 1 when a definition was found, 2 when an element was read but fits no definition,
    // and 0 or less when nothing was picked; in that last case info is left untouched.
    int identify(QString& info) { return identification.IdentifyPickedElement("Wskaż element:", info); }

    Catalogue catalogue{table, definitionOptions, engine};
    // Built from the catalogue, which must therefore stay declared above it: members are
    // initialised in the order of declaration.
    ElementIdentification identification{catalogue, engine, options, host};
};

TEST_F(Identification, ElementsTheProgramDrewFindTheirDefinition)
{
    struct Case
    {
        const char* opis;
        Point3 pickAt;
        const char* infoStart;
    };
    // The expected text is the same in both CADs because it speaks in the definition's numbers.
    // "Linia" is drawn in AutoCAD with colour 1 and 0.25 mm, yet has to be reported as colour 3
    // and weight 2.
    const Case cases[] = {
        {"Linia", {25, 10, 0}, "typ: Line\rwarstwa: SIEC_L\rkolor: 3\rgrubość: 2\r"},
        {"Symbol", {20, 10, 0}, "typ: Symbol\rwarstwa: ZNAKI\rkolor: 2\r"},
        {"Tekst", {20.2, 10.2, 0}, "typ: Text\rwarstwa: OPISY\rkolor: 1\r"},
    };
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.opis);
            const QString handle = draw(c.opis);
            ASSERT_FALSE(handle.isEmpty());
            // Cleared so that a row left from the activation cannot satisfy the check below; only
            // the identification can put the right one there.
            state.SelectionPath[3] = 0;
            pickAt(handle, c.pickAt);
            QString info;
            EXPECT_EQ(identify(info), 1) << info.toStdString();
            EXPECT_EQ(vkLastPickHandle, handle);
            EXPECT_EQ(state.SelectionPath[3], rowOf(c.opis));
            EXPECT_EQ(table.ActiveCell("opis"), c.opis) << "the working row holds it";
            EXPECT_TRUE(info.startsWith(c.infoStart)) << info.toStdString();
            EXPECT_TRUE(info.endsWith('\r'));
        }
    }
}

// Two texts of one layer and symbology, told apart by their size; a text of neither size is the
// first one's, as without sizes.
TEST_F(Identification, ATextIsFoundAsTheDefinitionOfItsSize)
{
    // The height 1.25 is the size of neither row, so the answer is the first text row, "Nazwa
    // ulicy", although "Wysokość" was the active definition when the text was drawn.
    const struct
    {
        double height; // 0: as the definition draws it
        const char* found;
    } cases[] = {{0, "Wysokość"}, {1.25, "Nazwa ulicy"}};
    for (const bool microStation : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(microStation ? "MicroStation " : "AutoCAD ") + c.found);
            // Has to run while the kinds table is still loaded, since it writes to the row of
            // "Linia", which the table set next does not have.
            attach(microStation);
            // Both text rows leave layer, colour, weight and style empty and take them from the
            // "Domyślne" row, so the text sizes are all that tells them apart.
            setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor",
                      "nr grubości linii", "styl linii", "wys. tekstu"},
                     {{DefaultAttrId, "", "", "", "Domyślne", "OPISY", "!1", "!0", "0", "1|2|3|4"},
                      {"K", DefaultAttrId, "", "K", "Kategoria"},
                      {"O", "K", "", "&O", "Obiekt"},
                      {"", "O", "Text", "&1", "Nazwa ulicy", "", "", "", "", "3|4|5|6"},
                      {"", "O", "Text", "&2", "Wysokość", "", "", "", "", "1,5|2|2|2,5"}});
            catalogue.FillCategoryList();
            activate("Wysokość", 3);
            const CadOperation link;
            // Replaces the size the activation has just set, so it must stand between the
            // activation and the drawing.
            if (c.height > 0)
                vkSetTextSize(c.height, c.height, -1);
            ASSERT_EQ(vkDrawText("opis", 10, 20, 0), vkDone);
            const QString handle = vkGetNewestElementHandle();
            state.SelectionPath[3] = 0;
            pickAt(handle, {20.2, 10.2, 0});
            QString info;
            EXPECT_EQ(identify(info), 1) << info.toStdString();
            EXPECT_EQ(state.SelectionPath[3], rowOf(c.found));
            // Brings back the row of "Linia" for the attach at the start of the next pass.
            setKindsTable();
        }
    }
}

TEST_F(Identification, AnElementWithoutOurDataOnAnotherLayerIsUnknown)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        const Point3 from{0, 0, 0}, to{10, 0, 0};
        // Added straight to the drawing and not through the bridge, so it has neither a
        // definition's layer nor data of the program.
        const cadhost::Handle h = drawing().add(Entity::line(from, to));
        const QString key = catalogue.SelectionPathKey();
        pickAt(ustn ? QString::number(h) : cadhost::handleText(h), {5, 0, 0});
        QString info = "przed";
        EXPECT_EQ(identify(info), 2);
        EXPECT_TRUE(info.startsWith("typ: Line\r")) << info.toStdString();
        EXPECT_EQ(catalogue.SelectionPathKey(), key) << "the catalogue is back where it was";

        // Nothing picked: no walk, the text stays.
        user.escape();
        // Set again because the first identification replaced the text; otherwise an untouched
        // text could not be told from a rewritten one.
        info = "przed";
        EXPECT_LE(identify(info), 0);
        EXPECT_EQ(info, "przed");
    }
}

// Our code on the element wins over its symbology; another code matches nothing.
TEST_F(Identification, TheCodeOfTheElementsDataDecides)
{
    // Activated here only to fill the working row, from which the definition's code is read for
    // the cases below.
    activate("Linia", 4);
    const QString code = table.ActiveCell("kod");
    ASSERT_FALSE(code.isEmpty());
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        // A line on the layer of "Linia" in the colour, weight and style of "Polilinia".
        activate("Polilinia", 3);
        QString handle;
        {
            const CadOperation link;
            // Changes the layer alone, after the activation has set everything else. The line then
            // has the layer of one definition and the symbology of another, so without a code it
            // fits neither.
            vkSetActiveLevel("SIEC_L");
            EXPECT_EQ(vkDrawLine(10, 20, 0, 10, 30, 0), vkDone);
            handle = vkGetNewestElementHandle();
        }
        struct Case
        {
            QString xdata;
            int result;
        };
        for (const Case& c : {Case{"", 2}, Case{"KOD=" + code + ";opis=x", 1}, Case{"KOD=X9", 2}}) {
            SCOPED_TRACE(c.xdata.toStdString());
            {
                const CadOperation link;
                // One line serves all three cases; its data is replaced before each pick.
                ASSERT_EQ(vkSetXData(vkElementFromHandle(handle), vkXDataAppName, c.xdata), vkDone);
            }
            pickAt(handle, {25, 10, 0});
            QString info;
            EXPECT_EQ(identify(info), c.result);
            if (c.result == 1) {
                // "Polilinia" was activated last, so the working row must have been changed by the
                // match on the code.
                EXPECT_EQ(table.ActiveCell("opis"), "Linia");
            }
        }
    }
}

} // namespace

namespace {

class ElementInformationTest : public Identification
{
protected:
    // Null when no message has been shown, so callers check it before reading the text.
    const MessageRequest* lastMessage() const { return dialogs.last<MessageRequest>(); }
};

TEST_F(ElementInformationTest, TheMatchIsShownWithItsPathAndCanBeDrawnAgain)
{
    attach(false);
    activate("Linia", 4);
    const QString code = table.ActiveCell("kod");
    const QString handle = draw("Linia");
    activate("Symbol", 3); // the catalogue stands elsewhere before the command
    // The path is given as table rows joined by semicolons, from the category down to the
    // definition. It differs from the path of the drawn line, so the key taken next shows whether
    // the catalogue really returns.
    catalogue.RestoreSelectionPath(QString::number(rowOf("Kategoria")) + ";" +
                                   QString::number(rowOf("Obiekt")) + ";" +
                                   QString::number(rowOf("Symbol")));
    const QString key = catalogue.SelectionPathKey();

    pickAt(handle, {25, 10, 0});
    // Queued beforehand, because the command asks its question before it returns.
    dialogs.answerMessage(mrNo);
    identification.ElementInformation();
    const MessageRequest* shown = lastMessage();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->buttons, mbYesNo);
    EXPECT_TRUE(shown->text.contains("\ruchwyt: " + handle + "\r")) << shown->text.toStdString();
    EXPECT_TRUE(shown->text.endsWith("\r\r" + code + "\rKategoria\rObiekt\rLinia\r\r"
                                     "Czy chcesz kreślić kolejny taki element?"))
        << shown->text.toStdString();
    EXPECT_EQ(catalogue.SelectionPathKey(), key) << "No: the catalogue goes back";
    EXPECT_EQ(state.ActivationMode, 0);
    EXPECT_EQ(host.interactions.mid(host.interactions.size() - 2),
              QStringList({"begin", "end+focus"}));

    // Yes: the element is activated again and goes into the history.
    const int historyBefore = int(catalogue.history().entries().size());
    // The person's answers are used in the order queued: the pick goes to the identification, the
    // escape to the placement that follows the Yes.
    pickAt(handle, {25, 10, 0});
    dialogs.answerMessage(mrYes);
    user.escape(); // the person leaves the line's placement the activation starts
    identification.ElementInformation();
    EXPECT_EQ(state.SelectionDepth, 3);
    EXPECT_EQ(state.SelectionPath[3], rowOf("Linia"));
    EXPECT_EQ(int(catalogue.history().entries().size()), historyBefore + 1);
    // "Symbol" was activated after the line was drawn, so this layer is current again only if the
    // Yes activated "Linia" anew.
    EXPECT_EQ(variableText("CLAYER"), "SIEC_L");
}

TEST_F(ElementInformationTest, AnUnknownElementIsReportedAndNothingIsDrawn)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        const cadhost::Handle h = drawing().add(Entity::line({0, 0, 0}, {10, 0, 0}));
        // Counted after the test's own line was added, so any further element would have been
        // drawn by the command.
        const int count = drawing().modelSpace().count();
        pickAt(ustn ? QString::number(h) : cadhost::handleText(h), {5, 0, 0});
        dialogs.answerMessage(mrOk);
        identification.ElementInformation();
        const MessageRequest* shown = lastMessage();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->buttons, mbOK);
        EXPECT_TRUE(shown->text.startsWith("typ: Line\r"));
        EXPECT_TRUE(shown->text.endsWith("\r\rNie znaleziono pasującej definicji"))
            << shown->text.toStdString();
        EXPECT_EQ(drawing().modelSpace().count(), count);

        // Nothing picked: nothing is shown.
        const std::size_t asked = dialogs.asked().size();
        user.escape();
        identification.ElementInformation();
        EXPECT_EQ(dialogs.asked().size(), asked);
    }
}

// With attribute editing the window tells where the element's data came from, and a match
// opens its attributes bound to the picked element.
TEST_F(ElementInformationTest, AttributeEditingShowsTheElementsData)
{
    attach(false);
    options.attributes = true;
    table.SetCell("GML_Childs", rowOf("Linia"), "rodzaj=");
    const QString handle = draw("Linia");
    struct Case
    {
        QString xdata;
        const char* says;
        bool warned;
    };
    // The second case has its identifier nested: from
    // idIIP=(przestrzenNazw=PL:lokalnyId=L7:wersjaId=2), whose parts are separated by colons, the
    // window has to show just L7.
    const Case cases[] = {
        {"", "Element jest nowy.\rlokalnyId: zostanie nadany podczas eksportu do GML.\r", true},
        {"KOD=x;$geom=1;idIIP=(przestrzenNazw=PL:lokalnyId=L7:wersjaId=2)",
         "Element jest zaimportowany z GML.\rlokalnyId: L7\r", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdata.toStdString());
        {
            const CadOperation link;
            ASSERT_EQ(vkSetXData(vkElementFromHandle(handle), vkXDataAppName, c.xdata), vkDone);
        }
        pickAt(handle, {25, 10, 0});
        dialogs.answerMessage(mrNo);
        identification.ElementInformation();
        const QString text = lastMessage()->text;
        EXPECT_TRUE(text.contains(c.says)) << text.toStdString();
        // Compared with the flag, so the warning must appear for the new element and must be
        // absent for the imported one.
        EXPECT_EQ(text.contains("UWAGA! Atrybuty tego elementu nie są zapisane!"), c.warned);
    }
}

TEST_F(Identification, LayerConflictsAreListedWithTheirPaths)
{
    // Layer A holds colours 1 and 2 and is in conflict; layer B has a single definition, so it
    // must not be listed.
    setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor"},
             {{DefaultAttrId, "", "", "", "Domyślne"},
              {"K", DefaultAttrId, "", "K", "Kategoria"},
              {"O", "K", "", "&O", "Obiekt"},
              {"", "O", "Line", "&1", "Pierwsza", "A", "1"},
              {"", "O", "Line", "&2", "Druga", "A", "2"},
              {"", "O", "Line", "&3", "Trzecia", "B", "3"}});
    catalogue.FillCategoryList();
    dialogs.answerMessage(mrCancel);
    // The result is the person's decision whether to go on, not whether the table is free of
    // conflicts: Cancel gives false here, while OK to the same conflict gives true below.
    EXPECT_FALSE(identification.CheckLayerPropertyConflicts("kolor"));
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Wykryto konfikt cechy \"kolor\" dla warstwy \"A\"\r"
              "1  -   Kategoria > Obiekt > Pierwsza\r"
              "2  -   Kategoria > Obiekt > Druga\r");
    EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Warning);
    dialogs.answerMessage(mrOk);
    EXPECT_TRUE(identification.CheckLayerPropertyConflicts("kolor"));

    // A forced value is the definition's own: no conflict, nothing asked.
    table.SetCell("kolor", rowOf("Pierwsza"), "!1");
    // With "!1" on "Pierwsza", only colour 2 of "Druga" still counts for layer A. The number of
    // dialogs is compared because true alone could also mean a question answered with OK.
    const std::size_t asked = dialogs.asked().size();
    EXPECT_TRUE(identification.CheckLayerPropertyConflicts("kolor"));
    EXPECT_EQ(dialogs.asked().size(), asked);
}

} // namespace
