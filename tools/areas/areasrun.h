#pragma once

#include "tools/areas/areareport.h"
#include "tools/areas/cornernumbers.h"

#include <QString>
#include <QStringList>

#include <functional>

class CmEntities;
class CoordinateSystemTable;
class PointTables;
class TGeoTable;

// What the window "Obliczenia powierzchni" asks for.
struct AreasRequest
{
    QString linesLayer = QStringLiteral("granice");
    QString textsLayer = QStringLiteral("granice");
    // Layer names compared without case, as the AutoCAD family names layers (RunAreas sets it
    // for the CAD connected).
    bool layersIgnoreCase = false;
    bool onlyWithNumber = true;
    bool numberNew = false;
    QString nextNumber = QStringLiteral("n1");
    bool batchFile = false;
};

// The coordinate tables the boundary points are looked up in, and where new points go.
struct AreasTables
{
    const PointTables* tables = nullptr;
    std::function<void(const QString& number, double X, double Y)> addToLastTable;
    // The table of coordinate systems; the program's own when none is given.
    CoordinateSystemTable* systems = nullptr;
};

// The parcels of a drawing model and their files' lines.
struct AreasAnalysis
{
    enum class Outcome { Done, NoElements, NoParcels };
    Outcome outcome = Outcome::Done;
    QStringList report;
    QStringList batch;
    // "_output.txt": the points of the input file with the parcel holding each; empty without.
    QStringList points;
    // The boundary points numbered in this run, and the number after them.
    std::vector<CornerPoint> newPoints;
    QString nextNumber;
};

// The analysis of a model read from the drawing: the boundary lines and number texts of the
// layers asked for, the parcels they enclose with their numbers, the points of `input` (may be
// null) assigned to parcels, and the report. `progress` hears of each step.
AreasAnalysis AnalyseParcels(const CmEntities& model, const AreasRequest& request,
                             const PointTables* tables, const SystemAt& systemAt, TGeoTable* input,
                             const std::function<void(const QString&)>& progress = {});

// The reports folder: the documents of all users + "Ovra/Velmar/Raporty".
QString AreasReportFolder();

// "Analizuj i oblicz": the drawing read, analysed and the report written into the reports
// folder and opened; new boundary points go to the last coordinate table. The number the next
// new point gets (the request's when nothing was numbered).
QString RunAreas(const AreasRequest& request, const AreasTables& tables);
