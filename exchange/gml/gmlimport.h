#pragma once

#include "exchange/gml/gmlimportfinish.h"
#include "exchange/gml/gmlreader.h"
#include "exchange/shared/gmloptions.h"
#include "exchange/shared/rulebuilder.h"

#include <QString>

class CmEntities;
class CoordinateSystemTable;
class ExchangeHost;

struct GmlImportResult
{
    bool drawn = false;
    QString error; // why nothing was drawn
    GmlReadResult read;
    int notDrawn = 0;       // entities the CAD made no element for
    int shortenedAttributes = 0; // attribute strings cut to their identity
    ImportFinishResult finished;
};

// The GML import into the drawing open in the CAD (GML_Import): the import rules, the file read
// into a model, the model drawn by the route of the CAD's kind and its references re-linked.
// A file that cannot be read whole draws nothing; a drawing that fails is taken back to the
// undo mark set before it.
class GmlImport
{
public:
    explicit GmlImport(ExchangeHost& frm);

    // "Import" / "GML" (GML1Click): the file chosen, the drawing given the configuration's
    // cells or blocks, the geodetic order of the axes taken, and the file imported.
    void ImportGml();
    GmlImportResult GML_Import(const QString& fileName);
    // The import rules, from the run's cache when it holds.
    ImportRuleSet ImportRules();

    GmlOptions& options() { return m_options; }
    void setCoordinateSystems(CoordinateSystemTable* systems) { m_systems = systems; }

private:
    void drawFile(const QString& fileName, GmlImportResult& result);
    void drawViaDxf(CmEntities& model);

    ExchangeHost& m_frm;
    GmlOptions m_options;
    CoordinateSystemTable* m_systems = nullptr;
    bool m_undoMarked = false;
    int m_opisPrzewRow = 0; // OpisPrzewRow, found anew by every import
    ImportRuleSet m_lastBuild; // special commands and slope styles of the last build
};
