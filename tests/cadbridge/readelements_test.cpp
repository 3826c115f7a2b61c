/*
 * Checks how the bridge reads a drawing of the embedded CAD into model entities, by comparing text
 * with text. A test fills the database, attaches the bridge as AutoCAD or as a MicroStation
 * personality, and reads through ReadDrawing, ReadElements, PickEntity or RefreshEntityAttributes.
 * The describe functions turn the resulting model into lines, while expectedAcad, expectedUstn and
 * expectedUstnMacro build the lines the same database entities should give, so both sides must
 * keep one format down to the blanks. The expected lines come from the live drawing, which
 * therefore has to stay open until the comparison is made. Several tests also require that a
 * reading leaves no temporary files behind.
 */
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/primitives/ellipses.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/polylines.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/symbology.h"
#include "common/files.h"
#include "common/textjustification.h"
#include "model/readelements.h"
#include "tests/cadbridge/cadfixture.h"
#include "tests/support/qtprinters.h"

#include <QDir>

#include <cmath>
#include <numbers>

// The names of the embedded CAD, for this file alone.
namespace readelementstest {
using namespace cadhost;

namespace {

constexpr double Pi = std::numbers::pi;

QString num(double v)
{
    // Values that would round to zero are replaced by plain zero, because -0.0000002 would
    // otherwise print as "-0.000000" and differ from "0.000000" on the other side. Six decimals
    // are thus the tolerance of the text comparisons.
    return QString::number(std::abs(v) < 5e-7 ? 0.0 : v, 'f', 6);
}
QString pt(double x, double y, double z)
{
    return num(x) + u',' + num(y) + u',' + num(z);
}
double clockwise(double ccw)
{
    // fmod keeps the sign of its first operand, so a positive angle comes out negative here and
    // needs a full turn added. For example Pi/6 becomes -0.523599 and then 5.759587. Zero stays
    // zero and the result lies from 0 up to a full turn.
    double r = std::fmod(-ccw, 2 * Pi);
    return r < 0 ? r + 2 * Pi : r;
}

// One entity of the model as a line of text, everything that was read in it.
QString describe(const CmEntity& e)
{
    // The attributes are filled in last, so a percent sign followed by a digit inside them is not
    // taken for another place marker.
    QString s = QStringLiteral("h=%1 l=%2 c=%3 x=%4").arg(e.Handle, e.Layer).arg(e.Color).arg(e.XDataString);
    // Entities that are not graphic get no style part. The expected lines for texts leave out "
    // s=" for this reason, and would have to change if texts gained a line style.
    if (const auto* g = dynamic_cast<const CmGraphicEntity*>(&e))
        s += QStringLiteral(" s=") + g->LineStyle;
    // Bulges are printed for every vertex of a polyarc, zero ones included, which together with
    // the word "polyarc" keeps it distinct from a polyline through the same points.
    if (const auto* arcs = ExactlyAs<CmPolyarcEntity>(&e)) {
        s += QStringLiteral(" polyarc closed=%1").arg(arcs->Closed);
        for (int i = 0; i < arcs->Vertices.Count(); ++i)
            s += u' ' + pt(arcs->Vertices.GetX(i), arcs->Vertices.Gety(i), arcs->Vertices.GetZ(i)) + u'/'
                 + num(arcs->BulgeAt(i));
    } else if (const auto* line = ExactlyAs<CmPolylineEntity>(&e)) {
        s += QStringLiteral(" polyline closed=%1").arg(line->Closed);
        for (const TPointRec& p : line->Vertices)
            s += u' ' + pt(p.x, p.y, p.z);
    } else if (const auto* arc = ExactlyAs<CmArcEntity>(&e)) {
        s += QStringLiteral(" arc ") + pt(arc->x, arc->y, arc->z) + u' ' + num(arc->radius) + u' '
             + num(arc->startAngle) + u' ' + num(arc->sweepAngle);
    } else if (const auto* circle = ExactlyAs<CmCircleEntity>(&e)) {
        s += QStringLiteral(" circle ") + pt(circle->x, circle->y, circle->z) + u' ' + num(circle->radius);
    } else if (const auto* text = ExactlyAs<CmTextEntity>(&e)) {
        s += QStringLiteral(" text \"%1\" ").arg(text->Text) + pt(text->x, text->y, text->z) + u' '
             + num(text->FontHeight) + u' ' + num(text->rotation) + QStringLiteral(" j=%1").arg(text->alignment);
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&e)) {
        // The attribute string comes last and follows a blank, so a symbol without attributes ends
        // its line in a blank. The expected lines keep that trailing blank.
        s += QStringLiteral(" symbol %1 ").arg(symbol->SymbolName) + pt(symbol->x, symbol->y, symbol->z)
             + u' ' + num(symbol->scale) + u' ' + num(symbol->rotation) + u' '
             + symbol->GetAttrString(false);
    }
    // An entity of a kind not listed above, a nested group for instance, leaves only its common
    // part here. Its geometry or members are not shown.
    return s;
}

QStringList describe(const CmEntities* model)
{
    // A null model gives an empty list, so the result of a failed reading can be passed straight
    // in and shows up as a difference from a list with entries. Only the top level is walked.
    QStringList lines;
    if (model)
        for (const auto& member : model->EntList())
            lines << describe(*member);
    return lines;
}

QString ownXData(const Entity& e)
{
    // String groups are joined with nothing between them, since one attribute text may be cut
    // anywhere: "NR=12;OP" and "IS=dom (nowy)" give "NR=12;OPIS=dom (nowy)". Groups holding other
    // value types and the data of other applications are passed over.
    QString text;
    if (const XData* x = e.findXData(QStringLiteral("OVRA")))
        for (const Group& g : x->items)
            if (const auto* s = std::get_if<QString>(&g.value))
                text += *s;
    return text;
}

// The model entity an AutoCAD-family entity should read as, from the database itself.
QString expectedAcad(const Entity& e)
{
    // The database may spell the name in any case, while the model is expected to hold it in
    // capitals. Any other linetype name is compared exactly as stored.
    const bool byLayerType = e.linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0;
    QString s = QStringLiteral("h=%1 l=%2 c=%3 x=%4").arg(handleText(e.handle), e.layer.name()).arg(e.color).arg(ownXData(e));
    const QString style = QStringLiteral(" s=") + (byLayerType ? QStringLiteral("BYLAYER") : e.linetype);
    const bool flipped = e.normal.z < 0;
    // An entity whose normal points down the Z axis stores its points in its own coordinate
    // system, where X and Z run the other way. The circle stored at 100,200,3 with normal 0,0,-1
    // is therefore expected at -100,200,-3. Only the sign of the normal's Z is looked at, so this
    // holds for normals along Z and not for tilted ones.
    auto wcs = [&](const Point3& p) { return flipped ? pt(-p.x, p.y, -p.z) : pt(p.x, p.y, p.z); };
    switch (e.kind()) {
    case EntityKind::Line: {
        const auto& d = e.data<LineData>();
        return s + style + QStringLiteral(" polyline closed=0 ") + wcs(d.start) + u' ' + wcs(d.end);
    }
    case EntityKind::LwPolyline:
    case EntityKind::Polyline3d: {
        const auto& d = e.data<PolylineData>();
        // One bulge other than zero is enough to make the whole entity a polyarc; without one it
        // is expected as a plain polyline and no bulges are printed.
        bool arcs = false;
        for (const PolylineVertex& v : d.vertices)
            arcs = arcs || v.bulge != 0;
        QString g = arcs ? QStringLiteral(" polyarc closed=%1").arg(d.closed)
                         : QStringLiteral(" polyline closed=%1").arg(d.closed);
        for (const PolylineVertex& v : d.vertices) {
            // A lightweight polyline has a single elevation for all its vertices, so the Z of its
            // points is ignored. In fillDrawing the elevation 2.0 gives every vertex Z 2.000000
            // although the points were given with 0.
            const double z = e.kind() == EntityKind::LwPolyline ? d.elevation : v.point.z;
            g += u' ' + pt(v.point.x, v.point.y, z) + (arcs ? u'/' + num(v.bulge) : QString());
        }
        return s + style + g;
    }
    case EntityKind::Circle: {
        const auto& d = e.data<CircleData>();
        return s + style + QStringLiteral(" circle ") + wcs(d.centre) + u' ' + num(d.radius);
    }
    case EntityKind::Arc: {
        const auto& d = e.data<ArcData>();
        // The sweep is counterclockwise and must not be negative. From 0.25 to 2.0 it is 1.75; an
        // arc from 6 to 1 passes through zero and gives -5 + 2 Pi = 1.283185.
        double sweep = std::fmod(d.endAngle - d.startAngle, 2 * Pi);
        if (sweep < 0)
            sweep += 2 * Pi;
        return s + style + QStringLiteral(" arc ") + wcs(d.centre) + u' ' + num(d.radius) + u' '
               + num(d.startAngle) + u' ' + num(sweep);
    }
    case EntityKind::Text: {
        const auto& t = e.data<TextData>();
        // Rows are the horizontal and columns the vertical alignment, so horizontal must be 0 to 2
        // and vertical 0 to 3. The text of fillDrawing, with 1 and 2, gets 30.
        static const int codes[3][4] = {{25, 8, 24, 0}, {31, 14, 30, 6}, {27, 10, 26, 2}};
        // The position counts only when both alignments are 0. Otherwise the text hangs on its
        // alignment point, so the text of fillDrawing is expected at 3,4,0 and not at 1,2,0.
        const Point3 p = t.horizontal == 0 && t.vertical == 0 ? t.position : t.alignmentPoint;
        return s + QStringLiteral(" text \"%1\" ").arg(t.text) + pt(p.x, p.y, p.z) + u' ' + num(t.height)
               + u' ' + num(clockwise(t.rotation)) + QStringLiteral(" j=%1").arg(codes[t.horizontal][t.vertical]);
    }
    case EntityKind::MText: {
        const auto& t = e.data<MTextData>();
        // Attachments count from 1 to 9, hence the index less one. The codes are those of
        // single-line texts: attachment 5 gives 30, as horizontal 1 with vertical 2 does.
        static const int codes[9] = {0, 6, 2, 24, 30, 26, 8, 14, 10};
        return s + QStringLiteral(" text \"%1\" ").arg(t.text) + pt(t.position.x, t.position.y, t.position.z)
               + u' ' + num(t.height) + u' ' + num(clockwise(t.rotation))
               + QStringLiteral(" j=%1").arg(codes[t.attachment - 1]);
    }
    case EntityKind::Insert: {
        const auto& i = e.data<InsertData>();
        QStringList attributes;
        // Attributes are written as tag=text and joined by semicolons, in the order the insert
        // holds them; the one in fillDrawing gives "NR=17". Of the insert's scales only the one
        // along X is expected in the model.
        for (const Entity& a : i.attributes)
            attributes << a.data<AttributeData>().tag + u'=' + a.data<AttributeData>().text.text;
        return s + style + QStringLiteral(" symbol %1 ").arg(i.block) + pt(i.position.x, i.position.y, i.position.z)
               + u' ' + num(i.scaleX) + u' ' + num(clockwise(i.rotation)) + u' ' + attributes.join(u';');
    }
    default:
        // No described entity reads like this, so a kind without a case here makes the comparison
        // fail visibly instead of dropping out of the list.
        return QStringLiteral("<not read>");
    }
}

Entity withSymbology(Entity e, const QString& layer, int color, const QString& linetype = QStringLiteral("ByLayer"))
{
    // The entity was taken by value, so the caller's own stays unchanged and only the returned
    // copy carries the symbology.
    e.layer = layer;
    e.color = color;
    e.linetype = linetype;
    return e;
}

// A survey drawing of every kind the readers know, with the symbology and data they carry.
void fillDrawing(Drawing& d)
{
    // The order of the additions matters: OneEntityByItsHandle finds the insert by its index in
    // model space. Add new entities at the end, or correct that index.
    Layer roads;
    roads.name = QStringLiteral("DROGI");
    d.addLayer(roads);
    d.registerApplication(QStringLiteral("OVRA"));
    d.registerApplication(QStringLiteral("INNA"));
    Entity line = withSymbology(Entity::line({10, 20, 0}, {15, 20, 1.5}), QStringLiteral("DROGI"), 3,
                                QStringLiteral("Continuous"));
    // Data of a second application, with a string and a number, must not appear among the
    // attributes read. Only what is stored under OVRA is expected.
    line.xdata.push_back({QStringLiteral("INNA"), {{1000, QStringLiteral("obca (dana)")}, {1070, qint64(5)}}});
    // The attribute text is split in the middle of a name, so it reads correctly only if the
    // pieces are joined without a separator.
    line.xdata.push_back({QStringLiteral("OVRA"),
                          {{1000, QStringLiteral("NR=12;OP")}, {1000, QStringLiteral("IS=dom (nowy)")}}});
    d.add(line);
    Entity arcs = Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, true);
    // The bulge belongs to the segment that starts at its vertex, here the one from 10,0 to 10,10.
    // The other two stay straight, so straight and curved segments meet in one closed polyline.
    arcs.data<PolylineData>().vertices[1].bulge = 0.5;
    arcs.data<PolylineData>().elevation = 2.0;
    d.add(withSymbology(arcs, QStringLiteral("DROGI"), 256));
    d.add(withSymbology(Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {5, 5, 0}}), QStringLiteral("0"), 1));
    d.add(Entity::circle({100, 200, 0}, 2.5));
    Entity flipped = Entity::circle({100, 200, 3}, 1.0);
    flipped.normal = {0, 0, -1};
    d.add(flipped);
    d.add(Entity::arc({50, 60, 0}, 4.0, 0.25, 2.0));
    Entity text = Entity::text(QStringLiteral("Łódź 12"), {1, 2, 0}, 1.5);
    text.data<TextData>().rotation = Pi / 6;
    text.data<TextData>().horizontal = 1;
    text.data<TextData>().vertical = 2;
    text.data<TextData>().alignmentPoint = {3, 4, 0};
    d.add(text);
    // The thirty pieces make 710 characters, far more than the 250 that one DXF text group of an
    // MTEXT carries, and the text is expected back whole.
    QString along;
    for (int i = 0; i < 30; ++i)
        along += QStringLiteral("działka %1 przy drodze; ").arg(i);
    d.add(Entity::mtext(along, {7, 8, 0}, 2.0));
    d.addBlock(QStringLiteral("SLUP"));
    // This circle goes into the block and not into model space, so it takes no index there and is
    // not expected as an entity of its own.
    d.add(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("SLUP"));
    Entity insert = Entity::insert(QStringLiteral("SLUP"), {300, 400, 0}, 2.0, Pi / 4);
    Entity attribute(EntityKind::Attribute);
    attribute.data<AttributeData>().tag = QStringLiteral("NR");
    attribute.data<AttributeData>().text.text = QStringLiteral("17");
    attribute.data<AttributeData>().text.position = {300, 401, 0};
    insert.data<InsertData>().attributes.push_back(attribute);
    d.add(insert);
    d.add(Entity::polyline(EntityKind::Polyline3d, {{0, 0, 1}, {1, 0, 2}, {1, 1, 3}}));
}

} // namespace

