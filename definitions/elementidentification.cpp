/*
 * Finds the catalogue definition that would have drawn an element the user points at, and reports
 * on both. The pick becomes a text of "key=value;" items, with the element's stored code put in
 * front if it has one; the catalogue walk then makes one definition after another the working row
 * and tests it against that text. The text is also the result flag: a match overwrites it with
 * "ok" and stops the walk. Walking moves the selection, so the information command saves the
 * selection key first and restores it unless another such element is to be drawn. The by-layer
 * conflict check uses the same walk to collect values.
 */
#include "definitions/elementidentification.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/dialogservice.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "common/paths.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/catalogue.h"
#include "definitions/cellrules.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/k1codelist.h"
#include "definitions/layernaming.h"
#include "model/pickproperties.h"

#include <QVector>

#include <functional>

namespace {

const QString CR = QStringLiteral("\r");
// A message longer than this is replaced as a whole, not cut.
constexpr qsizetype kMaxInfoLength = 16384;

// These two kinds share the rules below: "/" in style names is read as a space, and symbol names
// are compared without their folder.
bool isAcadKind()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// Definition types that may have drawn a picked kind, as the "typ" cell spells them.
bool kindsAgree(const QString& kind, const QString& type)
{
    // "User" and "Rectangle" stand here as definition types only; the picked kinds tested against
    // the list are the four named in the condition below.
    static const QStringList linear = {QStringLiteral("Line"),   QStringLiteral("Shape"),
                                       QStringLiteral("User"),   QStringLiteral("Circle"),
                                       QStringLiteral("Arc"),    QStringLiteral("Rectangle")};
    // A line-like pick that fails the list is not rejected here but falls through to the last
    // return. So a picked "Line" still matches a "Spline" definition, while a picked "Arc" does
    // not.
    if (kind == u"Line" || kind == u"Shape" || kind == u"Circle" || kind == u"Arc") {
        if (linear.contains(type))
            return true;
    }
    if (kind == u"Symbol")
        return type == u"Symbol" || type == u"Symbol1";
    if (kind == u"Text")
        return type == u"Text" || type == u"Text1";
    return (kind == u"Spline" || kind == u"Line") && type == u"Spline";
}

// Colour, style and weight are tested in turn and the first mismatch rejects the definition. An
// item of -1, the by-layer value, fits whatever the definition says.
bool symbologyAgrees(const DefinitionTable& table, const QString& desc)
{
    bool found = false;
    // The item decides whether colour is tested at all: missing, not a number or -1 skips the
    // test. The colour compared is the one held from the last pick, so `desc` must describe that
    // same pick.
    const QString co = GetParam(desc, QStringLiteral("CO"), &found);
    if (found) {
        bool number = false;
        const int color = co.toInt(&number);
        if (number && color != -1 &&
            vkColorIndexFromText(StripForceMark(table.ActiveCell(QStringLiteral("kolor")))) !=
                vkLastPickColor)
            return false;
    }

    // Upper case because the "LS" item was upper-cased when the description was built.
    QString s1 = table.ActiveCell(QStringLiteral("styl linii")).toUpper();
    QString s2 = table.ActiveCell(QStringLiteral("styl użytkownika")).toUpper();
    if (isAcadKind()) {
        s1.replace(u'/', u' ');
        s2.replace(u'/', u' ');
    }
    // The mark has to go before the name is compared and before it is translated to the name the
    // CAD reads back.
    s1 = StripForceMark(s1);
    const QString ls = GetParam(desc, QStringLiteral("LS"));
    // The CAD reads a style back by its own name: what the definition drew CONTINUOUS picks
    // as "0", and MicroStation's DOT and DASHED as "1" and "2".
    if (ls != s1 && ls != s2 && ls != u"-1" && ls != vkLineStyleAsPicked(s1))
        return false;

    // The comparison is exact, but the item was already rounded to three decimals: a picked weight
    // of 0.1234 arrives here as 0.123.
    const double wt = StrToFloatTolerant(GetParam(desc, QStringLiteral("WT")));
    return wt == -1.0 ||
           wt == StrToFloatTolerant(
                     StripForceMark(table.ActiveCell(QStringLiteral("nr grubości linii"))));
}

} // namespace

