#include "tests/integration/enginefixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "definitions/pointlabels.h"
#include "definitions/usercommands.h"
#include "tests/definitions/recordingtools.h"

#include <cmath>

using cadhost::Entity;
using cadhost::EntityKind;
using cadhost::Point3;

namespace {

// Checked coordinate tables: points in list order, H 1e20 without an elevation.
class FakeTables : public PointTables
{
public:
    struct Point
    {
        double x, y, h;
        QString number;
    };
    std::vector<Point> points;

    bool FindNearestTablePoint(bool requireHeight, QString& number, double x, double y,
                               double radius, double& px, double& py, double& ph) const override
    {
        double best = 5000000.0;
        const Point* nearest = nullptr;
        for (const Point& p : points) {
            if ((!number.isEmpty() && p.number != number) || (requireHeight && p.h == 1e20))
                continue;
            const double d = std::hypot(p.x - x, p.y - y);
            if (d < best) {
                best = d;
                nearest = &p;
            }
        }
        if (!nearest || best > radius)
            return false;
        number = nearest->number;
        px = nearest->x;
        py = nearest->y;
        ph = nearest->h;
        return true;
    }
};

// The label commands as the user commands reach them.
class LabelTools : public RecordingTools
{
public:
    explicit LabelTools(PointLabels& labels)
        : m_labels(labels)
    {
    }
    void PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                 int decimals) override
    {
        m_labels.PlaceElementDescription(id, tag, kind, decimals);
    }

private:
    PointLabels& m_labels;
};

class PointLabelsTest : public EngineTest
{
protected:
    void SetUp() override
    {
        setTable({"id", "obiekt nadrzędny", "typ", "kod", "opis", "nazwa warstwy", "kolor",
                  "nr grubości linii", "styl linii", "nazwa symbolu", "wys. tekstu",
                  "komenda użytkownika", "domyślny tekst", "komenda użytkownika 2"},
                 {{DefaultAttrId, "", "", "", "Domyślne", "", "", "", "", "", "1|2|3|4"},
                  {"K", DefaultAttrId, "", "K", "Kategoria"},
                  {"O", "K", "", "&O", "Obiekt"},
                  {"S1", "O", "Symbol", "&1", "Punkt", "PKT", "!2", "!0", "0", "ZNAK"},
                  {"T1", "O", "Text", "&2", "Rzędna", "RZ", "!1", "!0", "0"},
                  {"", "O", "User", "&3", "Pikieta", "PIK", "!4", "!0", "0"},
                  {"S2", "O", "Symbol", "&4", "Drzewo", "DRZ", "!3", "!0", "0", "DRZEWO"}});
        tables.points = {{100, 200, 123.456, "11"}, {100.4, 200, 1e20, "12"}};
        state.MapScale = 500;
        state.ScaleIndex = 1;
        // The commands run from an element the user chose in the catalogue: its path gives the
        // definitions they draw their heights and layers.
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = rowOf("Kategoria");
        state.SelectionPath[2] = rowOf("Obiekt");
        state.SelectionPath[3] = rowOf("Pikieta");
        state.SelectionDepth = 3;
        host.onUserCommand = [this](const QString& command) {
            commands.RunUserCommand(command, DefinitionRows::Active);
        };
    }

    void attach(bool microStation) { attachWithSymbols(microStation, {"ZNAK", "DRZEWO"}); }

    // The user places the symbol on the table's point and its label beside it, taking the
    // label the program offers.
    void placeSymbolAndLabelByHand(bool microStation)
    {
        user.point({200, 100, 0}).escape().point({203, 101, 0});
        if (microStation)
            user.enter();
        else
            dialogs.answerInput("123,46");
    }

    static QString handleOf(const Entity& entity, bool microStation)
    {
        return microStation ? QString::number(entity.handle) : cadhost::handleText(entity.handle);
    }

    // One symbol and its elevation label were drawn, and the activation ends on the symbol;
    // the symbol, or null when the drawing holds other than that.
    const Entity* oneSymbolWithItsLabel(bool microStation) const
    {
        const auto inserts = entitiesOf(EntityKind::Insert);
        const auto texts = entitiesOf(EntityKind::Text);
        EXPECT_EQ(inserts.size(), 1u);
        EXPECT_EQ(texts.size(), 1u);
        if (inserts.size() != 1 || texts.size() != 1)
            return nullptr;
        EXPECT_EQ(texts[0]->textData()->text, "123,46");
        EXPECT_EQ(texts[0]->layer, "RZ");
        EXPECT_EQ(inserts[0]->layer, "PKT");
        EXPECT_EQ(vkPlacedHandle, handleOf(*inserts[0], microStation));
        EXPECT_EQ(table.ActiveCell("opis"), "Punkt");
        return inserts[0];
    }

