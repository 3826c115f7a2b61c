/*
 * Passes each menu command on to the Run of its own exporter or converter, all sharing one host.
 */
#include "exchange/exchangemenu.h"

ExchangeMenu::ExchangeMenu(ExchangeHost& frm)
    : m_frm(frm)
    , m_layers(frm)
    , m_ewMapa(frm)
    , m_tango(frm)
{
}

ExchangeMenu::~ExchangeMenu() = default;

void ExchangeMenu::ExportEwMapa()
{
    m_ewMapa.Run();
}

void ExchangeMenu::ExportTango()
{
    m_tango.Run();
}

void ExchangeMenu::ConvertLayers()
{
    m_layers.Run();
}
