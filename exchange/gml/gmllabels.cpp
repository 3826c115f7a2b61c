// Labels of written features and their presentation objects (bt:KR_ObiektKarto), written
// element by element so that no text of the drawing can change the structure.

#include "exchange/gml/gmlfeaturewriter.h"
#include "exchange/gml/gmlwriter.h"

#include "common/numbers.h"
#include "common/paramstring.h"
#include "common/textjustification.h"
#include "definitions/dictionaries.h"
#include "exchange/gml/gmlcontext.h"
#include "exchange/gml/gmlcoords.h"
#include "exchange/gml/gmlxmlwriter.h"
#include "exchange/gml/paramtree.h"
#include "exchange/shared/gmloptions.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"
#include "model/textbox.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

// Finds the texts that label a feature and writes them out as one presentation object. findLabels
// draws on two indexes of the model's texts, by link and by layer, which indexTexts builds on
// first use. A model text it takes is marked Selected and listed in m_used, so a later feature
// does not take it again. writePresentation opens the member, has BuildLabelParams write each
// label into it, then adds the reference to the object presented. The indexes hold positions in
// the model, so entities must keep their places while features are written. Rotations below this
// constant, in radians, count as none.
constexpr double kMinLabelRotation = 0.0001;

double degrees(double radians)
{
    return radians * 180.0 / std::numbers::pi;
}

// A code not listed gives 0, which BuildLabelParams writes like any other number. The pairs 8 and
// 25, 10 and 27, 14 and 31 fall together here; the label's description tells them apart.
int justificationNumber(int code)
{
    switch (code) {
    case 0: return 7;
    case 2: return 9;
    case 6: return 8;
    case 8:
    case 25: return 1;
    case 10:
    case 27: return 3;
    case 14:
    case 31: return 2;
    case 24: return 4;
    case 26: return 6;
    case 30: return 5;
    default: return 0;
    }
}

// The bounding box of an entity's points, for the search of the texts inside it.
bool boundsOf(const CmEntity& entity, PointXY& min, PointXY& max)
{
    // A circle at (10, 5) of radius 2 gives the box (8, 3) to (12, 7).
    if (const auto* circle = ExactlyAs<CmCircleEntity>(&entity)) {
        min = {circle->x - circle->radius, circle->y - circle->radius};
        max = {circle->x + circle->radius, circle->y + circle->radius};
        return true;
    }
    const CmPolylineEntity* line = PolylineOrPolyarc(&entity);
    if (!line || line->Vertices.empty())
        return false;
    // The box starts at a real vertex rather than at zero, which would stretch it to the origin;
    // the test above makes sure there is one.
    min = max = line->Vertices.at(0).xy();
    for (const TPointRec& p : line->Vertices) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    return true;
}

} // namespace

// Runs once per writer: texts added to the model afterwards are not found. Layer names are keyed
// in upper case, so the search must fold them too, while links are keyed as they stand.
void GmlFeatureWriter::indexTexts()
{
    if (m_textsIndexed)
        return;
    CmEntities& model = m_context.model();
    for (int i = 0; i < model.Count(); ++i) {
        const auto* text = ExactlyAs<CmTextEntity>(model.GetEntity(i));
        if (!text)
            continue;
        std::shared_ptr<LayerTexts>& layer = m_textsByLayer[text->Layer.toUpper()];
        if (!layer)
            layer = std::make_shared<LayerTexts>();
        // The grid and the list of entities grow together, because textsInside uses a grid id as
        // the position in that list.
        layer->grid.add(text->GetDestinationPoint());
        layer->entities.push_back(i);
        const QString link = GetParam(text->XDataString, QStringLiteral("LINK"));
        if (!link.isEmpty())
            m_textsByLink[link].push_back(i);
    }
    m_textsIndexed = true;
}

