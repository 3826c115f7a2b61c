#pragma once

#include "definitions/usercommandtools.h"

#include <functional>

// The drafting tools a definition's user command may start, as far as this program has them:
// none of the drawing tools is there yet, so each reports so in the status bar and draws
// nothing (the element is then drawn by its type). The element a raw CAD command made is
// adopted as the placed one.
class UnavailableDraftingTools : public UserCommandTools
{
public:
    explicit UnavailableDraftingTools(std::function<void(const QString&)> status);

    void AdoptCommandElement() override;
    int DrawSlope(int mode, double spacing) override;
    int DrawLeader(int kind) override;
    void OpenGridGenerator() override;
    int DrawRailwaySwitchRkn(double value) override;
    int DrawRailwaySwitchUkr(double value) override;
    int DrawStairs(int mode, double value) override;
    int DrawRetainingWallHatch(int mode, double value) override;
    int DrawRetainingWallHatch2(int mode, double value) override;
    int OffsetElement(double distance, const QString& target, bool copy, bool link) override;
    void DrawMultiStoreyDescription(const QString& a, const QString& b, const QString& c) override;
    void DescribeConduitElevation(const QStringList& args) override;
    int FillBetweenLines(double spacing, const QString& first, const QString& second) override;
    int DrawFrontMeasures(const QString& textId, const QString& symbolIds, int decimals) override;
    int DrawOrthogonalMeasures(const QString& id1, const QString& id2, int decimals, int switch1,
                               int switch2, int switch3, int switch4) override;
    int SymbolsAlongLine(const QStringList& args) override;
    int OutlineFillWithSymbols(const QString& id1, const QString& id2, double a,
                               double b) override;
    void DescribeConduitsFromAttributes(QChar networkKind) override;
    void PlaceConduitDescription(QChar networkKind) override;
    int DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale) override;
    int DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                  const QString& prompt) override;
    void PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly,
                              int kind) override;
    void PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                 int decimals) override;
    void PlaceTwoSymbols(const QString& id1, const QString& id2) override;

private:
    int unavailable(const QString& tool) const;

    std::function<void(const QString&)> m_status;
};
