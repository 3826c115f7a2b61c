// "Eksport do TANGO": point codes and symbol angles, the objects of a model read back by a
// reader of the tests' own and compared with the same model written as DXF and read by ezdxf.

#include "exchange/tango/tangowriter.h"
#include "common/numbers.h"
#include "definitions/pointlabels.h"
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

// Offsets of the test drawing. In the model x is the easting and y the northing; TANGO records,
// the point list and the point table put the northing first.
constexpr double TgE0 = 7500000;
constexpr double TgN0 = 5800000;

// Without a symbol name the key keeps its default and the rule is told apart by layer and kind
// only.
TangoRule tangoRule(const char* layer, const char* tangoLayer, bool closed = false, bool text = false,
                    const char* symbol = nullptr)
{
    TangoRule r;
    r.Key.layer = QString::fromUtf8(layer);
    r.LayerName = QString::fromUtf8(tangoLayer);
    r.Closed = closed;
    r.IsText = text;
    if (symbol) {
        r.Key.hasSymbol = true;
        r.Key.symbol = QString::fromUtf8(symbol);
    }
    return r;
}

// One table point at the place of the first symbol.
class OnePointTable : public PointTables
{
public:
    // Here x is the northing and y the easting. The exact comparison is sound because both sums
    // are whole numbers a double holds exactly. The second symbol, half a unit further east,
    // therefore gets false and stays without number and height.
    bool FindNearestTablePoint(bool, QString& number, double x, double y, double, double& px, double& py,
                               double& ph) const override
    {
        if (x != TgN0 + 10 || y != TgE0 + 10)
            return false;
        number = QStringLiteral("1001");
        px = x;
        py = y;
        ph = 101.25;
        return true;
    }
};

std::unique_ptr<CmEntities> shapesModel()
{
    // Four objects on three layers, matching the count of 4 the oracle must report. Each call
    // builds a new model, so the TANGO file and the DXF come from equal but separate ones.
    auto model = std::make_unique<CmEntities>();
    auto& circle = model->Add<CmCircleEntity>();
    circle.Layer = QStringLiteral("STUDNIE");
    circle.x = TgE0 + 200;
    circle.y = TgN0 + 100;
    circle.radius = 2;
    auto& arc = model->Add<CmArcEntity>();
    arc.Layer = QStringLiteral("DROGI");
    arc.x = TgE0 + 50;
    arc.y = TgN0 + 50;
    arc.radius = 5;
    arc.startAngle = 0.5;
    // A negative sweep: the arc runs backwards from 0.5 to -1.5 radians, so a writer that assumes
    // a positive direction would show up in the comparison.
    arc.sweepAngle = -2.0;
    auto& outline = model->Add<CmPolyarcEntity>();
    outline.Layer = QStringLiteral("BUDYNKI");
    // The corner (20, 10) is given twice on purpose of the data, leaving an edge of zero length,
    // and only the edge from (20, 0) to (20, 10) has a value other than 0 as its last number.
    for (const auto& [x, y, b] : {std::tuple{0.0, 0.0, 0.0}, {20.0, 0.0, 0.4}, {20.0, 10.0, 0.0}, {20.0, 10.0, 0.0},
                                  {0.0, 10.0, 0.0}})
        outline.AddVertexB(TgE0 + x, TgN0 + y, 0, b);
    outline.Closed = true;
    auto& plot = model->Add<CmPolylineEntity>();
    plot.Layer = QStringLiteral("BUDYNKI");
    for (const auto& [x, y] : {std::pair{40.0, 0.0}, {50.0, 0.0}, {50.0, 8.0}})
        plot.AddVertex(TgE0 + x, TgN0 + y, 0);
    // Three corners and the flag: the last edge, back to (40, 0), exists only through Closed,
    // since the first vertex is not repeated.
    plot.Closed = true;
    return model;
}

