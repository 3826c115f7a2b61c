/*
 * Loads, saves and imports definition tables through real files in a temporary folder and checks
 * the resulting grid cell by cell. DefinitionsFiles picks the reader by the file's name, fills the
 * shared table and remembers a file name only for a table that came from or went to CSV, which
 * decides whether saving must ask first. The host supplies folder and file names, a scripted
 * dialog service answers the prompts, and a fake table source takes the place of a database. A
 * recurring rule is that a refused file leaves both the table and the remembered name as they
 * were.
 */
#include "definitionfixture.h"

#include "common/scripteddialogservice.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitionsfiles.h"
#include "definitions/kodydddimport.h"
#include "definitions/mdbimport.h"
#include "definitions/sbmimport.h"
#include "definitions/tablesource.h"
#include "tests/support/sandbox.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

// Holds the host's answers as plain fields, so a test can set them beforehand and read back what
// the code under test changed.
class TestFileHost : public DefinitionsFileHost
{
public:
    QString folder;
    // The name of a new CSV file follows from this one: "mapa500.cfg" leads to "mapa500.csv".
    QString configuration = QStringLiteral("mapa500.cfg");
    // Quoted in the question asked when an imported table is saved, and replaced by the new CSV
    // name once that save succeeds.
    QString objDefFile = QStringLiteral("baza.mdb");
    int historyCleared = 0;

    QString ConfigurationsFolder() const override { return folder; }
    QString ActiveConfigurationName() const override { return configuration; }
    QString ObjDefFileName() const override { return objDefFile; }
    void SetObjDefFileName(const QString& fileName) override { objDefFile = fileName; }
    void ClearHistory() override { ++historyCleared; }
};

// A database as the table-source interface gives it.
class FakeTableSource : public DefinitionTableSource
{
public:
    // Set to false to play a database that cannot be read.
    bool opens = true;
    QList<QStringList> categories;
    QList<QStringList> objects; // field 0 holds the category id here

    bool open() override { return opens; }
    QList<QStringList> categoryRecords() override { return categories; }
    QList<QStringList> objectRecords(const QString& categoryId) override
    {
        QList<QStringList> records;
        for (const QStringList& record : objects) {
            // value() gives an empty text for a record without fields, where an index would be out
            // of range.
            if (record.value(0) == categoryId)
                records.append(record);
        }
        return records;
    }
};

// Makes one object record with its fields at the positions the import reads. The import test shows
// field 6 as "warstwa", field 7 as "styl linii", where 99 means none, and field 22 as "nazwa
// symbolu". Width divided by height gives "wys./szer. tekstu". The command decides the element's
// type.
QStringList objectRecord(const QString& category, const QString& number, const QString& opis,
                         const QString& keyin, const QString& height = QString(),
                         const QString& width = QString())
{
    // The list gets its full size at once because the assignments below go up to index 22 and
    // indexing does not make a list grow.
    QStringList record(23);
    record[0] = category;
    record[1] = number;
    record[2] = opis;
    record[6] = QStringLiteral("5");
    record[7] = QStringLiteral("99");
    record[8] = QStringLiteral("2");
    record[9] = QStringLiteral("7");
    record[10] = keyin;
    record[13] = height;
    record[14] = width;
    record[20] = QStringLiteral("LD");
    record[22] = QStringLiteral("CELL1");
    return record;
}

class DefinitionsFilesTest : public DefinitionTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The slash belongs to the folder's value; QTemporaryDir gives the path without it.
        host.folder = dir.path() + u'/';
        QFile::copy(fixturePath("objdef_empty.csv"), dir.filePath("objdef_empty.csv"));
        state.ScaleIndex = 2;
    }

    QString copyFixture(const QString& name, const QString& as = QString())
    {
        const QString target = dir.filePath(as.isEmpty() ? name : as);
        QFile::copy(fixturePath(name), target);
        // A copy can take over the permissions of a read-only fixture. Write access is needed by
        // the tests that save over the copy or remove it.
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        // WriteOnly empties an existing file, so one name can serve several cases. The file is
        // closed when this object goes out of scope, and the caller can then load it.
        QFile file(dir.filePath(name));
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    // Every cell of the grid, row by row.
    QList<QStringList> allCells() const
    {
        // Includes the header and the working row, so comparing two snapshots also shows changes
        // outside the definitions.
        QList<QStringList> cells;
        for (int row = 0; row < grid.rowCount(); ++row)
            cells.append(grid.rowCells(row));
        return cells;
    }

    // Rows from the root on whose parent is the given id, as (id, opis, typ) texts.
    QStringList childrenOf(const QString& parent) const
    {
        QStringList rows;
        for (int row = DefinitionRows::First; row < table.rowCount(); ++row) {
            // The comparison is exact, which keeps the fixture's "BUD" apart from the menu's
            // "bud". Rows come in grid order, so the expected lists check the order too. An
            // element without an id begins with the bar, as in "|Budynek|Line".
            if (table.rowParent(row) == parent)
                rows.append(table.rowId(row) + u'|' + table.RawCell("opis", row) + u'|' +
                            table.rowType(row));
        }
        return rows;
    }

    QTemporaryDir dir;
    TestFileHost host;
    // Built from references to the table, the catalogue and the host, so it has to be declared
    // after the host.
    DefinitionsFiles files{table, catalogue, host};
    ScriptedDialogService dialogs;
    // Declared after the service it refers to and therefore destroyed before it.
    ScopedDialogService scopedDialogs{dialogs};
};

