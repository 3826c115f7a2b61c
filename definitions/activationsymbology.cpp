// Activation of a definition: the size factors and the symbology it makes active.

#include "definitions/drawingengine.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/layersettings.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/multilinestyle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/weightsetter.h"
#include "common/numbers.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/layernaming.h"

namespace {

// A MicroStation key-in "<key>=<value>" with the value as a key-in argument; a value that
// cannot stand in a key-in is not sent.
void sendKeyinValue(const QString& key, const QString& value)
{
    if (const std::optional<QString> argument = vkKeyinArgument(value))
        vkSendCommand(key + *argument);
}

} // namespace

// The factors are rebuilt from the options on each call, so a definition's own scale never piles
// up on the previous one's. The text size and the global line style scale multiply by
// GlobalRescale, so this has to run before they are set.
void DrawingEngine::setFactors()
{
    m_state.GlobalRescale = m_options.globalRescaleOn ? m_options.globalRescale : 1.0;
    m_state.TextRescale = m_options.textRescale;
    m_state.SymbRescale = m_options.symbRescale;
    const QString scale = cell(QStringLiteral("skala"));
    // The cell multiplies the option's symbol factor rather than replacing it: an option of 2.0
    // with "0.5" in the cell gives 1.0. Text that is no number, zero and negative values leave the
    // option's factor alone.
    if (IsNumber(scale) && StrToFloatTolerant(scale) > 0)
        m_state.SymbRescale *= StrToFloatTolerant(scale);
}

// Chooses between the level number in "warstwa" and a level name, by CAD and by option. Where all
// the sources used are empty nothing is sent, and the CAD stays on its current level.
void DrawingEngine::setLevel()
{
    const QString warstwa = cell(QStringLiteral("warstwa"));
    QString name;
    if (vkIsMicroStation()) {
        // Before V8 only the number is used: the naming scheme and "nazwa warstwy" are not
        // consulted, and no status text is shown.
        if (!vkUstnV8) {
            if (!warstwa.isEmpty())
                sendKeyinValue(QStringLiteral("lv="), warstwa);
            return;
        }
        if (m_options.createLayers) {
            // The level table of a model that still has the 64 numbered levels of V7 files
            // is not read here: with automation the number is not sent first.
            if (!warstwa.isEmpty() && !vkUseOle)
                sendKeyinValue(QStringLiteral("lv="), warstwa);
            name = MakeLayerName(m_table, m_definitionOptions);
            if (!name.isEmpty())
                vkSetActiveLevel(name);
        } else {
            name = cell(QStringLiteral("nazwa warstwy"));
            if (!name.isEmpty()) {
                // Number first, name second: the later call decides which level ends up active, so
                // swapping them would let the number win over the name.
                if (!warstwa.isEmpty())
                    sendKeyinValue(QStringLiteral("lv="), warstwa);
                vkSetActiveLevel(name);
            } else {
                // The number is taken over as the name so that the status text below reports it
                // too.
                name = warstwa;
                if (!name.isEmpty())
                    sendKeyinValue(QStringLiteral("lv="), name);
            }
        }
        if (!name.isEmpty())
            m_host.SetStatusText(QStringLiteral("Warstwa: ") + name);
        return;
    }
    // With the scheme on, an empty result does not fall back to "nazwa warstwy" or "warstwa"; the
    // active layer then stays.
    if (m_options.createLayers) {
        name = MakeLayerName(m_table, m_definitionOptions);
    } else {
        name = cell(QStringLiteral("nazwa warstwy"));
        if (name.isEmpty())
            name = warstwa;
    }
    if (!name.isEmpty())
        vkSetActiveLevel(name);
}

void DrawingEngine::ApplyColor(const QString& colorText)
{
    QString text = colorText;
    // A local copy, so a leading "!" overrides the by-layer option for this colour only. With the
    // option on, "!3" makes 3 the active colour, while "3" gives 3 to the layer and leaves the
    // active colour at -1.
    bool byLayer = m_options.acColorByLayer;
    if (text.startsWith(u'!')) {
        text.remove(0, 1);
        byLayer = false;
    }
    if (!vkIsAcadFamily() || !byLayer) {
        ActiveColorIndex = vkColorIndexFromText(text);
        vkSetActiveColor(ActiveColorIndex);
        return;
    }
    ActiveColorIndex = -1;
    vkSetActiveColorUstn(-1);
    vkSetLayerColor(vkColorIndexFromText(text));
}

void DrawingEngine::setWeight()
{
    QString text = cell(QStringLiteral("nr grubości linii"));
    bool byLayer = m_options.acWeightByLayer;
    if (text.startsWith(u'!')) {
        text.remove(0, 1);
        byLayer = false;
    }
    // The number is stored before the branch because the layer needs it: resetting ActiveWeight to
    // -1 ahead of vkSetLayerWeight would hand the layer -1 instead of the definition's weight.
    m_state.ActiveWeight = StrToIntTolerant(text);
    if (vkIsAcadFamily() && byLayer) {
        vkSetLayerWeight(m_state.ActiveWeight);
        m_state.ActiveWeight = -1;
        vkSetActiveWeight(-1);
    } else {
        vkSetActiveWeight(m_state.ActiveWeight);
    }
}

