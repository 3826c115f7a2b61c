#pragma once

#include <QString>

#include <memory>

class DefinitionTable;
class DescriptionHost;
class DrawingEngine;
class TOpisStudzFrm;
struct ElevationRun;
struct ToolContext;

// "Opis piętrowy": a top text over a short line and the bottom texts under it, each in the
// text settings of its definition, the line an underline or the start of a leader. With a
// symbol definition the user first picks the object described: the symbol is placed on it,
// its elevation looked up, and the texts are tied to the symbol and the symbol to the object
// in their attribute strings. A picked conduit gets one elevation text, on the conduit along
// its direction or placed freely.
class ElevationDescriptions
{
public:
    ElevationDescriptions(DefinitionTable& table, DrawingEngine& engine, const ToolContext& context,
                          DescriptionHost& host);
    ~ElevationDescriptions();
    ElevationDescriptions(const ElevationDescriptions&) = delete;
    ElevationDescriptions& operator=(const ElevationDescriptions&) = delete;

    // The description alone, in the three definitions (any may be empty).
    int DrawMultiStoreyDescription(const QString& topDef, const QString& bottomDef,
                                   const QString& lineDef);
    // 1 when the texts were placed.
    int DescribeElevations(const QString& conduitSymbolDef, const QString& conduitTextDef,
                           const QString& symbolDef, const QString& topDef,
                           const QString& bottomDef, const QString& lineDef);

    // Made on first use and kept.
    TOpisStudzFrm& dialog();

private:
    struct ElementMode;

    void activate(const QString& id);
    bool placeSymbol(ElementMode& element, const QString& symbolDef, int saved);
    void suggestElevation(const ElementMode& element);
    void takeBack(const ElementMode& element);
    int onConduit(ElevationRun& run, ElementMode& element);
    int placedByUser(ElevationRun& run);
    void link(const ElevationRun& run, const ElementMode& element);

    DefinitionTable& m_table;
    DrawingEngine& m_engine;
    const ToolContext& m_context;
    DescriptionHost& m_host;
    std::unique_ptr<TOpisStudzFrm> m_dialog;
};
