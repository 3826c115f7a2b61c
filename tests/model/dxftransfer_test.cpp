/*
 * Writes models with awkward content and follows it to its destinations: write saves the DXF file
 * and returns its bytes, readBack and ezdxfReadBack read it again, and joinedXData and valuesOf
 * take out what is compared. The write also changes the model, with blanks for line breaks and
 * accepted names for refused ones, so some tests check the model as well. The ezdxf checks run
 * where Python has that library; the others do not depend on it.
 */
#include "modelbuilders.h"

#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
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

using namespace modeltest;

// What a model written as DXF becomes in the CAD that merges it and in an outside reader.
namespace {

// The path is good only while the QTemporaryDir given to write lives; the bytes do not depend on
// it.
struct Written
{
    QByteArray bytes;
    DxfWriteResult result;
    QString path;
};

// The counter restarts so that handles do not depend on earlier tests. EXPECT is used because
// ASSERT cannot stand in a function that returns a value.
Written write(CmEntities& model, const QTemporaryDir& dir, int cadKind = CadKind::Acad)
{
    DxfHandleCounter = 100;
    Written w;
    w.path = dir.filePath(QStringLiteral("model.dxf"));
    w.result = WriteDxfFile(model, w.path, {cadKind, QStringLiteral("Standard")});
    EXPECT_TRUE(w.result.ok) << w.result.message.toStdString();
    QFile file(w.path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    w.bytes = file.readAll();
    return w;
}

// The result is null when reading fails, so callers assert it before use.
std::unique_ptr<cadhost::Drawing> readBack(const Written& w)
{
    cadhost::DxfResult result;
    std::unique_ptr<cadhost::Drawing> drawing = cadhost::readDxf(w.bytes, &result);
    EXPECT_TRUE(drawing) << result.message.toStdString();
    return drawing;
}

QJsonObject ezdxfReadBack(const QString& path)
{
    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("model/ezdxf_readback.py"), {path}, &output), 0)
        << output.toStdString();
    return QJsonDocument::fromJson(output.toUtf8()).object();
}

// Long strings and handles are cut into several items; joining them in order, whatever their code,
// gives the string back. An entity without OVRA data gives an empty string.
QString joinedXData(const cadhost::Entity& e)
{
    const cadhost::XData* xdata = e.findXData(QStringLiteral("OVRA"));
    QString text;
    if (xdata)
        for (const auto& item : xdata->items)
            text += cadhost::groupText(item.value);
    return text;
}

// The value lines of a group code in the file.
QList<QByteArray> valuesOf(const QByteArray& bytes, const QByteArray& code)
{
    const QList<QByteArray> lines = bytes.split('\n');
    QList<QByteArray> values;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2)
        if (lines[i].trimmed() == code)
            values << lines[i + 1].chopped(1);
    return values;
}

} // namespace

TEST(DxfTransfer, CharactersTheCodePageLacksReachTheCadAsTheyAre)
{
    const QString beetle = QString::fromUtf8("Жук");
    // With opis= in front this makes 305 characters, more than one piece of 240 bytes can hold, so
    // the string has to be cut and must come back with no letter damaged at a seam.
    const QString long_ = QString::fromUtf8("Ж").repeated(300);
    auto model = groupOf(onLayer(text(beetle, 0, 0), QString::fromUtf8("Жуки")),
                         onLayer(text(QStringLiteral("b"), 0, 0), QString::fromUtf8("Жабы")),
                         onLayer(symbol(QString::fromUtf8("Знак"), 1, 1), QStringLiteral("0")));
    model->GetEntity(0)->XDataString = QStringLiteral("opis=") + beetle;
    model->GetEntity(1)->XDataString = QStringLiteral("opis=") + long_;
    const QTemporaryDir dir;
    const Written w = write(*model, dir);

    for (const QByteArray& piece : valuesOf(w.bytes, "1000"))
        EXPECT_LE(piece.size(), 240) << "a piece of extended data as the file holds it";
    const auto drawing = readBack(w);
    ASSERT_TRUE(drawing);
    const cadhost::Block& space = drawing->modelSpace();
    ASSERT_EQ(space.count(), 3);
    EXPECT_EQ(space.at(0).textData()->text, beetle);
    EXPECT_EQ(space.at(0).layer, QString::fromUtf8("Жуки"));
    EXPECT_EQ(space.at(1).layer, QString::fromUtf8("Жабы")) << "two layers, not one \"????\"";
    EXPECT_EQ(joinedXData(space.at(0)), QStringLiteral("opis=") + beetle);
    EXPECT_EQ(joinedXData(space.at(1)), QStringLiteral("opis=") + long_);
    EXPECT_EQ(space.at(2).data<cadhost::InsertData>().block, QString::fromUtf8("Знак"));

    // Skipping ends the test, so this stands after the checks that need no Python.
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const QJsonObject file = ezdxfReadBack(w.path);
    EXPECT_TRUE(file[QStringLiteral("layers")].toArray().contains(QString::fromUtf8("Жабы")));
    EXPECT_EQ(file[QStringLiteral("entities")].toArray()[0][QStringLiteral("text")].toString(),
              beetle);
}

