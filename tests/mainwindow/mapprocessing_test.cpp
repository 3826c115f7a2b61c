// The map-processing commands of "Przetwarzanie mapy" and "Dodatki" against the embedded
// AutoCAD and MicroStation, read back with ezdxf: the map adjusted to the configuration (a
// drawing of another scale takes the configuration's text heights, block scales and line-type
// scale; texts on a layer without lines of their object convert as "TextL"), every layer of the
// configuration created, the sheet of line-style samples and the profile table.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/symbology.h"
#include "common/smallmessage.h"
#include "definitions/catalogue.h"
#include "definitions/layernaming.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/configurationfiles.h"
#include "definitions/textlayerrule.h"
#include "mainwindow/mapadjustment.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace {

// The script is a parameter because the entities and the drawing's tables are read by different
// ones. A failed run records a failure and gives an empty object, whose missing values then read
// as empty arrays or zeros.
QJsonObject readDrawingWith(const QString& script, const QString& dxf)
{
    QString output;
    EXPECT_EQ(runOracle(script, {dxf}, &output), 0) << output.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// File order is kept, so a test may index the result in the order in which it added the entities.
QJsonArray entitiesOfType(const QJsonArray& entities, const QStringList& types)
{
    QJsonArray found;
    for (const QJsonValue& e : entities)
        if (types.contains(e.toObject()["type"].toString()))
            found.append(e);
    return found;
}

// What the steps of an adjustment were asked, in order.
class RecordedSteps : public MapAdjustmentSteps
{
public:
    // Nothing is converted or drawn here: the steps only leave a trace, so the walk's decisions
    // can be tested without a CAD. Each conversion is noted as "layer@kind", a form that can be
    // compared as one string.
    void DrawDefinitionPlain(int row) override { rows << row; }
    void ConvertElements(const QString& layer, const QString& kind) override { converted << layer + u'@' + kind; }
    void ShowProgress(const QString& text) override { shown << text; }
    QList<int> rows;
    QStringList converted;
    QStringList shown;
};

} // namespace

class MapProcessingTest : public BatchCommandTest
{
protected:
    // Skipping comes first so that no program or CAD is started for a test that could not read its
    // result back.
    void SetUp() override
    {
        if (pythonWithEzdxf().isEmpty())
            GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
        BatchCommandTest::SetUp();
    }
    // Valid only after the test has started a CAD. The AutoCAD pointer is asked first, and
    // MicroStation is assumed when it is empty.
    cadhost::Drawing& drawing() { return acad ? *acad->activeDrawing() : *ustn->activeDrawing(); }
    // Returns the path rather than the entities because one saved file may be handed to two
    // scripts. Each call saves the present state over the previous file, so a path kept from
    // earlier shows the newer drawing.
    QString saved()
    {
        const QString path = sandbox.root() + "/mapa.dxf";
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        return path;
    }
    // Each definition's layer as the activation makes it, by its description; the last one of a
    // description wins.
    QMap<QString, QString> layersByDescription(TVelmarFrm& frm, bool createLayers)
    {
        // The walk makes each definition the active one, which is why ActiveCell needs no row. The
        // names depend on the layer name scheme set at that moment, so a test sets its scheme
        // before calling this.
        QMap<QString, QString> layers;
        DefinitionTable& table = frm.definitionTable();
        ForEachDefinition(frm.catalogue(), true, [&](bool&) {
            layers[table.ActiveCell("opis")] = DefinitionLayerName(table, frm, createLayers);
        });
        return layers;
    }
    // The caption is what tells the commands apart; the other three arguments are the same for
    // each of them. Both exchange files must have been deleted when the command returns.
    void expectTheRunOver(const char* caption)
    {
        EXPECT_EQ(launcher.startedWith, QStringList({QString::fromUtf8(caption), "Przerwij", "Velmar_op.tmp", "Velmar_end.tmp"}));
        EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_op.tmp"));
        EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_end.tmp"));
    }
};

