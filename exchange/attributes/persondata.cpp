/*
 * Converts a person or organisation value between its stored group text and a list of texts held
 * by row position. LoadPersonData reads the keys in the order of PersonFields, while gesResult and
 * partyResult write them back through fixed indexes into the same list. A row added or moved in
 * PersonFields therefore needs the matching index changes in the writer, and in
 * PersonResultAllowed if the names move. Nil data bypasses the writers: the GES layouts store the
 * reason itself, a party stores an empty value.
 */
#include "exchange/attributes/persondata.h"

#include "common/paramstring.h"
#include "definitions/dictionaries.h"

namespace {

QString joined(const QStringList& items)
{
    return items.join(u';');
}

// Empty values are left out altogether, so a group never holds "key=" from here. The writers rely
// on this and call it for each field without checking first.
void add(QStringList& items, const QString& key, const QString& value)
{
    if (!value.isEmpty())
        items << key + u'=' + value;
}

QString characterString(const QString& value)
{
    // Empty stays empty instead of becoming an empty wrapper; otherwise add would see text and
    // write an element for a blank field.
    return value.isEmpty() ? QString() : QStringLiteral("(gco:CharacterString=") + value + u')';
}

// Writes both GES groups; the first three rows are common to them. In version 2, "A" in row 0 and
// "B" in row 2 with no address give "(GES_DaneOsoby=(nazwaPelna=A;imieNazwisko=B))".
QString gesResult(const PersonData& d, bool version2)
{
    const QStringList& v = d.values;
    QStringList items;
    add(items, QStringLiteral("nazwaPelna"), v.value(0));
    add(items, QStringLiteral("nazwaSkrocona"), v.value(1));
    add(items, QStringLiteral("imieNazwisko"), v.value(2));
    if (version2) {
        add(items, QStringLiteral("e-mail"), v.value(3));
        add(items, QStringLiteral("telefon"), v.value(4));
        // The typed address wins. The hidden one is written only while row 5 is empty, so the two
        // never stand together in a version 2 group.
        if (!v.value(5).isEmpty())
            add(items, QStringLiteral("adres"), v.value(5));
        else
            add(items, QStringLiteral("adresPRG"), d.hiddenAddress);
        add(items, QStringLiteral("informacja"), v.value(6));
    } else {
        // The contact group is written even when nothing is filled in, unlike fields passed to
        // add. A phone of "5" with no address gives "kontakt=(GES_Kontakt=(telefon=5;AD_Adres=))".
        QString contact = QStringLiteral("kontakt=(GES_Kontakt=(");
        for (const auto& [key, index] : {std::pair{"e-mail", 3}, {"telefon", 4}, {"adresZagraniczny", 5}}) {
            if (!v.value(index).isEmpty())
                contact += QLatin1String(key) + u'=' + v.value(index) + u';';
        }
        contact += QStringLiteral("AD_Adres=") + d.hiddenAddress;
        // "AD_Adres=" closes the text, so a ";" can stand last here only if the hidden address
        // itself ends with one.
        if (contact.endsWith(u';'))
            contact.chop(1);
        items << contact + QStringLiteral("))");
    }
    QString result = joined(items);
    // The remarks follow the contact group. That group is in the list for version 1 whatever the
    // data, so the leading ";" has an entry before it.
    if (!version2 && !v.value(6).isEmpty())
        result += QStringLiteral(";uwagi=") + v.value(6);
    return QStringLiteral("(GES_DaneOsoby=(") + result + QStringLiteral("))");
}

QString partyResult(const PersonData& d)
{
    const QStringList& v = d.values;
    // The entries are written in the order of the group, not of the grid: row 1, the person, comes
    // before row 0, the organisation.
    QStringList items;
    add(items, QStringLiteral("gmd:individualName"), characterString(v.value(1)));
    add(items, QStringLiteral("gmd:organisationName"), characterString(v.value(0)));
    add(items, QStringLiteral("gmd:positionName"), characterString(v.value(2)));
    QStringList contact;
    QStringList phone;
    add(phone, QStringLiteral("gmd:voice"), characterString(v.value(3)));
    add(phone, QStringLiteral("gmd:facsimile"), characterString(v.value(4)));
    // Each nested group is added only when something is in it, from the inside out: a single phone
    // number creates the telephone group and the contact group around it, but no address group.
    if (!phone.isEmpty())
        contact << QStringLiteral("gmd:phone=(gmd:CI_Telephone=(") + joined(phone) + QStringLiteral("))");
    QStringList address;
    // The pairs stand in output order and carry the grid row beside the key, which is why the
    // city, row 7, comes before the postal code, row 6.
    for (const auto& [key, index] : {std::pair{"gmd:deliveryPoint", 5}, {"gmd:city", 7}, {"gmd:administrativeArea", 8},
                                     {"gmd:postalCode", 6}, {"gmd:country", 9}, {"gmd:electronicMailAddress", 10}})
        add(address, QLatin1String(key), characterString(v.value(index)));
    if (!address.isEmpty())
        contact << QStringLiteral("gmd:address=(gmd:CI_Address=(") + joined(address) + QStringLiteral("))");
    add(contact, QStringLiteral("gmd:hoursOfService"), characterString(v.value(11)));
    add(contact, QStringLiteral("gmd:contactInstructions"), characterString(v.value(12)));
    if (!contact.isEmpty())
        items << QStringLiteral("gmd:contactInfo=(gmd:CI_Contact=(") + joined(contact) + QStringLiteral("))");
    // Checked before the role is added, since the role alone would make a group out of a party
    // with no data.
    if (items.isEmpty())
        return {};
    return QStringLiteral("(gmd:CI_ResponsibleParty=(") + joined(items) +
           QStringLiteral(";gmd:role(gco:nilReason='inapplicable')=))");
}

bool emptyOrNil(const QString& value)
{
    return value.isEmpty() || IsNilReason(value);
}

} // namespace

