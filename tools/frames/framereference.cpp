/*
 * Turns a row of the reference table into a placement on a sheet: the corner's target, the factor
 * and the area covered. Offsets are evaluated first, and an error in one ends the work without a
 * placement. Whether the file is moved or scaled is decided on the rounded texts, so that the
 * flags agree with what is written out.
 */
#include "tools/frames/framereference.h"

#include "common/numbers.h"
#include "tools/frames/frameexpression.h"
#include "tools/frames/framesheet.h"

namespace {

// The offset of one axis: nothing for an empty cell, the expression's value otherwise.
std::optional<double> offsetOf(QString text, const std::initializer_list<std::pair<const char*, double>>& corners,
                               int rowNumber, QString& error)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // Corner names become numbers before the commas become points, because the evaluator knows
    // only numbers with a point. An error message therefore shows the substituted text.
    for (const auto& [name, value] : corners)
        text.replace(QLatin1String(name), FloatToStrDot(value));
    text.replace(u',', u'.');
    const FrameExpressionValue value = EvaluateFrameExpression(text);
    if (!value.value)
        error = FrameExpressionMessage(rowNumber, text, value.error);
    return value.value;
}

} // namespace

QString FrameCadPoint(double X, double Y)
{
    return FloatToStrDec(3, Y) + u',' + FloatToStrDec(3, X) + QStringLiteral(",0.0");
}

FrameReferenceResult PlaceFrameReference(const FrameReferenceRow& row, int rowNumber,
                                         const FrameSheet& sheet)
{
    const double S = sheet.S;
    double X = sheet.X0, Y = sheet.Y0;
    QString error;
    if (const auto dx = offsetOf(row.offsetX, {{"LDX", sheet.X0}, {"PDX", sheet.X0}, {"LGX", sheet.X0 + sheet.H}, {"PGX", sheet.X0 + sheet.H}}, rowNumber, error))
        X = *dx * S / 1000 + sheet.X0;
    // Y is read only when X was good, so the first error is the one reported.
    if (error.isEmpty()) {
        if (const auto dy = offsetOf(row.offsetY, {{"LDY", sheet.Y0}, {"LGY", sheet.Y0}, {"PDY", sheet.Y0 + sheet.W}, {"PGY", sheet.Y0 + sheet.W}}, rowNumber, error))
            Y = *dy * S / 1000 + sheet.Y0;
    }
    if (!error.isEmpty())
        return {std::nullopt, error};

    FrameReferencePlacement placement;
    placement.fromX = FloatToStrDec(3, sheet.X0);
    placement.fromY = FloatToStrDec(3, sheet.Y0);
    placement.toX = FloatToStrDec(3, X);
    placement.toY = FloatToStrDec(3, Y);
    placement.moved = placement.toX != placement.fromX || placement.toY != placement.fromY;
    placement.X = X;
    placement.Y = Y;
    placement.H = sheet.H;
    placement.W = sheet.W;

    const QString scale = row.scale.trimmed();
    const bool perThousand = scale.startsWith(u'$');
    double factor = StrToFloatTolerant(perThousand ? scale.mid(1) : scale);
    placement.factor = FloatToStrDec(8, 1.0);
    if (!scale.isEmpty() && factor > 0) {
        // "$4" on a sheet with S = 500 gives 500 * 4 / 1000 = 2.
        if (perThousand)
            factor = S * factor / 1000;
        placement.factor = FloatToStrDec(8, factor);
        // A factor such as 1.000000001 is written as 1.00000000 and counts as no scaling; the area
        // then keeps its size.
        if (StrToFloatTolerant(placement.factor) != 1.0) {
            placement.scaled = true;
            placement.H *= factor;
            placement.W *= factor;
        }
    }
    return {placement, {}};
}
