// The attribute window fills itself every time an element is activated; values saved earlier
// in the run are its defaults, so its filling must not slow down as the saves add up.

#include "bench/support/benchmain.h"
#include "definitions/definitionstate.h"
#include "exchange/attributes/atrybutyfrm.h"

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

} // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv);
}
