/*
 * Places symbols and their text labels in the connected CAD, with the label text taken from the
 * point tables or from the model point. PlaceFromPointTables and PlaceTwoSymbols are click loops
 * that run while vkGetPoint returns 1. PlaceElementDescription labels a single symbol: it obtains
 * the symbol, turns the working row into the label's definition, activates that and links the two
 * elements. Data passes to and from the drawing code through globals such as vkPlacedHandle and
 * vkPendingAttributes and through the table's DefinitionState, so the order of saving, changing
 * and restoring them matters.
 */
#include "definitions/pointlabels.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementtext.h"
#include "cadbridge/entities/entityvertices.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "definitions/activationhost.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "definitions/drawingengine.h"
#include "model/textblockattribute.h"
#include "platform/automationerror.h"

#include <QLocale>

#include <vector>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The bridge waits for the placed element during one call.
class LockForCall
{
public:
    LockForCall()
        : m_saved(vkLockWhileDrawing)
    {
        // The destructor puts back the earlier value rather than false, so a lock taken inside
        // another one does not release it, and an exception cannot leave the flag set.
        vkLockWhileDrawing = true;
    }
    ~LockForCall() { vkLockWhileDrawing = m_saved; }
    // A copy would restore the flag a second time, at some later moment.
    LockForCall(const LockForCall&) = delete;
    LockForCall& operator=(const LockForCall&) = delete;

private:
    bool m_saved;
};

// Stands for a value the point does not have: descriptionText writes no number for it. It is
// compared exactly, so it must be stored unchanged.
constexpr double kNoHeight = 1e20;
// Size of the vertex buffers for vkGetEntityVertices.
constexpr int kMaxVertices = 400;

} // namespace

// With noUseBlockAttr off the text goes into the block's attribute of that tag. With it on the
// text stays an element of its own that carries the block's handle, and in the AutoCAD family the
// block's attribute is deleted. There 1 means that an attribute was deleted; a 0 does not say that
// the link was not written. In MicroStation the result is that of vkSetXData.
int DetachLabelFromBlockAttribute(const QString& tag, const AutoValue& block,
                                  const AutoValue& text, bool noUseBlockAttr)
{
    if (!noUseBlockAttr) {
        AutoValue attached = text;
        return AttachTextToBlockAttribute(tag, block, attached) ? 1 : 0;
    }
    // An automation error at any step ends in the 0 at the bottom; a link written before it stays.
    try {
        const int linked =
            vkSetXData(text, vkXDataAppName, QStringLiteral("LINK=") + vkHandleFromElement(block));
        if (vkCadKind == CadKind::Ustn)
            return linked;
        if (vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad)
            return 0;
        if (!block.get(QStringLiteral("HasAttributes")).toBool())
            return 0;
        // The block's own attribute would show the label a second time.
        std::vector<AutoValue> attributes;
        // When the attributes do not come as an array, they are read as a collection with Count
        // and Item instead.
        try {
            attributes = block.call(QStringLiteral("GetAttributes")).toArray();
        } catch (const AutomationError&) {
            const AutoValue collection = block.call(QStringLiteral("GetAttributes"));
            const int count = collection.get(QStringLiteral("Count")).toInt();
            int first = 1;
            // Asking for item 0 finds out where the collection starts: with a Count of 3 the loop
            // runs from 0 to 2 if the call succeeds and from 1 to 3 if it throws.
            try {
                collection.call(QStringLiteral("Item"), {0});
                first = 0;
            } catch (const AutomationError&) {
            }
            for (int i = first; i < first + count; ++i)
                attributes.push_back(collection.call(QStringLiteral("Item"), {i}));
        }
        for (const AutoValue& attribute : attributes) {
            // The tag must match in case too, and only the first match is deleted.
            if (attribute.get(QStringLiteral("TagString")).toText() == tag) {
                attribute.call(QStringLiteral("Delete"));
                return 1;
            }
        }
    } catch (const AutomationError&) {
    }
    return 0;
}

PointLabels::PointLabels(DrawingEngine& engine, DefinitionTable& table,
                         const LabelOptions& options, ActivationHost& host,
                         const PointTables& tables)
    : m_engine(engine)
    , m_table(table)
    , m_options(options)
    , m_host(host)
    , m_tables(tables)
{
}

double PointLabels::symbolScale() const
{
    const DefinitionState& state = m_table.state();
    // The factors multiply: 2, 1.5 and 0.5 give a scale of 1.5.
    return state.GlobalRescale * state.SymbRescale * state.CellScale;
}

