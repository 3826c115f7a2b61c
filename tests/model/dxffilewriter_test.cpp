/*
 * Writes one model with members of many kinds to a DXF file, for AutoCAD and for MicroStation, and
 * checks the result by its raw groups, by ezdxf in Python and by the reader of the embedded CAD.
 * SetUp writes afresh for each test, and the write puts the new handles and links into the model,
 * so the tests compare the file with the model as it stands afterwards. Entities are found by
 * position, which depends on the types listed for the CAD kind.
 */
#include "everykindmodel.h"

#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "model/dxffilewriter.h"
#include "model/transferstate.h"
#include "tests/support/pythonoracle.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace modeltest;

namespace {

// The read-back tests compare the types first and then index entities by position, so a change to
// the model's members must be carried into both lists of types.
struct KindCase
{
    const char* name;
    int cadKind;
    QStringList types; // of the model-space entities, in file order
};

// The groups of a DXF text: code (trimmed) and value pairs.
QList<std::pair<int, QByteArray>> groupsOf(const QByteArray& bytes)
{
    // chopped(1) cuts off a value's CR and needs a line of at least one byte; an empty value still
    // has its CR. The code loses its CR together with the padding in trimmed().
    const QList<QByteArray> lines = bytes.split('\n');
    QList<std::pair<int, QByteArray>> groups;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        groups.append({lines[i].trimmed().toInt(), lines[i + 1].chopped(1)});
    return groups;
}

// A failed run or unreadable output does not stop the test here: the object comes back empty, and
// the caller's comparison of types ends it.
QJsonObject readBack(const QString& path)
{
    QString output;
    const int code = runOracle(QStringLiteral("model/ezdxf_readback.py"), {path}, &output);
    EXPECT_EQ(code, 0) << output.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// An ASSERT here leaves just this function, not the test that calls it. For the points of an
// LWPOLYLINE the third number is the bulge of the segment that starts there, not a height.
void expectPoint(const QJsonValue& actual, double x, double y, double z)
{
    const QJsonArray p = actual.toArray();
    ASSERT_EQ(p.size(), 3);
    EXPECT_NEAR(p[0].toDouble(), x, 1e-9);
    EXPECT_NEAR(p[1].toDouble(), y, 1e-9);
    EXPECT_NEAR(p[2].toDouble(), z, 1e-9);
}

// The OVRA items of an entity as "code:value" texts.
QStringList xdataOf(const QJsonObject& entity)
{
    QStringList items;
    for (const QJsonValue& item : entity[QStringLiteral("xdata")].toArray())
        items << QStringLiteral("%1:%2").arg(item[0].toInt()).arg(item[1].toString());
    return items;
}

// An ASSERT that fails in SetUp keeps the test body from running, so the bodies may rely on a
// written file, its bytes and a model that already has its new handles.
class DxfFileWriterTest : public ::testing::TestWithParam<KindCase>
{
protected:
    void SetUp() override
    {
        // Both are globals that another test may have left changed, so they are set before the
        // write. The counter at 100 is why the first handle is 64, which is 100 in hexadecimal.
        DxfHandleCounter = 100;
        SymbolScale = 1.0;
        model = everyKindModel();
        settings.cadKind = GetParam().cadKind;
        settings.textStyleName = QStringLiteral("Arial");
        path = dir.filePath(QStringLiteral("model.dxf"));
        const DxfWriteResult result = WriteDxfFile(*model, path, settings);
        ASSERT_TRUE(result.ok) << result.message.toStdString();
        elements = result.elements;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        bytes = file.readAll();
    }

    const CmEntity& member(int i) const { return *model->GetEntity(i); }
    const CmTextEntity& attribute(int i) const
    {
        return *ExactlyAs<CmTextEntity>(
            ExactlyAs<CmSymbolEntity>(&member(4))->Attributes.GetEntity(i));
    }

    QTemporaryDir dir;
    std::unique_ptr<CmEntities> model;
    DxfWriteSettings settings;
    QString path;
    QByteArray bytes;
    // Plain pointers to entities, to be used no longer than the model lives.
    std::vector<CmEntity*> elements;
};

TEST_P(DxfFileWriterTest, HandSeedLiesAboveEveryHandle)
{
    int seed = -1;
    int highest = 0;
    int handles = 0;
    const auto groups = groupsOf(bytes);
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const auto& [code, value] = groups[i];
        // The seed stands in a group 5 as well, though no object bears it. Stepping over it keeps
        // it out of highest, which could otherwise never lie below the seed. Without a $HANDSEED
        // the seed stays -1 and the comparison fails.
        if (code == 9 && value == "$HANDSEED")
            seed = groups[++i].second.toInt(nullptr, 16);
        else if (code == 5 || code == 105) {
            // A DIMSTYLE entry has its handle in group 105 in place of group 5.
            highest = std::max(highest, value.toInt(nullptr, 16));
            ++handles;
        }
    }
    EXPECT_GT(handles, 40);
    EXPECT_GT(seed, highest);
    EXPECT_TRUE(bytes.contains("\r\n  5\r\n64\r\n")) << "the first handle is 64";
    // replace changes the fixture's own bytes, so this check comes last; a line feed that is left
    // over had no CR before it.
    EXPECT_FALSE(bytes.replace("\r\n", "").contains('\n')) << "every line ends with CR LF";
}

TEST_P(DxfFileWriterTest, EzdxfAuditsCleanAndReadsTheModelBack)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const bool ustn = GetParam().cadKind == CadKind::Ustn;
    const QJsonObject file = readBack(path);
    EXPECT_EQ(file[QStringLiteral("errors")].toArray(), QJsonArray())
        << QJsonDocument(file[QStringLiteral("errors")].toArray()).toJson().toStdString();
    EXPECT_EQ(file[QStringLiteral("fixes")].toArray(), QJsonArray())
        << QJsonDocument(file[QStringLiteral("fixes")].toArray()).toJson().toStdString();
    EXPECT_EQ(file[QStringLiteral("blocks")].toArray(), QJsonArray{QStringLiteral("ZNAK")});
    for (const char* layer : {"BUDYNKI", "ZNAKI_OPIS", "ODNOSNIKI", "LUKI"})
        EXPECT_TRUE(file[QStringLiteral("layers")].toArray().contains(QString::fromLatin1(layer)))
            << layer;
    EXPECT_TRUE(file[QStringLiteral("linetypes")].toArray().contains(QStringLiteral("KRESKA")));

