/*
 * Presents a design model to automation callers: its properties and references, the reading and
 * editing of its elements, its extended data and its part of the host's selection. Members are
 * registered as lambdas in the constructors and reach host, model and drawing through a
 * ModelBinding at the time of the call. Elements are handed out as objects that name a model and a
 * handle, so editing methods call entity() first to be sure the element still exists. A scan
 * filters the model space through the criteria object into a ready array, which the enumerator
 * then walks.
 */
#include "cadhost/ustn/modelobject.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/designfileobject.h"
#include "cadhost/ustn/elementobject.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/filepositions.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/ustnhost.h"
#include "cadhost/ustn/xdataobject.h"

#include <QFileInfo>

#include <algorithm>

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoArray;
using platform::AutoValue;

namespace {

// Block name under which modifyBlock changes the model's extended data; reading goes through
// modelSpace() instead.
const QString modelSpaceName = QStringLiteral("*Model_Space");

// "Attachments" (1-based): the references of the active model, by number or logical name.
class AttachmentsObject : public platform::AutoCollection
{
public:
    // The 1 given to the base class is the first index callers use.
    AttachmentsObject(UstnHost& host, std::shared_ptr<DesignModel> model)
        : AutoCollection(QStringLiteral("Attachments"), 1)
        , m_binding(host, model)
    {
    }
    int count() const override { return static_cast<int>(m_binding.model()->attachments.size()); }

protected:
    AutoValue itemAt(int index) const override
    {
        // The index goes straight into the vector, so it must already be zero-based and in range
        // here: the caller's item 1 is index 0.
        return AutoValue(std::make_shared<ModelReferenceObject>(
            m_binding.host(), m_binding.model()->attachments[static_cast<size_t>(index)]));
    }
    AutoValue itemNamed(const QString& name) const override
    {
        // Names are compared without case, and the first match wins when two references share a
        // logical name.
        for (const auto& attachment : m_binding.model()->attachments) {
            if (attachment->logicalName.compare(name, Qt::CaseInsensitive) == 0) {
                return AutoValue(
                    std::make_shared<ModelReferenceObject>(m_binding.host(), attachment));
            }
        }
        // An empty value, not an error raised here, tells the base class that no reference has
        // this name.
        return AutoValue();
    }

private:
    ModelBinding m_binding;
};

// "ElementCache": the graphical elements of a model in file order (deleted ones left out).
class ElementCacheObject : public platform::AutoObject
{
public:
    ElementCacheObject(UstnHost& host, std::shared_ptr<DesignModel> model)
        : AutoObject(QStringLiteral("ElementCache"))
        , m_binding(host, model)
    {
        addProperty(QStringLiteral("Count"),
                    [this] { return AutoValue(drawing().modelSpace().count()); });
        addMethod(QStringLiteral("GetLastValidElement"), [this](AutoArgs&) {
            // newest() serves only as the test for an empty model. The element returned is the
            // last one in file order: with 5 elements, the one at index 4.
            const Entity* last = drawing().newest();
            if (!last) {
                raiseFailed(QStringLiteral("Model nie ma elementów"));
            }
            return elementAt(drawing().modelSpace().count() - 1);
        });
        addMethod(QStringLiteral("GetElement"),
                  [this](AutoArgs& a) { return elementAt(argument(a, 0).toInt()); });
        addMethod(QStringLiteral("IndexOfFilePosition"), [this](AutoArgs& a) {
            const qint64 position = argument(a, 0).toInt64();
            // A position is first turned into a handle, where 0 means that nothing is stored
            // there, and the handle then into an index of the kind GetElement takes.
            const Handle handle = FilePositions::of(drawing()).handleAt(position);
            if (handle == 0) {
                raiseFailed(QStringLiteral("Nie ma elementu w pozycji %1").arg(position));
            }
            return AutoValue(drawing().modelSpace().indexOf(handle));
        });
        addMethod(QStringLiteral("Scan"), [this](AutoArgs& a) {
            const AutoValue criteria = optionalArgument(a, 0, AutoValue());
            // Without a criteria object c stays null and scanModel takes every element. The raw
            // pointer stays valid because criteria holds the object until the scan is done.
            const auto* c =
                criteria.isObject() ? criteria.toObjectOf<ScanCriteriaObject>().get() : nullptr;
            return AutoValue(std::make_shared<ElementEnumeratorObject>(
                scanModel(m_binding.host(), m_binding.model(), c)));
        });
    }

private:
    Drawing& drawing() const { return m_binding.drawing(); }
    AutoValue elementAt(int index) const
    {
        // Indices run from 0 to count - 1, unlike the 1-based attachments. An index is no lasting
        // identity: ReplaceElement can move an element to the end, which shifts those behind it.
        // The object returned keeps the handle instead.
        const Block& space = drawing().modelSpace();
        if (index < 0 || index >= space.count()) {
            raiseBadArgument(QStringLiteral("Nie ma elementu o indeksie %1").arg(index));
        }
        return AutoValue(
            ElementObject::inModel(m_binding.host(), m_binding.model(), space.at(index).handle));
    }