// Adds to the shared CAD fixture the expected lines for a whole AutoCAD model space. They are
// built at the time of the call, in the order the database holds the entities, so the CAD must be
// running and the drawing filled by then.
class ReadingTheDrawing : public CadBridgeTest
{
protected:
    QStringList expectedFromAcad() const
    {
        QStringList lines;
        const Block& space = acad->activeDrawing()->modelSpace();
        for (int i = 0; i < space.count(); ++i)
            lines << expectedAcad(space.at(i));
        return lines;
    }
};

TEST_F(ReadingTheDrawing, AnAutoCadDrawingReadsEntityByEntityAsTheDatabaseHoldsIt)
{
    startAcad(AcadIdentity::autoCad(19));
    acad->activeDrawing()->setVariable("TRUSTEDPATHS", QStringLiteral("C:\\trusted"));
    fillDrawing(*acad->activeDrawing());
    attachAs(CadKind::Acad);

    const std::unique_ptr<CmEntities> model = ReadDrawing();

    ASSERT_TRUE(model);
    EXPECT_EQ(describe(model.get()), expectedFromAcad());
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

// The two layer names have four letters each and none of them is Latin. If every unknown letter
// were turned into one substitute character, both names would become the same four characters and
// the layers would merge, which the last expectation catches.
TEST_F(ReadingTheDrawing, CharactersTheCodePageLacksComeBackAsTheyAre)
{
    startAcad(AcadIdentity::autoCad(19));
    Drawing& d = *acad->activeDrawing();
    d.setVariable("TRUSTEDPATHS", QStringLiteral("C:\\trusted"));
    for (const char* name : {"Жуки", "Жабы"}) {
        Layer layer;
        layer.name = QString::fromUtf8(name);
        d.addLayer(layer);
    }
    Entity beetle = Entity::text(QString::fromUtf8("Жук"), {1, 2, 0}, 1.5);
    beetle.layer = QString::fromUtf8("Жуки");
    beetle.xdata.push_back({QStringLiteral("OVRA"), {{1000, QString::fromUtf8("opis=Жук")}}});
    d.add(beetle);
    Entity toad = Entity::line({0, 0, 0}, {1, 1, 0});
    toad.layer = QString::fromUtf8("Жабы");
    d.add(toad);
    attachAs(CadKind::Acad);

    const std::unique_ptr<CmEntities> model = ReadDrawing();

    ASSERT_TRUE(model);
    // The number of entities is asserted first because the lines below take entities 0 and 1 by
    // index.
    ASSERT_EQ(model->Count(), 2);
    const auto* text = ExactlyAs<CmTextEntity>(model->GetEntity(0));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->Text, QString::fromUtf8("Жук"));
    EXPECT_EQ(text->Layer, QString::fromUtf8("Жуки"));
    EXPECT_EQ(text->XDataString, QString::fromUtf8("opis=Жук"));
    EXPECT_EQ(model->GetEntity(1)->Layer, QString::fromUtf8("Жабы")) << "two layers, not one";
}

