/*
 * Turns the definitions of the catalogue into GML rules, in one walk for export or for import. For
 * each definition the builder reads the cells of the working row, forms a key from them and lets
 * AddLabelRuleParams append the styles of the labels. That last step moves the table's selection
 * to the label's definition and back, so the element's own cells are read before it. Repeated
 * rules are dropped by sets of keys. A name that is no XML name leaves a refusal, and then no
 * rules are handed out, though the walk still runs to its end.
 */
#include "exchange/shared/rulebuilder.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/colortexts.h"
#include "cadbridge/symbology/linestyles.h"
#include "common/functioncall.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "common/paths.h"
#include "definitions/activationoptions.h"
#include "definitions/catalogue.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/dictionaries.h"
#include "definitions/layernaming.h"
#include "exchange/shared/fixedattributes.h"
#include "exchange/shared/rulematching.h"
#include "exchange/shared/xmlnames.h"
#include "common/language.h"

#include <algorithm>

namespace {

QString withoutForceMark(QString text)
{
    if (text.startsWith(u'!'))
        text.remove(0, 1);
    return text;
}

// The kinds for which both rule makers turn "/" in a line style name into a blank.
bool acadFamily()
{
    return vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad ||
           vkCadKind == CadKind::Icad;
}

QString keyValue(const QString& key, const char* name)
{
    return GetParamEx(key, QString::fromLatin1(name), QStringLiteral(";"), false);
}

constexpr int kLabelCallArgs = 20;

} // namespace

RuleBuilder::RuleBuilder(const RuleSource& source)
    : m_source(source)
{
}

QString RuleBuilder::cell(const char* name) const
{
    // Column names such as "nr grubości linii" hold Polish letters, so the literal has to be read
    // as UTF-8, not Latin-1.
    return m_source.table.ActiveCell(QString::fromUtf8(name));
}

QString RuleBuilder::gmlCell(const char* name) const
{
    // A blank typed before or after a name is no part of it.
    return cell(name).trimmed();
}

// False means the caller must leave the rule out. The element name and prefix are tested first,
// and the template's names only when those hold and the caller wants the template checked.
bool RuleBuilder::namesAreXml(const GmlRule& rule, bool withTemplate)
{
    if (rule.NsId.isEmpty())
        return true; // a rule that writes no element of its own
    QString bad;
    if (!IsXmlQName(rule.ElementName) || !IsXmlNcName(rule.NsId))
        bad = rule.ElementName;
    else if (withTemplate)
        bad = FirstNonXmlTemplateName(rule.Childs, rule.NsId);
    if (bad.isEmpty())
        return true;
    // The first bad name is kept and later ones do not replace it, so the message points to the
    // earliest row of the walk.
    if (m_refusal.isEmpty()) {
        const int row = currentRow();
        // The description and the name go in by one arg() call, so a "%3" inside the description
        // is not taken for a place to fill.
        m_refusal = LangMsg(QStringLiteral("GmlRuleMsgNotXmlName"),
                            QStringLiteral("Definicja w wierszu %1 („%2”): nazwa „%3” nie jest nazwą XML. "
                                           "Popraw kolumny GML_NsId, GML_El_Name i GML_Childs."))
                        .arg(row)
                        .arg(m_source.table.DefinitionCell(QStringLiteral("opis"), row), bad);
    }
    return false;
}

int RuleBuilder::currentRow() const
{
    const DefinitionState& state = m_source.table.state();
    // The path entry at the current depth is the picked row; the bounds keep a depth outside the
    // path from reading past the array.
    return state.SelectionPath[std::size_t(std::clamp(state.SelectionDepth, 0, SelectionPathCapacity - 1))];
}

QString RuleBuilder::layerName()
{
    return DefinitionLayerName(m_source.table, m_source.definitionOptions,
                               m_source.activationOptions.createLayers);
}

QString RuleBuilder::textHeight(double height) const
{
    const ActivationOptions& o = m_source.activationOptions;
    const double global = o.globalRescaleOn ? o.globalRescale : 1.0;
    // With both rescale factors 1, a height of 2 at map scale 500 gives 2 * 500 / 1000 = 1. The
    // global factor counts only while it is switched on.
    return RoundFloatToStr(2, height * global * o.textRescale * m_source.table.state().MapScale / 1000.0);
}

