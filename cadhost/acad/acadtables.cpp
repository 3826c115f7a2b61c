/*
 * Exposes a drawing's layers, linetypes, text styles, groups and selection sets to scripts as
 * automation objects. A collection resolves an index or a name to the stored name, and record()
 * wraps that name in the matching record class. The wrappers keep no pointer to drawing data:
 * their lambdas take the document from a weak reference and look the record up again by name, or
 * by handle for a layer, raising an error where a needed record is gone. Table edits go through
 * the Drawing's modify functions with a small change function, while selection sets have their
 * item lists edited in place.
 */
#include "cadhost/acad/acadtables.h"

#include "cadhost/acad/acaddocument.h"
#include "cadhost/acad/acadentity.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/acad/acadvalues.h"
#include "cadhost/acad/blockinsertion.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/acad/objectselection.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/linetypefile.h"

#include <algorithm>
#include <unordered_set>

namespace cadhost {

using platform::AutoArgs;
using platform::AutoArray;
using platform::AutoValue;

namespace {

// The handles of an array of entity objects (AppendItems, AddItems, RemoveItems).
std::vector<Handle> handlesOf(const AutoValue& objects)
{
    // The order of the array and any repeats in it are kept. The callers below deal with repeats
    // themselves: a group erases a handle before appending it, and a selection set checks what it
    // already holds.
    std::vector<Handle> handles;
    for (const AutoValue& o : objects.toArray()) {
        handles.push_back(o.toObjectOf<AcadEntity>()->handle());
    }
    return handles;
}

// Raises when a selection filter is given at position first; a missing argument, an empty value
// and an empty array pass as no filter. Select passes 3 because the mode and two points come
// before the filter: a call with three arguments has size 3, which is not above 3, so a[3] is not
// read.
void refuseFilters(const AutoArgs& a, size_t first)
{
    if (a.size() > first && !a[first].isEmpty() &&
        !(a[first].isArray() && a[first].toArray().empty())) {
        raiseBadArgument(QStringLiteral("Filtry wyboru nie są obsługiwane"));
    }
}

// Finds a selection set or raises, so callers can use the result without a null test. The
// reference is const and points into the drawing's own list, so methods that change the set call
// this for the check and take the writable pointer from find().
const SelectionSet& setNamed(Drawing& d, const QString& name)
{
    const SelectionSet* set = d.selectionSets().find(name);
    if (!set) {
        raiseFailed(QStringLiteral("Zbiór wskazań %1 został usunięty").arg(name));
    }
    return *set;
}

} // namespace

// The document is held weakly, so a record that a script keeps in a variable does not keep the
// document alive. The Name registered here is read-only and returns the name given at
// construction; AcadLayer registers Name again with a live look-up and a setter.
AcadTableRecord::AcadTableRecord(const QString& typeName, std::shared_ptr<AcadDocument> document,
                                 const QString& name)
    : AutoObject(typeName)
    , m_document(document)
    , m_name(name)
{
    addProperty(QStringLiteral("Name"), [this] { return AutoValue(m_name); });
}

std::shared_ptr<AcadDocument> AcadTableRecord::document() const
{
    return lockDocument(m_document);
}

// The strong reference taken by document() ends with this call, so the result is for immediate
// use. The lambdas below fetch the drawing again at each call instead of storing it.
Drawing& AcadTableRecord::drawing() const
{
    return document()->drawing();
}

// The name serves once, to find the layer's handle; from then on layer() finds the layer by that
// handle. After "Walls" is renamed to "Walls-2" the object still reaches its layer and Name gives
// "Walls-2", while name() still gives "Walls" and is used just for error texts. If the name is not
// found the handle stays 0.
AcadLayer::AcadLayer(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AcadTableRecord(QStringLiteral("Layer"), std::move(owner), name)
{
    if (const Layer* l = drawing().layers().find(name)) {
        m_handle = l->handle;
    }
    auto layer = [this]() -> const Layer& { return this->layer(); };
    // The drawing changes layers by name, so the current name is read from the handle look-up just
    // before each change. That look-up also raises if the layer has been removed.
    auto modify = [this, layer](const std::function<void(Layer&)>& change) {
        drawing().modifyLayer(layer().name, change);
    };
    addProperty(
        QStringLiteral("Name"), [layer] { return AutoValue(layer().name); },
        [this, layer](const AutoValue& v) {
            const QString newName = v.toText();
            if (!isValidSymbolName(newName)) {
                raiseBadArgument(QStringLiteral("Nieprawidłowa nazwa warstwy %1").arg(newName));
            }
            // Each refusal becomes an automation error with its own text. The raise functions
            // throw, so no case runs on into the next one.
            switch (drawing().renameLayer(layer().name, newName)) {
            case Drawing::RenameResult::Done: return;
            case Drawing::RenameResult::NoSuchLayer:
                raiseFailed(QStringLiteral("Nie ma warstwy %1").arg(this->name()));
            case Drawing::RenameResult::LayerZero:
                raiseFailed(QStringLiteral("Nie można zmienić nazwy warstwy 0"));
            case Drawing::RenameResult::InvalidName:
                raiseBadArgument(QStringLiteral("Nieprawidłowa nazwa warstwy %1").arg(newName));
            case Drawing::RenameResult::NameExists:
                raiseFailed(QStringLiteral("Zduplikowana nazwa rekordu: %1").arg(newName));
            }
        });
    addProperty(QStringLiteral("Handle"),
                [layer] { return AutoValue(handleText(layer().handle)); });
    addProperty(
        QStringLiteral("Color"), [layer] { return AutoValue(layer().color); },
        [modify](const AutoValue& v) {
            const int color = v.toInt();
            // The limits themselves are allowed: 1 and 255 pass, 0 and 256 raise. The check comes
            // before modify(), so a refused colour leaves the layer as it was.
            if (color < 1 || color > 255) {
                raiseBadArgument(QStringLiteral("Nieprawidłowy kolor warstwy %1").arg(color));
            }
            modify([color](Layer& l) { l.color = color; });
        });
    addProperty(
        QStringLiteral("LayerOn"), [layer] { return AutoValue(layer().on); },
        [modify](const AutoValue& v) {
            const bool on = v.toBool();
            modify([on](Layer& l) { l.on = on; });
        });
    addProperty(
        QStringLiteral("Freeze"), [layer] { return AutoValue(layer().frozen); },
        [this, modify, layer](const AutoValue& v) {
            const bool frozen = v.toBool();
            const QString current = groupText(*drawing().variable(QStringLiteral("CLAYER")));
            // Just the step to frozen is refused for the current layer; setting Freeze to false
            // passes for every layer. Names are compared without regard to case, so "walls" in
            // CLAYER protects the layer "Walls".
            if (frozen && current.compare(layer().name, Qt::CaseInsensitive) == 0) {
                raiseFailed(QStringLiteral("Nie można zamrozić bieżącej warstwy"));
            }
            modify([frozen](Layer& l) { l.frozen = frozen; });
        });
    addProperty(
        QStringLiteral("Lock"), [layer] { return AutoValue(layer().locked); },
        [modify](const AutoValue& v) {
            const bool locked = v.toBool();
            modify([locked](Layer& l) { l.locked = locked; });
        });
    addProperty(
        QStringLiteral("Linetype"), [layer] { return AutoValue(layer().linetype); },
        [this, modify](const AutoValue& v) {
            const Linetype* linetype = drawing().linetypes().find(v.toText());
            if (!linetype) {
                raiseBadArgument(QStringLiteral("Nie ma rodzaju linii %1").arg(v.toText()));
            }
            // The layer gets the name as the linetype table spells it, not the text the script
            // passed. The name is copied into the lambda, so the change does not depend on the
            // pointer from find().
            modify([n = linetype->name](Layer& l) { l.linetype = n; });
        });
    addProperty(
        QStringLiteral("Lineweight"), [layer] { return AutoValue(layer().lineweight); },
        [modify](const AutoValue& v) {
            const int weight = v.toInt();
            // ByLayer and ByBlock are refused apart from isValid(), because a layer is what
            // ByLayer refers to and so needs a weight of its own.
            if (!Lineweights::isValid(weight) || weight == Lineweights::ByLayer ||
                weight == Lineweights::ByBlock) {
                raiseBadArgument(QStringLiteral("Nieprawidłowa szerokość linii %1").arg(weight));
            }
            modify([weight](Layer& l) { l.lineweight = weight; });
        });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        // A copy, not a reference: the text is still needed for the error message after
        // removeLayer() has been called. The drawing decides whether the layer may go, and a false
        // result is passed on as an error.
        const QString current = this->layer().name;
        if (!drawing().removeLayer(current)) {
            raiseFailed(QStringLiteral("Nie można usunąć warstwy %1").arg(current));
        }
        return AutoValue();
    });
}

