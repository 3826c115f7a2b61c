/*
 * Writes small models to DXF text in memory and compares single groups with the exact text
 * expected. DxfFileBytes gives the bytes, recordsOf cuts one section of them into records and
 * valueOf picks a group out of a record; entitiesOf joins the first two steps for ENTITIES. The
 * handle counter is shared state and is set to 100 before a write, so that handles repeat from one
 * write to the next. A write also gives the model new handles and rewrites its attribute strings,
 * which some tests check afterwards.
 */
#include "modelbuilders.h"

#include "cadbridge/state/cadkinds.h"
#include "model/dxffilewriter.h"
#include "model/transferstate.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <numbers>

using namespace modeltest;

namespace {

constexpr double pi = std::numbers::pi;

// One record of a DXF text: its groups as "code|value", the code with its padding.
using Record = QStringList;

// The records of a section of the file, each starting at its group 0.
QList<Record> recordsOf(const QByteArray& bytes, const QString& section)
{
    // The text ends with a line end, so the split leaves an empty last item without a partner,
    // which the i + 1 bound passes over.
    const QStringList lines = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    QList<Record> records;
    bool inside = false;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        const QString code = lines[i];
        const QString value = lines[i + 1];
        // A section's name is the group 2 right after its SECTION record, hence the test for a
        // record of one group: a group 2 later in a LAYER or BLOCK record is a plain value.
        if (code.trimmed() == u"2" && !records.isEmpty() && records.last().size() == 1 &&
            records.last()[0].endsWith(u"|SECTION")) {
            inside = value == section;
            records.removeLast();
            continue;
        }
        // ENDSEC clears the flag before its own record is judged, so it is dropped like the
        // records outside the section. A SECTION record is kept for one step even there, because
        // the name that follows needs it as the last record.
        if (code.trimmed() == u"0") {
            if (value == u"ENDSEC")
                inside = false;
            records.append({code + u'|' + value});
            if (!inside && value != u"SECTION")
                records.removeLast();
            continue;
        }
        if (inside && !records.isEmpty())
            records.last() << code + u'|' + value;
    }
    return records;
}

QList<Record> entitiesOf(CmEntities& model, int cadKind)
{
    DxfHandleCounter = 100;
    return recordsOf(DxfFileBytes(model, {cadKind, QStringLiteral("Standard")}),
                     QStringLiteral("ENTITIES"));
}

QString valueOf(const Record& record, const QString& code)
{
    for (const QString& group : record)
        if (group.section(u'|', 0, 0) == code)
            return group.section(u'|', 1);
    return QStringLiteral("<none>");
}

TEST(DxfEntityRecords, MaskedTextIsAnMTextOnTheAutoCadFamilyAndMarkedOnMicroStation)
{
    auto model = groupOf(text(QStringLiteral("Maska"), 1, 2));
    auto& masked = *ExactlyAs<CmTextEntity>(model->GetEntity(0));
    masked.mask = true;
    masked.alignment = 8;

    const QList<Record> acad = entitiesOf(*model, CadKind::Acad);
    ASSERT_EQ(acad.size(), 1);
    EXPECT_EQ(acad[0][0], "  0|MTEXT");
    EXPECT_EQ(valueOf(acad[0], QStringLiteral(" 71")), "     7");
    EXPECT_TRUE(acad[0].join(u'\n').endsWith(
        " 90|        3\n 63|     9\n421| 13158600\n 45|1.07\n441|        0"))
        << acad[0].join(u'\n').toStdString();

    // A TEXT has no background of its own, so the mask travels as a prefix of the text. Alignment
    // 8, which gave 7 in group 71, gives 1 in group 73.
    const QList<Record> ustn = entitiesOf(*model, CadKind::Ustn);
    ASSERT_EQ(ustn.size(), 1);
    EXPECT_EQ(ustn[0][0], "  0|TEXT");
    EXPECT_EQ(valueOf(ustn[0], QStringLiteral(" 1")), "#MASK#Maska");
    EXPECT_EQ(valueOf(ustn[0], QStringLiteral(" 73")), "     1");
}

