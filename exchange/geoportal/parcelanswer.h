#pragma once

#include "exchange/gml/gmlreader.h"

#include <QString>

#include <optional>

class CmEntities;
class CoordinateSystemTable;

// The service's answer as one read of it gives it: the parcels, or why there are none.
struct ParcelAnswer
{
    GmlReadResult read;
    // The service's refusal of the request: its messages, one a line (empty when it gave none).
    std::optional<QString> refusal;
    // The srsName of the answer that names a system other than the one the request asked for
    // (EPSG:2180), as it stands: its coordinates would be read as the request's.
    std::optional<QString> foreignSystem;
};

// The parcels of the service's answer, read by the GML reader with the one rule of the
// download: every feature "G2_GO_WFS:Dzialki" becomes a closed outline on the layer
// "Geoportal_dzialki-granice" whose attribute string holds "KOD=GPDZI" and the feature's
// properties ("IDENTYFIKATOR", "NUMER", ...). A parcel's holes and further polygons are drawn
// beside it with its code and identifier, so that they are known as the parcel's. An answer
// that does not name its system is read easting first, as the request asked, without a
// question. The service's refusal and the system are seen in the same read as the parcels: an
// answer that refuses, or names another system anywhere (srsName with a prefix or without),
// gives no parcels, and the read's error says why.
ParcelAnswer ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels);

// Why an answer in another system is not read, for the user.
QString ForeignSystemMessage(const QString& srsName);