// Scans the layers for the stored handle, which is what makes the object survive a rename. Each
// property access pays for this scan, so code that needs several fields at once should call it
// once. The reference points into the drawing's table and must not be kept across a change to it.
const Layer& AcadLayer::layer() const
{
    for (const Layer& l : drawing().layers()) {
        if (l.handle == m_handle) {
            return l;
        }
    }
    raiseFailed(QStringLiteral("Nie ma warstwy %1").arg(name()));
}

// Unlike a layer, this object is tied to the name it was made with. If no linetype of that name is
// left, reading Description raises.
AcadLinetype::AcadLinetype(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AcadTableRecord(QStringLiteral("Linetype"), std::move(owner), name)
{
    addProperty(QStringLiteral("Description"), [this] {
        const Linetype* l = drawing().linetypes().find(this->name());
        if (!l) {
            raiseFailed(QStringLiteral("Nie ma rodzaju linii %1").arg(this->name()));
        }
        return AutoValue(l->description);
    });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        if (!drawing().removeLinetype(this->name())) {
            raiseFailed(QStringLiteral("Nie można usunąć rodzaju linii %1").arg(this->name()));
        }
        return AutoValue();
    });
}

AcadTextStyle::AcadTextStyle(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AcadTableRecord(QStringLiteral("TextStyle"), std::move(owner), name)
{
    // Getters read through this look-up, so they show the style as it is now, including changes
    // made by other means. It raises once no style has the name, which spares the getters a null
    // test.
    auto style = [this]() -> const TextStyle& {
        const TextStyle* s = drawing().textStyles().find(this->name());
        if (!s) {
            raiseFailed(QStringLiteral("Nie ma stylu tekstu %1").arg(this->name()));
        }
        return *s;
    };
    // Calling style() first makes a setter on a missing style raise instead of handing the drawing
    // an unknown name.
    auto modify = [this, style](const std::function<void(TextStyle&)>& change) {
        drawing().modifyTextStyle(style().name, change);
    };
    addProperty(
        QStringLiteral("Height"), [style] { return AutoValue(style().height); },
        [modify](const AutoValue& v) {
            const double h = v.toDouble();
            // Zero is a permitted height, whereas the width factor below has to be above zero.
            if (h < 0.0) {
                raiseBadArgument(QStringLiteral("Wysokość nie może być ujemna"));
            }
            modify([h](TextStyle& s) { s.height = h; });
        });
    addProperty(
        QStringLiteral("Width"), [style] { return AutoValue(style().widthFactor); },
        [modify](const AutoValue& v) {
            const double w = v.toDouble();
            // Written as a negated comparison so that NaN is refused as well: NaN > 0.0 is false,
            // while a test for w <= 0.0 would let it through.
            if (!(w > 0.0)) {
                raiseBadArgument(QStringLiteral("Współczynnik szerokości musi być dodatni"));
            }
            modify([w](TextStyle& s) { s.widthFactor = w; });
        });
    addProperty(
        QStringLiteral("ObliqueAngle"), [style] { return AutoValue(style().oblique); },
        [modify](const AutoValue& v) {
            // The angle is stored as given, with no conversion and no range check at this level.
            const double a = v.toDouble();
            modify([a](TextStyle& s) { s.oblique = a; });
        });
    addProperty(
        QStringLiteral("fontFile"), [style] { return AutoValue(style().font); },
        [modify](const AutoValue& v) {
            const QString font = v.toText();
            // The font is captured by reference, so this relies on the change being run before the
            // setter returns; a deferred change would need a copy.
            modify([&font](TextStyle& s) { s.font = font; });
        });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        if (!drawing().removeTextStyle(this->name())) {
            raiseFailed(QStringLiteral("Nie można usunąć stylu tekstu %1").arg(this->name()));
        }
        return AutoValue();
    });
}