// A text whose object has no lines on its layer converts the layer's texts and lines together;
// each (layer, kind) pair once, and only layers the drawing has.
TEST_F(MapProcessingTest, TheWalkConvertsEachLayerAndKindOnceTextsWithoutLinesAsTextL)
{
    // No CAD runs in this test: the set of layers passed to the adjustment stands in for the
    // drawing, and the recorded steps for the conversion.
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    frm.options()->EditLayerNameScheme->setText("$OBJ");
    const QMap<QString, QString> layers = layersByDescription(frm, true);
    // The entries stand in the order of the walk, because the recorded list is compared as a
    // sequence. A change in the order of the sample configuration's definitions therefore breaks
    // this test too.
    const struct
    {
        const char* description; // of the definition that converts
        const char* kind;
    } expected[] = {
        {"Znak punktu osnowy poziomej", "Symbol"}, {"Numer punktu osnowy", "TextL"}, // a symbol is no line
        {"Granica działki ewidencyjnej", "Linear"},
        {"Obręb działki", "Linear"},               // another type of the layer: converted again
        {"Numer działki", "TextL"},                // "Numer obrębu" is the same pair
        {"Kontur użytku gruntowego", "Linear"},
        {"Oznaczenie użytku", "Text"},             // a shape of its object shares the layer
        {"Krawędź chodnika", "Linear"},
        {"Oznaczenie nawierzchni", "Text"},        // a line of its object shares it
        {"Nazwa cieku", "TextL"},
    };
    // Only the layers of the expected definitions count as present in the drawing, so a definition
    // on another layer must be passed over. A description that the configuration lacks would put
    // an empty name here, which the ASSERT on the layer name reports later.
    QSet<QString> inDrawing;
    for (const auto& e : expected)
        inDrawing << layers.value(QString::fromUtf8(e.description));
    RecordedSteps steps;
    MapAdjustment adjustment(frm.definitionTable(), frm, steps, inDrawing);
    int visits = 0;
    ForEachDefinition(frm.catalogue(), true, [&](bool& continueWalk) {
        ++visits;
        // The second argument is asked whether the user wants to stop. Answering false lets the
        // walk run through the whole catalogue.
        adjustment.VisitDefinition(continueWalk, [] { return false; });
    });
    QStringList wanted;
    for (const auto& e : expected) {
        const QString layer = layers.value(QString::fromUtf8(e.description));
        ASSERT_FALSE(layer.isEmpty()) << e.description;
        wanted << layer + u'@' + QString::fromUtf8(e.kind);
    }
    EXPECT_EQ(steps.converted, wanted);
    // Each conversion comes with one progress text and one sample row drawn. More rows than
    // conversions would mean that definitions were drawn for pairs already dealt with.
    EXPECT_EQ(steps.shown.size(), steps.converted.size());
    EXPECT_EQ(steps.rows.size(), steps.converted.size());
    // Each sister built once per object, each text once more: far fewer than texts × rows.
    EXPECT_LT(adjustment.textRule().builds(), 2 * visits);

    // The stop file ends the walk after the definition being processed.
    RecordedSteps stopped;
    // A new object is needed here: the first one has already seen its layer and kind pairs, and
    // its state would carry over into this walk.
    MapAdjustment once(frm.definitionTable(), frm, stopped, inDrawing);
    int walked = 0;
    ForEachDefinition(frm.catalogue(), true, [&](bool& continueWalk) {
        ++walked;
        once.VisitDefinition(continueWalk, [] { return true; });
    });
    // The stop answer is true from the start, yet one definition is still visited: the request
    // takes effect by ending the walk after the visit, not by preventing it.
    EXPECT_EQ(walked, 1);
}

// A reference's layers hold "|": such a name stands beside the plain one it ends with, and both
// convert.
TEST_F(MapProcessingTest, LayerNamesWithABarAreLayersOfTheirOwn)
{
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    // Under this scheme the layer name follows the "warstwa" cell, so the two cells written below
    // decide the names that the walk compares.
    frm.options()->EditLayerNameScheme->setText("$WAR");
    DefinitionTable& table = frm.definitionTable();
    const int first = table.FindDefinitionRow("DRO_KR") + 1; // "Krawędź jezdni", then "Krawężnik"
    table.SetCell("warstwa", first, "PODKLAD|DROGI");
    table.SetCell("warstwa", first + 1, "DROGI");
    RecordedSteps steps;
    // Both names are in the drawing. If the part before the bar were ignored, the two definitions
    // would share one pair, and the second conversion would be missing from the list below.
    MapAdjustment adjustment(table, frm, steps, {"PODKLAD|DROGI", "DROGI"});
    ForEachDefinition(frm.catalogue(), true, [&](bool& continueWalk) {
        adjustment.VisitDefinition(continueWalk, [] { return false; });
    });
    EXPECT_EQ(steps.converted, QStringList({"PODKLAD|DROGI@Linear", "DROGI@Linear"}));
}

