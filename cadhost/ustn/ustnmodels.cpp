/*
 * Lets the session work inside one cell of the attached library in place of the design file.
 * Activating a cell sets m_cellModel; while that is unset or has lost its drawing, the working
 * model falls back to m_active, and selecting everything and locating by point follow that choice.
 * Elements travel as a handle paired with the model that owns it, so an edit reaches the right
 * drawing. The values an edit applies still come from the design file's active settings.
 */
#include "cadhost/ustn/ustnhost.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/keyintext.h"

namespace cadhost::ustn {

namespace {

// The model of a design file that is not one of its cells.
const QString defaultModelName = QStringLiteral("Default");

// A layer name without a record in the table counts as selectable; only a record that is off,
// frozen or locked holds an element back.
bool layerSelectable(const Drawing& drawing, const QString& name)
{
    const Layer* layer = drawing.layers().find(name);
    return !layer || (layer->on && !layer->frozen && !layer->locked);
}

} // namespace

bool UstnHost::activateModel(const QString& name)
{
    const QString wanted = unquoted(name).trimmed();
    if (wanted.compare(defaultModelName, Qt::CaseInsensitive) == 0) {
        m_cellModel.reset();
        clearSelection();
        return true;
    }
    Drawing* library = m_cells.drawing();
    const Block* cell = library && !wanted.isEmpty() ? library->block(wanted) : nullptr;
    // A library block can also be a layout or a block the library does not list as a cell, so
    // finding it by name is not enough. On failure the model and the selection stay as they were.
    if (!cell || cell->isLayout() || !m_cells.cellNames().contains(cell->name)) {
        return false;
    }
    // A new model with its own reference value is made on each activation, even for the cell
    // already open, so the selection made against the earlier one is cleared below.
    m_cellModel = std::make_shared<DesignModel>(DesignModel::Role::Program, library,
                                                m_nextRefValue++);
    m_cellModel->cell = cell->name;
    m_cellModel->description = cell->description;
    clearSelection();
    return true;
}

QString UstnHost::activeModelName() const
{
    const auto model = cellModel();
    return model ? model->cell : defaultModelName;
}

std::shared_ptr<DesignModel> UstnHost::cellModel() const
{
    // A model whose drawing is gone is reported as none, which is why locateInWorkingModel can
    // dereference drawing() without a check.
    return m_cellModel && m_cellModel->drawing() ? m_cellModel : nullptr;
}

std::shared_ptr<DesignModel> UstnHost::workingModel() const
{
    auto model = cellModel();
    return model ? model : m_active;
}

std::vector<Handle> UstnHost::workingElements() const
{
    std::vector<Handle> handles;
    const auto model = workingModel();
    const Drawing* d = model ? model->drawing() : nullptr;
    // An empty cell name means the model space. A cell no longer in the library gives a null
    // block, and so an empty list.
    const Block* space = !d ? nullptr : model->cell.isEmpty() ? &d->modelSpace() : d->block(model->cell);
    if (!space) {
        return handles;
    }
    for (int i = 0; i < space->count(); ++i) {
        const Entity& e = space->at(i);
        if (layerSelectable(*d, e.layer)) {
            handles.push_back(e.handle);
        }
    }
    return handles;
}

void UstnHost::chooseAll()
{
    clearSelection();
    const auto model = workingModel();
    for (const Handle h : workingElements()) {
        select(ElementRef{model, h});
    }
}

std::optional<UstnHost::ElementRef> UstnHost::locateInWorkingModel(Point3 point) const
{
    const auto model = cellModel();
    if (!model) {
        const auto found = locate(point);
        // A hit on an attached reference is discarded here, not replaced by a design element lying
        // under it.
        return found && found->model == m_active ? found : std::nullopt;
    }
    const double tolerance = locateTolerance();
    const Drawing& d = *model->drawing();
    const std::vector<Handle> handles = workingElements();
    // Going backwards, the element later in the block wins when several lie within the tolerance.
    for (auto it = handles.rbegin(); it != handles.rend(); ++it) {
        const Entity* e = d.entity(*it);
        if (e && distanceToEntity(*e, point, &d) <= tolerance) {
            return ElementRef{model, *it};
        }
    }
    return std::nullopt;
}

void UstnHost::changeElements(const std::vector<ElementRef>& elements, ElementChange what)
{
    const Drawing& settings = drawing(); // the active settings are the design file's
    const qint64 weight = groupInteger(*settings.variable(QStringLiteral("CELWEIGHT")));
    const QString level = activeLevel();
    const QString style = activeLineStyle();
    bool libraryChanged = false;
    for (const ElementRef& ref : elements) {
        Drawing* target = ref.model ? ref.model->drawing() : nullptr;
        // Elements of references, and handles that no longer exist, are passed over while the rest
        // are still changed.
        if (!target || ref.model->isAttachment() || !target->entity(ref.handle)) {
            continue;
        }
        target->modify(ref.handle, [&](Entity& e) {
            switch (what) {
            case ElementChange::Color: e.color = settings.currentColor(); break;
            case ElementChange::Weight: e.lineweight = static_cast<int>(weight); break;
            case ElementChange::Level: e.layer = level; break;
            case ElementChange::Style: e.linetype = style; break;
            }
        });
        if (target != &settings) {
            // A cell library gets the level or line style record the element now names.
            copyEntityResources(settings, *target, *target->entity(ref.handle));
        }
        libraryChanged = libraryChanged || !ref.model->cell.isEmpty();
    }
    // One save after the loop covers all the changed elements, since each save writes the whole
    // library.
    if (libraryChanged) {
        saveCellLibrary();
    }
}

void UstnHost::changeLineStyleScale(const std::vector<ElementRef>& elements, double scale)
{
    for (const ElementRef& ref : elements) {
        Drawing* target = ref.model ? ref.model->drawing() : nullptr;
        if (target && !ref.model->isAttachment() && target->entity(ref.handle))
            target->modify(ref.handle, [scale](Entity& e) { e.linetypeScale = scale; });
    }
}

void UstnHost::saveCellLibrary()
{
    // Changes reach the library file as they are made, the whole file replaced at once.
    QString message;
    if (!m_cells.save(&message)) {
        showError(message);
    }
}

} // namespace cadhost::ustn
