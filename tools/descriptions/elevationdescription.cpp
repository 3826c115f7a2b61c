/*
 * Describes an element with elevations: the user picks it, a symbol is placed on it, the dialog
 * asks for the texts, and these are drawn and tied to the symbol. What was picked decides the
 * symbol, the text definition, the dialog layout and the way of drawing. AttrKodParams grows along
 * the way, from the symbol's code to the items naming the texts, so the steps must keep their
 * order. ElementMode remembers the earlier state, from which a run ending without texts is undone.
 * With no symbol definition the picking and the symbol are skipped and only the texts are placed.
 */
#include "tools/descriptions/elevationdescription.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/elements/elementrange.h"
#include "cadbridge/placement/cellplacement.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/dialogservice.h"
#include "common/paramstring.h"
#include "common/processes.h"
#include "definitions/activationhost.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/pointlabels.h"
#include "model/attributelinks.h"
#include "platform/automationerror.h"
#include "tools/descriptions/descriptionhost.h"
#include "tools/descriptions/elevationrun.h"
#include "tools/descriptions/entitypoints.h"
#include "tools/descriptions/modelreadback.h"
#include "tools/descriptions/opisstudzfrm.h"
#include "tools/shared/toolcontext.h"

#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Stands for "no elevation". It is compared exactly, which works because the same constant is
// assigned beforehand.
constexpr double kNoHeight = 1e20;
// The object's parameter that lists the handles of the symbols placed on it, separated by '|'.
const QString kPoints = QStringLiteral("rodzajPunkt");
const QString kGeometry = QStringLiteral("$geom");

// Conduit brings its own definitions and dialog layout, BaseMap changes the parameter names and
// leaves the selection path alone, and Refused ends the run before anything is placed.
enum class ObjectClass { Plain, Conduit, BaseMap, Refused };

// A text as an attribute item keeps it: "$texthandle[handle,"text"]", or the text alone in
// double quotes when its element is not known.
QString textItem(const QString& name, const QString& handle, const QString& text)
{
    // The leading semicolon lets the item be appended directly to AttrKodParams. Without a handle,
    // the name rzednaGory gives ;rzednaGory="..." with the text between the quotes.
    if (handle.isEmpty())
        return u';' + name + u'=' + u'"' + AttributeTextCopy(text) + u'"';
    return u';' + name + u'=' + TextHandleLink(handle, text);
}

// An empty element and a failed read both give an empty handle, which the callers treat as
// "element not known".
QString handleOf(const AutoValue& element)
{
    QString handle;
    if (!element.isEmpty())
        vkIgnoringAutomationErrors([&] { handle = vkHandleFromElement(element); });
    return handle;
}

DescriptionLine lineChoice(const TOpisStudzFrm& dialog)
{
    if (dialog.RadioButtonLeft->isChecked())
        return DescriptionLine::Left;
    if (dialog.RadioButtonRight->isChecked())
        return DescriptionLine::Right;
    if (dialog.RadioButtonNone->isChecked())
        return DescriptionLine::None;
    if (dialog.RadioButtonRotate->isChecked())
        return DescriptionLine::Rotate;
    // Underline is what remains when none of the other buttons is checked.
    return DescriptionLine::Underline;
}

} // namespace

// What the element mode found and placed.
struct ElevationDescriptions::ElementMode
{
    ObjectClass kind = ObjectClass::Plain;
    AutoValue object;      // the element described; empty where the CAD gives none
    QString objectAttributes; // its attribute string before the symbol was recorded in it
    // Set only when the write to the object succeeded, so that takeBack does not rewrite an object
    // that was never altered.
    bool objectChanged = false;
    AutoValue symbol;      // the symbol placed on it; empty without the element mode
    QString keptParams;    // AttrKodParams before the run
};

ElevationDescriptions::ElevationDescriptions(DefinitionTable& table, DrawingEngine& engine,
                                             const ToolContext& context, DescriptionHost& host)
    : m_table(table)
    , m_engine(engine)
    , m_context(context)
    , m_host(host)
{
}

ElevationDescriptions::~ElevationDescriptions() = default;