TEST(DxfTransfer, ALineBreakInAnAttributeStringIsTheBlankTheDrawingHolds)
{
    // A group's value is one line of the file: the model must hold what the drawing got, or the
    // next comparison of the two sees a change nobody made.
    auto model = groupOf(text(QStringLiteral("a"), 0, 0), text(QStringLiteral("b"), 0, 0),
                         text(QStringLiteral("c"), 0, 0));
    // CR and LF become one blank each: two for the CR LF here, one for the lone CR below.
    model->GetEntity(0)->XDataString = QStringLiteral("opis=x\r\ny;KOD=A");
    model->GetEntity(1)->XDataString = QStringLiteral("opis=x\ry;LINK=1F");
    // 244 characters precede the break, so it lies beyond a first piece of at most 240.
    model->GetEntity(2)->XDataString = QStringLiteral("opis=") + QStringLiteral("w").repeated(239) + u'\n' + u'z';
    const QTemporaryDir dir;
    const Written w = write(*model, dir);
    const auto drawing = readBack(w);
    ASSERT_TRUE(drawing);
    const cadhost::Block& space = drawing->modelSpace();
    ASSERT_EQ(space.count(), 3);
    const QString expected[] = {QStringLiteral("opis=x  y;KOD=A"), QStringLiteral("opis=x y;LINK=1F"),
                                QStringLiteral("opis=") + QStringLiteral("w").repeated(239) + QStringLiteral(" z")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(joinedXData(space.at(i)), expected[i]) << i;
        EXPECT_EQ(model->GetEntity(i)->XDataString, expected[i]) << i;
    }
}

