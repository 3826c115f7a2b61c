#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The data of a person or organisation ("przedstawiciel", "wladajacy") as the attribute window
// edits it: the GES group of the base model's version 2, the ISO 19115 responsible party of
// version 1, or the GES group of version 1 for "wladajacy".
enum class PersonLayout { Ges2, ResponsibleParty, Ges1 };

PersonLayout PersonLayoutFor(int baseModelVersion, const QString& attributeName);

struct PersonField
{
    QString label;
    QString key;
};
// The rows of the editor's grid.
QList<PersonField> PersonFields(PersonLayout layout);
// The address kept with the data but not shown: "adresPRG", "AD_Adres"; none for a party.
QString HiddenAddressKey(PersonLayout layout);

// The nil reasons the editor offers, in order.
QStringList PersonNilReasons();

struct PersonData
{
    QStringList values;    // one per field
    QString hiddenAddress;
    bool nil = false;      // "Brak danych z powodu:" / "Brak danych"
    QString nilReason;     // one of PersonNilReasons()
};

// The fields of a stored value (found at any depth, a party's texts unwrapped from their
// "gco:CharacterString"); an empty value or a nil reason ticks the nil box.
PersonData LoadPersonData(PersonLayout layout, const QString& value);

// The value the editor gives back on OK.
QString PersonResult(PersonLayout layout, const PersonData& data);

// Whether "OK" may be pressed: in the GES layouts only with the nil box ticked or one of the
// names given.
bool PersonResultAllowed(PersonLayout layout, const PersonData& data);

// The value to load from another element's attribute string (the button that takes the data
// from an element in the drawing).
QString PersonValueFromElement(const QString& attributeName, const QString& elementAttributes);
