/*
 * Moves and inserts vertices and closes elements. Callers count vertices from 1; MicroStation gets
 * the index less 1, the AutoCAD family that plus vkIndexBase. MicroStation has one way for each
 * edit, while the AutoCAD family tries several automation members in turn and falls back to
 * AutoLISP for vertices. The base must be detected before those attempts, as they share it.
 */
#include "cadbridge/elements/vertexedits.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <functional>

using platform::AutoArray;
using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kRedrawNormal = 0; // MicroStation's normal draw mode
constexpr vkEntityKindCode kMultilineCode = 40;
constexpr vkEntityKindCode kPolylinePairsCode = 25; // a polyline whose coordinates come in pairs

// Tells whether vertices come as objects with X, Y and Z instead of arrays of numbers; the vertex
// functions read and write them differently.
bool usesPointObjects()
{
    return vkCadKind == CadKind::Icad && vkIcadPointObjects;
}

// Used for coordinates written into Lisp text; the automation calls pass the doubles unchanged.
QString number6(double value)
{
    return RoundFloatToStr(6, value);
}

// The first way that does not raise; false when every way raised.
bool firstThatWorks(std::initializer_list<std::function<bool()>> ways)
{
    // A way declines by returning false or by raising, and either leads to the next one, so the
    // list order is the order of preference.
    for (const auto& way : ways) {
        try {
            if (way())
                return true;
        } catch (const AutomationError&) {
        } catch (const std::exception&) {
        }
    }
    return false;
}

// Gives the step between vertices in a flat Coordinates array; kinds other than the paired
// polyline are taken as triples.
int valuesPerVertex(const AutoValue& entity)
{
    return vkGetEntityTypeCode(entity) == kPolylinePairsCode ? 2 : 3;
}

QString entityHandle(const AutoValue& entity)
{
    return entity.get(QStringLiteral("Handle")).toText();
}

// --- MicroStation