// The nearest row above `row` (down to the first definition row) whose "typ" reads exactly
// one of the types; `row` itself when none does.
int PointLabels::rowAbove(int row, const QString& type1, const QString& type2) const
{
    for (int r = row - 1; r >= DefinitionRows::First; --r) {
        const QString type = m_table.RawCell(QStringLiteral("typ"), r);
        if (type == type1 || type == type2)
            return r;
    }
    return row;
}

// The label of the table point nearest to the click; `z` becomes the point's elevation.
QString PointLabels::labelAt(double x, double y, double& z, int decimals, int kind) const
{
    QString number;
    double px = 0.0, py = 0.0, ph = 0.0;
    QString text;
    if (m_tables.FindNearestTablePoint(kind == 1, number, x, y, m_options.searchRadius, px, py,
                                       ph)) {
        // A kind of 0 or less asks for the point's number, 1 for its height and any other for its
        // x.
        if (kind <= 0) {
            text = number;
        } else {
            text = RoundFloatToStr(decimals, kind == 1 ? ph : px);
            if (kind == 1)
                z = ph;
        }
    } else if (m_options.useModelHeight) {
        // With no table point in reach the model's own coordinate is offered, marked with "$?" for
        // the user to confirm. An elevation of 0 counts as none, and a number has no such
        // substitute, so both leave the text empty.
        if (kind == 1 && z != 0.0)
            text = RoundFloatToStr(decimals, z) + QStringLiteral("$?");
        else if (kind == 2)
            text = RoundFloatToStr(decimals, x) + QStringLiteral("$?");
    }
    // Comes last so that table and model values are treated alike: 12.50 becomes 12,50. Point
    // numbers keep their dots.
    if ((kind == 1 || kind == 2) && !m_options.decimalSeparatorDot)
        text.replace(u'.', u',');
    return text;
}

// Each click places a symbol and then its text, or with textOnly just the text. The active
// definition is switched to the text row before the label and back to the symbol row after it, so
// that the next click starts from the symbol's settings again.
void PointLabels::PlaceFromPointTables(int row, int textMode, int decimals, bool textOnly,
                                       int kind)
{
    DefinitionState& state = m_table.state();
    const CadOperation link(CadOperation::Start::ConnectOnly);
    state.TablePlacementRunning = true;
    vkSetActiveAngle(0);
    int textRow = row;
    int symbolRow = row;
    QString prompt;
    if (!textOnly) {
        // On the first definition row there is nothing above to search, so that row serves as both
        // text and symbol, just as when rowAbove finds no match.
        if (row > DefinitionRows::First) {
            textRow = rowAbove(row, QStringLiteral("Text"), QStringLiteral("Text1"));
            symbolRow = rowAbove(row, QStringLiteral("Symbol"), QStringLiteral("Symbol1"));
        }
        // Has to precede the loop, which inserts whatever name ActiveSymbolName holds.
        m_engine.DrawDefinitionPlain(symbolRow);
        prompt = QStringLiteral("Wskaż punkt do wstawienia symbolu");
    } else {
        m_engine.DrawDefinitionPlain(row);
        prompt = kind == 1 ? QStringLiteral("Wskaż punkt do opisania rzędnej:")
                           : QStringLiteral("Wskaż punkt do opisania numeru:");
    }
    m_host.BeginCadInteraction(false);

    double x = 0.0, y = 0.0, z = 0.0;
    while (vkGetPoint(prompt, x, y, z) == 1) {
        // z is passed by reference: for a height label it comes back as the table's height, so the
        // symbol inserted next stands at that elevation and not at the clicked one.
        const QString text = labelAt(x, y, z, decimals, kind);
        if (!textOnly) {
            vkInsertBlock(state.ActiveSymbolName, x, y, z, symbolScale());
            m_engine.DrawDefinitionPlain(textRow);
            {
                // The inner block ends the lock before the symbol's definition is drawn again.
                const LockForCall lock;
                vkPlaceTextInteractive(text, textMode, false);
            }
            m_engine.DrawDefinitionPlain(symbolRow);
        } else {
            const LockForCall lock;
            vkPlaceTextInteractive(text, textMode, false);
        }
    }

    state.ActivationMode = 0;
    state.TablePlacementRunning = false;
    m_host.EndCadInteraction(false);
}