// Each kind of size is set to a wrong value in a drawing made by hand, the command is run, and the
// saved file is read: text height 3.0 to 1.25, block scale 2 to 1, line-type scale 2 to 0.5.
TEST_F(MapProcessingTest, ADrawingOfAnotherScaleTakesTheConfigurationsSizes)
{
    TVelmarFrm& frm = startedBesideAcad();
    ConfigOptions& o = *frm.options();
    o.EditLayerNameScheme->setText("$OBJ");
    o.CheckBoxCreateLayers->setChecked(true);
    // Called once the controls are set, so that the options in force agree with them before any
    // layer name is worked out.
    frm.activationOptions();
    const QMap<QString, QString> layers = layersByDescription(frm, true);
    const QString textLayer = layers.value("Numer działki");
    const QString symbolLayer = layers.value("Znak punktu granicznego");
    const QString lineLayer = layers.value("Przewód gazowy");
    ASSERT_FALSE(textLayer.isEmpty());

    // Drawn at 1:1000: texts of 3.0 (the 1:1000 height of 3.0 mm), symbols twice as large, the
    // line type scale of 2.
    cadhost::Drawing& d = drawing();
    // The layers are added before the entities that name them, under the names the configuration
    // itself gives, as the adjustment finds a definition's elements by layer.
    for (const QString& layer : {textLayer, symbolLayer, lineLayer}) {
        cadhost::Layer l;
        l.name = layer;
        d.addLayer(l);
    }
    cadhost::Entity text = cadhost::Entity::text("12/3", {6000, 5000, 0}, 3.0);
    text.layer = textLayer;
    d.add(text);
    // The control case: a text of the same height on a layer that belongs to no definition. It
    // must come out unchanged, which shows that the command does not simply rescale the whole
    // drawing.
    cadhost::Entity unrelated = cadhost::Entity::text("bez definicji", {6010, 5000, 0}, 3.0);
    unrelated.layer = "0";
    d.add(unrelated);
    cadhost::Entity line = cadhost::Entity::line({6000, 5010, 0}, {6050, 5010, 0});
    line.layer = lineLayer;
    line.color = 1;
    d.add(line);
    // The block has to exist before its circle is added to it. The second argument of add puts the
    // circle into the block instead of the model space, so it is not counted among the drawing's
    // own entities.
    d.addBlock("PKT_GR");
    d.add(cadhost::Entity::circle({0, 0, 0}, 0.5), "PKT_GR");
    cadhost::Entity symbol = cadhost::Entity::insert("PKT_GR", {6020, 5000, 0}, 2.0);
    symbol.layer = symbolLayer;
    d.add(symbol);
    d.setVariable("LTSCALE", 2.0);

    // The notice while the first layer converts.
    QString notice;
    // The notice exists only while the command runs, so it is looked for from inside a change to
    // an entity. The isEmpty test keeps the first text found and saves the picture once, however
    // many entities change.
    QObject::connect(&d, &cadhost::Drawing::entityChanged, &d, [&notice] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<TSmallMessageFrm*>(w); shown && shown->isVisible() && notice.isEmpty()) {
                notice = shown->Panel1->text();
                savePicture(*shown, "mapadjustment-notice");
            }
        }
    });
    dialogs.answerMessage(mrYes);
    frm.Zmianaskali1Click();
    // The command has finished by now and the confirmation is still the last message, so no report
    // of elements passed over followed it.
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Bieżący rysunek mapy zostanie dostosowany"));
    EXPECT_FALSE(notice.isEmpty());
    expectTheRunOver("Przetwarzanie mapy");

    // Saved once and read by two scripts, so that the entities and the line-type scale come from
    // the same state of the drawing.
    const QString dxf = saved();
    const QJsonArray entities = readDrawingWith("model/ezdxf_readback.py", dxf)["entities"].toArray();
    const QJsonArray texts = entitiesOfType(entities, {"TEXT"});
    ASSERT_EQ(texts.size(), 2);
    // 1:500: 2.5 mm, half of it in the drawing's metres.
    EXPECT_NEAR(texts[0].toObject()["height"].toDouble(), 1.25, 1e-9);
    EXPECT_NEAR(texts[1].toObject()["height"].toDouble(), 3.0, 1e-9) << "layer 0 has no definition";
    const QJsonArray symbols = entitiesOfType(entities, {"INSERT"});
    ASSERT_EQ(symbols.size(), 1);
    // Both axes are checked: a symbol corrected in one direction only would be distorted.
    EXPECT_EQ(symbols[0].toObject()["scale"].toArray()[0].toDouble(), 1.0);
    EXPECT_EQ(symbols[0].toObject()["scale"].toArray()[1].toDouble(), 1.0);
    const QJsonArray lines = entitiesOfType(entities, {"LINE", "LWPOLYLINE"});
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].toObject()["layer"].toString(), lineLayer);
    EXPECT_NE(lines[0].toObject()["color"].toInt(), 1) << "the definition's colour replaced red";
    const QJsonObject tables = readDrawingWith("mainwindow/drawingtables_oracle.py", dxf);
    EXPECT_NEAR(tables["ltscale"].toDouble(), 0.5, 1e-9) << "the configuration's global line-type scale";
}

// With the by-layer colour the definitions' colours go to their layers: the drawing's elements
// take colour by layer, element by element, and their definition's own weight; nothing is
// reported passed over.
TEST_F(MapProcessingTest, TheByLayerColourOptionGivesTheElementsTheirLayersColour)
{
    TVelmarFrm& frm = startedBesideAcad();
    ConfigOptions& o = *frm.options();
    o.EditLayerNameScheme->setText("$OBJ");
    o.CheckBoxCreateLayers->setChecked(true);
    o.CheckBoxAcColorByLayer->setChecked(true);
    frm.activationOptions();
    const QString lineLayer = layersByDescription(frm, true).value("Przewód gazowy");
    ASSERT_FALSE(lineLayer.isEmpty());
    cadhost::Drawing& d = drawing();
    cadhost::Layer l;
    l.name = lineLayer;
    d.addLayer(l);
    // The handles identify the lines after the run. The lookup works only if the adjustment
    // changes the lines in place; a line deleted and redrawn under a new handle would be missed
    // and fail the check.
    std::vector<cadhost::Handle> lines;
    // Three lines on one layer, so that a conversion that stops after the first element is
    // noticed. Colour 1 and weight 50 (0.50 mm) both differ from the values expected afterwards.
    for (int i = 0; i < 3; ++i) {
        cadhost::Entity line = cadhost::Entity::line({6000, 5010.0 + i, 0}, {6050, 5010.0 + i, 0});
        line.layer = lineLayer;
        line.color = 1;
        line.lineweight = 50;
        lines.push_back(d.add(line));
    }
    dialogs.answerMessage(mrYes);
    frm.Zmianaskali1Click();
    // The single queued answer was used up by the confirmation. The next check makes sure that the
    // last message is not a report of elements passed over.
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    EXPECT_FALSE(dialogs.last<MessageRequest>()->text.startsWith("Pominięto")) << dialogs.last<MessageRequest>()->text.toStdString();
    QMap<QString, QJsonObject> byHandle;
    for (const QJsonValue& v : readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray())
        byHandle[v.toObject()["handle"].toString()] = v.toObject();
    // A handle that is absent from the file gives an empty object, and the layer comparison then
    // fails first.
    for (const cadhost::Handle h : lines) {
        const QJsonObject e = byHandle.value(cadhost::handleText(h));
        EXPECT_EQ(e["layer"].toString(), lineLayer);
        // A missing colour counts as 256, by layer, which is what DXF means by leaving it out. The
        // weight below takes -1 when missing, so a line left at by-layer weight fails against 18.
        EXPECT_EQ(e.value("color").toInt(256), 256) << "by layer";
        EXPECT_EQ(e.value("lineweight").toInt(-1), 18) << "the definition's 0.18 mm replaced 0.50 mm";
    }
}