// Members are stored as handles, and Item turns one into an entity object only when it is asked
// for. The group itself is looked up by name at each call and raises if it is gone.
AcadGroup::AcadGroup(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AcadTableRecord(QStringLiteral("Group"), std::move(owner), name)
{
    auto group = [this]() -> const EntityGroup& {
        const EntityGroup* g = drawing().groups().find(this->name());
        if (!g) {
            raiseFailed(QStringLiteral("Nie ma grupy %1").arg(this->name()));
        }
        return *g;
    };
    addProperty(QStringLiteral("Count"),
                [group] { return AutoValue(static_cast<int>(group().members.size())); });
    addMethod(QStringLiteral("Item"), [this, group](AutoArgs& a) {
        // Scripts count from the document's index base. With base 1, Item(1) gives i = 0 and the
        // first member, while Item(0) gives i = -1 and raises. The message shows the number the
        // script passed, not the shifted one.
        const qint64 i = argument(a, 0).toInt64() - document()->indexBase();
        const auto& members = group().members;
        if (i < 0 || i >= static_cast<qint64>(members.size())) {
            raiseBadArgument(QStringLiteral("Indeks %1 poza grupą").arg(argument(a, 0).toText()));
        }
        return document()->entityObject(members[i]);
    });
    auto edit = [this, group](const AutoValue& objects, bool add) {
        // The handles are read before the group is touched, so an argument that is not an array of
        // objects raises with the group unchanged.
        const std::vector<Handle> handles = handlesOf(objects);
        drawing().modifyGroup(group().name, [&handles, add](EntityGroup& g) {
            for (const Handle h : handles) {
                // Erasing first keeps each appended handle in the group once and moves it to the
                // end: appending A to A, B, C gives B, C, A. For RemoveItems the erase is the
                // whole job, and a handle that is not a member changes nothing.
                std::erase(g.members, h);
                if (add) {
                    g.members.push_back(h);
                }
            }
        });
        return AutoValue();
    };
    addMethod(QStringLiteral("AppendItems"),
              [edit](AutoArgs& a) { return edit(argument(a, 0), true); });
    addMethod(QStringLiteral("RemoveItems"),
              [edit](AutoArgs& a) { return edit(argument(a, 0), false); });
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        if (!drawing().removeGroup(this->name())) {
            raiseFailed(QStringLiteral("Nie można usunąć grupy %1").arg(this->name()));
        }
        return AutoValue();
    });
}