// The code as the catalogue shows it: each "&" replaced by the parent's full code.
QString RuleBuilder::fullCode(int row) const
{
    const DefinitionTable& table = m_source.table;
    QString code = table.RawCell(QStringLiteral("kod"), row);
    // Climbs one parent per turn: "&01" under "&BZ" under "BU" becomes "&BZ01" and then "BUBZ01".
    // An empty code takes the parent's code whole. The guard ends the climb when parents form a
    // ring, and a missing parent ends it with the "&" still in place.
    for (int guard = 0; guard < SelectionPathCapacity && (code.isEmpty() || code.contains(u'&'));
         ++guard) {
        const int parent = table.FindDefinitionRow(table.rowParent(row).section(u';', 0, 0));
        if (parent < DefinitionRows::First || parent == row)
            break;
        const QString parentCode = table.RawCell(QStringLiteral("kod"), parent);
        code = code.isEmpty() ? parentCode : code.replace(u'&', parentCode);
        row = parent;
    }
    return code;
}

// Makes a row the working row as if it had been picked in the catalogue, by writing the path from
// the root down to it before the active definition is built. The caller must end with
// restoreSelection.
void RuleBuilder::activateAsPicked(int row)
{
    DefinitionTable& table = m_source.table;
    DefinitionState& state = table.state();
    // The selection is saved at the first move only. An element with two label rows moves twice,
    // and a second save would store the first label's path instead of the element's.
    if (!m_moved) {
        m_savedPath.assign(state.SelectionPath.begin(), state.SelectionPath.end());
        m_savedDepth = state.SelectionDepth;
        m_moved = true;
    }
    std::vector<int> chain{row};
    // One place of the path is kept free for the root, and a parent already in the chain ends the
    // climb, so a ring of parents cannot loop.
    for (int at = row; int(chain.size()) < SelectionPathCapacity - 1;) {
        const int parent = table.FindDefinitionRow(table.rowParent(at).section(u';', 0, 0));
        if (parent < DefinitionRows::First || std::find(chain.begin(), chain.end(), parent) != chain.end())
            break;
        chain.push_back(parent);
        at = parent;
    }
    state.SelectionPath[0] = DefinitionRows::Root;
    int depth = 0;
    // The chain runs from child to parent and is written backwards: row 30 under 20 under 10 gives
    // root, 10, 20, 30 and depth 3.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        state.SelectionPath[std::size_t(++depth)] = *it;
    state.SelectionDepth = depth;
    table.BuildActiveDefinition(row);
}

// Does nothing when no row was activated, so AddLabelRuleParams can call it whether or not a label
// was found.
void RuleBuilder::restoreSelection()
{
    if (!m_moved)
        return;
    DefinitionState& state = m_source.table.state();
    std::copy(m_savedPath.begin(), m_savedPath.end(), state.SelectionPath.begin());
    state.SelectionDepth = m_savedDepth;
    m_moved = false;
    // currentRow reads the path and depth, so they have to be put back before this call.
    m_source.table.BuildActiveDefinition(currentRow());
}

// Describes the label of the working row, so the label's definition must be active. The suffix
// tells several labels of one key apart: "rzednaDolu" gives "LA_rzednaDolu=", "CO_rzednaDolu=" and
// so on, an empty one "LA_=", "CO_=". The mask "TM_" carries no suffix and holds for the whole
// key.
QString RuleBuilder::LabelStyleParams(const QString& suffix)
{
    // The cells first: the layer scheme may rebuild the working row.
    const QString color = QString::number(vkColorIndexFromText(withoutForceMark(cell("kolor"))));
    const QString weight = withoutForceMark(cell("nr grubości linii"));
    const QString height = textHeight(StrToFloatTolerant(cell("wys. tekstu")));
    const bool mask = cell("wypełnienie") == u"BG";
    const QString defaultText = cell("domyślny tekst");
    // A default text with ";" or "(" stays out, because these characters separate and nest items
    // in a parameter string and would break the key.
    const bool withDefault = !cell("komenda użytkownika").contains(QLatin1String("$OPIS")) &&
                             !defaultText.isEmpty() && !defaultText.contains(QLatin1String("$?")) &&
                             !defaultText.contains(u';') && !defaultText.contains(u'(');
    QString params = QStringLiteral("LA_") + suffix + u'=' + layerName() + QStringLiteral(";CO_") +
                     suffix + u'=' + color + QStringLiteral(";LW_") + suffix + u'=' + weight +
                     QStringLiteral(";TH_") + suffix + u'=' + height;
    if (mask)
        params += QStringLiteral(";TM_=1");
    if (withDefault)
        params += QStringLiteral(";DT_") + suffix + u'=' + defaultText;
    return params;
}

