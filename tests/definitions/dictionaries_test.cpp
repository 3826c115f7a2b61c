/*
 * Checks the reading of tab-separated dictionary files and the look-ups between values and codes
 * built on them. The first three tests use a DictionaryList of their own, while the last goes
 * through free functions that share one list for the whole program, so it must load before looking
 * up and frees the list at the end. A failed load does not always have the same effect: a missing
 * file keeps the old dictionaries, but a readable one without any dictionary empties the list
 * object.
 */
#include "definitions/dictionaries.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

QString fixture()
{
    // The folder macro has to be a string literal, since it is joined to the rest of the path at
    // compile time.
    return QStringLiteral(VELMAR_FIXTURES_DIR "/definitions/dictionaries.csv");
}

TEST(Dictionaries, FileOpensDictionariesAndEntries)
{
    DictionaryList list;
    ASSERT_EQ(list.load(fixture()), DictionaryList::LoadResult::Loaded);
    ASSERT_EQ(list.dictionaries().size(), 2u);
    const Dictionary& mat = list.dictionaries()[0];
    EXPECT_EQ(mat.Name, "MAT");
    EXPECT_EQ(mat.Note, "");
    EXPECT_EQ(mat.AttrNames, "materialNaw;material");
    // Codes, Values and Descriptions run in parallel: index 1 gives code "2", value "cegła" and
    // description "mur ceglany".
    EXPECT_EQ(mat.Codes, QStringList({"1", "2", "other"}));
    EXPECT_EQ(mat.Values, QStringList({"beton", "cegła", "inny"}));
    EXPECT_EQ(mat.Descriptions, QStringList({"", "mur ceglany", ""}));
    EXPECT_EQ(list.dictionaries()[1].Note, "stan obiektu");
    EXPECT_EQ(list.dictionaries()[1].Values.back(), ""); // "B" has an empty value

    // The result points into the list itself, so it should not be kept across another load. Names
    // are matched whole and with case.
    EXPECT_EQ(list.FindDictionary("material"), &mat);
    EXPECT_EQ(list.FindDictionary("materialNaw"), &mat);
    EXPECT_EQ(list.FindDictionary("mat;"), nullptr);
    EXPECT_EQ(list.FindDictionary("Material"), nullptr);
    EXPECT_EQ(list.FindDictionary(""), nullptr);
}

TEST(Dictionaries, LookUps)
{
    DictionaryList list;
    ASSERT_EQ(list.load(fixture()), DictionaryList::LoadResult::Loaded);
    // MAT has the code "other", which makes it open: "drewno" is not among its values and becomes
    // "other: drewno". Converting that result again leaves it as it is, so a second pass does no
    // harm.
    struct Case
    {
        const char* attr;
        const char* value;
        const char* code;
    } toCode[] = {
        {"material", "beton", "1"},
        {"material", "drewno", "other: drewno"}, // open list
        {"material", "1", "1"},                  // already a code
        {"material", "other: drewno", "other: drewno"},
        {"stan", "zburzony", "zburzony"}, // a closed list keeps the value
        {"brak", "beton", "beton"},       // no dictionary
    };
    for (const Case& c : toCode)
        EXPECT_EQ(list.DictValueToCode(c.attr, c.value), QString::fromUtf8(c.code)) << c.value;

    EXPECT_EQ(list.DictCodeToValue("material", "2"), "cegła");
    // An unknown code comes back unchanged instead of as an empty text.
    EXPECT_EQ(list.DictCodeToValue("material", "9"), "9");
    EXPECT_EQ(list.DictCodeToValue("material", "other: drewno"), "other: drewno");
    EXPECT_EQ(list.DictCodeToValue("stan", "B"), "B"); // empty value: the code
    EXPECT_EQ(list.DictCodeList("stanObiektu"), "E,unknown,B");
    EXPECT_EQ(list.DictCodeList("brak"), "");
    EXPECT_TRUE(list.DictHasExtendedEntries("material")); // a description
    EXPECT_TRUE(list.DictHasExtendedEntries("stan"));     // a nil reason
    EXPECT_FALSE(list.DictHasExtendedEntries("brak"));

    // Nil reasons are compared with case, so "Unknown" is an ordinary word.
    for (const char* reason : {"unknown", "inapplicable", "missing", "template", "withheld"})
        EXPECT_TRUE(IsNilReason(reason)) << reason;
    EXPECT_FALSE(IsNilReason("Unknown"));
    EXPECT_FALSE(IsNilReason(""));
}

