/*
 * Exposes the Corel program to automation callers as a tree of small objects: the application
 * leads to the document, and that to the layer, the page and the shapes. The objects hold no
 * drawing data, only a link to the program and, for a shape, its handle, so property reads reflect
 * the program's present state. Each handler resolves the link again through programOf when it is
 * called. The identity's documentClicks decides, while an object is constructed, which members for
 * clicks it gets.
 */
#include "cadhost/corel/corelobjects.h"

#include "cadhost/acad/acadvalues.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"

#include <algorithm>
#include <cmath>

namespace cadhost::corel {

using platform::AutoArgs;
using platform::AutoValue;

namespace corelobjects {

// Each call makes a new wrapper, so two wrappers can stand for the same shape; what they share is
// the handle into the drawing.
AutoValue shape(const CorelLink& link, Handle handle)
{
    return AutoValue(std::make_shared<ShapeObject>(link, handle));
}

// The arguments a click request writes into must be there, as variables of the caller.
void needArguments(const AutoArgs& a, std::size_t count, const char* member)
{
    // Callers run this before asking for a click, so that the person is not asked for a point that
    // could not be handed back.
    if (a.size() < count)
        raiseBadArgument(QStringLiteral("%1: za mało argumentów").arg(QLatin1String(member)));
}

class Page : public platform::AutoObject
{
public:
    explicit Page(CorelLink link)
        : AutoObject(QStringLiteral("Page"))
    {
        addProperty(QStringLiteral("SizeWidth"),
                    [link] { return AutoValue(programOf(link).identity().pageWidth); });
        addProperty(QStringLiteral("SizeHeight"),
                    [link] { return AutoValue(programOf(link).identity().pageHeight); });
    }
};

// The scripting object of the older programs: a click in its own units.
class CorelScript : public platform::AutoObject
{
public:
    explicit CorelScript(CorelLink link)
        : AutoObject(QStringLiteral("CorelScript"))
    {
        // GetUserClick(x, y, timeout, snap): true for a click.
        addMethod(QStringLiteral("GetUserClick"), [link](AutoArgs& a) {
            needArguments(a, 4, "GetUserClick");
            CorelHost& host = programOf(link);
            const CorelClick click = host.getClick();
            // A cancelled click leaves the caller's variables as they were.
            if (click.status != CorelClick::Status::Clicked)
                return AutoValue(false);
            const double fromCentreX = click.point.x - host.identity().pageWidth / 2;
            const double fromCentreY = click.point.y - host.identity().pageHeight / 2;
            // On the default page, 8.268 wide, a click at x = 5.134 lies 1.0 right of the centre
            // and is given as 250000. Points left of or below the centre come out negative.
            setArgument(a, 0, AutoValue(qint64(std::llround(fromCentreX * kCorelScriptUnits))));
            setArgument(a, 1, AutoValue(qint64(std::llround(fromCentreY * kCorelScriptUnits))));
            return AutoValue(true);
        });
    }
};

} // namespace corelobjects

ApplicationObject::ApplicationObject(CorelLink link)
    : AutoObject(QStringLiteral("Application"))
    , m_link(std::move(link))
{
    addProperty(QStringLiteral("ActiveDocument"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<DocumentObject>(m_link));
    });
    // Read once, here, so the members stay fixed for the object's life. DocumentObject tests the
    // same flag the other way round, so a program offers either CorelScript or the document's own
    // click methods.
    if (!programOf(m_link).identity().documentClicks) {
        addProperty(QStringLiteral("CorelScript"), [this] {
            programOf(m_link);
            return AutoValue(std::make_shared<corelobjects::CorelScript>(m_link));
        });
    }
}

