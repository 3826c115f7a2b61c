/*
 * Fills the "$" placeholders of a template text with the data of one sheet. FrameTextConstants
 * first gathers the user's constants; FillFramePlaceholders puts them behind the built-in names
 * and scans the text; FrameTextIsDrawn is then asked about the filled text, not the template's,
 * because a constant may have brought the mark in.
 */
#include "tools/frames/frametexts.h"

#include "common/numbers.h"
#include "common/tokenizer.h"

#include <QLocale>

#include <algorithm>

namespace {

// A coordinate rounded to a centimetre, in its shortest form with a decimal point.
QString frameCoordinate(double value)
{
    return FloatToStrDot(RoundToDigit(value, -2));
}

// The corners share four numbers: both lower ones have the same X and both left ones the same Y.
// With X0 = 100 and H = 50, LDX and PDX give 100, LGX and PGX give 150.
QList<std::pair<QString, QString>> builtInPlaceholders(const FrameSheetText& sheet)
{
    const QLocale polish(QLocale::Polish, QLocale::Poland);
    const QString lower = frameCoordinate(sheet.X0), upper = frameCoordinate(sheet.X0 + sheet.H);
    const QString left = frameCoordinate(sheet.Y0), right = frameCoordinate(sheet.Y0 + sheet.W);
    return {
        {QStringLiteral("SKALA"), QString::number(sheet.scale)},
        {QStringLiteral("LDX"), lower},
        {QStringLiteral("PDX"), lower},
        {QStringLiteral("LGX"), upper},
        {QStringLiteral("PGX"), upper},
        {QStringLiteral("LDY"), left},
        {QStringLiteral("LGY"), left},
        {QStringLiteral("PDY"), right},
        {QStringLiteral("PGY"), right},
        {QStringLiteral("NRSEKCJI"), sheet.designation},
        {QStringLiteral("NAZWA"), sheet.name},
        {QStringLiteral("UKŁAD"), sheet.systemName},
        {QStringLiteral("DATA"), sheet.today.toString(QStringLiteral("dd.MM.yyyy"))},
        {QStringLiteral("MCS"), polish.standaloneMonthName(sheet.today.month(), QLocale::LongFormat)},
        {QStringLiteral("MC"), sheet.today.toString(QStringLiteral("MM"))},
        {QStringLiteral("ROK"), sheet.today.toString(QStringLiteral("yyyy"))},
    };
}

// The line is cut at its first "=", and a name already in the list is left alone, which is what
// makes the order of the calls decide.
void addConstant(QList<std::pair<QString, QString>>& constants, const QString& line)
{
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0)
        return;
    const QString name = GetToken(line.left(equals), TokBlankIsText, 1);
    if (name.isEmpty())
        return;
    const bool known = std::any_of(constants.cbegin(), constants.cend(),
                                   [&name](const auto& constant) { return constant.first == name; });
    if (!known)
        constants.append({name, GetToken(line.mid(equals + 1), TokBlankIsText, 1)});
}

} // namespace

QList<std::pair<QString, QString>> FrameTextConstants(const QStringList& globalLines,
                                                      const QString& sheetConstants)
{
    QList<std::pair<QString, QString>> constants;
    for (const QString& line : globalLines)
        addConstant(constants, line);
    for (const QString& line : sheetConstants.split(u';'))
        addConstant(constants, line);
    return constants;
}

QString FillFramePlaceholders(const QString& text, const FrameSheetText& sheet,
                              const QList<std::pair<QString, QString>>& constants)
{
    const QList<std::pair<QString, QString>> placeholders = builtInPlaceholders(sheet) + constants;
    QString filled;
    filled.reserve(text.size());
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype dollar = text.indexOf(u'$', at);
        if (dollar < 0) {
            filled += QStringView(text).mid(at);
            break;
        }
        filled += QStringView(text).mid(at, dollar - at);
        const QStringView rest = QStringView(text).mid(dollar + 1);
        const std::pair<QString, QString>* best = nullptr;
        for (const auto& placeholder : placeholders) {
            // The strict comparison lets the earlier of two equal names win, and the built-in ones
            // come first in the list. "$MCS" fits both MC and MCS and takes the longer.
            if (rest.startsWith(placeholder.first) &&
                (!best || placeholder.first.size() > best->first.size()))
                best = &placeholder;
        }
        if (best) {
            filled += best->second;
            at = dollar + 1 + best->first.size();
        } else {
            // An unknown name keeps its "$" and the scan goes on right after it. That is how
            // "$del" outlives the filling and can still be found by FrameTextIsDrawn.
            filled += u'$';
            at = dollar + 1;
        }
    }
    return filled;
}

bool FrameTextIsDrawn(const QString& filled)
{
    return !filled.contains(QLatin1String("$del"));
}