// The grid narrows the layer's texts to those near the box, then each is tested exactly. The texts
// returned are not marked as used; that is left to the caller.
std::vector<CmTextEntity*> GmlFeatureWriter::textsInside(const QString& layer,
                                                         const std::function<bool(PointXY)>& inside,
                                                         PointXY min, PointXY max)
{
    indexTexts();
    std::vector<CmTextEntity*> found;
    const auto bucket = m_textsByLayer.find(layer.toUpper());
    if (bucket == m_textsByLayer.end())
        return found;
    const LayerTexts& texts = **bucket;
    CmEntities& model = m_context.model();
    std::vector<int> near;
    const PointXY centre{(min.x + max.x) / 2, (min.y + max.y) / 2};
    texts.grid.visitWithin(centre, std::max(max.x - min.x, max.y - min.y) / 2, [&](int id) {
        near.push_back(texts.entities[std::size_t(id)]);
        return false;
    });
    // Sorting by position gives the labels in the model's order, whatever order the grid visits
    // them in.
    std::sort(near.begin(), near.end());
    for (const int i : near) {
        auto* text = static_cast<CmTextEntity*>(model.GetEntity(i));
        // The cast needs no check of type, since only texts were indexed. A selected text already
        // labels another feature.
        if (!text || text->Selected)
            continue;
        const PointXY p = text->GetDestinationPoint();
        // The box, edges included, is tested first so that the costlier test of the shape runs
        // only for points within it.
        if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y || !inside(p))
            continue;
        found.push_back(text);
    }
    return found;
}

// Texts linked by the entity's handle come first and a symbol's attributes are added to them. The
// search by position is a last resort, so a closed shape with even one linked text takes none of
// those lying inside it.
std::vector<GmlFeatureWriter::Label> GmlFeatureWriter::findLabels(CmEntity& entity,
                                                                  const RuleKeyFields& key)
{
    std::vector<Label> labels;
    indexTexts();
    CmEntities& model = m_context.model();
    if (!entity.Handle.isEmpty()) {
        const auto linked = m_textsByLink.find(entity.Handle);
        if (linked != m_textsByLink.end()) {
            for (const int i : *linked) {
                auto* text = static_cast<CmTextEntity*>(model.GetEntity(i));
                if (!text || text->Selected)
                    continue;
                text->Selected = true;
                m_used.push_back(text);
                labels.push_back({text, QString()});
            }
        }
    }
    if (auto* symbol = ExactlyAs<CmSymbolEntity>(&entity)) {
        // Attributes belong to the symbol and are not in the model's text indexes, so they need no
        // mark. Their XDataString goes along as the label's ref, which the other labels leave
        // empty.
        for (int a = 0; a < symbol->Attributes.Count(); ++a) {
            auto* attribute = ExactlyAs<CmTextEntity>(symbol->Attributes.GetEntity(a));
            if (attribute && !attribute->Text.isEmpty())
                labels.push_back({attribute, attribute->XDataString});
        }
    }
    PointXY min, max;
    if (labels.empty() && IsClosedEntity(&entity) && boundsOf(entity, min, max)) {
        for (CmTextEntity* text : textsInside(key.labelLayer,
                                              [&](PointXY p) { return PointInEntity(&entity, p.x, p.y); },
                                              min, max)) {
            text->Selected = true;
            m_used.push_back(text);
            labels.push_back({text, QString()});
        }
    }
    return labels;
}

