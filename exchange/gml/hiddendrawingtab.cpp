/*
 * Hides a tab of the host window on construction and shows it on destruction, whatever its earlier
 * state.
 */
#include "exchange/gml/hiddendrawingtab.h"

#include "exchange/shared/exchangehost.h"


HiddenDrawingTab::HiddenDrawingTab(ExchangeHost& frm)
    : m_frm(frm)
{
    setVisible(false);
}

HiddenDrawingTab::~HiddenDrawingTab()
{
    setVisible(true);
}

void HiddenDrawingTab::setVisible(bool visible)
{
    m_frm.ShowDrawingTab(visible);
}