// All six values go in through one arg call, which substitutes them in a single pass; with chained
// calls a "%1" inside a layer or block name would itself be replaced.
QString PickedElementDescription(const ElementProperties& picked)
{
    return QStringLiteral("ET=%1;LA=%2;WT=%3;CO=%4;LS=%5;SN=%6;")
        .arg(picked.kindWord, picked.layer, FloatToStrDec(3, picked.weight),
             QString::number(picked.color), picked.lineStyle.toUpper(),
             picked.blockName.toUpper());
}

QString PickedElementInfo(const ElementProperties& picked)
{
    const QString byLayer = QStringLiteral("jak warstwa");
    QString info = QStringLiteral("typ: ") + picked.kindWord;
    info += CR + QStringLiteral("warstwa: ") + picked.layer;
    info += CR + QStringLiteral("kolor: ") +
            (picked.color == -1 ? byLayer : QString::number(picked.color));
    info += CR + QStringLiteral("grubość: ") +
            (picked.weight == -1.0 ? byLayer : FloatToStrDot(picked.weight));
    info += CR + QStringLiteral("styl linii: ") +
            (picked.lineStyle == u"-1" ? byLayer : picked.lineStyle);
    if (picked.kindWord == u"Symbol")
        info += CR + QStringLiteral("nazwa symbolu: ") + picked.blockName;
    return info + CR;
}

// Reads the working row, so the definition to test must be active before the call. Each early
// return means no match and leaves `desc` as it was, so the next definition is tested against the
// same text.
void MatchPickedElement(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                        const ActivationOptions& options, bool& continueWalk, QString& desc)
{
    continueWalk = true;
    const QString code = GetParam(desc, QStringLiteral("KOD"));
    // A stored code settles the matter early: with "KOD=120" in the text, a definition whose code
    // is 121 is dropped before its kind or layer is looked at.
    if (!code.isEmpty() && code != table.ActiveCell(QStringLiteral("kod")))
        return;
    const QString kind = GetParam(desc, QStringLiteral("ET"));
    const QString type = table.ActiveCell(QStringLiteral("typ"));
    const QString symbolName = GetParam(desc, QStringLiteral("SN"));

    // An "INFO" symbol carries the attributes of the surface it lies in.
    const bool infoSymbol = options.attributes && kind == u"Symbol" &&
                            (type == u"Line" || type == u"Shape" || type == u"Circle") &&
                            symbolName == u"INFO";
    // For an INFO symbol the kind, symbology, name and layer tests are all skipped, since they
    // would compare the symbol with the surface's definition. Only the code test above then ties
    // it to a particular one.
    if (!infoSymbol) {
        if (!kindsAgree(kind, type))
            return;
        // Without a code the drawn look is the evidence. With one, an element whose colour or
        // weight was changed by hand is still recognised.
        if (code.isEmpty() && !symbologyAgrees(table, desc))
            return;
        if (kind == u"Symbol") {
            QString name = table.ActiveCell(QStringLiteral("nazwa symbolu")).toUpper();
            // The picked name is compared with the last part of the path, so a cell that names a
            // subfolder still fits. No separator is added between folder and name, so a folder
            // text ending without one would run into the name.
            if (isAcadKind())
                name = ExtractFileName(vkBlockFolder + name).toUpper();
            if (symbolName != name)
                return;
        }
        // An empty layer item skips this test. Otherwise the picked layer must equal the name
        // built from the working row and the options, not a raw cell.
        const QString layer = GetParam(desc, QStringLiteral("LA"));
        if (!layer.isEmpty() &&
            layer != DefinitionLayerName(table, definitionOptions, options.createLayers))
            return;
    }
    // From here on the description is lost; callers that need the element's properties must take
    // them from the picked properties.
    desc = QStringLiteral("ok");
    continueWalk = false;
}

