/*
 * Builds the objects through which a program sees a design file: the file itself, its levels, its
 * line styles and the views. Constructors register named properties and methods as lambdas, which
 * run when a member is used and so read the drawing as it is then. The file object hands out the
 * collections, and these make a new level or line style object for each request. Levels are tied
 * to a layer by handle, line styles just by name. The functions at the end let callers pass either
 * such an object or a plain value.
 */
#include "cadhost/ustn/designfileobject.h"

#include "cadhost/dxf/dxffile.h"
#include "cadhost/ustn/modelobject.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include <QFileInfo>

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// ByLayer and ByBlock stand for a style taken from elsewhere, so they are not counted as styles of
// their own.
bool isStyleRecord(const Linetype& linetype)
{
    return linetype.name.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) != 0 &&
           linetype.name.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) != 0;
}

// count() and itemAt() of the collection both go through this list, so the numbering leaves out
// the two special records without gaps.
std::vector<QString> styleNames(const Drawing& drawing)
{
    std::vector<QString> names;
    for (const Linetype& linetype : drawing.linetypes()) {
        if (isStyleRecord(linetype)) {
            names.push_back(linetype.name);
        }
    }
    return names;
}

} // namespace

DesignFileObject::DesignFileObject(UstnHost& host, std::shared_ptr<DesignModel> model)
    : AutoObject(QStringLiteral("DesignFile"))
    , m_binding(host, model)
{
    // The properties below capture this helper by value, since the local variable is gone once the
    // constructor returns.
    auto fullName = [this] {
        // References and files opened for the program keep the name they were opened by,
        // also when the file could not be read.
        const auto model = m_binding.model();
        return model->attachedFileName.isEmpty() ? m_binding.drawing().fullName()
                                                 : model->attachedFileName;
    };
    addProperty(QStringLiteral("FullName"), [fullName] { return AutoValue(fullName()); });
    addProperty(QStringLiteral("Name"), [this, fullName] {
        const QString name = fullName();
        // A drawing without a file name still has a name of its own, which is given instead; Path
        // is empty in that case.
        return AutoValue(name.isEmpty() ? m_binding.drawing().name() : QFileInfo(name).fileName());
    });
    addProperty(QStringLiteral("Path"), [fullName] {
        const QString name = fullName();
        return AutoValue(name.isEmpty() ? QString() : QFileInfo(name).absolutePath());
    });
    addProperty(QStringLiteral("IsActive"),
                [this] { return AutoValue(m_binding.model() == m_binding.host().activeModel()); });
    addProperty(QStringLiteral("Levels"), [this] {
        m_binding.drawing();
        return AutoValue(std::make_shared<LevelsObject>(m_binding.host(), m_binding.model()));
    });
    addProperty(QStringLiteral("LineStyles"), [this] {
        m_binding.drawing();
        return AutoValue(std::make_shared<LineStylesObject>(m_binding.host(), m_binding.model()));
    });
    addProperty(QStringLiteral("DefaultModelReference"), [this] {
        m_binding.drawing();
        return AutoValue(
            std::make_shared<ModelReferenceObject>(m_binding.host(), m_binding.model()));
    });
    // Levels are written with the drawing; nothing waits for a rewrite.
    addMethod(QStringLiteral("RewriteLevels"), [this](AutoArgs&) {
        m_binding.drawing();
        return AutoValue();
    });
    addMethod(QStringLiteral("Save"), [this](AutoArgs&) {
        UstnHost& host = m_binding.host();
        const auto model = m_binding.model();
        QString message;
        bool saved = false;
        // An attachment is refused before anything is written. raiseFailed() does not return, so
        // the code below runs for other models only.
        if (model->isAttachment()) {
            raiseFailed(QStringLiteral("Odnośnik jest tylko do odczytu"));
        }
        // The active model is saved through the host; another file is written directly to the name
        // its drawing carries. Both ways leave a result and a message for the check below.
        if (model == host.activeModel()) {
            saved = host.saveDesignFile(&message);
        } else {
            const DxfResult result = saveDxf(m_binding.drawing(), m_binding.drawing().fullName());
            saved = result.ok;
            message = result.message;
        }
        if (!saved) {
            raiseFailed(message);
        }
        return AutoValue();
    });
    addMethod(QStringLiteral("Close"), [this](AutoArgs&) {
        const auto model = m_binding.model();
        // Only a file opened for the program can be closed this way; the active design file and
        // the references are refused.
        if (model->role() != DesignModel::Role::Program) {
            raiseFailed(QStringLiteral("Tylko plik otwarty dla programu można tak zamknąć"));
        }
        m_binding.host().closeForProgram(model.get());
        return AutoValue();
    });
}