// The set lives in the drawing and this object knows just its name, so several objects for one
// name share the same items. Select, SelectOnScreen and AddItems all end in addAll, which extends
// the set and never replaces what it holds.
AcadSelectionSet::AcadSelectionSet(std::shared_ptr<AcadDocument> owner, const QString& name)
    : AcadTableRecord(QStringLiteral("SelectionSet"), std::move(owner), name)
{
    auto addAll = [this](const std::vector<Handle>& handles) {
        SelectionSet* set = drawing().selectionSets().find(this->name());
        // Called for its check alone: it raises when the set is gone, in which case the pointer
        // above is null. It has to stay ahead of the first use of that pointer.
        setNamed(drawing(), this->name());
        // One look-up per handle: selecting a whole large drawing must not compare every pair.
        std::unordered_set<Handle> held(set->items.begin(), set->items.end());
        for (const Handle h : handles) {
            // Handles with no entity in the drawing are skipped, and insert() reports false for
            // one already held. With items 10, 11 and incoming 11, 12, 12, where all three exist,
            // just one 12 is added. The vector keeps the order of selection, which the hash set
            // would lose.
            if (drawing().entity(h) && held.insert(h).second) {
                set->items.push_back(h);
            }
        }
    };
    addProperty(QStringLiteral("Count"), [this] {
        return AutoValue(static_cast<int>(setNamed(drawing(), this->name()).items.size()));
    });
    addMethod(QStringLiteral("Item"), [this](AutoArgs& a) {
        const auto& items = setNamed(drawing(), this->name()).items;
        // The index is shifted by the document's base as in a group, and checked in 64 bits before
        // it is used on the vector.
        const qint64 i = argument(a, 0).toInt64() - document()->indexBase();
        if (i < 0 || i >= static_cast<qint64>(items.size())) {
            raiseBadArgument(
                QStringLiteral("Indeks %1 poza zbiorem wskazań").arg(argument(a, 0).toText()));
        }
        return document()->entityObject(items[i]);
    });
    // The mode decides how the handles are collected, and addAll then merges them into the set. A
    // filter or an unknown mode raises before that, so the set is unchanged after such an error.
    addMethod(QStringLiteral("Select"), [this, addAll](AutoArgs& a) {
        Drawing& d = drawing();
        const int mode = argument(a, 0).toInt();
        std::vector<Handle> chosen;
        switch (mode) {
        // These two modes need both corner points, and differ just in the flag passed to the
        // drawing's select().
        case 0:
        case 1:
            refuseFilters(a, 3);
            chosen = d.select(pointOf(argument(a, 1)), pointOf(argument(a, 2)), mode == 1);
            break;
        // This mode and the two after it never read the point arguments, but those still hold
        // their places, so a filter is looked for at position 3 here too.
        case 3:
            refuseFilters(a, 3);
            chosen = d.selectionSets().previous;
            break;
        case 4:
            refuseFilters(a, 3);
            // A drawing with no newest entity adds nothing and raises no error.
            if (const Entity* last = d.newest()) {
                chosen.push_back(last->handle);
            }
            break;
        case 5:
            refuseFilters(a, 3);
            // Takes the entities of model space alone, in their stored order.
            for (int i = 0; i < d.modelSpace().count(); ++i) {
                chosen.push_back(d.modelSpace().at(i).handle);
            }
            break;
        default: raiseBadArgument(QStringLiteral("Nieobsługiwany sposób wyboru %1").arg(mode));
        }
        addAll(chosen);
        return AutoValue();
    });
    addMethod(QStringLiteral("SelectOnScreen"), [this, addAll](AutoArgs& a) {
        refuseFilters(a, 0);
        Drawing& d = drawing();
        ObjectSelection selection(d);
        // When askPerson() returns false the set stays as it was, and the script gets a normal
        // return instead of an error. The prompt runs inside the call, so the script waits for the
        // person.
        if (selection.askPerson(document()->host().userInput())) {
            selection.remember(d);
            addAll(selection.handles());
        }
        return AutoValue();
    });
    addMethod(QStringLiteral("AddItems"), [addAll](AutoArgs& a) {
        addAll(handlesOf(argument(a, 0)));
        return AutoValue();
    });
    addMethod(QStringLiteral("RemoveItems"), [this](AutoArgs& a) {
        const std::vector<Handle> handles = handlesOf(argument(a, 0));
        // The check comes before the pointer is fetched, so find() on the next line has a set to
        // return.
        setNamed(drawing(), this->name());
        SelectionSet* set = drawing().selectionSets().find(this->name());
        for (const Handle h : handles) {
            set->remove(h);
        }
        return AutoValue();
    });
    // Empties the set but leaves it in the drawing, so this object stays usable, unlike after
    // Delete.
    addMethod(QStringLiteral("Clear"), [this](AutoArgs&) {
        setNamed(drawing(), this->name());
        drawing().selectionSets().find(this->name())->items.clear();
        return AutoValue();
    });
    // Removes the set by name without testing first that it exists. Calls such as Count on this
    // object then raise through setNamed(), unless a set of the same name has been added again.
    addMethod(QStringLiteral("Delete"), [this](AutoArgs&) {
        drawing().selectionSets().remove(this->name());
        return AutoValue();
    });
}