// Appends the styles of the element's labels to the rule's key. The element's command names the
// label definitions in its arguments; without such a command the rows below the element are
// searched. The key must already hold LA, and for import CO, because the fallback at the end
// copies them.
void RuleBuilder::AddLabelRuleParams(GmlRule& rule, bool forExport)
{
    DefinitionTable& table = m_source.table;
    // Row, command and description are taken now, as activating a label's row replaces the working
    // row they come from.
    const int elementRow = currentRow();
    const QString command = cell("komenda użytkownika");
    const QString opis = cell("opis");
    // An id that is not found leaves the selection as it is and gives false, and the callers then
    // append nothing for that label.
    auto activate = [&](const QString& id) {
        const int row = table.FindDefinitionRow(id);
        if (row < DefinitionRows::First)
            return false;
        activateAsPicked(row);
        return true;
    };

    // In model version 1 these elements take the description row named by the source, whatever
    // their own command says, and their label is masked in any case.
    if (m_source.btVersion == 1 && opis.startsWith(u"Przewód ") &&
        m_source.opisPrzewRow >= DefinitionRows::First) {
        activateAsPicked(m_source.opisPrzewRow);
        rule.Key += u';' + LabelStyleParams(QString()) + QStringLiteral(";TM_=1");
        restoreSelection();
        return;
    }

    // The bracket belongs to the search: "$OPISPIETROWY(" does not contain "$OPIS(", so the order
    // of these branches does not mix the two up.
    if (const qsizetype at = command.indexOf(QLatin1String("$OPIS(")); at >= 0) {
        const QStringList args = ParseFunctionCall(command.mid(at), kLabelCallArgs).args;
        if (args.size() >= 2 && activate(args[0])) {
            rule.Key += u';' + LabelStyleParams(QString());
            // A second argument that is neither empty nor "_" names an attribute. The same label
            // style is then entered once more under that attribute's code, with AT holding the
            // name and AL the code.
            if (!args[1].isEmpty() && args[1] != u"_") {
                const QString code = DictValueToCode(QStringLiteral("MAIN"), args[1]);
                rule.Key += u';' + LabelStyleParams(code) + QStringLiteral(";AT=") + args[1] +
                            QStringLiteral(";AL=") + code;
            }
        }
    } else if (const qsizetype storey = command.indexOf(QLatin1String("$OPISPIETROWY(")); storey >= 0) {
        const QStringList args = ParseFunctionCall(command.mid(storey), kLabelCallArgs).args;
        if (args.size() == 3) {
            // The first row serves both the plain label and the upper elevation, the second row
            // the lower one. Each is added on its own, so one missing row does not lose the other.
            if (activate(args[0]))
                rule.Key += u';' + LabelStyleParams(QString()) + u';' +
                            LabelStyleParams(QStringLiteral("rzednaGory"));
            if (activate(args[1]))
                rule.Key += u';' + LabelStyleParams(QStringLiteral("rzednaDolu"));
        }
    } else if (const qsizetype elev = command.indexOf(QLatin1String("$RZEDNAUZBR(")); elev >= 0) {
        const QStringList args = ParseFunctionCall(command.mid(elev), kLabelCallArgs).args;
        if (args.size() == 6) {
            bool active = false;
            if (opis.contains(QLatin1String("przewod"))) {
                active = activate(args[1]);
            } else {
                if (activate(args[4]))
                    rule.Key += u';' + LabelStyleParams(QStringLiteral("rzednaDolu"));
                // The upper elevation's row is activated last, because the parameters added below
                // are read from the row active at that point. The lower elevation has been written
                // by then.
                active = activate(args[3]);
            }
            if (active)
                rule.Key += u';' + LabelStyleParams(QString()) + u';' +
                            LabelStyleParams(QStringLiteral("rzednaGory"));
        }
    } else {
        // Without a label command the label is sought by code. The object is the entry at depth 2
        // of the path, or the element itself when the path is shorter, and the first four
        // characters of its full code count: "BUBZ02_01" gives "BUBZ". The first text definition
        // after the element whose full code contains them is taken.
        const DefinitionState& state = table.state();
        const int objectRow = state.SelectionDepth >= 2 ? state.SelectionPath[2] : elementRow;
        const QString objectCode = fullCode(objectRow).left(4);
        bool found = false;
        for (int row = elementRow + 1; !found && row < table.rowCount(); ++row) {
            const QString type = table.DefinitionCell(QStringLiteral("typ"), row);
            if ((type == u"Text" || type == u"Text1") && fullCode(row).contains(objectCode)) {
                activateAsPicked(row);
                rule.Key += u';' + LabelStyleParams(QString());
                found = true;
            }
        }
        // An import still needs a style for labels it creates, so one is derived from the element:
        // its layer with "_O", its colour, and a height of 1.8 scaled like textHeight, which is
        // 0.9 at map scale 500 with both factors 1. An export rule simply stays without label
        // keys.
        if (!found && !forExport) {
            const ActivationOptions& o = m_source.activationOptions;
            const double global = o.globalRescaleOn ? o.globalRescale : 1.0;
            rule.Key += QStringLiteral(";LA_=") + keyValue(rule.Key, "LA") + QStringLiteral("_O;CO_=") +
                        keyValue(rule.Key, "CO") + QStringLiteral(";TH_=") +
                        RoundFloatToStr(2, global * o.textRescale * table.state().MapScale / 1000.0 * 1.8);
        }
    }
    restoreSelection();
}

