#pragma once

// The GML commands of the menus "Eksport" and "Import", whose windows belong to the exchange:
// the main window calls them, the exchange provides them and app/ puts them in place. Without
// them the menu items stay disabled.
class GmlMenuCommands
{
public:
    virtual ~GmlMenuCommands() = default;

    // "Eksport" / "GML", once the configuration is known to have GML columns.
    virtual void ExportGml() = 0;
    // "Import" / "GML".
    virtual void ImportGml() = 0;
};