TEST_F(DefinitionsFilesTest, SaveAndLoadKeepEveryCellWidthAndRow)
{
    loadFixture();
    // Cells the CSV form must carry: a "|" of its own, quotes, ";" and decimal commas.
    const int symbol = rowOf("Znak budynku");
    // The row number was taken first because the "opis" that rowOf looks for is overwritten below.
    // A ";" inside a cell would split it in two if it were written without quoting.
    table.SetCell("notatka", symbol, QStringLiteral("a|b; \"c\" 1,5"));
    table.SetCell("inne atrybuty", rowOf("Schody"), QStringLiteral("x|1101"));
    table.SetCell("opis", symbol, QStringLiteral("_"));
    // Differs from the default width, so a width lost on the way shows up.
    grid.setColWidth(4, 333);
    QList<QStringList> cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells.append(grid.rowCells(row));
    QList<int> widths;
    for (int col = 0; col < grid.colCount(); ++col)
        widths.append(grid.colWidth(col));

    const QString path = dir.filePath("zapis.csv");
    ASSERT_TRUE(SaveDefinitionsCsv(table, path).ok);
    EXPECT_EQ(grid.cell(0, 1), LastAttrId);

    // A second grid with its own state makes sure that nothing compared below is left over from
    // the first table.
    TOvGridModel reloadedGrid;
    DefinitionState reloadedState;
    DefinitionTable reloaded(reloadedGrid, reloadedState);
    ASSERT_TRUE(LoadDefinitionsCsv(reloaded, path).ok);
    ASSERT_EQ(reloadedGrid.rowCount(), grid.rowCount());
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_EQ(reloadedGrid.rowCells(row), cells[row]) << "row " << row;
    for (int col = 0; col < grid.colCount(); ++col)
        EXPECT_EQ(reloadedGrid.colWidth(col), widths[col]) << "column " << col;
    EXPECT_EQ(reloadedGrid.cell(0, 1), LastAttrId);
    // The flags of a legacy "x|1101" read as "x;1101" and still count after the round trip.
    reloadedState.ScaleIndex = 3;
    // Scales count from 1: in "1101" the third flag is 0, so "Schody" is undefined at scale 3. Its
    // row number may come from the first table because the rows were found equal above.
    EXPECT_TRUE(reloaded.IsUndefinedForScale(symbol));
    EXPECT_TRUE(reloaded.IsUndefinedForScale(rowOf("Schody")));
}

TEST_F(DefinitionsFilesTest, WidthsLineIsRecognised)
{
    const QByteArray header = "t    id;t    obiekt nadrzędny;t    opis;t    kod\r\n";
    const QByteArray root = "_default_attr;;Domyślne;R\r\n";
    const QByteArray category = "K;_default_attr;Kategoria;K\r\n";
    // In the first case 120 and 80 are taken, "x" ends the reading, and 200 is not used although
    // it is a number. Columns without a width of their own keep the default of 64.
    struct Case
    {
        const char* name;
        QByteArray second; // what stands between the header and the root row
        QList<int> widths;
    } cases[] = {
        {"widths", "120;80;x;200\r\n", {120, 80, 64, 64}}, // stops at "x"
        {"zero", "0;90;-1;200\r\n", {64, 90, 64, 64}},     // 0 leaves, -1 ends
        {"missing", "", {64, 64, 64, 64}},                 // the root follows the header
        {"blank line", "\r\n", {64, 64, 64, 64}},
        {"empty widths", ";;;\r\n", {64, 64, 64, 64}},
    };
    for (const Case& c : cases) {
        const QString path = writeFile("w.csv", header + c.second + root + category);
        ASSERT_TRUE(LoadDefinitionsCsv(table, path).ok) << c.name;
        // The rows must land in the same places whether or not a widths line was there. Were the
        // root taken for widths in the "missing" case, "K" would move up to row 2.
        EXPECT_EQ(table.rowId(1), LastAttrId) << c.name;
        EXPECT_EQ(table.rowId(2), DefaultAttrId) << c.name;
        EXPECT_EQ(table.rowId(3), "K") << c.name;
        EXPECT_EQ(table.RawCell("opis", 2), QString::fromUtf8("Domyślne")) << c.name;
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(grid.colWidth(col), c.widths[col]) << c.name << " column " << col;
        // All cases share one grid. Without the reset, the widths of one case could pass for the
        // result of the next.
        for (int col = 0; col < grid.colCount(); ++col)
            grid.setColWidth(col, TOvGridModel::DefaultColWidth);
    }
}