// --- collections

namespace {

// There is no default case, so a compiler can warn when Table gains a value that is not handled
// here. The empty result after the switch is just for a value outside the enum.
QString tableTypeName(AcadRecords::Table table)
{
    switch (table) {
    case AcadRecords::Table::Layers: return QStringLiteral("Layers");
    case AcadRecords::Table::Linetypes: return QStringLiteral("Linetypes");
    case AcadRecords::Table::TextStyles: return QStringLiteral("TextStyles");
    case AcadRecords::Table::Groups: return QStringLiteral("Groups");
    case AcadRecords::Table::SelectionSets: return QStringLiteral("SelectionSets");
    }
    return {};
}

} // namespace

// The index base is read from the document once, here, and handed to the base class; Item of a
// group or a selection set asks for it at each call. Add serves every table, while Load is
// registered for linetypes alone.
AcadRecords::AcadRecords(Table table, std::shared_ptr<AcadDocument> document)
    : AutoCollection(tableTypeName(table), document->indexBase())
    , m_table(table)
    , m_document(document)
{
    addMethod(QStringLiteral("Add"), [this](AutoArgs& a) {
        const QString name = argument(a, 0).toText().trimmed();
        Drawing& d = lockDocument(m_document)->drawing();
        // A group may be added without a name: after trimming, an empty text or "*" skips the name
        // check and goes to addGroup() as it is. The same text for any other table has to pass
        // isValidSymbolName().
        const bool anonymous =
            m_table == Table::Groups && (name.isEmpty() || name == QLatin1String("*"));
        if (!anonymous && !isValidSymbolName(name)) {
            raiseBadArgument(QStringLiteral("Nieprawidłowa nazwa %1").arg(name));
        }
        switch (m_table) {
        case Table::Layers: {
            Layer l;
            l.name = name;
            // The object is built from the name in the record the drawing returns, not from the
            // script's text, so later look-ups use the stored name. The other drawing tables below
            // do the same.
            return record(d.addLayer(l).name);
        }
        case Table::Linetypes: {
            Linetype l;
            l.name = name;
            return record(d.addLinetype(l).name);
        }
        case Table::TextStyles: {
            TextStyle s;
            s.name = name;
            return record(d.addTextStyle(s).name);
        }
        case Table::Groups: {
            EntityGroup g;
            g.name = name;
            return record(d.addGroup(g).name);
        }
        case Table::SelectionSets:
            // add() gives false for a name already taken, and that is an error here: the script
            // does not get the existing set back.
            if (!d.selectionSets().add(name)) {
                raiseFailed(QStringLiteral("Zbiór wskazań %1 już istnieje").arg(name));
            }
            return record(name);
        }
        return AutoValue();
    });
    if (table == Table::Linetypes) {
        addMethod(QStringLiteral("Load"), [this](AutoArgs& a) {
            const QString name = argument(a, 0).toText().trimmed();
            const QString given = argument(a, 1).toText();
            Drawing& d = lockDocument(m_document)->drawing();
            // Checked before the file search, so a linetype that is already there raises whether
            // or not the file can be found.
            if (d.linetypes().find(name)) {
                raiseFailed(QStringLiteral("Rodzaj linii %1 już istnieje").arg(name));
            }
            QString file = lockDocument(m_document)->host().findSupportFile(given, d);
            if (file.isEmpty()) {
                raiseFailed(QStringLiteral("Nie można znaleźć pliku %1").arg(given));
            }
            const LinetypeFileResult result = loadLinetypes(d, file, name);
            // A file can be read without fault and still not hold the wanted name, so ok with
            // loaded at 0 is a failure too. The loader's own message is preferred, and the text
            // about the missing name is used when it gave none.
            if (!result.ok || result.loaded == 0) {
                raiseFailed(
                    result.message.isEmpty()
                        ? QStringLiteral("Nie ma rodzaju linii %1 w pliku %2").arg(name, given)
                        : result.message);
            }
            return AutoValue();
        });
    }
}

