// The table of coordinate systems: where it is found, and the look-ups by position, name and code.

#include "coordsys/systemtable.h"

#include "common/scripteddialogservice.h"
#include "tests/coordsys/coordsystestsupport.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// The tests write small tables into a sandbox and ask CoordinateSystemTable for systems by point,
// name or code, while a scripted dialog service records the message shown when no table is found.
// A look-up searches for the file itself, so a test has only to write the table before asking.
// This text mixes blanks, bars, quotes, both line ends, a decimal comma, a commented line and a
// short one, and the look-up tests pick these out. The last two tests take the shipped table with
// other line ends and the line parser by itself.
const QByteArray kTable = "# nazwa  dolne X  dolne Y  górne X  górne Y  kod\n"
                          "2000/6  5400000 6300000 6100000 6700000 2177\r\n"
                          "\n"
                          "#1965/5 800000 100000 1000000 380000 2175\n"
                          "1992|100000|100000|800000|900000|2180\n"
                          "\"WGS 84 / UTM zone 34N\" 5400000 150000 6100000 850000 32634\n"
                          "UTM zone 33N 5400000 150000 6100000 850000 32633\n"
                          "duży 100000,5 100000 800000 900000 9999\n"
                          "krótki 1 2\n";

class SystemTableTest : public ::testing::Test
{
protected:
    // The folder is relative to the sandbox root, and an existing table there is meant to be
    // replaced by the new text.
    QString writeTable(const QString& folder, const QByteArray& text = kTable)
    {
        return sandbox.writeFile(folder + QStringLiteral("/proj.txt"), text);
    }

    Sandbox sandbox;
    ScriptedDialogService dialogs;
    // Must stay below dialogs: members are built in order and destroyed in reverse, so the service
    // outlives the scope that refers to it.
    ScopedDialogService scopedDialogs{dialogs};
    CoordinateSystemTable table;
};