    ModelBinding m_binding;
};

} // namespace

// Collects the matching elements at once, so the result is a snapshot that later additions do not
// enter. The model must have a drawing. Null criteria accept everything.
AutoArray scanModel(UstnHost& host, const std::shared_ptr<DesignModel>& model,
                    const ScanCriteriaObject* criteria)
{
    AutoArray found;
    const Drawing& d = *model->drawing();
    const Block& space = d.modelSpace();
    auto consider = [&](const Entity& e) {
        // The null test comes first, so type and bounds are worked out only when there is
        // something to compare them with.
        if (!criteria || criteria->accepts(elementType(e, d), entityBounds(e, &d))) {
            found.push_back(AutoValue(ElementObject::inModel(host, model, e.handle)));
        }
    };
    for (int i = 0; i < space.count(); ++i) {
        const Entity& e = space.at(i);
        consider(e);
        // Tags live inside their Insert and not in the block's own list, so they need this inner
        // loop. Each is judged by itself, even if its Insert was refused: an Insert with two tags
        // can give up to three results, the owner first.
        if (e.kind() == EntityKind::Insert) {
            for (const Entity& tag : e.data<InsertData>().attributes) {
                consider(tag);
            }
        }
    }
    return found;
}

// The registered lambdas capture this, so they must not be used after the object is gone.
ModelReferenceObject::ModelReferenceObject(UstnHost& host, std::shared_ptr<DesignModel> model)
    : AutoObject(QStringLiteral("ModelReference"))
    , m_binding(host, model)
{
    addModelMembers();
    addElementMembers();
    addSelectionMembers();
}

// Wraps a handle the caller has just got from the drawing. GetElementByID takes its number from
// outside and therefore makes its own check with entity().
AutoValue ModelReferenceObject::element(Handle handle) const
{
    return AutoValue(ElementObject::inModel(host(), model(), handle));
}