// In mode 4 the second argument of ReadElements is the handle of the one entity to read. A handle
// that no entity has gives null and not an empty model.
TEST_F(ReadingTheDrawing, OneEntityByItsHandle)
{
    startAcad(AcadIdentity::autoCad(19));
    acad->activeDrawing()->setVariable("TRUSTEDPATHS", QStringLiteral("C:\\trusted"));
    fillDrawing(*acad->activeDrawing());
    attachAs(CadKind::Acad);
    // Index 8 is the ninth entity fillDrawing puts in model space, the circle inside SLUP not
    // being counted. The check of the kind below stops the test if that order has changed.
    const Entity& insert = acad->activeDrawing()->modelSpace().at(8);
    ASSERT_EQ(insert.kind(), EntityKind::Insert);
    double x = 0, y = 0, z = 0;

    const auto model = ReadElements(4, handleText(insert.handle), x, y, z, QString());

    ASSERT_TRUE(model);
    // The attribute belongs to the symbol's own attribute string, "NR=17", and must not come back
    // as a second entity.
    ASSERT_EQ(model->Count(), 1) << "the block reference with its attribute texts";
    EXPECT_EQ(describe(*model->GetEntity(0)), expectedAcad(insert));
    EXPECT_EQ(ReadElements(4, QStringLiteral("FFFFF"), x, y, z, QString()), nullptr);
}

