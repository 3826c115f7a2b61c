// The EwMapa and TANGO writers on large models, and layer renames in the embedded CAD's drawing.
//
// EwMapa: 10^6 entities on 100 layers by 300 rules, the entities indexed by layer and block once
// and the rules tried in order, the first to match winning. TANGO: up to 10^6 symbols at a fixed
// area, with a label text each and table points under them, the labels found through the text
// finder's grids and the table points through the coordinate tables' point grid. Each in turn
// with the same bytes made with printf and written, the yardstick of what the file itself
// costs (ratio: the export's time over the yardstick's). Layer renames: 10^3 layers renamed on a
// drawing of 10^6 entities, each rename costing the same however many entities lie on its layer.

#include "cadhost/drawing/drawing.h"
#include "mainwindow/coordinatetables.h"
#include "exchange/ewmapa/ewmapawriter.h"
#include "exchange/tango/tangowriter.h"
#include "model/cadmodel.h"
#include "model/nearesttext.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>
#include <string>
#include <random>
#include <vector>

namespace {

constexpr double E0 = 7500000, N0 = 5800000;

QString layerName(int i)
{
    return QStringLiteral("WARSTWA_%1").arg(i);
}

std::unique_ptr<CmEntities> mixedModel(int entities, int layers)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(0.0, 2000.0);
    auto model = std::make_unique<CmEntities>();
    for (int i = 0; i < entities; ++i) {
        const QString layer = layerName(int(random() % unsigned(layers)));
        switch (i % 4) {
        case 0: {
            auto& p = model->Add<CmPolylineEntity>();
            p.Layer = layer;
            const double x = E0 + at(random), y = N0 + at(random);
            p.AddVertex(x, y, 0);
            p.AddVertex(x + 3, y, 0);
            p.AddVertex(x + 3, y + 2, 0);
            break;
        }
        case 1: {
            auto& t = model->Add<CmTextEntity>();
            t.Layer = layer;
            t.Text = QStringLiteral("opis %1").arg(i);
            t.x = E0 + at(random);
            t.y = N0 + at(random);
            break;
        }
        case 2: {
            auto& s = model->Add<CmSymbolEntity>();
            s.Layer = layer;
            s.SymbolName = QStringLiteral("SYMBOL_%1").arg(i % 3);
            s.x = E0 + at(random);
            s.y = N0 + at(random);
            break;
        }
        default: {
            auto& c = model->Add<CmCircleEntity>();
            c.Layer = layer;
            c.x = E0 + at(random);
            c.y = N0 + at(random);
            c.radius = 1.5;
        }
        }
    }
    return model;
}

std::vector<EwMapaRule> ewMapaRules()
{
    std::vector<EwMapaRule> rules;
    for (int r = 0; r < 300; ++r) {
        EwMapaRule rule;
        rule.Key.layer = layerName(r % 100);
        rule.LayerName = QStringLiteral("EW%1").arg(r % 100);
        rule.LayerNumber = r % 100;
        rule.TypeChar = r < 100 ? u'L' : r < 200 ? u'T' : u'S';
        if (rule.TypeChar == u'S') {
            rule.Key.hasSymbol = true;
            rule.Key.symbol = QStringLiteral("SYMBOL_%1").arg(r % 3);
            rule.SymbolName = rule.Key.symbol;
        }
        rules.push_back(rule);
    }
    return rules;
}

// printf's "%.14E" as the layer file has it: the sign's place and four exponent digits.
void printReal(std::string& out, double value)
{
    char digits[40];
    const int n = std::snprintf(digits, sizeof digits, "%.14E", value);
    const char* e = digits + n - 4; // "E+dd" (the bench's values have two exponent digits)
    if (digits[0] != '-')
        out += ' ';
    out.append(digits, std::size_t(e - digits));
    out.append(e, 2);
    out += "00";
    out.append(e + 2, 2);
}

void printPoint(std::string& out, double x, double y)
{
    printReal(out, y);
    out += ' ';
    printReal(out, x);
}

// What each rule of ewMapaRules takes of mixedModel, in model order: found once, outside the
// timing, as the yardstick times only the making and writing of the file.
std::vector<std::vector<const CmEntity*>> ewMapaSelection(const CmEntities& model, const std::vector<EwMapaRule>& rules)
{
    std::vector<std::vector<const CmEntity*>> selection(rules.size());
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const EwMapaRule& rule = rules[r];
        for (const auto& e : model.EntList()) {
            if (e->Layer != rule.Key.layer)
                continue;
            const CmKind kind = e->Kind();
            const bool takes = rule.TypeChar == u'L'   ? kind == CmKind::Polyline || kind == CmKind::Circle
                               : rule.TypeChar == u'T' ? kind == CmKind::Text
                                                       : kind == CmKind::Symbol &&
                                                             static_cast<const CmSymbolEntity&>(*e).SymbolName == rule.Key.symbol;
            if (takes)
                selection[r].push_back(e.get());
        }
    }
    return selection;
}