// Adds the export rule of the working definition, and for a surface with a cover set a second rule
// for the assembled surfaces. A definition with neither target nor cover set gives none.
void RuleBuilder::AddExportRule(const QString& baseFilter)
{
    QString target = gmlCell("GML_target");
    QString nsId = gmlCell("GML_NsId");
    QString base = gmlCell("GML_Base");
    const QString coverSet = gmlCell("CoverSet");
    const QString kod = cell("kod");
    // A definition of no base passes every filter: ",," stands in the filter between commas.
    if (!baseFilter.isEmpty() && !(u',' + baseFilter + u',').contains(u',' + base + u',')) {
        // Only the feature side is cleared. A line that bounds land cover keeps its CoverSet and
        // still gives a rule, since surfaces of a chosen base may need it.
        target.clear();
        nsId.clear();
        base.clear();
    }
    if (target.isEmpty() && coverSet.isEmpty())
        return;

    GmlRule rule;
    rule.AtFlag = target.startsWith(u'@');
    rule.Target = rule.AtFlag ? target.mid(1) : target;
    // A rule without a target, a mere boundary line, has no KOD in its key; the layer and the line
    // style added below identify it.
    if (!rule.Target.isEmpty())
        rule.Key = QStringLiteral("KOD=") + kod;
    rule.Key += QStringLiteral(";LA=") + layerName();
    if (rule.Target == u"GM_Point") {
        const QString symbol = FileNameNoExt(cell("nazwa symbolu"));
        if (!symbol.isEmpty())
            rule.Key += QStringLiteral(";SN=") + symbol;
    }
    if (rule.Target.isEmpty()) {
        QString style = cell("styl linii");
        if (acadFamily())
            style.replace(u'/', u' ');
        rule.Key += QStringLiteral(";LS=") + style;
    }
    // Without a namespace the base, element name and template stay empty, which namesAreXml
    // accepts as a rule that writes no element.
    if (!nsId.isEmpty()) {
        rule.Base = base;
        rule.NsId = nsId;
        rule.ElementName = nsId + u':' + gmlCell("GML_El_Name");
        rule.Childs = gmlCell("GML_Childs");
    }
    rule.CoverSet = coverSet;
    if (!namesAreXml(rule, true))
        return;
    AddLabelRuleParams(rule, true);

    // The test comes after the labels are added, so definitions that differ in label style alone
    // stay separate rules. The element name and template are not compared: with equal key and
    // target the definition walked first wins. The control character keeps the two parts apart.
    if (!m_exportKeys.insert(rule.Key + QChar(0x1f) + rule.Target).second)
        return;
    const bool surface = rule.Target.contains(QLatin1String("Surface")) &&
                         !rule.CoverSet.isEmpty() && !rule.NsId.isEmpty();
    // The companion is filled before the rule is moved into its list, as a moved-from rule no
    // longer has reliable strings.
    GmlRule companion;
    if (surface) {
        companion.Key = QStringLiteral("KOD=") + kod + QStringLiteral(";SN=INFO;LA_=") +
                        keyValue(rule.Key, "LA_");
        companion.Target = QStringLiteral("CoverSet");
        companion.NsId = rule.NsId;
        companion.ElementName = rule.ElementName;
        companion.Childs = rule.Childs;
        companion.CoverSet = rule.CoverSet;
        companion.AtFlag = rule.AtFlag;
        // The surfaces' identifiers and links name the base.
        companion.Base = rule.Base;
    }
    // These elevation points are kept in a list of their own, which ExportRules puts after all
    // other rules.
    if (rule.ElementName.contains(QLatin1String("PunktOOkreslonejWysokosci")))
        m_back.push_back(std::move(rule));
    else
        m_front.push_back(std::move(rule));
    // Pushed after its surface rule, the companion comes before it in the result, because
    // ExportRules reverses this list.
    if (surface)
        m_front.push_back(std::move(companion));
}

