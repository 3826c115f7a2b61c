/*
 * Pins down how lists of key=value items, such as "a=1;b=(c=2)", are read, changed, cut and split.
 * Tables of literal inputs run through the look-up, set, delete and split functions, and one test
 * holds the index of a list to the answers of the single look-up for the same lists and keys. The
 * expected texts are exact, separators included, so they also fix where a new item lands and which
 * separators a removal takes along.
 */
#include "common/paramstring.h"

#include <gtest/gtest.h>

TEST(ParamString, GetParam)
{
    const struct
    {
        const char* list;
        const char* key;
        // With true the search also enters parenthesised groups and takes the first match in
        // reading order: "c" in "a=(x=1;c=1);c=2" gives "1". With false the group is skipped as a
        // whole and the answer is "2".
        bool anyDepth;
        bool found;
        // The value starts after the first "=" that follows the name and sub part, so "a==1" gives
        // "=1". A group comes back with its own parentheses, which keeps the separators inside it
        // from ending the value.
        const char* value;
        // The text in parentheses between the name and the "=": "k(x)=5" gives "x". It may hold
        // balanced parentheses, but a separator in it, as in "k(x;y)=5", means the item is not
        // found.
        const char* sub;
    } cases[] = {
        {"a=1;b=2", "b", true, true, "2", ""},
        {";a=1;b=2", "a", true, true, "1", ""},
        {"a=(b=1;c=2);d=3", "a", true, true, "(b=1;c=2)", ""},
        {"a=(b=1;c=2);d=3", "c", true, true, "2", ""},
        {"a=(b=1;c=2);d=3", "d", false, true, "3", ""},
        {"a=(b=1;c=2);d=3", "c", false, false, "", ""},
        {"a=(x=1;c=1);c=2", "c", false, true, "2", ""},
        {"a=(x=1;c=1);c=2", "c", true, true, "1", ""},
        {"a=(b=(c=1;d=2);e=3);f=4", "e", true, true, "3", ""},
        {"a=(b=(c=1;d=2);e=3);f=4", "b", true, true, "(c=1;d=2)", ""},
        {"a=(b=(c=1;d=2);e=3);f=4", "f", false, true, "4", ""},
        // keys that are suffixes or parts of other keys and values
        {";ba=1;a=2", "a", true, true, "2", ""},
        {";ba=1;a=2", "b", true, false, "", ""},
        {"xa=1", "a", true, false, "", ""},
        {"A=1", "a", true, false, "", ""},
        {"url=http://h/?a=1&b=2;c=3", "url", true, true, "http://h/?a=1&b=2", ""},
        {"url=http://h/?a=1&b=2;c=3", "a", true, false, "", ""},
        {"a==1", "a", true, true, "=1", ""},
        // items with a sub part
        {"k(x)=5", "k", true, true, "5", "x"},
        {"k(x(1);y)=5", "k", true, false, "", ""},
        {"m=1;k(x(1))=5;n=2", "k", true, true, "5", "x(1)"},
        {"k(x;y)=5", "k", true, false, "", ""},
        {"k(x);m=1", "k", true, false, "", ""},
        {"g=(k(s)=1)", "k", true, true, "1", "s"},
        {"g=(k(s)=1)", "k", false, false, "", ""},
        // a value that does not balance is empty but found, and the items after it are no
        // group's: its parenthesis never closes
        {"a=(1;b=2", "a", true, true, "", ""},
        {"a=(1;b=2", "b", false, true, "2", ""},
        {"x=(a;y=(b=1);b=2", "b", false, true, "2", ""},
        {"x=(a;y=(b=1);c=2", "b", false, false, "", ""},
        {"a=1);b=2", "b", false, true, "2", ""},
        {"a=1);b=(c=1)", "c", false, false, "", ""},
        // double quotes mean nothing
        {"a=\"x;y\";b=2", "a", true, true, "\"x", ""},
        {"", "a", true, false, "", ""},
        {"a=1", "", true, false, "", ""},
    };
    for (const auto& c : cases) {
        // Both outputs start with wrong contents, so a call that leaves either one unset fails. A
        // missing key must therefore clear the sub part as well as the flag.
        bool found = !c.found;
        QString sub = "old";
        EXPECT_EQ(GetParamEx(c.list, c.key, ";", c.anyDepth, &found, &sub), c.value)
            << c.list << " / " << c.key;
        EXPECT_EQ(found, c.found) << c.list << " / " << c.key;
        EXPECT_EQ(sub, c.sub) << c.list << " / " << c.key;
    }
    bool found = false;
    // The short form searches inside groups and splits at ";", hence the nested "1" rather than
    // the outer "2".
    EXPECT_EQ(GetParam("a=(x=1;c=1);c=2", "c", &found), "1");
    EXPECT_EQ(GetParamEx("a=1,b=(c=2,d=3)", "d", ",", true, &found), "3");
    EXPECT_TRUE(found);
}