int changeUstnVertices(const AutoValue& element, bool redraw, const QString& member, int position,
                       double x, double y, double z)
{
    try {
        element.call(member, {position, AutoValue::point(x, y, z)});
        // Rewrite stores the changed element in the design file before it is drawn again.
        element.call(QStringLiteral("Rewrite"));
        if (redraw)
            element.call(QStringLiteral("Redraw"), {kRedrawNormal});
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

// --- AutoCAD family: moving a vertex

bool moveByCoordinate(const AutoValue& entity, int index, double x, double y, double z)
{
    // Vertex 1 has key 0 at base 0 and key 1 at base 1.
    const AutoValue key = vkIndexBase + index - 1;
    AutoValue point = entity.get(QStringLiteral("Coordinate"), {key});
    if (usesPointObjects()) {
        point.put(QStringLiteral("X"), x);
        point.put(QStringLiteral("Y"), y);
        point.put(QStringLiteral("Z"), z);
    } else {
        AutoArray values = point.toArray();
        // The bounds check of at() raises on a point with fewer than two values, which sends
        // firstThatWorks on to the next way.
        values.at(0) = x;
        values.at(1) = y;
        if (values.size() > 2) // a point of a lightweight polyline has no z
            values[2] = z;
        point = AutoValue(std::move(values));
    }
    // The point goes back in the form it was read, as an object or as an array of the same length,
    // so the CAD gets what it gave out.
    entity.put(QStringLiteral("Coordinate"), {key}, point);
    entity.call(QStringLiteral("Update"));
    return true;
}

bool moveByCoordinates(const AutoValue& entity, int index, double x, double y, double z)
{
    if (usesPointObjects()) {
        const AutoValue coordinates = entity.get(QStringLiteral("Coordinates"));
        const AutoValue point = coordinates.get(QStringLiteral("item"), {vkIndexBase + index - 1});
        point.put(QStringLiteral("X"), x);
        point.put(QStringLiteral("Y"), y);
        point.put(QStringLiteral("Z"), z);
        // The flag is read before the list is written and set again afterwards, so a closed
        // polyline stays closed. An entity without this property is treated as open.
        bool closed = false;
        try {
            closed = entity.get(QStringLiteral("Closed")).toBool();
        } catch (const AutomationError&) {
        }
        entity.put(QStringLiteral("Coordinates"), coordinates);
        if (closed)
            entity.put(QStringLiteral("Closed"), true);
        entity.call(QStringLiteral("Update"));
        return true;
    }
    const int stride = valuesPerVertex(entity);
    AutoArray values = entity.get(QStringLiteral("Coordinates")).toArray();
    // Vertex 3 starts at value 4 when coordinates come in pairs and at value 6 when they come in
    // triples.
    const std::size_t first = std::size_t(index - 1) * std::size_t(stride);
    // The test for index < 1 is needed beside the size test: index 0 with stride 2 wraps first
    // round to the top of size_t, and adding the stride gives 0, which would pass as in range.
    if (index < 1 || first + std::size_t(stride) > values.size())
        return false;
    values[first] = x;
    values[first + 1] = y;
    if (stride == 3)
        values[first + 2] = z;
    entity.put(QStringLiteral("Coordinates"), AutoValue(std::move(values)));
    return true;
}

// Serves entities that have two end points instead of a vertex list; another index is declined
// before anything is written.
bool moveLineEnd(const AutoValue& entity, int index, double x, double y, double z)
{
    if (index != 1 && index != 2)
        return false;
    entity.put(index == 1 ? QStringLiteral("StartPoint") : QStringLiteral("EndPoint"),
               vkMakePoint(x, y, z));
    entity.call(QStringLiteral("Update"));
    return true;
}

// Walks the entity's list and rebuilds only the group 10 numbered Index: its x and y change,
// the rest of the point stays, and no other group with the same value is touched.
QString moveVertexLisp(const QString& handle, int index, double x, double y)
{
    // The new list is built back to front by cons, hence the reverse before entmod. In a point (10
    // x y z) cdddr leaves (z), and nothing when there is no z, so the point keeps its length. If
    // the entity has fewer than Index points, j never reaches it and entmod is skipped.
    return QStringLiteral("(setq i 0 j 0 nd nil ed (entget (handent %1)))\r"
                          "(repeat (length ed)\r"
                          "(setq g (nth i ed))\r"
                          "(if (= (car g) 10)\r"
                          "(progn\r"
                          "(setq j (1+ j))\r"
                          "(if (= j %2)\r"
                          "(setq g (cons 10 (cons %3 (cons %4 (cdddr g))))))))\r"
                          "(setq nd (cons g nd))\r"
                          "(setq i (1+ i))\r"
                          ")\r"
                          "(if (>= j %2) (entmod (reverse nd)))\r")
        .arg(vkLispString(handle), QString::number(index), number6(x), number6(y));
}

int moveAcadVertex(const AutoValue& entity, int index, double x, double y, double z)
{
    // Vertex positions count from the base of this CAD, known only once it is asked.
    vkDetectModelSpaceIndexBase();
    // The narrowest change comes first: one vertex, then the whole coordinate list, then the ends
    // of a line. Lisp follows when all three have declined.
    if (firstThatWorks({
            [&] { return moveByCoordinate(entity, index, x, y, z); },
            [&] { return moveByCoordinates(entity, index, x, y, z); },
            [&] { return moveLineEnd(entity, index, x, y, z); },
        }))
        return vkDone;
    try {
        return vkEvalLisp(moveVertexLisp(entityHandle(entity), index, x, y));
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

// --- AutoCAD family: inserting a vertex

bool insertByAddVertex(const AutoValue& entity, int index, double x, double y, double z)
{
    entity.call(QStringLiteral("AddVertex"), {vkIndexBase + index - 1, vkMakePoint(x, y, z)});
    entity.call(QStringLiteral("Update"));
    return true;
}

bool insertByCoordinates(const AutoValue& entity, int index, double x, double y, double z)
{
    // Returning false here passes these CADs on to the PEDIT route.
    if (usesPointObjects() || vkCadName.compare(QLatin1String("GstarCAD"), Qt::CaseInsensitive) == 0)
        return false;
    const int stride = valuesPerVertex(entity);
    const AutoArray values = entity.get(QStringLiteral("Coordinates")).toArray();
    const int count = int(values.size()) / stride;
    // One place past the last vertex is allowed and appends.
    if (index < 1 || index > count + 1)
        return false;
    AutoArray longer(values.begin(), values.begin() + (index - 1) * stride);
    longer.push_back(x);
    longer.push_back(y);
    if (stride == 3)
        longer.push_back(z);
    // Pairs 0,0,10,0 with index 2 and point 5,5: the first two values are copied, 5,5 follows,
    // then the rest, giving 0,0,5,5,10,0.
    longer.insert(longer.end(), values.begin() + (index - 1) * stride, values.end());
    entity.put(QStringLiteral("Coordinates"), AutoValue(std::move(longer)));
    entity.call(QStringLiteral("Update"));
    return true;
}

QString pointText(double x, double y, double z)
{
    // PEDIT's point prompts take typed coordinates, so the point is passed as one string "x,y,z"
    // and not as a Lisp list.
    return vkLispString(number6(x) + u',' + number6(y) + u',' + number6(z));
}

// PEDIT's vertex editing starts at the first vertex and inserts after the marked one. The new
// first vertex is a copy of the first inserted after it, whose old place is then moved to the
// point; any other place is reached by stepping to the vertex before it.
QString insertVertexLisp(const AutoValue& entity, int index, double x, double y, double z)
{
    const QString handle = vkLispString(entityHandle(entity));
    if (index > 1) {
        // For index 4, "_N" is sent twice, which takes the marker from vertex 1 to vertex 3; "_I"
        // then inserts after it, so the point becomes vertex 4.
        return QStringLiteral("(command \"_pedit\" (handent %1) \"_E\"%2 \"_I\" %3 \"_X\" \"\")\r")
            .arg(handle, QStringLiteral(" \"_N\"").repeated(index - 2), pointText(x, y, z));
    }
    const AutoValue first = usesPointObjects()
                                ? entity.get(QStringLiteral("Coordinates"))
                                      .get(QStringLiteral("item"), {vkIndexBase})
                                : entity.get(QStringLiteral("Coordinate"), {vkIndexBase});
    double x0 = 0.0, y0 = 0.0, z0 = 0.0;
    vkPointFromVariant(first, x0, y0, z0);
    // With vertices A, B and new point P the polyline goes from A, B to A, A, B and then to P, A,
    // B. "_P" steps back to the first vertex before "_M" moves it.
    return QStringLiteral("(command \"_pedit\" (handent %1) \"_E\" \"_I\" %2 \"_P\" \"_M\" %3 "
                          "\"_X\" \"\")\r")
        .arg(handle, pointText(x0, y0, z0), pointText(x, y, z));
}

int insertAcadVertex(const AutoValue& entity, int index, double x, double y, double z)
{
    // Vertex positions count from the base of this CAD, known only once it is asked.
    vkDetectModelSpaceIndexBase();
    if (firstThatWorks({
            [&] { return insertByAddVertex(entity, index, x, y, z); },
            [&] { return insertByCoordinates(entity, index, x, y, z); },
        }))
        return vkDone;
    // insertVertexLisp treats whatever is not above 1 as the first place, so 0 or less must be
    // turned away before it.
    if (index < 1)
        return vkFailed;
    try {
        return vkEvalLisp(insertVertexLisp(entity, index, x, y, z)) >= 1 ? vkDone : vkFailed;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

// --- closing

int closeUstnElement(AutoValue& element)
{
    try {
        // Just an open linear element can be closed; others are refused before the drawing is
        // touched.
        if (!element.get(QStringLiteral("IsLinear")).toBool() ||
            !element.get(QStringLiteral("IsOpen")).toBool() ||
            element.get(QStringLiteral("IsClosed")).toBool())
            return vkFailed;
        const AutoValue vertices = element.get(QStringLiteral("Vertices"));
        // The shape is made before the replacement, so an error in making it leaves the old
        // element in the drawing.
        const AutoValue shape =
            vkAppIntf.call(QStringLiteral("CreateShapeElement"), {element, vertices});
        vkAppIntf.get(QStringLiteral("ActiveModelReference"))
            .call(QStringLiteral("ReplaceElement"), {element, shape});
        // The caller's object still stands for the replaced element. The newest element is taken
        // to be the shape and is fetched again by handle, so that the caller can go on working
        // with it; without a handle the old object stays.
        const QString handle = vkGetNewestElementHandle();
        if (!handle.isEmpty())
            element = vkElementFromHandle(handle);
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

int closeAcadEntity(const AutoValue& entity)
{
    try {
        if (vkGetEntityTypeCode(entity) == kMultilineCode) {
            // A multiline is closed by bit 2 of its flags in group 71. The logior keeps the other
            // bits: 1 becomes 3, and 3 stays 3, so closing twice changes nothing.
            vkEvalLisp(QStringLiteral("(setq e (entget(handent %1))) (setq e (subst (cons 71 "
                                      "(logior (cdr (assoc 71 e)) 2)) (assoc 71 e) e)) (entmod e)\r")
                           .arg(vkLispString(entityHandle(entity))));
            return vkDone;
        }
        entity.put(QStringLiteral("Closed"), true);
        entity.call(QStringLiteral("Update"));
        return vkDone;
    } catch (const AutomationError&) {
        return vkFailed;
    }
}

} // namespace

// In batch mode a moved MicroStation vertex is stored but not redrawn, so the screen shows the old
// outline until something else draws it; vkInsertVertex redraws in either mode.
int vkMoveVertex(const AutoValue& element, int index, double x, double y, double z)
{
    switch (vkCadKind) {
    case CadKind::Ustn:
        return changeUstnVertices(element, !vkBatchMode, QStringLiteral("SetVertex"), index - 1, x,
                                  y, z);
    case CadKind::Acad:
    case CadKind::Icad: return moveAcadVertex(element, index, x, y, z);
    default: return vkNotSupported;
    }
}

int vkInsertVertex(const AutoValue& element, int index, double x, double y, double z)
{
    switch (vkCadKind) {
    case CadKind::Ustn:
        return changeUstnVertices(element, true, QStringLiteral("InsertVertex"), index - 1, x, y,
                                  z);
    case CadKind::Acad:
    case CadKind::Icad: return insertAcadVertex(element, index, x, y, z);
    default: return vkNotSupported;
    }
}

// The element is passed by reference because the MicroStation branch may exchange it for the new
// shape, so copies the caller made earlier do not follow. Kinds without a branch get vkFailed
// here, unlike the vertex functions with their vkNotSupported.
int vkSetElementClosed(AutoValue& element)
{
    switch (vkCadKind) {
    case CadKind::Ustn: return closeUstnElement(element);
    case CadKind::Acad:
    case CadKind::Icad: return closeAcadEntity(element);
    default: return vkFailed;
    }
}
