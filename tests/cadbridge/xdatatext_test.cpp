/*
 * Checks how xdata text is cut into pieces of group code 1000 for text and 1005 for handles, and
 * how handles within such text are swapped for others. The two splitting tests go through parse,
 * which collects the parallel lists of codes and values, and compare the joined pieces with the
 * input so that no character is lost. The replacement test works on a mutable copy and checks the
 * returned flag along with the text.
 */
#include "cadbridge/xdata/xdatatext.h"
#include "tests/support/qtprinters.h"

#include <gtest/gtest.h>

namespace {

struct Items
{
    QStringList codes;
    QStringList values;
};

Items parse(const QString& text)
{
    Items items;
    vkParseXDataText(text, items.codes, items.values);
    return items;
}

// "1000:kod=A;LINK=|1005:2F" from the items.
QString describeItems(const Items& items)
{
    QStringList parts;
    // Values are read by the index of their code, so both lists must be equally long; surplus
    // values would not show in this string.
    for (qsizetype i = 0; i < items.codes.size(); ++i)
        parts << items.codes[i] + u':' + items.values[i];
    return parts.join(u'|');
}

} // namespace

TEST(XDataText, HandlesFollowTheMarkersWhereTheFormatPutsThem)
{
    struct Case
    {
        const char* text;
        const char* items;
    };
    // A "|" in an expected string is either the separator of describeItems or text of a piece: for
    // LINK=a|b, "1000:||1005:b" is a 1000 piece holding "|", the separator, then the handle b.
    // LINK=;x has an empty handle and yields no 1005 piece.
    const Case cases[] = {
        {"kod=A;LINK=2F;opis=x", "1000:kod=A;LINK=|1005:2F|1000:;opis=x"},
        {"LINK=a|b", "1000:LINK=|1005:a|1000:||1005:b"},
        {"LINK=;x", "1000:LINK=;x"},
        {"kod=A;LINK=12", "1000:kod=A;LINK=|1005:12"},
        {"TEXT=3A;->=4B", "1000:TEXT=|1005:3A|1000:;->=|1005:4B"},
        {"a=(LINK=5);b=1", "1000:a=(LINK=|1005:5|1000:);b=1"},
        {"obiekt=7C;rodzajPunkt=P|8D", "1000:obiekt=|1005:7C|1000:;rodzajPunkt=|1005:P|1000:||1005:8D"},
        {"opis=$texthandle[9E,\"tekst\"]", "1000:opis=$texthandle[|1005:9E|1000:,\"tekst\"]"},
        {"g=<a xlink:href=\"#AB\"/>", "1000:g=<a xlink:href=\"#|1005:AB|1000:\"/>"},
        // not where the format puts a marker: inside names and values
        {"XLINK=5;PODTEXT=6", "1000:XLINK=5;PODTEXT=6"},
        {"opis=LINK=7", "1000:opis=LINK=7"},
        {"opis=a$texthandle[9E,x]", "1000:opis=a$texthandle[9E,x]"},
        {"g=<a myhref=\"#AB\"/>", "1000:g=<a myhref=\"#AB\"/>"},
        {"xobiekt=5", "1000:xobiekt=5"},
        // a marker without the character that ends its handle stays text
        {"g=href=\"#AB", "1000:g=href=\"#AB"},
        {"opis=$texthandle[9E]", "1000:opis=$texthandle[9E]"},
        // a marker inside another link's handle stays in that handle
        {"opis=$texthandle[LINK=5,x]", "1000:opis=$texthandle[|1005:LINK=5|1000:,x]"},
        // "|" at the ends of a link joins the text
        {"LINK=|a||b|;x", "1000:LINK=||1005:a|1000:|||1005:b|1000:|;x"},
    };
    for (const Case& c : cases) {
        const Items items = parse(QString::fromUtf8(c.text));
        EXPECT_EQ(describeItems(items), QString::fromUtf8(c.items)) << c.text;
        EXPECT_EQ(items.values.join(QString()), QString::fromUtf8(c.text)) << c.text;
    }
}

TEST(XDataText, TextPiecesHoldAtMost240Characters)
{
    struct Case
    {
        QString text;
        std::vector<int> lengths;
    };
    // Ten letters repeated 25 times are 250 QString characters but 500 bytes in UTF-8, so the
    // expected 240 and 10 show that the limit counts characters, not bytes.
    const QString polish = QStringLiteral("ąęłńóśźżĄĘ");
    const Case cases[] = {
        {QString(), {}},
        {QString(240, u'a'), {240}},
        {QString(241, u'a'), {240, 1}},
        {QString(481, u'a'), {240, 240, 1}},
        {polish.repeated(25), {240, 10}},
        // a letter beyond the basic plane is not cut in two
        {QString(239, u'a') + QStringLiteral("😀b"), {239, 3}},
    };
    for (const Case& c : cases) {
        const Items items = parse(c.text);
        // Stops the test on a wrong count, since the loop below indexes the lists by the expected
        // lengths.
        ASSERT_EQ(items.values.size(), qsizetype(c.lengths.size())) << c.text.size();
        for (std::size_t i = 0; i < c.lengths.size(); ++i) {
            EXPECT_EQ(items.codes[qsizetype(i)], "1000");
            EXPECT_EQ(items.values[qsizetype(i)].size(), c.lengths[i]) << c.text.size();
        }
        EXPECT_EQ(items.values.join(QString()), c.text);
    }
    // 250 letters and the six characters of ";LINK=" make 256 characters of text, cut into 240 and
    // 16, before the handle of 300 in one piece.
    const Items linked = parse(QString(250, u'x') + QStringLiteral(";LINK=") + QString(300, u'F'));
    EXPECT_EQ(linked.codes, QStringList({"1000", "1000", "1005"}));
    EXPECT_EQ(linked.values.last().size(), 300) << "a handle is never cut";
}

TEST(XDataText, HandlesAreReplacedByTheFirstPairThatNamesThem)
{
    struct Case
    {
        const char* text;
        QStringList oldHandles;
        QStringList newHandles;
        bool replaced;
        const char* result;
    };
    // A pair with an empty new handle is passed over: the first 2F has none, so the second gives
    // D4. Matching heeds case, so 2f leaves 2F alone, and the same digits after opis= are no
    // handle.
    const Case cases[] = {
        {"kod=A;LINK=2F;TEXT=30", {"2F", "30"}, {"A1", "B2"}, true, "kod=A;LINK=A1;TEXT=B2"},
        {"LINK=2F|30", {"30"}, {"C3"}, true, "LINK=2F|C3"},
        {"LINK=2F", {"2F", "2F"}, {"", "D4"}, true, "LINK=D4"},
        {"LINK=2F", {"", "2F"}, {"E5", ""}, false, "LINK=2F"},
        {"LINK=2F;opis=2F", {"2F"}, {"F6"}, true, "LINK=F6;opis=2F"},
        {"LINK=2F", {"2f"}, {"F6"}, false, "LINK=2F"},
        {"opis=2F", {"2F"}, {"F6"}, false, "opis=2F"},
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(vkReplaceXDataHandles(text, c.oldHandles, c.newHandles), c.replaced) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
}