void PointLabels::PlaceTwoSymbols(const QString& id1, const QString& id2)
{
    DefinitionState& state = m_table.state();
    double x = 0.0, y = 0.0, z = 0.0;
    while (vkGetPoint(QStringLiteral("Wskaż punkt wstawienia symboli:"), x, y, z) == 1) {
        // Both symbols go to the same point. An empty or unknown id or a missing symbol name ends
        // the round, so if the first fails the second is not tried; the loop then asks for the
        // next point.
        for (const QString& id : {id1, id2}) {
            const int row = id.isEmpty() ? 0 : m_table.FindDefinitionRow(id);
            if (row == 0)
                break;
            m_engine.DrawDefinitionPlain(row);
            const QString name = m_table.DefinitionCell(QStringLiteral("nazwa symbolu"), row);
            if (name.isEmpty())
                break;
            state.ActiveSymbolName = name;
            // The scale is worked out anew for each symbol, after its definition has been drawn.
            vkInsertBlock(name, x, y, z, symbolScale());
        }
    }
}

// The label's text from the tables at the symbol's point (one vertex only); "$?" lets the user
// confirm or edit it while placing.
QString PointLabels::descriptionText(const AutoValue& symbol, int kind, int decimals) const
{
    const DefinitionState& state = m_table.state();
    std::vector<double> vx(kMaxVertices), vy(kMaxVertices), vz(kMaxVertices);
    int typeCode = 0, count = 0;
    vkGetEntityVertices(symbol, vx, vy, vz, typeCode, count);
    // Kind -1 asks for no text, and an element with several vertices has no single point to look
    // up.
    if (kind == -1 || count != 1)
        return QString();

    QString text;
    QString number;
    double px = 0.0, py = 0.0, ph = 0.0;
    bool found = true;
    // In mode 6 the state already holds the point's number and coordinates, so no search is made
    // and found stays true.
    if (state.ActivationMode == 6) {
        number = state.PlacementPointNumber;
        px = state.PlacementPoint.X;
        py = state.PlacementPoint.Y;
        ph = state.PlacementPoint.Z;
    } else {
        found = m_tables.FindNearestTablePoint(kind == 0, number, vx[0], vy[0],
                                               m_options.searchRadius, px, py, ph);
    }
    if (found) {
        if (kind <= 0)
            text = number;
        else if (const double value = kind == 1 ? ph : px; value != kNoHeight)
            text = RoundFloatToStr(decimals, value);
        // Only a text known from mode 6 is placed without a question. With an empty text the mark
        // stands alone, so the text is not empty any more for the test further down.
        if (state.ActivationMode != 6 || text.isEmpty())
            text += QStringLiteral("$?");
    } else if (m_options.useModelHeight) {
        if (kind == 1 && vz[0] != 0.0)
            text = RoundFloatToStr(decimals, vz[0]) + QStringLiteral("$?");
        else if (kind == 2)
            text = RoundFloatToStr(decimals, vx[0]) + QStringLiteral("$?");
    }
    // The user types an elevation whose separator the system would spell otherwise.
    const QChar systemSeparator = QLocale::system().decimalPoint().at(0);
    // The text is empty here only if no table point was found and the model gave no elevation
    // either.
    if (kind == 1 && text.isEmpty() &&
        systemSeparator != (m_options.decimalSeparatorDot ? u'.' : u','))
        OvInputQuery(QStringLiteral("Wstawianie tekstu"), QStringLiteral("Wpisz rzędną:"), text);
    // Both directions are needed, because a typed elevation may contain either separator: with the
    // comma chosen 101.25 becomes 101,25.
    if (kind == 1 || kind == 2) {
        if (m_options.decimalSeparatorDot)
            text.replace(u',', u'.');
        else
            text.replace(u'.', u',');
    }
    return text;
}

