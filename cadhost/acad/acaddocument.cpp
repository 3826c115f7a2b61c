/*
 * Presents one open drawing to automation callers: its names, tables, system variables, undo
 * marks, import and extended data, and the objects for its entities. Work on the drawing goes
 * through drawing(), which checks the host and then the drawing, so a call after closing raises an
 * error. Child objects are built from shared(), so the document must itself be owned by a shared
 * pointer. Entities are handed out by entityObject(), which keeps a weak map from handle to object
 * so that a handle has one live object at a time.
 */
#include "cadhost/acad/acaddocument.h"

#include "cadhost/acad/acadapplication.h"
#include "cadhost/acad/acadblock.h"
#include "cadhost/acad/acadentity.h"
#include "cadhost/acad/acadtables.h"
#include "cadhost/acad/acadutility.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/dxf/dxffile.h"

#include <QFileInfo>

#include <algorithm>

namespace cadhost {

using platform::AutoArgs;
using platform::AutoValue;

// shared() is called only inside the lambdas: shared_from_this works only once a shared pointer
// owns the object, which is not yet so while the constructor runs.
AcadDocument::AcadDocument(AcadLink link, Drawing* drawing)
    : AutoObject(QStringLiteral("Document"))
    , m_link(std::move(link))
    , m_drawing(drawing)
{
    addProperty(QStringLiteral("Name"), [this] { return AutoValue(this->drawing().name()); });
    addProperty(QStringLiteral("FullName"),
                [this] { return AutoValue(this->drawing().fullName()); });
    addProperty(QStringLiteral("Path"), [this] {
        const QString full = this->drawing().fullName();
        return AutoValue(full.isEmpty() ? QString() : QFileInfo(full).absolutePath());
    });
    addProperty(QStringLiteral("Application"), [this] { return AutoValue(host().application()); });
    addProperty(QStringLiteral("ModelSpace"), [this] {
        // Called only for its check, so that the kept object is not handed out after the drawing
        // is closed.
        this->drawing();
        if (!m_modelSpace) {
            // Made at the first read and then kept, so repeated reads give the same object; the
            // tables below are built anew each time.
            m_modelSpace = std::make_shared<AcadBlock>(shared(), this->drawing().modelSpace().name);
        }
        return AutoValue(m_modelSpace);
    });
    addProperty(QStringLiteral("Utility"), [this] {
        this->drawing();
        if (!m_utility) {
            m_utility = std::make_shared<AcadUtility>(shared());
        }
        return AutoValue(m_utility);
    });
    addProperty(QStringLiteral("Layers"), [this] {
        return AutoValue(std::make_shared<AcadRecords>(AcadRecords::Table::Layers, shared()));
    });
    addProperty(QStringLiteral("Linetypes"), [this] {
        return AutoValue(std::make_shared<AcadRecords>(AcadRecords::Table::Linetypes, shared()));
    });
    addProperty(QStringLiteral("TextStyles"), [this] {
        return AutoValue(std::make_shared<AcadRecords>(AcadRecords::Table::TextStyles, shared()));
    });
    addProperty(QStringLiteral("Blocks"),
                [this] { return AutoValue(std::make_shared<AcadBlocks>(shared())); });
    addProperty(QStringLiteral("Groups"), [this] {
        return AutoValue(std::make_shared<AcadRecords>(AcadRecords::Table::Groups, shared()));
    });
    addProperty(QStringLiteral("SelectionSets"), [this] {
        return AutoValue(
            std::make_shared<AcadRecords>(AcadRecords::Table::SelectionSets, shared()));
    });

    addProperty(
        QStringLiteral("ActiveLayer"),
        [this] {
            // The active layer is stored only in the variable CLAYER, so a change made through
            // SetVariable shows here as well. The dereference relies on the drawing having that
            // variable, as with CELTYPE and TEXTSTYLE below.
            const QString name = groupText(*this->drawing().variable(QStringLiteral("CLAYER")));
            return AutoValue(std::make_shared<AcadLayer>(shared(), name));
        },
        [this](const AutoValue& v) {
            // Only the record's name is used; whether it is acceptable is left to setVariable, and
            // a refusal becomes an error that names the variable.
            const QString name = v.toObjectOf<AcadTableRecord>()->name();
            raiseIfRefused(this->drawing().setVariable(QStringLiteral("CLAYER"), name),
                           QStringLiteral("CLAYER"));
        });
    addProperty(
        QStringLiteral("ActiveLinetype"),
        [this] {
            const QString name = groupText(*this->drawing().variable(QStringLiteral("CELTYPE")));
            return AutoValue(std::make_shared<AcadLinetype>(shared(), name));
        },
        [this](const AutoValue& v) {
            const QString name = v.toObjectOf<AcadTableRecord>()->name();
            raiseIfRefused(this->drawing().setVariable(QStringLiteral("CELTYPE"), name),
                           QStringLiteral("CELTYPE"));
        });
    addProperty(
        QStringLiteral("ActiveTextStyle"),
        [this] {
            const QString name = groupText(*this->drawing().variable(QStringLiteral("TEXTSTYLE")));
            return AutoValue(std::make_shared<AcadTextStyle>(shared(), name));
        },
        [this](const AutoValue& v) {
            const QString name = v.toObjectOf<AcadTableRecord>()->name();
            raiseIfRefused(this->drawing().setVariable(QStringLiteral("TEXTSTYLE"), name),
                           QStringLiteral("TEXTSTYLE"));
        });

    addMethod(QStringLiteral("HandleToObject"), [this](AutoArgs& a) {
        const QString text = argument(a, 0).toText();
        const auto handle = parseHandle(text);
        // This catches text that is not a handle at all; a well-formed handle without an entity
        // raises in entityObject with its own message.
        if (!handle) {
            raiseFailed(QStringLiteral("Nieprawidłowy uchwyt %1").arg(text));
        }
        return entityObject(*handle);
    });
    addMethod(QStringLiteral("GetVariable"),
              [this](AutoArgs& a) { return getVariable(argument(a, 0).toText()); });
    addMethod(QStringLiteral("SetVariable"), [this](AutoArgs& a) {
        const QString name = argument(a, 0).toText();
        raiseIfRefused(this->drawing().setVariable(name, groupValueOf(argument(a, 1))), name);
        return AutoValue();
    });
    addMethod(QStringLiteral("SendCommand"), [this](AutoArgs& a) {
        const QString text = argument(a, 0).toText();
        // The text goes to the host and not to the drawing, so this call is what stops a command
        // sent through a closed document.
        this->drawing();
        host().typeFromOutside(text);
        return AutoValue();
    });
    addMethod(QStringLiteral("EvaluateLispExpression"), [this](AutoArgs& a) {
        const auto value = host().commandLine().evaluateLisp(argument(a, 0).toText());
        // No value means that the evaluation failed; a result is passed back as it is.
        if (!value) {
            raiseFailed(QStringLiteral("Błąd wyrażenia LISP"));
        }
        return *value;
    });
    addMethod(QStringLiteral("Import"), [this](AutoArgs& a) {
        Drawing& d = this->drawing();
        const QString file = argument(a, 0).toText();
        const Point3 at = pointOf(optionalArgument(a, 1, AutoValue::point(0, 0, 0)));
        const double scale = optionalArgument(a, 2, 1.0).toDouble();
        // The entities are first created at the file's own coordinates; result.created lists their
        // handles so that just these, and not what was there before, are moved below.
        const DxfResult result = importDxf(d, file);
        if (!result.ok) {
            raiseFailed(result.message);
        }
        // With the defaults, the origin and scale 1, there is nothing to move and the entities are
        // left untouched.
        if (at != Point3{} || scale != 1.0) {
            // The order of the factors matters, as it decides whether the point is scaled too. For
            // a point at x = 100 and scale 10, moving last puts the file's origin at 100, while
            // moving first would put it at 1000.
            const Transform place = Transform::translation(at) * Transform::scaling(scale);
            for (const Handle h : result.created) {
                d.modify(h, [&place](Entity& e) { transformEntity(e, place); });
            }
        }
        return AutoValue();
    });
    addMethod(QStringLiteral("Regen"), [this](AutoArgs&) {
        // Does nothing but raise an error if the drawing is closed.
        this->drawing();
        return AutoValue();
    });
    addMethod(QStringLiteral("StartUndoMark"), [this](AutoArgs&) {
        // Opens an undo group that stays open until EndUndoMark, so the caller has to pair the two
        // calls.
        this->drawing().undoBeginGroup();
        return AutoValue();
    });
    addMethod(QStringLiteral("EndUndoMark"), [this](AutoArgs&) {
        this->drawing().undoEndGroup();
        return AutoValue();
    });
    addMethod(QStringLiteral("SetXData"), [this](AutoArgs& a) {
        const std::vector<XData> data = xdataOf(argument(a, 0), argument(a, 1));
        Drawing& d = this->drawing();
        // The applications are registered before data under their names is stored.
        for (const XData& x : data) {
            d.registerApplication(x.application);
        }
        // The new data is merged into a copy, so the limit is tested on the full result, old data
        // included, while the stored data stays as it was if the test raises. A total exactly at
        // the limit is accepted.
        std::vector<XData> changed = d.modelSpace().xdata;
        applyXData(changed, data);
        if (xdataBytes(changed) > kXDataByteLimit) {
            raiseBadArgument(QStringLiteral("Rysunek nie pomieści więcej niż %1 bajtów danych "
                                            "rozszerzonych")
                                 .arg(kXDataByteLimit));
        }
        // Data set on the document is kept on the model space block, which is also where GetXData
        // reads it.
        d.modifyBlock(d.modelSpace().name, [&changed](Block& space) { space.xdata = changed; });
        return AutoValue();
    });
    addMethod(QStringLiteral("GetXData"), [this](AutoArgs& a) {
        AutoValue types;
        AutoValue values;
        xdataArrays(this->drawing().modelSpace().xdata, argument(a, 0).toText(), &types, &values);
        // The results go back through the caller's second and third arguments; the return value is
        // empty.
        setArgument(a, 1, types);
        setArgument(a, 2, values);
        return AutoValue();
    });
}

Drawing& AcadDocument::drawing() const
{
    // The host is asked first, for its check alone, before the drawing pointer is looked at.
    hostOf(m_link);
    if (!m_drawing) {
        raiseFailed(QStringLiteral("Rysunek został zamknięty"));
    }
    return *m_drawing;
}

// The returned pointer keeps the document alive while the caller works with it, which the weak one
// cannot do.
std::shared_ptr<AcadDocument> lockDocument(const std::weak_ptr<AcadDocument>& document)
{
    auto locked = document.lock();
    if (!locked) {
        raiseFailed(QStringLiteral("Rysunek został zamknięty"));
    }
    return locked;
}

std::shared_ptr<AcadDocument> AcadDocument::shared()
{
    // The static cast is valid because the object is an AcadDocument; shared_from_this only gives
    // the pointer in its base type.
    return std::static_pointer_cast<AcadDocument>(shared_from_this());
}

AutoValue AcadDocument::getVariable(const QString& name)
{
    const auto value = drawing().variable(name);
    if (!value) {
        raiseFailed(QStringLiteral("Nieznana zmienna systemowa %1").arg(name));
    }
    // While the counter is above zero, reads of CMDACTIVE report a running command and each uses
    // up one. With m_busyReads at 2, two reads give 1 and the third gives the real value; reads of
    // other variables leave the counter alone.
    if (m_busyReads > 0 &&
        name.trimmed().compare(QLatin1String("CMDACTIVE"), Qt::CaseInsensitive) == 0) {
        --m_busyReads;
        return AutoValue(1);
    }
    return variableValue(*value);
}

AutoValue AcadDocument::entityObject(Handle handle)
{
    const EntityRef ref = drawing().locate(handle);
    // A sub index of zero or more means the handle belongs to a part of an entity. Only attributes
    // of an insert are accepted as parts; another part, such as one of a polyline, raises like an
    // unknown handle.
    const bool attribute =
        ref && ref.sub >= 0 && ref.entity->kind() == EntityKind::Insert &&
        ref.sub < static_cast<int>(ref.entity->data<InsertData>().attributes.size());
    if (!ref || (ref.sub >= 0 && !attribute)) {
        raiseFailed(QStringLiteral("Nie ma obiektu o uchwycie %1").arg(handleText(handle)));
    }
    // An absent handle gives an empty weak pointer, so unknown and expired entries both fall
    // through to making a new object.
    if (const auto known = m_entities.value(handle).lock()) {
        return AutoValue(known);
    }
    const Entity& entity =
        attribute ? ref.entity->data<InsertData>().attributes[ref.sub] : *ref.entity;
    // An attribute also gets the handle of its insert; other entities get 0.
    auto object = std::make_shared<AcadEntity>(shared(), handle, entity.kind(),
                                               attribute ? ref.entity->handle : Handle(0));
    if (m_entities.size() > m_sweepAt) { // forget the objects nobody holds any more
        m_entities.removeIf([](const auto& entry) { return entry.value().expired(); });
        // The next sweep waits until the map has doubled, so that many live objects do not cause a
        // full pass at each insertion: 5000 entries left give 10000, while 100 left give the
        // minimum of 4096.
        m_sweepAt = std::max<qsizetype>(4096, 2 * m_entities.size());
    }
    // Replaces an expired entry under the same handle, if there is one.
    m_entities.insert(handle, object);
    return AutoValue(object);
}

} // namespace cadhost
