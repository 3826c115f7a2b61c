/*
 * Fills a drawing with fixed content that uses values unlike the defaults, so that a lost or
 * swapped field shows up. Layers, line types, styles and the application name come first, then the
 * entities that refer to them by name, then blocks, a group and drawing variables. Handles
 * returned by add() tie the parts together: the line's handle goes into another entity's extended
 * data, and the line and the insert form the group.
 */
#include "sampledrawing.h"

#include <numbers>

using namespace cadhost;

void fillSampleDrawing(Drawing& d)
{
    Layer roads;
    roads.name = QStringLiteral("DROGI");
    roads.color = 3;
    roads.lineweight = 35;
    d.addLayer(roads);
    Layer hidden;
    // Spaces and Polish letters in the name test its encoding, and off and frozen are set together
    // as two separate flags.
    hidden.name = QStringLiteral("Ukryta warstwa ąę");
    hidden.on = false;
    hidden.frozen = true;
    d.addLayer(hidden);
    Linetype dashed;
    dashed.name = QStringLiteral("DASHED");
    dashed.description = QStringLiteral("__ __ __");
    dashed.pattern = {0.5, -0.25};
    d.addLinetype(dashed);
    TextStyle style;
    style.name = QStringLiteral("Opisy");
    style.font = QStringLiteral("arial.ttf");
    style.widthFactor = 0.8;
    d.addTextStyle(style);
    d.registerApplication(QStringLiteral("OVRA"));

    Entity line = Entity::line({0, 0, 0}, {100, 50, 0});
    line.layer = QStringLiteral("DROGI");
    line.color = 1;
    line.lineweight = 50;
    line.linetype = QStringLiteral("DASHED");
    // The handle exists only once the line is added, so the line has to come before the extended
    // data and the group that name it.
    const Handle lineHandle = d.add(line);

    Entity lw =
        Entity::polyline(EntityKind::LwPolyline, {{10, 10, 0}, {20, 10, 0}, {20, 20, 0}}, true);
    // A bulge is the tangent of a quarter of the arc's angle, so 0.5 bends the first segment into
    // an arc of about 106 degrees.
    lw.data<PolylineData>().vertices[0].bulge = 0.5;
    lw.data<PolylineData>().elevation = 2.5;
    // The order of the items carries meaning: read in turn they form one text, kod=A;LINK=, then
    // the line's handle, then ;opis=zażółć.
    lw.setXData(QStringLiteral("OVRA"), {{1000, QStringLiteral("kod=A;LINK=")},
                                         {1005, handleText(lineHandle)},
                                         {1000, QStringLiteral(";opis=zażółć")}});
    d.add(lw);

    d.add(Entity::polyline(EntityKind::Polyline3d, {{0, 0, 1}, {5, 5, 2}, {9, 1, 3}}));
    Entity old2d =
        Entity::polyline(EntityKind::Polyline2d, {{30, 30, 0}, {40, 30, 0}, {40, 40, 0}});
    // A bulge of -1 is a half circle, and the minus sign makes it run clockwise from the second
    // vertex to the third.
    old2d.data<PolylineData>().vertices[1].bulge = -1.0;
    d.add(old2d);

    Entity mline(EntityKind::MLine);
    mline.data<MLineData>().vertices = {{50, 0, 0}, {60, 0, 0}, {60, 10, 0}};
    mline.data<MLineData>().justification = 2;
    d.add(mline);

    d.add(Entity::point({70, 70, 5}));
    d.add(Entity::circle({80, 20, 0}, 7.5));
    // Angles are in radians, so this is a quarter circle from 0 to 90 degrees.
    d.add(Entity::arc({80, 50, 0}, 5, 0.0, std::numbers::pi / 2));
    Entity ellipse(EntityKind::Ellipse);
    ellipse.data<EllipseData>() = {{90, 90, 0}, {10, 0, 0}, 0.5, 0.0, std::numbers::pi};
    d.add(ellipse);
    Entity spline(EntityKind::Spline);
    auto& s = spline.data<SplineData>();
    s.degree = 3;
    s.controlPoints = {{0, 60, 0}, {10, 70, 0}, {20, 60, 0}, {30, 70, 0}};
    // A spline needs as many knots as control points plus degree plus one, here 4 + 3 + 1 = 8.
    // Repeating each end value four times makes the curve start and end on its outer control
    // points.
    s.knots = {0, 0, 0, 0, 1, 1, 1, 1};
    d.add(spline);

    Entity text = Entity::text(QStringLiteral("Łódź 12"), {5, 95, 0}, 2.5);
    auto& t = text.data<TextData>();
    t.horizontal = 1;
    t.vertical = 2;
    // The alignment point differs from the insertion point, so a round trip that mixes them up or
    // drops one is noticed.
    t.alignmentPoint = {8, 96, 0};
    t.rotation = std::numbers::pi / 6;
    t.style = QStringLiteral("Opisy");
    t.widthFactor = 0.8;
    d.add(text);

    // The \P is the paragraph break of multiline text, so this is two lines.
    Entity masked = Entity::mtext(QStringLiteral("Pierwsza\\PDruga"), {40, 80, 0}, 3.0);
    auto& m = masked.data<MTextData>();
    m.attachment = 5;
    m.backgroundFlags = 3;
    m.backgroundColor = 9;
    m.backgroundTrueColor = 13158600;
    m.backgroundScale = 1.07;
    d.add(masked);

    Entity solid(EntityKind::Solid);
    // The corners go in zigzag order, the last two not swapped back: 0,-5 comes before 10,-5.
    // Listing them around the outline would give a bow tie.
    solid.data<SolidData>() = {{{0, -10, 0}, {10, -10, 0}, {0, -5, 0}, {10, -5, 0}}};
    d.add(solid);
    Entity hatch(EntityKind::Hatch);
    hatch.data<HatchData>().loops.push_back(
        {{{{20, -20, 0}}, {{30, -20, 0}, 0.3}, {{30, -10, 0}}, {{20, -10, 0}}}});
    d.add(hatch);

    // A block with a nested reference and an attribute definition.
    d.addBlock(QStringLiteral("ZNAK"), {0, 0, 0});
    // The block name sends the entity into that block and not into model space. ZNAK is defined
    // before SLUP because SLUP contains a reference to it.
    d.add(Entity::circle({0, 0, 0}, 1.0), QStringLiteral("ZNAK"));
    d.addBlock(QStringLiteral("SLUP"), {0, 0, 0});
    d.add(Entity::line({-1, 0, 0}, {1, 0, 0}), QStringLiteral("SLUP"));
    d.add(Entity::insert(QStringLiteral("ZNAK"), {0, 2, 0}, 0.5), QStringLiteral("SLUP"));
    Entity definition(EntityKind::AttributeDefinition);
    auto& def = definition.data<AttributeData>();
    def.tag = QStringLiteral("NR");
    def.prompt = QStringLiteral("Numer");
    def.text.height = 1.0;
    d.add(definition, QStringLiteral("SLUP"));

    Entity insert = Entity::insert(QStringLiteral("SLUP"), {60, 60, 0}, 2.0, std::numbers::pi / 4);
    Entity attribute(EntityKind::Attribute);
    auto& a = attribute.data<AttributeData>();
    // The tag matches the definition NR inside SLUP; the value 17 belongs to this one reference.
    a.tag = QStringLiteral("NR");
    a.text.text = QStringLiteral("17");
    a.text.position = a.text.alignmentPoint = {61, 61, 0};
    a.text.height = 1.5;
    attribute.layer = QStringLiteral("DROGI");
    // An attribute is kept inside its insert and is not added to the drawing by itself.
    insert.data<InsertData>().attributes.push_back(attribute);
    const Handle insertHandle = d.add(insert);

    EntityGroup group;
    group.name = QStringLiteral("WYPELNIENIE");
    group.description = QStringLiteral("opis grupy");
    group.members = {lineHandle, insertHandle};
    d.addGroup(group);

    // This extended data sits on the model space block itself, not on an entity in it.
    d.modifyBlock(QStringLiteral("*Model_Space"), [](Block& b) {
        b.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("model=1")}}});
    });
    // The variables cover different value types: CLAYER and CECOLOR are text, even though the
    // colour looks like a number, TEXTSIZE and LTSCALE are reals and CELWEIGHT is an integer.
    d.setVariable(QStringLiteral("CLAYER"), QStringLiteral("DROGI"));
    d.setVariable(QStringLiteral("TEXTSIZE"), 3.5);
    d.setVariable(QStringLiteral("CECOLOR"), QStringLiteral("5"));
    d.setVariable(QStringLiteral("CELWEIGHT"), qint64(25));
    d.setVariable(QStringLiteral("LTSCALE"), 2.0);
}
