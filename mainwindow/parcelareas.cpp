#include "mainwindow/velmarfrm.h"

#include "tools/areas/areasfrm.h"

// "Powierzchnie działek": the window made on first use and kept, shown beside the CAD.
void TVelmarFrm::MenuItemAreasClick()
{
    if (!m_areasFrm) {
        AreasTables tables;
        tables.tables = &m_coordinateTables;
        tables.addToLastTable = [this](const QString& number, double X, double Y) {
            m_coordinateTables.AddPointToLastTable(number, QString(), X, Y, 0.0);
        };
        m_areasFrm = new TAreasFrm(*this, std::move(tables), [this] { return StayOnTop(); }, this);
    }
    m_areasFrm->show();
    m_areasFrm->raise();
    m_areasFrm->activateWindow();
}
