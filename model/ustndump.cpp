/*
 * Turns the lines of an element dump into a model of entities. ReadUstnDumpLines takes the dump
 * block by block; a block makes an entity from its type, fills it key by key and reads nested
 * blocks by recursion, handing them to their parent. When a block ends, finish may replace the
 * entity by a simpler or joined one, so parents see components in their final form. All reading
 * draws on one line stream: a key must use up exactly its value lines, even when the value is not
 * wanted, or the rest is misread. A DumpError discards the whole model.
 */
#include "model/ustndump.h"

#include "common/angles.h"
#include "common/textjustification.h"
#include "model/dumplines.h"
#include "model/entityshapes.h"
#include "model/joinentities.h"
#include "model/sharedtexts.h"

#include <cmath>
#include <set>

namespace {

// A value that must be an integer is not: the dump cannot be trusted further.
struct DumpError
{
    QString message;
};

// Keys followed by three value lines (x, y, z) that the reader does not use.
bool isDroppedPointKey(const QString& key)
{
    // Keys the reader does not know lose one line only, so a point key left out here would have
    // its second and third value read as keys.
    static const std::set<QString> keys{
        QStringLiteral("RangeLow"), QStringLiteral("RangeHigh"), QStringLiteral("StartPoint"),
        QStringLiteral("EndPoint"), QStringLiteral("Centroid"), QStringLiteral("TopOrigin"),
        QStringLiteral("BottomOrigin")};
    return keys.count(key) > 0 || key.startsWith(QStringLiteral("CellBox"));
}

class UstnDumpReader
{
public:
    explicit UstnDumpReader(DumpLines& lines)
        : m_lines(lines)
    {
    }
    // One block after its "StartElement" line, with the blocks nested in it.
    std::unique_ptr<CmEntity> ReadUstnDumpElement();
    bool atEnd() const { return m_lines.AtEnd(); }
    // Past the end a line is empty and the number stays that of the dump's last line.
    QString line()
    {
        QString text;
        if (m_lines.Next(text))
            ++m_lineNumber;
        return text;
    }

private:
    // The line of a value the dump must still hold: one cut off there cannot be trusted.
    QString valueLine(const QString& what)
    {
        if (atEnd())
            throw DumpError{QStringLiteral("Wiersz %1 zrzutu elementów: zrzut urywa się przed wartością %2.")
                                .arg(m_lineNumber)
                                .arg(what)};
        return line();
    }
    int integer(const QString& what)
    {
        const QString text = valueLine(what);
        int value = 0;
        if (!DumpInteger(text, value))
            throw DumpError{QStringLiteral("Wiersz %1 zrzutu elementów: %2 „%3” nie jest liczbą całkowitą.")
                                .arg(m_lineNumber)
                                .arg(what, text)};
        return value;
    }
    double number() { return DumpNumber(valueLine(QStringLiteral("liczbową"))); }
    void point(double& x, double& y, double& z)
    {
        x = number();
        y = number();
        z = number();
    }
    void skip(int count)
    {
        for (int i = 0; i < count; ++i)
            line();
    }
    void takeComponent(CmEntity* entity, std::unique_ptr<CmEntity> component);
    std::unique_ptr<CmEntity> finish(int type, std::unique_ptr<CmEntity> entity);

