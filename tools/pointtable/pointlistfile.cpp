#include "tools/pointtable/pointlistfile.h"

#include "common/language.h"
#include "common/numbers.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"

#include <QStringList>
#include <QStringView>

#include <string>

namespace {

bool readNumber(QStringView field, double& value)
{
    QString text = field.toString();
    text.replace(u',', u'.');
    return TryStrToFloatDot(text, &value);
}

// A height of 1e20 or beyond is the mark of a missing one, however it was written.
double heightOf(double h)
{
    return h >= MissingValue / 10 ? MissingValue : h;
}

// Number, X, Y and optionally H and code at their places; false when X or Y is no number.
bool readFields(const QList<QStringView>& fields, const PointCallback& point)
{
    double x = 0.0, y = 0.0, h = MissingValue;
    if (fields.size() < 3)
        return false;
    if (!readNumber(fields[1], x) || !readNumber(fields[2], y))
        return false;
    if (fields.size() > 3 && readNumber(fields[3], h))
        h = heightOf(h);
    else
        h = MissingValue;
    point(fields[0].toString(), fields.size() > 4 ? fields[4].toString() : QString(), x, y, h);
    return true;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

// Our own files keep an empty number or code as an empty field between single blanks; other
// files align their columns with runs of blanks or tabs. False when the line holds no point.
bool readLine(QStringView line, const PointCallback& point)
{
    const QList<QStringView> single = line.split(u' ');
    if (single.size() >= 3 && single.size() <= 5 && readFields(single, point))
        return true;
    QList<QStringView> fields;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool blank = i == line.size() || isBlank(line[i]);
        if (blank && start >= 0) {
            fields.append(line.mid(start, i - start));
            start = -1;
        } else if (!blank && start < 0) {
            start = i;
        }
    }
    return readFields(fields, point);
}

QString fieldText(const QString& text, int& replaced)
{
    QString out = text;
    bool changed = false;
    for (QChar& c : out)
        if (c.isSpace() || c.category() == QChar::Other_Control) {
            c = u'_';
            changed = true;
        }
    if (changed)
        ++replaced;
    return out;
}

} // namespace

PointListSkipped ReadPointList(const QByteArray& bytes, const PointCallback& point)
{
    PointListSkipped skipped;
    const QString text = platform::decodeText(bytes);
    const QStringView all(text);
    qsizetype start = 0;
    while (start < all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = all.mid(start, end - start);
        if (!line.trimmed().isEmpty() && !readLine(line, point) && skipped.lines++ == 0)
            skipped.first = line.trimmed().toString();
        start = end + 1;
    }
    return skipped;
}

QString SkippedLinesMessage(const QString& fileName, const PointListSkipped& skipped)
{
    if (skipped.lines == 0)
        return {};
    // A line of a binary file may be long: the person needs only its beginning.
    constexpr int kShown = 60;
    const QString first = skipped.first.size() > kShown ? skipped.first.left(kShown) + QStringLiteral("…")
                                                        : skipped.first;
    return LangMsg(QStringLiteral("PointListMsgSkipped"),
                   QStringLiteral("W pliku %1 pominięto wiersze bez punktu (nie odczytano numeru, X i Y): %2.\n"
                                  "Pierwszy z nich: \"%3\""))
        .arg(fileName)
        .arg(skipped.lines)
        .arg(first);
}

QByteArray PointListText(const TGeoPntList& points, int* replaced)
{
    int changed = 0;
    QString text;
    std::string numbers;
    for (const TGeoPnt& p : points) {
        numbers.clear();
        for (const double v : {p.X, p.Y, p.H}) {
            numbers += ' ';
            AppendRoundFloatToStr(numbers, 3, v);
        }
        numbers += ' ';
        text += fieldText(p.Number, changed);
        text += QLatin1String(numbers.data(), qsizetype(numbers.size()));
        text += fieldText(p.Code, changed);
        text += QLatin1String("\r\n");
    }
    if (replaced)
        *replaced = changed;
    const platform::TextEncoding encoding = platform::encodingToHold(text, platform::TextEncoding::Cp1250);
    // With a mark of its own a UTF-8 file reads as such whatever its first character.
    if (encoding == platform::TextEncoding::Utf8)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    return platform::toCp1250(text);
}

PointFileStatus WritePointListFile(const QString& fileName, const TGeoPntList& points)
{
    PointFileStatus status;
    const QByteArray bytes = PointListText(points, &status.replaced);
    if (!platform::writeFileAtomically(fileName, bytes)) {
        status.ok = false;
        status.message = QStringLiteral("Nie udało się zapisać pliku ") + fileName;
    }
    return status;
}