TOpisStudzFrm& ElevationDescriptions::dialog()
{
    // The one dialog serves all runs, so its fields and layout survive from one to the next;
    // DescribeElevations therefore resets the layout each time.
    if (!m_dialog)
        m_dialog = std::make_unique<TOpisStudzFrm>(m_host.dialogOwner());
    return *m_dialog;
}

void ElevationDescriptions::activate(const QString& id)
{
    // An empty or unknown definition leaves the active settings as they are, so the next text is
    // drawn with whatever was activated before it.
    if (id.isEmpty())
        return;
    if (const int row = m_table.FindDefinitionRow(id); row > 0)
        m_engine.DrawDefinitionPlain(row);
}

int ElevationDescriptions::DrawMultiStoreyDescription(const QString& topDef,
                                                      const QString& bottomDef,
                                                      const QString& lineDef)
{
    // Three empty element definitions switch the element mode off: nothing is picked, no symbol is
    // placed, and the texts are linked to none.
    return DescribeElevations(QString(), QString(), QString(), topDef, bottomDef, lineDef);
}

// The symbol on the picked object, recorded in the object's attribute string. False when no
// symbol came.
bool ElevationDescriptions::placeSymbol(ElementMode& element, const QString& symbolDef,
                                        int saved)
{
    DefinitionState& state = m_table.state();
    ActivationHost& host = m_host.activationHost();
    if (DescriptionReadsBack()) {
        vkIgnoringAutomationErrors([&] {
            // The string is read before the symbol is recorded in it, since takeBack writes this
            // copy back. An object without one counts as having an empty string.
            element.object = vkElementFromHandle(vkLastPickHandle);
            if (vkGetXData(element.object, vkXDataAppName, element.objectAttributes) != vkDone)
                element.objectAttributes.clear();
        });
    }
    if (const int row = m_table.FindDefinitionRow(symbolDef); row >= 1) {
        // Identifying the element moved the selection path to the picked definition. The row saved
        // before the pick is put back and the symbol's row set below it: at depth 3, slot 2 gets
        // the saved row and slot 3 the symbol.
        if (element.kind != ObjectClass::BaseMap && state.SelectionDepth >= 1) {
            state.SelectionPath[std::size_t(state.SelectionDepth - 1)] = saved;
            state.SelectionPath[std::size_t(state.SelectionDepth)] = row;
            m_host.SelectPath();
        }
        m_engine.DrawDefinitionPlain(row);
        // Starts the parameter string afresh with the code of the active row; the object handle
        // and the text items are appended to it later.
        state.AttrKodParams = QStringLiteral("KOD=") + m_table.ActiveCell(QStringLiteral("kod"));
    }
    state.AttrGmlChilds = m_table.ActiveCell(QStringLiteral("GML_Childs"));
    if (m_host.labelOptions().attributes) {
        if (!m_table.ActiveCell(QStringLiteral("GML_El_Name")).isEmpty()) {
            host.ShowAttributes(state.AttrGmlChilds, state.AttrKodParams);
            vkPendingAttributes = host.GetAttributeString();
        } else {
            host.ClearAttributes();
        }
    }

    // The count serves twice: no growth means no symbol came, and in AutoCAD or IntelliCAD it is
    // also the index of the new symbol. With 40 elements before, the symbol is at 40.
    const int before = ModelElementCount();
    const double scale = state.GlobalRescale * state.SymbRescale * state.CellScale;
    const std::vector<PointXYZ> vertices =
        element.object.isEmpty() ? std::vector<PointXYZ>() : EntityPoints(element.object);
    // An object with a single vertex fixes the place, so the symbol goes exactly there at angle 0.
    // With several vertices, or none known, the user points to the place.
    if (vertices.size() == 1) {
        vkSetActiveAngle(0);
        vkInsertBlock(state.ActiveSymbolName, vertices[0].x, vertices[0].y, vertices[0].z, scale);
        PauseForNewElement();
    } else {
        vkActivateCadWindow();
        // This flag hides the row parameter of the same name within the block. It restores the
        // lock to its earlier value once the interactive placement returns.
        const bool saved = vkLockWhileDrawing;
        vkLockWhileDrawing = true;
        vkPlaceCellInteractive(state.ActiveSymbolName, false, false, scale, 0);
        vkLockWhileDrawing = saved;
    }
    const int after = ModelElementCount();
    vkDetectModelSpaceIndexBase();
    // The object's string has not been written yet, so it stays as it was when the user places
    // nothing.
    if (after <= before) {
        host.ClearAttributes();
        return false;
    }

    try {
        if (vkIsAcadOrIcad())
            element.symbol = ModelElementAt(before);
        else
            element.symbol = vkElementFromHandle(vkGetNewestElementHandle());
        const QString objectHandle = handleOf(element.object);
        // Only base model version 1 records the object in the symbol, under obiekt2 for a base map
        // object and obiekt for others. The handle is empty when the object is not known.
        if (m_host.BaseModelVersion() == 1)
            state.AttrKodParams += (element.kind == ObjectClass::BaseMap ? QStringLiteral(";obiekt2=")
                                                                         : QStringLiteral(";obiekt=")) +
                                   objectHandle + u';';
        if (!element.object.isEmpty()) {
            QString attributes = element.objectAttributes;
            // The new symbol joins those already listed: a list of A1 and a symbol B2 give A1|B2.
            QString list = GetParam(attributes, kPoints);
            if (!list.isEmpty())
                list += u'|';
            list += vkHandleFromElement(element.symbol);
            // The parameter has to stand before the geometry marker, so the old entry is removed
            // and the whole list put in front of $geom. Without the marker it is set in the
            // ordinary way.
            if (attributes.contains(kGeometry)) {
                DeleteParam(attributes, kPoints);
                attributes.replace(kGeometry, kPoints + u'=' + list + u';' + kGeometry);
            } else {
                SetParam(attributes, kPoints, list);
            }
            element.objectChanged = vkSetXData(element.object, vkXDataAppName, attributes) == vkDone;
        }
        // This comes last in the guarded steps: an automation error in any of them skips the rest,
        // but the placed symbol still counts as a success.
        suggestElevation(element);
    } catch (const AutomationError&) {
    }
    return true;
}

