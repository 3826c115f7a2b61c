/*
 * Reads presentation objects from GML nodes and applies them to features already read.
 * ReadPresentation turns a node into plain data: the identifiers of the presented object, a
 * rotation, a cartographic code and labels. ApplyPresentations finds the feature by those
 * identifiers, turns its symbol, may give it another rule, and makes each usable label a text with
 * its leader. The rule comes before the labels, because their wording and style are taken from it.
 * Numbers out of range are noted while reading and counted as bad while applying.
 */
#include "exchange/gml/gmllabelreader.h"

#include "common/distances.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "common/textjustification.h"
#include "definitions/dictionaries.h"
#include "exchange/gml/finiteentity.h"
#include "exchange/gml/gmldefaultlabels.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "exchange/gml/gmlnode.h"
#include "exchange/gml/gmlreadrules.h"
#include "model/textbox.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>

namespace {

// Searches depth first in document order and tests a child before its own descendants; the
// starting node itself is not tested.
const GmlNode* findDescendant(const GmlNode& node, QStringView localName)
{
    for (const auto& c : node.children) {
        if (c->localName == localName)
            return c.get();
        if (const GmlNode* found = findDescendant(*c, localName))
            return found;
    }
    return nullptr;
}

// A number of a label as the tolerant reading takes it; none when the text names a value out of
// range ("nan", "inf", "1e999"), which places or sizes nothing.
std::optional<double> labelNumber(const QString& text)
{
    double value = 0.0;
    if (ReadGmlNumber(text.trimmed(), value))
        return value;
    std::string s = text.trimmed().toStdString();
    // from_chars knows only the decimal point and accepts no leading plus, so commas are replaced
    // and the plus is skipped below.
    std::replace(s.begin(), s.end(), ',', '.');
    const char* first = s.data() + (s.starts_with('+') ? 1 : 0);
    const auto [end, error] = std::from_chars(first, s.data() + s.size(), value);
    // "1e999" is reported as out of range, while "nan" and "inf" parse without error and are
    // caught by the finite test. Other text goes on to the tolerant reading.
    if (error == std::errc::result_out_of_range || (error == std::errc() && !std::isfinite(value)))
        return std::nullopt;
    return StrToFloatDot(text);
}

// An angle in degrees brought into 0 .. 360.
double normalDegrees(double degrees)
{
    // fmod keeps the sign of its argument: -90 stays -90 and becomes 270 below, 450 becomes 90,
    // and 360 becomes 0.
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    return a;
}

GmlLabelData readLabel(const GmlNode& label, GmlGeometryReader& geometry, int btVersion)
{
    // The label's content may stand inside a KR_Etykieta element or directly in the given node.
    const GmlNode& l = label.child(u"KR_Etykieta") ? *label.child(u"KR_Etykieta") : label;
    GmlLabelData data;
    if (const GmlNode* text = l.child(u"tekst"))
        data.text = text->text;
    if (const GmlNode* place = l.child(u"geometriaKarto"); place && place->firstChild()) {
        const GmlNode& point = *place->firstChild();
        // The reader gets the point's reference system before it reads the coordinates.
        geometry.ReadSrsName(point);
        TPointList points;
        const int read = geometry.ReadCoordinates(point, points);
        if (read >= 1) {
            data.hasPosition = true;
            data.x = points.x0();
            data.y = points.y0();
        }
        // Only a negative count marks the label as malformed. Zero points just leave it without a
        // position, and it may then use that of an earlier label.
        data.malformed = read < 0;
        if (const GmlNode* description = point.child(u"description")) {
            data.description = description->text;
            // Turns the description into a parameter string: "rot:15  wys:1.2" becomes
            // "rot=15;wys=1.2". simplified() has to run before the spaces are replaced, or
            // repeated spaces would give empty items.
            data.description.replace(u':', u'=');
            data.description = data.description.simplified().replace(u' ', u';');
        }
    }
    if (const GmlNode* rotation = l.child(u"katObrotu")) {
        const std::optional<double> degrees = labelNumber(rotation->text);
        data.hasRotation = true;
        // An angle out of range is kept as 0 and the label is marked malformed, so apply() counts
        // it as bad and draws nothing.
        data.rotation = degrees.value_or(0.0);
        data.malformed = data.malformed || !degrees;
    }
    // Text that is no whole number gives 0, which justificationOfNumber maps to 30.
    if (const GmlNode* justification = l.child(u"justyfikacja"))
        data.justification = justification->text.toInt();
    if (const GmlNode* leader = l.child(u"odnosnik"); leader && leader->firstChild()) {
        const GmlNode& shape = *leader->firstChild();
        if (btVersion == 1) {
            auto line = std::make_unique<CmPolylineEntity>();
            // Each child adds to the same vertex list. The read stands before the "or", so it
            // still runs once an earlier point has failed.
            for (const auto& point : shape.children)
                data.malformed = geometry.ReadCoordinates(*point, line->Vertices) < 0 || data.malformed;
            data.leader = std::move(line);
        } else {
            GmlGeometry read = geometry.Read(shape);
            data.malformed = data.malformed || geometry.LastReadMalformed();
            // The line found is the very object read.entity owns. It is released first so that
            // data.leader becomes its single owner; any other geometry is destroyed with `read`.
            if (CmPolylineEntity* line = PolylineOrPolyarc(read.entity.get())) {
                read.entity.release();
                data.leader.reset(line);
            }
        }
    }
    return data;
}

// Label numbers 1 to 6 give the values makeLabel ties to rzednaGory, 7 to 9 those it ties to
// rzednaDolu. Number 5 and anything outside 1 to 9 give 30.
int justificationOfNumber(int n)
{
    switch (n) {
    case 1: return 8;
    case 2: return 14;
    case 3: return 10;
    case 4: return 24;
    case 5: return 30;
    case 6: return 26;
    case 7: return 0;
    case 8: return 6;
    case 9: return 2;
    default: return 30;
    }
}

// Texts that differ can still match as numbers, so "1,50" equals "1.5". Both must be above zero:
// "0" and "0.0" do not match.
bool sameValue(const QString& value, const QString& text)
{
    if (value == text)
        return true;
    bool ok1 = false, ok2 = false;
    const double a = QString(value).replace(u',', u'.').toDouble(&ok1);
    const double b = QString(text).replace(u',', u'.').toDouble(&ok2);
    return ok1 && ok2 && a > 0 && b > 0 && a == b;
}

// The name of the first item of the attributes whose value is the text.
QString itemNamed(const QString& attrs, const QString& text)
{
    for (const QString& item : ParamsToStringList(attrs, QStringLiteral(";"), true)) {
        QString sub, value;
        const QString name = SplitParamItem(item, sub, value);
        if (!value.isEmpty() && sameValue(value, text))
            return name;
    }
    return QString();
}

// A label key with the reference as its suffix, else without one.
QString labelKey(const QString& key, const QString& name, const QString& ref, bool* found)
{
    // The plain key is tried only when the suffixed one is absent: with the reference rzednaGory,
    // LA_rzednaGory comes before LA_. A key that is there with an empty value counts as found.
    bool has = false;
    QString value;
    if (!ref.isEmpty())
        value = GetParam(key, name + ref, &has);
    if (!has)
        value = GetParam(key, name, &has);
    *found = has;
    return value;
}

// Joins presentations to features through an index built once. The index points into the feature
// list, so that list must not grow or shrink while the applier is in use.
class PresentationApplier
{
public:
    PresentationApplier(GmlReadFeatures& features, const std::vector<GmlRule>& rules,
                        const GmlOptions& options, CmEntities& model)
        : m_features(features)
        , m_rules(rules)
        , m_options(options)
        , m_model(model)
    {
    }