// The placed label in the symbol's attribute or linked to it; the symbol's attribute string
// then names the label.
void PointLabels::linkLabel(const QString& tag, const AutoValue& symbol,
                            const QString& keptPending)
{
    DefinitionState& state = m_table.state();
    const AutoValue label = vkElementFromHandle(vkPlacedHandle);
    // Without a tag there is no attribute to fill: the pending string is kept as it was and at
    // most the handle link is written.
    if (tag.isEmpty()) {
        state.AttrKodParams = keptPending;
        if (m_options.attributes)
            vkSetXData(label, vkXDataAppName,
                       QStringLiteral("LINK=") + vkHandleFromElement(symbol));
        return;
    }
    try {
        // Handle and text are read before the label is attached, since it may not remain an
        // element of its own afterwards.
        const QString labelHandle = vkHandleFromElement(label);
        const QString labelText = vkGetElementText(label);
        // For "WSU" a second attempt is made with "WSP" when the first call reports 0.
        if (DetachLabelFromBlockAttribute(tag, symbol, label, m_options.acadNoUseBlockAttr) == 0 &&
            tag == u"WSU")
            DetachLabelFromBlockAttribute(QStringLiteral("WSP"), symbol, label,
                                          m_options.acadNoUseBlockAttr);
        // The label's entry goes in front of the pending ones: handle 2F with the text 101,25 adds
        // =$texthandle[2F,"101,25"]; after the tag's code.
        state.AttrKodParams = DictValueToCode(QStringLiteral("MAIN"), tag) +
                              QStringLiteral("=$texthandle[") + labelHandle + u',' + u'"' +
                              labelText + u'"' + QStringLiteral("];") + keptPending;
    } catch (const AutomationError&) {
        // After an error the string holds only the pending attributes, with no reference to a
        // label.
        state.AttrKodParams = keptPending;
    }
}

void PointLabels::PlaceElementDescription(const QString& id, const QString& tag, int kind,
                                          int decimals)
{
    // Only the working row of a label reads "TEXT1" (set below): a label whose definition
    // describes again stops here instead of labelling itself. A table's own "Text" is no label.
    const QString rawType = m_table.RawCell(QStringLiteral("typ"), DefinitionRows::Active);
    if (rawType == u"TEXT" || rawType == u"TEXT1")
        return;
    DefinitionState& state = m_table.state();
    const int savedRow = state.SelectionPath[state.SelectionDepth];
    const bool savedLock = vkLockWhileDrawing;
    // This lock is restored by hand, so each way out from here on has to put savedLock back.
    vkLockWhileDrawing = true;
    const CadOperation link(CadOperation::Start::ConnectOnly);

    // With OLE an element that is already placed is taken as the symbol; otherwise the symbol is
    // drawn now, and an empty handle afterwards means there is nothing to label.
    if (!vkUseOle || vkPlacedHandle.isEmpty()) {
        m_host.BeginCadInteraction(true);
        m_engine.DrawByType(QString(), false);
    }
    if (vkPlacedHandle.isEmpty()) {
        vkLockWhileDrawing = savedLock;
        return;
    }
    const QString symbolHandle = vkPlacedHandle;
    const AutoValue symbol = vkElementFromHandle(symbolHandle);
    // Activating the label goes through the same drawing state, so the symbol's pending attributes
    // and child entries are kept aside and put back at the end.
    const QString keptPending = vkPendingAttributes;
    const QString keptChilds = state.AttrGmlChilds;

    const int textRow = m_table.FindDefinitionRow(id);
    if (textRow > DefinitionRows::Root)
        m_table.BuildActiveDefinition(textRow);
    else
        m_host.SetStatusText(QStringLiteral(
            "Błąd w bazie definicji, odwołanie do nieistniejącego identyfikatora."));
    m_table.SetCell(QStringLiteral("typ"), DefinitionRows::Active, QStringLiteral("TEXT1"));
    // Cleared so that the activation below finds no user command in the row.
    m_table.SetCell(QStringLiteral("komenda użytkownika"), DefinitionRows::Active, QString());
    const QString text = descriptionText(symbol, kind, decimals);
    // With no text from the point the label definition keeps its own default text.
    if (!text.isEmpty())
        m_table.SetCell(QStringLiteral("domyślny tekst"), DefinitionRows::Active, text);

    m_engine.ActivateDefinition(DefinitionRows::Active);
    // "_" stands for no tag, which makes linkLabel write only the handle link.
    const QString labelTag = tag == u"_" ? QString() : tag;
    // An empty handle, or still the symbol's, means that no label was placed; without this test
    // the symbol would be linked to itself.
    if (!vkPlacedHandle.isEmpty() && vkPlacedHandle != symbolHandle)
        linkLabel(labelTag, symbol, keptPending);

    // The path entry is restored first, then the symbol's definition is drawn and the working row
    // rebuilt from it. The globals follow only after these calls, which could otherwise overwrite
    // them.
    state.SelectionPath[state.SelectionDepth] = savedRow;
    m_engine.DrawDefinitionPlain(savedRow);
    m_table.BuildActiveDefinition(savedRow);
    vkPendingAttributes = keptPending;
    state.AttrGmlChilds = keptChilds;
    // Code that runs after this must find the symbol as the placed element, not its label.
    vkPlacedHandle = symbolHandle;
    vkLockWhileDrawing = savedLock;
}
