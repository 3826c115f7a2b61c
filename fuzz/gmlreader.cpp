// The GML reader: any file must read to an end, an error or a model, never further; what it
// reads is geometry a model writer can draw (finite coordinates, radii, angles, text sizes and
// rotations, arcs that run forward less than a full turn past their start, lines of two vertices
// or more), and no attribute string holds a character the reader put there in place of one of
// the file's. The items a read holds apart while no rule can see them (the identifier, the
// feature's names), and the features it takes as soon as they are read, change nothing: with a
// rule that sees those items and looks at other features, of a kind the file does not hold,
// every entity reads the same.
// Input: a GML file.
#include "exchange/gml/gmlreader.h"
#include "exchange/shared/gmlrule.h"
#include "fuzz/support/fuzzinput.h"
#include "model/cadmodel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>

namespace {

bool finite(std::initializer_list<double> values)
{
    for (const double v : values) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

void checkLine(const CmPolylineEntity& line, int fewest)
{
    fuzzing::check(line.Vertices.Count() >= fewest);
    for (int i = 0; i < line.Vertices.Count(); ++i)
        fuzzing::check(finite({line.Vertices.GetX(i), line.Vertices.Gety(i), line.Vertices.GetZ(i)}));
    if (const auto* arcs = ExactlyAs<CmPolyarcEntity>(&line)) {
        for (const double bulge : arcs->Bulges)
            fuzzing::check(std::isfinite(bulge));
    }
}

void checkEntity(const CmEntity& e)
{
    if (const CmPolylineEntity* line = PolylineOrPolyarc(&e)) {
        checkLine(*line, 2);
    } else if (const auto* arc = ExactlyAs<CmArcEntity>(&e)) {
        fuzzing::check(finite({arc->x, arc->y, arc->z, arc->startAngle}) && arc->radius > 0 &&
                       std::isfinite(arc->radius));
        fuzzing::check(arc->sweepAngle > 0 && arc->sweepAngle <= 2 * std::numbers::pi + 1e-9);
    } else if (const auto* circle = ExactlyAs<CmCircleEntity>(&e)) {
        fuzzing::check(finite({circle->x, circle->y, circle->z}) && circle->radius > 0 &&
                       std::isfinite(circle->radius));
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&e)) {
        fuzzing::check(finite({symbol->x, symbol->y, symbol->z, symbol->rotation, symbol->scale}));
        for (const auto& attribute : symbol->Attributes.EntList())
            checkEntity(*attribute);
    } else if (const auto* text = ExactlyAs<CmTextEntity>(&e)) {
        fuzzing::check(finite({text->x, text->y, text->z, text->rotation, text->FontHeight, text->FontWidith}));
        if (text->Leader)
            checkLine(*text->Leader, 2);
    } else if (const auto* group = ExactlyAs<CmEntities>(&e)) {
        for (const auto& member : group->EntList())
            checkEntity(*member);
    }
}

// The characters the reader once put in place of a value's separators.
bool holdsStandIns(QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0xE000 && c.unicode() < 0xE080)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The coordinate systems the axis order is found by.
    fuzzing::provideSystems("2000/7 5400000 7300000 6100000 7700000 2178\n"
                            "1992 100000 100000 800000 900000 2180\n");
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString file = fuzzing::writeFile(QStringLiteral("input.gml"), bytes);
    const bool fileHoldsStandIns = holdsStandIns(QString::fromUtf8(bytes));
    GmlRule rule;
    rule.Key = QStringLiteral("KOD=A;LA=L;LA_=T;TH_=2");
    rule.Target = QStringLiteral("GM_Curve");
    rule.NsId = QStringLiteral("ges");
    rule.ElementName = QStringLiteral("ges:GES_PrzewodWodociagowy");
    const std::vector<GmlRule> rules{rule};
    GmlRule seeing;
    seeing.Key = QStringLiteral("KOD=Z;LA=Z");
    seeing.Target = QStringLiteral("GM_Point");
    seeing.NsId = QStringLiteral("zz");
    seeing.ElementName = QStringLiteral("zz:ZZ_GES_PunktOOkreslonejWysokosci");
    seeing.Childs = QStringLiteral("gml:identifier=x;GOn=x");
    const std::vector<GmlRule> seeingRules{rule, seeing};
    const bool fileHoldsSeen = bytes.contains("ZZ_GES_PunktOOkreslonejWysokosci");
    const auto readWith = [&](const std::vector<GmlRule>& ruleSet, int version, CmEntities& model) {
        GmlOptions options;
        options.BtVersion = version;
        GmlReadRequest request;
        request.fileName = file;
        request.rules = &ruleSet;
        request.options = &options;
        request.askGeodetic = [] { return true; };
        return ReadGmlFile(request, model);
    };
    for (const int version : {1, 2}) {
        CmEntities model;
        const GmlReadResult result = readWith(rules, version, model);
        fuzzing::check(result.complete || !result.error.isEmpty());
        fuzzing::check(result.features >= 0 && result.skipped >= 0 && result.recognised <= result.features);
        for (const auto& e : model.EntList()) {
            checkEntity(*e);
            fuzzing::check(fileHoldsStandIns || !holdsStandIns(e->XDataString.toString()));
        }
        if (fileHoldsSeen)
            continue;
        CmEntities seen;
        const GmlReadResult again = readWith(seeingRules, version, seen);
        fuzzing::check(again.features == result.features && again.recognised == result.recognised &&
                       seen.Count() == model.Count());
        for (int i = 0; i < model.Count() && i < seen.Count(); ++i) {
            const CmEntity& a = *model.GetEntity(i);
            const CmEntity& b = *seen.GetEntity(i);
            fuzzing::check(a.Kind() == b.Kind() && a.Handle == b.Handle && a.Layer == b.Layer &&
                           a.XDataString == b.XDataString);
        }
    }
    return 0;
}