namespace {

// The model entity a MicroStation element should read as, from the database as this
// personality shows it.
QString expectedUstn(const Entity& e, const Drawing& d)
{
    const QString style = ustn::ustnStyleFromLinetype(e.linetype);
    // Handles are decimal numbers here, where the AutoCAD lines use handleText, and colours pass
    // through the mapping to MicroStation's numbers.
    QString s = QStringLiteral("h=%1 l=%2 c=%3 x=%4")
                    .arg(QString::number(e.handle), e.layer.name())
                    .arg(ustn::ustnColorFromEntity(e.color))
                    .arg(ownXData(e));
    // A linetype that maps to an empty style is expected as style "0".
    const QString styled = s + QStringLiteral(" s=") + (style.isEmpty() ? QStringLiteral("0") : style);
    switch (ustn::elementType(e, d)) {
    case ustn::ElementType::Line:
    case ustn::ElementType::LineString:
    case ustn::ElementType::Shape: {
        std::vector<Point3> v = *ustn::elementVertices(e);
        const bool shape = ustn::elementType(e, d) == ustn::ElementType::Shape;
        // A shape repeats its first vertex at the end, whereas the model marks it closed and holds
        // each corner once. The five points of the square in the tests leave four with closed=1.
        if (shape)
            v.pop_back();
        QString g = QStringLiteral(" polyline closed=%1").arg(shape);
        for (const Point3& p : v)
            g += u' ' + pt(p.x, p.y, p.z);
        return styled + g;
    }
    case ustn::ElementType::Ellipse: {
        const auto& c = e.data<CircleData>();
        return styled + QStringLiteral(" circle ") + pt(c.centre.x, c.centre.y, c.centre.z) + u' ' + num(c.radius);
    }
    case ustn::ElementType::Arc: {
        const auto& a = e.data<ArcData>();
        double sweep = std::fmod(a.endAngle - a.startAngle, 2 * Pi);
        if (sweep < 0)
            sweep += 2 * Pi;
        return styled + QStringLiteral(" arc ") + pt(a.centre.x, a.centre.y, a.centre.z) + u' ' + num(a.radius)
               + u' ' + num(a.startAngle) + u' ' + num(sweep);
    }
    case ustn::ElementType::Text: {
        const auto& t = e.data<TextData>();
        const Point3 p = *ustn::elementOrigin(e);
        const int justification = ustn::justificationFromAlignment({t.horizontal, t.vertical});
        // The rotation is only negated and not brought into the range from 0 to a full turn as for
        // AutoCAD: Pi/6 is expected as -0.523599 and not as 5.759587. The style is left out, as
        // for every text.
        return s + QStringLiteral(" text \"%1\" ").arg(t.text) + pt(p.x, p.y, p.z) + u' ' + num(t.height) + u' '
               + num(-t.rotation) + QStringLiteral(" j=%1").arg(UstnJustificationToCode(justification));
    }
    case ustn::ElementType::ComplexChain: {
        // A chain is expected as an open polyarc, with each vertex's own Z and a bulge whose sign
        // gives the direction, negative for clockwise.
        QString g = QStringLiteral(" polyarc closed=0");
        for (const PolylineVertex& v : e.data<PolylineData>().vertices)
            g += u' ' + pt(v.point.x, v.point.y, v.point.z) + u'/' + num(v.bulge);
        return styled + g;
    }
    case ustn::ElementType::CellHeader: {
        // A cell shows the symbology of its first component.
        const auto& i = e.data<InsertData>();
        // The block must exist in the drawing and hold at least one entity, since its first one
        // supplies the layer, colour and style. Only the handle, name and placement come from the
        // insert itself.
        const Entity& first = d.block(i.block)->at(0);
        return QStringLiteral("h=%1 l=%2 c=%3 x= s=%4 symbol %5 ")
                   .arg(QString::number(e.handle), first.layer.name())
                   .arg(ustn::ustnColorFromEntity(first.color))
                   .arg(ustn::ustnStyleFromLinetype(first.linetype), i.block)
               + pt(i.position.x, i.position.y, i.position.z) + u' ' + num(i.scaleX) + u' ' + num(-i.rotation) + u' ';
    }
    default:
        return QStringLiteral("<type %1>").arg(ustn::elementType(e, d));
    }
}

} // namespace