// One index of a list answers every key as the single look-up outside groups does: the lists
// above, and the places where the first item of a name is not the first place it stands.
TEST(ParamString, TopLevelItemsFindWhatTheLookUpFinds)
{
    const QStringList lists = {
        "a=1;b=2",         ";a=1;b=2",
        "a=(b=1;c=2);d=3", "a=(x=1;c=1);c=2",
        "k(x)=5",          "k(x;y)=5;k=6",
        "k(x);m=1;k(y)=2", "m=1;k(x(1))=5;n=2",
        "a=(1;b=2",        "x=(a;y=(b=1);b=2",
        "a=1);b=2",        "a=1);b=(c=1)",
        "a=\"x;y\";b=2",   "k(s)=1;k=2",
        "ba=1;a=2;a=3",    "a==1;=2;(x)=3;;c=4",
        "a;b=1;a;b=2",     "",
        "a=1;b",           ";;",
    };
    // The later keys are not proper names: they are empty or hold a separator, an equals sign or a
    // parenthesis. The index has to treat them just as the look-up does, over 20 lists times 16
    // keys.
    const QStringList keys = {"a", "b", "c",   "d",  "k",   "m", "n", "x",
                              "y", "",  "a;b", "a=", "k(x", "=", ";", "(x)"};
    for (const QString& list : lists) {
        // Built once and then asked for every key, so an answer must not depend on the keys asked
        // before it.
        const TopLevelItems items(list, ";");
        for (const QString& key : keys) {
            bool found = false;
            QString sub;
            const QString value = GetParamEx(list, key, ";", false, &found, &sub);
            const TopLevelItems::Item item = items.find(key);
            // Compared for missing keys too: the item returned for them must carry the same value
            // and sub part that the look-up gives.
            EXPECT_EQ(item.found, found) << list.toStdString() << " / " << key.toStdString();
            EXPECT_EQ(item.value, value) << list.toStdString() << " / " << key.toStdString();
            EXPECT_EQ(item.sub, sub) << list.toStdString() << " / " << key.toStdString();
            // A missing key has no place in the list, so there is nothing to rewrite.
            if (!found)
                continue;
            // The item's place is what a set outside groups rewrites.
            QString set = list;
            SetParamTopLevel(set, key, QString(), "v", ";");
            QString rewritten = list;
            // The range runs from start up to but not including end, and leaves out the separator.
            // For "b" in "a=1;b=2" it is 4 to 7, and the result is "a=1;b=v". A sub part belongs
            // to the range, so "k(x)=5" becomes "k=v".
            rewritten.replace(item.start, item.end - item.start, key + "=v");
            // Rewriting in place is the expected result only if the new value can be read back
            // outside groups. Otherwise the set has to move the item, as the last top-level case
            // of the next test shows.
            if (GetParamEx(rewritten, key, ";", false) == "v")
                EXPECT_EQ(set, rewritten) << list.toStdString() << " / " << key.toStdString();
        }
    }
}