// Adds the import rule of the working definition. Slope styles and special commands are gathered
// before the target is looked at, so a definition that gives no rule still supplies them.
void RuleBuilder::AddImportRule(const QString& selectionKey)
{
    const QString target = gmlCell("GML_target");
    const QString kod = cell("kod");
    const QString command = cell("komenda użytkownika");
    const QString color = QString::number(vkColorIndexFromText(withoutForceMark(cell("kolor"))));
    const QString weight = withoutForceMark(cell("nr grubości linii"));
    const int version = m_source.btVersion;

    if (command.contains(QLatin1String("$SKARPA"))) {
        const QString style = QStringLiteral("LA=") + layerName() + QStringLiteral(";CO=") + color +
                              QStringLiteral(";LW=") + weight;
        // The model version decides which end of a slope a code means: "BUBZ02" is the lower one
        // in version 1 and the upper one from version 2. A later matching definition replaces the
        // style of an earlier one.
        if ((kod == u"BUBZ01" && version == 1) || (kod == u"BUBZ02" && version >= 2) || kod == u"WSN")
            m_import.upperSlopeStyle = style;
        else if ((kod == u"BUBZ02" && version == 1) || (kod == u"BUBZ03_01" && version >= 2) ||
                 kod == u"WSK")
            m_import.lowerSlopeStyle = style;
    }
    if (!kod.isEmpty()) {
        for (const char* special : {"$SYMBOLENALINII", "$SCHODY", "$OBRYSZSYMBOLEM", "$OFFSETCOPY"}) {
            if (command.contains(QLatin1String(special))) {
                // Codes and keys are parallel lists, so both must grow together. Leaving the loop
                // at the first match enters a definition once even if its command holds several of
                // these words.
                m_import.specialCommandCodes.append(kod);
                m_import.specialCommandKeys.append(selectionKey);
                break;
            }
        }
    }
    if (target == u"null" || target.isEmpty())
        return;

    GmlRule rule;
    rule.AtFlag = target.startsWith(u'@');
    rule.Target = rule.AtFlag ? target.mid(1) : target;
    rule.Base = gmlCell("GML_Base");
    rule.NsId = gmlCell("GML_NsId");
    rule.ElementName = rule.NsId + u':' + gmlCell("GML_El_Name");
    rule.Childs = gmlCell("GML_Childs");
    // The template is written by the export only: the names it compares are the file's.
    if (!namesAreXml(rule, false))
        return;
    // Slots left open are dropped, because their values differ from object to object and could not
    // identify the feature.
    rule.Childs = FixedTemplateAttributes(rule.Childs);
    if (rule.ElementName == u"ges:GES_PunktOOkreslonejWysokosci") {
        const QString opis = cell("opis");
        if (opis.contains(QLatin1String("przewodu")) || opis.contains(QLatin1String("wysok przew"))) {
            // Elevation points of conduits share one element name, so the network kind is put in
            // front of the fixed attributes to tell their definitions apart.
            const QString kind = QStringLiteral("rodzajSieci=") + cell("su_nazp3");
            rule.Childs = rule.Childs.isEmpty() ? kind : kind + u';' + rule.Childs;
        }
    }
    QString style = withoutForceMark(cell("styl linii"));
    // "$CADMLINET" contains "$CADMLINE", so the outer test admits both and the inner one tells
    // them apart.
    if ((vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) &&
        command.contains(QLatin1String("$CADMLINE")))
        style.prepend(command.contains(QLatin1String("$CADMLINET")) ? QStringLiteral("#0")
                                                                     : QStringLiteral("#1"));
    if (acadFamily())
        style.replace(u'/', u' ');
    else if (vkCadKind == CadKind::Ustn || vkCadKind == CadKind::Ustn7)
        style = vkUstnLineStyleName(style); // the style the CAD draws the definition with
    // Unlike the export key, this one always names line style, colour and weight, as the drawing
    // elements are still to be made from it. CO and LA must be in place before the label
    // parameters are added.
    rule.Key = QStringLiteral("KOD=") + kod + QStringLiteral(";LA=") + layerName() +
               QStringLiteral(";LS=") + style + QStringLiteral(";CO=") + color +
               QStringLiteral(";LW=") + weight;
    if (rule.Target == u"GM_Point") {
        const QString symbol = FileNameNoExt(cell("nazwa symbolu"));
        if (!symbol.isEmpty())
            rule.Key += QStringLiteral(";SN=") + symbol;
    }
    AddLabelRuleParams(rule, false);
    const QChar gap(0x1f);
    // Here the feature side is part of the comparison: two definitions drawn alike but with
    // different elements or fixed attributes both stay. The text is built before the rule is moved
    // away.
    const QString identity = rule.NsId + gap + rule.ElementName + gap + rule.Childs + gap +
                             rule.Target + gap + rule.Key;
    if (m_importKeys.insert(identity).second)
        m_import.rules.push_back(std::move(rule));
}

