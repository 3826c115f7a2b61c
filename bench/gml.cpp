// GML export at the sizes of a county's base map: the rules of 5,000 definitions, and drawings
// of 10^5 and 10^6 elements with 1,000 rules and 10^4 land-cover polygons, each phase of the
// writer timed; and beside it ogr2ogr writing as many features into GML, as a ratio.

#include "bench/support/benchmain.h"
#include "common/ovgridmodel.h"
#include "definitions/activationoptions.h"
#include "definitions/catalogue.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"
#include "exchange/gml/gmlwriter.h"
#include "exchange/shared/rulebuilder.h"
#include "model/cadmodel.h"

#include "bench/support/benchdefinitionoptions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

namespace {

// 50 categories of 20 objects of 5 elements: 5,000 definitions, each object with a line, a
// symbol, an outline, a land-cover outline and its label.
void fillDefinitions(TOvGridModel& grid)
{
    // Rows are filled by position, so their cells must follow the order of these titles. In an
    // object's row, for example, nine empty cells after the description bring "ges" to index 14,
    // GML_NsId. A row may stop early when its remaining columns are not needed.
    const QStringList titles = {"id", "obiekt nadrzędny", "typ", "kod", "opis", "warstwa", "nazwa warstwy",
                                "kolor", "nr grubości linii", "styl linii", "nazwa symbolu", "wys. tekstu",
                                "komenda użytkownika", "GML_Target", "GML_NsId", "GML_Base", "GML_El_Name",
                                "GML_Childs", "CoverSet"};
    QList<QStringList> rows{{DefaultAttrId, "", "", "", "root", "0", "", "rgb:0,0,0", "0", "CONTINUOUS", "", "2,0"}};
    const char* types[] = {"Line", "Symbol", "Shape", "Shape", "Text"};
    const char* targets[] = {"@GM_Curve", "@GM_Point", "@GM_Surface", "@GM_Surface", "#"};
    for (int c = 0; c < 50; ++c) {
        const QString category = QStringLiteral("K%1").arg(c);
        rows.append({category, DefaultAttrId, "", QStringLiteral("C%1").arg(c), QStringLiteral("Kategoria %1").arg(c),
                     "", QStringLiteral("WARSTWA%1").arg(c)});
        for (int o = 0; o < 20; ++o) {
            const QString object = category + QStringLiteral("_%1").arg(o);
            rows.append({object, category, "", QStringLiteral("&O%1").arg(o), QStringLiteral("Obiekt %1").arg(o),
                         "", "", "", "", "", "", "", "", "", "ges", "GESUT", QStringLiteral("GES_Obiekt%1").arg(o),
                         "idIIP=($idiip);rodzaj=$attr(a);stan=$attr(E);$geom;opis=$attr(missing)"});
            // The elements have no id of their own and name their object as the parent. The index
            // e picks type and target together; only the symbol (e = 1) gets a symbol name, and
            // only the second outline (e = 3) gets a CoverSet, which is what sets it apart from
            // the first.
            for (int e = 0; e < 5; ++e)
                rows.append({"", object, types[e], QStringLiteral("&%1").arg(e), QStringLiteral("Element %1").arg(e),
                             "", "", "", "", "", e == 1 ? "SYMBOL" : "", "", "", targets[e], "", "", "", "",
                             e == 3 ? "1" : ""});
        }
    }
    // The scope lives until the function returns, so it spans the resizing and all the cell writes
    // below.
    TOvGridModel::UpdateScope scope(&grid);
    grid.setColCount(int(titles.size()));
    // Row 0 holds the titles and row 1 the LastAttrId cell, hence the two extra rows and the
    // offset of 2 when the definitions are written. With 1 root, 50 categories, 1,000 objects and
    // 5,000 elements the grid has 6,053 rows.
    grid.setRowCount(int(rows.size()) + 2);
    for (qsizetype col = 0; col < titles.size(); ++col)
        grid.setCell(int(col), 0, QStringLiteral("t    ") + titles[col]);
    grid.setRowCells(1, {LastAttrId});
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid.setRowCells(int(i) + 2, rows[i]);
}

void BuildRules(benchmark::State& state)
{
    TOvGridModel grid;
    DefinitionState definitionState;
    definitionState.MapScale = 500;
    DefinitionTable table(grid, definitionState);
    fillDefinitions(grid);
    // The column indexes are refreshed only after the grid is filled, as the titles they depend on
    // are not there before. The catalogue's category list follows for the same reason, and all of
    // this stays outside the timed loop.
    table.RefreshColumnIndexes();
    BenchOptions options;
    ResolvingActivation activation(table);
    Catalogue catalogue(table, options, activation);
    catalogue.FillCategoryList();
    const ActivationOptions activationOptions;
    std::size_t rules = 0;
    for (auto _ : state) {
        const std::vector<GmlRule> built =
            BuildExportRules(catalogue, RuleSource{table, options, activationOptions, 2}, QString());
        rules = built.size();
        benchmark::DoNotOptimize(built.data());
    }
    // This counts the element rows alone, 50 * 20 * 5; the category and object rows above them are
    // not included.
    state.counters["definitions"] = 5000;
    state.counters["rules"] = double(rules);
}

// 1,000 rules: 100 layers of 10 codes; of each code a line, a symbol and an outline, one of
// five outlines with a label inside; the land-cover rules of the outlines' INFO symbols.
std::vector<GmlRule> exportRules()
{
    // The keys must agree with what drawing() makes, as both derive code, layer and geometry from
    // the same number. Rule 7 has KOD=K7, layer W0 and the target GM_Point, and element 7 of the
    // drawing is a symbol with that code on that layer.
    std::vector<GmlRule> rules;
    const char* targets[] = {"GM_Curve", "GM_Point", "GM_Surface"};
    for (int r = 0; r < 1000; ++r) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W%2;LA_=W%2").arg(r).arg(r / 10);
        rule.Target = QString::fromLatin1(targets[r % 3]);
        rule.AtFlag = true;
        rule.NsId = QStringLiteral("ges");
        rule.Base = QStringLiteral("GESUT");
        rule.ElementName = QStringLiteral("ges:GES_Obiekt%1").arg(r % 50);
        rule.Childs = QStringLiteral("idIIP=($idiip);rodzaj=$attr(a);stan=$attr(E);$geom;opis=$attr(missing)");
        rules.push_back(rule);
    }
    // The two land-cover rules belong together through CoverSet "1": this one takes the dotted
    // boundary lines on UZYTKI, the other the INFO symbols on the same layer. Both layer names and
    // the DOT style must stay the same as in drawing().
    GmlRule boundary;
    boundary.Key = QStringLiteral(";LA=UZYTKI;LS=DOT");
    boundary.CoverSet = QStringLiteral("1");
    rules.push_back(boundary);
    GmlRule cover;
    cover.Key = QStringLiteral("KOD=UK;SN=INFO;LA_=UZYTKI");
    cover.Target = QStringLiteral("CoverSet");
    cover.CoverSet = QStringLiteral("1");
    cover.NsId = QStringLiteral("egb");
    cover.Base = QStringLiteral("EGiB");
    cover.ElementName = QStringLiteral("egb:EGB_KonturUzytkuGruntowego");
    cover.Childs = QStringLiteral("idIIP=($idiip);OFU=$attr(R);$geom");
    cover.AtFlag = true;
    // The cover rule goes in front of the thousand while the boundary rule stays last, which makes
    // 1,002 rules in all.
    rules.insert(rules.begin(), cover);
    return rules;
}