TEST_F(MapProcessingTest, OnMicroStationADrawingOfAnotherScaleTakesTheTextHeightsAndCellScales)
{
    TVelmarFrm& frm = besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
    ConfigOptions& o = *frm.options();
    o.EditLayerNameScheme->setText("$OBJ");
    o.CheckBoxCreateLayers->setChecked(true);
    frm.activationOptions();
    const QMap<QString, QString> layers = layersByDescription(frm, true);
    const QString textLayer = layers.value("Numer działki");
    const QString symbolLayer = layers.value("Znak punktu granicznego");
    for (const QString& level : {textLayer, symbolLayer})
        ustn->keyin("level create " + level);
    // The elements are placed by key-ins, as a person would do it: active level and a text size of
    // 3, the text itself, then the data point. The layer names are spliced into the key-in as they
    // are.
    ustn->keyin("lv=" + textLayer + ";th=3;tw=3;place text");
    ustn->keyin("T,12/3");
    ustn->keyin("xy=6000,5000;reset;nocommand");
    // The active scale is put back to 1 at the end. Left at 2 it would still be in force during
    // the adjustment and could spoil the cell scale checked below.
    ustn->keyin("lv=" + symbolLayer + ";as=2;ac=PKT_GR;xy=6020,5000;reset;nocommand;as=1");
    // Makes sure that both key-in sequences really placed something; otherwise the checks after
    // the run would blame the adjustment for a failed preparation.
    ASSERT_EQ(drawing().modelSpace().count(), 2);

    dialogs.answerMessage(mrYes);
    frm.Zmianaskali1Click();
    expectTheRunOver("Przetwarzanie mapy");
    const QJsonArray entities = readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray();
    const QJsonArray texts = entitiesOfType(entities, {"TEXT", "MTEXT"});
    ASSERT_EQ(texts.size(), 1) << QJsonDocument(entities).toJson().toStdString();
    // The same result as beside AutoCAD: 2.5 mm at 1:500 is 2.5 × 0.5 = 1.25 m. Only the tolerance
    // is wider here.
    EXPECT_NEAR(texts[0].toObject()["height"].toDouble(), 1.25, 1e-6);
    const QJsonArray cells = entitiesOfType(entities, {"INSERT"});
    ASSERT_EQ(cells.size(), 1);
    EXPECT_NEAR(cells[0].toObject()["scale"].toArray()[0].toDouble(), 1.0, 1e-9);
}

// Two refusals in a row: No to the first question, then Yes to it and No to the warning about
// attributes. Neither may start the abort program or send a command.
TEST_F(MapProcessingTest, TheAdjustmentAsksFirstAndWarnsOlderMicroStationsAboutAttributes)
{
    TVelmarFrm& frm = besideMicroStation(cadhost::UstnIdentity::v8("08.05.02.00"), CadKind::Ustn);
    // Starting up has already produced commands, so the count is compared with this value and not
    // with zero.
    const qsizetype before = commands().size();
    dialogs.answerMessage(mrNo);
    frm.Zmianaskali1Click();
    EXPECT_TRUE(launcher.startedWith.isEmpty()) << "No ends it";
    frm.options()->CheckBoxAttrib->setChecked(true);
    // The version is overwritten after the start, when the bridge has already connected, so only
    // the command's own test of the version is affected. The attribute option has to be on as
    // well.
    vkCadVersion = 8.04f;
    dialogs.answerMessage(mrYes);
    // The order of the queued answers matters: Yes goes to the confirmation, No to the warning
    // that follows it.
    dialogs.answerMessage(mrNo);
    frm.Zmianaskali1Click();
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "W tej wersji MicroStation, operacja może spowodować utratę atrybutów symboli.\r"
                             "Czy chcesz kontynuować?");
    EXPECT_EQ(warning->type, MsgDlgType::Warning);
    EXPECT_TRUE(launcher.startedWith.isEmpty());
    // Covers both attempts at once: no command reached the CAD, neither from the plain refusal nor
    // from the one after the warning.
    EXPECT_EQ(commands().size(), before);
}

