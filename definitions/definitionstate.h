#pragma once

#include <QString>

#include <array>

// The main window's variables that the definition table, the catalogue and the drawing engine
// share. The main window owns one for the whole run; the definition code reads and sets it.

// Entries of the selection path: 0 the root row, 1 the category, 2 the object, 3 and after the
// element and the nested sub-groups. A sub-group nested deeper than this is not opened.
inline constexpr int SelectionPathCapacity = 16;

struct DefinitionState
{
    double MapScale = 1000.0; // map scale denominator
    int ScaleIndex = 2;       // 1 up to 1:500, 2 up to 1:1000, 3 up to 1:2000, 4 above

    // Rows of the table by depth; entry 0 is the root row once the catalogue is filled.
    std::array<int, SelectionPathCapacity> SelectionPath{};
    int SelectionDepth = 0; // entries in use beyond entry 0

    // 0 draw, 1 change picked elements, 2 change picked texts, 3 symbology only, 4 definition
    // walk (working row built, nothing drawn), 5 import picked elements, 6 place at a point
    // given by the caller.
    int ActivationMode = 0;

    // Size factors of the last activation; a symbol is inserted at their product. They start
    // at 1 so that a "$symbscale" built before any activation gives 1.
    double GlobalRescale = 1.0;
    double TextRescale = 1.0;
    double SymbRescale = 1.0;
    double CellScale = 1.0;

    // What the last activation made active, for the drawing commands.
    int ActiveWeight = 0;       // -1 by layer
    QString ActiveLineStyle;    // "bylayer", a name, or "0" when the definition has none
    int ActiveColor = 0;        // colour index, -1 by layer
    QString ActiveSymbolName;   // "nazwa symbolu" of a SYMBOL or SYMBOL1 activation
    double ActiveTextHeight = 0.0;
    double ActiveTextWidth = 0.0; // kept when a definition gives no width
    QString LastDesignCell;     // "plik" of the last design-file switch

    // The key set and the attribute list of the attribute window.
    QString AttrKodParams;
    QString AttrGmlChilds;
    int UserCommandHandled = 0; // 1 when a user command did the drawing itself
    bool TablePlacementRunning = false;

    // Mode 6: where the caller places, set before each activation.
    struct Point
    {
        double X = 0.0;
        double Y = 0.0;
        double Z = 0.0;
    };
    Point PlacementPoint;
    QString PlacementPointNumber;
    // "Kreśl kolejne": while set, the activation leaves the attribute window and the pending
    // attribute string as they are, so that the next element gets the same attributes.
    bool PlaceMoreActive = false;
};
