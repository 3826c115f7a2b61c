// The parcel areas of a drawing in each CAD: the drawing read, the report (with the 2000
// system's reduction), the batch file and the parcels of the input file's points written into
// the reports folder (the batch file growing with every run), the report opened, the new
// boundary points handed to the last table, and what is said when nothing is found.

#include "tools/areas/areasrun.h"

#include "cadhost/drawing/drawing.h"
#include "coordsys/systemtable.h"
#include "cadhost/ustn/elementtypes.h"
#include "platform/codepage.h"
#include "platform/processlauncher.h"
#include "tests/tools/toolcadfixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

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
        if (GetParam() == ToolCad::AutoCad) {
            for (const char* step : {"Analiza rysunku...", "Wyszukiwanie działek...", "Analiza działek...", "Zakończono."})
                expectedMessages << QStringLiteral("Obliczenia powierzchni: ") + QString::fromUtf8(step);
            // Where the report is, in case no program shows it.
            expectedMessages << QStringLiteral("Obliczenia powierzchni: Raport zapisano w pliku ") +
                                    QDir::toNativeSeparators(AreasReportFolder() + "/Obliczenia powierzchni.txt");
        }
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

// A parcel of the batch file, its corners as "X Y".
struct BatchRecord
{
    QString number;
    QSet<QString> corners;
};

// The records of a batch file, each checked against the layout a reader of the format expects:
// the number right-aligned in 20, "  0.00  0.00", the count of corners + 1, each corner's number
// in 20, X and Y in 11 with two decimals, the first corner again, an empty line.
std::vector<BatchRecord> batchRecords(const QString& text)
{
    std::vector<BatchRecord> records;
    const QRegularExpression corner(QStringLiteral("^ *(\\S+) {1,11}(-?\\d+\\.\\d\\d) {1,11}(-?\\d+\\.\\d\\d)$"));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.takeLast(), "") << "the file ends with a line break";
    for (qsizetype i = 0; i < lines.size();) {
        BatchRecord record;
        record.number = lines[i].trimmed();
        EXPECT_EQ(lines[i].size(), 20) << lines[i].toStdString();
        EXPECT_EQ(lines.value(i + 1), "  0.00  0.00");
        bool ok = false;
        const int count = lines.value(i + 2).toInt(&ok);
        if (!ok || count < 4 || i + 3 + count >= lines.size()) {
            ADD_FAILURE() << "no corner count at line " << i + 2 << ": " << lines.value(i + 2).toStdString();
            return records;
        }
        for (int k = 0; k < count; ++k) {
            const QString& line = lines[i + 3 + k];
            EXPECT_EQ(line.size(), 44) << line.toStdString();
            const QRegularExpressionMatch m = corner.match(line);
            EXPECT_TRUE(m.hasMatch()) << line.toStdString();
            if (k < count - 1)
                record.corners.insert(m.captured(2) + u' ' + m.captured(3));
        }
        EXPECT_EQ(lines[i + 3 + count - 1], lines[i + 3]) << "the first corner closes the ring";
        EXPECT_EQ(lines[i + 3 + count], "") << "an empty line ends the record";
        records.push_back(record);
        i += 3 + count + 1;
    }
    return records;
}

QSet<QString> rectangleCorners(double X, double Y, double dX, double dY)
{
    QSet<QString> corners;
    for (const double x : {X, X + dX})
        for (const double y : {Y, Y + dY})
            corners.insert(QString::asprintf("%.2f %.2f", x, y));
    return corners;
}

TEST_P(AreasCadTest, TheReportIsWrittenAndOpenedAndTheBatchOfEachRunAppended)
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
    const std::vector<BatchRecord> records = batchRecords(batch);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].number, "101/1");
    EXPECT_EQ(records[0].corners, rectangleCorners(y, x, 20, 30));
    EXPECT_EQ(records[1].number, "101/2");
    // A second run adds its batch after the first one's.
    EXPECT_EQ(RunAreas(request, tables), "n7");
    EXPECT_EQ(read("DZIALKI.txt"), batch + batch);
}