TEST_F(MapProcessingTest, EveryLayerOfTheConfigurationIsCreatedWithItsColour)
{
    TVelmarFrm& frm = startedBesideAcad();
    ConfigOptions& o = *frm.options();
    o.CheckBoxCreateLayers->setChecked(true);
    // A layer of each element: many layers, colours taken from definitions far apart.
    o.EditLayerNameScheme->setText("$KTG - $ELM");
    {
        // As a configuration sets it: without the check of conflicting layers.
        const QSignalBlocker quiet(o.CheckBoxAcColorByLayer);
        o.CheckBoxAcColorByLayer->setChecked(true);
    }
    // The box was ticked with its signals blocked, so this confirms that the option is read from
    // the control and does not depend on the signal.
    ASSERT_TRUE(frm.activationOptions().acColorByLayer);
    // The colour each layer gets: that of the last definition on it.
    QMap<QString, int> expected;
    DefinitionTable& table = frm.definitionTable();
    // A plain colour overwrites what an earlier definition set for the layer. One starting with
    // "!" belongs to the element, so it leaves the layer's colour alone, and -1 is noted only if
    // nothing is known yet. Colours 3, then "!5", then 4 on one layer give 4.
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        const QString color = table.ActiveCell("kolor");
        const QString layer = DefinitionLayerName(table, frm, true);
        if (!color.startsWith('!'))
            expected[layer] = vkColorIndexFromText(color);
        else if (!expected.contains(layer))
            expected[layer] = -1;
    });
    // Guards the purpose of the test: with few layers, colours mixed up between distant
    // definitions might go unnoticed.
    ASSERT_GT(expected.size(), 30);

    frm.Twrzwszystkiewarstwykonfiguracji1Click();
    expectTheRunOver("Tworzenie wszystkich warstw");
    QMap<QString, int> read;
    for (const QJsonValue& layer : readDrawingWith("mainwindow/drawingtables_oracle.py", saved())["layers"].toArray())
        read[layer.toObject()["name"].toString()] = layer.toObject()["color"].toInt();
    // Looks only for the expected layers, since the drawing may hold others, such as "0". A value
    // of -1 means that no definition gave the layer a colour, so its existence is enough.
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        ASSERT_TRUE(read.contains(it.key()));
        if (it.value() >= 0)
            EXPECT_EQ(read.value(it.key()), it.value());
    }
}

TEST_F(MapProcessingTest, PressingTheAbortButtonStopsCreatingLayersAfterTheDefinitionAtHand)
{
    TVelmarFrm& frm = startedBesideAcad();
    frm.options()->CheckBoxCreateLayers->setChecked(true);
    frm.activationOptions();
    // Counted after the options are set and before the command, so the difference is the command's
    // own work.
    const int layersBefore = drawing().layers().count();
    sandbox.writeFile("temp/Velmar_end.tmp", "-1\r\n"); // left by an earlier run: not an abort
    // A new layer changes the drawing's tables, so the button is pressed as soon as the first one
    // appears and while the command is still inside that definition.
    QObject::connect(&drawing(), &cadhost::Drawing::tablesChanged, &drawing(), [this] {
        if (launcher.window && launcher.window->isVisible())
            launcher.window->findChild<QPushButton*>("BitBtn1")->click();
    });
    frm.Twrzwszystkiewarstwykonfiguracji1Click();
    // Exactly one more layer proves two things: the stale stop file did not end the run before it
    // began, and the press ended it before a second layer.
    EXPECT_EQ(drawing().layers().count(), layersBefore + 1);
    EXPECT_FALSE(QFileInfo::exists(sandbox.tempFolder() + "/Velmar_end.tmp"));
}

