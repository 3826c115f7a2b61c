#pragma once

#include "exchange/layers/layerrenameplan.h"

#include <QString>

#include <vector>

class ExchangeHost;

// What a conversion did to the drawing's layers.
struct LayerConversionReport
{
    bool ran = false;    // the CAD was reached and its layers read
    QString error;       // why it did not run
    int renamed = 0;     // layers that got their new names
    std::vector<SkippedLayerRename> skipped; // rows not carried out, with the reason
};

// Renames the layers (levels) of the connected CAD's drawing by the table, over COM automation:
// MicroStation V8 and later, the AutoCAD and IntelliCAD families. Renames the CAD refuses are
// reported; a layer whose new name fails keeps its old one.
LayerConversionReport RenameDrawingLayers(const std::vector<LayerRenameRow>& rows);

// "Konwersja warstw..." of the main window: asks about a new layer scheme when layers are made by
// scheme, fills the table from the definitions under the old and the new scheme, lets the person
// edit it, renames the drawing's layers and shows what was not renamed.
class LayerConversion
{
public:
    explicit LayerConversion(ExchangeHost& frm)
        : m_frm(frm)
    {
    }
    void Run();

private:
    ExchangeHost& m_frm;
};

// The text shown after a conversion: how many layers were renamed and each skipped row.
QString LayerConversionSummary(const LayerConversionReport& report);