// Element i has the code i % 1000, so 100,000 elements give each code 100 times. Element 2345 has
// code K345 on layer W34, stands at e0 + 10,350 and n0 + 60, and is an open line as 345 % 3 is 0.
// Shapes are 20 wide on a step of 30, so neighbours never touch.
std::unique_ptr<CmEntities> drawing(int elements, int coverSide)
{
    auto model = std::make_unique<CmEntities>();
    const double e0 = 7500000, n0 = 5800000;
    for (int i = 0; i < elements; ++i) {
        const int r = i % 1000;
        const double x = e0 + (i % 1000) * 30.0, y = n0 + (i / 1000) * 30.0;
        const QString attrs = QStringLiteral("KOD=K%1;stan=N;opis=element %2").arg(r).arg(i);
        const QString layer = QStringLiteral("W%1").arg(r / 10);
        const QString handle = QString::number(i + 0x100, 16).toUpper();
        if (r % 3 == 1) {
            auto& s = model->Add<CmSymbolEntity>();
            s.SymbolName = QStringLiteral("SYMBOL");
            s.x = x;
            s.y = y;
            s.Layer = layer;
            s.XDataString = attrs;
            s.Handle = handle;
            continue;
        }
        auto& l = model->Add<CmPolylineEntity>();
        l.Layer = layer;
        l.XDataString = attrs;
        l.Handle = handle;
        for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}})
            l.AddVertex(x + dx, y + dy, 0);
        // The first vertex is not repeated at the end; the flag alone closes the outline. With
        // remainder 0 the same four vertices stay an open line of three segments.
        l.Closed = r % 3 == 2;
        if (l.Closed && i % 5 == 0) {
            auto& t = model->Add<CmTextEntity>();
            t.Layer = layer;
            t.Text = QStringLiteral("opis %1").arg(i);
            t.x = x + 10;
            t.y = y + 10;
        }
    }
    // The land cover: a grid of boundary lines on its own, an INFO symbol in each cell.
    const double c0 = n0 - 1000.0 - coverSide * 10.0;
    // For a side of 100 this makes 101 lines each way, with a vertex at each crossing, so that
    // crossing lines share exact points. They bound 100 * 100 = 10,000 cells, the topmost edge
    // lying 1,000 below the first row of elements.
    for (int k = 0; k <= coverSide; ++k) {
        for (const bool across : {false, true}) {
            auto& l = model->Add<CmPolylineEntity>();
            l.Layer = QStringLiteral("UZYTKI");
            l.LineStyle = QStringLiteral("DOT");
            for (int j = 0; j <= coverSide; ++j)
                across ? l.AddVertex(e0 + j * 10.0, c0 + k * 10.0, 0) : l.AddVertex(e0 + k * 10.0, c0 + j * 10.0, 0);
        }
    }
    for (int j = 0; j < coverSide; ++j)
        for (int k = 0; k < coverSide; ++k) {
            auto& s = model->Add<CmSymbolEntity>();
            s.Layer = QStringLiteral("UZYTKI");
            s.SymbolName = QStringLiteral("INFO");
            s.XDataString = QStringLiteral("KOD=UK;OFU=Ł");
            // Half a cell of 10 puts the symbol at the centre, clear of the boundary lines, so
            // each cell holds exactly one.
            s.x = e0 + k * 10.0 + 5;
            s.y = c0 + j * 10.0 + 5;
        }
    return model;
}

