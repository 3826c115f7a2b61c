#include "exchange/gml/hiddendrawingtab.h"

#include "mainwindow/velmarfrm.h"

#include <QTabWidget>

HiddenDrawingTab::HiddenDrawingTab(TVelmarFrm& frm)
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
    if (m_frm.PageControl1 && m_frm.TabSheetKreslenie)
        m_frm.PageControl1->setTabVisible(m_frm.PageControl1->indexOf(m_frm.TabSheetKreslenie), visible);
}
