/*
 * Composes the texts that carry a grid to the CAD or to a text file, without running or saving any
 * of them. Crosses are one complete program from GridCrossesMacro. Cells and numbers are put
 * together by the caller: GridMacroStart, the lines of as many nodes as wanted, then GridMacroEnd.
 */
#include "tools/grids/gridmacros.h"

#include "cadbridge/commands/escaping.h"
#include "common/numbers.h"

namespace {

QString n3(double value)
{
    return FloatToStrDec(3, value);
}

QString n6(double value)
{
    return FloatToStrDec(6, value);
}

// From the node (i, j) a data point, then the arm's end and a reset: the end moved along the
// coordinate `moved` ("x" or "y") by `sign` a.
QStringList armLines(const char* moved, const char* sign, const QString& a)
{
    // The loop variables hold the node's coordinates, i for point.x and j for point.y. Moving "x"
    // by "-" with an arm of 5 therefore gives "point.x = i-5", with point.y still on the node.
    const QString axis = QString::fromLatin1(moved);
    const QString variable = axis == QLatin1String("x") ? QStringLiteral("i") : QStringLiteral("j");
    return {QStringLiteral("point.x = i"),
            QStringLiteral("point.y = j"),
            QStringLiteral("MbeSendDataPoint point, 1%"),
            QStringLiteral("point.%1 = %2%3").arg(axis, variable, QString::fromLatin1(sign)) + a,
            QStringLiteral("MbeSendDataPoint point, 1%"),
            QStringLiteral("MbeSendReset")};
}

QStringList programStart()
{
    // z is set once here, so the lines of the nodes need to change x and y only.
    return {QStringLiteral("Sub main"), QStringLiteral("Dim point As MbePoint"),
            QStringLiteral("point.z = 0.0")};
}

} // namespace

QStringList GridCrossesMacro(const GridRange& range, double spacing, const QString& stopFile)
{
    // The arm is 5 for a spacing of 100.
    const QString a = n3(spacing / 20.0);
    QStringList lines = programStart();
    // i is BASIC's x and so runs over the survey Y, j over the survey X. The stop test stands
    // before the inner loop opens, so its "Exit For" leaves the outer loop and ends the drawing.
    lines << QStringLiteral("Dim i as double") << QStringLiteral("Dim j as double")
          << QStringLiteral("MbeSendCommand \"PLACE SMARTLINE \"")
          << QStringLiteral("for i=%1 to %2 step %3").arg(n3(range.ymin), n3(range.ymax), n3(spacing))
          << QStringLiteral("If FileExists(%1) Then").arg(vkBasicString(stopFile))
          << QStringLiteral("Exit For") << QStringLiteral("End If")
          << QStringLiteral("for j=%1 to %2 step %3").arg(n3(range.xmin), n3(range.xmax), n3(spacing));
    lines << armLines("y", "-", a) << armLines("y", "+", a) << armLines("x", "-", a)
          << armLines("x", "+", a);
    lines << QStringLiteral("next j") << QStringLiteral("next i") << GridMacroEnd();
    return lines;
}

// The placement command is given once per program and serves all its nodes. Other kinds would get
// the bare declarations.
QStringList GridMacroStart(GridKind kind)
{
    QStringList lines = programStart();
    if (kind == GridKind::Cells)
        lines << QStringLiteral("MbeSendCommand \"PLACE CELL ICON \"");
    else if (kind == GridKind::Numbers)
        lines << QStringLiteral("MbeSendKeyIn \"Active TXJ=lb\"")
              << QStringLiteral("MbeSendKeyIn \"Place Text vi\"");
    return lines;
}

QStringList GridNodeMacroLines(GridKind kind, double x, double y, const QString& number)
{
    // The axes are swapped here: survey x 200, y 300 becomes point.x 300, point.y 200. A number is
    // keyed in before the data point, which places the text typed so far.
    QStringList lines{QStringLiteral("point.x = ") + n3(y), QStringLiteral("point.y = ") + n3(x)};
    if (kind == GridKind::Numbers)
        lines << QStringLiteral("MbeSendKeyIn ") + vkBasicString(number);
    lines << QStringLiteral("MbeSendDataPoint point, 1%");
    if (kind == GridKind::Numbers)
        lines << QStringLiteral("MbeSendReset");
    return lines;
}

QStringList GridMacroEnd()
{
    return {QStringLiteral("MbeSendKeyIn \"null\""), QStringLiteral("MbeSendKeyIn \"CHOOSE ELEMENT\""),
            QStringLiteral("End Sub")};
}

QString GridExportLine(const QString& number, double x, double y)
{
    // Survey order, X before Y, unlike the node lines of the programs.
    return number + u' ' + n3(x) + u' ' + n3(y);
}

QStringList GridVbaInput(GridKind kind, double spacing, const GridRange& range,
                         const QString& blockName, const QString& prefix, const QString& stopFile)
{
    // The reader tells the values apart by their position, and the kind goes out as its enum value
    // (Crosses as 1). Neither the order here nor the values of GridKind can change without the VBA
    // routine.
    return {QStringLiteral("DrawGrid"), QString::number(int(kind)), n6(spacing), n6(range.xmin),
            n6(range.ymin),          n6(range.xmax),          n6(range.ymax), blockName,
            prefix,                  stopFile};
}