void Export(benchmark::State& state)
{
    const int elements = int(state.range(0));
    const std::vector<GmlRule> rules = exportRules();
    QTemporaryDir dir;
    GmlWriteResult result;
    for (auto _ : state) {
        // Building the drawing, and freeing it after the export, happen with the clock stopped:
        // with a million entities either would distort the writer's time.
        state.PauseTiming();
        std::unique_ptr<CmEntities> model = drawing(elements, 100);
        state.ResumeTiming();
        GmlWriteRequest request;
        request.fileName = dir.filePath(QStringLiteral("mapa.gml"));
        request.model = model.get();
        request.rules = &rules;
        // The filter lists both bases that exportRules() uses, GESUT and EGiB, each between
        // commas.
        request.baseFilter = QStringLiteral(",GESUT,EGiB,");
        request.scaleText = QStringLiteral("500");
        request.options.ExportEditorial = true;
        request.options.CoverDetection = true;
        request.options.XYGeodeticOrder = true;
        result = WriteGml(request);
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    // The counters come from the last iteration's result, and the file size is read while the
    // temporary folder still exists.
    state.counters["features"] = result.features;
    state.counters["cover_polygons"] = result.coverSurfaces;
    state.counters["ms_preparation"] = double(result.preparationMs);
    state.counters["ms_features"] = double(result.featureMs);
    state.counters["ms_cover"] = double(result.coverMs);
    state.counters["MB"] = double(QFileInfo(dir.filePath(QStringLiteral("mapa.gml"))).size()) / 1e6;
    state.SetComplexityN(elements);
}

// The same number of line features written by our writer and by ogr2ogr from a CSV of WKT.
void VersusOgr2ogr(benchmark::State& state)
{
    const int features = int(state.range(0));
    const QString ogr = QStandardPaths::findExecutable(QStringLiteral("ogr2ogr"));
    if (ogr.isEmpty()) {
        state.SkipWithError("ogr2ogr is not installed");
        return;
    }
    QTemporaryDir dir;
    {
        // The inner block destroys the QFile, which flushes and closes the CSV before ogr2ogr
        // reads it.
        QFile csv(dir.filePath(QStringLiteral("linie.csv")));
        csv.open(QIODevice::WriteOnly);
        csv.write("WKT,kod,opis\n");
        for (int i = 0; i < features; ++i) {
            const double x = 7500000 + (i % 1000) * 30.0, y = 5800000 + (i / 1000) * 30.0;
            // The geometry is quoted because its points are separated by commas, as the CSV
            // columns are. The four points are those the model gets below, so both writers receive
            // the same lines.
            csv.write(QStringLiteral("\"LINESTRING (%1 %2,%3 %2,%3 %4,%1 %4)\",K%5,element %6\n")
                          .arg(x, 0, 'f', 4).arg(y, 0, 'f', 4).arg(x + 20, 0, 'f', 4).arg(y + 20, 0, 'f', 4)
                          .arg(i % 1000).arg(i).toUtf8());
        }
    }
    std::vector<GmlRule> rules;
    for (int r = 0; r < 1000; ++r) {
        GmlRule rule;
        rule.Key = QStringLiteral("KOD=K%1;LA=W").arg(r);
        rule.Target = QStringLiteral("GM_Curve");
        rule.AtFlag = true;
        rule.NsId = QStringLiteral("ges");
        rule.Base = QStringLiteral("GESUT");
        rule.ElementName = QStringLiteral("ges:GES_Linia");
        rule.Childs = QStringLiteral("kod=$attr();$geom;opis=$attr()");
        rules.push_back(rule);
    }
    // Both times are assigned, not summed, so they hold the last iteration's values; the benchmark
    // is registered with a single one.
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        CmEntities model;
        for (int i = 0; i < features; ++i) {
            auto& l = model.Add<CmPolylineEntity>();
            const double x = 7500000 + (i % 1000) * 30.0, y = 5800000 + (i / 1000) * 30.0;
            l.Layer = QStringLiteral("W");
            l.XDataString = QStringLiteral("KOD=K%1;kod=K%1;opis=element %2").arg(i % 1000).arg(i);
            l.Handle = QString::number(i + 0x100, 16);
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {20.0, 0.0}, {20.0, 20.0}, {0.0, 20.0}})
                l.AddVertex(x + dx, y + dy, 0);
        }
        // The clock starts after the model is built, so our time covers the request and the
        // writing only. The time of ogr2ogr also includes starting the process and reading the
        // CSV, which matters when the ratio is read.
        QElapsedTimer timer;
        timer.start();
        GmlWriteRequest request;
        request.fileName = dir.filePath(QStringLiteral("nasz.gml"));
        request.model = &model;
        request.rules = &rules;
        request.baseFilter = QStringLiteral(",GESUT,");
        WriteGml(request);
        ours = double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        QProcess process;
        process.start(ogr, {QStringLiteral("-f"), QStringLiteral("GML"), QStringLiteral("-overwrite"),
                            QStringLiteral("-dsco"), QStringLiteral("FORMAT=GML3"),
                            dir.filePath(QStringLiteral("ogr.gml")), dir.filePath(QStringLiteral("linie.csv"))});
        // The -1 waits without a limit; the default would give up after 30 seconds and cut the
        // measurement short.
        process.waitForFinished(-1);
        theirs = double(timer.nsecsElapsed()) / 1e6;
    }
    state.counters["ms_velmar"] = ours;
    state.counters["ms_ogr2ogr"] = theirs;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace

BENCHMARK(BuildRules)->Unit(benchmark::kMillisecond)->Iterations(3);
// One iteration is fixed because each one builds a whole drawing first, and the untimed building
// would otherwise be repeated until enough timed work had gathered.
BENCHMARK(Export)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(VersusOgr2ogr)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    return RunCoreBenchmarks(argc, argv);
}
