#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/ustn/objectvalues.h"

#include "platform/autoobject.h"

#include <QSet>

#include <optional>

namespace cadhost::ustn {

class UstnHost;

// "ModelReference": a model with its elements, selection, references and extended data.
class ModelReferenceObject : public platform::AutoObject
{
public:
    ModelReferenceObject(UstnHost& host, std::shared_ptr<DesignModel> model);
    std::shared_ptr<DesignModel> model() const { return m_binding.model(); }

private:
    void addElementMembers();
    void addSelectionMembers();
    void addModelMembers();
    Drawing& drawing() const { return m_binding.drawing(); }
    UstnHost& host() const { return m_binding.host(); }
    platform::AutoValue element(Handle handle) const;

    ModelBinding m_binding;
};

// "ElementScanCriteria": which elements a scan yields (types, range, graphical only).
class ScanCriteriaObject : public platform::AutoObject
{
public:
    ScanCriteriaObject();
    bool accepts(int type, const BoundingBox& range) const;

private:
    QSet<int> m_types; // empty with m_allTypes: every type
    bool m_allTypes = true;
    std::optional<BoundingBox> m_range;
};

// "CopyContext": carries nothing here; copies between models need no state.
class CopyContextObject : public platform::AutoObject
{
public:
    CopyContextObject();
};

// "ElementEnumerator": MoveNext, Current, Reset, BuildArrayFromContents.
class ElementEnumeratorObject : public platform::AutoObject
{
public:
    explicit ElementEnumeratorObject(platform::AutoArray elements);

private:
    platform::AutoArray m_elements;
    int m_position = -1;
};

// "Range3d": Low and High corners.
class RangeObject : public platform::AutoObject
{
public:
    explicit RangeObject(const BoundingBox& box);
};

// The elements of a model in file order a scan yields: the model's main elements and, after
// each cell, its tags.
platform::AutoArray scanModel(UstnHost& host, const std::shared_ptr<DesignModel>& model,
                              const ScanCriteriaObject* criteria);

} // namespace cadhost::ustn