// Each case with two folders ranks one above the other, and the pairs chain into the whole order:
// appdata, commonappdata, program/Transf, program.
TEST_F(SystemTableTest, FolderIsTheFirstOfTheSearchOrderThatHoldsTheFile)
{
    const struct
    {
        QStringList folders; // relative to the sandbox, each given a table
        QString found;
    } cases[] = {
        {{"program"}, "program"},
        {{"program", "program/Transf"}, "program/Transf"},
        {{"program/Transf", "commonappdata/Ovra/Common/Transf"}, "commonappdata/Ovra/Common/Transf"},
        {{"commonappdata/Ovra/Common/Transf", "appdata/Ovra/Common/Transf"},
         "appdata/Ovra/Common/Transf"},
        {{"program/transf"}, "program/transf"}, // a folder copied from Windows keeps its case
    };
    for (const auto& c : cases) {
        // A sandbox and a table object for each case, so that neither files nor a folder found
        // earlier carry over into the next.
        Sandbox own;
        for (const QString& folder : c.folders)
            own.writeFile(folder + QStringLiteral("/proj.txt"), kTable);
        CoordinateSystemTable fresh;
        EXPECT_TRUE(fresh.FindProjFile()) << c.found.toStdString();
        EXPECT_EQ(fresh.ProjFolder(), own.root() + u'/' + c.found);
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(SystemTableTest, MissingFileIsReportedOnEveryLookupAndSearchedAgain)
{
    // One answer for each of the three calls below, as every failed search shows the message anew.
    dialogs.answerMessage(mrOk);
    dialogs.answerMessage(mrOk);
    dialogs.answerMessage(mrOk);
    EXPECT_EQ(table.SystemNameAtPoint(5763372.029, 6568671.888), QString());
    EXPECT_EQ(table.SystemCodeFromName("1992"), QString());
    EXPECT_FALSE(table.FindProjFile());
    EXPECT_TRUE(table.ProjFolder().isEmpty());
    // Three messages for three calls prove that a failed search is not remembered.
    ASSERT_EQ(dialogs.asked().size(), 3u);
    const auto* message = dialogs.last<MessageRequest>();
    EXPECT_EQ(message->type, MsgDlgType::Error);
    EXPECT_EQ(message->buttons, mbOK);
    EXPECT_EQ(message->text, "Nie znaleziono definicji układów współrzędnych. Prawdopodobnie "
                             "aplikacja nie została prawidłowo zainstalowana.");

    // Installed meanwhile: found by the next look-up.
    writeTable("program/Transf");
    EXPECT_EQ(table.SystemCodeFromName("1992"), "2180");
    // The count has not grown, so the look-up that found the file showed nothing.
    EXPECT_EQ(dialogs.asked().size(), 3u);
}

// No table is written here, so any search for the file would show the message; the empty list of
// dialogs proves that none took place.
TEST_F(SystemTableTest, GoogleProjectionNeedsNoTable)
{
    EXPECT_EQ(table.SystemNameFromCode("900913"), "Google Projection");
    EXPECT_EQ(table.SystemCodeFromName("Google Projection"), "900913");
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST_F(SystemTableTest, PointIsInTheFirstBoxThatHoldsItStrictly)
{
    writeTable("program");
    const struct
    {
        // x is held against the first and third numbers of a line, y against the second and
        // fourth, and equality with a limit counts as outside.
        double x, y;
        const char* name;
    } cases[] = {
        {5763372.029, 6568671.888, "2000/6"},
        {459309.209, 500000.0, "1992"}, // before the overlapping "duży"
        {900000, 200000, ""},           // the commented 1965/5 line never matches
        {5763372, 6700000, ""},         // on the upper limit
        {5400000, 6500000, ""},         // on the lower limit
        {800000, 500000, ""},           // on the upper limits of "1992" and "duży"
        {100000.25, 500000, "1992"},
        {5500000, 99999, ""},
        {5800000, 500000, "WGS 84 / UTM zone 34N"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(table.SystemNameAtPoint(c.x, c.y), QString::fromUtf8(c.name)) << c.x << " " << c.y;
    // "duży" has the decimal comma: 100000,5 < X.
    QFile::remove(sandbox.programFolder() + "/proj.txt");
    // "duży" needs a table of its own, because in kTable the box of "1992" comes first and covers
    // it entirely. The same table object must see the new text: with the old one the next point
    // would still give "1992".
    writeTable("program", "duży 100000,5 100000 800000 900000 9999\n");
    EXPECT_EQ(table.SystemNameAtPoint(100000.75, 500000), QString::fromUtf8("duży"));
    // The two points lie on either side of 100000.5. Were the number cut off at the comma, the
    // limit would be 100000 and this point would match too.
    EXPECT_EQ(table.SystemNameAtPoint(100000.25, 500000), QString());
}

TEST_F(SystemTableTest, NamesAndCodesTranslateExactly)
{
    writeTable("program");
    const struct
    {
        const char* name;
        const char* code;
    } pairs[] = {
        {"2000/6", "2177"},
        {"1992", "2180"},
        {"WGS 84 / UTM zone 34N", "32634"},
        {"duży", "9999"},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(table.SystemCodeFromName(QString::fromUtf8(p.name)), p.code);
        EXPECT_EQ(table.SystemNameFromCode(p.code), QString::fromUtf8(p.name));
    }
    // A commented line is found neither with its # nor without it, and a trailing blank or other
    // case spoils a match. "1992 ETRF89" is a name GetSystemParams accepts, but the table has no
    // line for it.
    const char* unknownNames[] = {"1965/5", "#1965/5", "2000/6 ", "1992 ETRF89", "DUŻY"};
    for (const char* name : unknownNames)
        EXPECT_EQ(table.SystemCodeFromName(QString::fromUtf8(name)), QString()) << name;
    // An unquoted name with blanks is split: "UTM" is its name, "zone" its first limit.
    EXPECT_EQ(table.SystemCodeFromName("UTM zone 33N"), QString());
    // The two extra words push every field along by two, so the code is read from the sixth field,
    // 6100000, and the real code 32633 ends up eighth, where it is not looked at.
    EXPECT_EQ(table.SystemCodeFromName("UTM"), "6100000");
    EXPECT_EQ(table.SystemNameFromCode("32633"), QString());
    EXPECT_EQ(table.SystemNameFromCode("2175"), QString());
    // The code asked for is not trimmed, so a leading blank is enough to miss.
    EXPECT_EQ(table.SystemNameFromCode(" 2180"), QString());
    // A short line has empty fields: no code, and its box from 1 to 0 holds nothing.
    EXPECT_EQ(table.SystemCodeFromName(QString::fromUtf8("krótki")), QString());
    EXPECT_TRUE(dialogs.asked().empty());
}

// A table saved with CR alone at the ends of its lines, or with CR LF, is the shipped table.
TEST_F(SystemTableTest, AnyLineEndGivesTheShippedLookups)
{
    QFile shipped(QStringLiteral(VELMAR_FIXTURES_DIR "/../../data/proj.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    // Brought to LF alone first; otherwise putting CR LF in place of each LF would double the CR
    // in a file that already had it.
    QByteArray text = shipped.readAll().replace("\r\n", "\n");
    const std::vector<ProjLine> systems = ShippedSystems();
    ASSERT_GT(systems.size(), 5u);
    for (const char* end : {"\r", "\r\n"}) {
        // For "\r" the second character is the terminating zero, which counts as false.
        SCOPED_TRACE(end[1] ? "CR LF" : "CR");
        Sandbox own;
        // QByteArray::replace changes the array it is called on, so it works on a copy and text
        // keeps its LF ends for the second pass and for the expected names.
        own.writeFile(QStringLiteral("program/proj.txt"), QByteArray(text).replace("\n", end));
        CoordinateSystemTable other;
        for (const ProjLine& system : systems) {
            SCOPED_TRACE(system.name.toStdString());
            EXPECT_EQ(other.SystemCodeFromName(system.name), system.code);
            EXPECT_EQ(other.SystemNameFromCode(system.code), system.name);
            const double x = (system.minX + system.maxX) / 2, y = (system.minY + system.maxY) / 2;
            // Boxes may overlap, so the expected name is that of the first line holding the
            // midpoint, which need not be this system. There is a match in any case, since the
            // system's own box holds its midpoint.
            EXPECT_EQ(other.SystemNameAtPoint(x, y), FirstProjLine(QString::fromUtf8(text), [&](const ProjLine& l) {
                                                       return l.contains(x, y);
                                                   })->name);
        }
    }
    EXPECT_TRUE(dialogs.asked().empty());
}

TEST(ProjLine, FieldsAndComments)
{
    // Blanks, tabs and bars all separate fields, and the quotes keep the blanks of the name. 6,1e6
    // becomes 6100000, its comma read as a decimal point, and the seventh field is ignored.
    const auto quoted = ParseProjLine("  \"WGS 84 / UTM zone 34N\"\t5400000|150000 6,1e6 850000.5 32634 x");
    ASSERT_TRUE(quoted);
    EXPECT_EQ(quoted->name, "WGS 84 / UTM zone 34N");
    EXPECT_EQ(quoted->minX, 5400000);
    EXPECT_EQ(quoted->minY, 150000);
    EXPECT_EQ(quoted->maxX, 6100000);
    EXPECT_EQ(quoted->maxY, 850000.5);
    EXPECT_EQ(quoted->code, "32634");

    // Missing numbers become 0 and a missing code stays empty, yet the line still parses; its box
    // from 1 to 0 can hold no point.
    const auto shortLine = ParseProjLine("krótki 1");
    ASSERT_TRUE(shortLine);
    EXPECT_EQ(shortLine->minX, 1);
    EXPECT_EQ(shortLine->maxY, 0);
    EXPECT_EQ(shortLine->code, QString());

    // Quotes do not protect a leading #, so "#x" is a comment too, and a line of bare separators
    // counts as blank.
    for (const char* comment : {"", "   \t", "#2000/6 1 2 3 4 5", "\"#x\" 1 2 3 4 5", "||"})
        EXPECT_FALSE(ParseProjLine(QString::fromUtf8(comment))) << comment;
}

} // namespace