    // A presentation whose object is not among the features is dropped without being counted.
    void apply(const GmlPresentation& p, GmlPresentationsResult& result)
    {
        // Made at the first presentation: most files have none.
        if (!m_byIdBuilt) {
            for (GmlReadFeature& f : m_features) {
                const QString key = idOf(f.entity->XDataString);
                // When several features share an identifier, the first one receives the
                // presentations.
                if (!key.isEmpty() && !m_byId.contains(key))
                    m_byId.insert(key, &f);
            }
            m_byIdBuilt = true;
        }
        // The key must be put together just as idOf does it, with a line break between identifier
        // and namespace so that the two cannot run into each other.
        const auto it = m_byId.constFind(p.localId + u'\n' + p.namespaceId);
        if (p.localId.isEmpty() || it == m_byId.cend())
            return;
        GmlReadFeature& f = **it;
        if (auto* symbol = ExactlyAs<CmSymbolEntity>(f.entity); symbol && p.hasRotation) {
            // A bad angle is counted, yet the code and the labels of the same presentation are
            // still applied.
            if (p.badRotation)
                ++result.bad;
            else
                symbol->rotation = normalDegrees(p.rotation) * std::numbers::pi / 180.0;
        }
        // Must run before the labels: it can change the feature's rule, attributes and style, and
        // makeLabel reads all of these.
        applyCode(f, p.cartographicCode);
        // The position carries over from label to label, so one without its own point stands where
        // the last positioned one did. Labels before the first position are passed over uncounted,
        // and a malformed label does not move it.
        bool havePosition = false;
        double x = 0, y = 0;
        for (const GmlLabelData& label : p.labels) {
            if (label.malformed) {
                ++result.bad;
                continue;
            }
            if (label.hasPosition) {
                x = label.x;
                y = label.y;
                havePosition = true;
            }
            if (!havePosition)
                continue;
            if (makeLabel(f, label, x, y))
                ++result.labels;
            else
                ++result.bad;
        }
        // Marks the feature as presented even when no label could be made.
        f.entity->Selected = true;
    }

private:
    // The prefixed names win over the plain ones. An object without a local identifier gets an
    // empty key and stays out of the index; a missing namespace is allowed.
    static QString idOf(const QString& attrs)
    {
        QString local = GetParam(attrs, QStringLiteral("bt:lokalnyId"));
        if (local.isEmpty())
            local = GetParam(attrs, QStringLiteral("lokalnyId"));
        QString space = GetParam(attrs, QStringLiteral("bt:przestrzenNazw"));
        if (space.isEmpty())
            space = GetParam(attrs, QStringLiteral("przestrzenNazw"));
        return local.isEmpty() ? QString() : local + u'\n' + space;
    }