// A set replaces the first match at any depth, sub part included. Without a match it appends a
// separator and the item, even to an empty list, which becomes ";a=1".
TEST(ParamString, SetParamChangesOnlyTheItemFound)
{
    const struct
    {
        const char* list;
        const char* key;
        const char* value;
        const char* result;
    } cases[] = {
        {"", "a", "1", ";a=1"},
        {";a=1", "a", "2", ";a=2"},
        {";ba=1;a=1", "a", "2", ";ba=1;a=2"},
        {";a=1;b=a=1", "a", "2", ";a=2;b=a=1"},
        {"x=(a=1);a=1", "a", "2", "x=(a=1);a=2"},
        {"x=(b=1;c=2);d=3", "c", "5", "x=(b=1;c=5);d=3"},
        {"x=(b=1;c=2);d=3", "x", "0", "x=0;d=3"},
        {"k(s)=5;m=1", "k", "6", "k=6;m=1"},
        {";a=1", "b", "c=d", ";a=1;b=c=d"},
        {";a=1", "g", "(x=1;y=2)", ";a=1;g=(x=1;y=2)"},
        // A value whose parentheses do not balance runs to the next separator and goes whole.
        {"a=(", "a", "v", "a=v"},
        {"a=(b;c=1", "a", "v", "a=v;c=1"},
        {"x=(a=((;b=1)", "a", "v", "x=(a=v;b=1)"},
    };
    for (const auto& c : cases) {
        QString list = c.list;
        SetParam(list, c.key, c.value);
        EXPECT_EQ(list, c.result) << c.list << " / " << c.key;
        // Reading back proves that the new value is cut at the right place, also when it holds an
        // "=" or is a group itself.
        EXPECT_EQ(GetParam(list, c.key), c.value) << c.list << " / " << c.key;
    }

    QString list = ";a=1";
    SetParamEx(list, "k", "s", "v", ";");
    EXPECT_EQ(list, ";a=1;k(s)=v");
    // The item is matched by its name alone, so the sub part "s" is replaced by "t" instead of a
    // second "k" being added.
    SetParamEx(list, "k", "t", "w", ";");
    EXPECT_EQ(list, ";a=1;k(t)=w");
    SetParam(list, "g", "(x=1;y=2)");
    EXPECT_EQ(GetParam(list, "y"), "2") << "a value that is a list can be read back";

    // Outside groups: an old value holding a "(" that a later ")" closes would, replaced in
    // place, leave the item inside a group; it goes first instead, where it is found.
    const struct
    {
        const char* list;
        const char* result;
    } topLevel[] = {
        {"b=1;a=2;c=3", "b=1;a=v;c=3"},
        {"x=(a=1);a=2", "x=(a=1);a=v"},
        {"a((;a=1x((;a=1)", "a=v;a((;a=1)"},
    };
    for (const auto& c : topLevel) {
        QString top = c.list;
        // In the last list the item found is "a=1x((". With "a=v" in its place, the closing
        // parenthesis at the end would pair with one from the leading "a((" and enclose the new
        // item. So the old item goes and "a=v;" is put in front.
        SetParamTopLevel(top, "a", QString(), "v", ";");
        EXPECT_EQ(top, c.result) << c.list;
        bool found = false;
        EXPECT_EQ(GetParamEx(top, "a", ";", false, &found), "v") << c.list;
        EXPECT_TRUE(found) << c.list;
    }
}