// The expected list follows the order of model space, so it checks the sequence of the elements as
// well as their contents. The drawing mixes attributes, bulges of both signs and a cell, so the
// branches of expectedUstn meet in one reading.
TEST_F(ReadingTheDrawing, AMicroStationConnectModelReadsElementByElementOverAutomation)
{
    startUstn();
    Drawing& d = *ustn->activeDrawing();
    Layer roads;
    roads.name = QStringLiteral("Drogi");
    d.addLayer(roads);
    d.registerApplication(QStringLiteral("OVRA"));
    Entity line = withSymbology(Entity::line({10, 20, 0}, {15, 20, 1.5}), QStringLiteral("Drogi"), 3);
    line.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("NR=12;OPIS=dom")}}});
    d.add(line);
    d.add(withSymbology(ustn::lineStringEntity({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, false), QStringLiteral("Drogi"), 256));
    d.add(ustn::shapeEntity({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}));
    d.add(Entity::circle({100, 200, 0}, 2.5));
    d.add(Entity::arc({50, 60, 0}, 4.0, 0.25, 2.0));
    Entity text = Entity::text(QStringLiteral("Łódź 12"), {1, 2, 0}, 1.5);
    text.data<TextData>().rotation = Pi / 6;
    d.add(text);
    Entity chain = Entity::polyline(EntityKind::LwPolyline, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    chain.data<PolylineData>().vertices[0].bulge = -0.4; // clockwise
    chain.data<PolylineData>().vertices[1].bulge = 0.5;
    d.add(withSymbology(chain, QStringLiteral("Drogi"), 5));
    d.addBlock(QStringLiteral("SLUP"));
    // The cell's component has a layer and colour that the insert does not set. The line expected
    // for the cell would differ if the symbology were taken from the insert.
    d.add(withSymbology(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("Drogi"), 2), QStringLiteral("SLUP"));
    ustn::markCellDefinition(d, QStringLiteral("SLUP"));
    d.add(Entity::insert(QStringLiteral("SLUP"), {300, 400, 0}, 1.0, Pi / 4));
    attachAs(CadKind::Ustn);

    const std::unique_ptr<CmEntities> model = ReadDrawing();

    QStringList expected;
    for (int i = 0; i < d.modelSpace().count(); ++i)
        expected << expectedUstn(d.modelSpace().at(i), d);
    EXPECT_EQ(describe(model.get()), expected);
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

// Entities that know their element only by its file position should get the real handle and the
// element's current attributes. Handles that match no position must leave both fields as they
// were.
TEST_F(ReadingTheDrawing, MicroStationV8FilePositionsBecomeHandlesWithTheirAttributes)
{
    startUstn(UstnIdentity::v8());
    Drawing& d = *ustn->activeDrawing();
    d.registerApplication(QStringLiteral("OVRA"));
    Entity line = Entity::line({0, 0, 0}, {10, 5, 0});
    line.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("NR=7;OPIS=słup")}}});
    const Handle lineHandle = d.add(line);
    const Handle circleHandle = d.add(Entity::circle({100, 200, 0}, 2.5));
    attachAs(CadKind::Ustn);
    // The positions are looked up within an operation that ends before the refresh, so
    // RefreshEntityAttributes has to open the link itself. The last expectation of the test
    // depends on this.
    std::unique_ptr<CadOperation> link = std::make_unique<CadOperation>();
    const qint64 linePos = vkFilePosFromHandle(QString::number(lineHandle));
    const qint64 circlePos = vkFilePosFromHandle(QString::number(circleHandle));
    link.reset();

    CmEntities model;
    // Every entry starts with old attributes, so a field that was refreshed can be told from one
    // left alone. The entries are polylines whatever their element is: the circle's position sits
    // in one too, and the match goes by the number.
    auto add = [&model](const QString& handle) -> CmEntity& {
        CmPolylineEntity& e = model.Add<CmPolylineEntity>();
        e.Handle = handle;
        e.XDataString = QStringLiteral("stare");
        return e;
    };
    add(QString::number(linePos));
    add(QString::number(circlePos));
    // Three handles that are no position in this drawing follow: one that is not a number, one
    // that is negative and one far beyond the last element.
    add(QStringLiteral("A1"));
    add(QStringLiteral("-1"));
    add(QStringLiteral("999999"));
    CmEntities& group = model.Add<CmEntities>();
    // The group's member carries the same position as the first entry, so its unchanged handle
    // shows that the refresh does not go down into groups.
    group.Add<CmPolylineEntity>().Handle = QString::number(linePos);

    RefreshEntityAttributes(model);

    struct Expected
    {
        QString handle, attributes;
    };
    const std::vector<Expected> expected{{QString::number(lineHandle), QStringLiteral("NR=7;OPIS=słup")},
                                         {QString::number(circleHandle), QString()},
                                         {QStringLiteral("A1"), QStringLiteral("stare")},
                                         {QStringLiteral("-1"), QStringLiteral("stare")},
                                         {QStringLiteral("999999"), QStringLiteral("stare")}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(model.GetEntity(int(i))->Handle, expected[i].handle) << i;
        EXPECT_EQ(model.GetEntity(int(i))->XDataString, expected[i].attributes) << i;
    }
    EXPECT_EQ(group.GetEntity(0)->Handle, QString::number(linePos)) << "members of groups are left";
    EXPECT_FALSE(vkLinkOpen) << "the link opened for the call is closed again";
}

