/*
 * Checks how TOvGridModel reads and writes delimited text files, mostly by putting a small file in
 * a Sandbox, reading it and comparing whole rows. The reader works out the separator, quoting and
 * encoding from the file itself, and the writer has to produce text from which the same cells come
 * back. Outcomes arrive as a GridFileStatus whose message can also carry a note when reading
 * succeeded. The grid remembers the encoding of its last read and uses it for the next write, so
 * the order of calls on one grid matters.
 */
#include "common/ovgridmodel.h"

#include "platform/codepage.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// Every row as its cells joined by "¦".
QStringList rows(const TOvGridModel& grid, int firstRow = 0)
{
    // Joining with a character that the files do not use keeps empty cells visible: "a¦¦c" is
    // three cells with an empty middle one.
    QStringList list;
    for (int row = firstRow; row < grid.rowCount(); ++row)
        list.append(grid.rowCells(row).join(u'¦'));
    return list;
}

} // namespace

TEST(OvGridCsv, LinesAreSplitIntoCells)
{
    struct Case
    {
        const char* name;
        const char* file;
        QStringList rows;
    };
    // A quote opens a quoted field only at the field's start, and only if it is closed; otherwise
    // it is text and the separators after it count again. Outside quotes "|" stands for ";" and a
    // lone "_" for an empty cell, while quoting keeps both literally. A tab in the first line
    // makes ";" plain text. CR LF, LF and CR all end a line, and the first line sets the number of
    // columns: after "a;b" the line "c;d;e;f" keeps only c and d.
    const Case cases[] = {
        {"empty fields", "a;;c\r\n;b;\r\n", {"a¦¦c", "¦b¦"}},
        {"a quoted separator stays in its field", "a;\"b;c\";d", {"a¦b;c¦d"}},
        {"a comma in quotes", "a;\"b,c\";d", {"a¦b,c¦d"}},
        {"a decimal comma beside a quoted text",
         "x;y;z\r\n1,5;\"opis\";2,25",
         {"x¦y¦z", "1,5¦opis¦2,25"}},
        {"doubled quotes", "\"say \"\"hi\"\"\";b", {"say \"hi\"¦b"}},
        {"a quote inside a field is text", "12\" rura;b", {"12\" rura¦b"}},
        {"a quoted line break", "a;\"l1\r\nl2\";c\r\nd;e;f", {"a¦l1\r\nl2¦c", "d¦e¦f"}},
        {"an unclosed quote is text", "a;\"b;c\r\nd;e;f", {"a¦\"b¦c", "d¦e¦f"}},
        {"| stands for ;", "x|y;z", {"x;y¦z"}},
        {"a quoted | stays", "\"x|y\";z", {"x|y¦z"}},
        {"_ is an empty cell", "_;b\r\n\"_\";c", {"¦b", "_¦c"}},
        {"tab file", "a\tb;c\r\nd\t\"e\tf\"", {"a¦b;c", "d¦e\tf"}},
        {"extra fields are dropped", "a;b\r\nc;d;e;f", {"a¦b", "c¦d"}},
        {"missing fields are empty", "a;b;c\r\nd", {"a¦b¦c", "d¦¦"}},
        {"empty lines fill no row", "\r\na;b\n\nc;d\r", {"a¦b", "c¦d"}},
        {"comma file with quotes", "\"n\",\"v\"\r\n\"r, s\",t\r\np,q", {"n¦v", "r, s¦t", "p¦q"}},
        {"comma file whose first line has no quote", "A,B,C\r\n1,\"2,5\",x", {"A¦B¦C", "1¦2,5¦x"}},
        {"one column with a comma in its title keeps decimal commas",
         "t    Nazwa, opis\r\n1,5\r\nx\r\ny",
         {"t    Nazwa, opis", "1,5", "x", "y"}},
        {"an unclosed quote swallows no lines",
         "a;\"b;c\r\nd;e;f\r\ng;\"h\";i",
         {"a¦\"b¦c", "d¦e¦f", "g¦h¦i"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const QString path = sandbox.writeFile("t.csv", c.file);
        // Starts larger than the files need, so a read that failed to shrink the grid would show
        // in the row count.
        TOvGridModel grid(7, 9);
        const GridFileStatus status = grid.ReadCSV(path);
        EXPECT_TRUE(status.ok) << status.message.toStdString();
        // A grid keeps at least two rows, so a file of one line leaves an empty second row; only
        // as many rows as the case lists are compared.
        EXPECT_EQ(rows(grid).mid(0, c.rows.size()), c.rows);
        EXPECT_EQ(grid.rowCount(), std::max<int>(2, c.rows.size()));
    }
}

TEST(OvGridCsv, WhatCouldNotBeReadAsItStandsIsReported)
{
    struct Case
    {
        const char* name;
        const char* file;
        const char* note; // empty: nothing to report
    };
    // In the first case row 3 has four fields for two columns, so g and h are lost: two fields,
    // the first of them in row 3. Extra fields that are empty lose nothing and are not reported.
    const Case cases[] = {
        {"fields beyond the columns", "a;b\r\nc;d\r\ne;f;g;h", "liczba pól: 2, pierwsze w wierszu 3"},
        {"empty trailing fields are no loss", "a;b\r\nc;d;;\r\n", ""},
        {"comma file", "A,B,C\r\n1,\"2,5\",x", ""},
        {"a quote left open", "a;\"b;c\r\nd;e;f\r\ng;\"h\";i", "Cudzysłów w wierszu 1"},
        {"a quoted line break", "a;\"l1\r\nl2\";c\r\nd;e;f", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sandbox sandbox;
        const QString path = sandbox.writeFile("t.csv", c.file);
        TOvGridModel grid(7, 9);
        const GridFileStatus status = grid.ReadCSV(path);
        // Lost fields or an open quote do not make the read fail; the note is the only sign of
        // them.
        EXPECT_TRUE(status.ok);
        if (*c.note)
            EXPECT_TRUE(status.message.contains(QString::fromUtf8(c.note)))
                << status.message.toStdString();
        else
            EXPECT_TRUE(status.message.isEmpty()) << status.message.toStdString();
    }

    // NUL bytes make no text file: refused, the grid as it was.
    Sandbox sandbox;
    // The explicit length carries the data past the first NUL, where a length taken from the
    // string itself would stop after "c".
    const QString path = sandbox.writeFile("b.csv", QByteArray("a;b\r\nc\0d;e\r\n", 13));
    TOvGridModel grid(3, 3);
    grid.setCell(0, 1, "stare");
    const GridFileStatus status = grid.ReadCSV(path);
    EXPECT_FALSE(status.ok);
    EXPECT_FALSE(status.message.isEmpty());
    EXPECT_EQ(grid.cell(0, 1), "stare");
    EXPECT_EQ(grid.colCount(), 3);
}

TEST(OvGridCsv, HeaderAndDataAreReplacedOrAppendedAsAsked)
{
    Sandbox sandbox;
    const QString path = sandbox.writeFile("t.csv", "p;q\r\nr;s\r\n");
    // Rows 1 and 2 are filled and rows 3 and 4 empty, so appended lines should start at row 3. As
    // column 0 shows row numbers, the file's fields start in column 1.
    auto make = [] {
        auto grid = std::make_unique<TOvGridModel>(3, 5);
        grid->setNaglowek({"t    L.p.", "t    stara", "t    nowa"});
        grid->setRowCells(1, {"", "a", "b"});
        grid->setRowCells(2, {"", "c", "d"});
        grid->RowIndexDisplay = true;
        return grid;
    };

    auto grid = make();
    // The second argument says whether the file's first line is the header, the third whether its
    // data replaces the present rows or is added after them.
    ASSERT_TRUE(grid->ReadCSV2(path, false, true).ok);
    EXPECT_EQ(rows(*grid), QStringList({"t    L.p.¦t    stara¦t    nowa", "¦p¦q", "¦r¦s"}))
        << "the header stays, the file's lines replace the rows from row 1";

    grid = make();
    ASSERT_TRUE(grid->ReadCSV2(path, false, false).ok);
    EXPECT_EQ(rows(*grid, 1), QStringList({"¦a¦b", "¦c¦d", "¦p¦q", "¦r¦s"}))
        << "appended after the last filled row";

    grid = make();
    // With "p;q" taken as titles only "r;s" is left to append. It goes to row 3, and the empty row
    // 4 is dropped.
    ASSERT_TRUE(grid->ReadCSV2(path, true, false).ok);
    EXPECT_EQ(rows(*grid), QStringList({"¦p¦q", "¦a¦b", "¦c¦d", "¦r¦s"}))
        << "the first line is the header, the rest is appended";

    grid = make();
    // One field for two data columns: the missing one is left empty instead of narrowing the grid.
    const QString one = sandbox.writeFile("one.csv", "x\r\n");
    ASSERT_TRUE(grid->ReadCSV2(one, false, false).ok);
    EXPECT_EQ(grid->colCount(), 3) << "appending never drops a column of the data there";
    EXPECT_EQ(rows(*grid, 3), QStringList({"¦x¦"}));
}

TEST(OvGridCsv, WrittenTablesReadBackTheSame)
{
    TOvGridModel grid(6, 3);
    grid.setNaglowek({"t   lid", "f2z rcena", "t    opis;uwagi", "i    n", "t    x", "t    y"});
    grid.setRowCells(1, {"_default_attr", "1,5", "ma \"cudzysłów\"", "3", "_", "x;y"});
    // These cells would change if written carelessly: a line break would split the row, a bare "|"
    // would come back as ";", and a ";" would start a new cell.
    grid.setRowCells(2, {"wiersz\r\ndrugi", "", "a|b", "a;b|c", " spacja ", "tab\there"});
    grid.setColWidth(1, 120);

    Sandbox sandbox;
    const QString path = sandbox.root() + "/out.csv";
    ASSERT_TRUE(grid.WriteCSV(path, true, true).ok);

    TOvGridModel back;
    ASSERT_TRUE(back.ReadCSV(path).ok);
    EXPECT_EQ(rows(back), rows(grid));
    // Reading 1,5 back as 1,50 shows that "f2z" survived in the title, not just the stored text.
    EXPECT_EQ(back.DspStr(1, 1), "1,50") << "the format codes came back";

    const QByteArray text = Sandbox::readFile(path);
    EXPECT_TRUE(text.startsWith("t   lid;f2z rcena;t    opis|uwagi;"));
    // The comparison stops before the first Polish letter, whose bytes depend on the encoding of
    // the file.
    EXPECT_TRUE(text.contains("\r\n_default_attr;1,5;\"ma \"\"cudzys"))
        << "cells are written as they are, unquoted where that is safe";
    // A bare "_" would be read back as an empty cell, so it is quoted; the ";" in the last cell is
    // written as "|", which needs no quotes.
    EXPECT_TRUE(text.contains(";\"_\";x|y\r\n"));
}

// In code page 1250 "ÓŁ" is the bytes D3 A3, which also form one valid UTF-8 character, so a
// reader that merely tests for valid UTF-8 would turn two letters into one.
TEST(OvGridCsv, EveryWrittenTableReadsBackAsItWas)
{
    // A table of one column has no ";" in its lines, so the reader takes commas as separators;
    // upper-case pairs such as "ÓŁ" are code-page bytes that pass as UTF-8.
    const QList<QStringList> tables = {
        {"t    nazwisko", "Kowalski, Jan", "Nowak, Anna"},
        {"t    kierunek", QString::fromUtf8("PÓŁNOC 500"), QString::fromUtf8("PÓŻNIEJ")},
        // the first cell of the file begins with the character of a byte-order mark
        {QChar(0xFEFF) + QString("t    a;t    b"), QChar(0xFEFF) + QString("x;y")},
        {"t    a;t    b", "1,5;2,5", QString::fromUtf8("ÓŁ, x;y")},
    };
    Sandbox sandbox;
    const QString path = sandbox.root() + "/out.csv";
    for (const QStringList& table : tables) {
        SCOPED_TRACE(table.join(" / ").toStdString());
        // The first string of a table holds the titles and the others one row each; splitting at
        // ";" gives the cells, so a table without ";" has a single column.
        const QStringList header = table.first().split(u';');
        TOvGridModel grid(int(header.size()), int(table.size()));
        grid.setNaglowek(header);
        for (int row = 1; row < table.size(); ++row)
            grid.setRowCells(row, table[row].split(u';'));
        ASSERT_TRUE(grid.WriteCSV(path, true, true).ok);
        TOvGridModel back;
        ASSERT_TRUE(back.ReadCSV(path).ok);
        EXPECT_EQ(rows(back), rows(grid));
    }
    // The file is overwritten in every pass, so this looks at the last table.
    EXPECT_TRUE(Sandbox::readFile(path).contains("\r\n1,5;2,5\r\n"))
        << "with several columns a comma needs no quotes";
}

TEST(OvGridCsv, WritingWithoutCodesOrHeader)
{
    TOvGridModel grid(3, 2);
    grid.RowIndexDisplay = true;
    grid.setNaglowek({"t    L.p.", "t    stara", "abc"});
    grid.setRowCells(1, {"1", "a", ""});
    Sandbox sandbox;
    const QString path = sandbox.root() + "/out.csv";

    // Without codes "t    stara" becomes "stara", while "abc", too short to hold a code, is
    // written whole.
    ASSERT_TRUE(grid.WriteCSV(path, true, false).ok);
    EXPECT_EQ(Sandbox::readFile(path), "stara;abc\r\na;\r\n")
        << "titles lose their codes, column 0 holds row numbers and is left out";
    ASSERT_TRUE(grid.WriteCSV(path, false, false).ok);
    EXPECT_EQ(Sandbox::readFile(path), "a;\r\n");

    grid.setColCount(1);
    // The write is refused before the file is touched, so the contents from the previous call are
    // still there.
    const GridFileStatus status = grid.WriteCSV(path, true, true);
    EXPECT_FALSE(status.ok) << "only row numbers: nothing to write";
    EXPECT_EQ(Sandbox::readFile(path), "a;\r\n");
}

TEST(OvGridCsv, FailuresAreReportedAndChangeNothing)
{
    Sandbox sandbox;
    TOvGridModel grid(2, 2);
    grid.setRowCells(1, {"a", "b"});

    const QString missing = sandbox.root() + "/brak.csv";
    const GridFileStatus read = grid.ReadCSV(missing);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.message.contains(missing)) << read.message.toStdString();
    EXPECT_EQ(rows(grid, 1), QStringList({"a¦b"}));

    // A folder bearing the file's name makes the write fail wherever the test runs, without
    // relying on permissions.
    const QString folder = sandbox.root() + "/folder.csv";
    ASSERT_TRUE(QDir().mkpath(folder));
    const GridFileStatus written = grid.WriteCSV(folder, true, true);
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.message.contains(folder));
    EXPECT_FALSE(grid.WriteCSV(sandbox.root() + "/no/such/dir/x.csv", true, true).ok);
}

TEST(OvGridCsv, FilesAreWrittenInTheEncodingTheyWereReadIn)
{
    Sandbox sandbox;
    const QString polish = QString::fromUtf8("zażółć;gęślą");
    const QString cp1250 = sandbox.writeFile("cp.csv", platform::toCp1250(polish));
    const QString utf8 = sandbox.writeFile("u8.csv", polish.toUtf8());
    const QString out = sandbox.root() + "/out.csv";

    TOvGridModel grid;
    ASSERT_TRUE(grid.ReadCSV(cp1250).ok);
    EXPECT_EQ(grid.rowCells(0).join(u';'), polish);
    ASSERT_TRUE(grid.WriteCSV(out, true, true).ok);
    // A file of one line still gives two rows, so the output has a second line of two empty cells,
    // written as ";".
    EXPECT_EQ(Sandbox::readFile(out), platform::toCp1250(polish + "\r\n;\r\n"));

    // Reading into the same grid replaces the remembered encoding, and the next write follows the
    // newer file.
    ASSERT_TRUE(grid.ReadCSV(utf8).ok);
    ASSERT_TRUE(grid.WriteCSV(out, true, true).ok);
    EXPECT_EQ(Sandbox::readFile(out), (polish + "\r\n;\r\n").toUtf8());

    // This grid has read no file, and code page 1250 has no Cyrillic, so the writer must choose an
    // encoding that holds the text and that the reader recognises.
    TOvGridModel cyrillic(1, 2);
    cyrillic.setCell(0, 1, QString::fromUtf8("Жук"));
    ASSERT_TRUE(cyrillic.WriteCSV(out, true, true).ok);
    TOvGridModel back;
    ASSERT_TRUE(back.ReadCSV(out).ok);
    EXPECT_EQ(back.cell(0, 1), QString::fromUtf8("Жук"))
        << "a text the code page cannot hold is not lost";
}