// Version 1 carries rotation and height in the description and the font element; later versions
// give rotation and justification elements of their own. Elements are opened and closed by hand,
// so each condition that opens one must be repeated where it closes.
void GmlFeatureWriter::BuildLabelParams(const Label& label)
{
    const CmTextEntity& text = *label.text;
    const GmlOptions& options = m_context.options();
    const int version = options.BtVersion;
    GmlRunState& run = m_context.run();
    const bool rotated = std::abs(text.rotation) >= kMinLabelRotation;
    const double height = text.FontHeight;

    QString description;
    if (version == 1) {
        if (rotated)
            description += QStringLiteral(" rot:") + RoundFloatToStr(4, degrees(text.rotation));
        description += QStringLiteral(" wys:") + RoundFloatToStr(2, height);
    }
    // A text of no height has no proportion to give.
    description += QStringLiteral(" prop:") + RoundFloatToStr(2, height != 0 ? text.FontWidith / height : 0.0);
    const int code = text.alignment;
    // Later versions add this part only for 25, 27 and 31, whose numbers from justificationNumber
    // are shared with 8, 10 and 14. The letters are crossed: a text at x 10, y 20 gives x:20 and
    // y:10.
    if (code != 30 && (version == 1 || code == 25 || code == 27 || code == 31))
        description += QStringLiteral(" just:") + JustificationToText(code) + QStringLiteral(" x:") +
                       RoundFloatToStr(4, text.y) + QStringLiteral(" y:") + RoundFloatToStr(4, text.x);
    if (!label.ref.isEmpty())
        description += QStringLiteral(" ref:") + DictValueToCode(QStringLiteral("MAIN"), label.ref);
    // Each part begins with a space and the prop part is always there, so the character removed is
    // the leading space.
    description.remove(0, 1);

    PointXY position{text.x, text.y};
    std::array<PointXY, 4> box{};
    // Version 1 places the label halfway between corners 0 and 2: (0, 0) and (4, 2) give (2, 1).
    // Without a box the insertion point stays.
    if (version == 1 && GetTextBox(text, box))
        position = {(box[0].x + box[2].x) / 2, (box[0].y + box[2].y) / 2};

    // The caller passes a fresh id each time, as a gml:id must be unique in its document; srsName
    // is left out when there is none to give.
    auto srsOf = [&](const QString& id) {
        GmlXmlWriter::Attributes a{{QStringLiteral("gml:id"), id}};
        if (!srsAttribute().isEmpty())
            a.append({QStringLiteral("srsName"), srsAttribute()});
        return a;
    };

    m_xml.startElement(QStringLiteral("bt:etykieta"));
    if (version == 2)
        m_xml.startElement(QStringLiteral("bt:KR_Etykieta"));
    m_xml.textElement(QStringLiteral("bt:tekst"), text.Text);
    if (version == 1) {
        m_xml.startElement(QStringLiteral("bt:czcionka"));
        m_xml.startElement(QStringLiteral("bt:KR_KrojPisma"));
        // Of the font only the height comes from the text, in whole hundredths: 2.5 is written as
        // 250. The name, flags and colours are constants.
        m_xml.textElement(QStringLiteral("bt:nazwaCzcionki"), QStringLiteral("Arial"));
        m_xml.textElement(QStringLiteral("bt:wysCzcionki"), QString::number(qRound64(height * 100)));
        for (const char* flag : {"bt:pogrubiona", "bt:kursywa", "bt:podkreslona"})
            m_xml.textElement(QString::fromLatin1(flag), QStringLiteral("false"));
        for (int i = 0; i < 3; ++i)
            m_xml.textElement(QStringLiteral("bt:kolor"), QStringLiteral("0"));
        m_xml.endElement();
        m_xml.endElement();
    }
    m_xml.startElement(QStringLiteral("bt:geometriaKarto"));
    m_xml.startElement(QStringLiteral("gml:Point"), srsOf(run.NextGmlId()));
    m_xml.textElement(QStringLiteral("gml:description"), description);
    writePos(position.x, position.y);
    m_xml.endElement();
    m_xml.endElement();

    // A leader needs two vertices; its end on the text is the second, or the third of three.
    if (text.Leader && text.Leader->Vertices.Count() >= 2) {
        const TPointList& v = text.Leader->Vertices;
        // Three points go out whatever the count, from the text's end back to the first vertex.
        // Vertices A, B, C give C, B, A; with only A and B, B is repeated as B, B, A. Vertices
        // past the third are not written.
        const TPointRec& p = v.Count() >= 3 ? v.at(2) : v.at(1);
        m_xml.startElement(QStringLiteral("bt:odnosnik"));
        if (version == 1) {
            m_xml.startElement(QStringLiteral("bt:KR_Odnosnik"));
            for (const TPointRec* q : {&p, &v.at(1), &v.at(0)}) {
                m_xml.startElement(QStringLiteral("bt:polozenie"), srsOf(run.NextGmlId()));
                writePos(q->x, q->y);
                m_xml.endElement();
            }
            m_xml.endElement();
        } else {
            m_xml.startElement(QStringLiteral("gml:Curve"), srsOf(run.NextGmlId()));
            m_xml.startElement(QStringLiteral("gml:segments"));
            m_xml.startElement(QStringLiteral("gml:LineStringSegment"));
            for (const TPointRec* q : {&p, &v.at(1), &v.at(0)})
                writePos(q->x, q->y);
            m_xml.endElement();
            m_xml.endElement();
            m_xml.endElement();
        }
        m_xml.endElement();
    }
    if (version >= 2) {
        if (rotated) {
            // The sum is brought back within a full turn: 350 degrees with a TextRotZero of 90
            // makes 440 and is written as 80.
            const double angle = FloatMod(true, degrees(text.rotation) + options.TextRotZero, 360.0);
            m_xml.textElement(QStringLiteral("bt:katObrotu"), RoundFloatToStr(3, angle));
        }
        m_xml.textElement(QStringLiteral("bt:justyfikacja"), QString::number(justificationNumber(code)));
    }
    if (version == 2)
        m_xml.endElement();
    m_xml.endElement();
}