// The elevation at the symbol's point, from the tables or else from the model, goes into the
// dialog's top field.
void ElevationDescriptions::suggestElevation(const ElementMode& element)
{
    const std::vector<PointXYZ> vertices = EntityPoints(element.symbol);
    // Only a symbol that reads back as exactly one point gives a place to look up; otherwise the
    // dialog field keeps its text.
    if (vertices.size() != 1)
        return;
    const LabelOptions& options = m_host.labelOptions();
    QString number;
    double px = 0.0, py = 0.0, h = kNoHeight;
    const bool found = m_host.pointTables().FindNearestTablePoint(
        false, number, vertices[0].x, vertices[0].y, options.searchRadius, px, py, h);
    // A table point without an elevation gives none.
    if (!found || h == kNoHeight) {
        // Resets whatever the search may have left in h when it found nothing. The symbol's own z
        // is then used if the options allow it, with z = 0 taken as "no height".
        h = kNoHeight;
        if (vertices[0].z != 0.0 && options.useModelHeight)
            h = vertices[0].z;
    }
    // The number of decimals comes from the dialog's own spin box. With no elevation found, the
    // field is not cleared.
    if (h != kNoHeight)
        dialog().EditG->setText(m_context.FormatNumber(dialog().SpinEditPrec->value(), h));
}

// A run that ends without texts leaves no symbol behind, and the object as it was.
void ElevationDescriptions::takeBack(const ElementMode& element)
{
    // Without a symbol there is nothing to undo, which also covers runs outside the element mode.
    if (element.symbol.isEmpty())
        return;
    vkDeleteElement(element.symbol);
    if (element.objectChanged)
        vkSetXData(element.object, vkXDataAppName, element.objectAttributes);
    // Drops the code, object and text items added during the run, so the next activation does not
    // inherit them.
    m_table.state().AttrKodParams = element.keptParams;
    m_host.activationHost().ClearAttributes();
    vkPendingAttributes.clear();
    vkPlacedHandle.clear();
}

