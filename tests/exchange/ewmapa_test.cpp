// "Eksport do EWMAPA": the records of a model by the rules, read back by a reader of the tests'
// own and compared with the same model written as DXF and read by ezdxf; and the export of the
// drawing in the embedded AutoCAD with the sample configuration.

#include "exchange/ewmapa/ewmapaexport.h"
#include "exchange/ewmapa/ewmapaexportfrm.h"
#include "exchange/ewmapa/ewmapawriter.h"
#include "exchange/exchangemenu.h"
#include "model/cadmodel.h"
#include "model/dxffilewriter.h"
#include "platform/codepage.h"
#include "tests/support/pythonoracle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <numbers>

namespace {

// EwMapaReal writes fifteen significant digits; seven of them go to these whole metres, so eight
// decimals remain for the offsets the tests add.
constexpr double EwE0 = 7500000;
constexpr double EwN0 = 5800000;

// The symbol becomes part of the key only for an 'S' rule that names one; otherwise the rule is
// keyed by its layer alone.
EwMapaRule ewRule(const char* layer, QChar type, const char* ewLayer, int number, const char* symbol = "")
{
    EwMapaRule r;
    r.Key.layer = QString::fromUtf8(layer);
    r.TypeChar = type;
    r.LayerName = QString::fromUtf8(ewLayer);
    r.LayerNumber = number;
    r.SymbolName = QString::fromUtf8(symbol);
    if (type == u'S' && *symbol) {
        r.Key.hasSymbol = true;
        r.Key.symbol = QString::fromUtf8(symbol);
    }
    return r;
}

CmPolyarcEntity& ewPolyarc(CmEntities& model, const char* layer, std::initializer_list<std::array<double, 3>> vertices,
                         bool closed)
{
    auto& p = model.Add<CmPolyarcEntity>();
    p.Layer = QString::fromUtf8(layer);
    for (const auto& v : vertices)
        p.AddVertexB(EwE0 + v[0], EwN0 + v[1], 0, v[2]);
    p.Closed = closed;
    return p;
}

// A model with what the file holds: lines, both turns of arcs, a longer arc than a half circle,
// circles, texts with and without leaders, symbols.
std::unique_ptr<CmEntities> ewSampleModel()
{
    auto model = std::make_unique<CmEntities>();
    auto& line = model->Add<CmPolylineEntity>();
    line.Layer = QStringLiteral("DROGI");
    for (const auto& [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 5.0}})
        line.AddVertex(EwE0 + x, EwN0 + y, 0);
    // A closed outline of a counter-clockwise and a clockwise arc segment.
    ewPolyarc(*model, "BUDYNKI", {{0, 20, 0.0}, {10, 20, 0.5}, {10, 30, 0.0}, {0, 30, -0.3}}, true);
    // A segment of more than a half circle.
    ewPolyarc(*model, "DROGI", {{30, 0, 2.0}, {40, 0, 0.0}}, false);
    // Arcs turning both ways, shorter and longer than a half circle.
    const struct
    {
        // Angles are in radians. The sign of sweep is the turn, and its size against pi decides
        // the length: 1.2 and -1.0 are shorter than a half circle, 4.5 and -4.0 longer.
        double x, radius, start, sweep;
    } arcs[] = {{50, 4, 0.3, 1.2}, {60, 4, 0.3, -1.0}, {70, 3, 1.0, 4.5}, {80, 3, 2.0, -4.0}};
    for (const auto& a : arcs) {
        auto& arc = model->Add<CmArcEntity>();
        arc.Layer = QStringLiteral("DROGI");
        arc.x = EwE0 + a.x;
        arc.y = EwN0 + 50;
        arc.radius = a.radius;
        arc.startAngle = a.start;
        arc.sweepAngle = a.sweep;
    }
    auto& circle = model->Add<CmCircleEntity>();
    circle.Layer = QStringLiteral("BUDYNKI");
    circle.x = EwE0 + 100;
    circle.y = EwN0 + 200;
    circle.radius = 2;
    return model;
}