    std::vector<const Entity*> entitiesOf(EntityKind kind) const
    {
        std::vector<const Entity*> found;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (model.at(i).kind() == kind)
                found.push_back(&model.at(i));
        return found;
    }

    FakeTables tables;
    LabelOptions labelOptions;
    PointLabels labels{engine, table, labelOptions, host, tables};
    LabelTools tools{labels};
    UserCommands commands{table, options, host, tools};
};

// Click after click: a symbol at the click, raised to the point's elevation, and its label
// from the nearest table point, until the user stops.
TEST_F(PointLabelsTest, PointsFromTheTablesGetASymbolAndALabel)
{
    struct Case
    {
        int kind;
        int decimals;
        bool dot;
        const char* label;
        double z;
    };
    const Case cases[] = {
        {1, 2, false, "123,46", 123.456}, // the nearer point has no elevation
        {0, 0, false, "12", 0},
        {2, 1, true, "100.4", 0},
    };
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            labelOptions.decimalSeparatorDot = c.dot;
            const std::size_t inserts = entitiesOf(EntityKind::Insert).size();
            const std::size_t texts = entitiesOf(EntityKind::Text).size();
            user.point({200.5, 100.3, 0}).point({203, 101, 0}).escape();
            labels.PlaceFromPointTables(rowOf("Pikieta"), 0, c.decimals, false, c.kind);
            EXPECT_EQ(user.pending(), 0);
            ASSERT_EQ(entitiesOf(EntityKind::Insert).size(), inserts + 1);
            const Entity& symbol = *entitiesOf(EntityKind::Insert).back();
            EXPECT_EQ(symbol.data<cadhost::InsertData>().block.toUpper(), "ZNAK");
            EXPECT_EQ(symbol.layer, "PKT");
            EXPECT_EQ(symbol.data<cadhost::InsertData>().position, (Point3{200.5, 100.3, c.z}));
            ASSERT_EQ(entitiesOf(EntityKind::Text).size(), texts + 1);
            const Entity& label = *entitiesOf(EntityKind::Text).back();
            EXPECT_EQ(label.textData()->text, c.label);
            EXPECT_EQ(label.layer, "RZ");
            EXPECT_FALSE(state.TablePlacementRunning);
            EXPECT_EQ(state.ActivationMode, 0);
        }
    }
}

TEST_F(PointLabelsTest, ALabelAloneTakesTheRowsOwnDefinition)
{
    attach(false);
    user.point({200, 100, 0}).point({203, 101, 0}).escape();
    labels.PlaceFromPointTables(rowOf("Rzędna"), 0, 1, true, 1);
    EXPECT_TRUE(entitiesOf(EntityKind::Insert).empty());
    ASSERT_EQ(entitiesOf(EntityKind::Text).size(), 1u);
    EXPECT_EQ(entitiesOf(EntityKind::Text)[0]->textData()->text, "123,5");
    EXPECT_EQ(entitiesOf(EntityKind::Text)[0]->layer, "RZ");
}

TEST_F(PointLabelsTest, TwoSymbolsAtEachPoint)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        user.point({10, 20, 0}).point({30, 40, 0}).escape();
        labels.PlaceTwoSymbols("S1", "S2");
        const auto inserts = entitiesOf(EntityKind::Insert);
        ASSERT_EQ(inserts.size(), 4u);
        EXPECT_EQ(inserts[0]->data<cadhost::InsertData>().block.toUpper(), "ZNAK");
        EXPECT_EQ(inserts[0]->layer, "PKT");
        EXPECT_EQ(inserts[1]->data<cadhost::InsertData>().block.toUpper(), "DRZEWO");
        EXPECT_EQ(inserts[1]->layer, "DRZ");
        EXPECT_EQ(inserts[1]->data<cadhost::InsertData>().position, (Point3{10, 20, 0}));

        // An unknown first id skips the point; an unknown second keeps the first symbol.
        user.point({50, 60, 0}).escape();
        labels.PlaceTwoSymbols("X", "S2");
        user.point({50, 60, 0}).escape();
        labels.PlaceTwoSymbols("S1", "T1");
        EXPECT_EQ(entitiesOf(EntityKind::Insert).size(), 5u);
        EXPECT_EQ(user.pending(), 0);
    }
}