// A line style the CAD lacks: with the user's leave, the configuration's template is loaded
// (AutoCAD family) or its styles embedded (MicroStation), and the style set again.
int DrawingEngine::retryLineStyle(const QString& style, bool layer)
{
    // A refusal returns 0, which the caller, testing for 1, counts as a style still missing.
    if (!m_host.AskYesNo(QStringLiteral("Nie znaleziono stylu linii ") + style + u'\r' +
                         QStringLiteral("Czy mam załadować wszystkie style bieżącej konfiguracji?")))
        return 0;
    if (vkIsAcadFamily()) {
        const QString templ = m_host.CreateDrawingFromSeed();
        // Without a template nothing is loaded, but the style is still tried again and that result
        // is returned.
        if (!templ.isEmpty())
            vkLoadBlockDefinition(templ, true);
        return layer ? vkSetLayerLineStyle(style) : vkSetActiveLineStyle(style);
    }
    m_host.EmbedLineStyles();
    return vkSetActiveLineStyle(style);
}

void DrawingEngine::setLineStyle(const QString& cmd1)
{
    QString style = cell(QStringLiteral("styl użytkownika"));
    if (style.isEmpty())
        style = cell(QStringLiteral("styl linii"));
    if (style == u"-1")
        style = QStringLiteral("bylayer");
    else if (style == u"-2")
        style = QStringLiteral("byblock");
    else if (vkIsAcadFamily())
        style.replace(u'/', u' ');
    // No style is sent, so the CAD keeps the one it has; only the recorded state becomes "0".
    if (style.isEmpty()) {
        m_state.ActiveLineStyle = QStringLiteral("0");
        return;
    }
    bool byLayer = m_options.acLineStyleByLayer;
    if (style.startsWith(u'!')) {
        style.remove(0, 1);
        byLayer = false;
    }
    const bool multiline = cmd1.contains(QLatin1String("$CADMLINE"));
    // Folds every multiline result other than 1 into 2, the value that leads to the retry in both
    // branches below.
    auto multilineStyle = [&] {
        vkSetActiveLineStyle(style);
        return vkSetMultilineStyle(style) == 1 ? 1 : 2;
    };
    if (vkIsAcadFamily()) {
        if (byLayer) {
            vkSetActiveLineStyle(QStringLiteral("bylayer"));
            const int result = multiline ? multilineStyle() : vkSetLayerLineStyle(style);
            if (result == 2)
                retryLineStyle(style, true);
            m_state.ActiveLineStyle = QStringLiteral("bylayer");
        } else {
            const int result = multiline ? multilineStyle() : vkSetActiveLineStyle(style);
            // The user is asked only after a 2. If the answer is No, the retry gives 0 and the
            // style counts as missing; a retry that gives 1 keeps the style's name.
            const bool missing = result == 2 && retryLineStyle(style, false) != 1;
            // The CAD draws with CONTINUOUS instead of a line type it still lacks; what reads
            // the active style later must not ask it for the missing one.
            m_state.ActiveLineStyle = missing && !multiline ? QStringLiteral("CONTINUOUS") : style;
        }
        return;
    }
    const int result = vkSetActiveLineStyle(style);
    // Here 0, not 2, is the result that leads to the question. The style's name is recorded
    // afterwards whatever the outcome.
    if (result == 0 && vkCadKind == CadKind::Ustn && m_options.ustnEmbedLineStyles)
        retryLineStyle(style, false);
    m_state.ActiveLineStyle = style;
}

void DrawingEngine::setLineStyleScales()
{
    if (m_options.setLineStyleScale) {
        const QString value = FloatToStrDec(6, m_options.lineStyleScale);
        // The key-in ORs 1 into the modifiers, so bits already set survive (4 becomes 5), and then
        // writes the scale.
        if (vkIsMicroStation())
            vkSendCommand(QStringLiteral("mdl load calculat;calculat "
                                         "tcb->lineStyle.modifiers=1|tcb->lineStyle.modifiers;"
                                         "calculat tcb->lineStyle.scale=") +
                          value);
        else if (vkIsAcadFamily())
            vkSendCommand(QStringLiteral("_CELTSCALE ") + value + u'\r');
    }
    // The global rescale enlarges the pattern along with the drawing: a scale of 2.0 at a rescale
    // of 1.5 is sent as 3.0.
    if (m_options.setGlobalLineStyleScale && !vkBatchMode)
        vkSetLineStyleScale(m_options.globalLineStyleScale * m_state.GlobalRescale);
}

void DrawingEngine::setFill(const QString& type)
{
    // Cleared before any return, so a mask set for an earlier text does not carry over to this
    // definition.
    vkTextMask = false;
    const QString fill = cell(QStringLiteral("wypełnienie"));
    if (IsTextType(type)) {
        vkTextMask = fill == u"BG";
        return;
    }
    // An empty cell leaves the CAD's fill as it stands; only "OFF" switches it off.
    if (fill.isEmpty() || IsSymbolType(type) || !vkIsMicroStation())
        return;
    // Computed for "OFF" as well, but both branches below then ignore it.
    const int color = fill == u"BG" ? 255 : vkColorIndexFromText(fill);
    if (!vkUseOle || vkCadKind == CadKind::Ustn7) {
        vkSendCommand(fill == u"OFF" ? QStringLiteral("active fill off")
                                     : QStringLiteral("active fill on;active fillcolor ") +
                                           QString::number(color));
        return;
    }
    // An automation error ends the fill setting quietly and the activation goes on. The mode is
    // written before the colour, so a failure at the colour leaves the new mode in force.
    try {
        platform::AutoValue settings = vkAppIntf.get(QStringLiteral("ActiveSettings"));
        settings.put(QStringLiteral("FillMode"), fill == u"OFF" ? 0 : 1);
        if (fill != u"OFF")
            settings.put(QStringLiteral("FillColor"), color);
    } catch (const platform::AutomationError&) {
    }
}