// The table is the catalogue's own, so the walk and the cell reads here work on one and the same
// working row.
ElementIdentification::ElementIdentification(Catalogue& catalogue,
                                             DefinitionActivation& activation,
                                             const ActivationOptions& options,
                                             ActivationHost& host)
    : m_catalogue(catalogue)
    , m_table(catalogue.table())
    , m_activation(activation)
    , m_options(options)
    , m_host(host)
{
}

// Pick, describe, add the stored code, then walk. The link object lives until the function
// returns, so it spans all of these steps.
int ElementIdentification::IdentifyPickedElement(const QString& prompt, QString& info)
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    vkActivateCadWindow();
    ElementProperties picked;
    const int picks = vkPickElementProperties(prompt, picked);
    if (picks <= 0)
        return picks;
    QString desc = PickedElementDescription(picked);
    // Without a handle there is no element to read a code from, and the match rests on kind,
    // symbology, name and layer.
    if (!vkLastPickHandle.isEmpty()) {
        QString xdata;
        const platform::AutoValue element =
            vkElementFromHandleInModel(vkLastPickHandle, vkLastPickModel);
        if (vkGetXData(element, vkXDataAppName, xdata) == vkDone) {
            const QString code = GetParam(xdata, QStringLiteral("KOD"));
            // An empty code is not added. Code 120 on a line gives "KOD=120;ET=Line;LA=...", which
            // makes the matching demand that code and ignore symbology.
            if (!code.isEmpty())
                desc = QStringLiteral("KOD=") + code + u';' + desc;
        }
    }
    const bool found = findDefinition(desc, picked);
    // Built from the picked properties because a successful walk has already turned `desc` into
    // "ok".
    info = PickedElementInfo(picked);
    return found ? 1 : 2;
}

// The walk for the picked element's definition. Texts of one layer and symbology differ by their
// size: a text without our code is sought first among the definitions that draw its height,
// then among all.
bool ElementIdentification::findDefinition(QString& desc, const ElementProperties& picked)
{
    // Runs one walk over the definitions, passing to the matching only those the candidate test
    // accepts. A failed walk leaves `desc` unchanged, which is what allows a second one to start
    // from it.
    const auto walk = [&](const std::function<bool()>& candidate) {
        ForEachDefinition(m_catalogue, true, [&](bool& continueWalk) {
            continueWalk = true;
            if (candidate())
                MatchPickedElement(m_table, m_catalogue.options(), m_options, continueWalk, desc);
        });
        // The text is the one sign of success that outlives the walk, as the continue flag belongs
        // to the callback.
        return desc == u"ok";
    };
    // The height narrows the search only where no code does: an element with a code goes straight
    // to the full walk.
    const bool sized = picked.kindWord == u"Text" && picked.height > 0 &&
                       GetParam(desc, QStringLiteral("KOD")).isEmpty();
    if (sized && walk([&] {
            // The tolerance is a thousandth of the picked height: a text 2.5 high accepts
            // definitions drawing from 2.4975 to 2.5025.
            return qAbs(DrawnTextHeight(m_table) - picked.height) <= picked.height * 1e-3;
        }))
        return true;
    return walk([] { return true; });
}

// The picked element's attribute text: the program's, else that of the other application.
QString ElementIdentification::elementXData() const
{
    // Relies on the handle and model of the last pick, so it must run before another pick replaces
    // them.
    if (!vkUseOle || vkLastPickHandle.isEmpty())
        return QString();
    // A link of its own is needed because the one opened for the pick ended with that function.
    const CadOperation link(CadOperation::Start::ConnectOnly);
    const platform::AutoValue element =
        vkElementFromHandleInModel(vkLastPickHandle, vkLastPickModel);
    QString xdata;
    // Clearing on failure makes the emptiness test below reliable, so the other application's text
    // is tried both when the first read fails and when it finds nothing.
    if (vkGetXData(element, vkXDataAppName, xdata) != vkDone)
        xdata.clear();
    if (xdata.isEmpty() && vkGetXData(element, kForeignXDataAppName, xdata) != vkDone)
        xdata.clear();
    return xdata;
}

