#pragma once

#include "exchange/ewmapa/ewmapaexport.h"
#include "exchange/exchangecommands.h"
#include "exchange/layers/layerconversion.h"
#include "exchange/tango/tangoexport.h"

class ExchangeHost;

// The exchange commands the main window's menus call, each keeping its window between uses.
class ExchangeMenu : public ExchangeCommands
{
public:
    explicit ExchangeMenu(ExchangeHost& frm);
    ~ExchangeMenu() override;

    void ExportEwMapa() override;
    void ExportTango() override;
    void ConvertLayers() override;

    EwMapaExport& ewMapa() { return m_ewMapa; }
    TangoExport& tango() { return m_tango; }

private:
    ExchangeHost& m_frm;
    LayerConversion m_layers;
    EwMapaExport m_ewMapa;
    TangoExport m_tango;
};