LevelsObject::LevelsObject(UstnHost& host, std::shared_ptr<DesignModel> model)
    : AutoCollection(QStringLiteral("Levels"), 1)
    , m_binding(host, model)
{
    addMethod(QStringLiteral("Find"),
              [this](AutoArgs& a) { return itemNamed(argument(a, 0).toText()); });
    addMethod(QStringLiteral("Add"), [this](AutoArgs& a) {
        const QString name = argument(a, 0).toText().trimmed();
        if (name.isEmpty()) {
            raiseBadArgument(QStringLiteral("Poziom musi mieć nazwę"));
        }
        // The object is made from the name of the layer that addLayer() returns, not from the
        // argument, so it fits the record the drawing really holds.
        const Layer& added = m_binding.drawing().addLayer(namedLayer(name));
        return AutoValue(
            std::make_shared<LevelObject>(m_binding.host(), m_binding.model(), added.name));
    });
}

int LevelsObject::count() const
{
    return m_binding.drawing().layers().count();
}

AutoValue LevelsObject::itemAt(int index) const
{
    return AutoValue(std::make_shared<LevelObject>(m_binding.host(), m_binding.model(),
                                                   m_binding.drawing().layers().at(index).name));
}

AutoValue LevelsObject::itemNamed(const QString& name) const
{
    const Layer* layer = m_binding.drawing().layers().find(name.trimmed());
    if (!layer) {
        // An unknown name gives an empty value, not an error, so a caller of Find has to test the
        // result.
        return AutoValue();
    }
    return AutoValue(
        std::make_shared<LevelObject>(m_binding.host(), m_binding.model(), layer->name));
}

