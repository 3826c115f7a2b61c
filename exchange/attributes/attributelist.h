#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One row of the attribute window: an attribute of the template (or, for an element that
// came from GML, of its own attribute string) with the value the window shows and the value
// stored behind it.
struct AttributeRow
{
    bool locked = false;     // shown but not editable and left out of the attribute string
    bool multiValue = false; // takes a "|" list
    QString name;
    QString shown;
    QString raw; // a code, a "$texthandle[" link, a group in parentheses
};

// The text of the linked text element of a handle; nothing when it cannot be read.
using LinkedTextLookup = std::function<std::optional<QString>(const QString& handle)>;

// The rows for an attribute template (items "name=$attr(default)", "name=$attm(default)"
// or fixed "name=value") merged with an element's attribute string. A string holding "$geom"
// (an element read from GML) is listed in its own order, editable where the template
// makes the attribute editable. Values missing from the string come from `remembered` (values
// saved earlier in the run) for an element without saved attributes, else from the default.
// The CAD is asked only for the texts of linked text elements, through `linkedText`; a link
// whose text cannot be read becomes a plain value of its stored text. Without `linkedText`
// nothing is asked and links stay as they are.
QList<AttributeRow> BuildAttributeList(const QString& spec, const QString& values,
                                       const QString& remembered = QString(),
                                       const LinkedTextLookup& linkedText = {});

// The raw value the template alone gives each attribute, by its name: that of its first row, the
// one whose value an attribute string gives back.
QHash<QString, QString> SpecDefaults(const QString& spec);

// The string has an item of that name of its own (outside groups): "$geom" marks an element
// read from GML, "dataPomiaru" one whose attributes were saved. A value that merely holds the
// name is no such item.
bool HasAttributeItem(const QString& values, const QString& name);

// The remembered values after a save: the changed values in front of the earlier ones, each name
// once (a look-up finds the newest value first, so older ones of the same name are dropped).
QString RememberValues(const QString& changed, const QString& remembered);

// The texts of linked elements from the connected CAD: the link is opened at the first look-up
// and closed at the end when this opened it.
class CadLinkedTexts
{
public:
    CadLinkedTexts() = default;
    ~CadLinkedTexts();
    CadLinkedTexts(const CadLinkedTexts&) = delete;
    CadLinkedTexts& operator=(const CadLinkedTexts&) = delete;

    std::optional<QString> text(const QString& handle);
    // Nothing to ask when no CAD is chosen: the links stay as they are.
    LinkedTextLookup lookup();

private:
    bool m_connected = false;
    bool m_opened = false;
};