TEST_F(DefinitionsFilesTest, LoadByNameTypeAndFailure)
{
    copyFixture("mapa500.csv");
    EXPECT_EQ(files.LoadDefinitionsFile("mapa500.csv"), DefinitionsFiles::Loaded);
    // The bare name was looked up in the host's folder, and the full path is what is remembered.
    EXPECT_EQ(files.DefinitionsFileName(), dir.filePath("mapa500.csv"));
    EXPECT_EQ(host.historyCleared, 1);
    EXPECT_EQ(catalogue.categories().size(), 4);
    // Loading must also renew the cached column indexes, since another file may order its columns
    // differently.
    EXPECT_EQ(table.columnCache().menuKolor, table.ColumnIndex("menu kolor"));

    const int loadedRows = table.rowCount();

    // A failed load leaves the table and its file as they were.
    QString message;
    EXPECT_EQ(files.LoadDefinitionsFile("brak.csv", &message), DefinitionsFiles::Failed);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(files.DefinitionsFileName(), dir.filePath("mapa500.csv"));
    EXPECT_EQ(table.rowCount(), loadedRows);
    // The count rises although the load failed: the history is cleared by the attempt, not by its
    // success.
    EXPECT_EQ(host.historyCleared, 2);

    writeFile("lista.txt", "cokolwiek\r\n");
    // An extension with no reader has a result of its own, apart from Failed, and leaves the table
    // alone as well.
    EXPECT_EQ(files.LoadDefinitionsFile("lista.txt", &message), DefinitionsFiles::UnknownFormat);
    EXPECT_EQ(table.rowId(2), DefaultAttrId);
    EXPECT_EQ(table.rowCount(), loadedRows);

    // A file that cannot be read is a failure, and saving cannot overwrite it afterwards.
    ASSERT_TRUE(QDir(dir.path()).mkdir("nieczytelny.csv"));
    // The name belongs to a folder, so it exists but cannot be read as a file.
    EXPECT_EQ(files.LoadDefinitionsFile("nieczytelny.csv", &message), DefinitionsFiles::Failed);
    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(files.DefinitionsFileName(), dir.filePath("mapa500.csv"));
}

TEST_F(DefinitionsFilesTest, ADamagedFileIsRefusedAndTheTableAndItsFileStay)
{
    copyFixture("mapa500.csv");
    ASSERT_EQ(files.LoadDefinitionsFile("mapa500.csv"), DefinitionsFiles::Loaded);
    const QString good = files.DefinitionsFileName();
    const QList<QStringList> cells = allCells();
    const QByteArray original = Sandbox::readFile(dir.filePath("mapa500.csv"));
    // The damaged variants are cut right before the root row, so its place has to be found first.
    const qsizetype cut = original.indexOf("_default_attr");
    ASSERT_GT(cut, 0);

    struct Case
    {
        const char* name;
        QByteArray bytes;
        const char* reason;
    };
    // Each case lacks one thing a table needs, and the message has to name it. The last one keeps
    // the complete header, root and rows around 64 zero bytes, so only those bytes can be the
    // reason for refusing it. The length 14 is given for the binary text so that it does not
    // depend on a terminating zero.
    const Case cases[] = {
        {"comma-separated", "id,obiekt nadrzędny,opis\r\n_default_attr,,Domyślne\r\n",
         "brak kolumn \"id\" i \"obiekt nadrzędny\""},
        {"binary garbage", QByteArray("\x89PNG\r\n\x1a\n\x01\x02\xff\xfe;\x7f", 14), "brak kolumn"},
        {"cut in the header", original.left(20), "brak kolumn"},
        {"cut before the root row", original.left(cut), "brak wiersza \"_default_attr\""},
        {"no parent column", "t    id;t    opis\r\n;\r\n_default_attr;Domyślne\r\n",
         "brak kolumny \"obiekt nadrzędny\""},
        {"NUL bytes", original.left(cut) + QByteArray(64, '\0') + original.mid(cut), "bajty zerowe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("zly.csv", c.bytes);
        QString message;
        EXPECT_EQ(files.LoadDefinitionsFile("zly.csv", &message), DefinitionsFiles::Failed);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.reason))) << message.toStdString();
        EXPECT_EQ(files.DefinitionsFileName(), good);
        EXPECT_EQ(allCells(), cells);
    }
    // The remembered name is still that of the good file. Saving now and loading it again shows
    // that neither the table nor the file was damaged by the refused loads.
    EXPECT_TRUE(files.SaveDefinitions());
    EXPECT_EQ(LoadDefinitionsCsv(table, good).ok, true);
    EXPECT_EQ(table.rowCount(), cells.size()) << "Zapisz wrote the good table to the good file";
}