LevelObject::LevelObject(UstnHost& host, std::shared_ptr<DesignModel> model, const QString& name)
    : AutoObject(QStringLiteral("Level"))
    , m_binding(host, model)
    , m_name(name)
{
    // The name is used just once, to find the handle. From then on the layer is looked up by
    // handle, so this object still works after the level is renamed.
    if (const Layer* found = m_binding.drawing().layers().find(name)) {
        m_handle = found->handle;
    }
    // A new name takes effect in the file with RewriteLevels, which this drawing needs not.
    addProperty(
        QStringLiteral("Name"), [this] { return AutoValue(layer().name); },
        [this](const AutoValue& v) {
            const QString newName = v.toText().trimmed();
            const QString current = layer().name;
            // This name is refused before the drawing is asked, whatever its letter case; layer 0
            // is refused by renameLayer() itself.
            if (current.compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) {
                raiseFailed(QStringLiteral("Nie można zmienić nazwy poziomu domyślnego"));
            }
            // The cases need no break: Done returns and the others raise an error, which does not
            // come back.
            switch (m_binding.drawing().renameLayer(current, newName)) {
            case Drawing::RenameResult::Done: return;
            case Drawing::RenameResult::NoSuchLayer:
                raiseFailed(QStringLiteral("Poziom %1 nie istnieje").arg(m_name));
            case Drawing::RenameResult::LayerZero:
                raiseFailed(QStringLiteral("Nie można zmienić nazwy poziomu 0"));
            case Drawing::RenameResult::InvalidName:
                raiseBadArgument(QStringLiteral("Poziom musi mieć nazwę"));
            case Drawing::RenameResult::NameExists:
                raiseFailed(QStringLiteral("Poziom o nazwie %1 już istnieje").arg(newName));
            }
        });
    addProperty(QStringLiteral("Number"), [this] {
        // One more than the layer's position in the table, in line with a collection that counts
        // from 1.
        return AutoValue(m_binding.drawing().layers().indexOf(layer().name) + 1);
    });
    // Registers a yes/no property over one field of the layer, given as a pointer to member. The
    // setter converts the value before change() is called, so the layer is touched only once there
    // is a proper value.
    auto flag = [this](const QString& member, bool Layer::*field) {
        addProperty(
            member, [this, field] { return AutoValue(layer().*field); },
            [this, field](const AutoValue& v) {
                const bool on = v.toBool();
                change([&](Layer& l) { l.*field = on; });
            });
    };
    flag(QStringLiteral("IsDisplayed"), &Layer::on);
    flag(QStringLiteral("IsFrozen"), &Layer::frozen);
    flag(QStringLiteral("IsLocked"), &Layer::locked);
    addIndexedProperty(
        QStringLiteral("IsDisplayedInView"),
        [this](const AutoArgs& a) {
            // The view number is checked but does not choose anything: a layer has one display
            // flag for all views. Setting it for view 3 therefore also changes IsDisplayed and
            // what the other views report.
            viewArgument(argument(a, 0));
            return AutoValue(layer().on);
        },
        [this](const AutoArgs& a, const AutoValue& v) {
            viewArgument(argument(a, 0));
            const bool on = v.toBool();
            change([&](Layer& l) { l.on = on; });
        });
    // A layer's colour is never 0: the level colour 0 (white) is kept as 7 (white).
    addProperty(
        QStringLiteral("ElementColor"), [this] { return AutoValue(layer().color); },
        [this](const AutoValue& v) {
            const int color = v.toInt();
            if (color < 0 || color > 255) {
                raiseBadArgument(
                    QStringLiteral("Kolor poziomu %1 poza zakresem 0..255").arg(color));
            }
            change([&](Layer& l) { l.color = color == 0 ? 7 : color; });
        });
    addProperty(
        QStringLiteral("ElementLineWeight"),
        [this] { return AutoValue(ustnWeightFromLineweight(layer().lineweight)); },
        [this](const AutoValue& v) {
            const int lineweight = lineweightFromUstnWeight(v.toInt());
            change([&](Layer& l) { l.lineweight = lineweight; });
        });
    addProperty(
        QStringLiteral("ElementLineStyle"),
        [this] { return AutoValue(std::make_shared<LineStyleObject>(layer().linetype)); },
        [this](const AutoValue& v) {
            const QString name = linetypeFromUstnStyle(lineStyleNameArgument(v));
            const Linetype* linetype = m_binding.drawing().linetypes().find(name);
            // The style must exist in the drawing's table. ByLayer and ByBlock are refused even
            // when they have a record, as a layer needs a style of its own.
            if (!linetype || !isStyleRecord(*linetype)) {
                raiseBadArgument(QStringLiteral("Nie ma stylu linii %1").arg(name));
            }
            // The name is copied, in the table's own spelling, so the change does not lean on a
            // pointer into the drawing while the drawing is being modified.
            const QString kept = linetype->name;
            change([&](Layer& l) { l.linetype = kept; });
        });
}

// Searches the table by handle at each use. The reference points into the drawing, so use it at
// once and do not keep it across a change to the layers. A layer that is gone raises an error
// naming the level as it was when this object was made.
const Layer& LevelObject::layer() const
{
    for (const Layer& l : m_binding.drawing().layers()) {
        if (l.handle == m_handle) {
            return l;
        }
    }
    raiseFailed(QStringLiteral("Poziom %1 nie istnieje").arg(m_name));
}

