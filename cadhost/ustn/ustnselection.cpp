/*
 * Finds the element under a point and keeps the list of selected elements, each a model with a
 * handle. A hit from locate can be passed to select or identify, which add an element only once,
 * and selection reads the list back.
 */
#include "cadhost/ustn/ustnhost.h"

#include <algorithm>

namespace cadhost::ustn {

// A hundredth of the view height, so zooming in narrows the pick: a view 50 units high gives 0.5.
double UstnHost::locateTolerance() const
{
    const Drawing* d = activeDrawing();
    return d ? std::max(d->view().height / 100.0, 1e-9) : 1e-9;
}

std::optional<UstnHost::ElementRef> UstnHost::locate(Point3 point) const
{
    if (!m_active) {
        return std::nullopt;
    }
    const double tolerance = locateTolerance();
    if (const Handle h = m_active->drawing()->entityAt(point, tolerance)) {
        return ElementRef{m_active, h};
    }
    // A reference's elements stand where its placement puts them, and only inside its clip.
    for (const auto& attachment : m_active->attachments) {
        const ReferencePlacement& placement = attachment->placement;
        if (const Drawing* d = attachment->drawing(); d && placement.shows(point)) {
            // The tolerance is in master units and has to follow the point into the reference: 0.5
            // at scale 2 becomes 0.25.
            if (const Handle h = d->entityAt(placement.fromMaster(point), tolerance / placement.scale)) {
                return ElementRef{attachment, h};
            }
        }
    }
    return std::nullopt;
}

std::vector<UstnHost::ElementRef> UstnHost::selection() const
{
    std::vector<ElementRef> live;
    for (const ElementRef& ref : m_selection) {
        const Drawing* d = ref.model ? ref.model->drawing() : nullptr;
        // Entries whose model or element is gone are left out of the result, but stay in
        // m_selection.
        if (d && d->locate(ref.handle)) {
            live.push_back(ref);
        }
    }
    return live;
}

void UstnHost::select(const ElementRef& element)
{
    if (std::find(m_selection.begin(), m_selection.end(), element) == m_selection.end()) {
        m_selection.push_back(element);
    }
}

void UstnHost::identify(const ElementRef& element)
{
    if (std::find(m_selection.begin(), m_selection.end(), element) == m_selection.end()) {
        m_selection.push_back(element);
        m_located = element;
    }
}

void UstnHost::unselect(const ElementRef& element)
{
    std::erase(m_selection, element);
}

} // namespace cadhost::ustn