TEST_F(DefinitionsFilesTest, AQuoteLeftOpenSwallowsNoRowAndIsReported)
{
    writeFile("q.csv", "t    id;t    obiekt nadrzędny;t    opis\r\n;;\r\n"
                       "_default_attr;;Domyślne\r\n"
                       "A;_default_attr;\"Bez końca\r\n"
                       "B;_default_attr;Drugi\r\n"
                       "C;_default_attr;\"Trzeci\"\r\n");
    QString message;
    ASSERT_EQ(files.LoadDefinitionsFile("q.csv", &message), DefinitionsFiles::Loaded);
    // The open quote ends with its line and stays in the cell as an ordinary character, so "B" is
    // still a row of its own. The properly closed quotes around "Trzeci" are removed.
    EXPECT_EQ(childrenOf(DefaultAttrId),
              QStringList({"A|\"Bez końca|", "B|Drugi|", "C|Trzeci|"}));
    // Lines count from 1 with the header and the widths line included: header 1, widths 2, root 3,
    // "A" 4.
    EXPECT_TRUE(message.contains("wierszu 4")) << message.toStdString();
}

TEST_F(DefinitionsFilesTest, SaveAfterImportAsksForTheNewFileAndBeforeReplacingIt)
{
    copyFixture("KODY.DDD");
    ASSERT_EQ(files.LoadDefinitionsFile("KODY.DDD"), DefinitionsFiles::Loaded);
    // An import leaves no CSV name behind, and that is why the save below has to ask.
    EXPECT_TRUE(files.DefinitionsFileName().isEmpty());
    const QString target = dir.filePath("mapa500.csv");

    // Answers are queued before the call that opens the dialog and are used in the order of the
    // dialogs. No to the first question ends the save before anything is written.
    dialogs.answerMessage(mrNo);
    EXPECT_FALSE(files.SaveDefinitions());
    EXPECT_FALSE(QFile::exists(target));
    const MessageRequest* asked = dialogs.last<MessageRequest>();
    ASSERT_TRUE(asked);
    EXPECT_TRUE(asked->text.startsWith("Aby zapisać zmiany musi zostać utworzony nowy plik"));
    EXPECT_TRUE(asked->text.contains("\rOryginalna baza definicji z pliku baza.mdb nie będzie"));

    writeFile("mapa500.csv", "stary plik");
    // Yes agrees to a new file; the second question comes up only because that file already exists
    // by now.
    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrNo); // do not replace the existing file
    EXPECT_FALSE(files.SaveDefinitions());
    EXPECT_EQ(Sandbox::readFile(target), QByteArray("stary plik"));
    // The host learns the new name only after a successful save, so a refused replacement changes
    // nothing there.
    EXPECT_EQ(host.objDefFile, "baza.mdb");

    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrYes);
    EXPECT_TRUE(files.SaveDefinitions());
    EXPECT_EQ(files.DefinitionsFileName(), target);
    EXPECT_EQ(host.objDefFile, "mapa500.csv");
    EXPECT_TRUE(dialogs.problems().isEmpty());

    // From now on "Zapisz" writes there without asking.
    EXPECT_TRUE(files.SaveDefinitions());
    // Loading the written file shows that the imported table went out complete, with the three
    // elements of "BUD01".
    EXPECT_EQ(files.LoadDefinitionsFile("mapa500.csv"), DefinitionsFiles::Loaded);
    EXPECT_EQ(childrenOf("BUD01").size(), 3);
    EXPECT_TRUE(dialogs.problems().isEmpty());
}