// The file WriteEwMapa makes of mixedModel, made with printf (its lines are open and straight,
// its texts have no leader and its names are ASCII).
std::string ewMapaYardstick(const std::vector<EwMapaRule>& rules,
                            const std::vector<std::vector<const CmEntity*>>& selection)
{
    std::vector<std::string> blocks(200); // "EWn 151" of the lines, then "EWn 249"
    char head[32];
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const EwMapaRule& rule = rules[r];
        std::string& out = blocks[std::size_t(rule.LayerNumber) + (rule.TypeChar == u'L' ? 0 : 100)];
        std::snprintf(head, sizeof head, "1 %d ", rule.LayerNumber);
        const std::string symbol = "\xFE" + rule.SymbolName.toStdString();
        for (const CmEntity* e : selection[r]) {
            if (const auto* p = ExactlyAs<CmPolylineEntity>(e)) {
                for (int i = 0; i + 1 < p->Vertices.Count(); ++i) {
                    out += head;
                    out += "20 ";
                    printPoint(out, p->Vertices.GetX(i), p->Vertices.Gety(i));
                    out += ' ';
                    printPoint(out, p->Vertices.GetX(i + 1), p->Vertices.Gety(i + 1));
                    out += " 0 1 7#1\r\n";
                }
            } else if (const auto* c = ExactlyAs<CmCircleEntity>(e)) {
                out += head;
                out += "22 ";
                printPoint(out, c->x, c->y);
                out += ' ';
                printReal(out, c->radius);
                out += " 0 1 7#1\r\n";
            } else if (const auto* t = ExactlyAs<CmTextEntity>(e)) {
                out += head;
                printPoint(out, t->x, t->y);
                out += ' ';
                printReal(out, t->FontHeight);
                out += ' ';
                printReal(out, t->rotation);
                out += " 7 \"" + t->Text.toStdString() + "\" 7#1\r\n";
            } else if (const auto* s = ExactlyAs<CmSymbolEntity>(e)) {
                out += head;
                printPoint(out, s->x, s->y);
                out += ' ';
                printReal(out, s->scale);
                out += ' ';
                printReal(out, s->rotation);
                out += " 0 \"" + symbol + "\" 7#1\r\n";
            }
        }
    }
    std::string file = "mtTypExportu=2\r\n****\r\n";
    bool first = true;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        if (blocks[k].empty())
            continue;
        if (!first)
            file += "**\r\n";
        first = false;
        std::snprintf(head, sizeof head, "EW%d %s\r\n", int(k % 100), k < 100 ? "151" : "249");
        file += head;
        file += blocks[k];
    }
    if (!first)
        file += "**\r\n";
    return file;
}

bool writeWhole(const QString& path, const char* data, std::size_t size)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