// The file read by the oracle and, given the model as DXF and what the rules make of its
// layers, compared with the drawing object by object.
QString runTango(const QString& path, const QString& dxf, QString* summary, const QJsonObject& expect = {})
{
    QStringList arguments = {path, dxf, QStringLiteral("7000000")};
    if (!dxf.isEmpty()) {
        const QString expectPath = path + QStringLiteral(".json");
        QFile file(expectPath);
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(expect).toJson()) < 0)
            return QStringLiteral("cannot write ") + expectPath;
        // The QFile goes out of scope right after this, which flushes and closes it before the
        // oracle starts and reads it.
        arguments << expectPath;
    }
    QString out;
    // The summary is the last line printed. For "a\nb\n" there are two parts and two line ends, so
    // index 1 gives "b". Blank lines are dropped from the parts but still counted, so they push
    // the index past the end, and value() then gives an empty string, as it does for no output.
    const int code = runOracle(QStringLiteral("exchange/tango_oracle.py"), arguments, &out);
    *summary = out.split(u'\n', Qt::SkipEmptyParts).value(out.count(u'\n') - 1);
    return code == 0 ? QString() : out;
}

// What the oracle should expect of one drawing layer. The closed flag has to agree with the one in
// the matching tangoRule.
QJsonObject tangoLayer(const char* tango, bool closed = false)
{
    return {{QStringLiteral("tango"), QString::fromUtf8(tango)}, {QStringLiteral("closed"), closed}};
}

// The model as the CAD's DXF, for the oracle.
bool writeDxf(std::unique_ptr<CmEntities> model, const QString& path)
{
    DxfWriteSettings settings;
    settings.cadKind = 12;
    // The model came in by value and is destroyed on return, so callers hand over a newly built
    // one and keep their own.
    return WriteDxfFile(*model, path, settings).ok;
}

