// The grid generator drawing in each CAD: crosses, numbers, cells or blocks and map sheets at the
// nodes of a rounded range below zero, by the bridge's primitives, MicroStation's BASIC programs
// or the AutoCAD family's VBA routine; the stop button, a failing CAD and refused input.

#include "tools/grids/gridrun.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/acadapplication.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "common/files.h"
#include "platform/autofaults.h"
#include "platform/processlauncher.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/sheets/mapsheet.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

// The abort program as the person would use it: "Przerwij" pressed as soon as it shows.
class StopAtOnce : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override
    {
        if (QFileInfo(program).fileName() == kCancelProgram && arguments.size() == 4) {
            started = arguments;
            QFile stop(GetTempDir() + arguments[3]);
            if (stop.open(QIODevice::WriteOnly))
                stop.write("-1\r\n");
        }
        return true;
    }
    QStringList started;
    static inline const QString kCancelProgram = QStringLiteral("CancelActiveCommand");
};

struct Segment
{
    double x1, y1, x2, y2; // the CAD's x and y
};

class GridCadTest : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        // The AutoCAD family draws by the bridge's primitives unless a test asks for its VBA;
        // it echoes the undo mark that makes the grid one step.
        vkPreferVbaMacro = false;
        expectedMessages << QStringLiteral("Polecenie: _.UNDO");
    }
    void TearDown() override
    {
        platform::ProcessLauncher::setInstance(nullptr);
        // However the run ended, nothing is left on.
        EXPECT_FALSE(vkBatchMode);
        EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kGridControlFile));
        EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kGridStopFile));
        EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kGridVbaInputFile));
        ToolCadTest::TearDown();
    }

    // x -150 … 50 and y 1234.5 … 1434.5 at 100 m, rounded: X -200 … 100, Y 1200 … 1500.
    static GridRequest request(GridKind kind)
    {
        GridRequest r;
        r.kind = kind;
        r.range = {-150, 1234.5, 50, 1434.5};
        r.spacing = 100;
        r.round = true;
        return r;
    }
    static std::vector<std::pair<double, double>> nodes() // survey X, Y
    {
        std::vector<std::pair<double, double>> out;
        for (double x = -200; x <= 100; x += 100)
            for (double y = 1200; y <= 1500; y += 100)
                out.push_back({x, y});
        return out;
    }

    std::vector<Segment> segments() const
    {
        std::vector<Segment> out;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const cadhost::Entity& e = model.at(i);
            if (e.kind() == cadhost::EntityKind::Line) {
                const auto& l = e.data<cadhost::LineData>();
                out.push_back({l.start.x, l.start.y, l.end.x, l.end.y});
            } else if (cadhost::isPolylineKind(e.kind())) {
                const auto& line = e.data<cadhost::PolylineData>();
                const auto& p = line.vertices;
                const std::size_t n = p.size(), count = line.closed ? n : n - 1;
                for (std::size_t k = 0; k < count; ++k)
                    out.push_back({p[k].point.x, p[k].point.y, p[(k + 1) % n].point.x, p[(k + 1) % n].point.y});
            }
        }
        return out;
    }
    template <class Data>
    std::vector<const Data*> all(cadhost::EntityKind kind) const
    {
        std::vector<const Data*> out;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i)
            if (model.at(i).kind() == kind)
                out.push_back(&model.at(i).data<Data>());
        return out;
    }

    // Four arms of a twentieth of the spacing at each node, and nothing else.
    void expectCrosses(std::size_t nodeCount)
    {
        QStringList found, expected;
        for (const Segment& s : segments())
            found << QString::asprintf("%.3f,%.3f>%.3f,%.3f", s.x1, s.y1, s.x2, s.y2);
        for (const auto& [x, y] : nodes())
            for (const auto& [dx, dy] : {std::pair{-5.0, 0.0}, {5.0, 0.0}, {0.0, -5.0}, {0.0, 5.0}})
                expected << QString::asprintf("%.3f,%.3f>%.3f,%.3f", y, x, y + dy, x + dx);
        expected = expected.mid(0, qsizetype(nodeCount) * 4);
        found.sort();
        expected.sort();
        EXPECT_EQ(found, expected);
    }

    void attachCellLibrary()
    {
        cadhost::Drawing library;
        library.addBlock("KRZYZ");
        library.add(cadhost::Entity::circle({0, 0, 0}, 0.5), "KRZYZ");
        vkCellLibrary = sandbox.root() + "/siatka.cel";
        ASSERT_TRUE(cadhost::saveDxf(library, vkCellLibrary).ok);
        ASSERT_TRUE(ustn->attachCellLibrary(vkCellLibrary, nullptr));
    }
};