    const QJsonArray entities = file[QStringLiteral("entities")].toArray();
    QStringList types;
    for (const QJsonValue& e : entities)
        types << e[QStringLiteral("type")].toString();
    ASSERT_EQ(types, GetParam().types);
    // Up to the symbol, which is entity 4, a member and its entity have the same index.
    auto entity = [&](int i) { return entities[i].toObject(); };

    // Every member keeps its handle in the file, and its links name the members' new handles.
    for (int i : {0, 1, 2, 3, 4})
        EXPECT_EQ(entity(i)[QStringLiteral("handle")].toString(), member(i).Handle) << i;
    // Member 5 comes later in the file, yet the link already holds its new handle: handles must be
    // settled before the links are written.
    EXPECT_EQ(xdataOf(entity(0)),
              (QStringList{"1000:kod=BT01;LINK=", QStringLiteral("1005:") + member(5).Handle}));
    EXPECT_EQ(member(0).XDataString, QStringLiteral("kod=BT01;LINK=") + member(5).Handle);

    const QJsonObject outline = entity(0);
    EXPECT_TRUE(outline[QStringLiteral("closed")].toBool());
    EXPECT_EQ(outline[QStringLiteral("color")].toInt(), 3);
    EXPECT_EQ(outline[QStringLiteral("lineweight")].toInt(), 25);
    expectPoint(outline[QStringLiteral("points")].toArray()[2], 110, 210,
                ustn ? 0 : /* bulge */ 0);

    const QJsonObject fence = entity(1);
    EXPECT_EQ(fence[QStringLiteral("linetype")].toString(), QStringLiteral("KRESKA"));
    const QJsonArray fencePoints = fence[QStringLiteral("points")].toArray();
    ASSERT_EQ(fencePoints.size(), 3);
    expectPoint(fencePoints[0], 0, 0, 0.5);
    expectPoint(fencePoints[1], 10, 0, -0.25);
    expectPoint(fencePoints[2], 10, 10, 0);
    EXPECT_EQ(xdataOf(fence), QStringList{"1000:kod=OT01"});

    const QJsonObject wall = entity(2);
    EXPECT_EQ(wall[QStringLiteral("style")].toString(), QStringLiteral("MUR"));
    EXPECT_TRUE(wall[QStringLiteral("style_found")].toBool());
    EXPECT_EQ(wall[QStringLiteral("points")].toArray().size(), 3);

    expectPoint(entity(3)[QStringLiteral("location")], 50, 60, 1.5);
    EXPECT_EQ(xdataOf(entity(3)), QStringList{"1000:nr=12"});