TEST_F(DefinitionsFilesTest, SaveFailureIsShownAndKeepsTheName)
{
    copyFixture("mapa500.csv");
    ASSERT_EQ(files.LoadDefinitionsFile("mapa500.csv"), DefinitionsFiles::Loaded);
    const QString path = files.DefinitionsFileName();
    const QByteArray original = Sandbox::readFile(path);
    // The file's folder disappears: the file cannot be written and nothing is half-written.
    ASSERT_TRUE(QFile::remove(path));
    // rmdir removes only an empty folder. The template copied in SetUp normally still lies there,
    // and then removeRecursively does the work.
    ASSERT_TRUE(QDir().rmdir(dir.path()) || QDir(dir.path()).removeRecursively());
    // Only the error message needs an answer: the name is known, so the save asks nothing
    // beforehand.
    dialogs.answerMessage(mrOk);
    EXPECT_FALSE(files.SaveDefinitions());
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->type, MsgDlgType::Error);
    // The name outlives the failure, so a later save still has its target.
    EXPECT_EQ(files.DefinitionsFileName(), path);
    EXPECT_TRUE(dialogs.problems().isEmpty());
    EXPECT_FALSE(original.isEmpty());
}

TEST(KeyinSettings, ExtractKeyinSetting)
{
    // The text is a list parted by ";", and a key is followed by "=" or, as with "place", by a
    // space. Taking "co" out of "lv=12;co=3;place smartline" gives the value 3 and joins the rest
    // as "lv=12;place smartline", without a doubled separator. A key that is not found leaves the
    // value empty and the rest equal to the whole text.
    struct Case
    {
        const char* text;
        const char* key;
        bool found;
        const char* value;
        const char* rest;
    } cases[] = {
        {"lv=12;co=3;place smartline", "lv", true, "12", "co=3;place smartline"},
        {"lv=12;co=3;place smartline", "co", true, "3", "lv=12;place smartline"},
        {"lv=12;co=3;place smartline", "place", true, "smartline", "lv=12;co=3"},
        {"LV=Mury;co=3", "lv", true, "Mury", "co=3"}, // key in any case, value kept
        {"place dialogtext below", "place", true, "dialogtext below", ""},
        {"clv=1;lv=2", "lv", true, "2", "clv=1"}, // a whole key only
        {"co=3", "lv", false, "", "co=3"},
        {"", "lv", false, "", ""},
    };
    for (const Case& c : cases) {
        QString value;
        QString rest;
        EXPECT_EQ(ExtractKeyinSetting(c.text, c.key, value, rest), c.found) << c.text;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.text << " " << c.key;
        EXPECT_EQ(rest, QString::fromUtf8(c.rest)) << c.text << " " << c.key;
    }
}

TEST(KeyinSettings, WeightFromPenWidth)
{
    // The six known widths map to 0 to 5. An empty or unknown width such as 20 also gives 0, so
    // the result cannot be told from that of "15".
    const std::pair<const char*, int> widths[] = {{"15", 0}, {"18", 1}, {"25", 2}, {"35", 3},
                                                  {"50", 4}, {"70", 5}, {"", 0},   {"20", 0}};
    for (const auto& [width, weight] : widths)
        EXPECT_EQ(WeightFromPenWidth(width), weight) << width;
}

TEST_F(DefinitionsFilesTest, SbmMenuIsAppendedToTheTable)
{
    loadFixture();
    // Also the number of the first row the import will add, since the menu goes after the existing
    // rows.
    const int before = table.rowCount();
    copyFixture("menu.sbm");
    ASSERT_EQ(files.LoadDefinitionsFile("menu.sbm"), DefinitionsFiles::Loaded);
    EXPECT_TRUE(files.DefinitionsFileName().isEmpty());
    EXPECT_EQ(table.rowId(3), "BUD"); // the table was kept

    // The first four children of the root are the fixture's own categories; the menu adds two
    // behind them.
    EXPECT_EQ(childrenOf(DefaultAttrId).mid(4), QStringList({"bud|Budynki|", "uzb|Sieci|"}));
    EXPECT_EQ(childrenOf("bud"), QStringList({"|Budynek|Line", "|Opis budynku|Text",
                                              "|Drzewo|Symbol", "|Linia punktów|Line"}));
    // The two new categories take this row and the next, so the elements begin at house + 2. Four
    // of them belong to "bud" and the one at house + 6 to "uzb", which makes the seven rows
    // counted at the end.
    const int house = before;
    EXPECT_EQ(table.RawCell("opis", house + 2), "Budynek");
    struct Expect
    {
        int row;
        const char* column;
        const char* value;
    } cells[] = {
        {house + 2, "warstwa", "12"},
        {house + 2, "kolor", "3"},
        {house + 2, "komenda użytkownika", ""},
        {house + 3, "warstwa", "13"},
        {house + 3, "wys. tekstu", "2.5"},
        {house + 3, "wys./szer. tekstu", "1"},
        {house + 3, "font", "1"},
        {house + 3, "inne atrybuty", "3"},
        {house + 3, "menu kolor", "32768"}, // colour 3 of the menu
        {house + 4, "nazwa symbolu", "DRZEWO"},
        {house + 4, "komenda użytkownika", ""},
        {house + 5, "warstwa", "21"},
        {house + 5, "nr grubości linii", "2"},
        {house + 5, "komenda użytkownika", ""},
        {house + 6, "typ", "User"}, // under a sub-menu, no placement it knows
        {house + 6, "styl linii", "2"},
        {house + 6, "obiekt nadrzędny", "uzb"},
    };
    for (const Expect& e : cells)
        EXPECT_EQ(table.RawCell(QString::fromUtf8(e.column), e.row), QString::fromUtf8(e.value))
            << e.row << " " << e.column;
    EXPECT_EQ(table.rowCount(), before + 7);
}