void ModelReferenceObject::addModelMembers()
{
    addProperty(QStringLiteral("Name"), [this] {
        // A reference is named after its file without folder and last suffix: "plan.v2.dgn" gives
        // "plan.v2". Any other model is "Default".
        const auto m = model();
        return AutoValue(m->isAttachment() ? QFileInfo(m->attachedFileName).completeBaseName()
                                           : QStringLiteral("Default"));
    });
    addProperty(QStringLiteral("DesignFile"),
                [this] { return AutoValue(std::make_shared<DesignFileObject>(host(), model())); });
    addProperty(QStringLiteral("IsAttachment"),
                [this] { return AutoValue(model()->isAttachment()); });
    // Compares the model pointers, so two objects made for the same model give the same answer.
    addProperty(QStringLiteral("IsActive"),
                [this] { return AutoValue(model() == host().activeModel()); });
    // The design files of this CAD are three-dimensional.
    addProperty(QStringLiteral("Is3D"), [this] {
        model();
        return AutoValue(true);
    });
    addProperty(QStringLiteral("AttachName"), [this] { return AutoValue(model()->logicalName); });
    addProperty(QStringLiteral("MdlModelRefP"),
                [this] { return AutoValue(qint64(model()->refValue())); });
    // Taken from the host's identity and not from the model, so references report the same value
    // as the active file.
    addProperty(QStringLiteral("UORsPerMasterUnit"),
                [this] { return AutoValue(host().identity().uorsPerMasterUnit); });
    addProperty(
        QStringLiteral("ResolutionFactor"), [this] { return AutoValue(model()->resolutionFactor); },
        [this](const AutoValue& v) {
            // Written as a negated comparison so that NaN is refused together with zero and
            // negative numbers.
            const double factor = v.toDouble();
            if (!(factor > 0)) {
                raiseBadArgument(QStringLiteral("Współczynnik rozdzielczości musi być dodatni"));
            }
            model()->resolutionFactor = factor;
        });
    addProperty(QStringLiteral("GlobalOrigin"), [] { return AutoValue::point(0, 0, 0); });
    addMethod(QStringLiteral("Range"), [this](AutoArgs&) {
        // RangeObject copies the corners, so a range already handed out does not follow later
        // edits.
        return AutoValue(std::make_shared<RangeObject>(drawing().extents()));
    });
    addProperty(QStringLiteral("Attachments"),
                [this] { return AutoValue(std::make_shared<AttachmentsObject>(host(), model())); });
    addMethod(QStringLiteral("AddAttachment"), [this](AutoArgs& a) {
        UstnHost& cad = host();
        // attachReference is a call on the host that takes no model, so the request is accepted
        // only on the object of the active model.
        if (model() != cad.activeModel()) {
            raiseFailed(QStringLiteral("Odnośniki dołącza się tylko do aktywnego modelu"));
        }
        QString message;
        // The logical name is optional and empty by default. On failure the host's own message
        // becomes the error text.
        const auto attached = cad.attachReference(
            argument(a, 0).toText(), optionalArgument(a, 1, QString()).toText(), &message);
        if (!attached) {
            raiseFailed(message);
        }
        return AutoValue(std::make_shared<ModelReferenceObject>(cad, attached));
    });
    // Data of the model as a whole: the extended data of the drawing's model space.
    auto modelXData = [this](const QString& application) -> const XData* {
        // Finds an application's entry without regard to case. The pointer leads into the
        // drawing's own list, so use it at once and never across a modifyBlock.
        for (const XData& x : drawing().modelSpace().xdata) {
            if (x.application.compare(application, Qt::CaseInsensitive) == 0) {
                return &x;
            }
        }
        return nullptr;
    };
    addMethod(QStringLiteral("GetXData"), [modelXData](AutoArgs& a) {
        // An unknown application gives an empty list and no error; HasXData tells that case from
        // an entry that exists but is empty.
        const XData* x = modelXData(argument(a, 0).toText());
        return xdataValue(x ? x->items : GroupList{});
    });
    addMethod(QStringLiteral("HasXData"), [modelXData](AutoArgs& a) {
        return AutoValue(modelXData(argument(a, 0).toText()) != nullptr);
    });
    addMethod(QStringLiteral("SetXData"), [this](AutoArgs& a) {
        // Outer blanks are cut before the name is stored, and a name of blanks alone is refused.
        const QString application = argument(a, 0).toText().trimmed();
        if (application.isEmpty()) {
            raiseBadArgument(QStringLiteral("Brak nazwy aplikacji danych rozszerzonych"));
        }
        // Converted before the drawing is touched, so a value that cannot be converted leaves the
        // model as it was.
        const GroupList items = xdataFromValue(argument(a, 1));
        drawing().registerApplication(application);
        drawing().modifyBlock(modelSpaceName, [&](Block& block) {
            // An existing entry has its items replaced as a whole and keeps the spelling of its
            // name. Only a new application is appended, which keeps one entry per application.
            for (XData& x : block.xdata) {
                if (x.application.compare(application, Qt::CaseInsensitive) == 0) {
                    x.items = items;
                    return;
                }
            }
            block.xdata.push_back({application, items});
        });
        return AutoValue();
    });
    addMethod(QStringLiteral("RemoveXData"), [this, modelXData](AutoArgs& a) {
        const QString application = argument(a, 0).toText();
        // Removing data that is not there is an error, unlike reading it.
        if (!modelXData(application)) {
            raiseFailed(QStringLiteral("Model nie ma danych aplikacji %1").arg(application));
        }
        drawing().modifyBlock(modelSpaceName, [&](Block& block) {
            std::erase_if(block.xdata, [&](const XData& x) {
                return x.application.compare(application, Qt::CaseInsensitive) == 0;
            });
        });
        return AutoValue();
    });
}

