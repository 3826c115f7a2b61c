// The main window as the exchange's host.
#include "mainwindow/configoptions.h"
#include "mainwindow/pointsfromdrawing.h"
#include "mainwindow/velmarfrm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

// Reads the controls at the moment of the call. Without an options window there is no value at
// all, which the caller must tell apart from options that are all off.
std::optional<ExchangeWindowOptions> TVelmarFrm::exchangeOptions()
{
    if (!m_options)
        return std::nullopt;
    ExchangeWindowOptions options;
    // An unticked box means 2; no third version can result.
    options.btVersion = m_options->CheckBoxBTver1->isChecked() ? 1 : 2;
    options.textRotation90 = m_options->CheckBoxRot90->isChecked();
    options.embedLineStyles = m_options->CheckBoxUstnEmbedLineStyles->isChecked();
    options.colourByLayer = m_options->CheckBoxAcColorByLayer->isChecked();
    options.createLayers = m_options->CheckBoxCreateLayers->isChecked();
    return options;
}

QString TVelmarFrm::LayerNameSchemeText()
{
    // An empty text can mean an empty field or no options window.
    return m_options ? m_options->EditLayerNameScheme->text() : QString();
}

void TVelmarFrm::SetLayerNameSchemeText(const QString& scheme)
{
    if (m_options)
        m_options->EditLayerNameScheme->setText(scheme);
}

bool TVelmarFrm::RulesCacheValid() const
{
    return m_configurationFiles.RulesCacheValid;
}

void TVelmarFrm::SetRulesCacheValid(bool valid)
{
    m_configurationFiles.RulesCacheValid = valid;
}

double TVelmarFrm::ImportedSymbolScale() const
{
    // The three factors multiply: 2, 0.5 and 10 give 10, and a single 0 makes the scale 0.
    return m_configurationFiles.GlobalRescale * m_configurationFiles.SymbolRescale *
           m_configurationFiles.CellScaleFactor;
}

void TVelmarFrm::ShowDrawingTab(bool visible)
{
    // Does nothing until both the page control and the tab exist.
    if (PageControl1 && TabSheetKreslenie)
        SetDrawingTabVisible(visible);
}

std::vector<const TGeoPntList*> TVelmarFrm::TickedTablePoints() const
{
    return m_coordinateTables.TickedPointLists();
}

const PointTables* TVelmarFrm::TablePointLookup() const
{
    // The pointer leads to a member of this window, so the caller must not delete it or keep it
    // longer than the window.
    return m_coordinateTables.Exists() ? &m_coordinateTables : nullptr;
}

TGeoPntList TVelmarFrm::PointsFromDrawing(const CmEntities* entities, const QString& codeColumn, bool useKod)
{
    // The leading :: is needed: without it the name would find this method, which does not take
    // the window as an argument.
    return ::PointsFromDrawing(*this, entities, codeColumn, useKod);
}
