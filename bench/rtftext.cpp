// The RTF pages of the element help read into a text document: groups that each change the
// format of one word, and plain paragraphs. Both grow linearly with the groups.

#include "bench/support/benchmain.h"
#include "mainwindow/rtftext.h"

#include <QTextDocument>

#include <benchmark/benchmark.h>

namespace {

void readRtf(benchmark::State& state, const QByteArray& item)
{
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < state.range(0); ++i)
        rtf += item;
    rtf += '}';
    int characters = 0;
    for (auto _ : state) {
        QTextDocument document;
        ReadRtf(rtf, document);
        characters = document.characterCount();
    }
    state.counters["characters"] = characters;
    state.counters["rtf_kB"] = double(rtf.size()) / 1024;
    state.SetComplexityN(state.range(0));
}

void FormattedWords(benchmark::State& state)
{
    readRtf(state, "{\\b x}");
}

void Paragraphs(benchmark::State& state)
{
    readRtf(state, "Zasi\\'eag sieci \\i wodoci\\'b9gowej\\i0\\par ");
}

} // namespace

BENCHMARK(FormattedWords)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
BENCHMARK(Paragraphs)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
