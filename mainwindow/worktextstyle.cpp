/*
 * Sets the active text symbology of the CAD when constructed and puts part of it back when
 * destroyed, so the texts must be drawn while the object lives. Size, weight, line style, angle,
 * level and colour stay as last set. UseNumberLayer() or UseHeightLayer() has to be called before
 * drawing.
 */
#include "mainwindow/worktextstyle.h"

#include "cadbridge/placement/elementclass.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "common/valedit.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/velmarfrm.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

void useLayer(TVelmarFrm& frm, int justification, const QLineEdit* layer, const QLineEdit* color)
{
    vkSetTextJustification(justification);
    // An empty layer name keeps the active level, so heights without a layer of their own land on
    // the one used for the numbers before.
    if (!layer->text().isEmpty())
        vkSetActiveLevel(layer->text());
    if (!color->text().isEmpty() && frm.options()->CheckBoxSetColor->isChecked())
        frm.engine().ApplyColor(color->text());
}

} // namespace

WorkTextStyle::WorkTextStyle(TVelmarFrm& frm, bool batch)
    : m_frm(frm)
    , m_batch(batch)
{
    const ConfigOptions& o = *frm.options();
    if (o.CheckBoxSetPtFont->isChecked()) {
        const QString font = vkGetActiveFont();
        // The font is changed only if the current one is known, as it could not be set back
        // otherwise.
        if (!font.isEmpty() && !o.EditPtFont->text().isEmpty()) {
            m_oldFont = font;
            vkSetTextFont(o.EditPtFont->text());
        }
    }
    if (m_batch)
        vkSetBatchMode(true);
    const double height = double(o.ValEditPtTH->value());
    if (height > 0)
        vkSetTextSize(height, height, -1);
    vkSetActiveWeight(0);
    vkSetActiveLineStyle(QStringLiteral("0"));
    vkSetActiveAngle(0);
    if (vkIsMicroStation())
        vkSetConstructionClass();
}

WorkTextStyle::~WorkTextStyle()
{
    if (vkIsMicroStation())
        vkSetPrimaryClass();
    // Batch mode is switched off, not returned to an earlier state, so a caller already in batch
    // mode should pass false for batch.
    if (m_batch)
        vkSetBatchMode(false);
    if (!m_oldFont.isEmpty())
        vkSetTextFont(m_oldFont);
}

void WorkTextStyle::UseNumberLayer()
{
    const ConfigOptions& o = *m_frm.options();
    useLayer(m_frm, 25, o.EditNrLayer, o.EditNrColor);
}

void WorkTextStyle::UseHeightLayer()
{
    const ConfigOptions& o = *m_frm.options();
    useLayer(m_frm, 0, o.EditHLayer, o.EditHColor);
}
