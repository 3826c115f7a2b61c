/*
 * Runs the attribute checks, the person data, the dictionary filter, the list conversion and the
 * XML preview on plain values, with no attribute window around them. Groups in parentheses link
 * several of these: PersonResult builds them, LoadPersonData takes them apart again, and
 * PreviewXml turns them into XML that a QXmlStreamReader reads back. Results are compared as whole
 * strings or lists where order and separators matter. The chooser test installs its dictionaries
 * for its own scope.
 */
#include "exchange/attributes/attributechecks.h"
#include "exchange/attributes/dicthelperfrm.h"
#include "exchange/attributes/multivalueeditorfrm.h"
#include "exchange/attributes/persondata.h"
#include "exchange/attributes/xmltreeviewfrm.h"

#include "tests/exchange/attributefixture.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QXmlStreamReader>

namespace {

// Keeps the rows in the order given, which matters: the bundle check applies to a count below
// "wiazka" and not to one above it.
QList<CheckedValue> values(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    QList<CheckedValue> out;
    for (const auto& [name, value] : rows)
        out.append({QString::fromUtf8(name), QString::fromUtf8(value)});
    return out;
}

TEST(AttributeChecks, SizesBundlesAndMaterialIdentifiers)
{
    // "srednica" has to be a whole number above 0, so "-5", "0" and "12,5" fail, while the nil
    // reason "unknown" passes. The two "wymiar" values go together or not at all, and not beside
    // "srednica". An empty identifier passes, and so does a list ending in "|".
    const struct
    {
        QList<CheckedValue> rows;
        const char* message; // empty: passes
        // True where a value is wrong in itself, as with "srednica" or "idMaterialu". Values that
        // only clash with one another give a message without disabling the save.
        bool disablesSave = false;
    } cases[] = {
        {values({{"srednica", "-5"}}), "Nieprawidłowa wartość atrybutu srednica.\rWymagana dodatnia liczba całkowita [mm].", true},
        {values({{"srednica", "12,5"}}), "Nieprawidłowa wartość atrybutu srednica.\rWymagana dodatnia liczba całkowita [mm].", true},
        {values({{"srednica", "0"}}), "Nieprawidłowa wartość atrybutu srednica.\rWymagana dodatnia liczba całkowita [mm].", true},
        {values({{"srednica", "unknown"}}), ""},
        {values({{"srednica", "200"}, {"wymiarPoziomy", "100"}, {"wymiarPionowy", "50"}}),
         "Nie należy jednocześnie wypełniać atrybutów średnica, wymiarPoziomy, wymiarPionowy."},
        {values({{"wymiarPoziomy", "100"}}),
         "Należy jednocześnie wypełnić atrybuty wymiarPoziomy i wymiarPionowy, albo żaden z nich."},
        {values({{"wymiarPoziomy", "100"}, {"wymiarPionowy", "50"}}), ""},
        {values({{"wiazka", "true"}, {"liczbaPrzewodow", "1"}}),
         "Nieprawidłowa wartość atrybutu liczbaPrzewodow. Jeśli wiazka=true to liczbaPrzewodow>1."},
        {values({{"wiazka", "true"}, {"liczbaPrzewodow", "x"}}),
         "Nieprawidłowa wartość atrybutu liczbaPrzewodow. Jeśli wiazka=true to liczbaPrzewodow>1."},
        {values({{"wiazka", "true"}, {"liczbaPrzewodow", "3"}}), ""},
        {values({{"liczbaPrzewodow", "1"}, {"wiazka", "true"}}), ""}, // a bundle below the count
        {values({{"idMaterialu", "P.0.1901.0|P.0.1900.0"}}), "Nieprawidłowa wartość atrybutu idMaterialu.", true},
        {values({{"idMaterialu", "C.abc.2020.1"}}), ""},
        {values({{"idMaterialu", "C.abc.2020.1|"}}), ""},
        {values({{"idMaterialu", ""}}), ""},
    };
    for (const auto& c : cases) {
        const AttributeCheck check = ValidateAttributes(c.rows);
        EXPECT_EQ(check.passed, !*c.message) << c.message;
        EXPECT_EQ(check.message, QString::fromUtf8(c.message));
        EXPECT_EQ(check.disableSave, c.disablesSave) << c.message;
    }
    // "wiazka" false empties the count below it, not one above it
    EXPECT_EQ(ValidateAttributes(values({{"wiazka", "false"}, {"liczbaPrzewodow", "4"}})).emptied, QList<int>{1});
    EXPECT_TRUE(ValidateAttributes(values({{"liczbaPrzewodow", "4"}, {"wiazka", "false"}})).emptied.isEmpty());
}

TEST(PersonData, ResultsOfTheThreeLayouts)
{
    using L = PersonLayout;
    EXPECT_EQ(PersonLayoutFor(2, "wladajacy"), L::Ges2);
    EXPECT_EQ(PersonLayoutFor(1, "przedstawiciel"), L::ResponsibleParty);
    EXPECT_EQ(PersonLayoutFor(1, "wladajacy"), L::Ges1);
    // Pads the values with empty strings up to the layout's row count, so a case lists its fields
    // only as far as the last filled one.
    const auto data = [](L layout, QStringList values, QString hidden = {}) {
        PersonData d;
        while (values.size() < PersonFields(layout).size())
            values << QString();
        d.values = values;
        d.hiddenAddress = hidden;
        return d;
    };
    // Empty fields leave no element. The order written is not always that of the rows: in the
    // party layout "Urząd" is row 0 and "Jan" row 1, yet individualName comes before
    // organisationName. In Ges2 the hidden address is written as adresPRG only while row 5, the
    // typed address, is empty. A party without any value gives an empty string, without even the
    // closing gmd:role.
    const struct
    {
        L layout;
        PersonData data;
        const char* result;
    } cases[] = {
        {L::Ges2, data(L::Ges2, {"Firma"}), "(GES_DaneOsoby=(nazwaPelna=Firma))"},
        {L::Ges2, data(L::Ges2, {"Firma", "F", "Jan Kos", "a@b.pl", "12", "", "i"}, "(p=1)"),
         "(GES_DaneOsoby=(nazwaPelna=Firma;nazwaSkrocona=F;imieNazwisko=Jan Kos;e-mail=a@b.pl;telefon=12;"
         "adresPRG=(p=1);informacja=i))"},
        {L::Ges2, data(L::Ges2, {"", "", "", "", "", "ul. A 1"}, "(p=1)"), "(GES_DaneOsoby=(adres=ul. A 1))"},
        {L::ResponsibleParty, data(L::ResponsibleParty, {"", "", "", "22 1"}),
         "(gmd:CI_ResponsibleParty=(gmd:contactInfo=(gmd:CI_Contact=(gmd:phone=(gmd:CI_Telephone=("
         "gmd:voice=(gco:CharacterString=22 1)))));gmd:role(gco:nilReason='inapplicable')=))"},
        {L::ResponsibleParty, data(L::ResponsibleParty, {"Urząd", "Jan", "", "", "", "", "00-001", "", "", "", "", "", "x"}),
         "(gmd:CI_ResponsibleParty=(gmd:individualName=(gco:CharacterString=Jan);gmd:organisationName=("
         "gco:CharacterString=Urząd);gmd:contactInfo=(gmd:CI_Contact=(gmd:address=(gmd:CI_Address=("
         "gmd:postalCode=(gco:CharacterString=00-001)));gmd:contactInstructions=(gco:CharacterString=x)));"
         "gmd:role(gco:nilReason='inapplicable')=))"},
        {L::ResponsibleParty, data(L::ResponsibleParty, {}), ""},
        {L::Ges1, data(L::Ges1, {"Firma", "", "", "a@b.pl", "", "", "uw"}, "(a=1)"),
         "(GES_DaneOsoby=(nazwaPelna=Firma;kontakt=(GES_Kontakt=(e-mail=a@b.pl;AD_Adres=(a=1)));uwagi=uw))"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonResult(c.layout, c.data), QString::fromUtf8(c.result)) << c.result;

    PersonData nil = data(L::Ges2, {"Firma"});
    nil.nil = true;
    nil.nilReason = "withheld";
    // The reason replaces the whole group although a name is filled in; the party layout writes no
    // reason and gives an empty string.
    EXPECT_EQ(PersonResult(L::Ges2, nil), "withheld");
    EXPECT_EQ(PersonResult(L::ResponsibleParty, nil), "");
    // In Ges2 an e-mail alone is not enough, while a person's name alone is; the party layout may
    // be left empty altogether.
    EXPECT_FALSE(PersonResultAllowed(L::Ges2, data(L::Ges2, {"", "", "", "a@b.pl"})));
    EXPECT_TRUE(PersonResultAllowed(L::Ges2, data(L::Ges2, {"", "", "Jan"})));
    EXPECT_TRUE(PersonResultAllowed(L::ResponsibleParty, data(L::ResponsibleParty, {})));
}

TEST(PersonData, StoredValuesLoadBackIntoTheirRows)
{
    using L = PersonLayout;
    for (const L layout : {PersonLayout::Ges2, PersonLayout::Ges1, PersonLayout::ResponsibleParty}) {
        PersonData d;
        // Each row gets a value of its own, v0, v1 and so on, so that swapped rows cannot go
        // unnoticed.
        for (int i = 0; i < PersonFields(layout).size(); ++i)
            d.values << QString("v%1").arg(i);
        d.hiddenAddress = HiddenAddressKey(layout).isEmpty() ? QString() : "(x=1)";
        if (layout == PersonLayout::Ges2)
            d.values[5].clear(); // the address typed wins over the hidden one
        const PersonData back = LoadPersonData(layout, PersonResult(layout, d));
        EXPECT_EQ(back.values, d.values);
        EXPECT_EQ(back.hiddenAddress, d.hiddenAddress);
        EXPECT_FALSE(back.nil);
    }
    const PersonData unknown = LoadPersonData(PersonLayout::Ges2, "unknown");
    EXPECT_TRUE(unknown.nil);
    EXPECT_EQ(unknown.nilReason, "unknown");
    EXPECT_TRUE(LoadPersonData(PersonLayout::Ges2, "").nil);

    // The attribute asked for is used when it holds a group. A nil reason such as "missing" makes
    // the other attribute serve instead, and with no group in either the result is empty.
    EXPECT_EQ(PersonValueFromElement("przedstawiciel", "przedstawiciel=(A);wladajacy=(B)"), "(A)");
    EXPECT_EQ(PersonValueFromElement("przedstawiciel", "przedstawiciel=missing;wladajacy=(B)"), "(B)");
    EXPECT_EQ(PersonValueFromElement("wladajacy", "przedstawiciel=(A);wladajacy=unknown"), "(A)");
    EXPECT_EQ(PersonValueFromElement("przedstawiciel", "przedstawiciel=missing"), "");
}

TEST(DictionaryChooser, EntriesWithoutOtherFilteredByCodeOrDescription)
{
    const ScopedDictionaries dictionaries(TestDictionaryLines());
    const auto codes = [](const QString& name, const QString& filter) {
        QStringList out;
        for (const DictChoice& c : DictionaryChoices(name, filter))
            out << c.code + "=" + c.description;
        return out;
    };
    EXPECT_EQ(codes("zrodlo", ""),
              QStringList({"1=pomiar", "unknown=nieznany (wartość atrybutu nie jest znana, ale prawdopodobnie istnieje)",
                           "missing=brak danych (wartość atrybutu nie jest obecnie znana, ale wartość ta może też nie istnieć)"}));
    EXPECT_EQ(codes("material", "DREW"), QStringList({"2=drewno iglaste"}));
    EXPECT_EQ(codes("nic", ""), QStringList());

    // These entries carry no description of their own and none of the codes contains "brak", so
    // the matches come from the descriptions the chooser supplies for nil reasons. The case of the
    // filter makes no difference.
    const ScopedDictionaries nil(QStringLiteral("NIL||x\n|||template\n|||missing\n|||withheld\n|||other\n"));
    QStringList found;
    for (const char* filter : {"brak", "BRAK", "Brak"}) {
        found.clear();
        for (const DictChoice& c : DictionaryChoices("x", filter))
            found << c.code;
        EXPECT_EQ(found, QStringList({"template", "missing"})) << filter;
    }
}

TEST(ValueList, LinesAndListsRoundTrip)
{
    EXPECT_EQ(TMultiValueEditorFrm::ValueFromLines("a\nb"), "a|b|");
    EXPECT_EQ(TMultiValueEditorFrm::ValueFromLines("a\nb\n"), "a|b|");
    EXPECT_EQ(TMultiValueEditorFrm::ValueFromLines("a\r\nb\r\n"), "a|b|");
    EXPECT_EQ(TMultiValueEditorFrm::ValueFromLines(""), "");
    // Three rounds, so that a conversion adding or losing a separator each time would show. The
    // empty entry in "a||b|" has to survive as well.
    for (const char* value : {"a|b|", "x|", "a||b|"}) {
        QString v = value;
        for (int round = 0; round < 3; ++round)
            v = TMultiValueEditorFrm::ValueFromLines(TMultiValueEditorFrm::LinesFromValue(v));
        EXPECT_EQ(v, value);
    }
}

TEST(XmlPreview, ValuesAreTextAndNamesLoseTheirPrefixColon)
{
    // Markup characters, colons and a query string stand inside texts here and must arrive
    // unchanged. Only names are altered: "gmd:role(gco:nilReason='x')" becomes "gmd_role". The two
    // e-mail entries joined by "|" become two elements of the same name.
    const QString value = "(GES_DaneOsoby=(nazwaPelna=A & B <C>;www=http://x.pl/a?b=1&c=2;godz=10:30;"
                          "kontakt=(GES_Kontakt=(e-mail=a@b.pl|c@d.pl));gmd:role(gco:nilReason='x')=))";
    const QByteArray xml = TXmlTreeViewFrm::PreviewXml(value);
    QXmlStreamReader reader(xml);
    QStringList seen;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement())
            seen << reader.name().toString();
        else if (reader.isCharacters() && !reader.isWhitespace())
            seen << "'" + reader.text().toString() + "'";
    }
    // The reader counts an error as the end of its input, so the loop finishes either way and
    // malformed XML shows up only here.
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(seen, QStringList({"XmlData", "GES_DaneOsoby", "nazwaPelna", "'A & B <C>'", "www",
                                 "'http://x.pl/a?b=1&c=2'", "godz", "'10:30'", "kontakt", "GES_Kontakt", "e-mail",
                                 "'a@b.pl'", "e-mail", "'c@d.pl'", "gmd_role"}));