// A removal also tidies separators: those left at the start go, and the run where the item stood
// shrinks to one, so "a=1;;b=2;;;c=3" without "b" is "a=1;c=3". A run inside another value, as in
// "(x;;y)", stays. One trailing separator may remain.
TEST(ParamString, DeleteParamRemovesOnlyTheItemFound)
{
    const struct
    {
        const char* list;
        const char* key;
        bool found;
        const char* result;
    } cases[] = {
        {"a=1;b=2", "a", true, "b=2"},
        {"a=1;b=2", "b", true, "a=1;"},
        {";a=1;b=2;c=3", "b", true, "a=1;c=3"},
        {";ba=1;a=1", "a", true, "ba=1;"},
        {";a=1;b=a=1", "a", true, "b=a=1"},
        {"a=(x;;y);b=1", "b", true, "a=(x;;y);"},
        {"a=(b=1;c=2);d=3", "c", true, "a=(b=1;);d=3"},
        {"k(s)=5;m=1", "k", true, "m=1"},
        {"a=1", "c", false, "a=1"},
        {"a=1;;;b=2", "a", true, "b=2"},
        {"a=1;;b=2;;;c=3", "b", true, "a=1;c=3"},
        {"a=1;;b=2;;", "b", true, "a=1;"},
        {"a=(;b=1", "a", true, "b=1"},
    };
    for (const auto& c : cases) {
        QString list = c.list;
        EXPECT_EQ(DeleteParam(list, c.key), c.found) << c.list << " / " << c.key;
        EXPECT_EQ(list, c.result) << c.list << " / " << c.key;
    }
    QString list = "a=1|b=2|c=3";
    EXPECT_TRUE(DeleteParamEx(list, "b", "|"));
    EXPECT_EQ(list, "a=1|c=3");
}

// The name ends at the sub part or at the first "=" outside it, so "k(a=1)=v" has the value "v".
// Text after a separator outside groups is ignored, and a missing sub part or value overwrites the
// old contents with an empty text.
TEST(ParamString, SplitParamItem)
{
    const struct
    {
        const char* item;
        const char* name;
        const char* sub;
        const char* value;
    } cases[] = {
        {"k(s)=v", "k", "s", "v"},     {"a=(b=1;c=2);d=3", "a", "", "(b=1;c=2)"},
        {"a=b=c", "a", "", "b=c"},     {"k(x(1))=v", "k", "x(1)", "v"},
        {"k(a=1)=v", "k", "a=1", "v"}, {"name", "name", "", ""},
    };
    for (const auto& c : cases) {
        QString sub = "old";
        QString value = "old";
        EXPECT_EQ(SplitParamItem(c.item, sub, value), c.name) << c.item;
        EXPECT_EQ(sub, c.sub) << c.item;
        EXPECT_EQ(value, c.value) << c.item;
    }
}

TEST(ParamString, TopLevelSplitting)
{
    // Positions count from 0. The separator at 4 lies inside the group and is passed over.
    EXPECT_EQ(PosTopLevel(";", "a=(b;c);d"), 7);
    EXPECT_EQ(PosTopLevel("b", "(b)b"), 3);
    EXPECT_EQ(PosTopLevel("(", "a(b)"), -1) << "the opening parenthesis is already inside";
    EXPECT_EQ(PosTopLevel("x", "abc"), -1);

    QString left = "L";
    QString right = "R";
    EXPECT_FALSE(SplitAt("abc", ";", left, right));
    EXPECT_FALSE(SplitAtTopLevel("(a;b)", ";", left, right));
    EXPECT_EQ(left + right, "LR") << "untouched when there is no separator";
    EXPECT_TRUE(SplitAt("a=(b;c);d", ";", left, right));
    EXPECT_EQ(left, "a=(b");
    EXPECT_EQ(right, "c);d");
    // The same text as above, now cut at position 7 instead of 4.
    EXPECT_TRUE(SplitAtTopLevel("a=(b;c);d", ";", left, right));
    EXPECT_EQ(left, "a=(b;c)");
    EXPECT_EQ(right, "d");

    EXPECT_EQ(ParamsToStringList("a;(b;c);d", ";", true), QStringList({"a", "(b;c)", "d"}));
    EXPECT_EQ(ParamsToStringList("a;(b;c);d", ";", false), QStringList({"a", "(b", "c)", "d"}));
    // A separator at the end adds no empty item, while one at the start, in the next check, does.
    // An empty text gives no items rather than one empty item.
    EXPECT_EQ(ParamsToStringList("a;b;", ";", true), QStringList({"a", "b"}));
    EXPECT_EQ(ParamsToStringList(";a", ";", false), QStringList({"", "a"}));
    EXPECT_TRUE(ParamsToStringList("", ";", true).isEmpty());
}
