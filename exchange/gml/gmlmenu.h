#pragma once

#include "exchange/gml/gmlexport.h"
#include "exchange/gml/gmlimport.h"
#include "exchange/gml/gmlmenucommands.h"

// The GML commands the main window's menus call: the export and the import of a run, each
// keeping its options between uses.
class GmlMenu : public GmlMenuCommands
{
public:
    explicit GmlMenu(ExchangeHost& frm)
        : m_export(frm)
        , m_import(frm)
    {
    }

    void ExportGml() override { m_export.ExportGml(); }
    void ImportGml() override { m_import.ImportGml(); }

    GmlExport& exporter() { return m_export; }
    GmlImport& importer() { return m_import; }

private:
    GmlExport m_export;
    GmlImport m_import;
};
