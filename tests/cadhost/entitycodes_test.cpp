/*
 * Checks the conversion between drawing objects and lists of DXF group codes. entityFromGroups
 * builds an entity from a list alone, or applies a list to an existing entity passed as its third
 * argument, while entityToGroups writes an entity out as a list; running one after the other is
 * how a change by entmod is imitated. Table records are only read here, through
 * tableRecordToGroups and tableRecordNames. Every test fills its own Drawing or plain lists, so
 * the tests share no state.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/entitycodes.h"
#include "cadhost/dxf/tablecodes.h"

#include <gtest/gtest.h>

using namespace cadhost;

// Entity lists as LISP builds them: no subclass markers, integers where reals are meant,
// only the groups that matter.
TEST(EntityCodes, EntitiesFromShortLists)
{
    QString error;
    const std::optional<Entity> line = entityFromGroups({{0, QStringLiteral("LINE")},
                                                         {8, QStringLiteral("DROGI")},
                                                         {10, Point3{1, 2, 0}},
                                                         {11, Point3{3, 4, 0}},
                                                         {62, qint64(3)}},
                                                        &error);
    // ASSERT rather than EXPECT, since the lines below dereference the optional; the message
    // filled in by the conversion explains a failure.
    ASSERT_TRUE(line) << error.toStdString();
    EXPECT_EQ(line->layer, "DROGI");
    EXPECT_EQ(line->color, 3);
    EXPECT_EQ(line->data<LineData>().end, (Point3{3, 4, 0}));

    // The type name is matched without regard to case, and the integer 2 in group 40 must come out
    // as the real radius 2.0. No layer is given, and the list is still accepted.
    const std::optional<Entity> circle =
        entityFromGroups({{0, QStringLiteral("circle")}, {10, Point3{0, 0, 0}}, {40, qint64(2)}});
    ASSERT_TRUE(circle);
    EXPECT_DOUBLE_EQ(circle->data<CircleData>().radius, 2.0);

    // Order carries meaning here: 42 belongs to the vertex whose group 10 precedes it, so the
    // bulge 0.5 goes to vertex 0. Group 38 applies to all vertices, which is why a point listed
    // with z 0 is expected at z 4.
    const std::optional<Entity> lw = entityFromGroups({{0, QStringLiteral("LWPOLYLINE")},
                                                       {90, qint64(2)},
                                                       {70, qint64(1)},
                                                       {38, 4.0},
                                                       {10, Point3{0, 0, 0}, true},
                                                       {42, 0.5},
                                                       {10, Point3{5, 0, 0}, true}});
    ASSERT_TRUE(lw);
    const auto& p = lw->data<PolylineData>();
    ASSERT_EQ(p.vertices.size(), 2u);
    EXPECT_DOUBLE_EQ(p.vertices[0].bulge, 0.5);
    EXPECT_TRUE(p.closed);
    EXPECT_DOUBLE_EQ(p.vertices[1].point.z, 4.0) << "vertices lie at the elevation";

    // Bit 8 of group 70 is what makes a POLYLINE three-dimensional. A header without any vertices
    // is enough to decide the kind.
    const std::optional<Entity> threeD =
        entityFromGroups({{0, QStringLiteral("POLYLINE")}, {66, qint64(1)}, {70, qint64(8)}});
    ASSERT_TRUE(threeD);
    EXPECT_EQ(threeD->kind(), EntityKind::Polyline3d);

    struct Bad
    {
        GroupList groups;
        const char* message;
    };
    // The second list has no group 0, so its message ends right after the colon and blank where
    // the type name would stand.
    const Bad bad[] = {
        {{{0, QStringLiteral("DIMENSION")}, {10, Point3{}}}, "Nieznany rodzaj obiektu: DIMENSION"},
        {{{8, QStringLiteral("0")}}, "Nieznany rodzaj obiektu: "},
        {{{0, QStringLiteral("CIRCLE")}, {40, 1.0}}, "Obiekt CIRCLE bez punktu"},
        {{{0, QStringLiteral("INSERT")}, {10, Point3{}}}, "Wstawienie bloku bez nazwy bloku"},
    };
    for (const Bad& b : bad) {
        // Declared inside the loop so that a message left by one case cannot satisfy the next.
        QString message;
        EXPECT_FALSE(entityFromGroups(b.groups, &message));
        EXPECT_EQ(message, QString::fromUtf8(b.message));
    }
}

// entmod gives the whole list back with some groups replaced or appended; the entity keeps
// its handle, extended data and attributes.
TEST(EntityCodes, ChangingAnEntityThroughItsListKeepsWhatTheListLacks)
{
    Drawing d;
    Entity mtext = Entity::mtext(QStringLiteral("Opis"), {10, 10, 0}, 2.0);
    mtext.data<MTextData>().width = 2.0;
    mtext.setXData(QStringLiteral("OVRA"), {{1000, QStringLiteral("kod=T")}});
    const Handle h = d.add(mtext);
    GroupList list = entityToGroups(*d.entity(h), &d);
    // Replaces the width in place, 2.0 by an integer 0, which has to be read back as the real 0.0.
    for (Group& g : list) {
        if (g.code == 41) {
            g.value = qint64(0);
        }
    }
    list.insert(
        list.end(),
        {{63, qint64(9)}, {90, qint64(3)}, {421, qint64(13158600)}, {45, 1.07}, {441, qint64(0)}});
    // The stored entity is the base that supplies what the list does not hold; nullptr means no
    // error text is wanted.
    const std::optional<Entity> changed = entityFromGroups(list, nullptr, d.entity(h));
    ASSERT_TRUE(changed);
    // The assignment overwrites the whole entity, so changed itself has to carry the extended data
    // along.
    d.modify(h, [&](Entity& e) { e = *changed; });
    const Entity& e = *d.entity(h);
    EXPECT_EQ(e.handle, h);
    EXPECT_NE(e.findXData(QStringLiteral("OVRA")), nullptr);
    const auto& m = e.data<MTextData>();
    EXPECT_EQ(m.backgroundFlags, 3);
    EXPECT_EQ(m.backgroundColor, 9);
    EXPECT_EQ(m.backgroundTrueColor, 13158600);
    EXPECT_DOUBLE_EQ(m.backgroundScale, 1.07);
    EXPECT_DOUBLE_EQ(m.width, 0.0);

    d.addBlock(QStringLiteral("SLUP"));
    Entity insert = Entity::insert(QStringLiteral("SLUP"), {});
    Entity attribute(EntityKind::Attribute);
    attribute.data<AttributeData>().tag = QStringLiteral("NR");
    insert.data<InsertData>().attributes.push_back(attribute);
    const Handle ih = d.add(insert);
    GroupList insertList = entityToGroups(*d.entity(ih), &d);
    // Angles are degrees in the list and radians in the entity: 90.0 becomes pi/2.
    insertList.push_back({50, 90.0});
    const std::optional<Entity> turned = entityFromGroups(insertList, nullptr, d.entity(ih));
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned->data<InsertData>().rotation, M_PI / 2, 1e-12);
    ASSERT_EQ(turned->data<InsertData>().attributes.size(), 1u);
    EXPECT_EQ(turned->data<InsertData>().attributes[0].handle,
              d.entity(ih)->data<InsertData>().attributes[0].handle);
}

// Reads layers and blocks back as lists: names are found in any case but returned as stored, and a
// record that cannot be given yields an empty list rather than an error.
TEST(EntityCodes, TableRecordsAsLists)
{
    Drawing d;
    Layer layer;
    layer.name = QStringLiteral("DROGI");
    layer.color = 3;
    layer.on = false;
    d.addLayer(layer);
    d.addBlock(QStringLiteral("ZNAK"));
    // The second argument puts the circle into the block instead of model space, which makes it
    // the block's first entity, the one group -2 must point to.
    const Handle first = d.add(Entity::circle({}, 1), QStringLiteral("ZNAK"));

    const GroupList roads =
        tableRecordToGroups(d, QStringLiteral("layer"), QStringLiteral("drogi"));
    ASSERT_FALSE(roads.empty());
    EXPECT_EQ(groupText(findGroup(roads, 2)->value), "DROGI");
    // The sign of group 62 holds the on/off state: colour 3 on a layer switched off gives -3.
    EXPECT_EQ(groupInteger(findGroup(roads, 62)->value), -3) << "a layer that is off";
    const GroupList block = tableRecordToGroups(d, QStringLiteral("BLOCK"), QStringLiteral("ZNAK"));
    EXPECT_EQ(groupText(findGroup(block, -2)->value), handleText(first));
    EXPECT_TRUE(tableRecordToGroups(d, QStringLiteral("LAYER"), QStringLiteral("BRAK")).empty());
    EXPECT_TRUE(
        tableRecordToGroups(d, QStringLiteral("BLOCK"), QStringLiteral("*Model_Space")).empty());
    // Model space is kept out of the names as well as out of the records.
    EXPECT_EQ(tableRecordNames(d, QStringLiteral("BLOCK")), QStringList{"ZNAK"});
    // Layer 0 was not added above; a new Drawing already has it.
    EXPECT_EQ(tableRecordNames(d, QStringLiteral("LAYER")), (QStringList{"0", "DROGI"}));
}
