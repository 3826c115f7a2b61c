#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// The program's drafting commands that a definition's user command starts, each with the
// arguments the command text gives. The main window answers from its tools; what each one
// draws is the tool's own. A result of 1 means the command drew its element.
class UserCommandTools
{
public:
    virtual ~UserCommandTools() = default;

    // A finished fill, slope or retaining-wall command hands its element to the activation:
    // `handle` becomes the placed element, which then receives the attribute string, and the
    // attribute key set links `linkHandle` to it ("->=").
    virtual void RecordSpecialCommand(const QString& handle, const QString& linkHandle) = 0;
    // The first line the last line-picking tool asked for: the element those commands hand on.
    virtual QString ToolFirstLineHandle() const = 0;

    // Slope hachures; spacing 0 asks the tool's own default.
    virtual int DrawSlope(int mode, double spacing) = 0;
    // Leader: kind 0 plain, 1 down, 2 up.
    virtual int DrawLeader(int kind) = 0;
    virtual void OpenGridGenerator() = 0;
    virtual int DrawRailwaySwitchRkn(double value) = 0;
    virtual int DrawRailwaySwitchUkr(double value) = 0;
    virtual int DrawStairs(int mode, double value) = 0;
    virtual int DrawRetainingWallHatch(int mode, double value) = 0;
    virtual int DrawRetainingWallHatch2(int mode, double value) = 0;
    // The element just placed moved, or copied (with the target definition and a link to it).
    virtual int OffsetElement(double distance, const QString& target, bool copy, bool link) = 0;

    virtual void DrawMultiStoreyDescription(const QString& a, const QString& b,
                                            const QString& c) = 0;
    // The six arguments of the elevation-on-conduit description, in order.
    virtual void DescribeConduitElevation(const QStringList& args) = 0;
    virtual int FillBetweenLines(double spacing, const QString& first, const QString& second) = 0;
    virtual int DrawFrontMeasures(const QString& textId, const QString& symbolIds,
                                  int decimals) = 0;
    virtual int DrawOrthogonalMeasures(const QString& id1, const QString& id2, int decimals,
                                       int switch1, int switch2, int switch3, int switch4) = 0;
    // Three to five texts, the missing ones empty.
    virtual int SymbolsAlongLine(const QStringList& args) = 0;
    virtual int OutlineFillWithSymbols(const QString& id1, const QString& id2, double a,
                                       double b) = 0;
    virtual void DescribeConduitsFromAttributes(QChar networkKind) = 0;
    virtual void PlaceConduitDescription(QChar networkKind) = 0;
    virtual int DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale) = 0;
    virtual int DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                          const QString& prompt) = 0;

    // Labels from the coordinate tables and beside placed symbols.
    virtual void PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly,
                                      int kind) = 0;
    virtual void PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                         int decimals) = 0;
    virtual void PlaceTwoSymbols(const QString& id1, const QString& id2) = 0;
};