TEST(DxfEntityRecords, RotationsAreCounterClockwiseDegreesAndZeroWritesNone)
{
    auto model = groupOf(symbol(QStringLiteral("ZNAK"), 0, 0), text(QStringLiteral("T"), 0, 0),
                         symbol(QStringLiteral("ZNAK"), 1, 1));
    // The model turns clockwise in radians, the file counter-clockwise in degrees: pi / 2 becomes
    // 360 - 90 = 270 and -pi / 4 becomes 45. The third entity keeps the rotation it was built
    // with.
    ExactlyAs<CmSymbolEntity>(model->GetEntity(0))->rotation = pi / 2;
    ExactlyAs<CmTextEntity>(model->GetEntity(1))->rotation = -pi / 4;
    const QList<Record> records = entitiesOf(*model, CadKind::Acad);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(valueOf(records[0], QStringLiteral(" 50")), "270.00000000");
    EXPECT_EQ(valueOf(records[1], QStringLiteral(" 50")), "45.00000000");
    EXPECT_EQ(valueOf(records[2], QStringLiteral(" 50")), "<none>");
}

TEST(DxfEntityRecords, ArcRunsFromItsStartOverItsSweep)
{
    struct Case
    {
        double start, sweep;
        const char* from;
        const char* to;
    };
    // DXF draws an arc counter-clockwise from group 50 to group 51. Start pi / 6 and sweep pi / 3
    // give 30 and 30 + 60 = 90; a start of -pi / 2 is brought into range as 270. Unlike a
    // rotation, the angles do not change sign.
    const Case cases[] = {
        {0, pi / 2, "0.00000", "90.00000"},
        {pi / 6, pi / 3, "30.00000", "90.00000"},
        {-pi / 2, pi, "270.00000", "90.00000"},
        {pi, -pi / 2, "90.00000", "180.00000"}, // clockwise: the same arc counter-clockwise
    };
    for (const Case& c : cases) {
        auto model = groupOf(arc(0, 0, 1, c.start, c.sweep));
        const QList<Record> records = entitiesOf(*model, CadKind::Acad);
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(valueOf(records[0], QStringLiteral(" 50")), c.from) << c.start << " " << c.sweep;
        EXPECT_EQ(valueOf(records[0], QStringLiteral(" 51")), c.to) << c.start << " " << c.sweep;
    }
}