TEST_F(MapProcessingTest, TheSampleSheetShowsEveryLineStyleOnceInOrderOfFirstUse)
{
    TVelmarFrm& frm = startedBesideAcad();
    DefinitionTable& table = frm.definitionTable();
    // A user style and a forced style ("!") that repeat ones the table has.
    int row = table.FindDefinitionRow("DZI_GR") + 1;
    // DOT is set as a user style and "!DASHED" as a forced one. The expected list names each once
    // and without the mark, so both spellings must be reduced to the same style before repeats are
    // dropped.
    table.SetCell("styl użytkownika", row, "DOT");
    table.SetCell("styl linii", row + 1, "!DASHED");
    const QStringList styles = frm.ConfigurationLineStyles();
    EXPECT_EQ(styles, QStringList({"CONTINUOUS", "DASHED", "DOT"}));

    // The point is queued first because the command asks for it while it runs. It becomes the left
    // end of the first row of the sheet.
    user.point({6000, 5000, 0}); // X 5000 (north), Y 6000 (east)
    frm.Krellistwszystkichstylwliniiwkonfiguracji1Click();
    const QJsonArray entities = readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray();
    const QJsonArray texts = entitiesOfType(entities, {"TEXT", "MTEXT"});
    const QJsonArray lines = entitiesOfType(entities, {"LINE", "LWPOLYLINE"});
    // One text and one line for each style. The ASSERTs also protect the loop, which takes the
    // i-th of each as a pair.
    ASSERT_EQ(texts.size(), styles.size());
    ASSERT_EQ(lines.size(), styles.size());
    // Row i lies 10 units lower than the one before: the third, i = 2, has y = 5000 - 20 = 4980.
    // The name starts at the picked x of 6000 and the sample runs from 6015 to 6110, clear of the
    // text.
    for (int i = 0; i < styles.size(); ++i) {
        SCOPED_TRACE(styles[i].toStdString());
        const QJsonObject text = texts[i].toObject();
        EXPECT_EQ(text["text"].toString(), styles[i]);
        EXPECT_EQ(text["insert"].toArray()[0].toDouble(), 6000.0);
        EXPECT_EQ(text["insert"].toArray()[1].toDouble(), 5000.0 - 10 * i);
        const QJsonObject line = lines[i].toObject();
        EXPECT_EQ(line["linetype"].toString().toUpper(), styles[i]);
        const QJsonArray points = line["points"].toArray();
        EXPECT_EQ(points[0].toArray()[0].toDouble(), 6015.0);
        EXPECT_EQ(points[1].toArray()[0].toDouble(), 6110.0);
        EXPECT_EQ(points[1].toArray()[1].toDouble(), 5000.0 - 10 * i);
    }
}

// MicroStation V8: the levels of every definition, and the styles of the configuration's
// library embedded first, so that each sample shows its own style.
TEST_F(MapProcessingTest, OnMicroStationTheLevelsAreMadeAndTheEmbeddedStylesSampled)
{
    TVelmarFrm& frm = besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
    ConfigOptions& o = *frm.options();
    o.CheckBoxCreateLayers->setChecked(true);
    frm.activationOptions();
    // A set is enough here, since several definitions may share a level and only the presence of
    // each level is checked, not its colour.
    QSet<QString> expected;
    DefinitionTable& table = frm.definitionTable();
    ForEachDefinition(frm.catalogue(), true, [&](bool&) { expected << DefinitionLayerName(table, frm, true); });
    frm.Twrzwszystkiewarstwykonfiguracji1Click();
    expectTheRunOver("Tworzenie wszystkich warstw");
    QSet<QString> read;
    for (const QJsonValue& layer : readDrawingWith("mainwindow/drawingtables_oracle.py", saved())["layers"].toArray())
        read << layer.toObject()["name"].toString();
    for (const QString& level : expected)
        EXPECT_TRUE(read.contains(level)) << level.toStdString();

    // The library is written where the program looks for line libraries, in the "symb" folder of
    // the CAD resources. The folder must exist before the file can be opened for writing.
    const QString symb = frm.configurationFiles().CadResourceFolder + "symb";
    ASSERT_TRUE(QDir().mkpath(symb));
    QFile library(symb + "/mz500.rsc");
    ASSERT_TRUE(library.open(QIODevice::WriteOnly));
    library.write("*GRANICA,Granica\r\nA,2,-1,0,-1\r\n");
    // Closed before the embedding starts; until then the text may still sit in the buffer and the
    // library would be read as empty.
    library.close();
    // The library's name and the option have to be set before EmbedLineStyles is called below,
    // which takes no arguments of its own.
    o.EditLineLib->setText("mz500.rsc");
    o.CheckBoxUstnEmbedLineStyles->setChecked(true);
    frm.EmbedLineStyles();
    // A style of the library, besides the standard ones the bridge names by number.
    table.SetCell("styl użytkownika", table.FindDefinitionRow("DZI_GR") + 1, "GRANICA");
    // Counted after the embedding, so that elements it may have left in the model space are not
    // taken for samples.
    const qsizetype before = drawing().modelSpace().count();
    user.point({100, 200, 0});
    frm.Krellistwszystkichstylwliniiwkonfiguracji1Click();
    QStringList sampled;
    const QJsonArray entities = readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray();
    for (const QJsonValue& line : entitiesOfType(entities, {"LINE", "LWPOLYLINE"}))
        sampled << line.toObject()["linetype"].toString().toUpper();
    // Four styles give eight elements, a name and a line each.
    EXPECT_EQ(drawing().modelSpace().count() - before, 8);
    // Only the last four lines are compared, because the file may hold lines from before the
    // sheet. The standard styles come back under their numbers, and the library's own style under
    // its name.
    EXPECT_EQ(sampled.mid(sampled.size() - 4), QStringList({"0", "2", "1", "GRANICA"}));
}

