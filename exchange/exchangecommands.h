#pragma once

// The exchange commands of the menus whose windows belong to the exchange: the main window
// calls them, the exchange provides them and app/ puts them in place. Without them the menu
// items stay disabled.
class ExchangeCommands
{
public:
    virtual ~ExchangeCommands() = default;

    // "Eksport" / "EwMapa", once the configuration is known to have the EwMapa columns.
    virtual void ExportEwMapa() = 0;
    // "Eksport" / "Tango", once the configuration is known to have a TANGO layer column.
    virtual void ExportTango() = 0;
    // "Przetwarzanie mapy" / "Konwersja warstw...".
    virtual void ConvertLayers() = 0;
};
