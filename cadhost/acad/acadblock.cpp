/*
 * Gives automation callers a drawing's block definitions and the entities in them. A block object
 * holds only a weak reference to its document and a block name, and looks the definition up again
 * at each access. The Add methods turn their arguments into an entity, which a shared lambda gives
 * the current properties and stores in the drawing; inserts and external references are placed by
 * insertBlockReference instead. Both ways end in added(), which turns the new handle into an
 * object or raises an error.
 */
#include "cadhost/acad/acadblock.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/blockinsertion.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"

#include <QFileInfo>

namespace cadhost {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// Only the model space name, in upper or lower case, gives "ModelSpace"; a paper space such as
// "*Paper_Space" counts as a "Block".
QString typeNameOf(const QString& block)
{
    return block.compare(QLatin1String("*Model_Space"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("ModelSpace")
               : QStringLiteral("Block");
}

// perPoint is how many numbers make one vertex. With 2, four numbers are just enough for the
// required two vertices; with 3, six are needed.
Entity polylineOf(EntityKind kind, const AutoValue& coordinates, int perPoint)
{
    const std::vector<Point3> points = pointsOf(coordinates, perPoint);
    if (points.size() < 2) {
        raiseBadArgument(QStringLiteral("Polilinia musi mieć co najmniej dwa wierzchołki"));
    }
    return Entity::polyline(kind, points);
}

double positive(const AutoValue& value, const char* what)
{
    const double v = value.toDouble();
    // Written as a negated comparison so that NaN is refused too: NaN > 0.0 is false, while a test
    // for v <= 0.0 would let it through.
    if (!(v > 0.0)) {
        raiseBadArgument(QStringLiteral("%1 musi być większy od zera").arg(QString::fromUtf8(what)));
    }
    return v;
}

} // namespace

// The document is held weakly because it keeps its model space object in a shared pointer; a
// strong reference back would form a cycle and neither would be freed.
AcadBlock::AcadBlock(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AutoCollection(typeNameOf(name), owner->indexBase())
    , m_document(owner)
    , m_name(name)
{
    using Setup = std::function<void(Entity&)>;
    // Adds an entity with the current properties; `then` sets what the call gives.
    auto add = [this](Entity e, const Setup& then = {}) {
        const auto doc = this->document();
        Drawing& d = doc->drawing();
        d.applyCurrentProperties(e);
        // Runs after the current properties are applied, so that they cannot overwrite what the
        // caller gave.
        if (then) {
            then(e);
        }
        return added(d.add(std::move(e), blockName()));
    };
    // Read from the definition and not from m_name, so a block that is gone raises an error
    // instead of still giving its name.
    addProperty(QStringLiteral("Name"), [this] { return AutoValue(block().name); });
    addProperty(QStringLiteral("IsXref"), [this] { return AutoValue(block().isXref()); });
    addProperty(QStringLiteral("IsLayout"), [this] { return AutoValue(block().isLayout()); });
    addProperty(QStringLiteral("Path"), [this] {
        if (!block().isXref()) {
            raiseFailed(QStringLiteral("Blok %1 nie jest odnośnikiem").arg(m_name));
        }
        return AutoValue(block().xrefPath);
    });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        // A missing block already raises inside block(); the error here is for a definition that
        // the drawing did not remove.
        if (!document()->drawing().removeBlock(block().name)) {
            raiseFailed(QStringLiteral("Nie można usunąć bloku %1").arg(m_name));
        }
        return AutoValue();
    });

    addMethod(QStringLiteral("AddLine"), [add](AutoArgs& a) {
        return add(Entity::line(pointOf(argument(a, 0)), pointOf(argument(a, 1))));
    });
    // Takes three numbers per vertex although the entity is a 2D polyline; the lightweight
    // polyline below takes two.
    addMethod(QStringLiteral("AddPolyline"), [add](AutoArgs& a) {
        return add(polylineOf(EntityKind::Polyline2d, argument(a, 0), 3));
    });
    addMethod(QStringLiteral("AddLightWeightPolyline"), [add](AutoArgs& a) {
        return add(polylineOf(EntityKind::LwPolyline, argument(a, 0), 2));
    });
    addMethod(QStringLiteral("Add3DPoly"), [add](AutoArgs& a) {
        return add(polylineOf(EntityKind::Polyline3d, argument(a, 0), 3));
    });
    addMethod(QStringLiteral("AddMLine"), [add](AutoArgs& a) {
        const std::vector<Point3> points = pointsOf(argument(a, 0), 3);
        if (points.size() < 2) {
            raiseBadArgument(QStringLiteral("Multilinia musi mieć co najmniej dwa wierzchołki"));
        }
        Entity e(EntityKind::MLine);
        e.data<MLineData>().vertices = points;
        return add(std::move(e));
    });
    addMethod(QStringLiteral("AddPoint"),
              [add](AutoArgs& a) { return add(Entity::point(pointOf(argument(a, 0)))); });
    addMethod(QStringLiteral("AddCircle"), [add](AutoArgs& a) {
        return add(Entity::circle(pointOf(argument(a, 0)), positive(argument(a, 1), "Promień")));
    });
    addMethod(QStringLiteral("AddArc"), [add](AutoArgs& a) {
        return add(Entity::arc(pointOf(argument(a, 0)), positive(argument(a, 1), "Promień"),
                               normalizedAngle(argument(a, 2).toDouble()),
                               normalizedAngle(argument(a, 3).toDouble())));
    });
    addMethod(QStringLiteral("AddEllipse"), [add](AutoArgs& a) {
        Entity e(EntityKind::Ellipse);
        auto& data = e.data<EllipseData>();
        data.centre = pointOf(argument(a, 0));
        data.majorAxis = pointOf(argument(a, 1));
        data.ratio = positive(argument(a, 2), "Stosunek osi");
        // The axis is a vector from the centre, so its length must not be zero. Together with
        // positive() the ratio is kept above 0 and up to 1: 0.5 and 1.0 pass, 1.5 raises. The test
        // comes before add, so a refused ellipse never reaches the drawing.
        if (data.ratio > 1.0 || data.majorAxis.length() <= 0.0) {
            raiseBadArgument(QStringLiteral("Nieprawidłowa elipsa"));
        }
        return add(std::move(e));
    });
    addMethod(QStringLiteral("AddText"), [add](AutoArgs& a) {
        const QString text = argument(a, 0).toText();
        if (!isSingleLineText(text)) {
            raiseBadArgument(QStringLiteral("Tekst jednowierszowy nie może zawierać znaku nowego wiersza"));
        }
        const Point3 at = pointOf(argument(a, 1));
        const double height = positive(argument(a, 2), "Wysokość");
        // The height is set again after the current properties are applied, so the entity ends
        // with the caller's height whatever they changed.
        return add(Entity::text(text, at, height),
                   [height](Entity& e) { e.textData()->height = height; });
    });
    addMethod(QStringLiteral("AddMText"), [add](AutoArgs& a) {
        const Point3 at = pointOf(argument(a, 0));
        const double width = argument(a, 1).toDouble();
        const QString text = mtextOf(argument(a, 2).toText());
        // Unlike a text height, the width may be zero, and a negative one is not an error: -5
        // becomes 0.
        return add(Entity::mtext(text, at, 1.0),
                   [width](Entity& e) { e.data<MTextData>().width = std::max(0.0, width); });
    });
    addMethod(QStringLiteral("AddSolid"), [add](AutoArgs& a) {
        Entity e(EntityKind::Solid);
        for (int i = 0; i < 4; ++i) {
            e.data<SolidData>().corners[i] = pointOf(argument(a, i));
        }
        return add(std::move(e));
    });
    addMethod(QStringLiteral("InsertBlock"), [this](AutoArgs& a) {
        Drawing& d = document()->drawing();
        QString error;
        // An empty name signals failure and error holds the reason. The resolved name, not the
        // caller's text, is what gets inserted.
        const QString block = resolveInsertBlock(d, argument(a, 1).toText(), &error);
        if (block.isEmpty()) {
            raiseFailed(error);
        }
        BlockPlacement p;
        p.position = pointOf(argument(a, 0));
        p.scale = {argument(a, 2).toDouble(), argument(a, 3).toDouble(), argument(a, 4).toDouble()};
        p.rotation = argument(a, 5).toDouble();
        return added(insertBlockReference(d, block, p, {}, blockName()));
    });
    addMethod(QStringLiteral("AttachExternalReference"), [this](AutoArgs& a) {
        Drawing& d = document()->drawing();
        const QString given = argument(a, 0).toText();
        const QString file = existingDrawingFile(given);
        if (file.isEmpty()) {
            raiseFailed(QStringLiteral("Nie można znaleźć pliku %1").arg(given));
        }
        QString name = argument(a, 1).toText().trimmed();
        if (name.isEmpty()) {
            // completeBaseName cuts only the last suffix: "plan.v2.dxf" gives the block name
            // "plan.v2".
            name = QFileInfo(file).completeBaseName();
        }
        // Tested after the default is filled in, so a name taken from the file must pass as well.
        if (!isValidSymbolName(name)) {
            raiseBadArgument(QStringLiteral("Nieprawidłowa nazwa bloku %1").arg(name));
        }
        // The definition has to be in the drawing before a reference to it can be inserted below.
        const DxfResult loaded = loadDxfAsBlock(d, file, name, true);
        if (!loaded.ok) {
            raiseFailed(loaded.message);
        }
        BlockPlacement p;
        p.position = pointOf(argument(a, 2));
        p.scale = {argument(a, 3).toDouble(), argument(a, 4).toDouble(), argument(a, 5).toDouble()};
        p.rotation = argument(a, 6).toDouble();
        return added(insertBlockReference(d, name, p, {}, blockName()));
    });
}

std::shared_ptr<AcadDocument> AcadBlock::document() const
{
    return lockDocument(m_document);
}

// The reference points into the drawing, so use it at once and do not keep it across changes to
// the blocks. Looking it up by name at each call avoids a stale pointer.
const Block& AcadBlock::block() const
{
    const Block* b = document()->drawing().block(m_name);
    if (!b) {
        raiseFailed(QStringLiteral("Nie ma bloku %1").arg(m_name));
    }
    return *b;
}

QString AcadBlock::blockName() const
{
    const Block& b = block();
    // Model space is recognised by the address of its definition, not by its name.
    return &b == &document()->drawing().modelSpace() ? QString() : b.name;
}

AutoValue AcadBlock::added(Handle handle) const
{
    // A zero handle is how the drawing and insertBlockReference report that nothing was added.
    if (!handle) {
        raiseFailed(QStringLiteral("Nie można dodać obiektu do bloku %1").arg(m_name));
    }
    return document()->entityObject(handle);
}

int AcadBlock::count() const
{
    return block().count();
}

AutoValue AcadBlock::itemAt(int index) const
{
    // Goes through the document, so an entity whose object is still held elsewhere gives that same
    // object again.
    return document()->entityObject(block().at(index).handle);
}

// Entities are found by index only, so a lookup by name raises for any text. There is no return
// value because raiseBadArgument does not return.
AutoValue AcadBlock::itemNamed(const QString& name) const
{
    raiseBadArgument(QStringLiteral("Obiekty bloku %1 nie mają nazw (%2)").arg(m_name, name));
}

AcadBlocks::AcadBlocks(std::shared_ptr<AcadDocument> document)
    : AutoCollection(QStringLiteral("Blocks"), document->indexBase())
    , m_document(document)
{
    addMethod(QStringLiteral("Add"), [this](AutoArgs& a) {
        const auto doc = lockDocument(m_document);
        const Point3 origin = pointOf(argument(a, 0));
        const QString name = argument(a, 1).toText().trimmed();
        if (!isValidSymbolName(name)) {
            raiseBadArgument(QStringLiteral("Nieprawidłowa nazwa bloku %1").arg(name));
        }
        const Block& block = doc->drawing().addBlock(name, origin);
        // Uses the name held by the stored definition, so later lookups match what the drawing
        // has.
        return AutoValue(std::make_shared<AcadBlock>(doc, block.name));
    });
}

int AcadBlocks::count() const
{
    return lockDocument(m_document)->drawing().blockCount();
}

AutoValue AcadBlocks::itemAt(int index) const
{
    const auto doc = lockDocument(m_document);
    // The new object remembers the name and not the index, so it stays with its block when
    // positions in the list change.
    return AutoValue(std::make_shared<AcadBlock>(doc, doc->drawing().blockAt(index).name));
}

AutoValue AcadBlocks::itemNamed(const QString& name) const
{
    const auto doc = lockDocument(m_document);
    const Block* block = doc->drawing().block(name);
    // An unknown name gives an empty value and no error here, unlike the lookup by name inside a
    // block.
    return block ? AutoValue(std::make_shared<AcadBlock>(doc, block->name)) : AutoValue();
}

} // namespace cadhost