    // Only these codes may replace a rule. The length test guards code[4], and SUPS01_ needs its
    // own test because its fifth character is 0, not an underscore.
    static bool choosesRule(const QString& code)
    {
        return code.startsWith(QLatin1String("EGBP04_")) || code.startsWith(QLatin1String("SUOP")) ||
               code.startsWith(QLatin1String("SUPS01_")) || code.startsWith(QLatin1String("BUBT02")) ||
               (code.size() > 4 && code.startsWith(QLatin1String("SUP")) && code[4] == u'_');
    }

    void applyCode(GmlReadFeature& f, const QString& code)
    {
        if (!choosesRule(code))
            return;
        PackedTextEditor editor(f.entity->XDataString);
        QString& attrs = *editor;
        // The closing semicolon is added to both sides so that a code cannot match as the
        // beginning of a longer one: SUOP does not find a rule for SUOP01.
        const QString needle = QStringLiteral("KOD=") + code + u';';
        for (int k = 0; k < int(m_rules.size()); ++k) {
            const GmlRule& rule = m_rules[std::size_t(k)];
            if (!(rule.Key + u';').contains(needle))
                continue;
            // A matching code is not enough; the rule must also agree with the object on
            // rodzajSieci and istnienie. An item missing on both sides compares as equal.
            if (GetParam(rule.Childs, QStringLiteral("rodzajSieci")) != GetParam(attrs, QStringLiteral("rodzajSieci")) ||
                GetParam(rule.Childs, QStringLiteral("istnienie")) != GetParam(attrs, QStringLiteral("istnienie")))
                continue;
            // Code, rule index and style change together for the first rule that fits. When none
            // fits, the feature keeps all three.
            SetParam(attrs, QStringLiteral("KOD"), code);
            f.rule = k;
            ApplyRuleStyle(rule, *f.entity);
            return;
        }
    }

