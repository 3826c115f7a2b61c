#include "exchange/attributes/attributestring.h"
#include "exchange/attributes/typedvalue.h"

#include "common/paramstring.h"
#include "tests/exchange/attributefixture.h"

#include <gtest/gtest.h>

namespace {

class AttributeString : public ::testing::Test
{
protected:
    ScopedDictionaries dictionaries{TestDictionaryLines()};
};

// The rows of a template and a string with the cells as the user left them.
QList<EditedAttribute> edited(const QString& spec, const QString& values, const QStringList& cells)
{
    QList<EditedAttribute> rows;
    const QHash<QString, QString> defaults = SpecDefaults(spec);
    const QList<AttributeRow> built = BuildAttributeList(spec, values);
    for (int i = 0; i < built.size(); ++i) {
        EditedAttribute e{built[i], defaults.value(built[i].name)};
        if (i < cells.size() && cells[i] != "=")
            e.row.shown = cells[i];
        rows.append(e);
    }
    return rows;
}

TEST_F(AttributeString, TheRowsComeBackAsTheElementStoresThem)
{
    const struct
    {
        const char* spec;
        const char* values;
        QStringList cells; // "=" leaves a cell as shown
        const char* text;
    } cases[] = {
        // fixed items stay out, the code comes from the original string at the end
        {"nazwa=$attr(x);funkcja=m", "KOD=A1", {"="}, "nazwa=x;KOD=A1"},
        {"a=$attr();KOD=$attr()", "->=1F;KOD=A1", {"v"}, "a=v;->=1F;KOD=A1"},
        // dictionaries: a code stays; any other value, in an open list or a closed one, is
        // stored as other than the codes; an empty one is "missing" when the list opens with
        // it, else "other: bd"
        {"material=$attr();stan=$attr();przebieg=$attr()",
         "",
         {"1", "", ""},
         "material=1;stan=missing;przebieg=other: bd"},
        {"material=$attr();przebieg=$attr()", "", {"", "N"}, "material=other: bd;przebieg=N"},
        {"material=$attr()", "", {"glina"}, "material=other: glina"},
        {"przebieg=$attr()", "", {"zakopany"}, "przebieg=other: zakopany"},
        {"przebieg=$attr()",
         "",
         {"naziemny"},
         "przebieg=other: naziemny"}, // a description is no code
        {"stan=$attr()", "stan=other: stary", {"="}, "stan=other: stary"},
        {"zrodlo=$attr()", "", {"$del"}, ""},
        // a row removed by its default or by its value
        {"opis=$attr($del);b=$attr()", "", {"", "1"}, "b=1"},
        {"opis=$attr($del)", "opis=stary", {""}, ""},
        // a name given twice is stored by its first row, by that row's default
        {"opis=$attr(x);opis=$attr($del)", "", {"", ""}, "opis="},
        {"opis=$attr($del);opis=$attr(x)", "", {"", "="}, ""},
        // a group behind its placeholder, a link with its handle
        {"przedstawiciel=$attr()",
         "przedstawiciel=(GES_DaneOsoby=(nazwaPelna=X))",
         {"="},
         "przedstawiciel=(GES_DaneOsoby=(nazwaPelna=X))"},
        {"nazwa=$attr()", "nazwa=$texthandle[1F,Stara]", {"Nowa"}, "nazwa=$texthandle[1F,Stara]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AttributeStringFromRows(edited(c.spec, c.values, c.cells), c.values), QString::fromUtf8(c.text))
            << c.spec << " | " << c.values;
    }
}

TEST_F(AttributeString, TypedSeparatorsParenthesesAndLineBreaksAddNoItem)
{
    const struct
    {
        const char* typed;
        const char* stored; // empty: refused
    } cases[] = {
        {"x;KOD=Z", "x,KOD=Z"},
        {"a\r\nb\nc", "abc"},
        {"(abc", ""},
        {"abc)", ""},
        {"a)(b", ""},
        {"(a;b=1)", " (a,b=1)"},
        {"$del", " $del"},
        {"$texthandle[12,x]", " $texthandle[12,x]"},
        {"ul. Długa (róg)", "ul. Długa (róg)"},
        // read as a "$" form however it begins: quotes are dropped, a closing bracket first
        // lowers the depth
        {"\"$del\"", " \"$del\""},
        {"][$etykieta[a,b]", " ][$etykieta[a,b]"},
        {"a$del", "a$del"},
        // "other: " marks a dictionary's other value and is never shown, not even when
        // dropping it makes another
        {"other: x", "x"},
        {"oother: ther: y", "y"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> clean = CleanTypedValue(QString::fromUtf8(c.typed));
        if (!*c.stored) {
            EXPECT_FALSE(clean) << c.typed;
            continue;
        }
        ASSERT_TRUE(clean) << c.typed;
        EXPECT_EQ(*clean, QString::fromUtf8(c.stored)) << c.typed;
        // Stored and read again, the value is one item and shows as typed.
        QList<EditedAttribute> rows = edited("nazwa=$attr();numer=$attr(5)", "KOD=A", {*clean, "="});
        const QString text = AttributeStringFromRows(rows, "KOD=A");
        const QList<AttributeRow> back = BuildAttributeList("nazwa=$attr();numer=$attr(5)", text);
        ASSERT_EQ(back.size(), 2) << text.toStdString();
        EXPECT_EQ(back[0].shown, *clean) << text.toStdString();
        EXPECT_FALSE(back[0].locked);
        EXPECT_EQ(back[1].shown, "5");
        EXPECT_TRUE(text.endsWith(";numer=5;KOD=A")) << text.toStdString();
    }
    EXPECT_EQ(CleanTypedValue("a|(b)|$c|", true), "a| (b)| $c|");
    EXPECT_EQ(CleanTypedValue("]|[$del", true), " ]|[$del"); // the whole list reads as "$del"
    // A date macro is shown as its date, so it is typed as one.
    EXPECT_EQ(CleanTypedValue("stan na $gmldate"),
              "stan na " + QDate::currentDate().toString("yyyy-MM-dd"));
    EXPECT_EQ(CleanLinkedText("(5;6)"), "(5,6)");
}

TEST_F(AttributeString, ASaveMergesIntoTheElementsOwnStringAndLeavesTheRestAsItWas)
{
    // A normal element: unlisted items keep their place and bytes; a new item goes before KOD.
    const QString original = "idIIP=(bt:lokalnyId=abc;bt:wersjaId=2020-01-01T10:00:00);nazwa=stara;"
                             "startObiekt=2020-01-01;opis=x;KOD=A1";
    QList<EditedAttribute> rows =
        edited("nazwa=$attr();numer=$attr();opis=$attr($del)", original, {"nowa", "12", ""});
    const QString text = AttributeStringFromRows(rows, original);
    EXPECT_EQ(text, "nazwa=nowa;numer=12;KOD=A1");
    EXPECT_EQ(MergeEditedValues(original, text, rows),
              "idIIP=(bt:lokalnyId=abc;bt:wersjaId=2020-01-01T10:00:00);nazwa=nowa;startObiekt=2020-01-01;"
              "numer=12;KOD=A1");

    // An element from GML: nil reasons as GML writes them, nested items of the same name untouched.
    const QString gml = "$geom=(gml:Point=(gml:pos=1 2));zrodlo=1;g=(zrodlo=X;b=1);"
                        "przebieg(xsi:nil=\"true\" nilReason=\"unknown\")=;lokalnyId=abc;KOD=B2";
    QList<EditedAttribute> gmlRows = edited("zrodlo=$attr();przebieg=$attr()", gml, {"unknown", "=", "P"});
    const QString gmlText = AttributeStringFromRows(gmlRows, gml);
    EXPECT_EQ(MergeEditedValues(gml, gmlText, gmlRows),
              "$geom=(gml:Point=(gml:pos=1 2));zrodlo(xsi:nil=\"true\" nilReason=\"unknown\")=;g=(zrodlo=X;b=1);"
              "przebieg=P;lokalnyId=abc;KOD=B2");

    // A nil reason is written with a sub part, which a later plain item of the name would
    // outrank when read: that item of the same attribute goes.
    const QString twice = "$geom=(gml:Point=(gml:pos=1 2));zrodlo=1;lokalnyId=abc;zrodlo=4;KOD=B2";
    QList<EditedAttribute> twiceRows = edited("zrodlo=$attr()", twice, {"unknown", "="});
    const QString stored =
        MergeEditedValues(twice, AttributeStringFromRows(twiceRows, twice), twiceRows);
    EXPECT_EQ(stored, "$geom=(gml:Point=(gml:pos=1 2));zrodlo(xsi:nil=\"true\" "
                      "nilReason=\"unknown\")=;lokalnyId=abc;KOD=B2");
    EXPECT_EQ(BuildAttributeList("zrodlo=$attr()", stored).value(0).shown, "unknown");

    // GML's own items are not removed: a value emptied where the template removes empty ones
    // is stored empty, and an item that held nothing stays as it was.
    const QString own = "$geom=(gml:Point=(gml:pos=1 2));opis=stary;uwagi(a=1)=;KOD=B2";
    QList<EditedAttribute> ownRows = edited("opis=$attr($del);uwagi=$attr($del)", own, {"", "="});
    EXPECT_EQ(MergeEditedValues(own, AttributeStringFromRows(ownRows, own), ownRows),
              "$geom=(gml:Point=(gml:pos=1 2));opis=;uwagi(a=1)=;KOD=B2");
}

// A removed item goes with the separators after it (the last one with those before it), and
// every other item stays as it was.
TEST_F(AttributeString, ARemovedItemTakesItsSeparatorsAlong)
{
    const struct
    {
        const char* original;
        const char* stored;
    } cases[] = {
        {"opis=x;nazwa=a;KOD=A1", "nazwa=b;KOD=A1"},
        {"nazwa=a;opis=x", "nazwa=b"},
        {"nazwa=a;;opis=x;;KOD=A1", "nazwa=b;;KOD=A1"},
        {";opis=x;nazwa=a", ";nazwa=b"},
        {"g=(opis=y);opis=x", "g=(opis=y);nazwa=b"},
        // a removed attribute goes with every item of its name
        {"opis=x;nazwa=a;opis=y;KOD=A1", "nazwa=b;KOD=A1"},
    };
    for (const auto& c : cases) {
        QList<EditedAttribute> rows =
            edited("nazwa=$attr();opis=$attr()", c.original, {"b", "$del"});
        EXPECT_EQ(MergeEditedValues(c.original, AttributeStringFromRows(rows, c.original), rows),
                  c.stored)
            << c.original;
    }
}

// A value the string cannot hold as it is would come back otherwise: such a row is found before
// anything is stored, whether the person typed it or the template gave it.
TEST_F(AttributeString, AValueThatWouldNotReadBackIsFoundBeforeTheSave)
{
    const struct
    {
        const char* spec;
        QStringList cells; // "=" leaves a cell as shown
        int row;
    } cases[] = {
        {"nazwa=$attr();uwagi=$attr() ", {"=", "="}, 1}, // the default is ")"
        {"nazwa=$attr();uwagi=$attr()", {"a)(b", "="}, 0},
        {"nazwa=$attr();uwagi=$attr()", {"a;b", "="}, 0},
        {"material=$attr()", {")"}, 0}, // stored as other, still unpaired
        {"nazwa=$attr();uwagi=$attr()", {"(a;b)", "x (y) z"}, -1},
        {"opis=$attr($del)", {""}, -1},               // removed: nothing is stored
        {"funkcja=a);nazwa=$attr()", {"=", "b"}, -1}, // a fixed item is not stored
    };
    for (const auto& c : cases) {
        const QList<EditedAttribute> rows = edited(c.spec, "KOD=A", c.cells);
        EXPECT_EQ(UnstorableRow(rows), c.row) << c.spec << " | " << c.cells.join(',').toStdString();
    }
}

TEST_F(AttributeString, AParenthesisThatPairsWithNoneHidesNoOtherRow)
{
    // "x=(a" and "x=a)" are no groups: the items behind them are still the element's own, the
    // code among them.
    for (const QString original : {QString("x=(a;KOD=A1"), QString("x=(a;numer=7;KOD=A1"), QString("x=a);KOD=A1")}) {
        SCOPED_TRACE(original.toStdString());
        QList<EditedAttribute> rows = edited("nazwa=$attr();numer=$attr()", original, {"nowa", "12"});
        const QString stored = MergeEditedValues(original, AttributeStringFromRows(rows, original), rows);
        const QList<AttributeRow> back = BuildAttributeList("nazwa=$attr();numer=$attr()", stored);
        ASSERT_EQ(back.size(), 2) << stored.toStdString();
        EXPECT_EQ(back[0].shown, "nowa") << stored.toStdString();
        EXPECT_EQ(back[1].shown, "12") << stored.toStdString();
        EXPECT_EQ(GetParamEx(stored, "KOD", ";", false), "A1") << stored.toStdString();
        EXPECT_TRUE(stored.startsWith(original.left(original.indexOf(";")))) << stored.toStdString();
    }
    // An element from GML whose nil reason's sub part never closes: the item reads as none and
    // hides every later item of its name, so the value set goes in front of it.
    const QString broken =
        "$geom=(gml:Point=(gml:pos=1 2));opis(xsi:nil=\"true\" (nilReason=\"unknown\")=;KOD=B2";
    QList<EditedAttribute> rows = edited("opis=$attr()", broken, {"missing"});
    const QString stored = MergeEditedValues(broken, AttributeStringFromRows(rows, broken), rows);
    EXPECT_EQ(stored, "opis(xsi:nil=\"true\" nilReason=\"missing\")=;" + broken);
    EXPECT_EQ(BuildAttributeList("opis=$attr()", stored).value(0).shown, "missing")
        << stored.toStdString();
}

TEST(TextHandleLink, TheLinksCopyOfTheTextKeepsTheLinkWhole)
{
    EXPECT_EQ(TextHandleLink("1F", "Długa"), "$texthandle[1F,Długa]");
    EXPECT_EQ(TextHandleLink("1F", "7,5"), "$texthandle[1F,\"7,5\"]");
    EXPECT_EQ(TextHandleLink("1F", "a]b \"c\""), "$texthandle[1F,a>b 'c']");
    // A ";" would end the attribute's item inside the link.
    EXPECT_EQ(TextHandleLink("1F", "1;KOD=X"), "$texthandle[1F,\"1,KOD=X\"]");
    const QList<AttributeRow> rows = BuildAttributeList(
        "nazwa=$attr();numer=$attr(5)", "nazwa=" + TextHandleLink("20", "a]b,(c)") + ";numer=6", QString(), {});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].shown, "a>b,<c>");
    EXPECT_EQ(rows[1].shown, "6");
}

} // namespace

namespace {

TEST(RememberedValues, TheNewestValueOfEachNameIsKept)
{
    QString remembered;
    remembered = RememberValues(";stan=E;nazwa=a", remembered);
    remembered = RememberValues(";nazwa=b;g=(x=1;y=2)", remembered);
    remembered = RememberValues(";stan=N", remembered);
    EXPECT_EQ(remembered, ";stan=N;nazwa=b;g=(x=1;y=2)");
    EXPECT_EQ(GetParam(remembered, "nazwa"), "b");
}

} // namespace