// The code as the user knows it: in K-1 mode page and code together.
QString ElementIdentification::codeLine(const QString& code) const
{
    if (!m_k1Codes)
        return code;
    // The code is looked up in both directions, as it may be either half of the pair. Whichever
    // half is found then serves to look up the missing one.
    QString page = m_k1Codes->K1PageToCode(code);
    bool isNumber = false;
    const int number = code.toInt(&isNumber);
    QString other = isNumber ? m_k1Codes->K1CodeToPage(number) : QString();
    if (!other.isEmpty() && page.isEmpty())
        page = m_k1Codes->K1PageToCode(other);
    // Reached with only `page` known. It must be a number for the reverse lookup, otherwise
    // `other` stays empty.
    if (!page.isEmpty() && other.isEmpty()) {
        const int pageNumber = page.toInt(&isNumber);
        if (isNumber)
            other = m_k1Codes->K1CodeToPage(pageNumber);
    }
    // With no `page` found in either way the plain code is shown.
    return page.isEmpty() ? code : page + QStringLiteral(" - ") + other;
}

// `xdata` is a copy because the code may be appended to it. The cells come from the working row,
// so the caller must have the found definition active.
void ElementIdentification::showAttributesOfPick(QString xdata, const QString& code)
{
    // A definition without a target has no attributes to edit, so both the window and the pending
    // text are emptied, or those of an earlier element would remain.
    const QString target = m_table.ActiveCell(QStringLiteral("GML_Target"));
    if (target.isEmpty()) {
        m_host.ClearAttributes();
        vkPendingAttributes.clear();
        return;
    }
    m_host.ShowAttributeWindow(m_options.stayOnTop);
    bool hasCode = false;
    // The found flag is asked, not the value, so a "KOD" item that is present but empty is not
    // given a second one.
    GetParam(xdata, QStringLiteral("KOD"), &hasCode);
    if (!hasCode)
        xdata += QStringLiteral(";KOD=") + code;
    m_host.ShowAttributes(m_table.ActiveCell(QStringLiteral("GML_Childs")), xdata);
    // Read back after the window was filled, so the pending text is what the window holds rather
    // than the raw text of the element.
    vkPendingAttributes = m_host.GetAttributeString();
    // The attribute window now edits and saves the picked element.
    vkPlacedHandle = vkLastPickHandle;
}