// The export and, in turn with it, the yardstick, each making the whole file and writing it.
void EwMapaExport(benchmark::State& state)
{
    const int entities = int(state.range(0));
    std::unique_ptr<CmEntities> model = mixedModel(entities, 100);
    const std::vector<EwMapaRule> rules = ewMapaRules();
    const auto selection = ewMapaSelection(*model, rules);
    if (WriteEwMapa(*model, rules, QStringLiteral("7#1")).bytes.toStdString() != ewMapaYardstick(rules, selection)) {
        state.SkipWithError("the yardstick does not make the export's bytes");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.war"));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model->DeselectAll();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const EwMapaOutput output = WriteEwMapa(*model, rules, QStringLiteral("7#1"));
        writeWhole(path, output.bytes.constData(), std::size_t(output.bytes.size()));
        ours += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const std::string bytes = ewMapaYardstick(rules, selection);
        writeWhole(path, bytes.data(), bytes.size());
        theirs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["ms_export"] = ours / n;
    state.counters["ms_printf"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetItemsProcessed(state.iterations() * entities);
}
BENCHMARK(EwMapaExport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// What the TANGO export finds for each symbol of TangoExport's model: its label and the table
// point under it, found once outside the timing, as the yardstick times only the file.
struct TangoSymbolFacts
{
    const CmSymbolEntity* symbol;
    const CmTextEntity* label;
    QString number;
    double height;
};

// The file WriteTango makes of TangoExport's model, made with printf: the table points, then each
// symbol with its point number and label (no rotations, operat or method; ASCII texts).
std::string tangoYardstick(const TGeoPntList& points, const std::vector<TangoSymbolFacts>& symbols)
{
    std::string file = "[OPCJE]\r\nWersjaFormatu=1.00\r\nSystem=GEO-INFO V\r\nSkala=500\r\nUk\xB3"
                       "ad=\r\n\r\n[OBIEKTY]\r\n";
    char line[256];
    for (const TGeoPnt& p : points) {
        const int n = std::snprintf(line, sizeof line, "A,GUPAPZ,1,,,\r\nB,,%.2f,%.2f,%.2f,\r\nC,NRI=%s\r\n\r\n",
                                    p.X, p.Y, p.H, p.Number.toLatin1().constData());
        file.append(line, std::size_t(n));
    }
    for (const TangoSymbolFacts& f : symbols) {
        const QByteArray number = f.number.toLatin1();
        int n = std::snprintf(line, sizeof line, "A,GSPPKT,1,,,\r\nB,,%.2f,%.2f,%.2f,1\r\nC,Numer=%s\r\nC,NRI=%s\r\n",
                              f.symbol->y, f.symbol->x, f.height, number.constData(), number.constData());
        file.append(line, std::size_t(n));
        const bool isHeight = std::abs(f.height - f.label->Text.toDouble()) < 0.01;
        n = std::snprintf(line, sizeof line, "D,%s,\"%s\",%.2f,%.2f,100.00,1,%.2f,,,1\r\n\r\n", isHeight ? "2.1" : "1.3",
                          f.label->Text.toLatin1().constData(), f.label->y, f.label->x, f.label->FontHeight);
        file.append(line, std::size_t(n));
    }
    return file;
}

// Symbols at a fixed area, 3 km square, on a lattice that grows finer with their number, each
// with its label beside it and a table point under it: the export and, in turn with it, the
// yardstick, each making the whole file and writing it.
void TangoExport(benchmark::State& state)
{
    const int symbols = int(state.range(0));
    const int side = int(std::ceil(std::sqrt(double(symbols))));
    const double step = 3000.0 / side;
    CmEntities model;
    TGeoPntList points;
    CoordinateTables table; // looked up through its point grid
    table.AppendTable(QStringLiteral("punkty.txt"));
    for (int i = 0; i < symbols; ++i) {
        const double x = E0 + std::floor((i % side) * step * 100) / 100, y = N0 + std::floor((i / side) * step * 100) / 100;
        auto& s = model.Add<CmSymbolEntity>();
        s.Layer = QStringLiteral("PUNKTY");
        s.SymbolName = QStringLiteral("PKT");
        s.x = x;
        s.y = y;
        auto& t = model.Add<CmTextEntity>();
        t.Layer = QStringLiteral("NUMERY");
        t.Text = QString::number(i);
        t.x = x + step / 8;
        t.y = y + step / 8;
        points.push_back({y, x, 100, QStringLiteral("GULABC"), QString::number(i)});
        table.AddPointToLastTable(QString::number(i), QString(), y, x, 100);
    }
    TangoRule labels;
    labels.Key.layer = QStringLiteral("NUMERY");
    labels.LayerName = QStringLiteral("GSPPKT");
    labels.IsText = true;
    TangoRule marks;
    marks.Key = {QStringLiteral("PUNKTY"), true, QStringLiteral("PKT")};
    marks.LayerName = QStringLiteral("GSPPKT");
    std::vector<TangoSymbolFacts> facts;
    {
        const NearestTextFinder finder(model);
        for (const auto& e : model.EntList())
            if (const auto* s = ExactlyAs<CmSymbolEntity>(e.get())) {
                TangoSymbolFacts f{s, finder.Find(QStringLiteral("NUMERY"), s->x, s->y, 0), {}, 0};
                double px = 0, py = 0;
                table.FindNearestTablePoint(false, f.number, s->y, s->x, 0.0, px, py, f.height);
                facts.push_back(f);
            }
    }
    if (WriteTango(model, {labels, marks}, TangoExportOptions(), points, &table).bytes().toStdString() !=
        tangoYardstick(points, facts)) {
        state.SkipWithError("the yardstick does not make the export's bytes");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mapa.tng"));
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        model.DeselectAll();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        const TangoLines lines = WriteTango(model, {labels, marks}, TangoExportOptions(), points, &table);
        writeWhole(path, lines.bytes().constData(), std::size_t(lines.bytes().size()));
        ours += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const std::string bytes = tangoYardstick(points, facts);
        writeWhole(path, bytes.data(), bytes.size());
        theirs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double n = double(state.iterations());
    state.counters["ms_export"] = ours / n;
    state.counters["ms_printf"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.SetItemsProcessed(state.iterations() * symbols);
}
BENCHMARK(TangoExport)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void LayerRenames(benchmark::State& state)
{
    const int entities = int(state.range(0));
    cadhost::Drawing drawing;
    for (int l = 0; l < 1000; ++l)
        drawing.addLayer(cadhost::Layer{0, layerName(l)});
    for (int i = 0; i < entities; ++i) {
        cadhost::Entity line = cadhost::Entity::line({double(i), 0, 0}, {double(i), 1, 0});
        line.layer = layerName(i % 1000);
        drawing.add(line);
    }
    drawing.clearUndo();
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (int l = 0; l < 1000; ++l) {
            const QString from = round % 2 ? layerName(l) : QStringLiteral("NOWA_%1").arg(l);
            const QString to = round % 2 ? QStringLiteral("NOWA_%1").arg(l) : layerName(l);
            benchmark::DoNotOptimize(drawing.renameLayer(from, to));
        }
        state.PauseTiming();
        drawing.clearUndo();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(LayerRenames)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