namespace {

// The model entity an element should read as through the BASIC dump of V7 or V8: V7 knows no
// level names, so its elements lie on their level's number, and it names elements by file
// position. Rotations read clockwise, as over automation. A cell keeps its header's symbology.
QString expectedUstnMacro(const Entity& e, int position, const Drawing& d, bool v7)
{
    const QString handle = v7 ? QString::number(position) : QString::number(e.handle);
    // Levels are numbered from 1 in the order of the drawing's layers, hence the index plus one.
    const QString layer = v7 ? QString::number(d.layers().indexOf(e.layer) + 1) : e.layer.name();
    const QString data = v7 ? QString() : ownXData(e);
    const QString style = ustn::ustnStyleFromLinetype(e.linetype);
    const QString s = QStringLiteral("h=%1 l=%2 c=%3 x=%4").arg(handle, layer).arg(ustn::ustnColorFromEntity(e.color)).arg(data);
    const QString styled = s + QStringLiteral(" s=") + (style.isEmpty() ? QStringLiteral("0") : style);
    const int type = ustn::elementType(e, d);
    if (type == ustn::ElementType::Line) {
        const std::vector<Point3> v = *ustn::elementVertices(e);
        // A line whose ends lie closer than 0.0001 stands for a point and is expected as a symbol
        // without a name. The two blanks enclose the empty name; scale 1, rotation 0 and an empty
        // attribute string follow.
        if (distance(v[0], v[1]) < 1e-4)
            return styled + QStringLiteral(" symbol  ") + pt(v[0].x, v[0].y, v[0].z) + QStringLiteral(" 1.000000 0.000000 ");
    }
    // Texts need a branch of their own, because the last step replaces everything before " s=" and
    // the line of a text has no such part.
    if (type == ustn::ElementType::Text) {
        const auto& t = e.data<TextData>();
        const Point3 p = *ustn::elementOrigin(e);
        const int justification = ustn::justificationFromAlignment({t.horizontal, t.vertical});
        return s + QStringLiteral(" text \"%1\" ").arg(t.text) + pt(p.x, p.y, p.z) + u' ' + num(t.height) + u' '
               + num(-t.rotation) + QStringLiteral(" j=%1").arg(UstnJustificationToCode(justification));
    }
    if (type == ustn::ElementType::CellHeader) {
        const auto& i = e.data<InsertData>();
        return QStringLiteral("h=%1 l=%2 c=%3 x= s=%4 symbol %5 ")
                   .arg(handle, layer)
                   .arg(ustn::ustnColorFromEntity(e.color))
                   .arg(ustn::ustnStyleFromLinetype(e.linetype), i.block)
               + pt(i.position.x, i.position.y, i.position.z) + u' ' + num(i.scaleX) + u' ' + num(-i.rotation) + u' ';
    }
    // The geometry is the same as over automation, so only the part before the style is exchanged,
    // for instance "h=7 l=2" in V7 for the element's handle and level name. The search stops at
    // the first " s=", so the attributes in the test drawings must not contain it.
    QString expected = expectedUstn(e, d);
    return expected.replace(0, expected.indexOf(QStringLiteral(" s=")), s);
}

} // namespace

// The drawing the bridge's primitives made in V8 and in V7, read back by the BASIC dump macro
// the CAD runs, element by element as the design file holds it.
TEST_F(ReadingTheDrawing, AMicroStationV8OrV7DrawingReadsElementByElementThroughTheDumpMacro)
{
    // Each pass starts a new MicroStation and drops it at the end, so no element or macro of V8 is
    // left when V7 is checked.
    for (const bool v7 : {false, true}) {
        SCOPED_TRACE(v7 ? "V7" : "V8");
        Drawing& d = *startUstn(v7 ? UstnIdentity::v7() : UstnIdentity::v8()).activeDrawing();
        Layer roads;
        roads.name = QStringLiteral("Drogi");
        d.addLayer(roads);
        d.registerApplication(QStringLiteral("OVRA"));
        d.addBlock(QStringLiteral("SLUP"));
        d.add(withSymbology(Entity::circle({0, 0, 0}, 0.5), QStringLiteral("Drogi"), 2), QStringLiteral("SLUP"));
        ustn::markCellDefinition(d, QStringLiteral("SLUP"));
        attachAs(v7 ? CadKind::Ustn7 : CadKind::Ustn);
        {
            // The operation covers only the bridge's drawing calls and ends with this block,
            // before elements are added to the database directly and the drawing is read.
            const CadOperation link;
            // The bulges 0.5, 0 and -0.3 give a counterclockwise arc, a straight segment and a
            // clockwise arc. The fourth belongs to no segment, as the line is open.
            const std::vector<double> x{0, 10, 10, 20}, y{0, 0, 10, 10}, b{0.5, 0, -0.3, 0};
            // Every drawing call is asserted because the expected list is taken from the same
            // database. An element that failed to draw would be missing on both sides and the
            // comparison would still succeed.
            ASSERT_GE(vkDrawLine(10, 20, 0, 15, 20, 1.5), vkDone);
            if (!v7)
                ASSERT_EQ(vkSetXData(vkElementFromHandle(vkGetNewestElementHandle()), vkXDataAppName,
                                     QStringLiteral("NR=12;OPIS=dom")),
                          1);
            ASSERT_GE(vkDrawPoint(5, 5, 2), vkDone);
            ASSERT_GE(vkDrawPolyline(x, y, 4), vkDone);
            ASSERT_GE(vkDrawBulgePolyline(x, y, {}, b, 4, false), vkDone);
            ASSERT_GE(vkDrawCircle(100, 200, 0, 2.5), vkDone);
            // Both half axes are 4, so this part of an ellipse is also part of a circle, which is
            // what the single radius in the expected arc can describe.
            ASSERT_GE(vkDrawEllipse(50, 60, 0, 4, 4, 0, 30, 120), vkDone);
            ASSERT_GE(vkDrawText(QStringLiteral("Łódź 12"), 1, 2, 0), vkDone);
        }
        Entity shape = withSymbology(ustn::shapeEntity({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {0, 0, 0}}),
                                     QStringLiteral("Drogi"), 5);
        d.add(shape);
        Entity turned = Entity::text(QStringLiteral("dz. 7/3"), {30, 40, 0}, 2.0);
        turned.data<TextData>().rotation = Pi / 6;
        d.add(turned);
        d.add(Entity::insert(QStringLiteral("SLUP"), {300, 400, 0}, 1.0, Pi / 4));

        const std::unique_ptr<CmEntities> model = ReadDrawing();

        QStringList expected;
        // The index serves as the file position too: in V7 the first element of model space is
        // expected with handle 0, the next with 1.
        for (int i = 0; i < d.modelSpace().count(); ++i)
            expected << expectedUstnMacro(d.modelSpace().at(i), i, d, v7);
        EXPECT_EQ(describe(model.get()), expected);
        // The macro's own result is checked and its error text printed, so a failed run is
        // explained and not only seen as differing lists.
        EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
        ustn.reset();
    }
}

