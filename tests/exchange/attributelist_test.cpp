#include "exchange/attributes/attributelist.h"

#include "tests/exchange/attributefixture.h"

#include <gtest/gtest.h>

#include <QDate>

namespace {

class AttributeList : public ::testing::Test
{
protected:
    ScopedDictionaries dictionaries{TestDictionaryLines()};
};

// "name=shown" per row, locked rows with "!" in front, multi-value rows with "*".
QStringList listed(const QList<AttributeRow>& rows)
{
    QStringList out;
    for (const AttributeRow& r : rows)
        out << QString(r.locked ? "!" : "") + (r.multiValue ? "*" : "") + r.name + "=" + r.shown;
    return out;
}

TEST_F(AttributeList, SpecificationAndStringMakeTheRows)
{
    const struct
    {
        const char* spec;
        const char* values;
        QStringList rows;
    } cases[] = {
        // default, then the stored value
        {"nazwa=$attr(x)", "KOD=A", {"nazwa=x"}},
        {"nazwa=$attr(x)", "nazwa=y;KOD=A", {"nazwa=y"}},
        // fixed items are shown locked; the code and the life-cycle items never
        {"funkcja=m;KOD=A;cyklZyciaObiektu=$attr();idIIP=$attr()", "", {"!funkcja=m"}},
        // "operatTech" and its kin only for an element read from GML
        {"operatTech=$attr();numer=$attr(1)", "", {"numer=1"}},
        {"a=$attr();b=$supsprop(w);c=$attm(p|q)", "", {"a=", "*c=p|q"}},
        // the other name of "MAIN"
        {"numer=$attr()", "nr=17", {"numer=17"}},
        // groups: locked, but for the persons' editor
        {"adres=$attr();przedstawiciel=$attr()", "adres=(a=1;b=2);przedstawiciel=(GES_DaneOsoby=(x=1))",
         {"!adres=( ... )", "przedstawiciel=( ... )"}},
        // labels, removal, open-list values
        {"nazwa=$attr();opis=$attr($del);material=$attr()", "nazwa=$etykieta(12,Wisła);material=other: glina",
         {"nazwa=Wisła", "opis=", "material=glina"}},
        {"nazwa=$attr()", "nazwa=$etykietan(12)", {"nazwa="}},
        // items nested in a group are not the element's own
        {"x=$attr(d)", "g=(x=5)", {"x=d"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listed(BuildAttributeList(QString::fromUtf8(c.spec), QString::fromUtf8(c.values))), c.rows)
            << c.spec << " | " << c.values;
    }
}

TEST_F(AttributeList, RawValuesKeepWhatIsStored)
{
    const QList<AttributeRow> rows =
        BuildAttributeList("data=$attr($gmldate);material=$attr();g=$attr()", "material=other: glina;g=(a=1)");
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].raw, "$gmldate");
    EXPECT_EQ(rows[0].shown, QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(rows[1].raw, "other: glina");
    EXPECT_EQ(rows[2].raw, "(a=1)");
}

TEST_F(AttributeList, RememberedValuesServeElementsWithoutSavedAttributes)
{
    const QString remembered = "stan=E;rodzajPrzewodu=kabel;nazwa=stara";
    const QString spec = "stan=$attr();rodzajPrzewodu=$attr(brak);nazwa=$attr()";
    EXPECT_EQ(listed(BuildAttributeList(spec, "KOD=SUPE01", remembered)),
              QStringList({"stan=E", "rodzajPrzewodu=kabel", "nazwa=stara"}));
    // a cable is no kind for a network other than power and telecommunication lines
    EXPECT_EQ(listed(BuildAttributeList(spec, "KOD=SUWO01", remembered)),
              QStringList({"stan=E", "rodzajPrzewodu=brak", "nazwa=stara"}));
    // an element with saved attributes keeps its own
    EXPECT_EQ(listed(BuildAttributeList(spec, "dataPomiaru=2020-01-01;KOD=SUPE01", remembered)),
              QStringList({"stan=", "rodzajPrzewodu=brak", "nazwa="}));
}

TEST_F(AttributeList, AnElementFromGmlIsListedInItsOwnOrder)
{
    const QString spec = "stan=$attr();przebieg=$attr();bdz:rodzaj=$attm();numer=stale;obiekt=$attr()";
    const QString values = "numer=5;$geom=(x);przebieg(xsi:nil=\"true\" nilReason=\"unknown\")=;"
                           "obiekt(xlink:href=\"#ID-H12\")=;rodzaj=a|b;operatTech=(t=1);stan=E;KOD=X";
    EXPECT_EQ(listed(BuildAttributeList(spec, values)),
              QStringList({"!numer=5", "przebieg=unknown", "obiekt=#12", "*rodzaj=a|b",
                           "!operatTech=( ... )", "stan=E"}));
}

TEST_F(AttributeList, LinkedTextsAreAskedForAndALinkThatCannotBeReadBecomesItsValue)
{
    QStringList asked;
    const LinkedTextLookup lookup = [&](const QString& handle) -> std::optional<QString> {
        asked << handle;
        if (handle == "1F")
            return QString("Główna");
        return std::nullopt;
    };
    const QList<AttributeRow> rows = BuildAttributeList(
        "nazwa=$attr();numer=$attr();inne=$attr()",
        "nazwa=$texthandle[1F,Stara];numer=$texthandle[20,\"7,5\"];inne=x", QString(), lookup);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(asked, QStringList({"1F", "20"}));
    EXPECT_EQ(rows[0].shown, "Główna");
    EXPECT_EQ(rows[0].raw, "$texthandle[1F,Stara]");
    // The text of handle 20 cannot be read: the stored text stays as a plain value.
    EXPECT_EQ(rows[1].shown, "7,5");
    EXPECT_EQ(rows[1].raw, "7,5");
    EXPECT_EQ(rows[2].raw, "x");
}

TEST_F(AttributeList, MoreThanFiftyAttributesAreAllListed)
{
    QStringList items;
    for (int i = 0; i < 120; ++i)
        items << QString("a%1=$attr(%1)").arg(i);
    const QList<AttributeRow> rows = BuildAttributeList(items.join(';'), QString());
    ASSERT_EQ(rows.size(), 120);
    EXPECT_EQ(rows.back().shown, "119");
}

} // namespace
