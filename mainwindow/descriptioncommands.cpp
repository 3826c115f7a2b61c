// The multi-storey and conduit descriptions of the drafting menu, and what they ask of the
// window: the element identification, the catalogue and the coordinate tables.

#include "mainwindow/velmarfrm.h"
#include "mainwindow/menuitems.h"

#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "definitions/elementidentification.h"
#include "tools/descriptions/conduitdescriptions.h"

#include <QAction>
#include <QMenu>

int TVelmarFrm::Descriptions::IdentifyPickedElement(const QString& prompt)
{
    // Made afresh for each pick, so no state of an earlier identification carries over.
    ElementIdentification identification(m_frm.m_catalogue, m_frm.m_activationRelay,
                                         m_frm.activationOptions(), m_frm);
    QString info;
    // The text in `info` is dropped; the caller gets only the number.
    return identification.IdentifyPickedElement(prompt, info);
}

void TVelmarFrm::Descriptions::SelectPath()
{
    m_frm.m_catalogue.SelectPath();
}

void TVelmarFrm::Descriptions::FocusMainWindow()
{
    m_frm.activateWindow();
}

void TVelmarFrm::setConduitLabeller(ConduitDescriptions::Labeller labeller)
{
    // Without conduit descriptions there is nothing to hold the labeller, and it is dropped.
    if (ConduitDescriptions* conduits = m_draftingTools.conduitDescriptions())
        conduits->setLabeller(std::move(labeller));
}

void TVelmarFrm::addDescriptionItems(QMenu* special)
{
    // Wraps both commands alike: the symbology cache is reset first, so the run does not start
    // from values cached before it, and then a CAD operation is held until `run` returns. The
    // function is moved into the connection because it outlives this method.
    const auto add = [&](const char* name, const QString& caption, std::function<void()> run) {
        connectCommandInTurn(AddMenuItem(special, name, caption, true), [run = std::move(run)] {
            vkResetSymbologyCache();
            const CadOperation link;
            run();
        });
    };
    add("Opispitrowy1", QStringLiteral("Opis piętrowy"),
        [this] { m_draftingTools.DrawMultiStoreyDescription(QString(), QString(), QString()); });
    add("Opisprzewodu1", QStringLiteral("Opis przewodu (wg K-1)"),
        [this] { m_draftingTools.PlaceConduitDescription(u' '); });
}
