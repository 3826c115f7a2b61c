// A tag of very many attributes, as a hostile GML file may hold one: the XML reader finds a
// repeated attribute by a hash of the names, so 10^4, 10^5 and 10^6 attributes of one tag cost
// their number, not its square. Past 32 MB glibc gives each reader fresh pages, whose first
// touch then costs more than the reading; GLIBC_TUNABLES=glibc.malloc.mmap_threshold=1073741824
// keeps them between runs and shows the reading alone.

#include "exchange/gml/gmlxmlreader.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>

namespace {

QByteArray tagOf(qsizetype attributes)
{
    QByteArray xml = "<gml:FeatureCollection xmlns:gml=\"http://www.opengis.net/gml/3.2\"><a";
    xml.reserve(xml.size() + attributes * 14 + 64);
    for (qsizetype i = 0; i < attributes; ++i)
        xml += " a" + QByteArray::number(i) + "=\"1\"";
    xml += "/></gml:FeatureCollection>";
    return xml;
}

void BM_AttributesOfOneTag(benchmark::State& state)
{
    const QByteArray xml = tagOf(state.range(0));
    std::size_t read = 0;
    for (auto _ : state) {
        QBuffer device;
        device.setData(xml);
        device.open(QIODevice::ReadOnly);
        GmlXmlReader reader(device);
        while (!reader.atEnd()) {
            if (reader.readNext() == QXmlStreamReader::StartElement)
                read = std::max(read, reader.attributes().size());
        }
        if (reader.hasError())
            state.SkipWithError("the tag was refused");
    }
    state.counters["attributes"] = double(read);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AttributesOfOneTag)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