PersonLayout PersonLayoutFor(int baseModelVersion, const QString& attributeName)
{
    // Any version other than 1 gets the version 2 layout; the attribute name matters only in
    // version 1.
    if (baseModelVersion != 1)
        return PersonLayout::Ges2;
    return attributeName == u"wladajacy" ? PersonLayout::Ges1 : PersonLayout::ResponsibleParty;
}

QList<PersonField> PersonFields(PersonLayout layout)
{
    switch (layout) {
    case PersonLayout::Ges2:
        return {{QStringLiteral("Nazwa pelna"), QStringLiteral("nazwaPelna")},
                {QStringLiteral("Nazwa skrocona"), QStringLiteral("nazwaSkrocona")},
                {QStringLiteral("Imie i nazwisko"), QStringLiteral("imieNazwisko")},
                {QStringLiteral("E-mail"), QStringLiteral("e-mail")},
                {QStringLiteral("Telefon"), QStringLiteral("telefon")},
                {QStringLiteral("Adres"), QStringLiteral("adres")},
                {QStringLiteral("Informacja"), QStringLiteral("informacja")}};
    case PersonLayout::ResponsibleParty:
        return {{QStringLiteral("Nazwa pelna"), QStringLiteral("gmd:organisationName")},
                {QStringLiteral("Imie i nazwisko"), QStringLiteral("gmd:individualName")},
                {QStringLiteral("Stanowisko, funkcja"), QStringLiteral("gmd:positionName")},
                {QStringLiteral("Telefon"), QStringLiteral("gmd:voice")},
                {QStringLiteral("Faks"), QStringLiteral("gmd:facsimile")},
                {QStringLiteral("Adres"), QStringLiteral("gmd:deliveryPoint")},
                {QStringLiteral("Kod pocztowy"), QStringLiteral("gmd:postalCode")},
                {QStringLiteral("Poczta"), QStringLiteral("gmd:city")},
                {QStringLiteral("Województwo"), QStringLiteral("gmd:administrativeArea")},
                {QStringLiteral("Kraj"), QStringLiteral("gmd:country")},
                {QStringLiteral("E-mail"), QStringLiteral("gmd:electronicMailAddress")},
                {QStringLiteral("Godziny otwarcia"), QStringLiteral("gmd:hoursOfService")},
                {QStringLiteral("Instrukcje kontaktowe"), QStringLiteral("gmd:contactInstructions")}};
    case PersonLayout::Ges1:
        return {{QStringLiteral("Nazwa pelna"), QStringLiteral("nazwaPelna")},
                {QStringLiteral("Nazwa skrócona"), QStringLiteral("nazwaSkrocona")},
                {QStringLiteral("Imie i nazwisko"), QStringLiteral("imieNazwisko")},
                {QStringLiteral("E-mail"), QStringLiteral("e-mail")},
                {QStringLiteral("Telefon"), QStringLiteral("telefon")},
                {QStringLiteral("Adres zagraniczny"), QStringLiteral("adresZagraniczny")},
                {QStringLiteral("Uwagi"), QStringLiteral("uwagi")}};
    }
    return {};
}