int ElevationDescriptions::DescribeElevations(const QString& conduitSymbolDef,
                                              const QString& conduitTextDef,
                                              const QString& symbolDef, const QString& topDef,
                                              const QString& bottomDef, const QString& lineDef)
{
    const CadOperation cad(CadOperation::Start::ConnectOnly);
    DefinitionState& state = m_table.state();
    ActivationHost& host = m_host.activationHost();
    ElevationRun run;
    run.host = &host;
    run.activate = [this](const QString& id) { activate(id); };
    run.topDef = topDef;
    run.bottomDef = bottomDef;
    run.lineDef = lineDef;
    QString symbol = symbolDef;
    // Must be read before the pick, because identifying an element changes the selection path. At
    // depth 0 there is no row to keep and 0 is passed on.
    const int saved =
        state.SelectionDepth >= 1 ? state.SelectionPath[std::size_t(state.SelectionDepth - 1)] : 0;
    // Also read before the pick, while the active row is still the one the user started from. It
    // decides only when no definition is found for the picked element.
    const bool conduitHint =
        m_table.ActiveCell(QStringLiteral("opis")).toUpper().contains(QLatin1String("PRZEW"));
    TOpisStudzFrm& form = dialog();
    form.SetConduitLayout(false);
    if (DescriptionReadsBack())
        vkDetectModelSpaceIndexBase();

    ElementMode element;
    element.keptParams = state.AttrKodParams;
    if (!symbolDef.isEmpty()) {
        host.BeginCadInteraction(false);
        vkPlacedHandle.clear();
        const int identified =
            m_host.IdentifyPickedElement(QStringLiteral("Wskaż element do opisania rzędnymi:"));
        if (identified <= 0) {
            host.EndCadInteraction(false);
            m_host.FocusMainWindow();
            return 0;
        }
        // After a successful identification the working row is the picked element's definition, so
        // these cells describe that element and not the tool's row.
        const QString name = m_table.ActiveCell(QStringLiteral("GML_El_Name"));
        // The order of the tests matters: conduits and casings first, then the two named kinds and
        // rows without a name as Plain, then the bdz namespace as BaseMap. Any other name is
        // refused. An element with no definition found stays Plain unless the hint makes it a
        // conduit.
        if (identified == 1) {
            if (name.startsWith(QLatin1String("GES_Przewod")) || name == u"GES_ObudowaPrzewodu")
                element.kind = ObjectClass::Conduit;
            else if (name == u"GES_UrzadzenieTechniczneZwiazaneZSiecia" ||
                     name == u"GES_BudowlaPodziemna" || name.isEmpty())
                element.kind = ObjectClass::Plain;
            else if (m_table.ActiveCell(QStringLiteral("GML_NsId")) == u"bdz")
                element.kind = ObjectClass::BaseMap;
            else
                element.kind = ObjectClass::Refused;
        } else if (conduitHint) {
            element.kind = ObjectClass::Conduit;
        }
        if (element.kind == ObjectClass::Refused) {
            DialogService::current().showMessage(
                MessageRequest(QStringLiteral("Kliknięty element nie jest właściwy dla tego narzędzia"),
                               MsgDlgType::Warning, mbOK));
            return 0;
        }
        // A conduit has one text only, so the bottom definition is cleared and the conduit's
        // symbol and text definitions replace the general ones.
        if (element.kind == ObjectClass::Conduit) {
            symbol = conduitSymbolDef;
            run.topDef = conduitTextDef;
            run.bottomDef.clear();
            form.SetConduitLayout(true);
        }
        if (!placeSymbol(element, symbol, saved))
            return 0;
    }

    // "Tekst z obrotem" belongs to the conduit layout.
    if (form.RadioButtonRotate->isChecked() && !form.ConduitLayout())
        form.RadioButtonNone->setChecked(true);
    // Set before the dialog opens, so that it works with the separator currently chosen in the
    // options.
    form.DecimalSeparatorDot = m_host.labelOptions().decimalSeparatorDot;
    form.exec();
    if (form.DialogAnswer != 1) {
        takeBack(element);
        return 0;
    }
    // An empty top field becomes "-", so there is a top text to draw and link in every run that
    // gets this far. The conduit layout has no bottom text.
    run.top = form.TopText.isEmpty() ? QStringLiteral("-") : form.TopText;
    run.bottom = form.ConduitLayout() ? QString() : form.BottomText;
    run.line = lineChoice(form);

    const bool conduit = element.kind == ObjectClass::Conduit;
    int result = 0;
    if (conduit && run.line == DescriptionLine::Underline) {
        result = onConduit(run, element);
        // onConduit has already tied its text to the symbol, so the run ends here without going
        // through link, which would append the item a second time.
        if (result == 1)
            return 1;
        if (result == 0) {
            takeBack(element);
            return 0;
        }
        // The conduit has no line to write along: the user places the text.
        result = placedByUser(run);
    } else if (conduit) {
        result = placedByUser(run);
    } else {
        // The temporary block needs AutoCAD automation. Its -1, given when the block cannot be
        // made, leads to DescribeAtPoint just as other CADs do; its 0 does not, since the user
        // then placed nothing or a call failed.
        result = vkIsAcadAutomation() ? DescribeByTemporaryBlock(run) : -1;
        if (result < 0)
            result = DescribeAtPoint(run);
    }
    // Callers see only 0 or 1: a negative result is turned into 0 once the symbol has been taken
    // back.
    if (result != 1) {
        takeBack(element);
        return result < 0 ? 0 : result;
    }
    if (DescriptionReadsBack())
        link(run, element);
    return 1;
}

