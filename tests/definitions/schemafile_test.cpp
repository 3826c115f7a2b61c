// Import schema files as the schema run reads them and the element import writes them, and the
// source descriptions of their "src:" lines.

#include "definitions/conversion/schemafile.h"
#include "definitions/conversion/sourcedescription.h"
#include "platform/codepage.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QFile>

#include <numbers>

namespace {

// Renders each line as "number kind text", such as "3 base C:\Cfg\a.csv", so that one list
// comparison checks numbering, kind and kept text together.
QStringList described(const QList<SchemaLine>& lines)
{
    QStringList out;
    for (const SchemaLine& line : lines) {
        const char* kind = line.kind == SchemaLine::Kind::Base     ? "base"
                           : line.kind == SchemaLine::Kind::Target ? "dst"
                                                                   : "src";
        out << QStringLiteral("%1 %2 %3").arg(line.number).arg(kind, line.text);
    }
    return out;
}

} // namespace

TEST(SchemaFile, OnlyLinesOfTheThreeFormsWithSomethingAfterTheirKeyCount)
{
    const QString text =
        ";Plik importu mapy dla programu Velmar\r\n"
        "BAZA_DEFINICJI=\r\n"               // 15 characters: no base
        "BAZA_DEFINICJI=C:\\Cfg\\a.csv\r\n"
        "\r\n"
        ";dst:K;O;X\r\n"                    // a comment
        "dst:\r\n"                          // 4 characters: ignored
        "DST:K\r\n"                         // keys in their own case only
        "dst: K;O\r\n"                      // kept as it stands, blank and all
        "src:ET=Line;\n"                    // LF alone ends a line too
        "src:ET=Text;\r"
        " src:ET=Symbol;\r\n"               // not at the start
        "src:ET=Arc;";                      // no line end at the end of the file
    EXPECT_EQ(described(ParseSchemaText(text)),
              (QStringList{"3 base C:\\Cfg\\a.csv", "8 dst  K;O", "9 src ET=Line;",
                           "10 src ET=Text;", "12 src ET=Arc;"}));
}

TEST(SchemaFile, AppendedBlocksStartANewFileWithItsHeaderAndReadBack)
{
    Sandbox sandbox;
    const QString path = sandbox.root() + "/import.sim";
    const QDateTime moment(QDate(2024, 5, 6), QTime(7, 8, 9));
    ASSERT_TRUE(AppendSchemaBlock(path, "C:\\Cfg\\objdef.csv", moment, "C:\\mapa.dgn", "K;O;*Linia",
                                  "ET=Line;LA=Drogi;"));
    // The file exists by now, so the base given here is not written: the header stays as the first
    // call left it.
    ASSERT_TRUE(AppendSchemaBlock(path, "ignored", moment, "C:\\mapa.dgn", "K;O;E1", "ET=Text;"));
    const QByteArray bytes = Sandbox::readFile(path);
    EXPECT_TRUE(bytes.startsWith(";Plik importu mapy dla programu Velmar\r\nBAZA_DEFINICJI=C:\\Cfg\\objdef.csv\r\n\r\n;Dodano: "));
    EXPECT_EQ(bytes.count("BAZA_DEFINICJI="), 1);
    EXPECT_TRUE(bytes.endsWith("\r\ndst:K;O;E1\r\nsrc:ET=Text;\r\n"));
    const SchemaFile schema = ReadSchemaFile(path);
    ASSERT_TRUE(schema.ok);
    EXPECT_EQ(described(schema.lines),
              (QStringList{"2 base C:\\Cfg\\objdef.csv", "5 dst K;O;*Linia", "6 src ET=Line;LA=Drogi;",
                           "9 dst K;O;E1", "10 src ET=Text;"}));
    EXPECT_FALSE(ReadSchemaFile(sandbox.root() + "/brak.sim").ok);
}

TEST(SchemaFile, AFileReadAsUtf8IsWrittenBackAsUtf8)
{
    Sandbox sandbox;
    // The first line holds characters outside ASCII, so its bytes show the file to be UTF-8. The
    // letters of "Żółw" exist in Cp1250 as well; written that way, they would leave bytes in the
    // file that are not valid UTF-8.
    const QString path = sandbox.writeFile("utf.sim", QString(";Schemat – ąę\r\nBAZA_DEFINICJI=x\r\n").toUtf8());
    ASSERT_TRUE(AppendSchemaBlock(path, "x", QDateTime::currentDateTime(), "", "K;*Żółw", "ET=Line;"));
    // Starts at the other encoding, so the Utf8 expected below can only come from decodeText.
    platform::TextEncoding encoding = platform::TextEncoding::Cp1250;
    const QString text = platform::decodeText(Sandbox::readFile(path), &encoding);
    EXPECT_EQ(encoding, platform::TextEncoding::Utf8);
    EXPECT_TRUE(text.contains("dst:K;*Żółw\r\n"));
    EXPECT_TRUE(text.startsWith(";Schemat – ąę\r\n"));
}