TEST_P(GridCadTest, CrossesStandAtEveryNodeOfTheRoundedRange)
{
    RunGrid(request(GridKind::Crosses));
    expectCrosses(nodes().size());
    if (GetParam() == ToolCad::V7)
        EXPECT_TRUE(lastMacroLines().contains("for i=1200.000 to 1500.000 step 100.000"))
            << "the loops run in the CAD";
}

TEST_P(GridCadTest, NumbersStandAtTheNodesRowByRow)
{
    GridRequest r = request(GridKind::Numbers);
    r.prefix = "S\"";
    RunGrid(r);
    const auto texts = all<cadhost::TextData>(cadhost::EntityKind::Text);
    ASSERT_EQ(texts.size(), nodes().size());
    const auto expected = nodes();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(texts[i]->text, QString("S\"%1").arg(i + 1));
        EXPECT_NEAR(texts[i]->position.x, expected[i].second, 1e-6);
        EXPECT_NEAR(texts[i]->position.y, expected[i].first, 1e-6);
    }
}

TEST_P(GridCadTest, CellsOrBlocksStandAtTheNodes)
{
    GridRequest r = request(GridKind::Cells);
    if (GetParam() == ToolCad::AutoCad) {
        drawing().addBlock("KRZYZ");
        drawing().add(cadhost::Entity::circle({0, 0, 0}, 0.5), "KRZYZ");
        r.blockChoice = true;
        r.blockName = "KRZYZ";
    } else {
        attachCellLibrary();
        ustn->keyin("ac=KRZYZ;nocommand");
    }
    RunGrid(r);
    const auto inserts = all<cadhost::InsertData>(cadhost::EntityKind::Insert);
    ASSERT_EQ(inserts.size(), nodes().size());
    const auto expected = nodes();
    for (std::size_t i = 0; i < inserts.size(); ++i) {
        EXPECT_EQ(inserts[i]->block.toUpper(), "KRZYZ");
        EXPECT_NEAR(inserts[i]->position.x, expected[i].second, 1e-6) << i;
        EXPECT_NEAR(inserts[i]->position.y, expected[i].first, 1e-6) << i;
    }
}

TEST_P(GridCadTest, TheSheetDivisionDrawsTheSheetsOfItsScaleWithTheirNames)
{
    if (GetParam() == ToolCad::V7)
        GTEST_SKIP() << "V7 draws the sheets by the same primitives as V8";
    // Four sheets of 1:2000 in zone 7 of the 2000 system around one sheet corner.
    const MapSheet sheet = SheetFromName("7.125.24.15");
    ASSERT_EQ(sheet.Scale, 2000);
    GridRequest r = request(GridKind::Sheets);
    r.scaleText = "2000";
    r.round = false;
    r.range = {sheet.X + sheet.dX / 2, sheet.Y + sheet.dY / 2, sheet.X + 1.5 * sheet.dX, sheet.Y + 1.5 * sheet.dY};
    RunGrid(r);
    const QStringList names = SheetNamesInArea(2000, r.range.xmin, r.range.ymin, r.range.xmax, r.range.ymax);
    ASSERT_EQ(names.size(), 4);
    const auto texts = all<cadhost::TextData>(cadhost::EntityKind::Text);
    QStringList drawn;
    for (const auto* t : texts)
        drawn << t->text;
    EXPECT_EQ(drawn, names);
    EXPECT_EQ(segments().size(), 16u) << "four rectangles";
    for (const auto* t : texts)
        EXPECT_NEAR(t->height, 100.0, 1e-9) << "a twentieth of the scale";
}

