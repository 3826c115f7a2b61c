// Activation in modes 0 and 6: the attribute window, the user commands, the placement and what
// the placed element gets afterwards.

#include "definitions/drawingengine.h"

#include "cadbridge/attach/indexbase.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementtext.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/clock.h"
#include "common/paramstring.h"
#include "common/textvalues.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "model/elementclosure.h"
#include "platform/automationerror.h"

namespace {

// A user command that runs longer than this drew its element itself, whatever the CAD says.
constexpr qint64 UserCommandDrewLimitMs = 4000;

// A road-surface label as the material dictionary spells its values: the abbreviations of
// units dropped, "bet." and "asf." as the dictionary writes them, no dots, ASCII letters.
QString materialLabel(QString text)
{
    for (const char* unit : {"j.", "ch.", "pl.", "al.", "pas."})
        text.remove(QLatin1String(unit));
    text.replace(QLatin1String("bet."), QLatin1String("bt."));
    text.replace(QLatin1String("asf."), QLatin1String("mb."));
    text.remove(u'.');
    return PolishToAscii(text.trimmed());
}

} // namespace

QString DrawingEngine::placeDefinition(int row, int mode, const QString& cmd1,
                                       Placement placement)
{
    vkPlacedHandle.clear();
    // "Kreśl kolejne": the next element gets the attribute string the window already holds.
    if (!m_state.PlaceMoreActive)
        vkPendingAttributes.clear();
    m_host.EnableAttributeButtons(false, false);
    m_state.AttrKodParams = QStringLiteral("KOD=") + cell(QStringLiteral("kod"));
    m_state.AttrGmlChilds.clear();
    QString gmlTarget;
    if (m_options.attributes) {
        gmlTarget = cell(QStringLiteral("GML_Target"));
        if (!gmlTarget.isEmpty()) {
            placement.multi = false;
            m_state.AttrGmlChilds = cell(QStringLiteral("GML_Childs"));
            if (!m_state.PlaceMoreActive) {
                m_host.ShowAttributes(m_state.AttrGmlChilds, m_state.AttrKodParams);
                vkPendingAttributes = m_host.GetAttributeString();
            }
        } else if (!m_state.PlaceMoreActive) {
            m_host.ClearAttributes();
        }
    }

    m_state.UserCommandHandled = 0;
    if (cmd1.startsWith(u'$')) {
        const qint64 start = Clock::current().nowMs();
        m_host.RunUserCommand(cmd1, row);
        if (Clock::current().nowMs() - start > UserCommandDrewLimitMs || mode == 6)
            m_state.UserCommandHandled = 1;
        else if (vkIsCommandActive() > 0)
            m_state.UserCommandHandled = 1;
    }

    const QString cmd2 = cell(QStringLiteral("komenda użytkownika 2"));
    const bool savedLock = vkLockWhileDrawing;
    if (!cmd2.isEmpty())
        vkLockWhileDrawing = true; // the second command needs the placed element
    if (m_state.UserCommandHandled != 1)
        DrawByType(placement.defaultText, placement.multi);
    if (!cmd1.isEmpty() && !cmd1.startsWith(u'$'))
        m_host.RunUserCommand(cmd1, row);
    if (!cmd2.isEmpty() && !vkPlacedHandle.isEmpty())
        m_host.RunUserCommand(cmd2, row);
    vkLockWhileDrawing = savedLock;
    return gmlTarget;
}

// After a placement the bridge waited for: the program comes back and the element gets the
// attributes the window shows, or none where it may not have them.
void DrawingEngine::afterPlacement(int mode, const QString& type, const QString& cmd1,
                                   const QString& gmlTarget)
{
    if (mode != 6)
        m_host.EndCadInteraction(true);
    const bool placing = mode == 0 || mode == 6;
    const bool placed = !vkPlacedHandle.isEmpty();
    int closure = 1;
    platform::AutoValue element;
    if (placed && placing) {
        try {
            element = vkElementFromHandle(vkPlacedHandle);
        } catch (const platform::AutomationError&) {
        }
    }
    auto closureOf = [&element] {
        try {
            return GetElementClosure(element);
        } catch (const platform::AutomationError&) {
            return 0;
        }
    };
    if (mode == 0 && placed &&
        (cmd1.isEmpty() || cmd1.contains(QLatin1String("opis"))) &&
        m_table.RawCell(QStringLiteral("typ"), DefinitionRows::Active) == u"Shape")
        closure = closureOf();

    const bool attributes = placing && m_options.attributes && placed && !gmlTarget.isEmpty() &&
                            (!gmlTarget.contains(QLatin1String("Surface")) || closureOf() > 0);
    if (!attributes) {
        m_host.ClearAttributes();
        // The placement attached the pending attributes: an element that may not have them
        // loses them again.
        if (placing && placed && !vkPendingAttributes.isEmpty())
            vkSetXData(element, vkXDataAppName, QString());
    } else if (closure <= 0) {
        m_host.ClearAttributes();
    } else {
        labelAttributes(element);
        if (mode != 6)
            m_host.ShowAttributeWindow(m_options.stayOnTop);
        if (!m_state.PlaceMoreActive) {
            m_host.ShowAttributes(m_state.AttrGmlChilds, m_state.AttrKodParams);
            vkPendingAttributes = m_host.GetAttributeString();
        }
        if (IsSymbolType(type))
            m_host.EnableAttributeButtons(false, true);
        if (!m_state.AttrKodParams.isEmpty()) {
            try {
                vkDetectModelSpaceIndexBase();
                vkSetXData(vkElementFromHandle(vkPlacedHandle), vkXDataAppName,
                           vkPendingAttributes);
            } catch (const platform::AutomationError&) {
            }
        }
    }
    vkSetTextUnderline(false);
}

// "$etykieta" among the attributes: the placed text names the object.
void DrawingEngine::labelAttributes(const platform::AutoValue& element)
{
    if (!m_state.AttrGmlChilds.contains(QLatin1String("$etykieta")))
        return;
    QString text;
    try {
        text = vkGetElementText(element);
    } catch (const platform::AutomationError&) {
    }
    if (text.isEmpty())
        return;
    bool found = false;
    GetParam(m_state.AttrGmlChilds, QStringLiteral("materialNaw"), &found);
    if (found) {
        text = materialLabel(text);
        QString code = DictValueToCode(QStringLiteral("materialNaw"), text);
        if (code == text)
            code = QStringLiteral("other: ") + text;
        m_state.AttrKodParams = QStringLiteral("materialNaw=") + code + u';' + m_state.AttrKodParams;
        return;
    }
    GetParam(m_state.AttrGmlChilds, QStringLiteral("nazwa"), &found);
    if (found)
        m_state.AttrKodParams = QStringLiteral("nazwa=") + text + u';' + m_state.AttrKodParams;
}

void DrawingEngine::PlaceMore()
{
    struct Flag
    {
        bool& flag;
        ~Flag() { flag = false; }
    } flag{m_state.PlaceMoreActive};
    m_state.PlaceMoreActive = true;
    m_host.BeginCadInteraction(true);
    ActivateDefinition(m_state.SelectionPath[std::size_t(m_state.SelectionDepth)]);
    m_state.PlaceMoreActive = false;
    m_host.EndCadInteraction(false);
}