// Later definitions come first, except for the elevation points, which follow at the end in walk
// order: A, B and a point P give B, A, P.
std::vector<GmlRule> RuleBuilder::ExportRules() const
{
    std::vector<GmlRule> rules(m_front.rbegin(), m_front.rend());
    rules.insert(rules.end(), m_back.begin(), m_back.end());
    return rules;
}

// Hands the collected set over and leaves an empty one. The set of known keys is not emptied, so a
// builder serves one walk: rules already given out would not be added again.
ImportRuleSet RuleBuilder::TakeImportRules()
{
    ImportRuleSet set = std::move(m_import);
    m_import = {};
    if (!m_refusal.isEmpty()) {
        // A refusal empties the rules only; the slope styles and special commands stay in the set.
        set.rules.clear();
        set.refusal = m_refusal;
    }
    // The sort is stable, so rules that compare as equal keep the order of the catalogue.
    std::stable_sort(set.rules.begin(), set.rules.end(), [](const GmlRule& a, const GmlRule& b) {
        return CompareImportRules(a, b) < 0;
    });
    return set;
}

// The whole command has to equal "$OPISPRZEW", not just contain it. The first such row is
// returned, or 0 when there is none.
int ConduitDescriptionRow(const DefinitionTable& table)
{
    for (int row = DefinitionRows::First; row < table.rowCount(); ++row) {
        if (table.DefinitionCell(QStringLiteral("komenda użytkownika"), row) == u"$OPISPRZEW")
            return row;
    }
    return 0;
}

std::vector<GmlRule> BuildExportRules(Catalogue& catalogue, const RuleSource& source,
                                      const QString& baseFilter, QString* refusal)
{
    RuleBuilder builder(source);
    ForEachDefinition(catalogue, true, [&](bool& continueWalk) {
        builder.AddExportRule(baseFilter);
        continueWalk = true; // to its end, which puts the catalogue's selection back
    });
    // An empty result can mean a refusal or a catalogue without matching definitions; the text
    // given back here tells the two apart.
    if (refusal)
        *refusal = builder.Refusal();
    return builder.Refusal().isEmpty() ? builder.ExportRules() : std::vector<GmlRule>{};
}

// The selection key is passed along for each definition so that a special command can be stored
// with its place in the catalogue. A refusal travels inside the returned set rather than through a
// parameter.
ImportRuleSet BuildImportRules(Catalogue& catalogue, const RuleSource& source)
{
    RuleBuilder builder(source);
    ForEachDefinition(catalogue, true, [&](bool& continueWalk) {
        builder.AddImportRule(catalogue.SelectionPathKey());
        continueWalk = true;
    });
    return builder.TakeImportRules();
}