void LevelObject::change(const std::function<void(Layer&)>& change)
{
    // modifyLayer() goes by name, so the present name is looked up first; m_name may be out of
    // date after a rename.
    m_binding.drawing().modifyLayer(layer().name, change);
}

LineStylesObject::LineStylesObject(UstnHost& host, std::shared_ptr<DesignModel> model)
    : AutoCollection(QStringLiteral("LineStyles"), 1)
    , m_binding(host, model)
{
    addMethod(QStringLiteral("Find"),
              [this](AutoArgs& a) { return itemNamed(argument(a, 0).toText()); });
}

int LineStylesObject::count() const
{
    return static_cast<int>(styleNames(m_binding.drawing()).size());
}

AutoValue LineStylesObject::itemAt(int index) const
{
    return AutoValue(std::make_shared<LineStyleObject>(
        styleNames(m_binding.drawing())[static_cast<size_t>(index)]));
}

AutoValue LineStylesObject::itemNamed(const QString& name) const
{
    const Linetype* linetype = m_binding.drawing().linetypes().find(name.trimmed());
    // The same filter as in styleNames(), so Find cannot return a style that counting through the
    // collection would miss.
    if (!linetype || !isStyleRecord(*linetype)) {
        return AutoValue();
    }
    return AutoValue(std::make_shared<LineStyleObject>(linetype->name));
}

// Holds a name and no link to a drawing, so it can be made for whatever linetype a layer names,
// ByLayer included.
LineStyleObject::LineStyleObject(const QString& name)
    : AutoObject(QStringLiteral("LineStyle"))
    , m_name(name)
{
    addProperty(QStringLiteral("Name"), [this] { return AutoValue(m_name); });
    // A style without a standard number reports -1.
    addProperty(QStringLiteral("Number"),
                [this] { return AutoValue(standardStyleNumber(m_name).value_or(-1)); });
}

ViewObject::ViewObject(UstnHost& host, int index)
    : AutoObject(QStringLiteral("View"))
    , m_host(&host)
    , m_index(index)
{
    addProperty(QStringLiteral("Index"), [this] { return AutoValue(m_index); });
    // View 1 is the one reported as open; the others can still be addressed by number.
    addProperty(QStringLiteral("IsOpen"), [this] { return AutoValue(m_index == 1); });
    addProperty(
        QStringLiteral("DisplaysConstructions"),
        [this] { return AutoValue(liveHost(m_host).viewDisplaysConstructions(m_index)); },
        [this](const AutoValue& shown) { liveHost(m_host).setViewDisplaysConstructions(m_index, shown.toBool()); });
    // Accepts the call and does nothing, so programs that ask for a redraw run on.
    addMethod(QStringLiteral("Redraw"), [](AutoArgs&) { return AutoValue(); });
}

// Lets a caller pass a Level object or its name. Text is trimmed, so " Walls " and "Walls" mean
// the same level.
QString levelNameArgument(const AutoValue& value)
{
    if (value.isObject()) {
        return value.toObjectOf<LevelObject>()->name();
    }
    return value.toText().trimmed();
}

QString lineStyleNameArgument(const AutoValue& value)
{
    if (value.isObject()) {
        return value.toObjectOf<LineStyleObject>()->name();
    }
    return value.toText().trimmed();
}

int viewArgument(const AutoValue& value)
{
    // Takes a View object or a number. The range check covers both, so callers get 1 to 8 or an
    // error; 0 and 9 are refused.
    const int index = value.isObject() ? value.toObjectOf<ViewObject>()->index() : value.toInt();
    if (index < 1 || index > 8) {
        raiseBadArgument(QStringLiteral("Nie ma widoku %1").arg(index));
    }
    return index;
}

} // namespace cadhost::ustn