TEST_F(ReadingTheDrawing, OnePickedElementOrOneByItsHandle)
{
    // One CAD to run the same steps in. The v8 flag has a meaning only together with microStation:
    // it selects the V8 identity and the expected lines of the macro reading, while without it
    // MicroStation runs as CONNECT.
    struct Case
    {
        const char* what;
        bool microStation;
        bool v8 = false; // the BASIC dump macro
    };
    for (const Case& c : {Case{"AutoCAD", false}, Case{"MicroStation CONNECT", true},
                          Case{"MicroStation V8", true, true}}) {
        SCOPED_TRACE(c.what);
        Drawing* d = nullptr;
        if (c.microStation) {
            d = startUstn(c.v8 ? UstnIdentity::v8() : UstnIdentity::connect()).activeDrawing();
        } else {
            d = startAcad(AcadIdentity::autoCad(19)).activeDrawing();
            d->setVariable("TRUSTEDPATHS", QStringLiteral("C:\\trusted"));
        }
        d->registerApplication(QStringLiteral("OVRA"));
        Entity line = Entity::line({0, 0, 3}, {10, 5, 3});
        line.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("NR=7")}}});
        const Handle lineHandle = d->add(line);
        const Handle circleHandle = d->add(Entity::circle({100, 200, 0}, 2.5));
        attachAs(c.microStation ? CadKind::Ustn : CadKind::Acad);
        // The line is built when called, from the entity then at that index: 0 is the line and 1
        // the circle.
        auto expected = [&](int i) {
            const Entity& e = d->modelSpace().at(i);
            if (c.v8)
                return expectedUstnMacro(e, i, *d, false);
            return c.microStation ? expectedUstn(e, *d) : expectedAcad(e);
        };

        // The answer is given before the question, as PickEntity takes it while running.
        // MicroStation finds the element from the point alone, so the point must lie on the line:
        // 4,2,3 is four tenths of the way from 0,0,3 to 10,5,3. For AutoCAD the picked entity is
        // named as well.
        if (c.microStation)
            user.point({4, 2, 3});
        else
            user.pick(lineHandle, {4, 2, 3});
        double X = 0, Y = 0, Z = 0;
        const std::unique_ptr<CmEntity> picked = PickEntity(QStringLiteral("Wskaż element:"), X, Y, Z);
        ASSERT_TRUE(picked);
        EXPECT_EQ(describe(*picked), expected(0));
        // The first two coordinates change places: the point picked at 4,2,3 comes back as X 2, Y
        // 4, Z 3.
        EXPECT_DOUBLE_EQ(X, 2.0) << "X is the CAD's y";
        EXPECT_DOUBLE_EQ(Y, 4.0);
        EXPECT_DOUBLE_EQ(Z, 3.0);
        EXPECT_TRUE(user.prompts().join('|').contains("Wskaż element:"));

        user.escape();
        X = Y = Z = -1;
        EXPECT_EQ(PickEntity(QStringLiteral("Wskaż element:"), X, Y, Z), nullptr) << "nothing picked";

        // Each CAD gets the handle in its own notation, decimal for MicroStation and handleText
        // for AutoCAD, matching what the expected lines contain.
        const QString circle = c.microStation ? QString::number(circleHandle) : handleText(circleHandle);
        const auto one = ReadElements(4, circle, X, Y, Z, QString());
        ASSERT_TRUE(one);
        EXPECT_EQ(describe(one.get()), QStringList{expected(1)});
        EXPECT_EQ(ReadElements(4, QStringLiteral("987654"), X, Y, Z, QString()), nullptr);
        EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
        // Both are dropped whichever one ran, so the next case starts with only its own CAD.
        acad.reset();
        ustn.reset();
    }
}


// V8's other readings: the selection set, else the fence's contents, and a pick without the
// attribute refresh, which keeps file positions as handles.
TEST_F(ReadingTheDrawing, MicroStationV8ReadsTheSelectionAndPicksWithoutRefreshing)
{
    Drawing& d = *startUstn(UstnIdentity::v8()).activeDrawing();
    d.registerApplication(QStringLiteral("OVRA"));
    Entity line = Entity::line({0, 0, 3}, {10, 5, 3});
    line.xdata.push_back({QStringLiteral("OVRA"), {{1000, QStringLiteral("NR=7")}}});
    d.add(line);
    const Handle circle = d.add(Entity::circle({100, 200, 0}, 2.5));
    const Handle text = d.add(Entity::text(QStringLiteral("dz. 7"), {50, 50, 0}, 2.0));
    attachAs(CadKind::Ustn);
    double X = 0, Y = 0, Z = 0;

    // Mode 1 reads the selected elements or, without a selection, what the fence holds. With
    // neither it returns null and leaves a message for the user.
    EXPECT_EQ(ReadElements(1, QString(), X, Y, Z, QString()), nullptr) << "nothing selected";
    EXPECT_TRUE(ustn->promptText().contains(QStringLiteral("Nie zaznaczono żadnych elementów")))
        << ustn->promptText().toStdString();
    // The fence reaches from -1,-1 to 60,60. It takes in the line and the text at 50,50, while the
    // circle at 100,200 stays outside.
    ustn->keyin(QStringLiteral("place fence block"));
    ustn->dataPoint({-1, -1, 0});
    ustn->dataPoint({60, 60, 0});
    const auto fenced = ReadElements(1, QString(), X, Y, Z, QString());
    EXPECT_EQ(describe(fenced.get()),
              QStringList({expectedUstnMacro(d.modelSpace().at(0), 0, d, false),
                           expectedUstnMacro(d.modelSpace().at(2), 2, d, false)}))
        << "the line and the text inside the fence";
    // The second call adds to the selection. The fence is still in place, so getting the circle
    // and not the line shows that a selection goes before the fence.
    ustn->select({ustn->activeModel(), circle});
    ustn->select({ustn->activeModel(), text});
    const auto selected = ReadElements(1, QString(), X, Y, Z, QString());
    EXPECT_EQ(describe(selected.get()),
              QStringList({expectedUstnMacro(d.modelSpace().at(1), 1, d, false),
                           expectedUstnMacro(d.modelSpace().at(2), 2, d, false)}));

    user.point({4, 2, 3});
    // In mode 13 the second argument is the prompt and the user chooses the element. The line does
    // carry NR=7, so the empty attributes expected below show that nothing was refreshed.
    const auto picked = ReadElements(13, QStringLiteral("Wskaż element:"), X, Y, Z, QString());
    ASSERT_TRUE(picked);
    ASSERT_EQ(picked->Count(), 1);
    EXPECT_EQ(picked->GetEntity(0)->Handle, QStringLiteral("0")) << "the file position";
    EXPECT_EQ(picked->GetEntity(0)->XDataString, QString());
    EXPECT_DOUBLE_EQ(X, 2.0);
    EXPECT_DOUBLE_EQ(Y, 4.0);

    RefreshAttributesOnRead = false;
    const auto unrefreshed = ReadElements(4, QString::number(circle), X, Y, Z, QString());
    // The flag is shared by all readings and is set back before the assertion. A failing
    // ASSERT_TRUE leaves the test at once and would otherwise keep refreshing switched off for
    // later tests.
    RefreshAttributesOnRead = true;
    ASSERT_TRUE(unrefreshed);
    // The circle was asked for by its handle but comes back with its file position, 1, as the
    // second element.
    EXPECT_EQ(unrefreshed->GetEntity(0)->Handle, QStringLiteral("1"));
    EXPECT_TRUE(ustn->macros().back().ran) << ustn->macros().back().error.toStdString();
    EXPECT_TRUE(temporaryFiles().isEmpty()) << temporaryFiles().join(u' ').toStdString();
}

