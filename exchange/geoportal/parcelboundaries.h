#pragma once

#include <QString>

class CmEntities;

// The boundary lines of cadastral units, precincts and map sheets, drawn where two parcels of
// different units, precincts or sheets share an edge. A parcel's identifier ("IDENTYFIKATOR")
// names its unit, its precinct, optionally its sheet and its number, separated by ".".

// The layers and symbology of the three levels.
inline const QString kUnitBoundaryLayer = QStringLiteral("Geoportal_jednostka_ewid-granica");
inline const QString kPrecinctBoundaryLayer = QStringLiteral("Geoportal_obreb-granica");
inline const QString kSheetBoundaryLayer = QStringLiteral("Geoportal_AM-granica");

// For every closed outline P of `parcels` (other members are passed over) and every parcel Q
// after it in `parcels` or in `existing`: each edge of P, its closing edge included, that Q
// also has (either way round, each end within 0.01) becomes a line of P's edge, z = 0, of the
// level at which the identifiers part, appended to `bounds` in order of P, then Q, then edge.
// Parcels of the same sheet, of one identifier, or whose identifiers cannot be compared
// (a three- and a four-part identifier of one precinct) give none. Edges are found through a
// hash of their ends, so the work grows with the number of edges, not with its square; an
// answer whose vertices coincide so often that it would not (hundreds of candidates per
// vertex) gives false and no lines.
bool FindParcelBoundaries(const CmEntities& parcels, const CmEntities* existing, CmEntities& bounds);