// The text on the conduit, along it at the clicked place. 1 placed, 0 nothing picked, -1 the
// element picked has no line to follow.
int ElevationDescriptions::onConduit(ElevationRun& run, ElementMode& element)
{
    DefinitionState& state = m_table.state();
    // The definition is activated before the pick, and the angle and justification are set after
    // it, so that activation cannot override them.
    activate(run.topDef);
    double x = 0.0, y = 0.0;
    QString handle;
    vkPickElement(QStringLiteral("Wskaż miejsce na przewodzie:"), x, y, handle);
    if (handle.isEmpty())
        return 0;
    // A failed read leaves the vertices empty. When no label place can be found on the line, -1
    // makes the caller let the user place the text instead.
    std::vector<PointXYZ> vertices;
    vkIgnoringAutomationErrors([&] { vertices = EntityPoints(vkElementFromHandle(handle)); });
    LabelOnLine label;
    if (!PlaceLabelOnLine(vertices, {x, y}, label))
        return -1;
    vkSetActiveAngle(label.angle);

    // Outside AutoCAD and IntelliCAD both counts stay 0, so the new text is looked up by
    // vkPlacedHandle and not by its index.
    const int before = vkIsAcadOrIcad() ? ModelElementCount() : 0;
    vkSetTextJustification(30);
    // The mask is on for this one text only; left on, it would carry over to texts drawn later.
    vkTextMask = true;
    vkDrawText(run.top, label.point.x, label.point.y, 0);
    vkTextMask = false;

    AutoValue text;
    vkIgnoringAutomationErrors([&] {
        PauseForNewElement();
        const int after = vkIsAcadOrIcad() ? ModelElementCount() : 0;
        if (after > before) {
            text = ModelElementAt(after - 1);
            vkPlacedHandle = text.get(QStringLiteral("Handle")).toText();
        } else if (!vkPlacedHandle.isEmpty()) {
            text = vkElementFromHandle(vkPlacedHandle);
        }
    });
    const QString symbolHandle = handleOf(element.symbol);
    // The tie runs both ways: the symbol's parameters name the text by handle, and the text's own
    // data links back to the symbol. Without a handle only the wording is kept.
    if (!vkPlacedHandle.isEmpty()) {
        state.AttrKodParams += textItem(QStringLiteral("rzednaGory"), vkPlacedHandle, run.top);
        if (!text.isEmpty())
            vkSetXData(text, vkXDataAppName, QStringLiteral("LINK=") + symbolHandle);
    } else {
        state.AttrKodParams += textItem(QStringLiteral("rzednaGory"), QString(), run.top);
    }
    vkPlacedHandle = symbolHandle;
    if (!element.symbol.isEmpty())
        vkRemoveEmptyAttributes(element.symbol);
    return 1;
}