// CONNECT gives aligned, middle and fitted texts a justification past the basic ones: the dump
// writes the one a sample text made from each shows. Text sizes come in the active model's
// resolution and are read back in the drawing's.
TEST_F(ReadingTheDrawing, MicroStationConnectTextsOfUnlistedJustificationsAndAResolutionFactor)
{
    struct Case
    {
        int horizontal, vertical;
        int code; // as the LISP dump reads such a text
    };
    // The codes are written out because the horizontal values 3 to 5 lie outside the table in
    // expectedAcad. The last two cases are inside it and agree with it: 1 and 2 give 30, 2 and 3
    // give 2.
    const Case cases[] = {{3, 0, 25}, {4, 0, 30}, {5, 0, 25}, {1, 2, 30}, {2, 3, 2}};
    Drawing& d = *startUstn().activeDrawing();
    for (const Case& c : cases) {
        Entity text = Entity::text(QStringLiteral("Działka 12/%1").arg(c.horizontal), {10, 20, 0}, 1.5);
        TextData& t = text.data<TextData>();
        t.horizontal = c.horizontal;
        t.vertical = c.vertical;
        // Aligned and fitted texts run between two points, so the alignment point lies 20 units
        // along the baseline from the position at 10,20.
        t.alignmentPoint = {30, 20, 0};
        d.add(text);
    }
    // The factor is set after the texts were stored with height 1.5. A reading that left it out
    // would be wrong by a factor of two.
    ustn->activeModel()->resolutionFactor = 2.0;
    attachAs(CadKind::Ustn);

    const std::unique_ptr<CmEntities> model = ReadDrawing();

    ASSERT_TRUE(model);
    // The entities are matched to the cases by index below, so the counts must agree first.
    ASSERT_EQ(model->Count(), int(std::size(cases)));
    for (int i = 0; i < model->Count(); ++i) {
        SCOPED_TRACE(i);
        const auto* text = ExactlyAs<CmTextEntity>(model->GetEntity(i));
        ASSERT_TRUE(text);
        EXPECT_EQ(text->alignment, cases[i].code);
        EXPECT_DOUBLE_EQ(text->FontHeight, 1.5) << "in the drawing's units";
    }
}

// A reference read by its number: its elements by their file positions there, not refreshed
// from the active model's elements at the same positions.
TEST_F(ReadingTheDrawing, MicroStationV8ReadsAReferenceByItsNumber)
{
    QDir().mkpath(sandbox.root() + "/dgn");
    const QString file = sandbox.root() + "/dgn/ulice.dgn";
    // The reference is a drawing of its own, saved as DXF data under the name the key-in will
    // attach. It holds two elements, so positions 0 and 1 are expected.
    Drawing reference;
    reference.add(Entity::line({0, 0, 0}, {1, 1, 0}));
    reference.add(Entity::circle({5, 5, 0}, 2.0));
    ASSERT_TRUE(saveDxf(reference, file).ok);
    Drawing& d = *startUstn(UstnIdentity::v8()).activeDrawing();
    // The active model has an element at position 0 as well. If the reference's line were
    // refreshed by mistake, it would get this text's handle in place of 0.
    d.add(Entity::text(QStringLiteral("dz. 7"), {50, 50, 0}, 2.0));
    ustn->keyin("RF=" + file + ",U");
    attachAs(CadKind::Ustn);
    double X = 0, Y = 0, Z = 0;

    // The last argument names the reference by its number, 1 being the only one attached. The
    // handle argument stays empty.
    const auto model = ReadElements(0, QString(), X, Y, Z, QStringLiteral("1"));

    const QStringList lines = describe(model.get());
    ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
    // The blank after the digit ends the handle, so a longer number that begins with the same
    // digit does not pass. Level, colour and style are not compared here, only handle and
    // geometry.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("h=0 ")) && lines[0].contains(QStringLiteral(" polyline closed=0 0.000000,0.000000,0.000000 1.000000,1.000000,0.000000")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("h=1 ")) && lines[1].contains(QStringLiteral(" circle 5.000000,5.000000,0.000000 2.000000")))
        << lines[1].toStdString();
}

} // namespace readelementstest
