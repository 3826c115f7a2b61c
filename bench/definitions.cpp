// The start-up path of a configuration: a definitions file of 5,000 rows is loaded, the
// catalogue filled, and every definition walked (as the code lists and the layer creation do).

#include "common/ovgridmodel.h"
#include "definitions/catalogue.h"
#include "definitions/cataloguesearch.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionscsv.h"
#include "definitions/definitiontable.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionstate.h"

#include "bench/support/benchdefinitionoptions.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// BM_SearchCatalogue derives the code it looks for from these three numbers, so the file and the
// search change together.
constexpr int Categories = 20;
constexpr int ObjectsPerCategory = 25;
constexpr int ElementsPerObject = 9; // 20 + 500 + 4,500 rows besides the root

// A definitions file in the program's own format with 33 columns, as configurations have them.
QString writeDefinitions(const QTemporaryDir& dir)
{
    // The position here is the column in the file. A title used in a row below must match one of
    // these exactly, since its column is found by name.
    const QStringList titles = {"id",
                                "obiekt nadrzędny",
                                "typ",
                                "kod",
                                "opis",
                                "warstwa",
                                "nazwa warstwy",
                                "Klasa obiektu",
                                "kolor",
                                "nr grubości linii",
                                "styl linii",
                                "styl użytkownika",
                                "wypełnienie",
                                "nazwa symbolu",
                                "skala",
                                "domyślny tekst",
                                "font",
                                "wys. tekstu",
                                "szer. tekstu",
                                "wys./szer. tekstu",
                                "pochyl. tekstu",
                                "atrybuty tekstu",
                                "wyrównanie tekstu",
                                "inne atrybuty",
                                "platforma",
                                "komenda użytkownika",
                                "komenda użytkownika 2",
                                "plik",
                                "menu kolor",
                                "GML_Target",
                                "GML_Childs",
                                "GML_El_Name",
                                "notatka"};
    // Builds one row from named cells in whatever order they are given; columns not named stay
    // empty. Values are not quoted, so a semicolon inside one would shift the cells after it.
    auto line = [&](std::initializer_list<std::pair<const char*, QString>> cells) {
        QStringList fields(titles.size());
        for (const auto& [title, value] : cells)
            fields[titles.indexOf(QString::fromUtf8(title))] = value;
        return fields.join(u';') + QStringLiteral("\r\n");
    };
    // The file starts with a row of titles and a row of column widths; the definitions follow,
    // each parent before its children.
    QString text;
    QStringList header;
    for (const QString& title : titles)
        header.append(QStringLiteral("t    ") + title);
    text += header.join(u';') + QStringLiteral("\r\n");
    QStringList widths;
    for (qsizetype i = 0; i < titles.size(); ++i)
        widths.append(QStringLiteral("80"));
    text += widths.join(u';') + QStringLiteral("\r\n");
    // The root of the tree: it has no parent, and the categories name it as theirs.
    text += line({{"id", "_default_attr"},
                  {"opis", "Domyślne"},
                  {"kolor", "0"},
                  {"wys. tekstu", "1,5|2|2,5|3"},
                  {"nazwa warstwy", "$case($(typ),Line=L,T)"}});
    // Nine elements run through six types, so e = 0 to 8 gives Line, Text1, Symbol, Shape, Circle,
    // User, Line, Text1, Symbol. Elements 2 and 8 are the symbols, and these get a symbol name
    // below.
    const char* types[] = {"Line", "Text1", "Symbol", "Shape", "Circle", "User"};
    for (int c = 0; c < Categories; ++c) {
        const QString category = QStringLiteral("K%1").arg(c);
        text += line({{"id", category},
                      {"obiekt nadrzędny", "_default_attr"},
                      {"kod", QString::number(c)},
                      {"opis", QStringLiteral("Kategoria %1").arg(c)}});
        for (int o = 0; o < ObjectsPerCategory; ++o) {
            // The ids spell out the tree, from K0_0 to K19_24. Elements have no id, only their
            // parent's, as nothing refers to them.
            const QString object = QStringLiteral("%1_%2").arg(category).arg(o);
            text += line({{"id", object},
                          {"obiekt nadrzędny", category},
                          {"kod", QStringLiteral("&%1").arg(o)},
                          {"opis", QStringLiteral("Obiekt %1").arg(o)},
                          {"GML_Childs", "rodzaj=|nazwa="}});
            for (int e = 0; e < ElementsPerObject; ++e) {
                text += line({{"obiekt nadrzędny", object},
                              {"typ", QString::fromLatin1(types[e % 6])},
                              {"kod", QStringLiteral("&%1").arg(e)},
                              {"opis", QStringLiteral("Element %1").arg(e)},
                              {"nr grubości linii", "1|2|3|4"},
                              {"inne atrybuty", e == 8 ? "x|1101" : ""},
                              {"nazwa symbolu", e % 6 == 2 ? "$symbscale" : ""}});
            }
        }
    }
    const QString path = dir.filePath(QStringLiteral("definicje.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.toUtf8());
    // The file is closed, and so completely written, when `file` is destroyed on return. The path
    // is good for as long as the caller keeps `dir`.
    return path;
}

// A whole set of definition objects, wired together. Members are created in the order they are
// declared, and later ones are built from earlier ones: the table from grid and state, the
// activation from the table, the catalogue from table, options and activation. Moving a member up
// would hand it objects not yet constructed.
struct Engine
{
    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table{grid, state};
    BenchOptions options;
    ResolvingActivation activation{table};
    Catalogue catalogue{table, options, activation};
};

void BM_LoadDefinitions(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDefinitions(dir);
    for (auto _ : state) {
        // A new engine for each iteration, so that a load never meets the rows of the one before.
        // Its construction and destruction are therefore timed along with the load; writing the
        // file is not.
        Engine engine;
        LoadDefinitionsCsv(engine.table, path);
        engine.catalogue.FillCategoryList();
        benchmark::DoNotOptimize(engine.catalogue.categories().size());
    }
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);

void BM_WalkDefinitions(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDefinitions(dir);
    Engine engine;
    LoadDefinitionsCsv(engine.table, path);
    engine.catalogue.FillCategoryList();
    int visited = 0;
    for (auto _ : state) {
        // Reset on each pass, so that the counter shows the definitions of one walk and not the
        // sum over the iterations.
        visited = 0;
        ForEachDefinition(engine.catalogue, true, [&](bool&) {
            // ActiveCell takes no row: it relies on the walk having made the current definition
            // the active one. The layer name is written in the root row alone, as a $case
            // expression on the type, while the codes stand in the rows themselves, so the two
            // reads exercise different work.
            benchmark::DoNotOptimize(engine.table.ActiveCell(QStringLiteral("nazwa warstwy")));
            benchmark::DoNotOptimize(engine.table.ActiveCell(QStringLiteral("kod")));
            ++visited;
        });
    }
    state.counters["definitions"] = visited;
}
BENCHMARK(BM_WalkDefinitions)->Unit(benchmark::kMillisecond);

// The category list with the first category's objects, as after a configuration is loaded.
void BM_BuildCatalogue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDefinitions(dir);
    Engine engine;
    // Loaded once, outside the timing: this benchmark measures the filling alone, repeated over a
    // catalogue already filled, whereas BM_LoadDefinitions includes reading the file.
    LoadDefinitionsCsv(engine.table, path);
    for (auto _ : state) {
        engine.catalogue.FillCategoryList();
        benchmark::DoNotOptimize(engine.catalogue.categories().size());
    }
}
BENCHMARK(BM_BuildCatalogue)->Unit(benchmark::kMillisecond);

// A new search: for the code of the last element (every object passed, each element list
// built on the way), and for a text found nowhere (the whole table, then the selection
// restored).
void BM_SearchCatalogue(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeDefinitions(dir);
    Engine engine;
    LoadDefinitionsCsv(engine.table, path);
    engine.catalogue.FillCategoryList();
    CatalogueSearch search(engine.catalogue);
    // Argument 0 picks the code that exists, 19, 24 and 8 joined to "19248"; argument 1 picks the
    // text that is nowhere in the file.
    const QString text = state.range(0) == 0
                             ? QStringLiteral("%1%2%3")
                                   .arg(Categories - 1)
                                   .arg(ObjectsPerCategory - 1)
                                   .arg(ElementsPerObject - 1)
                             : QStringLiteral("żadnego takiego");
    bool found = false;
    for (auto _ : state) {
        // Called before every Search, so that each iteration starts a new search instead of
        // depending on where the last one stopped.
        search.EditFindChange();
        found = search.Search(text).found;
        benchmark::DoNotOptimize(found);
    }
    // The label shows the last iteration's outcome, so a run tells whether argument 0 really found
    // its element and argument 1 found nothing.
    state.SetLabel(found ? "found" : "not found");
}
BENCHMARK(BM_SearchCatalogue)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// Written out instead of BENCHMARK_MAIN so that the Qt application object exists before the
// benchmarks start and until they have finished.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