// "OPIS(": at the caller's point the symbol and its elevation label are drawn without the
// user; the label is tied to the symbol and the activation ends on the symbol.
TEST_F(PointLabelsTest, TheSymbolsDescriptionIsPlacedBesideIt)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        options.attributes = true;
        labelOptions.attributes = true;
        table.SetCell("komenda użytkownika", rowOf("Punkt"), "$OPIS(T1,_,1,2)");
        state.PlacementPoint = {100, 200, 123.456};
        state.PlacementPointNumber = "11";
        activate("Punkt", 6);
        state.ActivationMode = 0;
        ASSERT_NE(oneSymbolWithItsLabel(microStation), nullptr);
        const cadhost::XData* link = entitiesOf(EntityKind::Text)[0]->findXData(vkXDataAppName);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(user.pending(), 0);
        table.SetCell("komenda użytkownika", rowOf("Punkt"), QString());
    }
}

// The working row of a label reads "TEXT1": a description asked from it describes nothing.
TEST_F(PointLabelsTest, ALabelsWorkingRowGetsNoDescription)
{
    attach(false);
    activate("Rzędna", 4);
    for (const char* type : {"TEXT", "TEXT1"}) {
        table.SetCell("typ", DefinitionRows::Active, type);
        labels.PlaceElementDescription("T1", "_", 1, 2);
    }
    EXPECT_EQ(drawing().modelSpace().count(), 0);
}

// "Describe each point after placing it": the second command on the object, which its symbol
// and its text both inherit. The label's own activation runs it too, and must not describe
// the label: one symbol, one label, by hand and at the caller's point.
TEST_F(PointLabelsTest, ALabelWhoseDefinitionDescribesToIsPlacedOnce)
{
    table.SetCell("komenda użytkownika 2", rowOf("Obiekt"), "$OPIS(T1,_,1,2)");
    state.PlacementPoint = {100, 200, 123.456};
    state.PlacementPointNumber = "11";
    for (const bool microStation : {false, true}) {
        for (const int mode : {0, 6}) {
            SCOPED_TRACE(QString("%1, mode %2")
                             .arg(microStation ? "MicroStation" : "AutoCAD")
                             .arg(mode)
                             .toStdString());
            attach(microStation);
            if (mode == 0)
                placeSymbolAndLabelByHand(microStation);
            activate("Punkt", mode);
            state.ActivationMode = 0;
            EXPECT_EQ(user.pending(), 0);
            EXPECT_NE(oneSymbolWithItsLabel(microStation), nullptr);
        }
    }
}

// Decimals that no number is rounded to: told with the value, and the symbol and its label
// drawn whole with the nearest decimals there are; the lock and the selection path stand as
// they stood.
TEST_F(PointLabelsTest, DecimalsBeyondRoundingAreToldAndBounded)
{
    struct Case
    {
        const char* command;
        const char* told;
        const char* used;
        const char* label;
    };
    const Case cases[] = {
        {"$OPIS(T1,_,1,25)", "25", "20", "123,45599999999998885869"}, // the double of 123.456
        {"$OPIS(T1,_,1,-25)", "-25", "-20", "0"},
    };
    state.PlacementPoint = {100, 200, 123.456};
    state.PlacementPointNumber = "11";
    for (const bool microStation : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(QString("%1, %2")
                             .arg(microStation ? "MicroStation" : "AutoCAD", c.command)
                             .toStdString());
            attach(microStation);
            host.statuses.clear();
            table.SetCell("komenda użytkownika", rowOf("Punkt"), c.command);
            vkLockWhileDrawing = false;
            state.SelectionPath[3] = rowOf("Punkt");
            const auto path = state.SelectionPath;
            state.ActivationMode = 6;
            engine.ActivateDefinition(rowOf("Punkt"));
            state.ActivationMode = 0;
            const QStringList told = host.statuses.filter("miejsc dziesiętnych");
            ASSERT_EQ(told.size(), 1) << host.statuses.join('\n').toStdString();
            EXPECT_EQ(told[0], QString("Błąd w bazie definicji: liczba miejsc dziesiętnych %1 w "
                                       "poleceniu OPIS( jest poza zakresem od -20 do 20, użyto %2.")
                                   .arg(c.told, c.used));
            ASSERT_EQ(entitiesOf(EntityKind::Insert).size(), 1u);
            ASSERT_EQ(entitiesOf(EntityKind::Text).size(), 1u);
            EXPECT_EQ(entitiesOf(EntityKind::Text)[0]->textData()->text, c.label);
            EXPECT_FALSE(vkLockWhileDrawing);
            EXPECT_EQ(state.SelectionPath, path);
            EXPECT_EQ(table.ActiveCell("opis"), "Punkt");
        }
    }
    table.SetCell("komenda użytkownika", rowOf("Punkt"), QString());
}

} // namespace
