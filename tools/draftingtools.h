#pragma once

#include "definitions/pointlabels.h"
#include "definitions/usercommandtools.h"
#include "tools/shared/toolcontext.h"
#include "tools/special/specialdefinitions.h"

#include <functional>
#include <memory>

class ConduitDescriptions;
class DefinitionTable;
class DescriptionHost;
class ElevationDescriptions;
class DrawingEngine;
class PointLabels;
class PointTables;

// The drafting tools as a definition's user command and the main window's menus start them.
// A dispatcher only: each family of tools lives in its own folder (tools/slopes, tools/routes,
// ...). A tool this version does not have yet says so in the status line and draws nothing.
class DraftingTools : public UserCommandTools
{
public:
    DraftingTools(DefinitionTable& table, DrawingEngine& engine,
                  std::function<void(const QString&)> status);
    ~DraftingTools() override;
    // The handle of the first line the last slope, ditch or retaining-wall tool picked.
    QString ToolFirstLineHandle() const override { return m_context.LastPickedHandle; }
    ToolContext& context() { return m_context; }
    // The labels from the coordinate tables and beside placed symbols; without them those
    // commands say they are not there.
    void setPointLabels(PointLabels* labels) { m_pointLabels = labels; }
    // The multi-storey and conduit descriptions, with what they ask of the main window; without
    // it those commands say they are not there.
    void setDescriptionHost(DescriptionHost& host);
    ElevationDescriptions* elevationDescriptions() { return m_elevations.get(); }
    ConduitDescriptions* conduitDescriptions() { return m_conduits.get(); }
    // The coordinate tables whose points the moved texts' leaders reach.
    void setPointTables(const PointTables* tables) { m_pointTables = tables; }
    // "Przesuń tekst i kreśl odnośnik dla numeru punktu z tabeli".
    void MoveTextWithLeader();
    // The main window's grid generator, which "SIATKA" opens.
    void setGridGenerator(std::function<void()> open) { m_openGridGenerator = std::move(open); }

    // Makes `handle` the placed element and links `linkHandle` in the attribute key set.
    void RecordSpecialCommand(const QString& handle, const QString& linkHandle) override;

    int DrawSlope(int mode, double spacing) override;
    int DrawLeader(int kind) override;
    // The leader toolbar's leader, repeated until a text pick is cancelled.
    int DrawLeader(int kind, bool repeat);
    void OpenGridGenerator() override;
    int DrawRailwaySwitchRkn(double value) override;
    int DrawRailwaySwitchUkr(double value) override;
    int DrawStairs(int mode, double value) override;
    // The menu's stairs: the user outlines them now.
    int DrawStairsOutlinedNow(double spacing);
    int DrawRetainingWallHatch(int mode, double value) override;
    int DrawRetainingWallHatch2(int mode, double value) override;
    int OffsetElement(double distance, const QString& target, bool copy, bool link) override;
    void DrawMultiStoreyDescription(const QString& a, const QString& b, const QString& c) override;
    void DescribeConduitElevation(const QStringList& args) override;
    int FillBetweenLines(double spacing, const QString& first, const QString& second) override;
    // The menu's route centre line between two picked edges.
    int DrawRouteCentreLine();
    int DrawFrontMeasures(const QString& textId, const QString& symbolIds, int decimals) override;
    int DrawOrthogonalMeasures(const QString& id1, const QString& id2, int decimals, int switch1,
                               int switch2, int switch3, int switch4) override;
    // "Czołówka": front measures with no definitions, 2 decimals between "-".
    int DrawFrontMeasuresFromMenu();
    // "Miary ortogonalne": with the measuring and offset lines, 2 decimals.
    int DrawOrthogonalMeasuresFromMenu();
    int SymbolsAlongLine(const QStringList& args) override;
    int OutlineFillWithSymbols(const QString& id1, const QString& id2, double a,
                               double b) override;
    void DescribeConduitsFromAttributes(QChar networkKind) override;
    void PlaceConduitDescription(QChar networkKind) override;
    int DrawSymbolsAtPickedBreaks(const QString& symbol, double angle, double scale) override;
    int DrawSymbolsAtLineVertices(const QString& symbol, double angle, double scale,
                                  const QString& prompt) override;
    // The menu's row of symbols between clicked points.
    int DrawSymbolRow(const QString& symbol, bool rotate, double scale);
    void PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly,
                              int kind) override;
    void PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                 int decimals) override;
    void PlaceTwoSymbols(const QString& id1, const QString& id2) override;

private:
    int unavailable(const QString& tool) const;

    DefinitionTable& m_table;
    DrawingEngine& m_engine;
    ToolContext m_context;
    SpecialDefinitions m_definitions;
    PointLabels* m_pointLabels = nullptr;
    const PointTables* m_pointTables = nullptr;
    std::function<void()> m_openGridGenerator;
    std::unique_ptr<ElevationDescriptions> m_elevations;
    std::unique_ptr<ConduitDescriptions> m_conduits;
};