TEST(DxfEntityRecords, MultilineDirectionsCloseOnTheFirstVertex)
{
    auto model = groupOf(polyline({{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    ExactlyAs<CmPolylineEntity>(model->GetEntity(0))->LineStyle = QStringLiteral("#0MUR");
    const QList<Record> records = entitiesOf(*model, CadKind::Acad);
    ASSERT_EQ(records.size(), 1);
    const Record& mline = records[0];
    EXPECT_EQ(valueOf(mline, QStringLiteral("  2")), "MUR");
    EXPECT_EQ(valueOf(mline, QStringLiteral(" 70")), "     0");
    EXPECT_EQ(mline.filter(QStringLiteral(" 11|")).size(), 3);
    // filter keeps the order, so item i belongs to vertex i: the first points along (1, 0), the
    // second along (0, 1). The last is (-10, -5) divided by its length of about 11.18.
    const QStringList directionsX = mline.filter(QStringLiteral(" 12|"));
    const QStringList directionsY = mline.filter(QStringLiteral(" 22|"));
    ASSERT_EQ(directionsX.size(), 3);
    EXPECT_EQ(directionsX[0], " 12|1.00000000");
    EXPECT_EQ(directionsY[1], " 22|1.00000000");
    // From (10, 5) back to (0, 0).
    EXPECT_EQ(directionsX[2], " 12|-0.89442719");
    EXPECT_EQ(directionsY[2], " 22|-0.44721360");
}

TEST(DxfEntityRecords, HandleItemsNamingNoMember)
{
    // These are old handles, which the write replaces. 2B belongs to the second member, so the
    // link must follow it to its new handle; 3C belongs to no member and stays as it is.
    auto model = groupOf(withHandle(polyline({{0, 0, 0}, {1, 0, 0}}), QStringLiteral("2A")),
                         withHandle(polyline({{0, 0, 0}, {1, 1, 0}}), QStringLiteral("2B")));
    auto& first = *model->GetEntity(0);
    // A member, a hexadecimal handle of the drawing, and a link that is no handle at all.
    first.XDataString = QStringLiteral("a=1;LINK=2B;TEXT=3C;->=xyz");
    const QList<Record> records = entitiesOf(*model, CadKind::Acad);
    ASSERT_EQ(records.size(), 2);
    // Handles go into groups 1005 of their own, which cuts the string around them. xyz is not
    // hexadecimal, so it stays in a group 1000, though apart from its key.
    const QStringList xdata = records[0].mid(records[0].indexOf(QStringLiteral("1001|OVRA")));
    EXPECT_EQ(xdata, (QStringList{"1001|OVRA", "1000|a=1;LINK=", "1005|" + model->GetEntity(1)->Handle,
                                  "1000|;TEXT=", "1005|3C", "1000|;->=", "1000|xyz"}));
    EXPECT_EQ(first.XDataString,
              "a=1;LINK=" + model->GetEntity(1)->Handle + ";TEXT=3C;->=xyz");
}

// The writer's own links name handles of the file; an old handle of the model that happens to
// be the same text must not turn them into links to another member.
TEST(DxfEntityRecords, LinksToAttributeTextsKeepTheirHandlesWhenAnOldHandleIsTheSame)
{
    // AL=nr ties the text to the item nr of its symbol, and the write turns nr=7 into a
    // $texthandle link to that text. The polyline is there to bring in the old handle.
    auto build = [](const QString& oldHandle) {
        auto model = groupOf(symbol(QStringLiteral("ZNAK"), 0, 0),
                             withHandle(polyline({{0, 0, 0}, {1, 0, 0}}), oldHandle));
        auto& sign = *ExactlyAs<CmSymbolEntity>(model->GetEntity(0));
        sign.XDataString = QStringLiteral("nr=7");
        auto& number = sign.Attributes.Add<CmTextEntity>();
        number.Text = QStringLiteral("7");
        number.XDataString = QStringLiteral("AT=NR;AL=nr");
        return model;
    };
    auto first = build(QStringLiteral("1"));
    entitiesOf(*first, CadKind::Ustn);
    const QString attributeHandle =
        ExactlyAs<CmSymbolEntity>(first->GetEntity(0))->Attributes.GetEntity(0)->Handle;

    // The first write served to learn which handle the attribute text gets. With the counter back
    // at 100 this model's text gets the same one, which is now also the polyline's old handle; the
    // ASSERT below makes sure that the clash really happens.
    auto model = build(attributeHandle);
    const QList<Record> records = entitiesOf(*model, CadKind::Ustn);
    const auto& sign = *ExactlyAs<CmSymbolEntity>(model->GetEntity(0));
    ASSERT_EQ(sign.Attributes.GetEntity(0)->Handle, attributeHandle);
    EXPECT_EQ(sign.XDataString, "nr=$texthandle[" + attributeHandle + ",\"7\"]");
    ASSERT_GE(records.size(), 2);
    EXPECT_EQ(records[1][0], "  0|TEXT");
    EXPECT_TRUE(records[1].contains("1005|" + sign.Handle)) << records[1].join(u'\n').toStdString();
}

TEST(DxfEntityRecords, LineBreaksInValuesDoNotEndTheirGroup)
{
    // A raw break would spread a value over two lines and shift the code and value pairs after it.
    // CR and LF become one blank each, so CR LF gives two.
    auto model = groupOf(text(QStringLiteral("dwie\r\nlinie"), 0, 0));
    model->GetEntity(0)->XDataString = QStringLiteral("opis=a\nb");
    const QList<Record> records = entitiesOf(*model, CadKind::Acad);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(valueOf(records[0], QStringLiteral(" 1")), "dwie  linie");
    EXPECT_EQ(valueOf(records[0], QStringLiteral("1000")), "opis=a b");
}

TEST(DxfFileWriter, EmptyModelGivesACompleteFile)
{
    CmEntities model;
    DxfHandleCounter = 100;
    const QByteArray bytes = DxfFileBytes(model, {CadKind::Acad, QStringLiteral("Standard")});
    EXPECT_TRUE(bytes.startsWith("  0\r\nSECTION\r\n  2\r\nHEADER\r\n"));
    EXPECT_TRUE(bytes.endsWith("  0\r\nENDSEC\r\n  0\r\nEOF\r\n"));
    const QList<Record> tables = recordsOf(bytes, QStringLiteral("TABLES"));
    QStringList names;
    // Entries are told by their group 0; a TABLE record carries LTYPE or LAYER in its group 2 and
    // does not match.
    for (const Record& r : tables)
        if (r[0].endsWith(u"|LTYPE") || r[0].endsWith(u"|LAYER"))
            names << r[0].section(u'|', 1) + u' ' + valueOf(r, QStringLiteral("  2"));
    EXPECT_EQ(names, (QStringList{"LTYPE CONTINUOUS", "LTYPE BYLAYER", "LTYPE BYBLOCK",
                                  "LAYER 0"}));
    EXPECT_TRUE(recordsOf(bytes, QStringLiteral("ENTITIES")).isEmpty());
    QStringList blocks;
    for (const Record& r : recordsOf(bytes, QStringLiteral("BLOCKS")))
        blocks << r[0];
    EXPECT_EQ(blocks, (QStringList{"  0|BLOCK", "  0|ENDBLK", "  0|BLOCK", "  0|ENDBLK"}));
    QStringList styles;
    for (const Record& r : recordsOf(bytes, QStringLiteral("OBJECTS")))
        if (r[0].endsWith(u"|MLINESTYLE"))
            styles << valueOf(r, QStringLiteral("  2"));
    EXPECT_EQ(styles, QStringList{"Standard"});
}

TEST(DxfFileWriter, TablesListEachNameOnce)
{
    struct Case
    {
        const char* name;
        int cadKind;
        QStringList lineStyles;
        QStringList lineTypes; // beyond CONTINUOUS, BYLAYER and BYBLOCK
    };
    // Names that differ in case are one entry, under the spelling met first. 0, -1, -2 and the
    // empty style add no entry on AutoCAD, while on MicroStation the numbers are names like
    // others.
    const Case cases[] = {
        {"case", CadKind::Acad, {"Kreska", "KRESKA"}, {"Kreska"}},
        {"numbers", CadKind::Acad, {"0", "-1", "-2", ""}, {}},
        {"numbers on MicroStation", CadKind::Ustn, {"0", "-1", "-2"}, {"0", "-1", "-2"}},
    };
    for (const Case& c : cases) {
        CmEntities model;
        for (const QString& style : c.lineStyles) {
            auto& line = model.Add<CmPolylineEntity>();
            line.AddVertex(0, 0, 0);
            line.LineStyle = style;
            model.Add<CmSymbolEntity>().SymbolName = QStringLiteral("Znak");
        }
        model.Add<CmSymbolEntity>().SymbolName = QStringLiteral("ZNAK");
        DxfHandleCounter = 100;
        const QByteArray bytes = DxfFileBytes(model, {c.cadKind, QStringLiteral("Standard")});
        QStringList lineTypes;
        QStringList blockRecords;
        for (const Record& r : recordsOf(bytes, QStringLiteral("TABLES"))) {
            if (r[0].endsWith(u"|LTYPE"))
                lineTypes << valueOf(r, QStringLiteral("  2"));
            if (r[0].endsWith(u"|BLOCK_RECORD"))
                blockRecords << valueOf(r, QStringLiteral("  2"));
        }
        EXPECT_EQ(lineTypes, QStringList({"CONTINUOUS", "BYLAYER", "BYBLOCK"}) + c.lineTypes)
            << c.name;
        EXPECT_EQ(blockRecords, (QStringList{"*Model_Space", "*Paper_Space", "Znak"})) << c.name;
    }
}

} // namespace
