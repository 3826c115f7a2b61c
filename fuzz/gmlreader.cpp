// The GML reader: any file must read to an end, an error or a model, never further; what it
// reads is geometry a model writer can draw (finite coordinates, lines of two vertices or more).
// Input: a GML file.
#include "exchange/gml/gmlreader.h"
#include "exchange/shared/gmlrule.h"
#include "fuzz/support/fuzzinput.h"
#include "model/cadmodel.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

bool finite(double v)
{
    return std::isfinite(v);
}

void checkEntity(const CmEntity& e)
{
    if (const CmPolylineEntity* line = PolylineOrPolyarc(&e)) {
        fuzzing::check(line->Vertices.Count() >= 2);
        for (int i = 0; i < line->Vertices.Count(); ++i)
            fuzzing::check(finite(line->Vertices.GetX(i)) && finite(line->Vertices.Gety(i)));
    } else if (const auto* circle = dynamic_cast<const CmCircleEntity*>(&e)) {
        fuzzing::check(finite(circle->x) && finite(circle->y) && circle->radius > 0);
    } else if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&e)) {
        fuzzing::check(finite(symbol->x) && finite(symbol->y) && finite(symbol->rotation));
    } else if (const auto* group = ExactlyAs<CmEntities>(&e)) {
        for (const auto& member : group->EntList())
            checkEntity(*member);
    }
}

// The coordinate systems the axis order is found by, in the harness's folder as the program's.
void provideSystems()
{
    static const bool done = [] {
        fuzzing::writeFile(QStringLiteral("proj.txt"), "2000/7 5400000 7300000 6100000 7700000 2178\n"
                                                       "1992 100000 100000 800000 900000 2180\n");
        qputenv("VELMAR_PROGRAM_DIR", fuzzing::folder().toUtf8());
        return true;
    }();
    (void)done;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    provideSystems();
    const QString file = fuzzing::writeFile(QStringLiteral("input.gml"), fuzzing::bytesOf(data, size));
    GmlRule rule;
    rule.Key = QStringLiteral("KOD=A;LA=L;LA_=T;TH_=2");
    rule.Target = QStringLiteral("GM_Curve");
    rule.NsId = QStringLiteral("ges");
    rule.ElementName = QStringLiteral("ges:GES_PrzewodWodociagowy");
    const std::vector<GmlRule> rules{rule};
    for (const int version : {1, 2}) {
        GmlOptions options;
        options.BtVersion = version;
        GmlReadRequest request;
        request.fileName = file;
        request.rules = &rules;
        request.options = &options;
        request.askGeodetic = [] { return true; };
        CmEntities model;
        const GmlReadResult result = ReadGmlFile(request, model);
        fuzzing::check(result.complete || !result.error.isEmpty());
        for (const auto& e : model.EntList())
            checkEntity(*e);
    }
    return 0;
}