TEST_F(MapProcessingTest, TheProfileTableGivesDistancesAndHeightsWestToEast)
{
    TVelmarFrm& frm = besideMicroStation(cadhost::UstnIdentity::v8(), CadKind::Ustn);
    // A profile drawn east to west: x the distance, y the height.
    ustn->keyin("place lstring point;xy=130,101.5;xy=112.5,99.25;xy=100,100;reset;nocommand");
    // The first point picks the profile at its middle vertex, the second places the table. Only
    // the second one's y of 90 shows in the result: the heights stand at 90 and the distances one
    // unit below, at 89, while x = 0 has no effect.
    user.point({112.5, 99.25, 0}).point({0, 90, 0});
    frm.KreslTabelkeRzIOdlClick();
    QStringList drawn;
    for (const QJsonValue& t : entitiesOfType(readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray(), {"TEXT"})) {
        const QJsonObject text = t.toObject();
        const QJsonArray at = text["insert"].toArray();
        // A quarter turn: the texts run along the profile's vertical.
        EXPECT_DOUBLE_EQ(std::abs(text["rotation"].toDouble()), 90.0);
        // Text and position are joined so that content, place and order are compared in one step.
        // The numbers are written without trailing zeros, so 100.0 appears as "100" and 112.5 as
        // "112.5".
        drawn << QStringLiteral("%1 @ %2,%3").arg(text["text"].toString()).arg(at[0].toDouble()).arg(at[1].toDouble());
    }
    // Distances count from the westernmost vertex: 112.5 - 100 = 12.50 and 130 - 100 = 30.00. The
    // vertices were drawn from x = 130 downwards, so the order here shows that the command sorts
    // them.
    EXPECT_EQ(drawn, QStringList({"0.00 @ 100,89", "100.00 @ 100,90", "12.50 @ 112.5,89", "99.25 @ 112.5,90",
                                  "30.00 @ 130,89", "101.50 @ 130,90"}));
    // The texts are turned by a quarter, but the turn must not stay behind as the active angle for
    // the next command.
    EXPECT_EQ(vkActiveAngle, 0.0);
}

TEST_F(MapProcessingTest, TheAddOnItemsAreThereOnlyWithTheOption)
{
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    // The actions are looked up by object name, so renaming one breaks this test even if the menu
    // looks the same.
    for (const char* name : {"Twrzwszystkiewarstwykonfiguracji1", "Krellistwszystkichstylwliniiwkonfiguracji1",
                             "KreslTabelkeRzIOdl", "TangoExp"})
        EXPECT_NE(frm.findChild<QAction*>(name), nullptr) << name;
    EXPECT_EQ(frm.TangoExp->text(), "Twórz obszar zamknięty z linii i eksportuj do TANGO jako działkę");
    QAction* cgeo = frm.findChild<QAction*>("AktualizujtabelCGEO1");
    ASSERT_NE(cgeo, nullptr);
    EXPECT_EQ(cgeo->text(), "Aktualizuj tabelę C-GEO ...");
}

// The map adjustment chosen from the menu beside AutoCAD, CONNECT and V8: a definition whose
// colour and weight go by layer and one whose colour and weight are its own, each given to the
// lines of its layer, read back line by line.
enum class AdjustedCad { AutoCad, Connect, V8 };

// The fixture already derives from the googletest base class, so only the parameter interface is
// added; this gives the tests GetParam() and keeps the helpers of MapProcessingTest.
class MapAdjustmentTargetTest : public MapProcessingTest, public ::testing::WithParamInterface<AdjustedCad>
{
protected:
    TVelmarFrm& started()
    {
        TVelmarFrm& frm = GetParam() == AdjustedCad::AutoCad
                              ? startedBesideAcad()
                              : besideMicroStation(GetParam() == AdjustedCad::Connect ? cadhost::UstnIdentity::connect()
                                                                                     : cadhost::UstnIdentity::v8(),
                                                   CadKind::Ustn);
        // The command is chosen with mouse clicks on the menu bar, which needs a visible window
        // that has processed its pending events.
        frm.show();
        QCoreApplication::processEvents();
        return frm;
    }
    // Takes the first row with exactly this description, searching from row 3 on. Without a match
    // it records a failure and gives row 0, and the test goes on, since a function that returns a
    // value cannot use ASSERT.
    static int rowOf(DefinitionTable& table, const QString& description)
    {
        for (int row = 3; row < table.rowCount(); ++row)
            if (table.RawCell("opis", row) == description)
                return row;
        ADD_FAILURE() << "no definition " << description.toStdString();
        return 0;
    }
};