// A range inside a sheet that a system's bound cuts draws that sheet, whose centre lies beyond
// the bound.
TEST_P(GridCadTest, TheSheetDivisionDrawsASheetCutByASystemsBound)
{
    if (GetParam() == ToolCad::V7)
        GTEST_SKIP() << "V7 draws the sheets by the same primitives as V8";
    struct Case
    {
        const char* what;
        const char* scale;
        GridRange range; // survey X and Y
        const char* name;
    };
    const Case cases[] = {
        {"Gromnik, named up to X 56 750", "1000", {56'510, 80'100, 56'740, 80'700}, "1261"},
        {"1965 zone 3, named up to Y 3 729 000", "10000", {5'990'500, 3'728'100, 5'994'500, 3'728'900}, "347.123"},
        {"2000 zone 5, named up to Y 6 000 000", "10000", {5'800'100, 5'996'100, 5'804'900, 5'999'900}, "5.176.83"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        while (drawing().modelSpace().count() > 0)
            drawing().erase(drawing().modelSpace().at(0).handle);
        GridRequest r = request(GridKind::Sheets);
        r.scaleText = c.scale;
        r.round = false;
        r.range = c.range;
        RunGrid(r);
        const MapSheet sheet = SheetFromName(c.name);
        const auto texts = all<cadhost::TextData>(cadhost::EntityKind::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0]->text, c.name);
        const std::vector<Segment> sides = segments();
        ASSERT_EQ(sides.size(), 4u) << "the sheet's rectangle";
        double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
        for (const Segment& s : sides) {
            minX = std::min({minX, s.y1, s.y2});
            maxX = std::max({maxX, s.y1, s.y2});
            minY = std::min({minY, s.x1, s.x2});
            maxY = std::max({maxY, s.x1, s.x2});
        }
        EXPECT_EQ(std::vector<double>({minX, minY, maxX, maxY}),
                  std::vector<double>({sheet.X, sheet.Y, sheet.X + sheet.dX, sheet.Y + sheet.dY}));
    }
}

// A range reaching from a stray element at 0,0 to a town in the 2000 system holds millions of
// 1:1000 sheets: refused from their count, before the abort window shows or a name is made.
TEST_P(GridCadTest, TheSheetDivisionOfARangeOfTooManySheetsIsRefusedAtOnce)
{
    StopAtOnce launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    GridRequest r = request(GridKind::Sheets);
    r.scaleText = "1000";
    r.range = {0, 0, 5'548'000, 7'530'000};
    dialogs.answerMessage(mrOk);
    RunGrid(r);
    platform::ProcessLauncher::setInstance(nullptr);
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Zakres obejmuje zbyt wiele arkuszy (najwięcej 10000).");
    EXPECT_TRUE(launcher.started.isEmpty()) << "no abort window";
    EXPECT_TRUE(all<cadhost::TextData>(cadhost::EntityKind::Text).empty());
    EXPECT_TRUE(segments().empty());
    expectedMessages.removeAll(QStringLiteral("Polecenie: _.UNDO")); // no undo mark either
}