// Writes one complete gml:featureMember. The labels may be empty, which leaves an object that
// gives only the code, layer, rotation and reference.
void GmlFeatureWriter::writePresentation(const std::vector<Label>& labels, const QString& code,
                                         const QString& layer, double rotation, bool symbol,
                                         const GmlRule& rule, const QString& attrs)
{
    const GmlOptions& options = m_context.options();
    m_xml.startElement(QStringLiteral("gml:featureMember"));
    m_xml.startElement(QStringLiteral("bt:KR_ObiektKarto"), {{QStringLiteral("gml:id"), m_context.run().NextGmlId()}});
    m_xml.textElement(QStringLiteral("bt:mianownikSkali"), m_settings.scaleText);
    m_xml.textElement(QStringLiteral("bt:kodKarto"), code);
    // Left empty, since each label holds its own point.
    m_xml.textElement(QStringLiteral("bt:geometriaKarto"), QString());
    for (const Label& label : labels)
        BuildLabelParams(label);
    m_xml.textElement(QStringLiteral("bt:parametr"), QStringLiteral("0"));
    m_xml.textElement(QStringLiteral("bt:warstwa"), layer);
    // Only a symbol's rotation belongs to the object itself; labels carry theirs. It is written in
    // degrees without TextRotZero.
    if (symbol && options.BtVersion >= 2 && std::abs(rotation) >= kMinLabelRotation)
        m_xml.textElement(QStringLiteral("bt:katObrotu"), RoundFloatToStr(3, degrees(rotation)));
    bool found = false;
    // The plain idIIP is preferred; only when it is absent is the name with the rule's prefix
    // tried.
    QString id = GetParamEx(attrs, QStringLiteral("idIIP"), QStringLiteral(";"), false, &found);
    if (!found)
        id = GetParamEx(attrs, rule.NsId + QStringLiteral(":idIIP"), QStringLiteral(";"), false);
    m_xml.startElement(options.BtVersion == 1 ? QStringLiteral("bt:obiektPrzedstawiany1")
                                              : QStringLiteral("bt:obiektPrzedstawiany"));
    m_xml.startElement(QStringLiteral("bt:BT_ReferencjaDoObiektu"));
    WriteParamTree(m_xml, QStringLiteral("bt:idIIP=") + id, QString(), options.BtVersion);
    // Closes, in turn, the reference, the presented object, the KR_ObiektKarto and the
    // featureMember.
    m_xml.endElement();
    m_xml.endElement();
    m_xml.endElement();
    m_xml.endElement();
    // Counts presentation objects, not the labels in them.
    ++m_result.presentations;
}
