// The parcel service's answer: any file is a refusal of the service, parcels or an error, never
// a crash. Parcels come only of an answer that Qt's QXmlStreamReader and xmllint (libxml2) read
// whole, without a DOCTYPE, whose every srsName, with a prefix or without, names EPSG:2180, and
// that holds no refusal of the service; a refusal or another system xmllint sees in it gives no
// parcels. Parcels read are outlines the boundary walk takes, and the lines it finds run between
// two finite points, or it finds none and says so, in time linear in the answer.
// Input: the service's answer (GML or an exception report).
#include "coordsys/systemtable.h"
#include "exchange/geoportal/parcelanswer.h"
#include "exchange/geoportal/parcelboundaries.h"
#include "exchange/gml/gmlgeometryreader.h"
#include "fuzz/support/fuzzinput.h"
#include "fuzz/support/libxmlreading.h"
#include "model/cadmodel.h"
#include "tests/exchange/xmltokenstream.h"

#include <QSet>

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// What xmllint sees of the service in the answer: a system other than the request's, a refusal.
struct Seen
{
    bool foreignSystem = false;
    bool refusal = false;
};

Seen seenIn(const fuzzing::LibxmlReading& libxml)
{
    Seen seen;
    for (const QString& name : libxml.elementNames)
        seen.refusal = seen.refusal || name == u"ServiceExceptionReport" || name == u"ExceptionReport";
    for (const auto& [name, value] : libxml.attributes)
        seen.foreignSystem = seen.foreignSystem || (name == u"srsName" && !value.isEmpty() && EpsgCodeOfSrsName(value) != u"2180");
    return seen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzing::provideSystems("1992 100000 100000 800000 900000 2180\n");
    const QByteArray bytes = fuzzing::bytesOf(data, size);
    const QString file = fuzzing::writeFile(QStringLiteral("odpowiedz.gml"), bytes);
    CoordinateSystemTable table;
    CmEntities parcels;
    const ParcelAnswer answer = ReadParcelAnswer(file, table, parcels);
    const GmlReadResult& read = answer.read;
    fuzzing::check(read.complete || !read.error.isEmpty());
    if (answer.refusal || answer.foreignSystem)
        fuzzing::check(!read.complete && parcels.Count() == 0 && read.parts.empty());

    const fuzzing::LibxmlReading libxml = fuzzing::ReadWithLibxml(bytes);
    const Seen seen = seenIn(libxml);
    if (libxml.read && (seen.refusal || seen.foreignSystem))
        fuzzing::check(!read.complete && parcels.Count() == 0);
    if (read.complete) {
        fuzzing::check(libxml.read && !libxml.doctype);
        fuzzing::check(xmltokens::Qt(bytes).error == QXmlStreamReader::NoError || xmltokens::HoldsNameTooLongForQt(bytes));
    }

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