// The user places the text, turning it when asked. 1 where the CAD can tell what was placed.
int ElevationDescriptions::placedByUser(ElevationRun& run)
{
    activate(run.topDef);
    vkSetTextJustification(31);
    // Cleared first, so that a handle from the symbol or an earlier run is not taken for the text
    // placed now.
    vkPlacedHandle.clear();
    vkPlaceTextInteractive(run.top,
                           run.line == DescriptionLine::Rotate ? TextMode::Rotate : TextMode::Plain,
                           false);
    if (!DescriptionReadsBack())
        return 0;
    PauseForNewElement();
    // The CAD's own text command leaves no element to read back; the text is the person's.
    if (!vkPlacedHandle.isEmpty())
        vkIgnoringAutomationErrors([&] { run.topText = vkElementFromHandle(vkPlacedHandle); });
    return 1;
}

// The texts tied to the symbol (its block attributes, or their own link to it) and named in the
// symbol's attribute string; the symbol is the element the activation goes on with.
void ElevationDescriptions::link(const ElevationRun& run, const ElementMode& element)
{
    DefinitionState& state = m_table.state();
    const bool noBlockAttributes = m_host.labelOptions().acadNoUseBlockAttr;
    // Each text has two possible attribute tags; the second is tried only when the first returns
    // 0. Without a symbol or a text element nothing is attached.
    const auto attach = [&](const QString& tag, const QString& other, const AutoValue& text) {
        if (element.symbol.isEmpty() || text.isEmpty())
            return;
        if (DetachLabelFromBlockAttribute(tag, element.symbol, text, noBlockAttributes) == 0)
            DetachLabelFromBlockAttribute(other, element.symbol, text, noBlockAttributes);
    };
    // The stem of the item names: with Gory and Dolu added, a base map object in model version 1
    // gets wysokoscGory and wysokoscDolu, the others rzednaGory and rzednaDolu.
    const QString name = element.kind == ObjectClass::BaseMap && m_host.BaseModelVersion() == 1
                             ? QStringLiteral("wysokosc")
                             : QStringLiteral("rzedna");
    // The handles are read before attach works on the texts, so the items below name the elements
    // as they were drawn.
    const QString topHandle = handleOf(run.topText);
    const QString bottomHandle = run.bottomTexts.empty() ? QString() : handleOf(run.bottomTexts.back());
    if (!run.top.isEmpty())
        attach(QStringLiteral("RZG"), QStringLiteral("WSG"), run.topText);
    // Every bottom line is the symbol's: the last one drawn can go into its attribute, the
    // others keep their own link to it.
    const QString symbolHandle = handleOf(element.symbol);
    // Written as i + 1 < size() because size() - 1 would wrap round for an empty list. With three
    // lines, 0 and 1 are linked here and 2 goes to attach.
    for (std::size_t i = 0; i + 1 < run.bottomTexts.size(); ++i)
        if (!symbolHandle.isEmpty() && !run.bottomTexts[i].isEmpty())
            vkSetXData(run.bottomTexts[i], vkXDataAppName, QStringLiteral("LINK=") + symbolHandle);
    if (!run.bottomTexts.empty())
        attach(QStringLiteral("RZD"), QStringLiteral("WSD"), run.bottomTexts.back());
    if (!run.top.isEmpty())
        state.AttrKodParams += textItem(name + QStringLiteral("Gory"), topHandle, run.top);
    // The item holds the whole bottom text, but only the last line's handle.
    if (!run.bottom.isEmpty())
        state.AttrKodParams += textItem(name + QStringLiteral("Dolu"), bottomHandle, run.bottom);
    vkPlacedHandle = symbolHandle;
    if (!element.symbol.isEmpty())
        vkRemoveEmptyAttributes(element.symbol);
}
