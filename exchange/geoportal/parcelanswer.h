#pragma once

#include "exchange/gml/gmlreader.h"

#include <QString>

#include <optional>

class CmEntities;
class CoordinateSystemTable;

// The parcels of the service's answer, read by the GML reader with the one rule of the
// download: every feature "G2_GO_WFS:Dzialki" becomes a closed outline on the layer
// "Geoportal_dzialki-granice" whose attribute string holds "KOD=GPDZI" and the feature's
// properties ("IDENTYFIKATOR", "NUMER", ...). A parcel's holes and further polygons are drawn
// beside it with its code and identifier, so that they are known as the parcel's. An answer
// that does not name its system is read easting first, as the request asked, without a
// question. An answer in another system is read as nothing, with a message.
GmlReadResult ReadParcelAnswer(const QString& fileName, CoordinateSystemTable& systems, CmEntities& parcels);

// The srsName of the answer that names a system other than the one the request asked for
// (EPSG:2180), as it stands: its coordinates would be read as the request's. Nothing when
// every srsName names that system or there is none.
std::optional<QString> ForeignAnswerSystem(const QString& fileName);
// Why such an answer is not read, for the user.
QString ForeignSystemMessage(const QString& srsName);