    // The label as a text of its object; false when a number of it is out of range.
    bool makeLabel(GmlReadFeature& f, const GmlLabelData& label, double x, double y)
    {
        CmEntity& owner = *f.entity;
        const QString& attrs = owner.XDataString;
        auto t = std::make_unique<CmTextEntity>();
        t->Text = label.text;
        t->x = x;
        t->y = y;
        const QString& d = label.description;
        // Cleared by any described() call that meets a number out of range, and tested once after
        // the last of them.
        bool inRange = true;
        // An item of the description as a number, `fallback` when it is absent.
        const auto described = [&](const char* name, double fallback, bool* has = nullptr) {
            bool found = false;
            const QString text = GetParam(d, QString::fromLatin1(name), &found);
            if (has)
                *has = found;
            if (!found)
                return fallback;
            const std::optional<double> value = labelNumber(text);
            inRange = inRange && value.has_value();
            return value.value_or(fallback);
        };
        bool hasWys = false, hasJust = false, hasY = false, hasProp = false;
        const QString just = GetParam(d, QStringLiteral("just"), &hasJust);
        // Only the presence of y matters here; its value is read below if a justification is given
        // too.
        GetParam(d, QStringLiteral("y"), &hasY);
        if (m_options.BtVersion == 1)
            t->rotation = normalDegrees(described("rot", 0.0)) * std::numbers::pi / 180.0;
        else if (label.hasRotation)
            t->rotation = normalDegrees(label.rotation - m_options.TextRotZero) * std::numbers::pi / 180.0;
        t->FontHeight = described("wys", 0.9, &hasWys);
        const double proportion = described("prop", 0.9, &hasProp);
        // A description with both just and y replaces the label's point, and its axes are crossed:
        // x=100;y=200 puts the text at x 200, y 100.
        if (hasJust && hasY) {
            t->x = described("y", 0.0);
            t->y = described("x", 0.0);
            t->alignment = JustificationFromText(just);
        } else {
            t->alignment = justificationOfNumber(label.justification);
        }
        // Stops before the text is handed to the symbol or the model, so a refused label leaves
        // nothing behind.
        if (!inRange)
            return false;

        const GmlRule* rule = f.rule >= 0 ? &m_rules[std::size_t(f.rule)] : nullptr;
        QString ref;
        if (rule) {
            // The reference names the attribute the label shows. The description's own ref comes
            // first, then the attribute whose value equals the text, and last the rule's AL, which
            // counts only when the rule has an AT.
            ref = GetParam(d, QStringLiteral("ref"));
            if (ref.isEmpty() && !t->Text.isEmpty())
                ref = itemNamed(attrs, t->Text);
            bool hasAt = false;
            const QString at = GetParam(rule->Key, QStringLiteral("AT"), &hasAt);
            const QString al = hasAt ? GetParam(rule->Key, QStringLiteral("AL")) : QString();
            if (ref.isEmpty())
                ref = al;
            // A label without text takes the rule's DT_ wording for the reference, and only if
            // that is empty too the value of an attribute.
            if (t->Text.isEmpty()) {
                bool found = false;
                t->Text = labelKey(rule->Key, QStringLiteral("DT_"), ref, &found);
            }
            if (t->Text.isEmpty()) {
                // For an object with heights the alignment decides which one is shown:
                // justification 1 gives 8 and picks rzednaGory, 7 gives 0 and picks rzednaDolu.
                // This overrides the reference found so far.
                const int j = t->alignment;
                if (attrs.contains(QLatin1String("rzednaGory")) && (j == 8 || j == 14 || j == 10 || j == 24 || j == 30 || j == 26))
                    ref = QStringLiteral("rzednaGory");
                else if (attrs.contains(QLatin1String("rzednaDolu")) && (j == 0 || j == 6 || j == 2))
                    ref = QStringLiteral("rzednaDolu");
                t->Text = ref.isEmpty() ? DefaultLabelText(attrs, rule->ElementName, m_options.BtVersion)
                                        : GetParam(attrs, ref);
            }
            bool hasLayer = false, hasColour = false, hasWeight = false, hasMask = false, hasHeight = false;
            // Looked up only now, because the reference may have just changed and it selects the
            // suffixed style keys.
            const QString layer = labelKey(rule->Key, QStringLiteral("LA_"), ref, &hasLayer);
            const QString colour = labelKey(rule->Key, QStringLiteral("CO_"), ref, &hasColour);
            const QString weight = labelKey(rule->Key, QStringLiteral("LW_"), ref, &hasWeight);
            const QString mask = labelKey(rule->Key, QStringLiteral("TM_"), ref, &hasMask);
            const QString height = labelKey(rule->Key, QStringLiteral("TH_"), ref, &hasHeight);
            // Without a layer key the text goes to the owner's layer with _O added, so owner layer
            // "X" gives "X_O".
            t->Layer = hasLayer ? layer : owner.Layer + QStringLiteral("_O");
            t->Color = hasColour ? colour.toInt() : owner.Color;
            t->Weight = hasWeight ? float(StrToFloatDot(weight)) : 1.0f;
            t->mask = hasMask && mask == u"1";
            // A height in the description wins over the rule's TH_ value, which is used only when
            // positive.
            if (const double h = StrToFloatDot(height); !hasWys && hasHeight && h > 0)
                t->FontHeight = h;
            // When the reference is the rule's own AL, its AT is kept as written; otherwise the AT
            // is looked up in the MAIN dictionary.
            if (hasAt && ref == al && !al.isEmpty())
                m_attributeTag = QStringLiteral("AT=") + at + QStringLiteral(";AL=") + al;
            else
                m_attributeTag = ref.isEmpty() ? QString()
                                               : QStringLiteral("AT=") + DictCodeToValue(QStringLiteral("MAIN"), ref) +
                                                     QStringLiteral(";AL=") + ref;
        } else {
            t->Layer = owner.Layer + QStringLiteral("_O");
            t->Color = owner.Color;
            if (!hasWys)
                t->FontHeight = 0.9;
            m_attributeTag.clear();
        }
        // Keeps the text from being empty when no source gave any wording.
        if (t->Text.isEmpty())
            t->Text = QStringLiteral("-");
        // Follows the last change of height. With both defaults the width is 0.9 * 0.9 = 0.81.
        t->FontWidith = t->FontHeight * proportion;
        if (!IsFiniteEntity(*t))
            return false;

        // Comes before the alignment is refined below, which reads the leader in its exchanged
        // order.
        if (label.leader)
            attachLeader(*t, *label.leader, owner);
        // Refines only the alignment 30 of a label without a description; every other alignment
        // stands as read.
        if (label.description.isEmpty() && t->alignment == 30) {
            if (t->Leader && t->Leader->Vertices.Count() == 3) {
                // The text stands on the leader's bend (its second vertex before the exchange).
                const TPointRec& bend = t->Leader->Vertices.at(1);
                const TPointRec& end = t->Leader->Vertices.at(0);
                // The text lies to one side of the bend: 10 when the leader's first vertex is to
                // the right of it, otherwise 8.
                if (std::abs(bend.x - t->x) < 1e-4 && std::abs(bend.y - t->y) < 1e-4)
                    t->alignment = end.x > bend.x ? 10 : 8;
            } else if (!t->Leader) {
                const auto* symbol = ExactlyAs<CmSymbolEntity>(&owner);
                // Without a leader, a text standing on its symbol's own point gets 8. The
                // tolerance of 1e-4 absorbs small differences in the coordinates.
                if (symbol && std::abs(symbol->x - t->x) < 1e-4 && std::abs(symbol->y - t->y) < 1e-4)
                    t->alignment = 8;
            }
        }
        if (!ref.isEmpty() && rule) {
            // A symbol takes the text over as its attribute, identified by the tag. Any other
            // owner, or a label without a reference, gets a free text in the model that is linked
            // by the owner's handle.
            if (auto* symbol = ExactlyAs<CmSymbolEntity>(&owner)) {
                t->XDataString = m_attributeTag;
                symbol->Attributes.AddEntity(std::move(t));
                return true;
            }
        }
        t->XDataString = QStringLiteral("LINK=") + owner.Handle;
        m_model.AddEntity(std::move(t));
        return true;
    }