TEST_P(MapAdjustmentTargetTest, ByLayerAndExplicitTargetsReachEveryLineOfTheirLayers)
{
    const bool acadFamily = GetParam() == AdjustedCad::AutoCad;
    TVelmarFrm& frm = started();
    ConfigOptions& o = *frm.options();
    o.EditLayerNameScheme->setText("$OBJ");
    o.CheckBoxCreateLayers->setChecked(true);
    // AutoCAD takes colours and weights by layer from its options, "!" keeps a definition's
    // own; MicroStation's definitions say "-1" for by level.
    o.CheckBoxAcColorByLayer->setChecked(acadFamily);
    // Ticking the weight box below raises a question at once, so its answer must be waiting. The
    // other CADs set the box to false and get no answer, as an unused one would fail the later
    // count.
    if (acadFamily)
        dialogs.answerMessage(mrOk); // the sample's layers whose weights differ: kept by layer
    o.CheckBoxAcWeightByLayer->setChecked(acadFamily);
    // Confirms that the OK was taken as consent: the box has stayed ticked and was not reset by
    // its own check.
    EXPECT_EQ(o.CheckBoxAcWeightByLayer->isChecked(), acadFamily);
    frm.activationOptions();
    DefinitionTable& table = frm.definitionTable();
    const int byLayerRow = rowOf(table, "Przewód gazowy");
    const int explicitRow = rowOf(table, "Przewód wodociągowy");
    if (!acadFamily) {
        table.SetCell("kolor", byLayerRow, "-1");
        table.SetCell("nr grubości linii", byLayerRow, "-1");
    }
    // One cell holds a colour for each CAD family: 1 for AutoCAD and 3 for MicroStation, as the
    // checks at the end expect. The "!" keeps it from being replaced by the layer's colour.
    table.SetCell("kolor", explicitRow, "!acad1 ustn3");
    table.SetCell("nr grubości linii", explicitRow, "!2");
    const QMap<QString, QString> layers = layersByDescription(frm, true);
    const QString byLayerLayer = layers.value("Przewód gazowy");
    const QString explicitLayer = layers.value("Przewód wodociągowy");
    ASSERT_FALSE(byLayerLayer.isEmpty());
    // The two definitions must lie on different layers. On a shared one, the lines could not be
    // told apart by target, and the later conversion would overwrite the earlier.
    ASSERT_NE(byLayerLayer, explicitLayer);

    cadhost::Drawing& d = drawing();
    for (const QString& name : {byLayerLayer, explicitLayer}) {
        cadhost::Layer layer;
        layer.name = name;
        d.addLayer(layer);
    }
    std::vector<cadhost::Handle> byLayer, explicitly;
    // The same line is added twice per turn, with only the layer changed in between, so any
    // difference afterwards comes from the definitions. Colour 5 is none of the expected results
    // (256, 1 or 3), so a line left untouched is noticed.
    for (int i = 0; i < 3; ++i) {
        cadhost::Entity line = cadhost::Entity::line({6000, 5010.0 + i, 0}, {6050, 5010.0 + i, 0});
        line.color = 5;
        line.lineweight = 50;
        line.layer = byLayerLayer;
        byLayer.push_back(d.add(line));
        line.layer = explicitLayer;
        explicitly.push_back(d.add(line));
    }

    dialogs.answerMessage(mrYes);
    chooseMenuItem(frm, {"Narzędzia", "Przetwarzanie mapy", "Dostosuj mapę do wczytanej konfiguracji..."});
    // Counts the answers of the whole test so far, including the one queued for the weight box
    // beside AutoCAD.
    EXPECT_EQ(dialogs.unusedAnswers(), 0);
    const MessageRequest* last = dialogs.last<MessageRequest>();
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->text.startsWith("Pominięto")) << last->text.toStdString();
    expectTheRunOver("Przetwarzanie mapy");

    // Indexed by handle because the lines of the two layers were added alternately, so their order
    // in the file says nothing about their target.
    QMap<QString, QJsonObject> byHandle;
    for (const QJsonValue& v : readDrawingWith("model/ezdxf_readback.py", saved())["entities"].toArray())
        byHandle[v.toObject()["handle"].toString()] = v.toObject();
    for (const cadhost::Handle h : byLayer) {
        const QJsonObject e = byHandle.value(cadhost::handleText(h));
        EXPECT_EQ(e["layer"].toString(), byLayerLayer);
        // The defaults for missing values are the by-layer ones, so an entity that leaves them out
        // passes, just as one that writes them does.
        EXPECT_EQ(e.value("color").toInt(256), 256) << "by layer";
        EXPECT_EQ(e.value("lineweight").toInt(-1), -1) << "by layer";
    }
    for (const cadhost::Handle h : explicitly) {
        const QJsonObject e = byHandle.value(cadhost::handleText(h));
        EXPECT_EQ(e["layer"].toString(), explicitLayer);
        // Here the same defaults work the other way: a line without a colour or weight of its own
        // reads as 256 and -1 and fails. Weight number 2 becomes 25, that is 0.25 mm, in AutoCAD;
        // for MicroStation the embedded CAD's own conversion gives the value.
        EXPECT_EQ(e.value("color").toInt(256), acadFamily ? 1 : 3);
        EXPECT_EQ(e.value("lineweight").toInt(-1), acadFamily ? 25 : cadhost::ustn::lineweightFromUstnWeight(2));
    }
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.FormClose());
}

// The three runs get readable names instead of numbers. googletest demands that such names be
// unique and made of letters and digits. The return type is spelled out because the lambda returns
// both literals and an empty brace.
INSTANTIATE_TEST_SUITE_P(Cads, MapAdjustmentTargetTest,
                         ::testing::Values(AdjustedCad::AutoCad, AdjustedCad::Connect, AdjustedCad::V8),
                         [](const ::testing::TestParamInfo<AdjustedCad>& info) -> std::string {
                             switch (info.param) {
                             case AdjustedCad::AutoCad: return "AutoCad";
                             case AdjustedCad::Connect: return "MicroStationConnect";
                             case AdjustedCad::V8: return "MicroStationV8";
                             }
                             // Reached only for a value outside the enumeration; it gives the
                             // function a result on each path. A new CAD added to the enumeration
                             // needs its own case, as an empty name is not valid for a test.
                             return {};
                         });