DocumentObject::DocumentObject(CorelLink link)
    : AutoObject(QStringLiteral("Document"))
    , m_link(std::move(link))
{
    addProperty(QStringLiteral("ActiveLayer"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<LayerObject>(m_link));
    });
    addProperty(QStringLiteral("ActiveShape"), [this] {
        const Handle active = programOf(m_link).activeShape();
        // Handle 0 means nothing is selected and must not be wrapped as a shape; the caller gets
        // an empty value instead.
        return active ? corelobjects::shape(m_link, active) : AutoValue();
    });
    addProperty(QStringLiteral("ActivePage"), [this] {
        programOf(m_link);
        return AutoValue(std::make_shared<corelobjects::Page>(m_link));
    });
    // Members added above this line exist in every edition, those below only where the document
    // takes clicks itself.
    if (!programOf(m_link).identity().documentClicks)
        return;
    addMethod(QStringLiteral("GetUserClick"), [this](AutoArgs& a) {
        corelobjects::needArguments(a, 3, "GetUserClick");
        const CorelClick click = programOf(m_link).getClick();
        if (click.status == CorelClick::Status::Clicked) {
            setArgument(a, 0, AutoValue(click.point.x));
            setArgument(a, 1, AutoValue(click.point.y));
            setArgument(a, 2, AutoValue(click.shift));
        }
        // The enum's numbers are the answer the caller sees, 0 for a click and 1 for a cancel, so
        // renumbering CorelClick::Status would change the interface.
        return AutoValue(int(click.status));
    });
    addMethod(QStringLiteral("GetUserArea"), [this](AutoArgs& a) {
        // Five, because the positions 0 to 4 are all written below; the later arguments are not
        // read.
        corelobjects::needArguments(a, 5, "GetUserArea");
        const auto area = programOf(m_link).getArea();
        if (!area)
            return AutoValue(int(CorelClick::Status::Cancelled));
        setArgument(a, 0, AutoValue(area->first.x));
        setArgument(a, 1, AutoValue(area->first.y));
        setArgument(a, 2, AutoValue(area->second.x));
        setArgument(a, 3, AutoValue(area->second.y));
        // The area carries no held keys, so the shift argument is reported as 0.
        setArgument(a, 4, AutoValue(0));
        return AutoValue(int(CorelClick::Status::Clicked));
    });
}

LayerObject::LayerObject(CorelLink link)
    : AutoObject(QStringLiteral("Layer"))
{
    addProperty(QStringLiteral("Name"), [link] {
        // The layer's name is the drawing variable CLAYER, which must exist because the result is
        // dereferenced at once.
        return AutoValue(groupText(*programOf(link).drawing().variable(QStringLiteral("CLAYER"))));
    });
    addMethod(QStringLiteral("CreateLineSegment"), [link](AutoArgs& a) {
        const Point3 start{argument(a, 0).toDouble(), argument(a, 1).toDouble(), 0.0};
        const Point3 end{argument(a, 2).toDouble(), argument(a, 3).toDouble(), 0.0};
        // Since addShape selects what it adds, ActiveShape answers this same line right after the
        // call. Points are taken in the page's plane, with z at 0.
        return corelobjects::shape(link, programOf(link).addShape(Entity::line(start, end)));
    });
    addMethod(QStringLiteral("CreateArtisticText"), [link](AutoArgs& a) {
        const Point3 at{argument(a, 0).toDouble(), argument(a, 1).toDouble(), 0.0};
        const QString text = argument(a, 2).toText();
        return corelobjects::shape(link, programOf(link).addShape(Entity::text(text, at, 0.0)));
    });
}

ShapeObject::ShapeObject(CorelLink link, Handle shape)
    : AutoObject(QStringLiteral("Shape"))
{
    // Looks the shape up on every access, because a caller may keep the wrapper after the shape is
    // deleted; it then gets an error instead of a stale handle. The return type is spelled out
    // because the lambda would otherwise deduce a plain CorelHost and try to copy the program.
    auto host = [link, shape]() -> CorelHost& {
        CorelHost& program = programOf(link);
        if (!program.drawing().entity(shape))
            raiseFailed(QStringLiteral("Obiekt został usunięty"));
        return program;
    };
    addProperty(
        QStringLiteral("Selected"),
        [host, shape] {
            const std::vector<Handle> selected = host().selection();
            return AutoValue(std::find(selected.begin(), selected.end(), shape) != selected.end());
        },
        [host, shape](const AutoValue& v) {
            // Nothing is cleared beforehand, unlike in addShape, so this call by itself does not
            // ask for other shapes to be unselected.
            if (v.toBool())
                host().select(shape);
            else
                host().unselect(shape);
        });
}

} // namespace cadhost::corel