TEST_P(GridCadTest, TheStopButtonEndsTheDrawingWithWhatWasDrawnKept)
{
    StopAtOnce launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    QFile::setPermissions(writeSupportFile("CancelActiveCommand"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RunGrid(request(GridKind::Crosses));
    EXPECT_EQ(launcher.started, (QStringList{"Trwa kreślenie siatki", "Przerwij", "Vekto_op.tmp", "ovustnc.bab"}));
    if (GetParam() == ToolCad::V7) {
        // The crosses program looks before each row, while MicroStation runs it; the stop file
        // of a press before it was sent is the bridge's own, which clears it for every program.
        EXPECT_TRUE(lastMacroLines().contains(QString("If FileExists(\"%1\") Then").arg(GetTempDir() + kGridStopFile)));
        return;
    }
    // The primitives look every fifth node.
    EXPECT_EQ(segments().size(), 5u * 4);
}

TEST_P(GridCadTest, AFailingCadEndsTheDrawingWithBatchModeOff)
{
    if (GetParam() == ToolCad::V7)
        GTEST_SKIP() << "V7 draws its crosses in one program of its own";
    // Automation fails, and so does the command line the AutoCAD family falls back to.
    if (GetParam() == ToolCad::AutoCad) {
        seam.faults().raise({}, QStringLiteral("AddLine"));
        seam.faults().raise({}, QStringLiteral("SendCommand"));
    } else {
        seam.faults().raise({}, QStringLiteral("CreateLineElement"));
    }
    const QString folder = vkBlockFolder = "C:\\Bloki\\";
    RunGrid(request(GridKind::Crosses));
    EXPECT_LT(segments().size(), 4u);
    EXPECT_EQ(vkBlockFolder, folder);
}

TEST_P(GridCadTest, APrefixMicroStationWouldRunIsRefused)
{
    if (GetParam() != ToolCad::V7)
        GTEST_SKIP() << "only V7 keys the numbers in";
    for (const char* prefix : {"a;b", "lv=7 ", "@plik"}) {
        SCOPED_TRACE(prefix);
        GridRequest r = request(GridKind::Numbers);
        r.prefix = prefix;
        dialogs.answerMessage(mrOk);
        RunGrid(r);
        const auto* warning = dialogs.last<MessageRequest>();
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->text.startsWith("Przedrostka numeru")) << warning->text.toStdString();
    }
    EXPECT_TRUE(all<cadhost::TextData>(cadhost::EntityKind::Text).empty());
}

INSTANTIATE_TEST_SUITE_P(Cads, GridCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8, ToolCad::V7),
                         ToolCadName);

// The AutoCAD family's VBA routine gets its input file and the stop file's name.
class GridVbaTest : public ToolCadTest
{
protected:
    void SetUp() override
    {
        // The bridge's VBA project, found when the CAD is attached.
        writeSupportFile("Vekto_1_2.dvb");
        ToolCadTest::SetUp();
        ASSERT_FALSE(vkVbaProject.isEmpty());
    }
};

TEST_P(GridVbaTest, TheVbaRoutineIsRunAndItsInputGoesAfterwards)
{
    vkPreferVbaMacro = true;
    vkUseVbaMacro = true;
    GridRequest r;
    r.kind = GridKind::Crosses;
    r.range = {0, 0, 100, 100};
    r.spacing = 50;
    RunGrid(r);
    const QStringList runs = acad->application()->vba().runs();
    EXPECT_EQ(runs, QStringList{vkVbaProject + "!ThisDrawing.DrawGrid"});
    EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kGridVbaInputFile));
}

// A block in neither the drawing, the block folder nor its parent draws nothing, silently.
TEST_P(GridVbaTest, AMissingBlockDrawsNothing)
{
    vkPreferVbaMacro = false;
    sandbox.writeFile("bloki/KRZYZ.dwg", "0\r\nEOF\r\n");
    const QString folder = vkBlockFolder = sandbox.root() + "/bloki/inne/";
    GridRequest r;
    r.kind = GridKind::Cells;
    r.blockChoice = true;
    r.blockName = "BRAK";
    r.range = {0, 0, 100, 100};
    RunGrid(r);
    EXPECT_EQ(drawing().modelSpace().count(), 0);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(vkBlockFolder, folder);
}

INSTANTIATE_TEST_SUITE_P(Acad, GridVbaTest, ::testing::Values(ToolCad::AutoCad), ToolCadName);

} // namespace
