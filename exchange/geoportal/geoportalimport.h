#pragma once

#include "exchange/geoportal/geoportalcommand.h"

#include <QString>

class CoordinateSystemTable;
class ExchangeHost;

struct GeoportalImportResult
{
    bool drawn = false;
    QString url;      // the request last sent
    int parcels = 0;  // drawn this time
    int boundaries = 0;
    QString error;    // why nothing was drawn, empty when nothing went wrong
};

// "Narzędzia" / "Dodatki" / "Pobierz działki z Geoportalu": the cadastral parcels of a rectangle
// picked in the drawing, fetched from the Geoportal's parcel service, brought into the
// drawing's system, without those an earlier download drew, with the boundaries of cadastral
// units, precincts and map sheets and two labels each. Progress and results on the CAD's prompt
// line under "Import granic z Geoportalu"; a failed run leaves the drawing as it was.
class GeoportalImport : public GeoportalCommand
{
public:
    explicit GeoportalImport(ExchangeHost& frm);

    // PobierzdziakizGeoportalu1Click.
    void DownloadParcels() override { Run(); }
    GeoportalImportResult Run();

    // The table of coordinate systems; the program's own unless one is given.
    void setCoordinateSystems(CoordinateSystemTable* systems) { m_systems = systems; }

private:
    ExchangeHost& m_frm;
    CoordinateSystemTable* m_systems = nullptr;
};