void ModelReferenceObject::addElementMembers()
{
    // Gives the drawing for editing and refuses references. Each editing method calls it before
    // its first change, so a refused call alters nothing.
    auto writable = [this]() -> Drawing& {
        if (model()->isAttachment()) {
            raiseFailed(QStringLiteral("Odnośnik jest tylko do odczytu"));
        }
        return drawing();
    };
    addMethod(QStringLiteral("GetElementByID"), [this](AutoArgs& a) {
        const qint64 id = argument(a, 0).toInt64();
        // Zero stands for no element, so zero and negative numbers are refused before the cast to
        // Handle.
        if (id <= 0) {
            raiseFailed(QStringLiteral("Nie ma elementu o ID %1").arg(id));
        }
        auto found = ElementObject::inModel(host(), model(), Handle(id));
        found->entity(); // raises for an ID that names no element of the model
        return AutoValue(found);
    });
    addMethod(QStringLiteral("AddElement"), [this, writable](AutoArgs& a) {
        const auto element = elementArgument(argument(a, 0));
        // Only a free element can be added; one already in a model has to go through CopyElement.
        if (element->isInModel()) {
            raiseFailed(QStringLiteral("Element jest już w modelu"));
        }
        Drawing& target = writable();
        const Entity entity = element->entity();
        // A free element can still carry a model as its context. If that model has another
        // drawing, what the entity refers to is copied first, so that add finds it in the target.
        if (const auto context = element->model();
            context && context->drawing() && context->drawing() != &target) {
            copyEntityResources(*context->drawing(), target, entity);
        }
        const Handle handle = target.add(entity);
        if (!handle) {
            raiseFailed(QStringLiteral("Nie można dodać elementu (brak definicji komórki)"));
        }
        // The caller's object now stands for the stored element, so adding the same object again
        // raises an error.
        element->putIntoModel(model(), handle);
        return AutoValue();
    });
    addMethod(QStringLiteral("ReplaceElement"), [this, writable](AutoArgs& a) {
        const auto old = elementArgument(argument(a, 0));
        const auto replacement = elementArgument(argument(a, 1));
        Drawing& target = writable();
        // The old element must be a stored one of this very model. Tags are refused, as they have
        // no place of their own in the model space.
        if (!old->isInModel() || old->model() != model() || old->isTag()) {
            raiseFailed(QStringLiteral("Zastępowany element nie należy do tego modelu"));
        }
        // Raises for an element that is already gone, before any resources are copied into the
        // target.
        old->entity();
        const Entity entity = replacement->entity();
        if (const auto context = replacement->model();
            context && context->drawing() && context->drawing() != &target) {
            copyEntityResources(*context->drawing(), target, entity);
        }
        const Entity& before = old->entity();
        // Must be worked out before modify overwrites the old entity. A change of type counts as
        // growth, and so does a higher vertex count: 3 vertices replaced by 5 grow, 5 replaced by
        // 3 of the same type do not. An entity without vertices counts as 0.
        const bool grows = elementType(entity, target) != elementType(before, target) ||
                           elementVertices(entity).value_or(std::vector<Point3>()).size() >
                               elementVertices(before).value_or(std::vector<Point3>()).size();
        target.modify(old->handle(), [&](Entity& e) {
            // The assignment overwrites the handle as well, so the old one is saved and put back;
            // otherwise the element would lose its ID.
            const Handle own = e.handle;
            e = entity;
            e.handle = own;
        });
        // An element that no longer fits its place in the file is written at its end; it
        // keeps its ID.
        if (grows) {
            target.moveToEnd(old->handle());
        }
        // A free replacement takes over the old handle, so both objects then name the same
        // element. One that is already in a model keeps its own place, as only its contents were
        // copied.
        if (!replacement->isInModel()) {
            replacement->putIntoModel(model(), old->handle());
        }
        return AutoValue(replacement);
    });
    addMethod(QStringLiteral("RemoveElement"), [this, writable](AutoArgs& a) {
        const auto element = elementArgument(argument(a, 0));
        Drawing& target = writable();
        if (!element->isInModel() || element->model() != model()) {
            raiseFailed(QStringLiteral("Element nie należy do tego modelu"));
        }
        element->entity();
        // For a tag, locate gives the owning Insert and the tag's index in it; a negative sub
        // means an element of its own. With sub 1 the owner loses its second tag and stays in the
        // model.
        const EntityRef ref = target.locate(element->handle());
        if (ref.sub >= 0) {
            const int sub = ref.sub;
            target.modify(ref.entity->handle, [sub](Entity& owner) {
                auto& tags = owner.data<InsertData>().attributes;
                tags.erase(tags.begin() + sub);
            });
        } else {
            target.erase(element->handle());
        }
        // Drops the element from the selection too, which would otherwise keep a handle that names
        // nothing.
        host().unselect({model(), element->handle()});
        return AutoValue();
    });
    addMethod(QStringLiteral("CopyElement"), [this, writable](AutoArgs& a) {
        // The source may be free, in this model or in a reference; it is left unchanged and the
        // copy gets a handle of its own.
        const auto source = elementArgument(argument(a, 0));
        Drawing& target = writable();
        const Entity entity = source->entity();
        if (const auto context = source->model(); context && context->drawing()) {
            copyEntityResources(*context->drawing(), target, entity);
        }
        const Handle handle = target.add(entity);
        if (!handle) {
            raiseFailed(QStringLiteral("Nie można skopiować elementu"));
        }
        return element(handle);
    });
    addProperty(QStringLiteral("GraphicalElementCache"), [this] {
        drawing();
        return AutoValue(std::make_shared<ElementCacheObject>(host(), model()));
    });
    addMethod(QStringLiteral("GetLastValidGraphicalElement"), [this](AutoArgs&) {
        // Goes by the newest entity's handle, while GetLastValidElement of the cache goes by the
        // last place in file order.
        const Entity* last = drawing().newest();
        if (!last) {
            raiseFailed(QStringLiteral("Model nie ma elementów"));
        }
        return element(last->handle);
    });
    addMethod(QStringLiteral("Scan"), [this](AutoArgs& a) {
        const AutoValue criteria = optionalArgument(a, 0, AutoValue());
        const auto* c =
            criteria.isObject() ? criteria.toObjectOf<ScanCriteriaObject>().get() : nullptr;
        return AutoValue(std::make_shared<ElementEnumeratorObject>(scanModel(host(), model(), c)));
    });
}