// "Powierzchnie działek" run on one part of a town and then on another: the batch file holds
// the parcels of both, the earlier first, each record in the batch file's layout, and what was
// in the file before them stays.
TEST_P(AreasCadTest, TwoRunsOnTwoPartsOfATownLeaveBothBatchesInTheBatchFile)
{
    const auto cornerLine = [](const char* number, const char* X, const char* Y) {
        return QString(number).rightJustified(20) + ' ' + QString(X).rightJustified(11) + ' ' +
               QString(Y).rightJustified(11) + "\r\n";
    };
    const QString earlier = QString("77").rightJustified(20) + "\r\n  0.00  0.00\r\n4\r\n" +
                            cornerLine("p1", "100.00", "200.00") + cornerLine("p2", "100.00", "210.00") +
                            cornerLine("p3", "110.00", "200.00") + cornerLine("p1", "100.00", "200.00") + "\r\n";
    sandbox.writeFile("commondocuments/Ovra/Velmar/Raporty/DZIALKI.txt", earlier.toLatin1());
    AreasRequest request;
    request.batchFile = true;
    request.numberNew = true;
    AreasTables tables;
    CoordinateSystemTable systems;
    tables.systems = &systems;
    tables.addToLastTable = [](const QString&, double, double) {};

    // The old town: two parcels side by side.
    const double x = 7'450'000, y = 5'800'000;
    addRing({{x, y, 0}, {x + 30, y, 0}, {x + 30, y + 20, 0}, {x, y + 20, 0}});
    addRing({{x + 30, y, 0}, {x + 50, y, 0}, {x + 50, y + 20, 0}, {x + 30, y + 20, 0}});
    addNumber("101/1", {x + 10, y + 10, 0});
    addNumber("101/2", {x + 40, y + 10, 0});
    request.nextNumber = RunAreas(request, tables);
    EXPECT_EQ(request.nextNumber, "n7");

    // The new estate, a kilometre east, drawn after the old town was taken off the drawing.
    while (drawing().modelSpace().count() > 0)
        drawing().erase(drawing().modelSpace().at(0).handle);
    const double e = x + 1000;
    addRing({{e, y, 0}, {e + 40, y, 0}, {e + 40, y + 25, 0}, {e, y + 25, 0}});
    addNumber("205", {e + 20, y + 10, 0});
    EXPECT_EQ(RunAreas(request, tables), "n11");

    const QString text = read("DZIALKI.txt");
    EXPECT_TRUE(text.startsWith(earlier)) << text.toStdString();
    const std::vector<BatchRecord> records = batchRecords(text);
    ASSERT_EQ(records.size(), 4u) << text.toStdString();
    EXPECT_EQ(records[0].number, "77");
    EXPECT_EQ(records[1].number, "101/1");
    EXPECT_EQ(records[1].corners, rectangleCorners(y, x, 20, 30));
    EXPECT_EQ(records[2].number, "101/2");
    EXPECT_EQ(records[2].corners, rectangleCorners(y, x + 30, 20, 20));
    EXPECT_EQ(records[3].number, "205");
    EXPECT_EQ(records[3].corners, rectangleCorners(y, e, 25, 40));
    // The report is of the last run alone.
    const QString report = read("Obliczenia powierzchni.txt");
    EXPECT_TRUE(report.contains("Numer działki: 205\r\n"));
    EXPECT_FALSE(report.contains("101/1"));
}

// A second run whose only parcel has no number ("Pomiń działki bez numerów") reports no parcel:
// the batch file keeps the first run's records and nothing after them.
TEST_P(AreasCadTest, ARunReportingNoParcelAddsNothingToTheBatchFile)
{
    AreasRequest request;
    request.batchFile = true;
    AreasTables tables;
    CoordinateSystemTable systems;
    tables.systems = &systems;
    const double x = 7'450'000, y = 5'800'000;
    addRing({{x, y, 0}, {x + 30, y, 0}, {x + 30, y + 20, 0}, {x, y + 20, 0}});
    addNumber("101/1", {x + 10, y + 10, 0});
    RunAreas(request, tables);
    const QString first = read("DZIALKI.txt");
    ASSERT_EQ(batchRecords(first).size(), 1u) << first.toStdString();

    while (drawing().modelSpace().count() > 0)
        drawing().erase(drawing().modelSpace().at(0).handle);
    addRing({{x + 1000, y, 0}, {x + 1040, y, 0}, {x + 1040, y + 25, 0}, {x + 1000, y + 25, 0}});
    RunAreas(request, tables);
    EXPECT_TRUE(read("Obliczenia powierzchni.txt").startsWith("OBLICZENIA POWIERZCHNI DZIAŁEK\r\n\r\n"));
    EXPECT_FALSE(read("Obliczenia powierzchni.txt").contains("Numer działki"));
    const QString after = read("DZIALKI.txt");
    EXPECT_EQ(after, first);
    EXPECT_EQ(batchRecords(after).size(), 1u);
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