// Notepad's "Unicode": no line would be read, the run would do nothing without a word.
TEST(SchemaFile, AUtf16FileIsRefusedWithAMessageAndLeftAsItWas)
{
    Sandbox sandbox;
    const QString text = ";Schemat\r\nBAZA_DEFINICJI=x\r\n\r\ndst:K;*Linia\r\nsrc:ET=Line;\r\n";
    QByteArray marked("\xFF\xFE");
    // utf16() gives two bytes per character in the machine's own order, which fits the FF FE mark
    // on a little-endian machine. The unmarked copy has to be recognised by its content alone.
    marked += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    const QByteArray unmarked = marked.mid(2);
    for (const QByteArray& bytes : {marked, unmarked}) {
        const QString path = sandbox.writeFile("unicode.sim", bytes);
        const SchemaFile schema = ReadSchemaFile(path);
        EXPECT_FALSE(schema.ok);
        EXPECT_TRUE(schema.message.contains("UTF-16")) << schema.message.toStdString();
        // Appending must fail too, or the file would hold text in two encodings; the byte
        // comparison shows that nothing was added.
        EXPECT_FALSE(AppendSchemaBlock(path, "x", QDateTime::currentDateTime(), "", "K;*Linia", "ET=Line;"));
        EXPECT_EQ(Sandbox::readFile(path), bytes);
    }
}

TEST(SourceDescription, ValuesAreNormalisedOnReading)
{
    const SourceDescription a = SourceDescription::read("ET=TEXT;CO=256;LS=BYLAYER;RT=90;TH=2.500000;");
    EXPECT_EQ(a.ET, "Text");
    // CO=256 and the layer spellings BYLAYER and ByLevel come out as "-1". RT turns from degrees
    // into radians, 90 giving pi/2.
    EXPECT_EQ(a.CO, "-1");
    EXPECT_EQ(a.LS, "-1");
    EXPECT_EQ(a.TH, "2.500000") << "written as it stands";
    EXPECT_NEAR(a.rotation, std::numbers::pi / 2, 1e-12);
    EXPECT_EQ(SourceDescription::read("ET=symbol;LS=ByLevel;").ET, "Symbol");
    EXPECT_EQ(SourceDescription::read("LS=ByLevel;").LS, "-1");
    EXPECT_EQ(SourceDescription::read("LS=bylayer;").LS, "bylayer") << "exact spellings only";
    EXPECT_EQ(SourceDescription::read("ET=Hatch;").ET, "Hatch");
    EXPECT_EQ(SourceDescription::read("RT=45,5;").rotation, 45.5 * std::numbers::pi / 180);
}

TEST(SourceDescription, NumbersMustBePlainWhereTheGeneratedCodeWritesThem)
{
    struct Case
    {
        const char* description;
        bool microStation;
        const char* invalid; // nullptr: valid
    };
    // LA and LS pass even with a blank or a quote in them. WT=2.5 fails for not being whole, and
    // TH and TW take a decimal point but no comma or exponent. FT depends on the flag: with
    // microStation a number passes and "Arial" fails, without it "Standard" passes.
    const Case cases[] = {
        {"ET=Line;LA=x y;CO=-1;WT=2;LS=a\"b;TH=2.5;TW=.5;", true, nullptr},
        {"ET=17;", true, nullptr},
        {"ET=Hatch;FT=Standard;", false, nullptr},
        {"ET=Line;CO=1 Or 1=1;", true, "CO"},
        {"ET=Line;WT=2.5;", false, "WT"},
        {"ET=Text;TH=2,5;", true, "TH"},
        {"ET=Text;TW=1e3;", true, "TW"},
        {"ET=Text;TP=abc;", false, "TP"},
        {"ET=Text;FT=3;", true, nullptr},
        {"ET=Text;FT=Arial;", true, "FT"},
        {"ET=Ha tch;", false, "ET"},
        {"ET=text:MbeSendKeyin;", true, "ET"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        const auto invalid = SourceDescription::read(c.description).invalidKey(c.microStation);
        // value_or makes a missing finding compare as "none". In the other branch the message is
        // built only when the check fails, which is when there is a value to read.
        if (c.invalid)
            EXPECT_EQ(invalid.value_or("none"), c.invalid);
        else
            EXPECT_FALSE(invalid.has_value()) << invalid->toStdString();
    }
    // Plain numbers the CAD would read as 0 or as infinity, and a turn of no finite angle.
    const QString digits(400, u'9');
    // 400 nines exceed the largest double, about 1.8e308, and a 1 after 400 decimal zeros lies
    // below the smallest. RT=1e308 is finite in degrees, but multiplied by pi it is about 3.1e308
    // and overflows; 1e300 leaves room, and a TH of 300 nines still fits.
    const struct
    {
        QString description;
        bool microStation;
        const char* invalid;
    } outOfRange[] = {
        {"ET=Text;TH=" + digits + ";", false, "TH"},
        {"ET=Text;TP=0." + QString(400, u'0') + "1;", false, "TP"},
        {"ET=Text;TW=" + digits + ";", true, "TW"},
        {"ET=Line;CO=" + digits + ";", true, "CO"},
        {"ET=Symbol;RT=1e308;", false, "RT"},
        {"ET=Text;TH=" + QString(300, u'9') + ";RT=1e300;", false, nullptr},
    };
    for (const auto& c : outOfRange) {
        SCOPED_TRACE(c.description.left(40).toStdString());
        const auto invalid = SourceDescription::read(c.description).invalidKey(c.microStation);
        if (c.invalid)
            EXPECT_EQ(invalid.value_or("none"), c.invalid);
        else
            EXPECT_FALSE(invalid.has_value()) << invalid->toStdString();
    }
}
