/*
 * Draws the same mixed model by three routes and checks what arrives in the drawing: entity by
 * entity with DrawModel, through a DXF with DrawModelViaDxf, and through MicroStation's object
 * model with DrawModelUstn. fillModel supplies the entities and attach prepares the CAD with the
 * symbol's block. Drawing writes a Handle into the entity, which elementOf follows back to the
 * element, while described turns the whole model space into lines that two routes can be compared
 * by. A round ends with forgetCad before the next attach, so anything to be compared later must be
 * copied out first.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/drawmodelustn.h"
#include "model/drawmodelviadxf.h"
#include "tests/cadbridge/symbologyfixture.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>
#include <numbers>

using cadhost::Entity;
using cadhost::EntityKind;

namespace {

constexpr double kPi = std::numbers::pi;

// A model of every kind, as the GML import builds one.
void fillModel(CmEntities& model)
{
    // The order of the Add calls matters: the tests fetch the square, the tree and the bend by
    // index 0, 2 and 6. Add new kinds at the end.
    auto& square = model.Add<CmPolylineEntity>();
    square.Layer = "BUDYNKI";
    square.Color = 3;
    square.XDataString = "KOD=BUD;";
    for (const PointXY p : {PointXY{0, 0}, PointXY{10, 0}, PointXY{10, 10}, PointXY{0, 10}})
        square.AddVertex(p.x, p.y, 0);
    // Only four corners are given, so the fourth side exists through this flag alone.
    square.Closed = true;

    auto& curve = model.Add<CmPolyarcEntity>();
    curve.Layer = "DROGI";
    // A bulge is the tangent of a quarter of the arc's angle: tan(180° / 4) = 1.0, so the chord
    // from x = 20 to x = 30 carries an arc of radius 5.
    curve.AddVertexB(20, 0, 0, 1.0); // a half circle to the right of the chord
    curve.AddVertex(30, 0, 0);

    auto& tree = model.Add<CmSymbolEntity>();
    tree.Layer = "ZIELEN";
    tree.SymbolName = "ZNAK";
    tree.x = 50;
    tree.y = 60;
    tree.XDataString = "KOD=DRZ;nr=12.5;";
    // This text belongs to the tree and takes no index of its own in the model. Its AT matches the
    // tag NR that attach defines in the block, and its AL matches the key nr in the tree's
    // attributes, whose value is linked to the text on drawing. The texts differ on purpose, 12.5
    // in the key and 12,50 on the drawing, so a check shows which of them was used.
    auto& number = tree.Attributes.Add<CmTextEntity>();
    number.Layer = "ZIELEN";
    number.Text = "12,50";
    number.XDataString = "AT=NR;AL=nr;";
    number.x = 52;
    number.y = 60;

    auto& point = model.Add<CmSymbolEntity>();
    point.Layer = "PUNKTY";
    point.x = 70;
    point.y = 70;

    auto& label = model.Add<CmTextEntity>();
    label.Layer = "OPISY";
    label.Text = "Opis";
    label.x = 80;
    label.y = 10;
    label.FontHeight = 2.0;
    label.XDataString = "KOD=OPIS;";

    auto& well = model.Add<CmCircleEntity>();
    well.Layer = "WODA";
    well.x = 90;
    well.y = 90;
    well.radius = 1.5;

    auto& bend = model.Add<CmArcEntity>();
    bend.Layer = "DROGI";
    bend.x = 100;
    bend.y = 0;
    bend.radius = 5;
    // The end is start plus sweep: 0.25π + 0.5π = 0.75π, that is 45° to 135°. The arc lies wholly
    // above its centre, so a mirrored one cannot pass for it.
    bend.startAngle = 0.25 * kPi; // from the north-east to the north-west
    bend.sweepAngle = 0.5 * kPi;
}

class DrawModelInCad : public SymbologyTest
{
protected:
    // The v8 argument counts only when microStation is true. The block goes into the drawing for
    // both CADs, while MicroStation also gets a cell library file holding the same symbol.
    void attach(bool microStation, bool v8 = false)
    {
        if (microStation) {
            if (v8)
                attachV8();
            else
                attachConnect();
            vkCellLibrary = writeCells();
        } else {
            attachAcad();
        }
        drawing().addBlock("ZNAK");
        drawing().add(Entity::circle({0, 0, 0}, 1.0), "ZNAK");
        // The definition with tag NR gives an AutoCAD insert its one attribute, which the first
        // test expects to show 12,50.
        Entity attdef(EntityKind::AttributeDefinition);
        auto& a = attdef.data<cadhost::AttributeData>();
        a.tag = "NR";
        a.text.height = 1.0;
        drawing().add(attdef, "ZNAK");
    }
    QString writeCells() const
    {
        // A separate drawing, so nothing here touches the attached one. It is saved in DXF form
        // under a .cel name, and without the attribute definition. A failed save marks the test as
        // failed but still returns the path.
        cadhost::Drawing file;
        file.addBlock("ZNAK");
        file.add(Entity::circle({0, 0, 0}, 1.0), "ZNAK");
        const QString path = sandbox.root() + "/komorki.cel";
        EXPECT_TRUE(cadhost::saveDxf(file, path).ok);
        return path;
    }
    const Entity* elementOf(const CmEntity& e) const
    {
        // The handle's text is read by the CAD's own notation: parseHandle for AutoCAD, a decimal
        // number for MicroStation. An empty or unreadable decimal becomes 0 rather than an empty
        // optional, so the lookup is still made with 0.
        const std::optional<cadhost::Handle> h =
            acad ? cadhost::parseHandle(e.Handle) : std::optional<cadhost::Handle>(e.Handle.toULongLong());
        return h ? drawing().entity(*h) : nullptr;
    }
    QString attributesOf(const Entity& e) const
    {
        const cadhost::XData* x = e.findXData(vkXDataAppName);
        QString text;
        // The items are joined without a separator, so a text split over several groups compares
        // equal to the whole. An element without this application's data gives an empty text.
        if (x)
            for (const cadhost::Group& g : x->items)
                text += cadhost::groupText(g.value);
        return text;
    }
    // An arc's start and end angle, counter-clockwise from the x axis: of an arc, or of an
    // elliptical arc with equal axes as the AutoCAD family draws one.
    static std::pair<double, double> arcAngles(const Entity& e)
    {
        if (e.kind() == EntityKind::Arc)
            return {e.data<cadhost::ArcData>().startAngle, e.data<cadhost::ArcData>().endAngle};
        const auto& ellipse = e.data<cadhost::EllipseData>();
        // With equal axes the ellipse's parameter is a true angle measured from the major axis, so
        // adding the axis direction gives the angle from x. A major axis pointing up (π/2) with
        // start parameter -π/4 starts at π/4. The sum may leave the range 0 to 2π, so callers
        // compare modulo a full turn.
        const double axis = std::atan2(ellipse.majorAxis.y, ellipse.majorAxis.x);
        return {axis + ellipse.startParameter, axis + ellipse.endParameter};
    }
    // What a person sees of an element when comparing two drawings: what it is, its layer and
    // its attributes (handles left out); in drawing order.
    QString kindOf(const Entity& e) const
    {
        // Open and closed polylines get the same name, so a comparison of described lines does not
        // notice a lost closing; the tests check the closed flag on the square itself.
        if (cadhost::isPolylineKind(e.kind()))
            return QStringLiteral("linia");
        if (e.kind() == EntityKind::Arc ||
            (e.kind() == EntityKind::Ellipse && e.data<cadhost::EllipseData>().ratio == 1.0))
            return QStringLiteral("łuk");
        if (e.kind() == EntityKind::Point ||
            (e.kind() == EntityKind::Line &&
             e.data<cadhost::LineData>().start == e.data<cadhost::LineData>().end))
            return QStringLiteral("punkt"); // MicroStation's point is a line of no length
        return cadhost::dxfTypeName(e.kind());
    }
    QStringList described() const
    {
        QStringList lines;
        const cadhost::Block& ms = drawing().modelSpace();
        for (int i = 0; i < ms.count(); ++i) {
            const Entity& e = ms.at(i);
            QString attributes = attributesOf(e);
            // Handles differ between two drawings of the same model, so they are cut out before
            // comparing: "$texthandle[57,abc" becomes "abc". What follows the comma stays and is
            // compared.
            attributes.remove(QRegularExpression("\\$texthandle\\[[^,]*,"));
            attributes.remove(QRegularExpression("LINK=\\w+"));
            lines << kindOf(e) + u' ' + e.layer.name() + u' ' + attributes;
        }
        return lines;
    }
};

TEST_F(DrawModelInCad, EveryKindIsDrawnAndLearnsItsElement)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        CmEntities model;
        fillModel(model);
        // The result is 0 when all was drawn; the next test gets 1 for one entity that draws
        // nothing.
        EXPECT_EQ(DrawModel(model), 0);
        EXPECT_FALSE(vkBatchMode);

        for (const auto& member : model.EntList()) {
            const Entity* e = elementOf(*member);
            ASSERT_NE(e, nullptr) << member->Layer.toStdString() << " " << member->Handle.toStdString();
            EXPECT_EQ(e->layer, member->Layer.toString());
            // Symbols are left out here because drawing rewrites their linked value; that link is
            // checked further down.
            if (!member->XDataString.isEmpty() && member->Kind() != CmKind::Symbol)
                EXPECT_EQ(attributesOf(*e), member->XDataString);
        }
        const Entity* square = elementOf(*model.GetEntity(0));
        ASSERT_TRUE(square->data<cadhost::PolylineData>().closed);

        // The arc is the model's, not its mirror image.
        const Entity* bend = elementOf(*model.GetEntity(6));
        // This must hold before arcAngles is called, since that reads anything but an Arc as an
        // ellipse.
        ASSERT_EQ(kindOf(*bend), "łuk");
        const auto [from, to] = arcAngles(*bend);
        // The remainder lies between -π and π, so whole turns do not matter. An arc mirrored in
        // the x axis would start at 1.25π and leave a difference of π instead of 0.
        const double start = std::remainder(from - 0.25 * kPi, 2 * kPi);
        const double end = std::remainder(to - 0.75 * kPi, 2 * kPi);
        EXPECT_NEAR(start, 0.0, 1e-9);
        EXPECT_NEAR(end, 0.0, 1e-9);

        // The symbol's value is linked to the element that shows it.
        const auto* tree = ExactlyAs<CmSymbolEntity>(model.GetEntity(2));
        EXPECT_TRUE(tree->XDataString.contains("nr=$texthandle[")) << tree->XDataString.toStdString();
        if (acad) {
            const auto& attributes = elementOf(*tree)->data<cadhost::InsertData>().attributes;
            ASSERT_EQ(attributes.size(), 1u);
            EXPECT_EQ(attributes[0].data<cadhost::AttributeData>().text.text, "12,50");
        }
        forgetCad();
    }
}

// An entity the CAD makes nothing of gives its attributes to no element drawn before it.
TEST_F(DrawModelInCad, AnEntityThatDrawsNothingGivesItsAttributesToNoOtherElement)
{
    attach(false);
    CmEntities model;
    // The list holds its members by pointer, so this reference stays good after the next Add.
    auto& line = model.Add<CmPolylineEntity>();
    line.AddVertex(0, 0, 0);
    line.AddVertex(1, 0, 0);
    line.XDataString = "KOD=A;";
    auto& lone = model.Add<CmPolylineEntity>();
    lone.AddVertex(5, 5, 0); // one vertex: no element
    lone.XDataString = "KOD=B;";
    EXPECT_EQ(DrawModel(model), 1);
    EXPECT_TRUE(lone.Handle.isEmpty());
    // Had the second entity's attributes gone to the last element drawn, KOD=B; would stand here.
    EXPECT_EQ(attributesOf(*elementOf(line)), "KOD=A;");
    EXPECT_EQ(drawing().modelSpace().count(), 1);
}

// Through a prepared DXF the drawing comes out as drawn entity by entity.
TEST_F(DrawModelInCad, TheTransferThroughADxfGivesTheSameDrawing)
{
    for (const bool microStation : {false, true}) {
        SCOPED_TRACE(microStation ? "MicroStation" : "AutoCAD");
        attach(microStation);
        CmEntities byEntity;
        fillModel(byEntity);
        DrawModel(byEntity);
        const QStringList drawn = described();
        forgetCad();

        attach(microStation);
        vkPreferVbaMacro = false;
        // A fresh model is needed: the first one already carries handles from the drawing just
        // forgotten.
        CmEntities viaDxf;
        fillModel(viaDxf);
        const ModelTransferResult result = DrawModelViaDxf(viaDxf);
        EXPECT_TRUE(result.ok) << result.message.toStdString();
        EXPECT_EQ(described(), drawn);
        for (const auto& member : viaDxf.EntList())
            EXPECT_NE(elementOf(*member), nullptr) << member->Layer.toStdString();
        if (microStation) {
            // The value names the text element the merge made, not the file's handle.
            const auto* tree = ExactlyAs<CmSymbolEntity>(viaDxf.GetEntity(2));
            // The digits before the comma are the text element's decimal handle. Looking it up in
            // the merged drawing proves the link was renewed.
            const QRegularExpressionMatch m =
                QRegularExpression("\\$texthandle\\[(\\d+),").match(tree->XDataString);
            ASSERT_TRUE(m.hasMatch()) << tree->XDataString.toStdString();
            const Entity* shown = drawing().entity(m.captured(1).toULongLong());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->textData()->text, "12,50");
            EXPECT_EQ(attributesOf(*elementOf(*tree)), tree->XDataString);
        }
        forgetCad();
    }
}

// MicroStation's object model draws what the key-ins draw: arcs of polylines, heights and the
// symbol's linked value kept; a member it refuses is left out and counted, the rest drawn.
TEST_F(DrawModelInCad, MicroStationsObjectModelDrawsAsTheKeyinsDo)
{
    for (const bool v8 : {true, false}) {
        SCOPED_TRACE(v8 ? "V8" : "CONNECT");
        attach(true, v8);
        CmEntities byKeyins;
        fillModel(byKeyins);
        DrawModel(byKeyins);
        const QStringList drawn = described();
        forgetCad();

        attach(true, v8);
        CmEntities model;
        fillModel(model);
        // The extra entities come after fillModel's, so the indexes stay valid and the first lines
        // of the description can be compared with the key-in drawing.
        auto& lone = model.Add<CmPolylineEntity>();
        lone.Layer = "BUDYNKI";
        lone.AddVertex(5, 5, 0);
        lone.XDataString = "KOD=B;";
        auto& high = model.Add<CmPolylineEntity>();
        high.Layer = "BUDYNKI";
        high.AddVertex(0, 0, 12.5);
        // Two vertices become a plain line element, which is why the height is read from LineData
        // below.
        high.AddVertex(1, 0, 12.5);
        auto& twoLines = model.Add<CmTextEntity>();
        twoLines.Layer = "OPISY";
        twoLines.Text = "ul._Długa;12";
        twoLines.x = 5;
        twoLines.y = 5;
        twoLines.mask = true;
        const UstnDrawResult result = DrawModelUstn(model);
        EXPECT_EQ(result.failed, 1);
        // Seven entities from fillModel and three added here make ten; without the single-vertex
        // one, nine are drawn.
        EXPECT_EQ(result.drawn, model.Count() - 1);
        EXPECT_EQ(ustn->statusText(), "Pominięto elementów: 1") << "how many, not an index";
        EXPECT_TRUE(lone.Handle.isEmpty());

        QStringList described = this->described();
        // Only two of the three additions leave an element. The base is drawn.size() rather than
        // seven because the lines count elements, and a symbol's text can be one of its own.
        ASSERT_EQ(described.size(), drawn.size() + 2);
        EXPECT_EQ(described.mid(0, drawn.size()), drawn);
        for (const auto& member : model.EntList())
            if (member.get() != &lone)
                EXPECT_NE(elementOf(*member), nullptr) << member->Layer.toStdString();
        // The closed outline is a shape, and the entity names the shape.
        const Entity* square = elementOf(*model.GetEntity(0));
        ASSERT_NE(square, nullptr);
        EXPECT_TRUE(square->data<cadhost::PolylineData>().closed);
        EXPECT_EQ(elementOf(high)->data<cadhost::LineData>().end.z, 12.5);
        // The underscore comes out as a space and the semicolon as a line break, both lines
        // staying in one text element.
        EXPECT_EQ(elementOf(twoLines)->textData()->text, "ul. Długa\r12");
        const auto* tree = ExactlyAs<CmSymbolEntity>(model.GetEntity(2));
        const QRegularExpressionMatch m = QRegularExpression("\\$texthandle\\[(\\d+),").match(tree->XDataString);
        ASSERT_TRUE(m.hasMatch()) << tree->XDataString.toStdString();
        EXPECT_EQ(drawing().entity(m.captured(1).toULongLong())->textData()->text, "12,50");
        EXPECT_EQ(attributesOf(*elementOf(*tree)), tree->XDataString);
        forgetCad();
    }
}

} // namespace
