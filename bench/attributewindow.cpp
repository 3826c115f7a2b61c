// The attribute window fills itself every time an element is activated; values saved earlier
// in the run are its defaults, so its filling must not slow down as the saves add up. A
// template of many items is listed, and saved back into the element's own string, in time
// linear in its size.

#include "bench/support/benchmain.h"
#include "definitions/definitionstate.h"
#include "exchange/attributes/atrybutyfrm.h"
#include "exchange/attributes/attributestring.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

class QuietHost : public AttributeWindowHost
{
public:
    DefinitionState& definitionState() override { return m_state; }
    void ActivateSelectedDefinition() override {}
    void PlaceMore() override {}
    void BeginCadInteraction(bool) override {}
    void EndCadInteraction(bool) override {}
    int ShowMessageDlg(const QString&, MsgDlgType, MsgDlgButtons, int) override { return mrOk; }
    void ZoomToLinkedObject(const QString&) override {}
    bool CheckPointBaseProgram() override { return false; }
    QString LoadPointBase(const QString&, const PointCallback&) override { return {}; }
    int BaseModelVersion() const override { return 2; }
    bool StayOnTop() const override { return false; }

private:
    DefinitionState m_state;
};

const QString kSpec = QStringLiteral(
    "idIIP=($idiip);rodzajSieci=w;nazwa=$attr();numer=$attr();stan=$attr(E);przebieg=$attr(P);"
    "srednica(uom='mm')=$attr(missing);material=$attr(unknown);dataPomiaru=$attr($gmldate);"
    "opis=$attr();uwagi=$attr();zrodlo=$attr(withheld);$geom");

void BM_ShowAttributesAfterSaves(benchmark::State& state)
{
    QuietHost host;
    TAtrybutyFrm frm(host);
    for (int i = 0; i < state.range(0); ++i) {
        frm.ShowAttributes(kSpec, QStringLiteral("KOD=SUWP01"));
        // Each save changes a few values, some of them new names.
        frm.PropGridSetEditText(1, QStringLiteral("Przewód %1").arg(i));
        frm.PropGridSetEditText(2, QString::number(i));
        frm.PropGridSetEditText(8, QStringLiteral("opis %1").arg(i % 97));
        frm.RememberChangedValues();
    }
    for (auto _ : state) {
        frm.ShowAttributes(kSpec, QStringLiteral("KOD=SUWP01"));
        benchmark::DoNotOptimize(frm.GetAttributeString());
    }
}
BENCHMARK(BM_ShowAttributesAfterSaves)->Arg(0)->Arg(1000)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A template of n editable items, and the string of an element that carries them all (with
// a group, a nil reason and its code), as a picked element brings them.
struct LargeTemplate
{
    explicit LargeTemplate(int n)
    {
        QStringList items;
        QStringList stored;
        for (int i = 0; i < n; ++i) {
            items << QStringLiteral("atrybut%1=$attr(x)").arg(i);
            stored << QStringLiteral("atrybut%1=wartość %1").arg(i);
        }
        spec = items.join(u';');
        original = QStringLiteral("idIIP=(lokalnyId=abc;wersjaId=1);dataPomiaru=2024-01-01;") +
                   stored.join(u';') + QStringLiteral(";KOD=SUWP01");
    }
    QString spec;
    QString original;
};

// 10^3, 10^4 and 10^5 items, each timed over a second.
void largeTemplateSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)
        ->Arg(10'000)
        ->Arg(100'000)
        ->Unit(benchmark::kMillisecond)
        ->MinTime(1.0)
        ->Complexity(benchmark::oN);
}

void BM_ListLargeTemplate(benchmark::State& state)
{
    const LargeTemplate t(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildAttributeList(t.spec, t.original));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ListLargeTemplate)->Apply(largeTemplateSizes);

// What a save does with the rows: the check that every value reads back, the string of the
// rows and its merge into the element's own string. Every tenth value was changed.
void BM_SaveLargeTemplate(benchmark::State& state)
{
    const LargeTemplate t(int(state.range(0)));
    QList<EditedAttribute> rows;
    for (const AttributeRow& row : BuildAttributeList(t.spec, t.original))
        rows.append({row, QStringLiteral("x")});
    for (int i = 0; i < rows.size(); i += 10)
        rows[i].row.shown = QStringLiteral("nowa %1").arg(i);
    for (auto _ : state) {
        benchmark::DoNotOptimize(UnstorableRow(rows));
        const QString edited = AttributeStringFromRows(rows, t.original);
        benchmark::DoNotOptimize(MergeEditedValues(t.original, edited, rows));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SaveLargeTemplate)->Apply(largeTemplateSizes);

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