TEST_F(DefinitionsFilesTest, KodyDddBecomesCategoriesObjectsAndElements)
{
    copyFixture("KODY.DDD");
    ASSERT_EQ(files.LoadDefinitionsFile("KODY.DDD"), DefinitionsFiles::Loaded);
    // The categories are numbered from 0 in the order of the list, and these numbers serve as
    // their ids.
    EXPECT_EQ(childrenOf(DefaultAttrId), QStringList({"0|Budynki|", "1|Rzeźba|"}));
    EXPECT_EQ(childrenOf("0"),
              QStringList({"BUD01|Budynek mieszkalny|", "BUD02|Budynek gospodarczy|"}));
    EXPECT_EQ(childrenOf("BUD01"),
              QStringList({"|Obrys budynku|Shape", "|Numer budynku|Text", "|Znak budynku|Symbol"}));
    EXPECT_EQ(childrenOf("SKAR"), QStringList({"|Linia skarpy|Spline"})); // key 2 missing
    // The elements directly follow their object. Offsets 0 to 2 are those of "BUD01", offset 3 is
    // the object row "BUD02", and offset 4 is its element. Values with ";" hold one entry per
    // scale.
    const int outline = table.FindDefinitionRow("BUD01") + 1;
    struct Expect
    {
        int offset;
        const char* column;
        const char* value;
    } cells[] = {
        {0, "nr grubości linii", "3;3;2;2"},
        {0, "styl linii", "l3_5;l3_1;l3_2;l3_50"},
        {0, "kod", "BUD"},
        {1, "wys. tekstu", "2.50;3.00;3.50;4.00"},
        {1, "atrybuty tekstu", "I"},
        {1, "domyślny tekst", "nr"},
        {2, "nazwa symbolu", "BUDZN"},
        {2, "nr grubości linii", "1;1;1;1"},
        {4, "nr grubości linii", "4;4;5;0"}, // BUD02: 20 is no pen width
        {4, "styl linii", "l2_5;l2_1;l2_2;l2_50"},
    };
    for (const Expect& e : cells)
        EXPECT_EQ(table.RawCell(QString::fromUtf8(e.column), outline + e.offset),
                  QString::fromUtf8(e.value))
            << e.offset << " " << e.column;
    const int slope = table.FindDefinitionRow("SKAR") + 1;
    EXPECT_EQ(table.RawCell("komenda użytkownika", slope), "$SKARPA");
    // A width that is missing or unknown for a scale gives 0 at its place, so the other values
    // keep their positions.
    EXPECT_EQ(table.RawCell("nr grubości linii", slope), "0;1;0;0");
    // The slope is the last row, so nothing was added behind it.
    EXPECT_EQ(table.rowCount(), slope + 1);
}

// Bytes that no reader of a menu or a code list can take, the same on every run.
QByteArray randomBytes(int size, quint32 seed)
{
    // The seed fixes the sequence, so a failure can be repeated.
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    // The bound is exclusive, giving 0 to 255. The bytes therefore include zeros and line breaks,
    // which a caller that wants a single line has to replace.
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// A file picked by mistake is no table: the load says so in Polish, and the table that was
// loaded stays with its file, so that "Zapisz" cannot write the empty template over it.
TEST_F(DefinitionsFilesTest, AFileThatIsNoCodeListOrMenuIsRefusedAndTheTableStays)
{
    copyFixture("mapa500.csv");
    ASSERT_EQ(files.LoadDefinitionsFile("mapa500.csv"), DefinitionsFiles::Loaded);
    const QString good = files.DefinitionsFileName();
    const QList<QStringList> cells = allCells();

    // The file name matters as much as the bytes, since it decides which reader gets them.
    struct Case
    {
        const char* name;
        const char* file;
        QByteArray bytes;
        const char* told;
    };
    // The last case has a line in the form of a menu item, yet one such line does not make the
    // file a menu.
    const Case cases[] = {
        {"empty code list", "KODY.DDD", "", "nie jest listą kodów"},
        {"a line of text", "KODY.DDD", "Lista kodów mapy zasadniczej\r\n", "nie jest listą kodów"},
        {"sections without an object", "KODY.DDD", "[Ogólne]\r\nWersja=2\r\n",
         "nie jest listą kodów"},
        {"random code list", "KODY.DDD", randomBytes(5000, 89), "nie jest listą kodów"},
        {"random menu", "losowe.sbm", randomBytes(200000, 89), "nie jest menu"},
        {"text as a menu", "notatka.sbm", "'Budynek',lv=12;place smartline\r\n", "nie jest menu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(c.file, c.bytes);
        QString message;
        EXPECT_EQ(files.LoadDefinitionsFile(c.file, &message), DefinitionsFiles::Failed);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.told))) << message.toStdString();
        EXPECT_EQ(files.DefinitionsFileName(), good);
        // The whole grid is compared because an import that started filling the table before
        // refusing the file would leave traces.
        EXPECT_EQ(allCells(), cells);
    }
}

