// Activation of a definition: the text settings and the default text of TEXT, TEXT1 and USER
// definitions.

#include "definitions/drawingengine.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "common/numbers.h"
#include "common/textjustification.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "platform/automationerror.h"

namespace {

// Entities in model space above which the AutoCAD text style is not touched.
constexpr int LargeModelSpace = 500000;

} // namespace

void DrawingEngine::setTextSettings(const QString& type, int mode, Placement& placement)
{
    placement.multi = (type == u"TEXT" &&
                       m_options.multiText == ActivationOptions::Multi::ByDefinition) ||
                      m_options.multiText == ActivationOptions::Multi::Always;
    if (mode == 0 || mode == 6)
        placement.defaultText = defaultText(type, cell(QStringLiteral("komenda użytkownika")));

    const QString font = cell(QStringLiteral("font"));
    if (!font.isEmpty())
        vkSetTextFont(font);
    setTextSize();
    if (!cell(QStringLiteral("wyrównanie tekstu")).isEmpty())
        setJustification();
    setTextAttributes();
}

// The definition's default text, where the CAD's text tool can take one; a list of suggested
// values (";" between them) is offered for a choice first.
QString DrawingEngine::defaultText(const QString& type, const QString& cmd1) const
{
    QString text = cell(QStringLiteral("domyślny tekst"));
    if (vkIsMicroStation() && !m_options.prefTextDialogEnabled)
        text.clear();
    if (vkIsAcadFamily() && !vkSmartText) // the CAD's TEXT command takes no default text
        text.clear();
    if (type != u"USER" && text.contains(u';') && cmd1 != u"$OPISPRZEW")
        text = m_host.ChooseText(text.split(u';'));
    return text;
}

namespace {

double textScaleFactor(const DefinitionState& state)
{
    return state.GlobalRescale * state.TextRescale * state.MapScale / 1000.0;
}

} // namespace

double DrawnTextHeight(const DefinitionTable& table)
{
    return StrToFloatTolerant(table.ActiveCell(QStringLiteral("wys. tekstu"))) *
           textScaleFactor(table.state());
}

void DrawingEngine::setTextSize()
{
    const double factor = textScaleFactor(m_state);
    const double height = DrawnTextHeight(m_table);
    m_state.ActiveTextHeight = height;
    const QString ratio = cell(QStringLiteral("wys./szer. tekstu"));
    const QString width = cell(QStringLiteral("szer. tekstu"));
    if (!ratio.isEmpty())
        m_state.ActiveTextWidth = StrToFloatTolerant(ratio) * height;
    else if (!width.isEmpty())
        m_state.ActiveTextWidth = StrToFloatTolerant(width) * factor;

    // No CAD takes a size of 0: a definition that gives no height leaves the CAD's size as it
    // is, and no width known yet makes the text as wide as it is high.
    const double sentWidth = m_state.ActiveTextWidth > 0 ? m_state.ActiveTextWidth : height;
    if (vkIsMicroStation()) {
        if (height <= 0)
            return;
        vkSendCommand(QStringLiteral("th=") + FloatToStrDec(6, height) + QStringLiteral(";tw=") +
                      FloatToStrDec(6, sentWidth) + QStringLiteral(";ls=") +
                      FloatToStrDec(6, height * 0.25));
        vkSymbologyCache.TextHeight = height;
        vkSymbologyCache.TextWidth = sentWidth;
        return;
    }
    if (cacheTextSizeOnly()) {
        vkSymbologyCache.TextHeight = height;
        vkSymbologyCache.TextWidth = sentWidth;
        return;
    }
    vkSetTextSize(height > 0 ? height : -1.0, sentWidth, -1);
}

// The bridge's text tool sizes its texts from the cache: AutoCAD's own style is left alone
// where setting it would cost a pass over a large drawing or run for every text of a table.
bool DrawingEngine::cacheTextSizeOnly() const
{
    if (vkCadKind != CadKind::Acad || !vkUseOle || !vkSmartText)
        return false;
    const int mode = m_state.ActivationMode;
    if (m_state.TablePlacementRunning || mode == 6)
        return true;
    if (mode != 0)
        return false;
    try {
        return vkDocument.get(QStringLiteral("ModelSpace")).get(QStringLiteral("Count")).toInt() >
               LargeModelSpace;
    } catch (const platform::AutomationError&) {
        return false;
    }
}

void DrawingEngine::setJustification()
{
    const QString written = cell(QStringLiteral("wyrównanie tekstu"));
    const int code = JustificationFromText(written.trimmed().toUpper());
    if (code != UnknownJustification) {
        vkSetTextJustification(code);
    } else if (vkIsMicroStation()) {
        if (const std::optional<QString> value = vkKeyinArgument(written))
            vkSendCommand(QStringLiteral("active txj ") + *value);
    }
}

void DrawingEngine::setTextAttributes()
{
    const QString attributes = cell(QStringLiteral("atrybuty tekstu")).toUpper();
    vkSetTextUnderline(attributes.contains(u'U'));
    if (!vkIsMicroStation())
        return;
    const QString slant = cell(QStringLiteral("pochyl. tekstu"));
    if (slant.isEmpty()) {
        vkSendCommand(attributes.contains(u'I') ? QStringLiteral("active txslant 15")
                                                : QStringLiteral("active txslant 0"));
    } else if (const std::optional<QString> value = vkKeyinArgument(slant)) {
        vkSendCommand(QStringLiteral("active txslant ") + *value);
    }
}
