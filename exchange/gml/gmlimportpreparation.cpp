/*
 * Readies a model read from GML for drawing and moves its multi-line entities out and back in. The
 * preparing walk gathers the blocks, multi-line styles and layers the drawing must have, and
 * changes the entities on the way: colours may become by-layer and overlong attribute strings are
 * cut. TakeMultiLines and PutBackMultiLines form a pair around separate work on the lines, and
 * ownership of the entities moves with them.
 */
#include "exchange/gml/gmlimportpreparation.h"

#include "common/paramstring.h"
#include "model/cadmodel.h"

#include <algorithm>

namespace {

// Only the part after the last colon counts, so "bt:lokalnyId" and "lokalnyId" both match.
bool isIdentityItem(const QString& name)
{
    static const QStringList identity{QStringLiteral("KOD"),       QStringLiteral("GNt"),
                                      QStringLiteral("GOn"),       QStringLiteral("GPt"),
                                      QStringLiteral("idIIP"),     QStringLiteral("lokalnyId"),
                                      QStringLiteral("przestrzenNazw"), QStringLiteral("wersjaId")};
    return identity.contains(name.section(u':', -1));
}

// A bare "#1" is refused, since something must follow the prefix; "#1SUP" passes.
bool isMultiLineStyle(const QString& style)
{
    return style.size() > 2 && (style.startsWith(u"#0") || style.startsWith(u"#1"));
}

class NeedsCollector
{
public:
    NeedsCollector(GmlImportNeeds& needs, bool colourByLayer)
        : m_needs(needs)
        , m_byLayer(colourByLayer)
    {
    }

    // The colour has to be recorded before it is overwritten with -1, or the layer would lose it.
    // Later entities of a known layer do not change its colour.
    void layer(CmEntity& e)
    {
        if (!m_byLayer)
            return;
        if (!m_needs.layers.contains(e.Layer)) {
            m_needs.layers.append(e.Layer);
            m_needs.layerColors.push_back(e.Color);
        }
        e.Color = -1;
    }

    void entity(CmEntity& e)
    {
        layer(e);
        if (auto* symbol = ExactlyAs<CmSymbolEntity>(&e)) {
            if (!symbol->SymbolName.isEmpty() && !m_needs.blockNames.contains(symbol->SymbolName))
                m_needs.blockNames.append(symbol->SymbolName);
            for (const auto& attribute : symbol->Attributes.EntList())
                layer(*attribute);
        } else if (e.Kind() == CmKind::Polyline || e.Kind() == CmKind::Polyarc) {
            // The cast relies on polyarcs being derived from the polyline class.
            const QString& style = static_cast<const CmPolylineEntity&>(e).LineStyle;
            if (isMultiLineStyle(style))
                m_needs.mlineStyles.append(style);
        }
        // The temporary editor lives until the whole condition is evaluated, so the reference
        // passed on stays valid during the call.
        if (ShortenGmlAttributes(*PackedTextEditor(e.XDataString)))
            ++m_needs.shortenedAttributes;
    }

private:
    GmlImportNeeds& m_needs;
    const bool m_byLayer;
};

} // namespace

// False also covers a string that fits once operatTech is gone; true means it was rebuilt from the
// identity items alone.
bool ShortenGmlAttributes(QString& attrs)
{
    if (attrs.size() <= GmlLongestAttributeString)
        return false;
    DeleteParam(attrs, QStringLiteral("operatTech"));
    if (attrs.size() <= GmlLongestAttributeString)
        return false;
    QString kept;
    for (const QString& item : ParamsToStringList(attrs, QStringLiteral(";"), true)) {
        QString sub, value;
        if (isIdentityItem(SplitParamItem(item, sub, value)))
            kept += (kept.isEmpty() ? QString() : QStringLiteral(";")) + item;
    }
    // If even the identity items are too long, the string is emptied rather than cut in the middle
    // of an item.
    attrs = kept.size() <= GmlLongestAttributeString ? kept : QString();
    return true;
}

GmlImportNeeds PrepareImportedModel(CmEntities& model, bool colourByLayer)
{
    GmlImportNeeds needs;
    NeedsCollector collector(needs, colourByLayer);
    for (const auto& e : model.EntList())
        collector.entity(*e);
    return needs;
}

int ImportedLayerColor(int entityColor)
{
    // Any value below 1 gives 7, so both 0 and the by-layer -1 do.
    return entityColor < 1 ? 7 : entityColor;
}

void TakeMultiLines(CmEntities& model, const QStringList& styles, CmEntities& lines)
{
    // Rebuilt from the back so that a large model is not shifted once per line taken.
    std::vector<std::unique_ptr<CmEntity>> rest;
    // With A, m1, B, m2, where m1 and m2 have a listed style, `lines` receives m2, m1, and the
    // model ends as A, B because `rest` is read backwards.
    while (model.Count() > 0) {
        std::unique_ptr<CmEntity> e = model.TakeEntity(model.Count() - 1);
        const auto* line = ExactlyAs<CmPolylineEntity>(e.get());
        if (line && styles.contains(line->LineStyle))
            lines.AddEntity(std::move(e));
        else
            rest.push_back(std::move(e));
    }
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        model.AddEntity(std::move(*it));
}

// Entities can only be appended here, so both lists are emptied and refilled. Lines m2, m1 and
// model A, B give m2, m1, A, B, with `lines` left empty.
void PutBackMultiLines(CmEntities& model, CmEntities& lines)
{
    std::vector<std::unique_ptr<CmEntity>> rest;
    while (model.Count() > 0)
        rest.push_back(model.TakeEntity(model.Count() - 1));
    std::vector<std::unique_ptr<CmEntity>> taken;
    while (lines.Count() > 0)
        taken.push_back(lines.TakeEntity(lines.Count() - 1));
    for (auto it = taken.rbegin(); it != taken.rend(); ++it)
        model.AddEntity(std::move(*it));
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
        model.AddEntity(std::move(*it));
}