QString HiddenAddressKey(PersonLayout layout)
{
    switch (layout) {
    case PersonLayout::Ges2: return QStringLiteral("adresPRG");
    case PersonLayout::Ges1: return QStringLiteral("AD_Adres");
    case PersonLayout::ResponsibleParty: return {};
    }
    return {};
}

QStringList PersonNilReasons()
{
    return {QStringLiteral("unknown"), QStringLiteral("inapplicable"), QStringLiteral("missing"),
            QStringLiteral("template"), QStringLiteral("withheld")};
}

PersonData LoadPersonData(PersonLayout layout, const QString& value)
{
    PersonData data;
    for (const PersonField& field : PersonFields(layout)) {
        QString v = GetParam(value, field.key);
        bool wrapped = false;
        if (layout == PersonLayout::ResponsibleParty) {
            // The flag, not the text, tells whether a wrapper was found, so a wrapped empty string
            // loads as empty, and a text stored without the wrapper is kept as it is.
            const QString inner = GetParam(v, QStringLiteral("gco:CharacterString"), &wrapped);
            if (wrapped)
                v = inner;
        }
        data.values << v;
    }
    const QString hidden = HiddenAddressKey(layout);
    // A party has no hidden key, so its hiddenAddress stays empty.
    if (!hidden.isEmpty())
        data.hiddenAddress = GetParam(value, hidden);
    // The first reason stands ready for when the user ticks the box on a value that had data; a
    // stored reason replaces it below.
    data.nilReason = PersonNilReasons().first();
    data.nil = emptyOrNil(value);
    if (IsNilReason(value))
        data.nilReason = value;
    return data;
}

QString PersonResult(PersonLayout layout, const PersonData& data)
{
    switch (layout) {
    case PersonLayout::Ges2: return data.nil ? data.nilReason : gesResult(data, true);
    case PersonLayout::Ges1: return data.nil ? data.nilReason : gesResult(data, false);
    case PersonLayout::ResponsibleParty: return data.nil ? QString() : partyResult(data);
    }
    return {};
}

bool PersonResultAllowed(PersonLayout layout, const PersonData& data)
{
    // The first three rows are the names in both GES layouts, so a group with only a phone or an
    // address is refused. Ticking the nil box is the other way to pass.
    if (layout == PersonLayout::ResponsibleParty || data.nil)
        return true;
    for (int i = 0; i < 3; ++i) {
        if (!data.values.value(i).isEmpty())
            return true;
    }
    return false;
}

QString PersonValueFromElement(const QString& attributeName, const QString& elementAttributes)
{
    // An attribute looks for its own kind first and then the other: "przedstawiciel" falls back to
    // "wladajacy", any other name tries "wladajacy" and then "przedstawiciel".
    const QString representative = GetParam(elementAttributes, QStringLiteral("przedstawiciel"));
    QString value = attributeName == u"przedstawiciel" ? representative : QString();
    // A nil reason counts as missing, so real data in the other attribute is preferred to it. For
    // names other than "przedstawiciel" the value is still empty here, so this lookup is made each
    // time.
    if (emptyOrNil(value))
        value = GetParam(elementAttributes, QStringLiteral("wladajacy"));
    if (emptyOrNil(value) && attributeName != u"przedstawiciel")
        value = representative;
    // May still be empty or a nil reason when neither attribute has data; LoadPersonData then
    // ticks the nil box.
    return value;
}
