#pragma once

// "Narzędzia" / "Dodatki" / "Pobierz działki z Geoportalu", whose work belongs to the exchange:
// the main window calls it, the exchange provides it and app/ puts it in place. Without it the
// menu item stays disabled.
class GeoportalCommand
{
public:
    virtual ~GeoportalCommand() = default;

    virtual void DownloadParcels() = 0;
};
