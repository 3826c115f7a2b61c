#pragma once

#include "tools/areas/boundarylines.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class CornerNumbers;

// A parcel of the drawing: its number text ("?" without one), its outline and its holes.
struct ReportedParcel
{
    QString number;
    ParcelRing outline;
    std::vector<ParcelRing> holes;
};

// The coordinate system at a point in survey coordinates (X northing, Y easting); empty when
// none holds it.
using SystemAt = std::function<QString(double X, double Y)>;

// The report of parcel areas ("Obliczenia powierzchni.txt") and, when asked, the batch file
// of the parcels for EwMapa ("DZIALKI.txt"), parcel by parcel. Areas are the outline's less the
// holes', arcs followed; in the zones 2000/5 to 2000/8 also reduced by the projection's scale.
class AreaReport
{
public:
    AreaReport(CornerNumbers& corners, SystemAt systemAt, bool batch);

    void Add(const ReportedParcel& parcel);

    const QStringList& Report() const { return m_report; }
    const QStringList& Batch() const { return m_batchLines; }

private:
    // The ring's points, numbered, into the report and, with `batch`, into the batch file.
    void addRing(const ParcelRing& ring, bool batch);

    CornerNumbers& m_corners;
    SystemAt m_systemAt;
    const bool m_batch;
    QStringList m_report;
    QStringList m_batchLines;
};

// The zone of a system name "2000/5" to "2000/8"; 0 for any other.
int Pl2000Zone(const QString& systemName);
