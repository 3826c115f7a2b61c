#pragma once

#include "exchange/gml/gmlreader.h"

#include <QString>

class CmEntities;
class CoordinateSystemTable;

// The parcels of the service's answer, read by the GML reader with the one rule of the
// download: every feature "G2_GO_WFS:Dzialki" becomes a closed outline on the layer
// "Geoportal_dzialki-granice" whose attribute string holds "KOD=GPDZI" and the feature's
// properties ("IDENTYFIKATOR", "NUMER", ...). A parcel's holes and further polygons are drawn
// beside it with its code and identifier, so that they are known as the parcel's. An answer
// that does not name its system is read easting first, as the request asked, without a
// question.
GmlReadResult ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels);