// The index goes straight to the table's at() with no check and no index base, so it must lie from
// 0 to count() - 1.
QString AcadRecords::nameAt(int index) const
{
    Drawing& d = lockDocument(m_document)->drawing();
    switch (m_table) {
    case Table::Layers: return d.layers().at(index).name;
    case Table::Linetypes: return d.linetypes().at(index).name;
    case Table::TextStyles: return d.textStyles().at(index).name;
    case Table::Groups: return d.groups().at(index).name;
    case Table::SelectionSets: return d.selectionSets().at(index).name;
    }
    return {};
}

// Asks the drawing each time, so the number follows records added or removed after the collection
// was made.
int AcadRecords::count() const
{
    Drawing& d = lockDocument(m_document)->drawing();
    switch (m_table) {
    case Table::Layers: return d.layers().count();
    case Table::Linetypes: return d.linetypes().count();
    case Table::TextStyles: return d.textStyles().count();
    case Table::Groups: return d.groups().count();
    case Table::SelectionSets: return d.selectionSets().count();
    }
    return 0;
}

// Makes a new object at each call, so asking twice for one layer gives two objects over the same
// data. The name is not checked here; a wrapper for a missing record raises when its data is used.
AutoValue AcadRecords::record(const QString& name) const
{
    const auto doc = lockDocument(m_document);
    switch (m_table) {
    case Table::Layers: return AutoValue(std::make_shared<AcadLayer>(doc, name));
    case Table::Linetypes: return AutoValue(std::make_shared<AcadLinetype>(doc, name));
    case Table::TextStyles: return AutoValue(std::make_shared<AcadTextStyle>(doc, name));
    case Table::Groups: return AutoValue(std::make_shared<AcadGroup>(doc, name));
    case Table::SelectionSets: return AutoValue(std::make_shared<AcadSelectionSet>(doc, name));
    }
    return AutoValue();
}

// Goes by way of the name, so the object stays with its record when removals shift the indexes.
AutoValue AcadRecords::itemAt(int index) const
{
    return record(nameAt(index));
}

// Each case copies the name from the record found, so the object carries the table's spelling and
// not the caller's.
AutoValue AcadRecords::itemNamed(const QString& name) const
{
    Drawing& d = lockDocument(m_document)->drawing();
    QString found;
    switch (m_table) {
    case Table::Layers:
        if (const Layer* l = d.layers().find(name)) {
            found = l->name;
        }
        break;
    case Table::Linetypes:
        if (const Linetype* l = d.linetypes().find(name)) {
            found = l->name;
        }
        break;
    case Table::TextStyles:
        if (const TextStyle* s = d.textStyles().find(name)) {
            found = s->name;
        }
        break;
    case Table::Groups:
        if (const EntityGroup* g = d.groups().find(name)) {
            found = g->name;
        }
        break;
    case Table::SelectionSets:
        if (const SelectionSet* s = d.selectionSets().find(name)) {
            found = s->name;
        }
        break;
    }
    // No match comes back as an empty value, with no error raised here; what to do about it is
    // left to the caller.
    return found.isEmpty() ? AutoValue() : record(found);
}

} // namespace cadhost