// A real menu with lines damaged on the way is read, and the lines passed over are counted.
TEST_F(DefinitionsFilesTest, UnreadableLinesOfAMenuAreCounted)
{
    loadFixture();
    const int before = table.rowCount();
    QByteArray menu = Sandbox::readFile(fixturePath("menu.sbm"));
    // Puts control characters into the caption and drops the placement, so this item can no longer
    // be read.
    menu.replace("'Drzewo',ac=DRZEWO;lv=20;place cell", "'Drz\x01\x02wo',ac=DRZEWO;lv=20");
    menu.append(randomBytes(300, 7).replace('\n', ' ').replace('\r', ' ').prepend("\r\n"));
    writeFile("uszkodzone.sbm", menu);
    QString message;
    ASSERT_EQ(files.LoadDefinitionsFile("uszkodzone.sbm", &message), DefinitionsFiles::Loaded);
    EXPECT_TRUE(message.contains("Pominięto wiersze menu")) << message.toStdString();
    EXPECT_TRUE(message.contains(": 2 (pierwszy to wiersz 9)")) << message.toStdString();
    EXPECT_EQ(childrenOf("bud"),
              QStringList({"|Budynek|Line", "|Opis budynku|Text", "|Linia punktów|Line"}));
    // One row fewer than the undamaged menu adds, because "Drzewo" is passed over.
    EXPECT_EQ(table.rowCount(), before + 6);
}

// Lines ended by CR alone, as some editors save them, are lines as well.
TEST_F(DefinitionsFilesTest, AMenuWithCarriageReturnsAloneIsReadLineByLine)
{
    loadFixture();
    const int before = table.rowCount();
    QByteArray menu = Sandbox::readFile(fixturePath("menu.sbm"));
    // No "\n" may remain, or the reader could still part the lines by it.
    menu.replace("\r\n", "\r");
    writeFile("mac.sbm", menu);
    QString message;
    ASSERT_EQ(files.LoadDefinitionsFile("mac.sbm", &message), DefinitionsFiles::Loaded);
    // A message would mean that lines were passed over; the rows below are the same as from the
    // unchanged menu.
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    EXPECT_EQ(childrenOf("bud"), QStringList({"|Budynek|Line", "|Opis budynku|Text",
                                              "|Drzewo|Symbol", "|Linia punktów|Line"}));
    EXPECT_EQ(table.rowCount(), before + 7);
}

