/*
 * Runs the reference key-ins: a command is parsed, its reference is looked up, and a tool is
 * started that acts on data points. The common tool base finds the reference, checks on each point
 * that it is still attached, and hands the point to the derived tool's step. Moving, scaling and
 * clipping change a copy of the placement and give it to placeReference, which stores it; merging
 * copies the elements into the design and detaches the reference. A reference named in one key-in
 * is remembered for later ones, but is used without a name only while the dialog is open.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/keyintext.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>

namespace cadhost::ustn {

namespace {

// A command on one reference: the one the key-in named, else the one chosen in the References
// dialog, else the one the first data point identifies.
class ReferenceTool : public Tool
{
public:
    // A null reference is allowed: the weak pointer then counts as expired, and the first data
    // point has to identify one.
    ReferenceTool(UstnHost& host, std::shared_ptr<DesignModel> reference)
        : Tool(host)
        , m_reference(std::move(reference))
    {
    }
    QString prompt() const override
    {
        return hasReference() ? nextStep() : QStringLiteral("Wskaż odnośnik");
    }
    void dataPoint(Point3 point) override
    {
        // The point that identifies a reference is used up by that; step() gets the next one.
        if (!hasReference()) {
            identify(point);
            return;
        }
        // The lock keeps the reference alive through the whole step, even after a merge has taken
        // it off the attachment list.
        const std::shared_ptr<DesignModel> reference = m_reference.lock();
        const auto& active = host().activeModel();
        // A detached reference can still be held elsewhere, so a successful lock does not prove it
        // is attached; the list decides.
        if (!reference || !active ||
            std::find(active->attachments.begin(), active->attachments.end(), reference) ==
                active->attachments.end()) {
            host().showError(QStringLiteral("Odnośnik nie jest już dołączony"));
            finish();
            return;
        }
        step(reference, point);
    }
    // A point under way is dropped first, then a reference the person identified.
    bool reset() override
    {
        if (restart()) {
            return true;
        }
        // A reference that came with the key-in is not dropped. In that case false is returned and
        // the tool keeps its reference.
        if (m_identified) {
            m_reference.reset();
            m_identified = false;
            return true;
        }
        return false;
    }

protected:
    virtual QString nextStep() const = 0;
    virtual void step(const std::shared_ptr<DesignModel>& reference, Point3 point) = 0;
    // Back to the first point; true when a point was under way.
    virtual bool restart() { return false; }

private:
    bool hasReference() const { return !m_reference.expired(); }
    void identify(Point3 point)
    {
        const auto found = host().locate(point);
        // The locate also finds elements of the design itself, which are refused here; the tool
        // then goes on waiting for a reference.
        if (!found || !found->model || !found->model->isAttachment()) {
            host().showError(QStringLiteral("Nie znaleziono odnośnika"));
            return;
        }
        m_reference = found->model;
        m_identified = true;
    }

    // Weak, so that a waiting tool does not keep a detached reference alive.
    std::weak_ptr<DesignModel> m_reference;
    // True only when a data point supplied the reference, which is what lets reset() release it.
    bool m_identified = false;
};

// Takes two points and shifts the reference by the difference between them.
class MoveReferenceTool : public ReferenceTool
{
public:
    using ReferenceTool::ReferenceTool;
    QString name() const override { return QStringLiteral("Przesuń odnośnik"); }
    std::optional<Point3> lastPoint() const override { return m_from; }

protected:
    QString nextStep() const override
    {
        return m_from ? QStringLiteral("Wskaż punkt docelowy") : QStringLiteral("Wskaż punkt początkowy");
    }
    void step(const std::shared_ptr<DesignModel>& reference, Point3 point) override
    {
        if (!m_from) {
            m_from = point;
            return;
        }
        ReferencePlacement placement = reference->placement;
        // The clip vertices are in design coordinates, like the offset, so both must shift
        // together or the window would stay behind. From (10,5) to (14,8) the shift is (4,3): an
        // offset of (100,50) becomes (104,53) and a vertex at (0,0) becomes (4,3).
        const Point3 by = point - *m_from;
        placement.offset = placement.offset + by;
        for (Point3& vertex : placement.clip) {
            vertex = vertex + by;
        }
        host().placeReference(reference, placement);
        // With the start cleared the tool stays ready, and the next point begins another move of
        // the same reference.
        m_from.reset();
    }
    bool restart() override
    {
        const bool going = m_from.has_value();
        m_from.reset();
        return going;
    }

private:
    std::optional<Point3> m_from;
};

// The factor is read when the point comes: the tool settings are set after the key-in.
enum class ScaleBy { Factor, Ratio };

// Each data point scales again about that point, on top of the scale already there: two points
// with a factor of 2 give four times the size.
class ScaleReferenceTool : public ReferenceTool
{
public:
    ScaleReferenceTool(UstnHost& host, std::shared_ptr<DesignModel> reference, ScaleBy by)
        : ReferenceTool(host, std::move(reference))
        , m_by(by)
    {
    }
    QString name() const override { return QStringLiteral("Skaluj odnośnik"); }

protected:
    QString nextStep() const override { return QStringLiteral("Wskaż środek skalowania"); }
    void step(const std::shared_ptr<DesignModel>& reference, Point3 centre) override
    {
        const auto value = [this](const char* expression) {
            return host().cExpressionValue(QLatin1String(expression), QString()).toDouble();
        };
        const double referenceUnits = value("tcb->refScale.reference");
        // By ratio, 1 master unit to 4 reference units gives 0.25. Zero reference units give a
        // factor of 0, which the check below refuses, so nothing is divided by zero.
        const double factor = m_by == ScaleBy::Factor ? value("tcb->refScale.rescaleFactor")
                              : referenceUnits != 0.0
                                  ? value("tcb->refScale.master") / referenceUnits
                                  : 0.0;
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // factors.
        if (!(factor > 0) || !std::isfinite(factor)) {
            host().showError(QStringLiteral("Nieprawidłowa skala odnośnika"));
            return;
        }
        ReferencePlacement placement = reference->placement;
        placement.scale *= factor;
        // The distance from the centre is scaled, so the centre itself stays put. With the centre
        // at x 10 and a factor of 2, an offset of 30 becomes (30 - 10) * 2 + 10 = 50.
        placement.offset = (placement.offset - centre) * factor + centre;
        for (Point3& vertex : placement.clip) {
            vertex = (vertex - centre) * factor + centre;
        }
        host().placeReference(reference, placement);
    }

private:
    // Fixed when the tool is made, unlike the numbers it selects, which are read at each point.
    ScaleBy m_by;
};

// Clips to the active fence, which a data point accepts.
class ClipReferenceTool : public ReferenceTool
{
public:
    using ReferenceTool::ReferenceTool;
    QString name() const override { return QStringLiteral("Obwiednia przycięcia odnośnika"); }

protected:
    QString nextStep() const override { return QStringLiteral("Zaakceptuj ogrodzenie jako obwiednię"); }
    void step(const std::shared_ptr<DesignModel>& reference, Point3) override
    {
        const int method =
            host().cExpressionValue(QStringLiteral("tcb->msToolSettings.refTools.clipMethod"), QString())
                .toInt();
        if (method != 0) {
            host().showError(QStringLiteral("Ta metoda przycinania nie jest dostępna"));
            return;
        }
        const std::optional<BoundingBox>& fence = host().fence();
        if (!fence || fence->isEmpty()) {
            host().showError(QStringLiteral("Nie określono ogrodzenia"));
            return;
        }
        // The fence becomes four corners in order around the rectangle, at z 0: a fence from (0,0)
        // to (4,3) gives (0,0), (4,0), (4,3), (0,3). They replace any earlier clip instead of
        // being intersected with it.
        const Point3 a = fence->min(), b = fence->max();
        ReferencePlacement placement = reference->placement;
        placement.clip = {{a.x, a.y, 0}, {b.x, a.y, 0}, {b.x, b.y, 0}, {a.x, b.y, 0}};
        host().placeReference(reference, placement);
    }
};

// The data point only confirms, and its position is ignored. The tool ends after one merge because
// the reference is then no longer attached.
class MergeReferenceTool : public ReferenceTool
{
public:
    using ReferenceTool::ReferenceTool;
    QString name() const override { return QStringLiteral("Scal odnośnik z plikiem"); }

protected:
    QString nextStep() const override { return QStringLiteral("Zaakceptuj scalenie odnośnika"); }
    void step(const std::shared_ptr<DesignModel>& reference, Point3) override
    {
        host().mergeReference(reference);
        finish();
    }
};

bool sameName(const QString& a, const QString& b)
{
    // An empty first name matches nothing, so an attachment without a logical name is not found by
    // an empty one.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

std::shared_ptr<DesignModel> UstnHost::referenceNamed(const QString& name) const
{
    if (!m_active) {
        return nullptr;
    }
    for (const auto& attachment : m_active->attachments) {
        const QFileInfo file(attachment->attachedFileName);
        // The first attachment that matches in any of the three ways wins, so an earlier file name
        // beats a later logical name. A file plan.dgn answers to both "plan.dgn" and "plan", in
        // any case.
        if (sameName(attachment->logicalName, name) || sameName(file.fileName(), name) ||
            sameName(file.completeBaseName(), name)) {
            return attachment;
        }
    }
    return nullptr;
}

std::shared_ptr<DesignModel> UstnHost::chosenReference() const
{
    // Closing the dialog only hides the choice; m_chosenReference is kept and counts again once
    // the dialog is reopened, provided the reference is still attached.
    if (!m_referenceDialogOpen || !m_active) {
        return nullptr;
    }
    const std::shared_ptr<DesignModel> chosen = m_chosenReference.lock();
    const auto& attached = m_active->attachments;
    return std::find(attached.begin(), attached.end(), chosen) != attached.end() ? chosen : nullptr;
}

void UstnHost::placeReference(const std::shared_ptr<DesignModel>& reference,
                              const ReferencePlacement& placement)
{
    reference->placement = placement;
    storeReferences();
}

// Returns how many elements stayed in the design. A reference whose drawing is not loaded gives 0
// but is detached all the same.
int UstnHost::mergeReference(const std::shared_ptr<DesignModel>& reference)
{
    Drawing& target = drawing();
    const Drawing* source = reference->drawing();
    int merged = 0;
    // The group stays open until the reference list is stored, so the new elements and the
    // detaching belong together for undo.
    target.undoBeginGroup();
    if (source) {
        const ReferencePlacement& placement = reference->placement;
        // Only the box around the clip vertices is used. Without vertices it stays empty, and the
        // test below then keeps every element.
        BoundingBox clip;
        for (const Point3 vertex : placement.clip) {
            clip.add(vertex);
        }
        const Transform transform = placement.transform();
        // An element the clip boundary cuts comes whole; one wholly outside stays behind.
        for (const Handle h : mergeDrawing(target, *source).created) {
            // The element must be placed before it is compared with the clip, which is in design
            // coordinates. With an offset of 100 and a scale of 1, an element spanning x 0 to 2
            // lands at 100 to 102, and a clip starting at 101 keeps it.
            target.modify(h, [&](Entity& e) { transformEntity(e, transform); });
            const Entity* e = target.entity(h);
            if (e && !clip.isEmpty() && !entityBounds(*e, &target).intersects2d(clip)) {
                target.erase(h);
                continue;
            }
            ++merged;
        }
    }
    std::erase(m_active->attachments, reference);
    storeReferences();
    target.undoEndGroup();
    return merged;
}

// The References dialog and the reference commands. A command without a name works on the
// reference chosen in the open dialog, else on the one the person identifies.
bool UstnHost::runReferenceKeyin(const QString& keyin)
{
    // A false result means the key-in is not handled here; true also covers key-ins that ended in
    // an error message.
    const QStringList words = keyin.simplified().split(QLatin1Char(' '));
    // A word past the end reads as empty, so the comparisons below need no length checks. Upper
    // case is for matching keywords only; names are taken through after(), which keeps their case.
    const auto word = [&](int i) { return i < words.size() ? words[i].toUpper() : QString(); };
    // What follows the first `count` words, quotes taken off.
    const auto after = [&](int count) {
        return unquoted(keyin.simplified().section(QLatin1Char(' '), count).trimmed());
    };
    if (word(0) == QLatin1String("DIALOG") && word(1) == QLatin1String("REFERENCE")) {
        if (words.size() == 2) {
            m_referenceDialogOpen = true;
        } else if (words.size() == 3 && word(2) == QLatin1String("TOGGLE")) {
            m_referenceDialogOpen = !m_referenceDialogOpen;
        } else {
            showError(QStringLiteral("Nieznany parametr polecenia dialog reference: %1").arg(after(2)));
        }
        return true;
    }
    if (word(0) != QLatin1String("REFERENCE")) {
        return false;
    }
    // The dialog's list shows the references of the design (not those of a sheet).
    if (word(1) == QLatin1String("DISPLAY")) {
        if (words.size() != 3 || word(2) != QLatin1String("DESIGN")) {
            showError(QStringLiteral("Nieznany parametr polecenia reference display: %1").arg(after(2)));
        }
        return true;
    }
    // Index of the word where the reference name starts: 3 in "reference scale factor plan", 2 in
    // "reference scale plan".
    int nameAt = 0;
    std::function<std::unique_ptr<Tool>(std::shared_ptr<DesignModel>)> make;
    if (word(1) == QLatin1String("MOVE")) {
        nameAt = 2;
        make = [this](auto r) { return std::make_unique<MoveReferenceTool>(*this, std::move(r)); };
    } else if (word(1) == QLatin1String("SCALE")) {
        // "FACTOR": by the rescale factor of the tool settings; "DEFAULT": by their ratio of
        // master to reference units; neither: as the tool was set last.
        if (word(2) == QLatin1String("FACTOR") || word(2) == QLatin1String("DEFAULT")) {
            // Kept in the host, so a later scale key-in without either keyword works the same way.
            m_referenceScaleByFactor = word(2) == QLatin1String("FACTOR");
            nameAt = 3;
        } else {
            nameAt = 2;
        }
        const ScaleBy by = m_referenceScaleByFactor ? ScaleBy::Factor : ScaleBy::Ratio;
        make = [this, by](auto r) { return std::make_unique<ScaleReferenceTool>(*this, std::move(r), by); };
    } else if (word(1) == QLatin1String("CLIP") && word(2) == QLatin1String("BOUNDARY")) {
        nameAt = 3;
        make = [this](auto r) { return std::make_unique<ClipReferenceTool>(*this, std::move(r)); };
    } else if (word(1) == QLatin1String("MERGE")) {
        nameAt = 2;
        make = [this](auto r) { return std::make_unique<MergeReferenceTool>(*this, std::move(r)); };
    } else {
        return false;
    }
    const QString name = after(nameAt);
    // The chosen reference is only the default. A name in the key-in overrides it, and a name that
    // matches nothing is an error, not a return to the default.
    std::shared_ptr<DesignModel> reference = chosenReference();
    if (!name.isEmpty()) {
        reference = referenceNamed(name);
        if (!reference) {
            showError(QStringLiteral("Nie znaleziono pliku odniesienia %1").arg(name));
            return true;
        }
        m_chosenReference = reference;
    }
    // The reference may still be null here; the tool then asks the person to point at one.
    startTool(make(std::move(reference)));
    return true;
}

} // namespace cadhost::ustn