    // The symbol's value shown by its first attribute names that text's element.
    const QJsonObject sign = entity(4);
    EXPECT_EQ(sign[QStringLiteral("name")].toString(), QStringLiteral("ZNAK"));
    EXPECT_NEAR(sign[QStringLiteral("rotation")].toDouble(), 270, 1e-9);
    EXPECT_EQ(xdataOf(sign), (QStringList{"1000:kod=ZN01;nr=$texthandle[",
                                          QStringLiteral("1005:") + attribute(0).Handle,
                                          "1000:,\"12.5\"];opis=inna"}));
    // From here the positions differ by CAD kind. MicroStation gets the symbol's two texts as
    // entities 5 and 6, so the leader is entity 7; AutoCAD keeps them inside the INSERT and has
    // the leader at 5.
    int next = 5;
    if (ustn) {
        EXPECT_EQ(sign[QStringLiteral("attribs")].toArray().size(), 0);
        const QJsonObject number = entity(next++);
        // The text shows 12,50, while the symbol's item keeps 12.5 inside the link.
        EXPECT_EQ(number[QStringLiteral("text")].toString(), QStringLiteral("12,50"));
        EXPECT_EQ(number[QStringLiteral("handle")].toString(), attribute(0).Handle);
        EXPECT_EQ(xdataOf(number), (QStringList{"1000:LINK=", "1005:" + member(4).Handle}));
        EXPECT_EQ(entity(next++)[QStringLiteral("text")].toString(), QStringLiteral("studnia"));
    } else {
        const QJsonArray attribs = sign[QStringLiteral("attribs")].toArray();
        ASSERT_EQ(attribs.size(), 2);
        EXPECT_EQ(attribs[0][QStringLiteral("tag")].toString(), QStringLiteral("NR"));
        EXPECT_EQ(attribs[0][QStringLiteral("text")].toString(), QStringLiteral("12,50"));
        EXPECT_EQ(attribs[0][QStringLiteral("valign")].toInt(), 2);
        EXPECT_EQ(attribs[1][QStringLiteral("tag")].toString(), QStringLiteral("OPIS"));
    }
    const QJsonObject numberLeader = entity(next++);
    EXPECT_EQ(numberLeader[QStringLiteral("layer")].toString(), QStringLiteral("ODNOSNIKI"));
    EXPECT_EQ(xdataOf(numberLeader), (QStringList{"1000:LINK=", "1005:" + attribute(0).Handle}));

    const QJsonObject label = entity(next++);
    EXPECT_EQ(label[QStringLiteral("text")].toString(), QStringLiteral("Zażółć"));
    EXPECT_NEAR(label[QStringLiteral("rotation")].toDouble(), 30, 1e-6);
    EXPECT_EQ(label[QStringLiteral("halign")].toInt(), 4);
    EXPECT_EQ(xdataOf(label),
              (QStringList{"1000:kod=OP01;TEXT=", QStringLiteral("1005:") + member(4).Handle}));

    const QJsonObject masked = entity(next++);
    if (ustn) {
        EXPECT_EQ(masked[QStringLiteral("text")].toString(), QStringLiteral("#MASK#Maska"));
    } else {
        EXPECT_EQ(masked[QStringLiteral("text")].toString(), QStringLiteral("Maska"));
        EXPECT_EQ(masked[QStringLiteral("background")].toInt(), 3);
        EXPECT_EQ(masked[QStringLiteral("attachment")].toInt(), 1);
    }
    // Brings the angle into 0 to 360, since the same turn may be given as -90 or 270: -90 + 360 =
    // 270, and 270 + 360 = 630 leaves 270.
    EXPECT_NEAR(std::fmod(masked[QStringLiteral("rotation")].toDouble() + 360, 360), 270, 1e-6);
    ++next; // its leader

    const QJsonObject well = entity(next++);
    expectPoint(well[QStringLiteral("center")], 30, 40, 0);
    EXPECT_EQ(well[QStringLiteral("radius")].toDouble(), 5);

    // The arc of the model, not its mirror image, and drawn in the x-y plane.
    const QJsonObject bend = entity(next++);
    expectPoint(bend[QStringLiteral("center")], 1, 2, 3);
    // The tolerance is wider than that for points because arc angles are written with five
    // decimals.
    EXPECT_NEAR(bend[QStringLiteral("start")].toDouble(), 30, 1e-4);
    EXPECT_NEAR(bend[QStringLiteral("end")].toDouble(), 90, 1e-4);
    // Without an extrusion DXF means (0, 0, 1); a z of -1 would mirror the arc.
    if (bend.contains(QStringLiteral("extrusion")))
        expectPoint(bend[QStringLiteral("extrusion")], 0, 0, 1);
    EXPECT_EQ(xdataOf(bend), QStringList{"1000:kod=LU01"});
}

