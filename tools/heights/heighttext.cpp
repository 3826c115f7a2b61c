/*
 * Rewrites the number in a height label, either by a constant shift or to the height of the
 * nearest table point. The text is parsed and screened first, and `text` and `height` are assigned
 * only after the last test, so a false return leaves both as they were.
 */
#include "tools/heights/heighttext.h"

#include "common/numbers.h"
#include "definitions/pointlabels.h"

#include <cmath>

namespace {

// A table height this far from the text's is another point's, not a correction.
constexpr double kLargestUpdate = 100.0;

// The decimals written after the first "." (else the first ","); -1 without a separator.
int decimalsOf(const QString& text)
{
    qsizetype at = text.indexOf(u'.');
    if (at < 0)
        at = text.indexOf(u',');
    return at < 0 ? -1 : int(text.size() - at - 1);
}

} // namespace

bool TransformHeightText(const HeightTextOptions& options, const PointTables* tables, QString& text,
                         double& height, double x, double y)
{
    const double h = StrToFloatTolerant(text);
    if (options.limitRange && (h < options.minHeight || h > options.maxHeight))
        return false;
    // "12" gives -1, "12." gives 0 and "12.3456" gives 4, so all three are refused.
    const int decimals = decimalsOf(text);
    if (decimals < 1 || decimals > 3)
        return false;
    double newHeight = 0.0;
    if (options.mode == HeightTextOptions::Mode::Translate) {
        newHeight = h + options.shift;
    } else {
        QString number;
        double px = 0.0, py = 0.0, ph = 0.0;
        if (!tables || !tables->FindNearestTablePoint(true, number, x, y, options.searchRadius, px, py, ph) ||
            !(std::fabs(ph - h) < kLargestUpdate))
            return false;
        newHeight = ph;
    }
    QString wording = RoundFloatToStr(options.fixedDecimals > 0 ? options.fixedDecimals : decimals, newHeight);
    // With two decimals and a shift of 0.1, "123,45" is first worded "123.55" and then "123,55".
    if (text.contains(u','))
        wording.replace(u'.', u',');
    text = wording;
    height = newHeight;
    return true;
}