// Opened without QIODevice::Text, so the "\r\n" already in the bytes is not translated on any
// platform. A short write counts as a failure, and the file is closed on return, before the oracle
// opens it.
bool writeWar(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(EwMapaRecords, RealsHaveTheirTwentyThreeCharacterForm)
{
    // A sign or blank, one digit, the point, fourteen decimals, "E", the exponent's sign and four
    // digits make 23. In the last case the rounding carries over: 9.999999999999999 becomes 10 at
    // fourteen decimals, so the mantissa must return to 1 and the exponent rise to 1.
    const std::pair<double, const char*> cases[] = {
        {5517488.50603, " 5.51748850603000E+0006"},
        {0.0, " 0.00000000000000E+0000"},
        {-1.5, "-1.50000000000000E+0000"},
        {0.000012345, " 1.23450000000000E-0005"},
        {9.999999999999999, " 1.00000000000000E+0001"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(EwMapaReal(value), QString::fromLatin1(text)) << value;
        EXPECT_EQ(EwMapaReal(value).size(), 23);
    }
    EXPECT_EQ(EwMapaOperat(7, QStringLiteral(" 123 / 2024 ")), "7#123_/_2024") << "a blank would add fields";
    // With no text the number is dropped too, and "_" keeps the field from being empty.
    EXPECT_EQ(EwMapaOperat(3, QString()), "_");
}

TEST(EwMapaRecords, GeometryMatchesTheDxfOfTheSameModel)
{
    const QString python = pythonWithEzdxf();
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with ezdxf";
    QTemporaryDir dir;
    std::unique_ptr<CmEntities> model = ewSampleModel();
    // The order of the rules is the order of the blocks checked below: DROGI first, though BUDYNKI
    // also has entities.
    const std::vector<EwMapaRule> rules = {ewRule("DROGI", u'L', "DROGI", 5), ewRule("BUDYNKI", u'L', "BUDYNKI", 3)};
    const EwMapaOutput output = WriteEwMapa(*model, rules, QStringLiteral("7#12"));
    ASSERT_GT(output.records, 0);
    const QString war = dir.filePath(QStringLiteral("mapa.war"));
    ASSERT_TRUE(writeWar(war, output.bytes));
    // A second, equal model, so that nothing done to the first one while writing can reach the
    // DXF.
    std::unique_ptr<CmEntities> forDxf = ewSampleModel();
    DxfWriteSettings settings;
    settings.cadKind = 12;
    const QString dxf = dir.filePath(QStringLiteral("mapa.dxf"));
    ASSERT_TRUE(WriteDxfFile(*forDxf, dxf, settings).ok);

    QString out;
    EXPECT_EQ(runOracle(QStringLiteral("exchange/ewmapa_oracle.py"), {war, dxf}, &out), 0) << out.toStdString();
    // The summary is the last non-empty line the oracle prints; lines before it are not parsed.
    const QJsonObject summary = QJsonDocument::fromJson(out.split(u'\n', Qt::SkipEmptyParts).last().toUtf8()).object();
    const QJsonObject compared = summary[QStringLiteral("compared")].toObject();
    // Two bulges of the closed outline, the one of the open polyarc and the four arc entities. The
    // circle is not counted here.
    EXPECT_EQ(compared[QStringLiteral("arcs")].toInt(), 7);
    EXPECT_EQ(compared[QStringLiteral("areas")].toInt(), 1);
    // In the order of the model: the bulge 0.5, the bulge 2.0 in two halves, the sweep 1.2, and
    // the sweep 4.5 in two. The clockwise sum below is -0.3, -1.0 and -4.0 in two.
    EXPECT_EQ(compared[QStringLiteral("counter_clockwise_arc_records")].toInt(), 1 + 2 + 1 + 2);
    EXPECT_EQ(compared[QStringLiteral("clockwise_arc_records")].toInt(), 1 + 1 + 2);
    EXPECT_EQ(summary[QStringLiteral("blocks")].toArray(),
              QJsonArray({QStringLiteral("DROGI 151"), QStringLiteral("BUDYNKI 151")}));
    // Open polyline of three vertices: two records; the closed outline of four: four; the arcs
    // longer than half a circle: two each.
    EXPECT_EQ(output.records, 2 + 4 + 2 + 1 + 1 + 2 + 2 + 1);

    // The counter-clockwise arc's radius is negative, the clockwise one's positive.
    const QStringList lines = platform::fromCp1250(output.bytes).split(QStringLiteral("\r\n"));
    // The 5 is the layer number of the DROGI rule, which keeps out the arcs of BUDYNKI. The first
    // two matches are the halves of the bulge 2.0, so indexes 2 and 3 are the arcs of radius 4
    // with sweeps 1.2 and -1.0.
    const QStringList arcRecords = lines.filter(QStringLiteral("1 5 21 "));
    ASSERT_GE(arcRecords.size(), 4);
    EXPECT_TRUE(arcRecords[2].endsWith(EwMapaReal(-4) + " 0 1 7#12")) << arcRecords[2].toStdString();
    EXPECT_TRUE(arcRecords[3].endsWith(EwMapaReal(4) + " 0 1 7#12")) << arcRecords[3].toStdString();
}

TEST(EwMapaRecords, TextsAndSymbolsKeepTheirRecordsWhateverTheyHold)
{
    QTemporaryDir dir;
    CmEntities model;
    const auto text = [&](const char* content, int alignment, int leaderVertices) -> CmTextEntity& {
        auto& t = model.Add<CmTextEntity>();
        // The rules below spell this layer "OPISY": layers must match without regard to case.
        t.Layer = QStringLiteral("Opisy");
        t.Text = QString::fromUtf8(content);
        t.x = EwE0 + 1;
        t.y = EwN0 + 2;
        t.alignment = alignment;
        t.FontHeight = 2.5;
        if (leaderVertices > 0) {
            t.Leader = std::make_unique<CmPolylineEntity>();
            for (int i = 0; i < leaderVertices; ++i)
                t.Leader->AddVertex(EwE0 + 5 + i, EwN0 + 6 + i, 0);
        }
        return t;
    };
    text("ul. Długa", 25, 0);
    text("dwa \"cudzysłowy\"\r\ni druga linia", 31, 2);
    text("z odnośnikiem", 24, 3);
    auto& symbol = model.Add<CmSymbolEntity>();
    symbol.Layer = QStringLiteral("ROSLINNOSC");
    // Matched without regard to case as well; the file gets the rule's spelling, "DRZ_L".
    symbol.SymbolName = QStringLiteral("drz_l");
    symbol.x = EwE0 + 3;
    symbol.y = EwN0 + 4;
    auto& other = model.Add<CmSymbolEntity>();
    other.Layer = QStringLiteral("ROSLINNOSC");
    other.SymbolName = QStringLiteral("KRZEW");
    // The second rule of the same EwMapa layer merges into its block; the first rule wins.
    const std::vector<EwMapaRule> rules = {ewRule("OPISY", u'T', "OPISY", 300),
                                           ewRule("ROSLINNOSC", u'S', "ROSL", 8, "DRZ_L"),
                                           ewRule("OPISY", u'T', "INNE", 9),
                                           ewRule("ROSLINNOSC", u'S', "OPISY", 300, "KRZEW")};
    const EwMapaOutput output = WriteEwMapa(model, rules, QStringLiteral("_"));
    EXPECT_EQ(output.records, 5);
    // Two rules carry the number 300, yet it is reported once. The 44 is 300 modulo 256, and the
    // records below hold it.
    ASSERT_EQ(output.warnings.size(), 1);
    EXPECT_TRUE(output.warnings[0].contains(QStringLiteral("OPISY (300 zapisano jako 44)")))
        << output.warnings[0].toStdString();

    const QStringList lines = platform::fromCp1250(output.bytes).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.mid(0, 3), QStringList({"mtTypExportu=2", "****", "OPISY 249"}));
    EXPECT_EQ(lines.count(QStringLiteral("OPISY 249")), 1) << "one key line for the layer";
    EXPECT_FALSE(lines.contains(QStringLiteral("INNE 249"))) << "a block with nothing in it is not written";
    // The northing, the model's y, is written before the easting.
    const QString n = EwMapaReal(EwN0 + 2), e = EwMapaReal(EwE0 + 1), h = EwMapaReal(2.5), zero = EwMapaReal(0);
    EXPECT_EQ(lines[3], "1 44 " + n + ' ' + e + ' ' + h + ' ' + zero + " 1 \"ul. Długa\" _");
    // Each double quote becomes two apostrophes, and "\r" and "\n" a blank each, so the text can
    // neither end its quoted field nor break the record. The leader of two vertices adds no
    // coordinates.
    EXPECT_EQ(lines[4], "1 44 " + n + ' ' + e + ' ' + h + ' ' + zero + " 18 \"dwa ''cudzysłowy''  i druga linia\" _");
    // The leader of three vertices adds its last one, offsets 7 and 8, again northing first.
    EXPECT_EQ(lines[5], "1 44 " + n + ' ' + e + ' ' + h + ' ' + zero + " 52 " + EwMapaReal(EwN0 + 8) + ' ' +
                            EwMapaReal(EwE0 + 7) + " \"z odnośnikiem\" _");
    // KRZEW follows the texts because its rule shares their block, although the ROSL rule comes
    // earlier. U+0163 is the byte 0xFE in code page 1250.
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" 0 \"\u0163KRZEW\" _"))) << lines[6].toStdString();
    // The literal is split because "D" is a hex digit and would be read as part of the \xfe
    // escape.
    EXPECT_TRUE(output.bytes.contains("\"\xfe" "DRZ_L\"")) << "the symbol's name follows the byte 0xFE";

    // The checks above have already run without Python, so the test ends here instead of being
    // reported as skipped.
    const QString python = pythonWithEzdxf();
    if (python.isEmpty())
        return;
    const QString war = dir.filePath(QStringLiteral("teksty.war"));
    ASSERT_TRUE(writeWar(war, output.bytes));
    QString out;
    EXPECT_EQ(runOracle(QStringLiteral("exchange/ewmapa_oracle.py"), {war}, &out), 0) << out.toStdString();
}
