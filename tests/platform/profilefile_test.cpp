/*
 * Checks an INI file class against real files in a sandbox: how it reads, and exactly which bytes
 * it leaves after a write. Lookups ignore case, writes go to disk at once, and the rest of the
 * file, its line ends and, where possible, its encoding are kept. Most tests write through one
 * ProfileFile and then compare the raw bytes or read through another object on the same path, so
 * that a value held only in memory would not pass.
 */
#include "platform/profilefile.h"

#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QFile>

using platform::ProfileFile;

namespace {

// Gives each caller its own copy, so tests that write never touch the shared fixture. EXPECT is
// used because ASSERT returns without a value and would not compile in a function that returns a
// QString.
QString fixtureCopy(const Sandbox& sandbox)
{
    QFile source(QStringLiteral(VELMAR_FIXTURES_DIR "/profile_semantics.ini"));
    EXPECT_TRUE(source.open(QIODevice::ReadOnly));
    return sandbox.writeFile(QStringLiteral("semantics.ini"), source.readAll());
}

// The expected text is UTF-8 and is converted when compared; "<default>" stands for a key that
// must not be found.
struct ReadCase
{
    const char* section;
    const char* key;
    const char* expected;
};

} // namespace

TEST(ProfileFile, ReadsTheWayTheProfileFunctionsDo)
{
    const Sandbox sandbox;
    const ProfileFile ini(fixtureCopy(sandbox));
    const ReadCase cases[] = {
        {"Startup", "Config", "mapa500.cfg"},          // first of duplicates wins
        {"STARTUP", "CONFIG", "mapa500.cfg"},          // case of section and key ignored
        {"Startup", "Quoted", "  keeps inner blanks  "}, // one pair of quotes dropped
        {"Startup", "Half", "\"only leading"},         // unmatched quote stays
        {"Startup", "Path", "C:\\Ovra\\a=b;c.cfg"},    // value after the first "="
        {"Startup", "Items", "a;b;c"},                 // ";" is part of the value
        {"Startup", "Spaced", "value with blanks"},    // blanks around key and value trimmed
        {"Startup", "line without equals sign", "<default>"},
        {"Startup", "; a comment line is no key", "<default>"},
        {"Polski", "Nazwa", "Zażółć gęślą jaźń"},      // code page 1250
        {"Polski", "Empty", ""},
        {"Missing", "Config", "<default>"},
    };
    // The default is a visible marker, so an existing key with an empty value, like Polski/Empty,
    // can be told from a missing one.
    for (const ReadCase& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key, QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
}

TEST(ProfileFile, ListsSectionsAndKeysInFileOrder)
{
    const Sandbox sandbox;
    const ProfileFile ini(fixtureCopy(sandbox));
    EXPECT_EQ(ini.readSections(), (QStringList{"Startup", "Polski"}));
    // Config stands twice in the file but is listed once, and the line without an equals sign is
    // not listed as a key.
    EXPECT_EQ(ini.readSection("startup"),
              (QStringList{"Config", "Quoted", "Half", "Path", "Items", "Spaced"}));
    // A key with nothing after the equals sign still exists.
    EXPECT_TRUE(ini.valueExists("polski", "EMPTY"));
    EXPECT_FALSE(ini.valueExists("polski", "Other"));
}

TEST(ProfileFile, WritesThroughAtOnceAndKeepsTheRestOfTheFile)
{
    const Sandbox sandbox;
    const QString path = fixtureCopy(sandbox);
    const QByteArray before = Sandbox::readFile(path);
    ProfileFile writer(path);
    const ProfileFile reader(path);
    // Makes the reader load the old value before the writes, so the reads after them show that it
    // notices a file changed through another object.
    ASSERT_EQ(reader.readString("Startup", "Config", ""), "mapa500.cfg");

    ASSERT_TRUE(writer.writeString("STARTUP", "config", "k1.cfg"));
    ASSERT_TRUE(writer.writeString("Polski", "Nowy", "łódź"));
    ASSERT_TRUE(writer.writeString("New section", "Key", "1"));
    EXPECT_EQ(reader.readString("Startup", "Config", ""), "k1.cfg");
    EXPECT_EQ(reader.readString("Polski", "Nowy", ""), QString::fromUtf8("łódź"));
    EXPECT_EQ(reader.readBool("New section", "Key", false), true);

    const QByteArray after = Sandbox::readFile(path);
    EXPECT_TRUE(after.contains("; a comment line is no key\r\n"));
    EXPECT_TRUE(after.contains("line without equals sign\r\n"));
    // Only the first of the duplicates is replaced, and its line takes the spelling of the key
    // passed to writeString: "Config" became "config".
    EXPECT_TRUE(after.contains("config=k1.cfg\r\nconfig=duplicate is ignored"));
    // The literal is split because d is a hex digit: unsplit, the escape would go on as \xf3d.
    EXPECT_TRUE(after.contains("Nowy=\xb3\xf3" "d\x9f")) << "written in code page 1250";
    // A new key goes after the last key of its section, not to the end of the file.
    EXPECT_TRUE(after.contains("Empty=\r\nNowy="));
    // The size shows that nothing else changed: k1.cfg is 5 bytes shorter than mapa500.cfg, and
    // the new key, section header and second key add 11 + 15 + 7, so the file grows by 28.
    EXPECT_EQ(after.size() - before.size(),
              QByteArray("k1.cfg").size() - QByteArray("mapa500.cfg").size()
                  + QByteArray("Nowy=\xb3\xf3" "d\x9f\r\n[New section]\r\nKey=1\r\n").size());
}

TEST(ProfileFile, DeletesKeysAndSections)
{
    const Sandbox sandbox;
    ProfileFile ini(fixtureCopy(sandbox));
    // Removes one line only, the first match, and leaves later lines with the same key.
    ASSERT_TRUE(ini.deleteKey("startup", "Config"));
    // The duplicate now answers: it is the first left.
    EXPECT_EQ(ini.readString("Startup", "Config", ""), "duplicate is ignored");
    ASSERT_TRUE(ini.eraseSection("POLSKI"));
    EXPECT_FALSE(ini.sectionExists("Polski"));
    EXPECT_TRUE(ini.sectionExists("Startup"));
}

TEST(ProfileFile, BooleansAreIntegers)
{
    const Sandbox sandbox;
    const QString path = sandbox.writeFile("b.ini", "[DEBUG]\nlog=true\non=1\nnum=-3\nhex=0x10\n");
    const ProfileFile ini(path);
    // Read with both defaults, because one reading alone could not tell a parsed false from a
    // returned default.
    EXPECT_FALSE(ini.readBool("DEBUG", "log", false)) << "\"true\" is not an integer";
    EXPECT_TRUE(ini.readBool("DEBUG", "log", true)) << "an unreadable value gives the default";
    EXPECT_TRUE(ini.readBool("DEBUG", "on", false));
    EXPECT_EQ(ini.readInteger("DEBUG", "num", 0), -3);
    // The 0x prefix is understood, so 0x10 is 16 and not 0 or 10.
    EXPECT_EQ(ini.readInteger("DEBUG", "hex", 0), 16);
}

TEST(ProfileFile, KeepsUtf8AndLineEndsOfAFileItRead)
{
    const Sandbox sandbox;
    const QString path = sandbox.writeFile("u.ini", QString::fromUtf8("[A]\nk=żółw\n").toUtf8());
    ProfileFile ini(path);
    EXPECT_EQ(ini.readString("A", "k", ""), QString::fromUtf8("żółw"));
    ASSERT_TRUE(ini.writeString("A", "m", QString::fromUtf8("ćma")));
    // The added line takes over what the file already uses, UTF-8 and a bare \n, instead of the
    // \r\n that a newly created file gets.
    EXPECT_EQ(Sandbox::readFile(path), QString::fromUtf8("[A]\nk=żółw\nm=ćma\n").toUtf8());
}

TEST(ProfileFile, CreatesAMissingFileAndFailsOnAnUnwritableOne)
{
    const Sandbox sandbox;
    ProfileFile fresh(sandbox.root() + "/new.ini");
    // A missing file is not an error when reading: each key just gives its default. The first
    // write creates the file.
    EXPECT_EQ(fresh.readString("A", "k", "d"), "d");
    ASSERT_TRUE(fresh.writeString("A", "k", "v"));
    EXPECT_EQ(Sandbox::readFile(sandbox.root() + "/new.ini"), "[A]\r\nk=v\r\n");

    // Only the file is created, not the folders above it, so this write has to report failure.
    ProfileFile nowhere(sandbox.root() + "/no/such/folder/x.ini");
    EXPECT_FALSE(nowhere.writeString("A", "k", "v"));
}

TEST(ProfileFile, ReplacesAWholeSectionWithRawLines)
{
    const Sandbox sandbox;
    const QString path = sandbox.writeFile("g.ini", "[Grid]\r\nold=1\r\n[Other]\r\nx=2\r\n");
    ProfileFile ini(path);
    ASSERT_TRUE(ini.writeSectionLines("grid", {"RowCount=2", "1_1=a"}));
    // The section keeps its place before [Other] and its old lines are gone. The header is written
    // as the caller spelled it, so [Grid] became [grid].
    EXPECT_EQ(Sandbox::readFile(path), "[grid]\r\nRowCount=2\r\n1_1=a\r\n[Other]\r\nx=2\r\n");
    EXPECT_EQ(ini.readSectionLines("GRID"), (QStringList{"RowCount=2", "1_1=a"}));
}

TEST(ProfileFile, AppendsASectionInPlaceOfEveryOldCopy)
{
    const Sandbox sandbox;
    const QString path = sandbox.writeFile(
        "g.ini", "[Grid]\r\nold=1\r\n[Other]\r\nx=2\r\n[GRID]\r\nolder=0\r\n");
    ProfileFile ini(path);
    // Unlike writeSectionLines, this moves the section to the end. Both old copies go, [Grid] and
    // [GRID], since names are compared without case; a copy left in front would answer first.
    ASSERT_TRUE(ini.appendSectionLines("Grid", {"RowCount=2", "1_1=a"}));
    EXPECT_EQ(Sandbox::readFile(path), "[Other]\r\nx=2\r\n[Grid]\r\nRowCount=2\r\n1_1=a\r\n");
}

TEST(ProfileFile, RefusesLineBreaksThatWouldMakeNewLines)
{
    const Sandbox sandbox;
    const QString path = sandbox.writeFile("b.ini", "[A]\r\nk=1\r\n");
    ProfileFile ini(path);
    // Tries \r\n, \n and \r in the value, then a break in the key and in the section. Written as
    // it stands, the first value would end k at "x" and open a section Inj holding z=1.
    const struct
    {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"A", "k", "x\r\n[Inj]\r\nz=1"},
        {"A", "k", "x\nz=1"},
        {"A", "k", "x\rz=1"},
        {"A", "k\r\nz", "1"},
        {"A]\r\n[B", "k", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_FALSE(ini.writeString(c.section, c.key, c.value));
        EXPECT_EQ(ini.readString("A", "k", ""), "1") << "memory keeps what the file has";
        EXPECT_FALSE(ini.sectionExists("Inj"));
    }
    // One bad line refuses the whole list, even though "k=1" before it is fine.
    EXPECT_FALSE(ini.writeSectionLines("A", {"k=1", "x\r\n[Inj]"}));
    EXPECT_FALSE(ini.appendSectionLines("A", {"k=1\n[Inj]"}));
    // Byte for byte the old file: a refused write must not leave a part behind.
    EXPECT_EQ(Sandbox::readFile(path), "[A]\r\nk=1\r\n");
    EXPECT_FALSE(ProfileFile(path).sectionExists("Inj"));
}

TEST(ProfileFile, ALetterOutsideTheCodePageTurnsTheFileToUtf8)
{
    const Sandbox sandbox;
    // The d is written as \x64 because a plain d after \xF3 would be read as part of the escape.
    // The bytes B3 F3 64 9F are łódź.
    const QString path = sandbox.writeFile("c.ini", QByteArray("[A]\r\nk=\xB3\xF3\x64\x9F\r\n"));
    ProfileFile ini(path);
    ASSERT_EQ(ini.readString("A", "k", ""), QString::fromUtf8("łódź"));
    const QString greek = QString::fromUtf8("Ωmega ✓");
    // Neither Ω nor ✓ exists in code page 1250, so the whole file is rewritten in UTF-8. The old
    // value of k must be converted with it, or the file would mix two encodings.
    ASSERT_TRUE(ini.writeString("A", "g", greek));
    EXPECT_EQ(ini.readString("A", "g", ""), greek);
    // A fresh object has to work out the new encoding from the file alone.
    const ProfileFile other(path);
    EXPECT_EQ(other.readString("A", "g", ""), greek);
    EXPECT_EQ(other.readString("A", "k", ""), QString::fromUtf8("łódź"));
    EXPECT_EQ(Sandbox::readFile(path),
              QString::fromUtf8("[A]\r\nk=łódź\r\ng=Ωmega ✓\r\n").toUtf8());
    // Code page 1250 stays while it can hold everything.
    const QString plain = sandbox.writeFile("d.ini", "[A]\r\n");
    ASSERT_TRUE(ProfileFile(plain).writeString("A", "k", QString::fromUtf8("żó")));
    EXPECT_EQ(Sandbox::readFile(plain), QByteArray("[A]\r\nk=\xBF\xF3\r\n"));
}

TEST(ProfileFile, CodePageBytesThatPassForUtf8ReadBackAsWritten)
{
    // "ÓŁ" is D3 A3 in code page 1250, and D3 A3 is also the UTF-8 of "ӣ": in a file with no
    // other letter the two would read alike.
    const Sandbox sandbox;
    for (const char* value : {"PÓŁNOC 500", "DOJAZD DO ÓŻ", "ÓŁ"}) {
        SCOPED_TRACE(value);
        const QString path = sandbox.root() + "/konfiguracja.ini";
        // Each value starts without a file, so no text from the previous round can help to settle
        // the encoding.
        QFile::remove(path);
        ASSERT_TRUE(ProfileFile(path).writeString("Start", "Konfiguracja", QString::fromUtf8(value)));
        // Read through a new object, so the text has to come from the bytes on disk. Ż is AF in
        // code page 1250, so "ÓŻ" is D3 AF, again a valid UTF-8 pair.
        EXPECT_EQ(ProfileFile(path).readString("Start", "Konfiguracja", ""), QString::fromUtf8(value));
    }
}
