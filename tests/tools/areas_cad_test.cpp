// The parcel areas of a drawing in each CAD: the drawing read, the report (with the 2000
// system's reduction), the batch file and the parcels of the input file's points written into
// the reports folder (the batch file anew at every run), the report opened, the new boundary
// points handed to the last table, and what is said when nothing is found.

#include "tools/areas/areasrun.h"

#include "cadhost/drawing/drawing.h"
#include "coordsys/systemtable.h"
#include "cadhost/ustn/elementtypes.h"
#include "platform/codepage.h"
#include "platform/processlauncher.h"
#include "tests/tools/toolcadfixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The desktop's opener, as the report is handed to it.
class Opener : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override
    {
        opened << QFileInfo(program).fileName() + u' ' + arguments.join(u' ');
        return true;
    }
    QStringList opened;
};

class AreasCadTest : public ToolCadTest
{
protected:
    void SetUp() override
    {
        ToolCadTest::SetUp();
        platform::ProcessLauncher::setInstance(&opener);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/proj.txt"), sandbox.programFolder() + "/proj.txt"));
        // The AutoCAD family names its layers without case.
        layer = GetParam() == ToolCad::AutoCad ? QStringLiteral("GRANICE") : QStringLiteral("granice");
        cadhost::Layer boundaries;
        boundaries.name = layer;
        drawing().addLayer(boundaries);
        if (GetParam() == ToolCad::AutoCad)
            for (const char* step : {"Analiza rysunku...", "Wyszukiwanie działek...", "Analiza działek...", "Zakończono."})
                expectedMessages << QStringLiteral("Obliczenia powierzchni: ") + QString::fromUtf8(step);
    }
    void TearDown() override
    {
        platform::ProcessLauncher::setInstance(nullptr);
        ToolCadTest::TearDown();
    }

    void addRing(const std::vector<cadhost::Point3>& corners)
    {
        std::vector<cadhost::Point3> closed = corners;
        if (GetParam() == ToolCad::AutoCad) {
            cadhost::Entity e = cadhost::Entity::polyline(cadhost::EntityKind::LwPolyline, corners, true);
            e.layer = layer;
            drawing().add(std::move(e));
            return;
        }
        closed.push_back(corners.front());
        cadhost::Entity e = cadhost::ustn::shapeEntity(closed);
        ustn->applyActiveSettings(e);
        e.layer = layer;
        ustn->addElement(std::move(e));
    }
    void addNumber(const QString& text, cadhost::Point3 at)
    {
        cadhost::Entity e = cadhost::Entity::text(text, at, 1.0);
        if (GetParam() != ToolCad::AutoCad)
            ustn->applyActiveSettings(e);
        e.layer = layer;
        if (GetParam() == ToolCad::AutoCad)
            drawing().add(std::move(e));
        else
            ustn->addElement(std::move(e));
    }
    static QString folder() { return AreasReportFolder() + u'/'; }
    static QString read(const QString& name)
    {
        QFile file(folder() + name);
        return file.open(QIODevice::ReadOnly) ? platform::fromCp1250(file.readAll()) : QString();
    }

    Opener opener;
    QString layer;
};

TEST_P(AreasCadTest, TheReportAndABatchFileOfThisRunAreWrittenAndTheReportOpened)
{
    // Two parcels of 30 m x 20 m and 20 m x 20 m side by side, in zone 7 of the 2000 system.
    const double x = 7'450'000, y = 5'800'000;
    addRing({{x, y, 0}, {x + 30, y, 0}, {x + 30, y + 20, 0}, {x, y + 20, 0}});
    addRing({{x + 30, y, 0}, {x + 50, y, 0}, {x + 50, y + 20, 0}, {x + 30, y + 20, 0}});
    addNumber("101/1", {x + 10, y + 10, 0});
    addNumber("101/2", {x + 40, y + 10, 0});
    // The input file's points, X the northing: one in the first parcel, one outside both.
    sandbox.writeFile("commondocuments/Ovra/Velmar/Raporty/_input.txt",
                      "1 5800010.00 7450010.00 100.00 PG\r\n2 5800100.00 7450010.00 100.00 PG\r\n");
    AreasRequest request;
    request.linesLayer = request.textsLayer = QStringLiteral("granice");
    request.batchFile = true;
    request.numberNew = true;
    QStringList added;
    AreasTables tables;
    CoordinateSystemTable systems; // the folder of this test's proj.txt
    tables.systems = &systems;
    tables.addToLastTable = [&](const QString& number, double X, double Y) {
        added << QStringLiteral("%1 %2 %3").arg(number).arg(X).arg(Y);
    };
    EXPECT_EQ(RunAreas(request, tables), "n7");

    const QString report = read("Obliczenia powierzchni.txt");
    EXPECT_TRUE(report.startsWith("OBLICZENIA POWIERZCHNI DZIAŁEK\r\n\r\nNumer działki: ")) << report.toStdString();
    EXPECT_TRUE(report.contains("Numer działki: 101/1\r\nPowierzchnia analityczna: 0.0600 ha\r\n"
                                "Powierzchnia zredukowana: 0.0600 ha\r\nPoprawka odwzorowawcza: 0.0000 ha\r\n"
                                "Obwód działki: 100.00\r\n"))
        << report.toStdString();
    EXPECT_TRUE(report.contains("Numer działki: 101/2\r\nPowierzchnia analityczna: 0.0400 ha\r\n"));
    EXPECT_EQ(added.size(), 6) << "six corners, the two shared ones once";
    EXPECT_EQ(read("_output.txt"), "1 5800010.00 7450010.00 101/1\r\n2 5800100.00 7450010.00 ???\r\n");
    EXPECT_EQ(opener.opened.size(), 2) << opener.opened.join('\n').toStdString();
    EXPECT_TRUE(opener.opened.value(0).endsWith("Obliczenia powierzchni.txt")) << opener.opened.join('\n').toStdString();

    const QString batch = read("DZIALKI.txt");
    EXPECT_EQ(batch.count("  0.00  0.00"), 2);
    // A second run writes the batch file of its own parcels only.
    EXPECT_EQ(RunAreas(request, tables), "n7");
    EXPECT_EQ(read("DZIALKI.txt"), batch);
}

TEST_P(AreasCadTest, NothingOnTheLayersIsToldAndWritesNoReport)
{
    addRing({{0, 0, 0}, {30, 0, 0}, {30, 20, 0}, {0, 20, 0}});
    AreasRequest request;
    request.linesLayer = request.textsLayer = QStringLiteral("działki");
    dialogs.answerMessage(mrOk);
    RunAreas(request, {});
    const auto* warning = dialogs.last<MessageRequest>();
    ASSERT_NE(warning, nullptr);
    EXPECT_EQ(warning->text, "Brak zgodnych elementów");
    EXPECT_FALSE(QFileInfo::exists(folder() + "Obliczenia powierzchni.txt"));
    EXPECT_TRUE(opener.opened.isEmpty());
    if (GetParam() == ToolCad::AutoCad)
        expectedMessages.removeAll("Obliczenia powierzchni: Zakończono.");
}

INSTANTIATE_TEST_SUITE_P(Cads, AreasCadTest, ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8),
                         ToolCadName);

} // namespace
