// The window "Zamknięcie polilinii" on open outlines drawn in each CAD over automation: what it
// offers, each closing and band read back with ezdxf and checked with shapely, and failures that
// leave the outline as it was drawn.

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "common/valedit.h"
#include "platform/autofaults.h"
#include "tests/support/picture.h"
#include "tests/support/pythonoracle.h"
#include "tests/tools/draftingoracle.h"
#include "tests/tools/toolcadfixture.h"
#include "tools/closeline/closelinefrm.h"

#include <QPushButton>
#include <QRadioButton>

using cadhost::Point3;

namespace {

using Outline = std::vector<Point3>;

// Open outlines whose closings have simple answers.
const Outline kThreeVertices{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
const Outline kCornerMissing{{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}};
const Outline kSlanted{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {2, 12, 0}};

enum class Option { Plain = 1, Crossing, SquareToFirst, SquareToLast, Perpendiculars };

struct ClosingCase
{
    const char* name;
    const Outline* outline;
    Option option;
    Outline ring; // the closed outline expected
};

const std::vector<ClosingCase> kClosings = {
    {"three, plain", &kThreeVertices, Option::Plain, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
    {"three, perpendiculars", &kThreeVertices, Option::Perpendiculars,
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    {"corner missing, plain", &kCornerMissing, Option::Plain, kCornerMissing},
    {"corner missing, crossing", &kCornerMissing, Option::Crossing,
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}},
    {"corner missing, perpendiculars", &kCornerMissing, Option::Perpendiculars,
     {{5, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 5, 0}, {5, 5, 0}}},
    {"slanted, crossing", &kSlanted, Option::Crossing, {{50, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
    {"slanted, square to the first", &kSlanted, Option::SquareToFirst,
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 12.5, 0}}},
    {"slanted, square to the last", &kSlanted, Option::SquareToLast,
     {{-1, 0, 0}, {10, 0, 0}, {10, 10, 0}, {2, 12, 0}}},
    {"slanted, perpendiculars", &kSlanted, Option::Perpendiculars,
     {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {2, 12, 0}, {0, 4, 0}}},
};

Outline shifted(const Outline& points, double dx)
{
    Outline out;
    for (const Point3& p : points)
        out.push_back({p.x + dx, p.y, p.z});
    return out;
}

class CloseLineCadTest : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        // The AutoCAD family echoes the commands the window sends and reports the join.
        expectedMessages << QStringLiteral("Polecenie: _.UNDO") << QStringLiteral("Polecenie: _PEDIT")
                         << QStringLiteral("Dodano do polilinii: 1");
    }
    // The window on the outline, drawn beforehand by the person at dx along x.
    void open(TCloseLineFrm& window, const Outline& outline, double dx = 0.0)
    {
        const cadhost::Handle line = addLine(shifted(outline, dx));
        const CadOperation link;
        window.Element = vkElementFromHandle(handleText(line));
        window.CloseGeometry();
    }
    static QList<bool> offered(const TCloseLineFrm& w)
    {
        return {w.BitBtn1->isEnabled(), w.BitBtn2->isEnabled(), w.BitBtn3->isEnabled(),
                w.BitBtn4->isEnabled(), w.BitBtn5->isEnabled(), w.BitBtn6->isEnabled()};
    }
    static void choose(TCloseLineFrm& w, Option option)
    {
        switch (option) {
        case Option::Plain: w.BitBtn1Click(); break;
        case Option::Crossing: w.BitBtn2Click(); break;
        case Option::SquareToFirst: w.BitBtn3Click(); break;
        case Option::SquareToLast: w.BitBtn4Click(); break;
        case Option::Perpendiculars: w.BitBtn5Click(); break;
        }
    }
    // Every entity of model space with its kind and vertices, to compare before and after.
    QStringList snapshot() const
    {
        QStringList out;
        const cadhost::Block& model = drawing().modelSpace();
        for (int i = 0; i < model.count(); ++i) {
            const cadhost::Entity& e = model.at(i);
            QString text = QString::number(e.handle) + u' ' + cadhost::dxfTypeName(e.kind());
            if (cadhost::isPolylineKind(e.kind())) {
                const auto& p = e.data<cadhost::PolylineData>();
                text += p.closed ? QStringLiteral(" closed") : QStringLiteral(" open");
                for (const auto& v : p.vertices)
                    text += QStringLiteral(" %1,%2").arg(v.point.x).arg(v.point.y);
            }
            out << text;
        }
        return out;
    }
    void expectRings(const QStringList& rings)
    {
        if (!pythonWithEzdxf().isEmpty())
            ExpectDraftingOracle(drawing(), sandbox.root(), "outlines", {rings.join(u'|')});
    }
};

TEST_P(CloseLineCadTest, TheOutlineOffersTheClosingsItsEndsAllow)
{
    const struct
    {
        const char* name;
        const Outline* outline;
        QList<bool> offered;
    } cases[] = {
        {"three vertices", &kThreeVertices, {true, false, false, false, true, true}},
        {"corner missing", &kCornerMissing, {true, true, false, false, true, true}},
        {"slanted", &kSlanted, {true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TCloseLineFrm window;
        open(window, *c.outline);
        EXPECT_EQ(window.VertexCount(), int(c.outline->size()));
        EXPECT_EQ(offered(window), c.offered);
    }
}

// A closed element or one that is no line string leaves only the band and "Nie zamykaj".
TEST_P(CloseLineCadTest, AnElementThatIsNotOpenOffersOnlyTheBand)
{
    TCloseLineFrm window;
    Outline closed = kCornerMissing;
    closed.push_back(closed.front());
    const cadhost::Handle shape = addLine(closed);
    drawing().modify(shape, [](cadhost::Entity& e) { e.data<cadhost::PolylineData>().closed = true; });
    {
        const CadOperation link;
        window.Element = vkElementFromHandle(handleText(shape));
    }
    window.CloseGeometry();
    EXPECT_EQ(offered(window), (QList<bool>{false, false, false, false, false, true}));
    EXPECT_TRUE(window.BitBtnClose->isEnabled());
}

TEST_P(CloseLineCadTest, EachClosingGivesItsRing)
{
    QStringList rings;
    for (std::size_t i = 0; i < kClosings.size(); ++i) {
        const ClosingCase& c = kClosings[i];
        SCOPED_TRACE(c.name);
        const double dx = 100.0 * double(i);
        TCloseLineFrm window;
        open(window, *c.outline, dx);
        choose(window, c.option);
        EXPECT_EQ(window.result(), QDialog::Accepted);
        rings << OraclePoints(shifted(c.ring, dx));
    }
    expectRings(rings);
}

TEST_P(CloseLineCadTest, TheBandLiesOnTheChosenSide)
{
    const Outline line{{0, 0, 0}, {30, 0, 0}, {40, 20, 0}};
    // The AutoCAD family offsets "Lewo" by the negative width, which its CAD puts on the right
    // of the line; MicroStation puts the copy through the point on the chosen side.
    const bool acad = GetParam() == ToolCad::AutoCad;
    const struct
    {
        QRadioButton* TCloseLineFrm::*side;
        double width;
        const char* expected;
    } cases[] = {
        {&TCloseLineFrm::RadioButtonL, 2.0, acad ? "right" : "left"},
        {&TCloseLineFrm::RadioButtonC, 2.0, "centre"},
        {&TCloseLineFrm::RadioButtonR, 3.5, acad ? "left" : "right"},
    };
    QStringList bands;
    int i = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const double dx = 100.0 * i++;
        TCloseLineFrm window;
        open(window, line, dx);
        (window.*c.side)->setChecked(true);
        window.EditOffset->setValue(c.width);
        window.BitBtn6Click();
        EXPECT_EQ(window.result(), QDialog::Accepted);
        EXPECT_EQ(vkPlacedHandle, vkHandleFromElement(window.Element));
        bands << QStringLiteral("%1:%2:%3").arg(QString::fromLatin1(c.expected)).arg(c.width).arg(OraclePoints(shifted(line, dx)));
    }
    if (!pythonWithEzdxf().isEmpty())
        ExpectDraftingOracle(drawing(), sandbox.root(), "bands", {bands.join(u'|')});
}

// A band of no width is refused, and the window stays open for another width.
TEST_P(CloseLineCadTest, ABandOfNoWidthIsRefused)
{
    TCloseLineFrm window;
    open(window, kSlanted);
    const QStringList before = snapshot();
    window.EditOffset->setValue(0.0);
    dialogs.answerMessage(mrOk);
    window.BitBtn6Click();
    const MessageRequest* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text.contains(QStringLiteral("większa od zera")));
    EXPECT_TRUE(dialogs.problems().isEmpty());
    EXPECT_EQ(snapshot(), before);
}

// The closing fails after the vertex has moved: the outline is back as it was drawn.
TEST_P(CloseLineCadTest, AFailedClosingLeavesTheOutlineAsDrawn)
{
    TCloseLineFrm window;
    open(window, kSlanted);
    const QStringList before = snapshot();
    if (GetParam() == ToolCad::AutoCad)
        seam.faults().raise({}, QStringLiteral("Closed"));
    else
        seam.faults().raise({}, QStringLiteral("CreateShapeElement"));
    window.BitBtn3Click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(snapshot(), before);
}

// The band fails at its last step: the copies go and the drawn line stays as it was.
TEST_P(CloseLineCadTest, AFailedBandLeavesTheLineAsDrawn)
{
    if (GetParam() == ToolCad::V8)
        GTEST_SKIP() << "V8 makes the band in one BASIC program, which no fault reaches";
    TCloseLineFrm window;
    open(window, kSlanted);
    const QStringList before = snapshot();
    if (GetParam() == ToolCad::AutoCad) {
        seam.faults().raise({}, QStringLiteral("Delete"));
    } else {
        platform::AutoFault fault;
        fault.member = QStringLiteral("SendCommand");
        fault.firstArgument = QStringLiteral("CREATE SHAPE ICON ");
        seam.faults().add(fault);
    }
    window.BitBtn6Click();
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(snapshot(), before);
}

TEST_P(CloseLineCadTest, Picture)
{
    if (GetParam() != ToolCad::AutoCad)
        GTEST_SKIP() << "one picture is enough";
    TCloseLineFrm window;
    open(window, kCornerMissing);
    window.show();
    savePicture(window, QStringLiteral("close-polyline"));
}

INSTANTIATE_TEST_SUITE_P(Cads, CloseLineCadTest,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
