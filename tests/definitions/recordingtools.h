/*
 * Stands in for the drawing side when user commands are tested, so a test can compare which calls
 * were made, with what arguments and in what order. The drafting overrides turn their arguments
 * into text, numbers by way of n(), and log() joins them into one line of `calls`.
 * RecordSpecialCommand and ToolFirstLineHandle use fields of their own and leave `calls` alone.
 */
#pragma once

#include "definitions/usercommandtools.h"

#include <QStringList>

// The drafting commands as a user command reaches them: each call recorded with its
// arguments ("DrawSlope 1 1.5"); every command answers `result`.
class RecordingTools : public UserCommandTools
{
public:
    // Grows in call order and is never emptied here, so a test with several steps has to clear it
    // between them.
    QStringList calls;
    // Set it before the command runs to try another answer; commands without a return value ignore
    // it.
    int result = 1;
    // Counts the calls of RecordSpecialCommand, whose details are in `recorded`.
    int adopted = 0;

    // The handle that ToolFirstLineHandle reports; a test may change it.
    QString firstLine = QStringLiteral("H1");
    QStringList recorded; // "handle|link" of each RecordSpecialCommand
    void RecordSpecialCommand(const QString& handle, const QString& link) override
    {
        ++adopted;
        recorded << handle + u'|' + link;
    }
    QString ToolFirstLineHandle() const override { return firstLine; }
    int DrawSlope(int mode, double spacing) override { return log("DrawSlope", {n(mode), n(spacing)}); }
    int DrawLeader(int kind) override { return log("DrawLeader", {n(kind)}); }
    // With no arguments the line is the bare name, without a trailing blank.
    void OpenGridGenerator() override { log("OpenGridGenerator", {}); }
    int DrawRailwaySwitchRkn(double v) override { return log("DrawRailwaySwitchRkn", {n(v)}); }
    int DrawRailwaySwitchUkr(double v) override { return log("DrawRailwaySwitchUkr", {n(v)}); }
    int DrawStairs(int mode, double v) override { return log("DrawStairs", {n(mode), n(v)}); }
    int DrawRetainingWallHatch(int mode, double v) override
    {
        return log("DrawRetainingWallHatch", {n(mode), n(v)});
    }
    int DrawRetainingWallHatch2(int mode, double v) override
    {
        return log("DrawRetainingWallHatch2", {n(mode), n(v)});
    }
    int OffsetElement(double d, const QString& target, bool copy, bool link) override
    {
        // The brackets make an empty target visible, and flags print as 1 or 0: offset 1.5 with no
        // target, copy on and link off gives "OffsetElement 1.5|[]|1|0".
        return log("OffsetElement", {n(d), "[" + target + "]", n(copy), n(link)});
    }
    void DrawMultiStoreyDescription(const QString& a, const QString& b, const QString& c) override
    {
        log("DrawMultiStoreyDescription", {a, b, c});
    }
    void DescribeConduitElevation(const QStringList& args) override
    {
        // The arguments are logged as they come, so one that contains "|" looks like two.
        log("DescribeConduitElevation", args);
    }
    int FillBetweenLines(double spacing, const QString& first, const QString& second) override
    {
        return log("FillBetweenLines", {n(spacing), first, second});
    }
    int DrawFrontMeasures(const QString& t, const QString& s, int decimals) override
    {
        return log("DrawFrontMeasures", {"[" + t + "]", "[" + s + "]", n(decimals)});
    }
    int DrawOrthogonalMeasures(const QString& a, const QString& b, int d, int s1, int s2, int s3,
                               int s4) override
    {
        return log("DrawOrthogonalMeasures", {a, b, n(d), n(s1), n(s2), n(s3), n(s4)});
    }
    int SymbolsAlongLine(const QStringList& args) override
    {
        // Bracketing each argument tells a list with one empty text, shown as "[]", from an empty
        // list, which leaves just the name.
        QStringList shown;
        for (const QString& a : args)
            shown << "[" + a + "]";
        return log("SymbolsAlongLine", shown);
    }
    int OutlineFillWithSymbols(const QString& a, const QString& b, double x, double y) override
    {
        return log("OutlineFillWithSymbols", {a, b, n(x), n(y)});
    }
    void DescribeConduitsFromAttributes(QChar kind) override
    {
        // Brackets keep a blank kind readable in the line.
        log("DescribeConduitsFromAttributes", {"[" + QString(kind) + "]"});
    }
    void PlaceConduitDescription(QChar kind) override
    {
        log("PlaceConduitDescription", {"[" + QString(kind) + "]"});
    }
    int DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale) override
    {
        return log("DrawSymbolsAtPickedBreaks", {symbol, n(angle), n(scale)});
    }
    int DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                  const QString& prompt) override
    {
        return log("DrawSymbolsAtLineVertices", {symbol, n(angle), n(scale), prompt});
    }
    void PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly, int kind) override
    {
        // textOnly sits between two numbers and is printed as 1 or 0 as well, so expected lines
        // must keep this order.
        log("PlaceFromPointTables", {n(row), n(textMode), n(decimals), n(textOnly), n(kind)});
    }
    void PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                 int decimals) override
    {
        log("PlaceElementDescription", {id, tag, n(kind), n(decimals)});
    }
    void PlaceTwoSymbols(const QString& id1, const QString& id2) override
    {
        log("PlaceTwoSymbols", {id1, id2});
    }

private:
    // Takes whole numbers and flags by conversion to double. The default format keeps six
    // significant digits: 2.0 becomes "2", 1.5 stays "1.5", but 1234567 becomes "1.23457e+06".
    static QString n(double v) { return QString::number(v); }
    int log(const char* name, const QStringList& args)
    {
        // One blank parts the name from the arguments and "|" parts the arguments, so texts with
        // blanks inside stay readable.
        calls << (QString::fromLatin1(name) + (args.isEmpty() ? QString() : " " + args.join(u'|')));
        return result;
    }
};