    // Bounds the recursion of ReadUstnDumpElement: 64 blocks may nest below a top-level one, the
    // 65th throws.
    static constexpr int kMaxDepth = 64;
    DumpLines& m_lines;
    SharedTexts m_names; // levels and line styles
    int m_lineNumber = 0;
    int m_depth = 0;
};

// The type number picks the entity that a block fills. Type 2 is a group when bit 0x80 of props is
// set, else a symbol: 0x81 gives a group, 0x01 a symbol. A null result makes the reader go through
// the block without keeping it.
std::unique_ptr<CmEntity> newEntity(int type, int props)
{
    switch (type) {
    case 2:
        if (props & 0x80)
            return std::make_unique<CmEntities>();
        return std::make_unique<CmSymbolEntity>();
    case 3:
    case 4:
    case 6:
        return std::make_unique<CmPolylineEntity>();
    case 12:
    case 14:
        return std::make_unique<CmPolyarcEntity>();
    case 15:
        return std::make_unique<CmCircleEntity>();
    case 16:
        return std::make_unique<CmArcEntity>();
    case 17:
        return std::make_unique<CmTextEntity>();
    case 35:
        return std::make_unique<CmSymbolEntity>();
    default:
        return nullptr; // text nodes and the rest: read and dropped
    }
}

CmCircleEntity* circleOrArc(CmEntity* e)
{
    if (auto* arc = ExactlyAs<CmArcEntity>(e))
        return arc;
    return ExactlyAs<CmCircleEntity>(e);
}

// Serves finish when it swaps an entity for one of another class; the geometry is left to the
// caller. Line style and weight go over only when both sides are graphic.
void copyCommon(const CmEntity& from, CmEntity& to)
{
    to.Handle = from.Handle;
    to.Layer = from.Layer;
    to.Color = from.Color;
    to.XDataString = from.XDataString;
    if (IsGraphicEntity(&from) && IsGraphicEntity(&to)) {
        const auto& g = static_cast<const CmGraphicEntity&>(from);
        auto& t = static_cast<CmGraphicEntity&>(to);
        t.LineStyle = g.LineStyle;
        t.Weight = g.Weight;
    }
}

std::unique_ptr<CmEntity> UstnDumpReader::ReadUstnDumpElement()
{
    // The caller has already taken the "StartElement" line. The head is read by position, not by
    // key, and the level only has to be an integer.
    integer(QStringLiteral("poziom zagnieżdżenia"));
    line(); // "Type"
    const int type = integer(QStringLiteral("typ elementu"));
    line(); // "TypeName"
    line();
    line(); // "Props"
    const int props = integer(QStringLiteral("właściwości"));
    // May be null; the loop still reads the block to its end, so that the next block starts at the
    // right line.
    std::unique_ptr<CmEntity> entity = newEntity(type, props);
    CmEntity* e = entity.get();
    auto* text = ExactlyAs<CmTextEntity>(e);
    auto* symbol = ExactlyAs<CmSymbolEntity>(e);
    auto* arc = ExactlyAs<CmArcEntity>(e);
    CmCircleEntity* circle = circleOrArc(e);
    auto* polyline = ExactlyAs<CmPolylineEntity>(e);

    while (!atEnd()) {
        const QString key = line();
        if (key == u"EndElement") {
            line();
            break;
        }
        if (key == u"StartElement") {
            // Components nest a few levels deep; a dump nested without end is no dump of a CAD.
            if (++m_depth > kMaxDepth)
                throw DumpError{QStringLiteral("Wiersz %1 zrzutu elementów: elementy zagnieżdżone głębiej niż %2 poziomów.")
                                    .arg(m_lineNumber)
                                    .arg(kMaxDepth)};
            takeComponent(e, ReadUstnDumpElement());
            --m_depth;
        } else if (key == u"FilePos") {
            const QString v = TrimDumpValue(line());
            if (e)
                e->Handle = v;
        } else if (key == u"XData") {
            const QString v = TrimDumpValue(line());
            if (e)
                e->XDataString = v;
        } else if (key == u"Level") {
            // V7's levels have no names: its elements lie on the level's number, as the
            // definitions write it. A level name, where the dump has one, takes its place.
            int level = 0;
            // Only an empty layer is filled, so a level name that came earlier is kept; level 0
            // and text that is no number are passed over.
            if (DumpInteger(line(), level) && level > 0 && e && e->Layer.isEmpty())
                e->Layer = m_names.Shared(QString::number(level));
        } else if (key == u"LevelName") {
            const QString v = line();
            if (e && !v.isEmpty())
                e->Layer = m_names.Shared(v);
        } else if (key == u"Color") {
            // The value must be an integer only when an entity takes it; for a dropped element any
            // line will do.
            if (e)
                e->Color = integer(QStringLiteral("kolor"));
            else
                line();
        } else if (key == u"Style") {
            const QString v = line();
            // A value that starts with character 0x18 is followed by one more line, which is used
            // up here; the line style stays as it was.
            if (v.startsWith(QChar(0x18)))
                line();
            else if (!v.isEmpty() && IsGraphicEntity(e))
                static_cast<CmGraphicEntity*>(e)->LineStyle = m_names.Shared(v);
        } else if (key == u"ChWidth") {
            const double v = number();
            if (text)
                text->FontWidith = v;
        } else if (key == u"ChHeight") {
            const double v = number();
            if (text)
                text->FontHeight = v;
        } else if (key == u"Justification") {
            int v = 0;
            DumpInteger(line(), v);
            if (text)
                text->alignment = UstnJustificationToCode(v);
        } else if (key == u"String") {
            const QString v = line();
            if (text)
                text->Text = v;
        } else if (key == u"CellName") {
            const QString v = line();
            if (symbol)
                symbol->SymbolName = v;
        } else if (key == u"Rotation") {
            // For an arc the rotation is subtracted from the start angle already read: start 1.0
            // and rotation -0.5 give 1.5. StartAngle must therefore come before Rotation in the
            // block, since it assigns and would undo the subtraction.
            const double v = number();
            if (symbol)
                symbol->rotation = v;
            else if (text)
                text->rotation = v;
            else if (arc)
                arc->startAngle -= v;
        } else if (key == u"Origin") {
            double x, y, z;
            point(x, y, z);
            if (symbol)
                symbol->x = x, symbol->y = y, symbol->z = z;
            else if (text)
                text->x = x, text->y = y, text->z = z;
            else if (circle)
                circle->x = x, circle->y = y, circle->z = z;
        } else if (key == u"Vertex") {
            double x, y, z;
            point(x, y, z);
            if (polyline)
                polyline->AddVertex(x, y, z);
        } else if (key == u"PrimaryAxis") {
            const double v = number();
            if (circle)
                circle->radius = v;
            else if (symbol)
                symbol->scale = v;
        } else if (key == u"StartAngle") {
            const double v = number();
            if (arc)
                arc->startAngle = v;
        } else if (key == u"SweepAngle") {
            const double v = number();
            if (arc)
                arc->sweepAngle = v;
        } else if (isDroppedPointKey(key)) {
            skip(3);
        } else if (key == u"RotationMatrix") {
            skip(9);
        } else {
            // An unknown key is taken to have one value line, as PtCount and Font have.
            skip(1);
        }
    }
    return finish(type, std::move(entity));
}

// What a component gives depends on the parent: a group keeps it, a symbol borrows its layer and
// colour, a polyarc copies its points, and other parents drop it. Except in a group it is freed on
// return.
void UstnDumpReader::takeComponent(CmEntity* entity, std::unique_ptr<CmEntity> component)
{
    if (!component || !entity)
        return;
    if (auto* group = ExactlyAs<CmEntities>(entity)) {
        group->AddEntity(std::move(component));
    } else if (auto* symbol = ExactlyAs<CmSymbolEntity>(entity)) {
        // The first component with a layer settles these values, unless the symbol has read a
        // layer of its own before. A text lends layer and colour but no line style.
        if (symbol->Layer.isEmpty()) {
            symbol->Layer = component->Layer;
            symbol->Color = component->Color;
            if (!IsExactly<CmTextEntity>(component.get()) && IsGraphicEntity(component.get()))
                symbol->LineStyle = static_cast<CmGraphicEntity*>(component.get())->LineStyle;
        }
    } else if (auto* polyarc = ExactlyAs<CmPolyarcEntity>(entity)) {
        if (const auto* line = ExactlyAs<CmPolylineEntity>(component.get())) {
            // A line that continues the chain starts where the last piece ended, so its first
            // vertex is skipped: three vertices add two. Into an empty polyarc all of them go.
            for (int i = polyarc->Vertices.empty() ? 0 : 1; i < line->Vertices.Count(); ++i)
                polyarc->AddVertex(line->Vertices.GetX(i), line->Vertices.Gety(i), line->Vertices.GetZ(i));
        } else if (const auto* arc = ExactlyAs<CmArcEntity>(component.get())) {
            const PointXY start = PolarToXY(arc->radius, arc->startAngle);
            const PointXY end = PolarToXY(arc->radius, arc->startAngle + arc->sweepAngle);
            if (polyarc->Vertices.empty())
                polyarc->AddVertex(arc->x + start.x, arc->y + start.y, arc->z);
            // A bulge belongs to the segment that leaves its vertex, so it is set on the last
            // vertex before the end point is added. It is the tangent of a quarter of the sweep: a
            // half turn gives 1, a quarter turn about 0.414, and a negative sweep a negative
            // bulge.
            polyarc->Bulges.back() = std::tan(arc->sweepAngle / 4);
            polyarc->AddVertex(arc->x + end.x, arc->y + end.y, arc->z);
        }
    }
}

std::unique_ptr<CmEntity> UstnDumpReader::finish(int type, std::unique_ptr<CmEntity> entity)
{
    if (!entity)
        return nullptr;
    auto* polyline = ExactlyAs<CmPolylineEntity>(entity.get());
    // The last vertex of type 6 is taken as the repeated first one: five vertices become four with
    // Closed set. A shape of three or fewer is left as it is.
    if (type == 6 && polyline && polyline->Vertices.Count() > 3) {
        polyline->Closed = true;
        polyline->Vertices.Delete(polyline->Vertices.Count() - 1);
    }
    if (auto* group = ExactlyAs<CmEntities>(entity.get())) {
        if (group->Count() == 0)
            return nullptr;
        std::unique_ptr<CmEntity> joined = JoinEntities(*group);
        if (!joined)
            return entity;
        // The joined entity takes its layer, colour and line settings from the first member still
        // in the group; with none left it keeps what JoinEntities gave it.
        if (group->Count() > 0) {
            const CmEntity* first = group->GetEntity(0);
            joined->Layer = first->Layer;
            joined->Color = first->Color;
            if (IsGraphicEntity(first) && IsGraphicEntity(joined.get())) {
                static_cast<CmGraphicEntity&>(*joined).LineStyle =
                    static_cast<const CmGraphicEntity*>(first)->LineStyle;
                static_cast<CmGraphicEntity&>(*joined).Weight =
                    static_cast<const CmGraphicEntity*>(first)->Weight;
            }
        }
        return joined;
    }
    if (polyline && polyline->Vertices.Count() == 2) {
        const TPointRec& a = polyline->Vertices.at(0);
        const TPointRec& b = polyline->Vertices.at(1);
        // The length is taken in three dimensions, so a vertical line is not mistaken for a point.
        // One shorter than 0.0001 becomes a symbol at its first vertex.
        if (std::hypot(a.x - b.x, a.y - b.y, a.z - b.z) < 1e-4) {
            auto point = std::make_unique<CmSymbolEntity>();
            copyCommon(*polyline, *point);
            point->x = a.x, point->y = a.y, point->z = a.z;
            return point;
        }
    }
    // The bound lies just under 2 pi, so a full turn of 6.283185307179586 passes it and becomes a
    // circle, which needs no angles.
    if (auto* arc = ExactlyAs<CmArcEntity>(entity.get()); arc && arc->sweepAngle > 6.28318530717958) {
        auto circle = std::make_unique<CmCircleEntity>();
        copyCommon(*arc, *circle);
        circle->x = arc->x, circle->y = arc->y, circle->z = arc->z;
        circle->radius = arc->radius;
        return circle;
    }
    return entity;
}

} // namespace

std::unique_ptr<CmEntities> ReadUstnDumpLines(DumpLines& lines, QString* error)
{
    auto model = std::make_unique<CmEntities>();
    UstnDumpReader reader(lines);
    try {
        while (!reader.atEnd()) {
            // After this line the end is tested again, so a single line left over is not taken for
            // a block.
            reader.line(); // "StartElement"
            if (reader.atEnd())
                break;
            model->AddEntity(reader.ReadUstnDumpElement());
        }
    } catch (const DumpError& e) {
        if (error)
            *error = e.message;
        return nullptr;
    }
    // A model without entities gives null and leaves error as it was, which tells this case from a
    // broken dump.
    if (model->Count() == 0)
        return nullptr;
    return model;
}

std::unique_ptr<CmEntities> ReadUstnDump(const QString& fileName, QString* error)
{
    DumpLines lines;
    if (!lines.Load(fileName))
        return nullptr;
    return ReadUstnDumpLines(lines, error);
}