TEST_F(DefinitionsFilesTest, MdbImportThroughTheTableSource)
{
    // Shared, because the test changes the source after it has been handed to the factory.
    auto source = std::make_shared<FakeTableSource>();
    // The spaces around the name and the file are trimmed on import.
    source->categories = {{"1", " Budynki ", " bud.dgn "}, {"2", "Drogi", ""}};
    // The numbers "101" and "101.0" fall under one object, whose id is the category and the number
    // joined, "1_101". Captions are made from the joined words: "BudynekMieszkalny_opis" becomes
    // "Budynek mieszkalny-opis".
    source->objects = {
        objectRecord("1", "101", "BudynekMieszkalny", "place lstring"),
        objectRecord("1", "101.0", "BudynekMieszkalny_opis", "place text;", "2", "1,5"),
        objectRecord("1", "818", "SkarpaUmocniona", " place cell "),
        objectRecord("2", "5", "JezdniaDrogi", "lv=3;place smartline"),
    };
    // The import asks for a source it owns alone, while the test wants to keep its own. The
    // wrapper is the owned object and passes every call on to the shared one.
    files.setTableSourceFactory([source](const QString&) {
        struct Shared : DefinitionTableSource
        {
            std::shared_ptr<FakeTableSource> s;
            bool open() override { return s->open(); }
            QList<QStringList> categoryRecords() override { return s->categoryRecords(); }
            QList<QStringList> objectRecords(const QString& id) override
            {
                return s->objectRecords(id);
            }
        };
        auto shared = std::make_unique<Shared>();
        shared->s = source;
        return std::unique_ptr<DefinitionTableSource>(std::move(shared));
    });
    // An empty file will do, as the records come from the factory and the name only selects the
    // import.
    writeFile("baza.mdb", "");
    ASSERT_EQ(files.LoadDefinitionsFile("baza.mdb"), DefinitionsFiles::Loaded);
    EXPECT_EQ(childrenOf(DefaultAttrId), QStringList({"1|Budynki|", "2|Drogi|"}));
    EXPECT_EQ(table.RawCell("plik", 3), "bud.dgn");
    EXPECT_EQ(childrenOf("1"),
              QStringList({"1_101|Budynek mieszkalny|", "1_818|Skarpa umocniona|"}));
    EXPECT_EQ(childrenOf("1_101"),
              QStringList({"|Budynek mieszkalny|Line", "|Budynek mieszkalny-opis|Text"}));
    EXPECT_EQ(childrenOf("1_818"), QStringList({"|Skarpa umocniona|Symbol"}));
    EXPECT_EQ(childrenOf("2_5"), QStringList({"|Jezdnia drogi|Line"}));

    // The object row is followed by its two elements, so the text is two rows below.
    const int text = table.FindDefinitionRow("1_101") + 2;
    // Width 1,5 divided by height 2 gives 0,75, written with a decimal comma.
    EXPECT_EQ(table.RawCell("wys./szer. tekstu", text), "0,75");
    // A plain placement such as "place text;" is expressed by the type and is not kept as a
    // command. The road's "lv=3;place smartline" also carries a setting and is kept whole.
    EXPECT_EQ(table.RawCell("komenda użytkownika", text), "");
    EXPECT_EQ(table.RawCell("styl linii", text), ""); // 99: none
    EXPECT_EQ(table.RawCell("warstwa", text), "5");
    EXPECT_EQ(table.RawCell("nazwa symbolu", text), "CELL1");
    const int slope = table.FindDefinitionRow("1_818") + 1;
    // This command takes the place of the record's own "place cell", while the type is still
    // Symbol.
    EXPECT_EQ(table.RawCell("komenda użytkownika", slope), "$SKARPA");
    EXPECT_EQ(table.RawCell("kod", slope), "818");
    const int road = table.FindDefinitionRow("2_5") + 1;
    EXPECT_EQ(table.RawCell("komenda użytkownika", road), "lv=3;place smartline");

    // Reaches the next load through the shared pointer, without setting a new factory.
    source->opens = false;
    const int imported = table.rowCount();
    QString message;
    EXPECT_EQ(files.LoadDefinitionsFile("baza.mdb", &message), DefinitionsFiles::Failed);
    EXPECT_EQ(message, "Nie można odczytać tabeli");
    EXPECT_EQ(table.rowCount(), imported); // nothing imported: the table stays as it was
}

TEST_F(DefinitionsFilesTest, LibmdbRefusesWhatIsNoDatabase)
{
    const QString path = writeFile("zla.mdb", "to nie jest baza danych");
    // A source is returned even for a file that is no database or does not exist; the failure
    // shows only when it is opened.
    EXPECT_FALSE(OpenMdbTableSource(path)->open());
    EXPECT_FALSE(OpenMdbTableSource(dir.filePath("brak.mdb"))->open());
}

TEST_F(DefinitionsFilesTest, ImportCommandAsksForTheFileAndShowsAFailure)
{
    loadFixture();
    const QString menu = copyFixture("menu.sbm");
    // The file to pick is queued before the command, which opens the dialog itself.
    dialogs.answerFile({menu});
    files.ImportDefinitions();
    const FileDialogRequest* request = dialogs.last<FileDialogRequest>();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->filter, "SBM|*.sbm|DDD|*.ddd|MDB|*.mdb|CSV|*.csv");
    EXPECT_EQ(childrenOf("bud").size(), 4);

    // The chosen file does not exist, so the load fails and the error message needs an answer of
    // its own.
    dialogs.answerFile({dir.filePath("brak.ddd")});
    dialogs.answerMessage(mrOk);
    files.ImportDefinitions();
    ASSERT_TRUE(dialogs.last<MessageRequest>());
    EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);

    // Cancelling ends the command quietly, so no answer to a message is queued.
    dialogs.cancelFile();
    files.ImportDefinitions();
    EXPECT_TRUE(dialogs.problems().isEmpty());
}

} // namespace
