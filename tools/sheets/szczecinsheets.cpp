// Sheets of the Szczecin local system: "NN-c" at 1:10 000 (row NN from 5 to 12, column "1",
// "01", "02" or "03"), then a quarter letter A to D (1:5000) with an optional "-m" of its
// hundred parts (1:500), or a Roman numeral of its twenty-five parts (1:2000) with an
// optional quarter letter a to d (1:1000).

#include "tools/sheets/sheetdivision.h"
#include "tools/sheets/sheetsystems.h"

#include <QStringList>

namespace {

// The numeral's number from 1 to 25, or 0 when it is not in the list, since indexOf then gives -1.
int romanPart(const QString& numeral)
{
    static const QStringList numerals = [] {
        QStringList list;
        const char* tens[] = {"", "X", "XX"};
        const char* units[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
        // 14 is made of "X" and "IV". Starting at 1 keeps an empty numeral out of the list.
        for (int n = 1; n <= 25; ++n)
            list.append(QString::fromLatin1(tens[n / 10]) + QString::fromLatin1(units[n % 10]));
        return list;
    }();
    return int(numerals.indexOf(numeral)) + 1;
}

} // namespace

// Reads from the left, narrowing a local sheet step by step. Until row and column are accepted a
// mismatch is NotOfSystem; after that the form is taken as this system's, and a bad remainder is
// Invalid.
SheetReading ReadSzczecinSheet(const QString& name, MapSheet& sheet)
{
    const qsizetype dash = name.indexOf(u'-');
    if (dash != 1 && dash != 2)
        return SheetReading::NotOfSystem;
    const std::optional<int> row = SheetField(name.left(dash), 5, 12);
    const QString rest = name.mid(dash + 1);
    // Without a blank this is -1 and the name is a plain 1:10 000 sheet; otherwise its place
    // limits the column to one or two characters.
    const qsizetype blank = rest.indexOf(u' ');
    if (!row || rest.isEmpty() || (blank >= 0 && blank != 1 && blank != 2))
        return SheetReading::NotOfSystem;
    const QString column = blank < 0 ? rest : rest.left(blank);
    double y = 0;
    // Column "1" starts at 100 000, and "01" to "03" step west from it: "01" at 92 000, "03" at 76
    // 000. The length check refuses a bare "2" or "3".
    if (column == u"1")
        y = 100'000;
    else if (const std::optional<int> b = SheetField(column, 1, 3); b && column.size() == 2)
        y = 100'000 - *b * 8000.0;
    else
        return SheetReading::NotOfSystem;
    // Row 5 has its lower edge at X 20 000.
    MapSheet read{(*row - 1) * 5000.0, y, 5000, 8000, 10000, QStringLiteral("lokalny Szczecin")};
    const QString part = blank < 0 ? QString() : rest.mid(blank + 1);
    if (!part.isEmpty() && QStringLiteral("ABCD").contains(part[0])) {
        TakeQuarter(read, part[0].unicode() - u'A' + 1);
        read.Scale = 5000;
        if (part.size() > 1) {
            const std::optional<int> m = SheetField(part.mid(2), 1, 100);
            // The number needs at least two characters, so "A-07" is read and "A-7" is not. The
            // test of m must come before it is dereferenced.
            if (part[1] != u'-' || !m || part.size() < 4 || !TakeGridPart(read, 10, *m))
                return SheetReading::Invalid;
            read.Scale = 500;
        }
    } else if (!part.isEmpty()) {
        const qsizetype space = part.indexOf(u' ');
        const int n = romanPart(space < 0 ? part : part.left(space));
        if (n == 0)
            return SheetReading::Invalid;
        TakeTwentyFifth(read, n);
        read.Scale = 2000;
        if (space >= 0) {
            const QString letter = part.mid(space + 1);
            if (letter.size() != 1 || !QStringLiteral("abcd").contains(letter[0]))
                return SheetReading::Invalid;
            TakeQuarter(read, letter[0].unicode() - u'a' + 1);
            read.Scale = 1000;
        }
    } else if (blank >= 0) {
        // A blank after the column with nothing behind it.
        return SheetReading::Invalid;
    }
    // The caller's sheet is written only here, so a refused name leaves it as it was.
    sheet = read;
    return SheetReading::Read;
}
