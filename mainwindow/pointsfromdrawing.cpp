/*
 * Turns the catalogue into a hash from layer and symbol rules to codes, then walks the model's
 * elements and emits points carrying those codes. The rules must be filled before the elements are
 * walked, since each lookup reads only the hash. Both sides build their keys with the same two
 * helpers, so a change to the key format has to stay inside them.
 */
#include "mainwindow/pointsfromdrawing.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/paramstring.h"
#include "common/paths.h"
#include "definitions/catalogue.h"
#include "definitions/layernaming.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/velmarfrm.h"
#include "model/cadmodel.h"
#include "model/readelements.h"

#include <QCheckBox>

namespace {

bool isAcadKind()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

QString layerRule(const QString& layer)
{
    return QStringLiteral("LA=") + layer;
}

// Only the symbol is upper-cased, so symbols match in any case while layers must match exactly:
// layer "L1" with symbol "abc" gives "LA=L1;SN=ABC".
QString symbolRule(const QString& layer, const QString& symbol)
{
    return layerRule(layer) + QStringLiteral(";SN=") + symbol.toUpper();
}

} // namespace

DrawnElementCodes DrawnElementCodes::FromCatalogue(TVelmarFrm& frm, const QString& codeColumn)
{
    DrawnElementCodes codes;
    DefinitionTable& table = frm.definitionTable();
    const bool createLayers = frm.options()->CheckBoxCreateLayers->isChecked();
    ForEachDefinition(frm.catalogue(), true, [&](bool&) {
        const QString code = table.ActiveCell(codeColumn);
        QString type = table.ActiveCell(QStringLiteral("typ"));
        // One trailing "1" is dropped, so "Line1" is handled as "Line"; types matching neither
        // branch below add no rule.
        if (type.endsWith(u'1'))
            type.chop(1);
        // The layer the drawing engine puts the definition's elements on.
        const QString layer = DefinitionLayerName(table, frm, createLayers);
        if (type == u"Line" || type == u"Shape" || type == u"User" || type == u"Circle" || type == u"Arc") {
            codes.AddRule(layerRule(layer), code);
        } else if (type == u"Symbol") {
            QString symbol = table.ActiveCell(QStringLiteral("nazwa symbolu"));
            // For these CAD kinds the cell is reduced to its file name, without a folder, before
            // it goes into the rule.
            if (isAcadKind())
                symbol = ExtractFileName(vkBlockFolder + symbol);
            codes.AddRule(symbolRule(layer, symbol), code);
        }
    });
    return codes;
}

void DrawnElementCodes::AddRule(const QString& rule, const QString& code)
{
    // QHash::insert would overwrite, so this test is what lets the first definition win, even when
    // its code is empty.
    if (!m_codes.contains(rule))
        m_codes.insert(rule, code);
}

QString DrawnElementCodes::CodeOf(const CmEntity& element, bool useKod) const
{
    QString code;
    // The branches exclude each other: an element with attributes but no "KOD" value skips the
    // rules and goes straight to the layer fallback.
    if (useKod && !element.XDataString.isEmpty()) {
        code = GetParam(element.XDataString, QStringLiteral("KOD"));
    } else if (PolylineOrPolyarc(&element)) {
        code = m_codes.value(layerRule(element.Layer));
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&element)) {
        code = m_codes.value(symbolRule(element.Layer, symbol->SymbolName));
    }
    // Layer "ROAD_01" has 7 characters and serves as the code; "ROAD_001" has 8 and leaves the
    // code empty.
    if (code.isEmpty() && element.Layer.size() <= 7 && !element.Layer.contains(u' '))
        code = element.Layer;
    return code;
}

TGeoPntList PointsFromEntities(const CmEntities& model, const DrawnElementCodes& codes, bool useKod)
{
    TGeoPntList points;
    const auto add = [&](double x, double y, double z, const QString& code) {
        TGeoPnt p;
        // The axes are swapped: an element drawn at x = 10, y = 20 becomes X = 20, Y = 10.
        p.X = y;
        p.Y = x;
        p.H = z;
        p.Code = CutPointCode(code);
        // The size is taken before the point is appended, so the first number is 1 and skipped
        // elements leave no gaps.
        p.Number = QString::number(points.size() + 1);
        points.push_back(std::move(p));
    };
    for (const auto& element : model.EntList()) {
        if (const CmPolylineEntity* line = PolylineOrPolyarc(element.get())) {
            // Looked up once per line, as all its vertices share the element's code.
            const QString code = codes.CodeOf(*element, useKod);
            for (const TPointRec& v : line->Vertices)
                add(v.x, v.y, v.z, code);
        } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(element.get())) {
            if (useKod && symbol->SymbolName == u"INFO")
                continue;
            add(symbol->x, symbol->y, symbol->z, codes.CodeOf(*element, useKod));
        }
    }
    return points;
}

TGeoPntList PointsFromDrawing(TVelmarFrm& frm, const CmEntities* entities,
                              const QString& codeColumn, bool useKod)
{
    // Owns a model read here until the function returns; a model passed in stays the caller's, and
    // the raw pointer merely borrows either one.
    std::unique_ptr<CmEntities> read;
    if (!entities) {
        read = ReadDrawing();
        entities = read.get();
    }
    // Still null after the read means there is no model, which gives an empty list.
    if (!entities)
        return {};
    const DrawnElementCodes codes = DrawnElementCodes::FromCatalogue(frm, codeColumn);
    return PointsFromEntities(*entities, codes, useKod);
}