// True only when every byte was accepted. The file is closed on return, so the oracle can open it
// next.
bool writeTng(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

TEST(TangoExport, PointCodesAndSymbolAngles)
{
    // In the first two pairs the third letter turns into P, the fourth is kept and the ending is
    // replaced. A in third place leaves a code as it is. Three letters are enough for GUL to be
    // kept, while GEL, an unknown code and an empty one all end as GSPINN.
    const std::pair<const char*, const char*> codes[] = {
        {"GULABC", "GUPAPZ"}, {"GUSXYZ", "GUPXPI"}, {"GUABCD", "GUABCD"}, {"GUL", "GUL"},
        {"GELXXX", "GEPINN"}, {"GEAXXX", "GEAXXX"}, {"GEL", "GSPINN"}, {"ABC", "GSPINN"}, {"", "GSPINN"},
    };
    for (const auto& [code, written] : codes)
        EXPECT_EQ(TangoPointCode(QString::fromLatin1(code)), QString::fromLatin1(written)) << code;

    // Angles are in gons, 400 to the turn: a quarter turn is 100, and the usual offset of 100
    // makes it 200. Seven decimals is also the form found in the symbol records of the last test.
    EXPECT_EQ(RoundFloatToStr(7, TangoSymbolAngle(std::numbers::pi / 2, QStringLiteral("DRZEWA"), false)),
              "200.0000000");
    // A listed layer gets no offset, so the quarter turn stays 100; true as the last argument
    // brings the offset back.
    EXPECT_DOUBLE_EQ(TangoSymbolAngle(std::numbers::pi / 2, QStringLiteral("GUPTST"), false), 100.0);
    EXPECT_DOUBLE_EQ(TangoSymbolAngle(std::numbers::pi / 2, QStringLiteral("GUPTST"), true), 200.0);
    // Whole names: a layer whose name only occurs inside a listed one keeps the offset.
    EXPECT_DOUBLE_EQ(TangoSymbolAngle(0.0, QStringLiteral("GUP"), false), 100.0);
    EXPECT_DOUBLE_EQ(TangoSymbolAngle(0.0, QStringLiteral("PELN"), false), 100.0);
    // Half a turn backwards is -200, with the offset -100, and a whole turn of 400 is added to
    // give 300.
    EXPECT_DOUBLE_EQ(TangoSymbolAngle(-std::numbers::pi, QStringLiteral("X"), false), 300.0);
}

TEST(TangoExport, ShapesMatchTheDxfOfTheSameModel)
{
    QTemporaryDir dir;
    std::unique_ptr<CmEntities> model = shapesModel();
    const std::vector<TangoRule> rules = {tangoRule("STUDNIE", "GUTSTU", true), tangoRule("DROGI", "GEDROG"),
                                          tangoRule("BUDYNKI", "GBBUD", true)};
    TangoExportOptions options;
    options.coordinateSystem = QStringLiteral("2000_18");
    options.operat = QStringLiteral("GKN.123");
    // No survey points and no point table: everything in this file comes from the model, so the
    // oracle needs no list of other objects.
    const TangoLines lines = WriteTango(*model, rules, options, {}, nullptr);
    const QStringList text = platform::fromCp1250(lines.bytes()).split(QStringLiteral("\r\n"));
    // A circle of radius 2 at N 100, E 200 (from the drawing's origin).
    const int circle = int(text.indexOf(QStringLiteral("A,GUTSTU,3,,,")));
    ASSERT_GE(circle, 0);
    // The circle becomes five points: west, north, east, south and west again. With the centre at
    // N 5800100 and radius 2, s is 5800102.00 and m is 5800098.00, while the eastings run from
    // 7500198.00 to 7500202.00.
    const QString n = QString::number(TgN0 + 100, 'f', 2), s = QString::number(TgN0 + 102, 'f', 2),
                  m = QString::number(TgN0 + 98, 'f', 2);
    EXPECT_EQ(text.mid(circle + 1, 6),
              QStringList({"B,," + n + ",7500198.00,,33", "B,," + s + ",7500200.00,,1", "B,," + n + ",7500202.00,,33",
                           "B,," + m + ",7500200.00,,1", "B,," + n + ",7500198.00,,1", "C,KRG.n=GKN.123"}));
    EXPECT_TRUE(text.contains(QStringLiteral("Układ=2000_18")));
    EXPECT_TRUE(text.contains(QStringLiteral("A,GBBUD,3,,,")));

    const QString python = pythonWithEzdxf();
    // The record checks above need no Python and have already run; only the comparison with the
    // drawing is skipped.
    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with ezdxf";
    const QString tng = dir.filePath(QStringLiteral("mapa.tng"));
    ASSERT_TRUE(writeTng(tng, lines.bytes()));
    const QString dxf = dir.filePath(QStringLiteral("mapa.dxf"));
    ASSERT_TRUE(writeDxf(shapesModel(), dxf));
    QString summary;
    const QJsonObject expect = {{QStringLiteral("layers"), QJsonObject{{QStringLiteral("STUDNIE"), tangoLayer("GUTSTU", true)},
                                                                       {QStringLiteral("DROGI"), tangoLayer("GEDROG")},
                                                                       {QStringLiteral("BUDYNKI"), tangoLayer("GBBUD", true)}}}};
    const QString failure = runTango(tng, dxf, &summary, expect);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    // An oracle that matched nothing could also end without an error, so the number of compared
    // objects is checked too: circle, arc and two outlines.
    EXPECT_EQ(QJsonDocument::fromJson(summary.toUtf8()).object()[QStringLiteral("compared")].toInt(), 4);
}

TEST(TangoExport, SymbolsTakeTheirTablePointAndTheNearestLabel)
{
    QTemporaryDir dir;
    const auto makeModel = [] {
        auto model = std::make_unique<CmEntities>();
        // Two symbols with one text nearest to both: each is labelled by it.
        for (int i = 0; i < 2; ++i) {
            auto& symbol = model->Add<CmSymbolEntity>();
            symbol.Layer = QStringLiteral("PKT");
            symbol.SymbolName = QStringLiteral("pkt_wys");
            // The text stands at (11, 11) from the origin, about 1.41 from the first symbol and
            // 1.12 from the second, so both are close to it. The rotations 0 and a quarter turn
            // later tell their records apart.
            symbol.x = TgE0 + 10 + i * 0.5;
            symbol.y = TgN0 + 10;
            symbol.rotation = i * std::numbers::pi / 2;
        }
        auto& far = model->Add<CmSymbolEntity>();
        far.Layer = QStringLiteral("PKT");
        far.SymbolName = QStringLiteral("pkt_wys");
        far.x = TgE0 + 60;
        far.y = TgN0 + 10;
        auto& label = model->Add<CmTextEntity>();
        label.Layer = QStringLiteral("OPISY");
        label.Text = QStringLiteral("101.25 \"m\"");
        label.x = TgE0 + 11;
        label.y = TgN0 + 11;
        label.FontHeight = 2;
        label.alignment = 31;
        // This text is only 1 from the far symbol, but it lies on PKT, whose one rule wants a
        // symbol, so it becomes neither an object nor a label.
        auto& plain = model->Add<CmTextEntity>();
        plain.Layer = QStringLiteral("PKT");
        plain.Text = QStringLiteral("nie jest obiektem");
        plain.x = TgE0 + 60;
        plain.y = TgN0 + 11;
        return model;
    };
    std::unique_ptr<CmEntities> model = makeModel();
    // The first rule makes the texts of OPISY labels for the objects of the second through the
    // shared GSPWYS. The symbol is written in capitals here and in small letters in the model, so
    // the match must ignore case.
    const std::vector<TangoRule> rules = {tangoRule("OPISY", "GSPWYS", false, true),
                                          tangoRule("PKT", "GSPWYS", false, false, "PKT_WYS")};
    TangoExportOptions options;
    options.geoInfo6 = true;
    options.method = QStringLiteral("P");
    TGeoPntList points(2);
    // The order is northing, easting, height, code, number. The code GULABC must come out as
    // GUPAPZ, as in the first test.
    points[0] = {TgN0 + 1, TgE0 + 2, 100.5, QStringLiteral("GULABC"), QStringLiteral("7")};
    points[1] = {TgN0 + 3, MissingValue, MissingValue, QStringLiteral("X"), QStringLiteral("8")};
    const OnePointTable table;
    const TangoLines lines = WriteTango(*model, rules, options, points, &table);
    const QStringList text = platform::fromCp1250(lines.bytes()).split(QStringLiteral("\r\n"));

    const int point = int(text.indexOf(QStringLiteral("A,GUPAPZ,1,,,")));
    ASSERT_GE(point, 0);
    EXPECT_EQ(text.mid(point + 1, 4), QStringList({"B,,5800001.00,7500002.00,100.50,", "C,MPD.n=P", "C,_number=7", ""}));
    EXPECT_FALSE(text.contains(QStringLiteral("C,_number=8"))) << "a point without both coordinates is left out";
    const int first = int(text.indexOf(QStringLiteral("A,GSPWYS,1,,,")));
    ASSERT_GE(first, 0);
    // The label is the height the table gives the first symbol; the second has no table point.
    EXPECT_EQ(text.mid(first + 1, 6),
              QStringList({"B,,5800010.00,7500010.00,101.25,1", "C,Numer=1001", "C,_number=1001", "C,MPD.n=P",
                           "D,2.1,\"101.25 ''m''\",5800011.00,7500011.00,100.00,8,2.00,,,1", ""}));
    // The angle field finds the turned symbol: 100 for its rotation and 100 of offset. The first
    // symbol, not rotated, has this field empty.
    const int second = int(text.indexOf(QStringLiteral("A,GSPWYS,1,,200.0000000,")));
    ASSERT_GE(second, 0);
    EXPECT_EQ(text.mid(second + 1, 4),
              QStringList({"B,,5800010.00,7500010.50,,1", "C,MPD.n=P",
                           "D,1.3,\"101.25 ''m''\",5800011.00,7500011.00,100.00,8,2.00,,,1", ""}));
    EXPECT_EQ(text.filter(QStringLiteral("D,")).size(), 2) << "the far symbol has no text within reach";
    EXPECT_EQ(text.filter(QStringLiteral("nie jest obiektem")).size(), 0);

    const QString python = pythonWithEzdxf();
    if (python.isEmpty())
        return;
    const QString tng = dir.filePath(QStringLiteral("punkty.tng"));
    ASSERT_TRUE(writeTng(tng, lines.bytes()));
    const QString dxf = dir.filePath(QStringLiteral("punkty.dxf"));
    ASSERT_TRUE(writeDxf(makeModel(), dxf));
    // GUPAPZ comes from the point list and has no counterpart in the drawing, so the oracle is
    // told of it. The far symbol is still an object, which makes three compared.
    const QJsonObject expect = {{QStringLiteral("layers"), QJsonObject{{QStringLiteral("PKT"), tangoLayer("GSPWYS")}}},
                                {QStringLiteral("labels"), QJsonObject{{QStringLiteral("GSPWYS"), QStringLiteral("OPISY")}}},
                                {QStringLiteral("other_objects"), QJsonArray{QStringLiteral("GUPAPZ")}}};
    QString summary;
    const QString failure = runTango(tng, dxf, &summary, expect);
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(summary.toUtf8()).object()[QStringLiteral("compared")].toInt(), 3);
}