void ModelReferenceObject::addSelectionMembers()
{
    // The active model's selection holds the elements picked in its references too.
    auto mine = [this](const std::shared_ptr<DesignModel>& of) {
        // Tells whether a model's elements belong to this object's selection. If active model A
        // has reference B, a pick in B counts for A and for B, but a pick in A does not count for
        // B. Only direct references are looked at.
        const auto self = model();
        if (of == self) {
            return true;
        }
        const auto& attached = self->attachments;
        return self == host().activeModel() &&
               std::find(attached.begin(), attached.end(), of) != attached.end();
    };
    auto selectedHere = [this, mine] {
        // Builds a separate list, so callers can change the host's selection while they walk it.
        std::vector<UstnHost::ElementRef> here;
        for (const auto& ref : host().selection()) {
            if (mine(ref.model)) {
                here.push_back(ref);
            }
        }
        return here;
    };
    addMethod(QStringLiteral("GetSelectedElements"), [this, selectedHere](AutoArgs&) {
        AutoArray elements;
        for (const auto& ref : selectedHere()) {
            // Each element is bound to the model it was picked in, which may be a reference and
            // not this model.
            elements.push_back(AutoValue(ElementObject::inModel(host(), ref.model, ref.handle)));
        }
        return AutoValue(std::make_shared<ElementEnumeratorObject>(std::move(elements)));
    });
    addProperty(QStringLiteral("AnyElementsSelected"),
                [selectedHere] { return AutoValue(!selectedHere().empty()); });
    addMethod(QStringLiteral("SelectElement"), [this, mine](AutoArgs& a) {
        const auto e = elementArgument(argument(a, 0));
        if (!e->isInModel() || !mine(e->model())) {
            raiseFailed(QStringLiteral("Element nie należy do tego modelu"));
        }
        // Raises for an element deleted meanwhile, so no dead handle enters the selection.
        e->entity();
        host().select({e->model(), e->handle()});
        return AutoValue();
    });
    addMethod(QStringLiteral("UnselectElement"), [this](AutoArgs& a) {
        const auto e = elementArgument(argument(a, 0));
        host().unselect({e->model(), e->handle()});
        return AutoValue();
    });
    addMethod(QStringLiteral("UnselectAllElements"), [this, selectedHere](AutoArgs&) {
        // Removes only this model's share; picks that belong to other models stay selected.
        for (const auto& ref : selectedHere()) {
            host().unselect(ref);
        }
        return AutoValue();
    });
}

