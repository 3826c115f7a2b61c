/*
 * Checks the drawing model that the hosts share, from handles and undo to geometry, linetype files
 * and layer names. An entity is built on its own, added to a drawing or one of its blocks, and
 * from then on reached by the handle it got there; changes go through a callback given to modify,
 * so that they can be undone and announced. Layer and block names are matched in any case but
 * stored in the spelling of their table. The geometry tests work on free entities and need a
 * drawing only to look up blocks.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/drawing/linetypefile.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <numbers>

using namespace cadhost;

TEST(Drawing, HandlesGrowAndAreNeverReused)
{
    Drawing d;
    const Handle a = d.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    const Handle b = d.add(Entity::point({2, 2, 0}));
    EXPECT_GT(b, a);
    // Handles are written as upper-case hexadecimal without a prefix, 0x2f as 2F, and read back in
    // either case.
    EXPECT_EQ(handleText(0x2f), "2F");
    EXPECT_EQ(parseHandle("2f"), Handle(0x2f));
    EXPECT_FALSE(parseHandle("xyz"));

    // An erased entity is hidden from entity() but kept, and erasedEntity() still finds it.
    ASSERT_TRUE(d.erase(b));
    EXPECT_EQ(d.entity(b), nullptr);
    ASSERT_NE(d.erasedEntity(b), nullptr);
    d.undo(1); // the erase comes back
    EXPECT_NE(d.entity(b), nullptr);
    d.undo(1); // the addition goes
    EXPECT_EQ(d.entity(b), nullptr);
    const Handle c = d.add(Entity::circle({0, 0, 0}, 1));
    // Undo takes the entity away but does not wind the handle counter back, so a handle remembered
    // by a script cannot come to mean another entity.
    EXPECT_GT(c, b) << "a handle taken back by undo is not given again";

    // Vertices, attributes and SEQENDs are objects of their own with handles.
    Entity poly = Entity::polyline(EntityKind::Polyline3d, {{0, 0, 0}, {1, 1, 1}});
    poly.data<PolylineData>().vertices[0].handle = a; // a copied handle is not taken over
    const Handle p = d.add(poly);
    const auto& vertices = d.entity(p)->data<PolylineData>().vertices;
    // The polyline gets its handle first and its vertices follow in order. As a is smaller than p,
    // this also shows that the copied handle was replaced.
    EXPECT_GT(vertices[0].handle, p);
    EXPECT_GT(vertices[1].handle, vertices[0].handle);
    const EntityRef second = d.locate(vertices[1].handle);
    EXPECT_EQ(second.entity, d.entity(p));
    // sub is the index of the vertex from zero. The SEQEND comes after the vertices, so with two
    // of them it is 2.
    EXPECT_EQ(second.sub, 1);
    EXPECT_EQ(d.locate(d.entity(p)->data<PolylineData>().seqEnd).sub, 2);
    EXPECT_FALSE(d.locate(0x99999));

    // A change keeps the vertices' handles; a new vertex, also a copied one, gets its own.
    const Handle firstVertex = vertices[0].handle;
    const Handle secondVertex = vertices[1].handle;
    d.modify(p, [](Entity& e) {
        auto& list = e.data<PolylineData>().vertices;
        // The copy goes in at index 1 and carries the handle of the first vertex, so for a moment
        // two vertices have the same one.
        list.insert(list.begin() + 1, list[0]);
    });
    const auto& changed = d.entity(p)->data<PolylineData>().vertices;
    ASSERT_EQ(changed.size(), 3u);
    EXPECT_EQ(changed[0].handle, firstVertex);
    EXPECT_EQ(changed[2].handle, secondVertex);
    // The first holder of a doubled handle keeps it and the copy gets a fresh one, newer than the
    // circle's.
    EXPECT_GT(changed[1].handle, c);
    EXPECT_EQ(d.locate(changed[1].handle).sub, 1);
    // The handle stays while the index moves: this vertex was 1 before the insert and is 2 after
    // it.
    EXPECT_EQ(d.locate(secondVertex).sub, 2);
    d.modify(p, [](Entity& e) { e.data<PolylineData>().vertices.pop_back(); });
    EXPECT_FALSE(d.locate(secondVertex)) << "a removed vertex is no object any more";
    // Takes back only the removal; the inserted vertex was a step of its own and stays, hence
    // index 2 again.
    d.undo(1);
    EXPECT_EQ(d.locate(secondVertex).sub, 2) << "undo brings it back with its handle";
}

TEST(Drawing, EntitiesKeepCreationOrderAcrossBlocks)
{
    Drawing d;
    d.addBlock(QStringLiteral("ZNAK"));
    const Handle first = d.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    // The lower-case name finds the block ZNAK, and ownerOf below answers with the table's
    // spelling.
    const Handle inBlock = d.add(Entity::circle({0, 0, 0}, 1), QStringLiteral("znak"));
    const Handle second = d.add(Entity::point({1, 1, 0}));
    EXPECT_EQ(d.add(Entity::point({}), QStringLiteral("BRAK")), 0u) << "no such block";

    EXPECT_EQ(d.modelSpace().count(), 2);
    EXPECT_EQ(d.newest()->handle, second);
    // A walk starts with 0 and ends when 0 comes back, which works because no entity has that
    // handle. It covers model space only: the circle made between the two entities lies in a block
    // and is passed over.
    EXPECT_EQ(d.next(0), first);
    EXPECT_EQ(d.next(first), second);
    EXPECT_EQ(d.next(second), 0u);
    EXPECT_EQ(d.ownerOf(inBlock)->name, "ZNAK");
    EXPECT_NE(d.entity(inBlock), nullptr) << "found by handle wherever it is";

    // An erased entity that comes back takes its old place.
    d.erase(first);
    EXPECT_EQ(d.next(0), second);
    d.unerase(first);
    EXPECT_EQ(d.modelSpace().at(0).handle, first);

    // Connected only now, so the additions and the erase above are not counted.
    QSignalSpy changed(&d, &Drawing::entityChanged);
    EXPECT_TRUE(d.modify(second, [](Entity& e) { e.layer = QStringLiteral("X"); }));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(d.entity(second)->layer, "X");
    // An unknown handle is answered with false, and the callback has nothing to work on.
    EXPECT_FALSE(d.modify(0x12345, [](Entity&) {}));
}

TEST(Drawing, UndoBackTakesEverythingSinceTheMarkBack)
{
    Drawing d;
    const Handle kept = d.add(Entity::line({0, 0, 0}, {1, 0, 0}));
    // The line above was added before the mark, so undoBack has to leave it in place, with the
    // properties it had at that moment.
    d.undoMark();
    d.add(Entity::point({1, 1, 0}));
    d.modify(kept, [](Entity& e) { e.color = 1; });
    Layer layer;
    layer.name = QStringLiteral("NOWA");
    d.addLayer(layer);
    d.modifyLayer(QStringLiteral("0"), [](Layer& l) { l.color = 5; });
    d.setVariable(QStringLiteral("CLAYER"), QStringLiteral("NOWA"));
    // Last of six steps after the mark, which between them touch entities, layers and a variable.
    // The line was recoloured and then erased, so both have to be undone, the newest first.
    d.erase(kept);

    EXPECT_TRUE(d.undoBack());
    ASSERT_NE(d.entity(kept), nullptr);
    EXPECT_EQ(d.entity(kept)->color, Colors::ByLayer);
    EXPECT_EQ(d.modelSpace().count(), 1);
    EXPECT_FALSE(d.layers().contains(QStringLiteral("NOWA")));
    EXPECT_EQ(d.layers().find(QStringLiteral("0"))->color, 7);
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("CLAYER"))), "0");

    // A group is one step; steps outside it are their own.
    d.undoBeginGroup();
    d.add(Entity::point({}));
    d.add(Entity::point({}));
    d.undoEndGroup();
    d.add(Entity::point({}));
    // The return value is the number of steps undone. The count goes from 4 to 3 with the single
    // point, then from 3 to 1 with the group of two.
    EXPECT_EQ(d.undo(1), 1);
    EXPECT_EQ(d.modelSpace().count(), 3);
    EXPECT_EQ(d.undo(1), 1);
    EXPECT_EQ(d.modelSpace().count(), 1);
    // The first undoBack used the mark up. With none left this one goes back to the empty drawing
    // and takes the line as well; after that there is nothing to undo and the answer is false.
    EXPECT_TRUE(d.undoBack()) << "without a mark everything goes";
    EXPECT_EQ(d.modelSpace().count(), 0);
    EXPECT_FALSE(d.undoBack());
}

TEST(Drawing, SystemVariablesFollowTheCadsTypeAndValueRules)
{
    Drawing d;
    // A frozen layer exists in the table but cannot be made current, which is a different refusal
    // path from a name that is not there.
    Layer frozen;
    frozen.name = QStringLiteral("ZAMROZONA");
    frozen.frozen = true;
    d.addLayer(frozen);
    Layer open;
    open.name = QStringLiteral("Drogi");
    d.addLayer(open);
    struct Case
    {
        const char* name;
        GroupValue value;
        SetVariableResult result;
        QString stored; // what reads back, when done
    };
    // The type is judged before the value: CECOLOR takes text only, so the number 256 is WrongType
    // while the text "300" is BadValue. TEXTSIZE is a real and accepts the integer 2, but OSMODE
    // is an integer and refuses 1.0. CELWEIGHT takes only certain widths, 25 but not 24. Accepted
    // values are stored in their standard form: "256" reads back as BYLAYER and "drogi" as the
    // layer's own spelling, Drogi.
    const Case cases[] = {
        {"CECOLOR", QStringLiteral("bylayer"), SetVariableResult::Done, "BYLAYER"},
        {"CECOLOR", QStringLiteral("256"), SetVariableResult::Done, "BYLAYER"},
        {"CECOLOR", QStringLiteral("0"), SetVariableResult::Done, "BYBLOCK"},
        {"CECOLOR", QStringLiteral("12"), SetVariableResult::Done, "12"},
        {"CECOLOR", qint64(256), SetVariableResult::WrongType, {}},
        {"CECOLOR", QStringLiteral("300"), SetVariableResult::BadValue, {}},
        {"CELWEIGHT", qint64(25), SetVariableResult::Done, "25"},
        {"CELWEIGHT", qint64(24), SetVariableResult::BadValue, {}},
        {"CELWEIGHT", QStringLiteral("25"), SetVariableResult::WrongType, {}},
        {"TEXTSIZE", qint64(2), SetVariableResult::Done, "2"},
        {"TEXTSIZE", QStringLiteral("2"), SetVariableResult::WrongType, {}},
        {"TEXTSIZE", 0.0, SetVariableResult::BadValue, {}},
        {"OSMODE", 1.0, SetVariableResult::WrongType, {}},
        {"CLAYER", QStringLiteral("drogi"), SetVariableResult::Done, "Drogi"},
        {"CLAYER", QStringLiteral("BRAK"), SetVariableResult::BadValue, {}},
        {"CLAYER", QStringLiteral("ZAMROZONA"), SetVariableResult::BadValue, {}},
        {"CELTYPE", QStringLiteral("BYLAYER"), SetVariableResult::Done, "ByLayer"},
        {"CELTYPE", QStringLiteral("DASHED"), SetVariableResult::BadValue, {}},
        {"CMLSTYLE", QStringLiteral("standard"), SetVariableResult::Done, "Standard"},
        {"CMLSTYLE", QStringLiteral("BRAK"), SetVariableResult::BadValue, {}},
        {"TEXTSTYLE", QStringLiteral("BRAK"), SetVariableResult::BadValue, {}},
        {"ATTREQ", qint64(2), SetVariableResult::BadValue, {}},
        {"CMDACTIVE", qint64(1), SetVariableResult::ReadOnly, {}},
        {"EXTMIN", Point3{}, SetVariableResult::ReadOnly, {}},
        {"NOSUCHVAR", qint64(1), SetVariableResult::Unknown, {}},
        {"trustedpaths", QStringLiteral("/tmp/;"), SetVariableResult::Done, "/tmp/;"},
    };
    for (const Case& c : cases) {
        const QString name = QLatin1String(c.name);
        // The cases share one drawing, so a refused value has to leave what an earlier case
        // stored: after "300" is refused, CECOLOR still reads 12. An unknown variable has no
        // value, and the empty GroupValue stands in on both sides.
        const QString before = groupText(d.variable(name).value_or(GroupValue()));
        EXPECT_EQ(d.setVariable(name, c.value), c.result)
            << c.name << " " << groupText(c.value).toStdString();
        const QString after = groupText(d.variable(name).value_or(GroupValue()));
        EXPECT_EQ(after, c.result == SetVariableResult::Done ? c.stored : before) << c.name;
    }
    // A variable that is read-only for setVariable is changed by the program through calls of its
    // own.
    d.setCommandActive(1);
    EXPECT_EQ(groupInteger(*d.variable(QStringLiteral("CMDACTIVE"))), 1);
    d.setHostVariable(QStringLiteral("acadver"), QStringLiteral("24.1s"));
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("ACADVER"))), "24.1s");
}

TEST(Drawing, DerivedVariablesFollowTheDrawing)
{
    Drawing d;
    d.setUntitledName(QStringLiteral("Drawing3.dwg"));
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("DWGNAME"))), "Drawing3.dwg");
    EXPECT_EQ(groupInteger(*d.variable(QStringLiteral("DWGTITLED"))), 0);
    // Without entities there are no extents, and the minimum holds 1e20, a value no real corner
    // would have.
    EXPECT_EQ(groupPoint(*d.variable(QStringLiteral("EXTMIN"))).x, 1e20) << "empty drawing";
    d.setFullName(QStringLiteral("/mapy/obreb 1/plan.dxf"));
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("DWGNAME"))), "plan.dxf");
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("DWGPREFIX"))), "/mapy/obreb 1/");
    d.add(Entity::line({-5, 2, 0}, {10, 8, 1}));
    d.add(Entity::circle({20, 0, 0}, 2));
    // The circle reaches from (18, -2) to (22, 2) and the line from (-5, 2) to (10, 8). The
    // smallest x comes from the line and the smallest y from the circle, and the other way round
    // for the largest.
    EXPECT_EQ(groupPoint(*d.variable(QStringLiteral("EXTMIN"))), (Point3{-5, -2, 0}));
    EXPECT_EQ(groupPoint(*d.variable(QStringLiteral("EXTMAX"))), (Point3{22, 8, 1}));
    // Set before the zoom, which needs it: the window is 10 high, but a width of 40 at an aspect
    // of 2 needs a view 40 / 2 = 20 high, and the larger height is taken.
    d.setViewAspect(2.0);
    d.zoomWindow({0, 0, 0}, {40, 10, 0});
    EXPECT_EQ(groupPoint(*d.variable(QStringLiteral("VIEWCTR"))), (Point3{20, 5, 0}));
    EXPECT_DOUBLE_EQ(groupReal(*d.variable(QStringLiteral("VIEWSIZE"))), 20.0) << "width decides";
    // The variable gives the seed as text, in the same hexadecimal form as a handle.
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("HANDSEED"))), handleText(d.handSeed()));
}

TEST(Drawing, NewEntitiesTakeTheCurrentProperties)
{
    Drawing d;
    Layer layer;
    layer.name = QStringLiteral("OPISY");
    d.addLayer(layer);
    TextStyle fixed;
    fixed.name = QStringLiteral("STALA");
    // A height set in the style is meant for every text that uses it and so takes precedence over
    // TEXTSIZE.
    fixed.height = 4.0;
    fixed.widthFactor = 0.7;
    d.addTextStyle(fixed);
    d.setVariable(QStringLiteral("CLAYER"), QStringLiteral("OPISY"));
    d.setVariable(QStringLiteral("CECOLOR"), QStringLiteral("3"));
    d.setVariable(QStringLiteral("CELWEIGHT"), qint64(35));
    d.setVariable(QStringLiteral("TEXTSIZE"), 1.8);

    // The height of 1.0 given here is overwritten: applying the current properties sets the 1.8
    // from TEXTSIZE.
    Entity text = Entity::text(QStringLiteral("A"), {}, 1.0);
    d.applyCurrentProperties(text);
    EXPECT_EQ(text.layer, "OPISY");
    EXPECT_EQ(text.color, 3);
    EXPECT_EQ(text.lineweight, 35);
    EXPECT_DOUBLE_EQ(text.data<TextData>().height, 1.8);
    d.setVariable(QStringLiteral("TEXTSTYLE"), QStringLiteral("stala"));
    // Applied to the same text a second time, so values from the earlier call are replaced too,
    // here 1.8 by the style's 4.0.
    d.applyCurrentProperties(text);
    EXPECT_DOUBLE_EQ(text.data<TextData>().height, 4.0) << "a fixed style height wins";
    EXPECT_DOUBLE_EQ(text.data<TextData>().widthFactor, 0.7);
}

TEST(Drawing, WindowCrossingAndPick)
{
    Drawing d;
    const Handle inside = d.add(Entity::line({1, 1, 0}, {2, 2, 0}));
    const Handle crossing = d.add(Entity::line({0, 5, 0}, {10, 5, 0}));
    // Its box overlaps the window, but the line passes beside it.
    const Handle diagonal = d.add(Entity::line({4, -6, 0}, {12, 2, 0}));
    const Handle text = d.add(Entity::text(QStringLiteral("OPIS"), {20, 20, 0}, 2.0));
    Layer off;
    off.name = QStringLiteral("WYL");
    off.on = false;
    d.addLayer(off);
    // It lies wholly within the window used below and crosses the first line at (1.5, 1.5), so
    // neither selecting nor picking may return it.
    Entity hidden = Entity::line({1, 2, 0}, {2, 1, 0});
    hidden.layer = QStringLiteral("WYL");
    d.add(hidden);

    // With false an entity has to lie entirely inside. The long line enters the window at y = 5
    // but ends at x = 10, so it is left out.
    EXPECT_EQ(d.select({0, 0, 0}, {6, 6, 0}, false), (std::vector<Handle>{inside}));
    // With true a touch is enough. The flag decides this, not the direction of the corners, which
    // are given here from upper right to lower left. The diagonal runs along y = x - 10 and is at
    // y = -4 where the window ends at x = 6, so it must be tested by its shape and not by its box.
    EXPECT_EQ(d.select({6, 6, 0}, {0, 0, 0}, true), (std::vector<Handle>{inside, crossing}));
    // The tolerance is a distance from the line: 0.05 lies within 0.1, while the 0.5 of the next
    // check does not and gives 0.
    EXPECT_EQ(d.entityAt({5, 5.05, 0}, 0.1), crossing);
    EXPECT_EQ(d.entityAt({5, 5.5, 0}, 0.1), 0u);
    EXPECT_EQ(d.entityAt({8, -2, 0}, 0.01), diagonal);
    EXPECT_EQ(d.entityAt({21, 21, 0}, 0.01), text) << "inside the text's box";
    EXPECT_EQ(d.entityAt({1.5, 1.5, 0}, 0.01), inside)
        << "the entity on a layer that is off is not picked";
}

TEST(Drawing, TablesKeepWhatIsInUse)
{
    Drawing d;
    Layer used;
    used.name = QStringLiteral("UZYWANA");
    d.addLayer(used);
    Layer spare;
    spare.name = QStringLiteral("WOLNA");
    d.addLayer(spare);
    Entity line = Entity::line({}, {1, 1, 0});
    line.layer = QStringLiteral("uzywana");
    d.add(line);
    // Adding a name that exists returns the record already in the table, so the addresses are
    // equal.
    EXPECT_EQ(&d.addLayer(used), d.layers().find(QStringLiteral("UZYWANA"))) << "no second record";
    EXPECT_FALSE(d.removeLayer(QStringLiteral("0")));
    // The line names its layer in lower case, and that still counts as use.
    EXPECT_FALSE(d.removeLayer(QStringLiteral("UZYWANA")));
    EXPECT_TRUE(d.removeLayer(QStringLiteral("wolna")));
    // The built-in linetype and text style are refused although no entity here names them
    // directly.
    EXPECT_FALSE(d.removeLinetype(QStringLiteral("Continuous")));
    EXPECT_FALSE(d.removeTextStyle(QStringLiteral("Standard")));

    d.addBlock(QStringLiteral("A"));
    d.addBlock(QStringLiteral("B"));
    d.add(Entity::insert(QStringLiteral("A"), {}), QStringLiteral("B")); // nested use
    // The reference inside B keeps A in use even though B itself is placed nowhere. The order
    // matters: once B is removed, its reference goes with it and A becomes free.
    EXPECT_FALSE(d.removeBlock(QStringLiteral("A")));
    EXPECT_TRUE(d.removeBlock(QStringLiteral("B")));
    EXPECT_TRUE(d.removeBlock(QStringLiteral("A")));
    EXPECT_FALSE(d.removeBlock(QStringLiteral("*Model_Space")));

    EntityGroup anonymous;
    // A group without a name gets the next free one of the form *A and a number. The same unnamed
    // object can be added twice, and each addition makes a separate group.
    EXPECT_EQ(d.addGroup(anonymous).name, "*A1");
    EXPECT_EQ(d.addGroup(anonymous).name, "*A2");
}

TEST(DrawingGeometry, BlockReferencesPlaceAndExplodeTheirBlock)
{
    Drawing d;
    d.addBlock(QStringLiteral("ZNAK"), {1, 0, 0});
    d.add(Entity::line({1, 0, 0}, {3, 0, 0}), QStringLiteral("ZNAK"));
    d.addBlock(QStringLiteral("PARA"));
    d.add(Entity::insert(QStringLiteral("ZNAK"), {0, 0, 0}), QStringLiteral("PARA"));
    d.add(Entity::insert(QStringLiteral("ZNAK"), {0, 1, 0}), QStringLiteral("PARA"));
    // Twice as large, turned a quarter to the left, at (10, 10).
    const Entity ref =
        Entity::insert(QStringLiteral("PARA"), {10, 10, 0}, 2.0, std::numbers::pi / 2);
    // The line runs 2 to the right from ZNAK's base point, and the two references in PARA lie 1
    // apart, so PARA covers x 0 to 2 and y 0 to 1. Scaling by 2 and a quarter turn send (x, y) to
    // (10 - 2y, 10 + 2x), which gives x 8 to 10 and y 10 to 14.
    const BoundingBox box = entityBounds(ref, &d);
    EXPECT_NEAR(box.min().x, 8, 1e-9);
    EXPECT_NEAR(box.max().x, 10, 1e-9);
    EXPECT_NEAR(box.min().y, 10, 1e-9);
    EXPECT_NEAR(box.max().y, 14, 1e-9);

    const std::vector<Entity> parts = explodeEntity(ref, d);
    ASSERT_EQ(parts.size(), 2u) << "one level: the nested references stay references";
    EXPECT_EQ(parts[0].kind(), EntityKind::Insert);
    // The second reference stood at (0, 1), which becomes (8, 10). It also takes over the rotation
    // and scale of the outer one, since its own content has yet to be placed with them.
    EXPECT_NEAR(parts[1].data<InsertData>().position.x, 8, 1e-9);
    EXPECT_NEAR(parts[1].data<InsertData>().rotation, std::numbers::pi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(parts[1].data<InsertData>().scaleX, 2.0);
    // A reference to a block that does not exist explodes into nothing and raises no error.
    EXPECT_TRUE(explodeEntity(Entity::insert(QStringLiteral("BRAK"), {}), d).empty());

    // A polyline breaks into lines and arcs; a bulge of 1 is a half circle.
    Entity poly = Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}});
    // A bulge belongs to the segment that starts at its vertex, here the one from (2, 0) to (2,
    // 2). It is the tangent of a quarter of the arc's angle: tan(45 degrees) = 1 means 180
    // degrees.
    poly.data<PolylineData>().vertices[1].bulge = 1.0;
    const std::vector<Entity> pieces = explodeEntity(poly, d);
    // Three vertices of an open polyline make two segments.
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[1].kind(), EntityKind::Arc);
    // The chord is 2 long and is the diameter of the half circle, so the radius is 1 and the
    // centre lies at (2, 1); the arc then reaches x = 3.
    EXPECT_NEAR(pieces[1].data<ArcData>().radius, 1.0, 1e-12);
    EXPECT_NEAR(pieces[1].data<ArcData>().centre.y, 1.0, 1e-12);
    const BoundingBox arcBox = entityBounds(poly, &d);
    EXPECT_NEAR(arcBox.max().x, 3.0, 1e-3) << "the half circle bulges to the right of its chord";
}

TEST(DrawingGeometry, TransformsMoveRotateScaleAndMirror)
{
    Entity arc = Entity::arc({1, 0, 0}, 1.0, 0.0, std::numbers::pi / 2);
    // The turn is about the origin, so the centre moves from (1, 0) to (0, 1) and the start angle
    // grows by the same quarter turn.
    transformEntity(arc, Transform::rotationZ(std::numbers::pi / 2));
    EXPECT_NEAR(arc.data<ArcData>().centre.y, 1.0, 1e-12);
    EXPECT_NEAR(arc.data<ArcData>().startAngle, std::numbers::pi / 2, 1e-12);

    Entity text = Entity::text(QStringLiteral("T"), {1, 1, 0}, 2.0);
    // The right-hand transform is applied first: (1, 1) moves to (2, 1), and scaling by 3 about
    // (1, 1) takes that to (4, 1). In the other order the text would end at (2, 1).
    transformEntity(text, Transform::scaling(3.0, {1, 1, 0}) * Transform::translation({1, 0, 0}));
    EXPECT_EQ(text.data<TextData>().position, (Point3{4, 1, 0}));
    EXPECT_DOUBLE_EQ(text.data<TextData>().height, 6.0);

    // A mirror in y turns a counter-clockwise arc and bulges round.
    Entity poly = Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {2, 0, 0}});
    poly.data<PolylineData>().vertices[0].bulge = 0.5;
    transformEntity(poly, Transform::scaling(1, -1, 1));
    // The sign of a bulge gives the side of the arc, and a mirror swaps the sides while the size
    // stays.
    EXPECT_DOUBLE_EQ(poly.data<PolylineData>().vertices[0].bulge, -0.5);
    // The sixteen numbers are given row by row, with the shift as the fourth of each row: (1, 1,
    // 1) plus (5, 6, 7) is (6, 7, 8).
    const auto matrix = Transform::fromMatrix({1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1});
    EXPECT_EQ(matrix.apply({1, 1, 1}), (Point3{6, 7, 8}));
}

TEST(LinetypeFile, LoadsNamedOrAllAndSaysWhatIsMissing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("velmar.lin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Three kinds of entry: dashes only, a pattern with a bracketed text element, and a header
    // with no pattern line after it.
    file.write(
        ";; linie\n*KRESKA,Kreska __ __\nA,.5,-.25\n"
        "*OGRODZENIE,Ogrodzenie -x-\nA,1.0,-0.2,[\"x\",STANDARD,S=.1,R=0.0,X=-0.1,Y=-.05],-0.2\n"
        "*PUSTY\n");
    // Closed before loading, so that the buffered text is in the file when the loader opens it by
    // its path.
    file.close();

    Drawing d;
    // Only the named entry is loaded, and the name may be given in another case than in the file.
    LinetypeFileResult one = loadLinetypes(d, path, QStringLiteral("ogrodzenie"));
    EXPECT_TRUE(one.ok);
    EXPECT_EQ(one.loaded, 1);
    const Linetype* fence = d.linetypes().find(QStringLiteral("OGRODZENIE"));
    ASSERT_NE(fence, nullptr);
    // The bracketed element holds commas of its own, so it has to be skipped as a whole; the gaps
    // before and after it remain as two separate elements.
    EXPECT_EQ(fence->pattern, (std::vector<double>{1.0, -0.2, -0.2}))
        << "the text element is left out";
    EXPECT_EQ(fence->description, "Ogrodzenie -x-");

    LinetypeFileResult all = loadLinetypes(d, path, QStringLiteral("*"));
    EXPECT_TRUE(all.ok);
    EXPECT_EQ(all.loaded, 2) << "the one loaded already stays";

    LinetypeFileResult missing = loadLinetypes(d, path, QStringLiteral("BRAK"));
    // A name that is not in a readable file and a file that cannot be opened are both reported
    // through ok and a message for the person, but with different texts.
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.message, QStringLiteral("W pliku %1 nie ma typu linii BRAK").arg(path));
    LinetypeFileResult noFile =
        loadLinetypes(d, dir.filePath(QStringLiteral("x.lin")), QStringLiteral("*"));
    EXPECT_FALSE(noFile.ok);
    EXPECT_TRUE(noFile.message.startsWith(QStringLiteral("Nie można otworzyć pliku typów linii")));
}

TEST(LayerRename, EntitiesFollowAndUndoTakesItBack)
{
    Drawing d;
    d.addLayer(Layer{0, QStringLiteral("Budynki")});
    d.addLayer(Layer{0, QStringLiteral("Drogi")});
    Entity block = Entity::line({0, 0, 0}, {1, 1, 0});
    block.layer = QStringLiteral("budynki"); // any case names the layer
    const Handle line = d.add(block);
    Entity insert(EntityKind::Insert);
    insert.layer = QStringLiteral("Drogi");
    Entity attribute(EntityKind::Attribute);
    attribute.layer = QStringLiteral("Budynki");
    // The attribute lies on another layer than its insert, so the rename has to look inside the
    // insert even where the insert itself is not affected.
    insert.data<InsertData>().attributes.push_back(attribute);
    const Handle ref = d.add(insert);
    d.setVariable(QStringLiteral("CLAYER"), QStringLiteral("Budynki"));
    // Set after the preparation, so that undoBack takes back the rename and the later line but
    // leaves the layers and the first entities.
    d.undoMark();

    ASSERT_EQ(d.renameLayer(QStringLiteral("BUDYNKI"), QStringLiteral("Bud_2")),
              Drawing::RenameResult::Done);
    EXPECT_EQ(d.entity(line)->layer, "Bud_2");
    EXPECT_EQ(d.entity(ref)->layer, "Drogi");
    EXPECT_EQ(d.entity(ref)->data<InsertData>().attributes[0].layer, "Bud_2");
    // The current layer is stored by name and has to follow; otherwise new entities would be given
    // a layer that is gone.
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("CLAYER"))), "Bud_2");
    EXPECT_FALSE(d.layers().contains(QStringLiteral("Budynki")));
    EXPECT_TRUE(d.isLayerUsed(QStringLiteral("bud_2")));
    // A new entity named by the new name lies on the same layer and follows the next rename.
    Entity next = Entity::line({2, 2, 0}, {3, 3, 0});
    next.layer = QStringLiteral("BUD_2");
    const Handle later = d.add(next);
    EXPECT_EQ(d.entity(later)->layer, "Bud_2") << "the table's spelling";

    ASSERT_TRUE(d.undoBack());
    // The spelling is the table's and not the lower-case one the line was built with, because
    // adding it had already corrected the name.
    EXPECT_EQ(d.entity(line)->layer, "Budynki");
    EXPECT_EQ(d.entity(ref)->data<InsertData>().attributes[0].layer, "Budynki");
    EXPECT_TRUE(d.layers().contains(QStringLiteral("Budynki")));
    EXPECT_EQ(groupText(*d.variable(QStringLiteral("CLAYER"))), "Budynki");
}

TEST(LayerRename, RefusesWhatTheCadRefuses)
{
    Drawing d;
    d.addLayer(Layer{0, QStringLiteral("A")});
    d.addLayer(Layer{0, QStringLiteral("B")});
    struct Case
    {
        const char* from;
        const char* to;
        Drawing::RenameResult result;
    };
    // The cases share one drawing, and the only one that changes it comes last. An existing name
    // is a clash in any case, so "b" collides with B, but a layer does not collide with itself. A
    // name of just a space is invalid.
    const Case cases[] = {
        {"A", "b", Drawing::RenameResult::NameExists},
        {"0", "Zero", Drawing::RenameResult::LayerZero},
        {"C", "D", Drawing::RenameResult::NoSuchLayer},
        {"A", " ", Drawing::RenameResult::InvalidName},
        {"A", "a", Drawing::RenameResult::Done}, // its own name in another case
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d.renameLayer(QString::fromUtf8(c.from), QString::fromUtf8(c.to)), c.result)
            << c.from << " -> " << c.to;
    }
    // The lookup ignores case and would find the layer under either spelling, so the stored name
    // itself is compared.
    EXPECT_EQ(d.layers().at(d.layers().indexOf(QStringLiteral("a"))).name, "a");
}
