// The parcel service's answer: any file is a refusal of the service, parcels or an error, never
// a crash; an answer in another system than the one asked gives no parcels; parcels read are
// outlines the boundary walk takes, and the lines it finds run between two finite points, or
// it finds none and says so, in time linear in the answer.
// Input: the service's answer (GML or an exception report).
#include "coordsys/systemtable.h"
#include "exchange/geoportal/parcelanswer.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "exchange/geoportal/serviceexception.h"
#include "fuzz/support/fuzzinput.h"
#include "model/cadmodel.h"

#include <QSet>

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool systems = [] {
        fuzzing::writeFile(QStringLiteral("proj.txt"), "1992 100000 100000 800000 900000 2180\n");
        qputenv("VELMAR_PROGRAM_DIR", fuzzing::folder().toUtf8());
        return true;
    }();
    (void)systems;
    const QString file = fuzzing::writeFile(QStringLiteral("odpowiedz.gml"), fuzzing::bytesOf(data, size));
    if (ServiceExceptionMessage(file))
        return 0;
    CoordinateSystemTable table;
    CmEntities parcels;
    const GmlReadResult read = ReadParcelAnswer(file, table, parcels);
    fuzzing::check(read.complete || !read.error.isEmpty());
    if (ForeignAnswerSystem(file))
        fuzzing::check(!read.complete && parcels.Count() == 0);
    QSet<const CmEntity*> inModel;
    for (const auto& e : parcels.EntList())
        inModel.insert(e.get());
    for (const GmlFeaturePart& part : read.parts)
        fuzzing::check(inModel.contains(part.part));
    CmEntities bounds;
    if (!FindParcelBoundaries(parcels, &parcels, bounds))
        fuzzing::check(bounds.Count() == 0);
    for (const auto& e : bounds.EntList()) {
        const auto* line = ExactlyAs<CmPolylineEntity>(e.get());
        fuzzing::check(line && line->Vertices.Count() == 2);
        for (int i = 0; i < 2; ++i)
            fuzzing::check(std::isfinite(line->Vertices.GetX(i)) && std::isfinite(line->Vertices.Gety(i)));
    }
    return 0;
}