ScanCriteriaObject::ScanCriteriaObject()
    : AutoObject(QStringLiteral("ElementScanCriteria"))
{
    // Also drops the range, which IncludeAllTypes and ExcludeAllTypes leave in place.
    addMethod(QStringLiteral("Reset"), [this](AutoArgs&) {
        m_types.clear();
        m_allTypes = true;
        m_range.reset();
        return AutoValue();
    });
    addMethod(QStringLiteral("ExcludeAllTypes"), [this](AutoArgs&) {
        // The set changes its meaning with the flag, so it must be emptied along with it: types 3
        // and 4, excluded until now, would otherwise become the only ones included.
        m_types.clear();
        m_allTypes = false;
        return AutoValue();
    });
    addMethod(QStringLiteral("IncludeAllTypes"), [this](AutoArgs&) {
        m_types.clear();
        m_allTypes = true;
        return AutoValue();
    });
    // With all types in, m_types holds the excluded ones; otherwise the included ones.
    addMethod(QStringLiteral("IncludeType"), [this](AutoArgs& a) {
        // After ExcludeAllTypes, IncludeType 4 leaves the set {4} and only type 4 passes. While
        // all types are in, the call just lifts an earlier exclusion.
        const int type = argument(a, 0).toInt();
        if (m_allTypes) {
            m_types.remove(type);
        } else {
            m_types.insert(type);
        }
        return AutoValue();
    });
    addMethod(QStringLiteral("ExcludeType"), [this](AutoArgs& a) {
        const int type = argument(a, 0).toInt();
        if (m_allTypes) {
            m_types.insert(type);
        } else {
            m_types.remove(type);
        }
        return AutoValue();
    });
    // Every element here is graphical.
    addMethod(QStringLiteral("ExcludeNonGraphical"), [](AutoArgs&) { return AutoValue(); });
    addMethod(QStringLiteral("IncludeOnlyOverlappingRange"), [this](AutoArgs& a) {
        // The box grows around both points, so the corners may come in any order. A later call
        // replaces the range and does not add to it.
        BoundingBox box;
        box.add(pointFromValue(argument(a, 0)));
        box.add(pointFromValue(argument(a, 1)));
        m_range = box;
        return AutoValue();
    });
}

// An element must pass the type test and, if a range is set, the range test as well.
bool ScanCriteriaObject::accepts(int type, const BoundingBox& range) const
{
    const bool typeOk = m_allTypes ? !m_types.contains(type) : m_types.contains(type);
    if (!typeOk) {
        return false;
    }
    if (!m_range) {
        return true;
    }
    // An element without bounds fails once a range is set. Height is tested apart from the plan
    // view and touching counts: for a range of z 0 to 10, an element from 10 to 15 passes and one
    // from 11 to 15 does not.
    return !range.isEmpty() && m_range->intersects2d(range) && range.min().z <= m_range->max().z &&
           range.max().z >= m_range->min().z;
}

CopyContextObject::CopyContextObject()
    : AutoObject(QStringLiteral("CopyContext"))
{
}

ElementEnumeratorObject::ElementEnumeratorObject(AutoArray elements)
    : AutoObject(QStringLiteral("ElementEnumerator"))
    , m_elements(std::move(elements))
{
    addMethod(QStringLiteral("MoveNext"), [this](AutoArgs&) {
        // The position stops at the element count, so further calls keep returning false. With two
        // elements after Reset it goes from -1 to 0 (true), 1 (true) and 2 (false).
        if (m_position < static_cast<int>(m_elements.size())) {
            ++m_position;
        }
        return AutoValue(m_position < static_cast<int>(m_elements.size()));
    });
    addProperty(QStringLiteral("Current"), [this] {
        // Before the first MoveNext after a Reset, and past the end, there is no current element.
        // The size is cast to int because -1 compared with an unsigned size would count as a huge
        // number.
        if (m_position < 0 || m_position >= static_cast<int>(m_elements.size())) {
            raiseFailed(QStringLiteral("Wyliczanie nie stoi na elemencie"));
        }
        return m_elements[static_cast<size_t>(m_position)];
    });
    addMethod(QStringLiteral("Reset"), [this](AutoArgs&) {
        m_position = -1;
        return AutoValue();
    });
    // Gives the whole array whatever the position is, and does not move it.
    addMethod(QStringLiteral("BuildArrayFromContents"),
              [this](AutoArgs&) { return AutoValue(m_elements); });
}

RangeObject::RangeObject(const BoundingBox& box)
    : AutoObject(QStringLiteral("Range3d"))
{
    // An empty box has no usable corners, so both become the default point. The corners are
    // captured by value and do not depend on the box afterwards.
    const Point3 low = box.isEmpty() ? Point3{} : box.min();
    const Point3 high = box.isEmpty() ? Point3{} : box.max();
    addProperty(QStringLiteral("Low"), [low] { return pointValue(low); });
    addProperty(QStringLiteral("High"), [high] { return pointValue(high); });
}

} // namespace cadhost::ustn
