/*
 * Converts the text of a form into rows for the template's tables in two passes over its records.
 * The first pass finds the largest working field, whose lower-left corner becomes the origin; the
 * second writes lines and texts relative to it. Two passes are needed because the field may stand
 * after the records that are measured from it.
 */
#include "tools/frames/frmform.h"

#include "common/numbers.h"
#include "common/tokenizer.h"
#include "model/linewidthweight.h"

#include <QRegularExpression>

namespace {

struct FrmRecord
{
    // A short record is no error here: fields.value gives an empty string for a field that is not
    // there.
    QStringList fields; // field 1 is fields[0]
    double number(int field) const { return StrToFloatTolerant(fields.value(field - 1)); }
    double area() const { return (number(4) - number(2)) * (number(5) - number(3)); }
};

std::vector<FrmRecord> frmRecords(const QString& text)
{
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    std::vector<FrmRecord> records;
    for (const QString& line : text.split(lineEnd)) {
        FrmRecord record{Tokenize(line, 0, 1000)};
        if (!record.fields.isEmpty())
            records.push_back(std::move(record));
    }
    return records;
}

// The code itself is the index, so slot 0 just fills the table; a code outside 1 to 7, or one that
// is no number, gives "0".
QString frmColour(const QString& code)
{
    static const char* const colours[] = {"0", "0", "0", "4", "3", "2", "9", "1"};
    bool ok = false;
    const int n = code.toInt(&ok);
    return QString::fromLatin1(ok && n >= 1 && n <= 7 ? colours[n] : "0");
}

// The form's justification digits; none gives the upper right.
QString frmJustification(const QString& code)
{
    static const char* const justifications[] = {"LD", "LG", "SG", "LS", "SS", "PS", "LD", "SD", "PD"};
    bool ok = false;
    const int n = code.toInt(&ok);
    return QString::fromLatin1(ok && n >= 1 && n <= 8 ? justifications[n] : "LD");
}

QString mm(double value)
{
    return FloatToStrDec(1, value);
}

} // namespace

FrmForm ReadFrmForm(const QString& text, double bottomMm, double leftMm)
{
    const std::vector<FrmRecord> records = frmRecords(text);
    FrmForm form;
    const FrmRecord* largest = nullptr;
    for (const FrmRecord& record : records) {
        // Of two fields with the same area the first stays.
        if (record.fields[0] == u"POLE_ROBOCZE" && (!largest || record.area() > largest->area()))
            largest = &record;
    }
    if (largest && largest->area() > 0) {
        form.area = FrmMapArea{largest->number(2), largest->number(3),
                               largest->number(4) - largest->number(2),
                               largest->number(5) - largest->number(3)};
        bottomMm = form.area->bottom;
        leftMm = form.area->left;
    }
    // The margins are captured by reference and already hold the field's corner. With margins 65
    // and 20 the point (165, 120) becomes (100, 100).
    const auto line = [&](double x1, double y1, double x2, double y2, const QString& weight,
                          const QString& colour, const QString& style) {
        form.lines.push_back({mm(x1 - bottomMm), mm(y1 - leftMm), mm(x2 - bottomMm),
                              mm(y2 - leftMm), QString(), weight, colour, style});
    };
    for (const FrmRecord& record : records) {
        const QString& keyword = record.fields[0];
        const double x1 = record.number(2), y1 = record.number(3);
        const double x2 = record.number(4), y2 = record.number(5);
        if (keyword == u"POLE_ROBOCZE" && record.area() > 0) {
            const QString zero = QStringLiteral("0");
            line(x1, y1, x2, y1, zero, {}, {});
            line(x1, y2, x2, y2, zero, {}, {});
            line(x1, y1, x1, y2, zero, {}, {});
            line(x2, y1, x2, y2, zero, {}, {});
        } else if (keyword == u"LINIA") {
            line(x1, y1, x2, y2, QString::number(LineWidthToWeight(record.number(8))),
                 frmColour(record.fields.value(5)), record.fields.value(6));
        } else if (keyword == u"TEKST") {
            // The words were split at the blanks like the rest of the record, so field 10 and what
            // follows are joined again with single blanks.
            const QString words = record.fields.mid(9).join(u' ');
            const QString justification = frmJustification(record.fields.value(5));
            // The record gives a box, the table needs one point: the second letter picks X and the
            // first picks Y. "SG" gives x2 and the middle of y1 and y2.
            const double x = justification[1] == u'D'   ? x1
                             : justification[1] == u'G' ? x2
                                                        : (x1 + x2) / 2;
            const double y = justification[0] == u'L'   ? y1
                             : justification[0] == u'P' ? y2
                                                        : (y1 + y2) / 2;
            const QString height = record.fields.value(8);
            const double heightMm = record.number(9);
            // The cells follow the columns of the texts table. A height of 5 mm gives a character
            // width of 3.65 mm before rounding to one decimal and a line width of 0.5 mm.
            form.texts.push_back({words.isEmpty() ? QStringLiteral("XXXX") : words,
                                  mm(x - bottomMm), mm(y - leftMm), QStringLiteral("LD"), height,
                                  mm(heightMm * 0.73), justification, QString(), QString(),
                                  QString::number(LineWidthToWeight(heightMm * 0.1)),
                                  frmColour(record.fields.value(6)), QString()});
        }
    }
    return form;
}