void ElementIdentification::ElementInformation()
{
    DefinitionState& state = m_table.state();
    // Taken before the pick, because the walk leaves the catalogue at the definition it found.
    const QString key = m_catalogue.SelectionPathKey();
    bool again = false;

    m_host.BeginCadInteraction(false);
    QString info;
    const int result = IdentifyPickedElement(QStringLiteral("Wskaż element:"), info);
    // Ended before the result is looked at, so that the interaction closes for a failed pick too
    // and before a message appears.
    m_host.EndCadInteraction(true);

    const QString xdata = elementXData();
    if (!vkLastPickHandle.isEmpty())
        info += QStringLiteral("uchwyt: ") + vkLastPickHandle + CR;
    const bool attributeWork = vkUseOle && m_options.attributes;
    if (attributeWork) {
        if (xdata.contains(QLatin1String("$geom"))) {
            // A copy is split at the colons so that GetParam can find an item standing behind one:
            // "a:lokalnyId=5" becomes "a;lokalnyId=5". The original keeps its colons for the
            // attribute window.
            QString items = xdata;
            items.replace(u':', u';');
            info += QStringLiteral("Element jest zaimportowany z GML.") + CR +
                    QStringLiteral("lokalnyId: ") + GetParam(items, QStringLiteral("lokalnyId")) +
                    CR;
        } else {
            info += QStringLiteral("Element jest nowy.") + CR +
                    QStringLiteral("lokalnyId: zostanie nadany podczas eksportu do GML.") + CR;
        }
    }
    // Nothing was picked, so no walk ran and the selection needs no restoring.
    if (result <= 0)
        return;

    DialogService& dialogs = DialogService::current();
    if (result == 2) {
        info += CR + QStringLiteral("Nie znaleziono pasującej definicji");
        if (m_options.attributes) {
            m_host.ClearAttributes();
            vkPendingAttributes.clear();
        }
        dialogs.showMessage(MessageRequest(info, MsgDlgType::Information, mbOK));
    } else {
        // Must be read before the loop below, which makes the row of each level the working row in
        // turn, starting from the topmost.
        const QString code = m_table.ActiveCell(QStringLiteral("kod"));
        info += CR + codeLine(code);
        // Levels count from 1. The loop ends on the deepest row, which is therefore the one the
        // attribute display reads afterwards.
        for (int level = 1; level <= state.SelectionDepth; ++level) {
            m_table.BuildActiveDefinition(state.SelectionPath[level]);
            info += CR + m_table.ActiveCell(QStringLiteral("opis"));
        }
        // Texts are exempt from the warning; they are recognised by the "typ:" line that the
        // property text begins with.
        if (attributeWork && xdata.isEmpty() && !info.contains(QLatin1String("typ: Text")))
            info += CR + CR + QStringLiteral("UWAGA! Atrybuty tego elementu nie są zapisane!");
        info += CR + CR + QStringLiteral("Czy chcesz kreślić kolejny taki element?");
        if (attributeWork)
            showAttributesOfPick(xdata, code);
        if (info.size() > kMaxInfoLength)
            info = QStringLiteral("?");
        again = dialogs.showMessage(MessageRequest(info, MsgDlgType::Information, mbYesNo)) ==
                mrYes;
    }

    state.ActivationMode = 0;
    if (again) {
        // Recorded while the path still has the depth the walk gave it, before the next line sets
        // it.
        m_catalogue.AddToHistory();
        state.SelectionDepth = 3;
        m_activation.ActivateDefinition(state.SelectionPath[3]);
    } else {
        // Covers both the answer No and a pick without a definition: the user gets back the
        // selection held before the command.
        m_catalogue.RestoreSelectionPath(key);
    }
}

// Collects first and compares afterwards, because a conflict message lists all definitions of the
// layer, including those walked later.
bool ElementIdentification::CheckLayerPropertyConflicts(const QString& columnName)
{
    struct Entry
    {
        QString layer;
        QString value;
        QString path;
    };
    QVector<Entry> entries;
    DefinitionState& state = m_table.state();
    // Every element's layer, value and path; it never stops the walk.
    const auto CollectLayerProperty = [&](bool&) {
        Entry entry;
        // Layer and value are read before the path loop, which replaces the working row with the
        // ancestors' rows.
        entry.layer =
            DefinitionLayerName(m_table, m_catalogue.options(), m_options.createLayers);
        entry.value = m_table.ActiveCell(columnName);
        QStringList path;
        for (int level = 1; level <= state.SelectionDepth; ++level) {
            m_table.BuildActiveDefinition(state.SelectionPath[level]);
            path << m_table.ActiveCell(QStringLiteral("opis"));
        }
        entry.path = path.join(QLatin1String(" > "));
        entries.append(entry);
    };
    ForEachDefinition(m_catalogue, true, CollectLayerProperty);

    // Each entry is compared with all others of its layer. Values "2", "2" and "3" on one layer
    // conflict, and the message shows all three with their paths.
    for (const Entry& b : entries) {
        if (b.value.startsWith(u'!'))
            continue;
        QString message = QStringLiteral("Wykryto konfikt cechy \"%1\" dla warstwy \"%2\"")
                              .arg(columnName, b.layer) +
                          CR;
        bool conflict = false;
        for (const Entry& d : entries) {
            if (d.layer != b.layer || d.value.startsWith(u'!'))
                continue;
            message += d.value + QStringLiteral("  -   ") + d.path + CR;
            conflict = conflict || d.value != b.value;
        }
        // The first layer in conflict ends the check: OK accepts and Cancel refuses, without
        // looking at the layers after it.
        if (conflict)
            return DialogService::current().showMessage(
                       MessageRequest(message, MsgDlgType::Warning, mbOKCancel)) == mrOk;
    }
    return true;
}