    // Works on a copy, since the label read is const. The text must already have its position,
    // size and alignment, because its box is measured here.
    void attachLeader(CmTextEntity& t, const CmPolylineEntity& read, const CmEntity& owner)
    {
        auto leader = std::make_unique<CmPolylineEntity>();
        for (int i = 0; i < read.Vertices.Count(); ++i)
            leader->Vertices.Add(read.Vertices.at(i));
        // A third vertex equal to the second adds nothing. Without it A, B, B is a two-point
        // leader and gets its third vertex from the text box below.
        if (leader->Vertices.Count() >= 3 && leader->Vertices.at(2) == leader->Vertices.at(1))
            leader->Vertices.Delete(2);
        // A single point makes no line, so the text stays without a leader.
        if (leader->Vertices.Count() < 2)
            return;
        const bool versionOne = m_options.BtVersion == 1;
        leader->Layer = versionOne ? t.Layer : owner.Layer;
        leader->Color = versionOne ? t.Color : owner.Color;
        leader->Weight = t.Weight;
        leader->LineStyle = QStringLiteral("0");
        if (leader->Vertices.Count() == 2) {
            std::array<PointXY, 4> box{};
            box[0] = {t.x, t.y};
            // If the box cannot be had, the leader keeps its two vertices.
            if (GetTextBox(t, box)) {
                const TPointRec second = leader->Vertices.at(1);
                const double d0 = Distance2D(box[0], {second.x, second.y});
                const double d1 = Distance2D(box[1], {second.x, second.y});
                // The second vertex moves to the nearer of the two box corners and the other
                // corner becomes the third. With corners (10,5) and (14,5) and a second vertex
                // (15,5), the distances are 5 and 1, so the leader bends at (14,5) and ends at
                // (10,5).
                const PointXY nearer = d0 <= d1 ? box[0] : box[1];
                const PointXY other = d0 <= d1 ? box[1] : box[0];
                leader->Vertices.at(1) = {nearer.x, nearer.y, second.z};
                leader->Vertices.AddPoint(other.x, other.y, second.z);
            }
        }
        const int last = leader->Vertices.Count() - 1;
        // Puts the end at the text first and the starting point last. makeLabel counts on this
        // when it compares vertices 0 and 1.
        std::swap(leader->Vertices.at(0), leader->Vertices.at(last));
        t.Leader = std::move(leader);
    }