    TXmlTreeViewFrm window;
    window.LoadValue(value);
    // The XmlData root is not shown in the tree, so the person is the single top item.
    // Qt::UserRole holds the depth: 0 for the person, 1 for the field, 2 for its text.
    ASSERT_EQ(window.TreeView1->topLevelItemCount(), 1);
    const QTreeWidgetItem* person = window.TreeView1->topLevelItem(0);
    EXPECT_EQ(person->text(0), "GES_DaneOsoby");
    EXPECT_EQ(person->data(0, Qt::UserRole).toInt(), 0);
    ASSERT_GE(person->childCount(), 1);
    EXPECT_EQ(person->child(0)->text(0), "nazwaPelna");
    EXPECT_EQ(person->child(0)->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(person->child(0)->child(0)->text(0), "A & B <C>");
    EXPECT_EQ(person->child(0)->child(0)->data(0, Qt::UserRole).toInt(), 2);
}

// The preview's elements, texts and ends in order.
QStringList previewed(const QString& value)
{
    QXmlStreamReader reader(TXmlTreeViewFrm::PreviewXml(value));
    QStringList seen;
    while (!reader.atEnd()) {
        reader.readNext();
        // An end is noted as a bare "/": the reader has already matched it with its start, so its
        // position is enough to show the nesting.
        if (reader.isStartElement())
            seen << reader.name().toString();
        else if (reader.isEndElement())
            seen << "/";
        else if (reader.isCharacters() && !reader.isWhitespace())
            seen << "'" + reader.text().toString() + "'";
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return seen;
}

// Groups nest as their parentheses say, however deep; a parenthesis that never closes or
// closes what it did not open keeps the rest of its level as text.
TEST(XmlPreview, GroupsNestAsTheirParenthesesSay)
{
    // In the first case "|" separates a text from a group, so "b" appears twice: once with 1, once
    // holding "c" and "d". The ";" inside "k(x;y)" splits nothing. In the fourth case the stray
    // ")" turns all that follows into the text of "a". In "|u|" the leading bar gives an empty
    // "t", while the closing one adds no element.
    const struct
    {
        const char* value;
        QStringList seen;
    } cases[] = {
        {"a=(b=1|(c=2;d=(e=3)));f=", {"XmlData", "a", "b", "'1'", "/", "b", "c", "'2'", "/", "d", "e", "'3'", "/", "/", "/", "/", "f", "/", "/"}},
        {"k(x;y)=(m=1;n=2|3)", {"XmlData", "k", "m", "'1'", "/", "n", "'2'", "/", "n", "'3'", "/", "/", "/"}},
        {"a=(b=1;c=(2", {"XmlData", "a", "b", "'1'", "/", "c", "/", "/", "/"}},
        {"a=x);b=2;c=(d=3)", {"XmlData", "a", "'x);b=2;c=(d=3)'", "/", "/"}},
        {"(p=(q=1)r|(s=2);t=|u|)", {"XmlData", "p", "q", "'1)r'", "/", "/", "p", "s", "'2'", "/", "/", "t", "/", "t", "'u'", "/", "/"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(previewed(QString::fromUtf8(c.value)), c.seen) << c.value;

    constexpr int kDepth = 3000;
    QString deep;
    for (int i = 0; i < kDepth; ++i)
        deep += "x=(";
    deep += "y=1" + QString(kDepth, u')');
    const QStringList seen = previewed(deep);
    // XmlData, 3000 starts of "x", three entries for "y", 3000 ends and the end of XmlData make
    // 6005. XmlData has index 0, so "y" stands at kDepth + 1.
    ASSERT_EQ(seen.size(), 2 * kDepth + 5);
    EXPECT_EQ(seen.count("x"), kDepth);
    EXPECT_EQ(seen.mid(kDepth + 1, 3), QStringList({"y", "'1'", "/"}));
}

TEST(XmlPreview, NamesInLettersTheReaderLacksStayReadable)
{
    // Letters the reader refuses in a name turn into "_", while the Polish ones stay. A digit
    // cannot start an XML name, so "1a" gets a "_" in front, and the Arabic-Indic digit after it
    // becomes another: "_1a_". A name made of one refused letter still leaves "_", not an empty
    // name.
    const struct
    {
        QString name;
        const char* element;
    } cases[] = {
        {QString::fromUtf8("zażółćŹ"), "zażółćŹ"},
        {QString(QChar(0x718)) + "aw", "_aw"},   // Syriac
        {QString(QChar(0x1C4)) + "x", "_x"},     // Latin Extended-B
        {QString(QChar(0x4E00)), "_"},
        {"1a" + QString(QChar(0x0661)), "_1a_"}, // an Arabic-Indic digit
        {QString(QChar(0x132)) + "s", "_s"},     // the ligature IJ
    };
    for (const auto& c : cases) {
        QXmlStreamReader reader(TXmlTreeViewFrm::PreviewXml("(" + c.name + "=v)"));
        QStringList names;
        while (!reader.atEnd()) {
            reader.readNext();
            if (reader.isStartElement())
                names << reader.name().toString();
        }
        EXPECT_FALSE(reader.hasError()) << c.element << ": " << reader.errorString().toStdString();
        EXPECT_EQ(names, QStringList({"XmlData", QString::fromUtf8(c.element)}));
    }
}

} // namespace
