#pragma once

#include "common/geopnt.h"
#include "exchange/tango/tangofile.h"
#include "exchange/tango/tangorule.h"

#include <QString>

#include <functional>
#include <vector>

class CmEntities;
class PointTables;

struct TangoExportOptions
{
    bool geoInfo6 = false;
    QString operat;           // "C,KRG.n=" lines when not empty
    QString coordinateSystem; // "Układ="
    QString method;           // "C,MPD.n=" lines when not empty
    bool k1Configuration = false; // the configuration file's name holds "K1"
};

// The point code a table point is written with: "GUL" and "GUS" codes of 6 characters become
// "GUP" + their fourth character + "PZ" or "PI", other "GU" codes stay; 6-character "GEL" and
// "GES" codes become "GEPINN", other 6-character "GE" codes stay; any other code is "GSPINN".
QString TangoPointCode(const QString& code);

// A symbol's angle on a TANGO layer, in grads 0..400: the model's rotation (radians) plus 100
// grads, except on the TANGO layers whose symbols point the other way (the whole layer name
// compared) when the configuration is not a K-1 one.
double TangoSymbolAngle(double rotation, const QString& layerName, bool k1Configuration);

// Writes the file's lines: the header, the points of the coordinate tables (codes already
// assigned) and the model's entities by the rules, each entity by the first rule it matches and
// a label text at most once. Text rules only name the layer whose texts label a TANGO layer's
// symbols. `tables` finds the table point under a symbol (null: none); `progress` hears the
// percentage of rules done. Exported entities are marked Selected.
TangoLines WriteTango(CmEntities& model, std::vector<TangoRule> rules, const TangoExportOptions& options,
                      const TGeoPntList& points, const PointTables* tables,
                      const std::function<void(int percent)>& progress = {});