    GmlReadFeatures& m_features;
    const std::vector<GmlRule>& m_rules;
    const GmlOptions& m_options;
    CmEntities& m_model;
    // Plain pointers to features owned by the caller, keyed as idOf builds it.
    QHash<QString, GmlReadFeature*> m_byId;
    // A flag of its own, as the index may rightly be empty when no feature has an identifier.
    bool m_byIdBuilt = false;
    // Set anew by each makeLabel call that gets as far as the styles, and used only when the text
    // becomes a symbol's attribute.
    QString m_attributeTag;
};

} // namespace

// Version 1 looks for obiektPrzedstawiany1 first and falls back to the common name. Without
// either, the identifiers stay empty and apply() ignores the presentation.
GmlPresentation ReadPresentation(const GmlNode& object, GmlGeometryReader& geometry, int btVersion)
{
    GmlPresentation p;
    const GmlNode* presented = btVersion == 1 ? object.child(u"obiektPrzedstawiany1") : nullptr;
    if (!presented)
        presented = object.child(u"obiektPrzedstawiany");
    if (presented) {
        if (const GmlNode* id = findDescendant(*presented, u"lokalnyId"))
            p.localId = id->text;
        if (const GmlNode* space = findDescendant(*presented, u"przestrzenNazw"))
            p.namespaceId = space->text;
    }
    // Labels keep their document order, which matters because a position carries over to the
    // labels after it. If a rotation or code is repeated, the last one stands.
    for (const auto& c : object.children) {
        if (c->localName == u"katObrotu") {
            const std::optional<double> degrees = labelNumber(c->text);
            p.hasRotation = true;
            p.rotation = degrees.value_or(0.0);
            p.badRotation = !degrees;
        } else if (c->localName == u"kodKarto") {
            p.cartographicCode = c->text;
        } else if (c->localName == u"etykieta") {
            p.labels.push_back(readLabel(*c, geometry, btVersion));
        }
    }
    return p;
}

// `next` is asked before each presentation and may be empty. When it returns false the walk ends,
// and what was applied so far stays and is counted.
GmlPresentationsResult ApplyPresentations(const std::vector<GmlPresentation>& presentations,
                                          GmlReadFeatures& features,
                                          const std::vector<GmlRule>& rules, const GmlOptions& options,
                                          CmEntities& model,
                                          const std::function<bool(const GmlPresentation&)>& next)
{
    // One applier for all presentations, so the index of identifiers is built at most once.
    PresentationApplier applier(features, rules, options, model);
    GmlPresentationsResult result;
    for (const GmlPresentation& p : presentations) {
        if (next && !next(p))
            break;
        applier.apply(p, result);
    }
    return result;
}
