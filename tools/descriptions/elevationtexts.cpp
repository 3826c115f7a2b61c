/*
 * Turns the two dialog fields into the texts to draw and a result line, calculating only when both
 * fields start with a number.
 */
#include "tools/descriptions/elevationtexts.h"

#include "common/numbers.h"
#include "common/tokenizer.h"

bool FirstNumberOf(const QString& text, double& value)
{
    const QString first = GetToken(text, 0, 1);
    if (!IsNumber(first))
        return false;
    value = StrToFloatDot(first);
    return true;
}

namespace {

// A number text follows the chosen decimal separator; other texts stay as typed.
QString withSeparator(QString text, bool dot)
{
    // The first value decides, but the separator is replaced in the whole text, so "102.70 101.20"
    // becomes "102,70 101,20" with the comma chosen.
    double ignored = 0.0;
    if (FirstNumberOf(text, ignored)) {
        if (dot)
            text.replace(u',', u'.');
        else
            text.replace(u'.', u',');
    }
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace

ElevationTexts ComputeElevationTexts(const QString& top, const QString& bottom, bool difference,
                                     int decimals, bool decimalSeparatorDot)
{
    ElevationTexts texts;
    texts.lowerLabel = difference ? QStringLiteral("Różnica:") : QStringLiteral("Dół:");
    QString bottomText = bottom;
    double a = 0.0, b = 0.0;
    if (FirstNumberOf(top, a) && FirstNumberOf(bottom, b)) {
        const double d = a - b;
        const QString shown = FormatNumber(decimals, d, decimalSeparatorDot);
        // With 102.7 above and a difference of 1.5, the lower text becomes the calculated 101.2.
        // Without `difference` the field is kept and the result is only shown.
        if (difference) {
            texts.resultLine = QStringLiteral("Rzędna dolna: ") + shown;
            // True just when the difference entered is negative, which would put the lower level
            // above the upper one.
            texts.resultRed = a < d;
            bottomText = shown;
        } else {
            texts.resultLine = QStringLiteral("Różnica: ") + shown;
            texts.resultRed = d <= 0.0;
        }
    }
    texts.topText = withSeparator(top, decimalSeparatorDot);
    texts.bottomText = withSeparator(bottomText, decimalSeparatorDot);
    return texts;
}
