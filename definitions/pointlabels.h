#pragma once

#include "platform/autovalue.h"

#include <QString>

class ActivationHost;
class DefinitionTable;
class DrawingEngine;

// The coordinate tables of the main window as the label commands search them.
class PointTables
{
public:
    virtual ~PointTables() = default;
    // The nearest point in the plane over the checked tables in list order (the first of equally
    // near points), only with that number when one is given and only with a height when asked;
    // true when it lies within the radius, and then its number and coordinates. False without
    // tables.
    virtual bool FindNearestTablePoint(bool requireHeight, QString& number, double x, double y,
                                       double radius, double& px, double& py,
                                       double& ph) const = 0;
};

// The main window's options of the labels, as their controls stand.
struct LabelOptions
{
    double searchRadius = 1.0;        // "Dotyczy operacji opisywania rzędnej klikniętego punktu."
    bool useModelHeight = false;      // "Użyj rzędnej z modelu jeśli nie znaleziono w tabeli"
    bool decimalSeparatorDot = false; // "Kropka jako separator dziesiętny"
    bool acadNoUseBlockAttr = false;  // "Nie używaj atrybutów bloków"
    bool attributes = false;          // "Edycja atrybutów (mapa obiektowa)"
};

// Whether a label is kept in the symbol's block attribute `tag` or as a text of its own linked
// to the symbol; nonzero when the label was handled. On the caller's link.
int DetachLabelFromBlockAttribute(const QString& tag, const platform::AutoValue& block,
                                  const platform::AutoValue& text, bool noUseBlockAttr);

// Points labelled with their number, elevation or X coordinate from the coordinate tables, and
// two symbols at each clicked point.
class PointLabels
{
public:
    PointLabels(DrawingEngine& engine, DefinitionTable& table, const LabelOptions& options,
                ActivationHost& host, const PointTables& tables);

    // Point after point until the user stops: a symbol (of the nearest "Symbol" row above
    // `row`) and a label (of the nearest "Text" row above it), or the label alone in the
    // definition of `row`. Kind 0 the number, 1 the elevation, 2 the X coordinate.
    void PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly, int kind);
    // The symbols of both definitions at each clicked point; an unknown id or a definition
    // without a symbol skips the point.
    void PlaceTwoSymbols(const QString& id1, const QString& id2);
    // "OPIS(": the symbol of the activation placed (unless it is already), then a label in
    // the text definition `id` beside it, its text looked up at the symbol's point (kind -1 no
    // look-up), kept in the symbol's attribute `tag` ("_" none) or linked to it. The symbol's
    // definition and placed element are the activation's again afterwards.
    void PlaceElementDescription(const QString& id, const QString& tag, int kind, int decimals);

private:
    QString labelAt(double x, double y, double& z, int decimals, int kind) const;
    int rowAbove(int row, const QString& type1, const QString& type2) const;
    double symbolScale() const;
    QString descriptionText(const platform::AutoValue& symbol, int kind, int decimals) const;
    void linkLabel(const QString& tag, const platform::AutoValue& symbol,
                   const QString& keptPending);

    DrawingEngine& m_engine;
    DefinitionTable& m_table;
    const LabelOptions& m_options;
    ActivationHost& m_host;
    const PointTables& m_tables;
};