TEST(Dictionaries, FieldsAndFailures)
{
    Sandbox sandbox;
    DictionaryList list;
    const QString comments = sandbox.writeFile("c.csv", "# tylko\n\n#komentarze\n");
    // Three empty leading fields mark an entry, here with code x and value y, but no dictionary
    // row stands above to own it.
    const QString entryFirst = sandbox.writeFile("e.csv", "\t\t\tx\ty\n");
    ASSERT_EQ(list.load(fixture()), DictionaryList::LoadResult::Loaded);
    EXPECT_EQ(list.load(sandbox.root() + "/brak.csv"), DictionaryList::LoadResult::Missing);
    EXPECT_EQ(list.dictionaries().size(), 2u); // kept
    // The file can be read, so the earlier dictionaries are dropped although nothing replaces
    // them.
    EXPECT_EQ(list.load(comments), DictionaryList::LoadResult::NoDictionary);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(list.load(entryFirst), DictionaryList::LoadResult::NoDictionary);

    // Empty fields between tabs count, a trailing tab adds none, missing fields are empty.
    const QString fields =
        sandbox.writeFile("f.csv", "D\t\ta\t\n\t\t\t\tv\n\t\t\tk\n\t\t\tk2\t\td\t\n");
    // The second line gives an empty code with value "v", the third a code "k" with no value. In
    // the last line the empty field after "k2" keeps "d" in the description column.
    ASSERT_EQ(list.load(fields), DictionaryList::LoadResult::Loaded);
    const Dictionary& d = list.dictionaries()[0];
    EXPECT_EQ(d.AttrNames, "a");
    EXPECT_EQ(d.Codes, QStringList({"", "k", "k2"}));
    EXPECT_EQ(d.Values, QStringList({"v", "", ""}));
    EXPECT_EQ(d.Descriptions, QStringList({"", "", "d"}));
    // The entry is found, but its code is empty, so the value is returned to avoid losing it.
    EXPECT_EQ(list.DictValueToCode("a", "v"), "v"); // found with an empty code
}

TEST(Dictionaries, ProgramListReportsAnUnreadableFileWithoutThrowing)
{
    Sandbox sandbox;
    ASSERT_TRUE(LoadDictionaries(fixture()));
    EXPECT_EQ(DictValueToCode("materialNaw", "beton"), "1");
    // A folder under the file's name passes a test for existence and fails only on reading, so it
    // takes another path than a missing file.
    const QString folder = sandbox.root() + "/dictionaries.csv";
    ASSERT_TRUE(QDir().mkpath(folder)); // exists, cannot be read as a file
    QString error;
    EXPECT_FALSE(LoadDictionaries(folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(DictCodeToValue("material", "1"), "beton"); // the loaded ones stay

    // Files that yield no dictionary say so.
    for (const QByteArray& bytes :
         {QByteArray("nazwa,uwagi,atrybuty\n,,,k,wartość\n"), QByteArray("\x89PNG\r\n\x1a\n\xff\xfe"),
          QByteArray("# tylko komentarz\n\n")}) {
        const QString path = sandbox.writeFile("zly.csv", bytes);
        // Cleared so that the message of the previous round cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(LoadDictionaries(path, &error)) << bytes.toStdString();
        EXPECT_TRUE(error.contains("nie zawiera żadnego słownika")) << error.toStdString();
    }
    // The list outlives the test, so it is emptied here for tests that run later in the same
    // process.
    FreeDictionaries();
    EXPECT_EQ(FindDictionary("material"), nullptr);
}

} // namespace