TEST(DxfTransfer, NamesTheCadWouldRefuseBecomeTheNamesItMakes)
{
    const QString longName = QStringLiteral("W").repeated(300);
    // The write puts the accepted names into the model, so each kind gets a model of its own: a
    // second write of the same one would find nothing left to rename.
    for (const int kind : {CadKind::Acad, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        auto line = polyline({{0, 0, 0}, {1, 1, 0}});
        line->Layer = QStringLiteral("sieć: gaz/woda");
        line->LineStyle = QStringLiteral("kreska*2");
        auto sign = symbol(QStringLiteral("ZN<1>|\"a\"=`b`?;\\"), 1, 1);
        sign->Layer = longName;
        auto model = groupOf(std::move(line), std::move(sign));
        const QTemporaryDir dir;
        const Written w = write(*model, dir, kind);

        // The four are the two layers, the line style and the symbol's name. A refused character
        // becomes one underscore, so the three in a row after ZN<1 give three, and a name is cut
        // to 255 characters.
        EXPECT_EQ(w.result.renamed.size(), 4) << w.result.renamed.join(" | ").toStdString();
        EXPECT_EQ(model->GetEntity(0)->Layer, QStringLiteral("sieć_ gaz_woda"));
        EXPECT_EQ(static_cast<CmPolylineEntity*>(model->GetEntity(0))->LineStyle,
                  QStringLiteral("kreska_2"));
        EXPECT_EQ(static_cast<CmSymbolEntity*>(model->GetEntity(1))->SymbolName,
                  QStringLiteral("ZN_1___a___b____"));
        EXPECT_EQ(model->GetEntity(1)->Layer, longName.left(255));
        // Not GTEST_SKIP, which would leave the test before the second CAD kind had its turn.
        if (pythonWithEzdxf().isEmpty())
            continue;
        const QJsonObject file = ezdxfReadBack(w.path);
        EXPECT_EQ(file[QStringLiteral("errors")].toArray(), QJsonArray())
            << QJsonDocument(file[QStringLiteral("errors")].toArray()).toJson().toStdString();
        EXPECT_EQ(file[QStringLiteral("entities")].toArray().size(), 2);
    }
}

TEST(DxfTransfer, PolylinesKeepTheirHeights)
{
    // An LWPOLYLINE has a single elevation. Equal heights fit it; unequal ones need a 3D polyline,
    // which has no bulges. With zero bulges the heights win, as in straightArcs; with a bulge of
    // 0.5 the arc wins and the second height, 5, becomes 4.
    auto level = polyline({{0, 0, 7.5}, {10, 0, 7.5}, {10, 10, 7.5}});
    auto slope = polyline({{0, 0, 1}, {10, 0, 2}, {10, 10, 3}});
    auto straightArcs = polyarc({{{0, 0, 1}, 0}, {{10, 0, 2}, 0}});
    auto bent = polyarc({{{0, 0, 4}, 0.5}, {{10, 0, 5}, 0}});
    auto model = groupOf(std::move(level), std::move(slope), std::move(straightArcs),
                         std::move(bent));
    const QTemporaryDir dir;
    const auto drawing = readBack(write(*model, dir));
    ASSERT_TRUE(drawing);
    const cadhost::Block& space = drawing->modelSpace();
    ASSERT_EQ(space.count(), 4);
    const struct
    {
        cadhost::EntityKind kind;
        std::vector<double> heights;
    } expected[] = {
        {cadhost::EntityKind::LwPolyline, {7.5, 7.5, 7.5}},
        {cadhost::EntityKind::Polyline3d, {1, 2, 3}},
        {cadhost::EntityKind::Polyline3d, {1, 2}},
        {cadhost::EntityKind::LwPolyline, {4, 4}}, // one elevation, that of its start
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(space.at(i).kind(), expected[i].kind);
        std::vector<double> heights;
        for (const auto& v : space.at(i).data<cadhost::PolylineData>().vertices)
            heights.push_back(v.point.z);
        EXPECT_EQ(heights, expected[i].heights);
    }
    EXPECT_DOUBLE_EQ(space.at(3).data<cadhost::PolylineData>().vertices[0].bulge, 0.5);
}

TEST(DxfTransfer, ALongMaskedTextAndABareAttributeTagArriveWhole)
{
    QString words;
    // Backslashes and braces are format codes in an MTEXT, and \P starts a new paragraph, so
    // C:\Plan would be torn in two if it were written as it stands.
    for (int i = 0; words.size() < 3000; ++i)
        words += QStringLiteral("C:\\Plan\\%1 {a} ").arg(i);
    auto masked = text(words, 5, 5);
    masked->mask = true;
    auto sign = symbol(QStringLiteral("ZNAK"), 1, 1);
    auto& number = sign->Attributes.Add<CmTextEntity>();
    number.Text = QStringLiteral("12");
    number.XDataString = QStringLiteral("NR"); // as read from a drawing: the tag alone
    auto model = groupOf(std::move(masked), std::move(sign));
    const QTemporaryDir dir;
    const Written w = write(*model, dir);

    qsizetype pieces = 0;
    // Group 3 holds the pieces of a long MTEXT and group 1 the rest. Other records use group 3
    // too, so the pieces are told by their size. 3000 characters make 12 pieces of 250.
    for (const QByteArray& piece : valuesOf(w.bytes, "3"))
        pieces += piece.size() == 250;
    EXPECT_GE(pieces, 12) << "pieces of 250 characters before the last";
    for (const QByteArray& last : valuesOf(w.bytes, "1"))
        EXPECT_LE(last.size(), 250);
    const auto drawing = readBack(w);
    ASSERT_TRUE(drawing);
    const auto& m = drawing->modelSpace().at(0).data<cadhost::MTextData>();
    EXPECT_EQ(m.lines(), QStringList{words}) << "the characters as they are, no format codes";
    const auto& insert = drawing->modelSpace().at(1).data<cadhost::InsertData>();
    ASSERT_EQ(insert.attributes.size(), 1u);
    EXPECT_EQ(insert.attributes[0].data<cadhost::AttributeData>().tag, QStringLiteral("NR"));
}