TEST_P(DxfFileWriterTest, EmbeddedCadReadsTheModelBack)
{
    cadhost::DxfResult result;
    const std::unique_ptr<cadhost::Drawing> drawing = cadhost::readDxf(bytes, &result);
    ASSERT_TRUE(drawing) << result.message.toStdString();
    EXPECT_TRUE(result.skippedTypes.isEmpty()) << result.skippedTypes.join(',').toStdString();
    const cadhost::Block& space = drawing->modelSpace();
    QStringList types;
    for (int i = 0; i < space.count(); ++i)
        types << cadhost::dxfTypeName(space.at(i).kind());
    ASSERT_EQ(types, GetParam().types);
    // The writer names the entity of each record, in the order a merge makes them.
    ASSERT_EQ(elements.size(), std::size_t(space.count()));
    // On MicroStation the list also has the symbol's texts, as they are entities there; on AutoCAD
    // the attributes inside the INSERT are not in it.
    for (int i = 0; i < space.count(); ++i)
        EXPECT_EQ(elements[std::size_t(i)]->Handle,
                  cadhost::handleText(space.at(i).handle))
            << i;

    const auto& fence = space.at(1).data<cadhost::PolylineData>();
    ASSERT_EQ(fence.vertices.size(), 3u);
    EXPECT_DOUBLE_EQ(fence.vertices[0].bulge, 0.5);
    EXPECT_DOUBLE_EQ(fence.vertices[1].bulge, -0.25);

    const auto& bend = space.at(space.count() - 1).data<cadhost::ArcData>();
    EXPECT_NEAR(bend.startAngle, std::numbers::pi / 6, 1e-6);
    EXPECT_NEAR(bend.endAngle, std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(space.at(space.count() - 1).normal.z, 1.0);

    const cadhost::XData* outline = space.at(0).findXData(QStringLiteral("OVRA"));
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->items.size(), 2u);
    EXPECT_EQ(outline->items[1].code, 1005);
    EXPECT_EQ(cadhost::groupText(outline->items[1].value), member(5).Handle);

    // The texts keep their angles, counter-clockwise in the drawing.
    const cadhost::Entity& label = space.at(space.count() - 5);
    ASSERT_NE(label.textData(), nullptr);
    EXPECT_NEAR(label.textData()->rotation, std::numbers::pi / 6, 1e-6);
    // The last five entities are the same members for both kinds, so counting from the end works
    // for either: the masked text is at index 11 - 4 = 7 on AutoCAD and 13 - 4 = 9 on
    // MicroStation.
    const cadhost::Entity& masked = space.at(space.count() - 4);
    const double maskedRotation = masked.kind() == cadhost::EntityKind::MText
                                      ? masked.data<cadhost::MTextData>().rotation
                                      : masked.textData()->rotation;
    // remainder gives the difference nearest to zero, so -pi / 2 and 3 pi / 2 count as equal:
    // their difference of -2 pi leaves 0.
    EXPECT_NEAR(std::remainder(maskedRotation - 3 * std::numbers::pi / 2, 2 * std::numbers::pi), 0, 1e-6);

    const auto& sign = space.at(4).data<cadhost::InsertData>();
    EXPECT_EQ(sign.block, QStringLiteral("ZNAK"));
    EXPECT_NEAR(sign.rotation, 3 * std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(sign.attributes.size(), GetParam().cadKind == CadKind::Ustn ? 0u : 2u);
}

// The names become part of the test names, where GoogleTest takes letters, digits and underscores.
// On MicroStation the symbol's texts stand alone, the masked text is a TEXT, and the outline and
// the leaders are POLYLINE records.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DxfFileWriterTest,
    ::testing::Values(
        KindCase{"AutoCad", CadKind::Acad,
                 {"LWPOLYLINE", "LWPOLYLINE", "MLINE", "POINT", "INSERT", "LWPOLYLINE", "TEXT",
                  "MTEXT", "LWPOLYLINE", "CIRCLE", "ARC"}},
        KindCase{"MicroStation", CadKind::Ustn,
                 {"POLYLINE", "LWPOLYLINE", "MLINE", "POINT", "INSERT", "TEXT", "TEXT",
                  "POLYLINE", "TEXT", "TEXT", "POLYLINE", "CIRCLE", "ARC"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
