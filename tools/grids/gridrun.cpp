/*
 * Carries out one GridRequest: RunGrid looks up the block, picks a route, checks and rounds the
 * range, and then exports the nodes or draws them. The block comes before the route, because
 * finding it can change the block folder on which the route depends. The export, the chunked
 * programs and the primitives share walkNodes and so number the nodes alike, while the crosses
 * program and the VBA routine are given the range itself. Scope objects put back the block folder,
 * the stop files, batch mode and the undo mark on each way out.
 */
#include "tools/grids/gridrun.h"

#include "cadbridge/commands/cancelhelper.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/vbamacros.h"
#include "cadbridge/input/undomarks.h"
#include "cadbridge/primitives/blocks.h"
#include "cadbridge/primitives/lines.h"
#include "cadbridge/primitives/rectangles.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/tables/namelists.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/dialogservice.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "tools/grids/gridmacros.h"
#include "tools/sheets/mapsheet.h"
#include "tools/shared/toolwarning.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <limits>

namespace {

// MicroStation gets its cells and numbers in programs of this many nodes.
constexpr int kNodesPerMacro = 200;
// The bridge's primitives look for the stop file at every fifth node.
constexpr int kStopTestEvery = 5;
const QString kExportFilter = QStringLiteral("Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*.*");

// Puts vkBlockFolder back at the end of the run, since findBlock may empty it or move it to the
// parent folder. It is not copyable, so the old value is restored once.
class BlockFolderKept
{
public:
    BlockFolderKept()
        : m_saved(vkBlockFolder)
    {
    }
    ~BlockFolderKept() { vkBlockFolder = m_saved; }
    BlockFolderKept(const BlockFolderKept&) = delete;
    BlockFolderKept& operator=(const BlockFolderKept&) = delete;

private:
    QString m_saved;
};

// The abort window's files, gone again however the run ends; the window itself only while
// the grid is drawn.
class GridStopFiles
{
public:
    // Only composes the two paths; no file is touched before startAbortWindow.
    GridStopFiles()
        : m_control(GetTempDir() + kGridControlFile)
        , m_stop(GetTempDir() + kGridStopFile)
    {
    }
    ~GridStopFiles()
    {
        // Also reached by runs that never opened the abort window. Removing a file that does not
        // exist only returns false, so no test is needed.
        QFile::remove(m_control);
        QFile::remove(m_stop);
    }
    GridStopFiles(const GridStopFiles&) = delete;
    GridStopFiles& operator=(const GridStopFiles&) = delete;

    void startAbortWindow() const
    {
        // A stop file left from an earlier run would end this one at its first test, so it goes
        // before the window can open. The control file is written before the helper starts.
        QFile::remove(m_stop);
        SaveTextToFile(QStringLiteral(".\r\n"), m_control);
        vkStartCancelHelper(QStringLiteral("Trwa kreślenie siatki"), QStringLiteral("Przerwij"),
                            kGridControlFile, kGridStopFile, false);
    }
    // The request is the file's existence; its content is not read. The same path goes into the
    // crosses program and the VBA input, so these can be stopped as well.
    bool stopRequested() const { return QFileInfo::exists(m_stop); }
    const QString& stopFile() const { return m_stop; }

private:
    QString m_control, m_stop;
};

// Batch mode and the undo mark of the primitives, ended whichever way the drawing ends.
class PrimitiveRun
{
public:
    PrimitiveRun()
    {
        // The mark is set before batch mode begins, and the destructor ends the two in reverse, so
        // the whole batch lies within the mark.
        vkUndoMark();
        vkSetBatchMode(true);
    }
    ~PrimitiveRun()
    {
        vkSetBatchMode(false);
        vkUndoEnd();
    }
    PrimitiveRun(const PrimitiveRun&) = delete;
    PrimitiveRun& operator=(const PrimitiveRun&) = delete;
};

// RunGrid fills in the counts after the rounding. Until then they are 0, and walkNodes would visit
// nothing.
struct Lattice
{
    GridRange range;
    double spacing = 0.0;
    long long rows = 0;    // of constant X
    long long columns = 0; // nodes of a row

    double x(long long i) const { return GridNodeX(range, spacing, i); }
    double y(long long j) const { return GridNodeY(range, spacing, j); }
};

bool acadFamily()
{
    return vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
}

// The block of the cells for the AutoCAD family: in the drawing (no folder), in the block
// folder or in its parent folder, which then becomes the block folder. False when none has it.
bool findBlock(const QString& name)
{
    // Names are compared without regard to case. The emptied folder says that the block is in the
    // drawing already, and routeOf relies on it to let cells go to VBA.
    const QStringList inDrawing = vkGetBlockNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    if (inDrawing.contains(name, Qt::CaseInsensitive)) {
        vkBlockFolder.clear();
        return true;
    }
    const QString file = name + QStringLiteral(".dwg");
    if (QFileInfo(LocalPath(vkBlockFolder + file)).isFile())
        return true;
    // The trailing delimiter has to go first, or ExtractFilePath would return the same folder:
    // "D:\A\B\" becomes "D:\A\B" and then "D:\A\". The result ends in a delimiter again, so a file
    // name can be appended directly.
    const QString parent = ExtractFilePath(ExcludeTrailingPathDelimiter(vkBlockFolder));
    if (!parent.isEmpty() && QFileInfo(LocalPath(parent + file)).isFile()) {
        vkBlockFolder = parent;
        return true;
    }
    return false;
}

// Macro runs BASIC programs through vkFrm, Vba writes an input file and starts one routine, and
// Primitives calls the bridge for each element.
enum class Route { Macro, Vba, Primitives };

Route routeOf(GridKind kind)
{
    // Only a defined answer: RunGrid writes the export and returns before it switches on the
    // route.
    if (kind == GridKind::Export)
        return Route::Macro;
    if (kind == GridKind::Sheets)
        return Route::Primitives;
    // CONNECT runs no BASIC: its cells go through the primitives, as the active cell.
    const bool basic = (vkCadKind == CadKind::Ustn7) ||
                       (vkCadKind == CadKind::Ustn && kind == GridKind::Cells && vkCadVersion < 10.0f);
    if (basic)
        return Route::Macro;
    // The two kinds differ: Icad needs vkUseVbaMacro alone, Acad the preference for VBA as well.
    const bool vba = (vkCadKind == CadKind::Acad && vkUseVbaMacro && vkPreferVbaMacro) ||
                     (vkCadKind == CadKind::Icad && vkUseVbaMacro);
    // Cells go to VBA only while the block folder is empty, as findBlock leaves it for a block in
    // the drawing. A block found in a folder is inserted by the primitives.
    if (vba && (kind != GridKind::Cells || vkBlockFolder.isEmpty()))
        return Route::Vba;
    return Route::Primitives;
}

QString nodeNumber(const QString& prefix, long long n)
{
    return prefix + QString::number(n);
}

// Rows of constant X from the lowest, nodes of a row from the lowest Y, numbered from 1 without
// gaps. `node` answers false to end the walk; `rowEnd` is asked after each row.
void walkNodes(const Lattice& lattice, const std::function<bool(double, double, long long)>& node,
               const std::function<bool()>& rowEnd = {})
{
    // The number runs on across the rows: with 3 columns the second row starts at 4. When `node`
    // answers false the walk ends at once, without asking `rowEnd`.
    long long n = 1;
    for (long long i = 0; i < lattice.rows; ++i) {
        for (long long j = 0; j < lattice.columns; ++j, ++n)
            if (!node(lattice.x(i), lattice.y(j), n))
                return;
        if (rowEnd && !rowEnd())
            return;
    }
}

void exportNodes(const Lattice& lattice, const QString& prefix)
{
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.filter = kExportFilter;
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = true;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    // Closing the dialog without a file is no error, so nothing is said.
    if (!chosen.accepted || chosen.files.isEmpty())
        return;
    // The whole text is gathered first and saved in one go; the walk has no stop test, and its
    // callback always goes on.
    QString text;
    walkNodes(lattice, [&](double x, double y, long long n) {
        text += GridExportLine(nodeNumber(prefix, n), x, y) + QStringLiteral("\r\n");
        return true;
    });
    if (!SaveTextToFile(text, chosen.files.first()))
        ToolWarning(QStringLiteral("Nie można zapisać pliku %1").arg(chosen.files.first()));
}

void runMacro(const QStringList& lines)
{
    // Without the bridge's window the program is dropped silently.
    if (!vkFrm)
        return;
    vkFrm->SetMacroLines(lines);
    vkFrm->RunMacro();
}

void drawByMacro(GridKind kind, const Lattice& lattice, const QString& prefix, const GridStopFiles& stop)
{
    const CadOperation link;
    // The crosses need one program only, as its loops and its stop test run in the CAD.
    if (kind == GridKind::Crosses) {
        runMacro(GridCrossesMacro(lattice.range, lattice.spacing, stop.stopFile()));
        return;
    }
    QStringList macro = GridMacroStart(kind);
    int inMacro = 0;
    bool stopped = false;
    walkNodes(
        lattice,
        [&](double x, double y, long long n) {
            macro << GridNodeMacroLines(kind, x, y, nodeNumber(prefix, n));
            // Nodes are gathered until a program is full: 450 nodes make programs of 200, 200 and
            // 50. The stop file is looked for at a full program and after each row.
            if (++inMacro < kNodesPerMacro)
                return true;
            macro << GridMacroEnd();
            // Tested before the program is run, so a stop at this point discards the 200 nodes
            // just gathered.
            stopped = stop.stopRequested();
            if (!stopped)
                runMacro(macro);
            // Each program needs its own start, because the placement command belongs to the
            // program and not to the grid.
            macro = GridMacroStart(kind);
            inMacro = 0;
            return !stopped;
        },
        [&] { return !stop.stopRequested(); });
    // Runs the last, partly filled program. With a multiple of 200 nodes, inMacro is 0 and `macro`
    // holds only a start, which is not worth running.
    if (!stopped && inMacro > 0)
        runMacro(macro << GridMacroEnd());
}

void drawByVba(GridKind kind, const Lattice& lattice, const GridRequest& request,
               const GridStopFiles& stop)
{
    const CadOperation link;
    const QString input = GetTempDir() + kGridVbaInputFile;
    const QStringList lines = GridVbaInput(kind, lattice.spacing, lattice.range, request.blockName,
                                           request.prefix, stop.stopFile());
    // The routine is started only when its input was written in full, and the file is removed
    // after the call has returned.
    if (SaveTextToFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), input))
        vkRunBridgeVbaMacro(QStringLiteral("ThisDrawing.DrawGrid"));
    QFile::remove(input);
}

// A text that is no number counts as 1:1000. sheetsProblem and drawSheets both take the scale from
// here, so the sheets counted are those of the scale drawn.
int sheetScale(const QString& scaleText)
{
    return IsNumber(scaleText) ? int(StrToFloatTolerant(scaleText)) : 1000;
}

// Counted from the range's extents before any name is made: a range reaching a stray element
// far away would otherwise name millions of sheets first.
std::optional<QString> sheetsProblem(const GridRange& r, const QString& scaleText)
{
    if (SheetCountInArea(sheetScale(scaleText), r.xmin, r.ymin, r.xmax, r.ymax) <= kMostSheetsInArea)
        return std::nullopt;
    return QStringLiteral("Zakres obejmuje zbyt wiele arkuszy (najwięcej %1).").arg(kMostSheetsInArea);
}

void drawSheets(const Lattice& lattice, const QString& scaleText, const GridStopFiles& stop)
{
    const int scale = sheetScale(scaleText);
    const GridRange& r = lattice.range;
    const QStringList names = SheetNamesInArea(scale, r.xmin, r.ymin, r.xmax, r.ymax);
    vkSetTextJustification(30);
    // The text grows with the scale's denominator: 1000 gives 50 drawing units.
    vkSetTextSize(0.05 * scale, 0.05 * scale, -1.0);
    int drawn = 0;
    for (const QString& name : names) {
        // The names carry no geometry, so each is turned back into a sheet for its corner and
        // size. One that does not come back with the wanted scale is left out and not counted in
        // `drawn`.
        const MapSheet sheet = SheetFromName(name);
        if (sheet.Scale != scale)
            continue;
        // The name goes to the middle of the sheet, then the outline around it. If either fails
        // the remaining sheets are not tried.
        if (vkDrawText(name, sheet.X + sheet.dX / 2, sheet.Y + sheet.dY / 2, 0.0) != vkDone ||
            vkDrawRectangle(sheet.X, sheet.Y, sheet.X + sheet.dX, sheet.Y + sheet.dY) != vkDone)
            return;
        if (++drawn % kStopTestEvery == 0 && stop.stopRequested())
            return;
    }
}

void drawByPrimitives(GridKind kind, const Lattice& lattice, const GridRequest& request,
                      const GridStopFiles& stop)
{
    const CadOperation link;
    // Declared after `link` and so destroyed before it: batch mode and the undo mark end while the
    // CAD operation is still open.
    const PrimitiveRun run;
    if (kind == GridKind::Sheets) {
        drawSheets(lattice, request.scaleText, stop);
        return;
    }
    // The same arm length as in GridCrossesMacro, so crosses look alike on both routes.
    const double a = lattice.spacing / 20.0;
    walkNodes(lattice, [&](double x, double y, long long n) {
        bool drawn = true;
        switch (kind) {
        case GridKind::Cells:
            drawn = vkInsertBlock(request.blockName, x, y, 0.0, 1.0) == vkDone;
            break;
        case GridKind::Crosses:
            // Four separate lines from the node outwards. The first that fails skips the others
            // and, through `drawn`, ends the walk.
            drawn = vkDrawLine(x, y, 0, x - a, y, 0) == vkDone && vkDrawLine(x, y, 0, x + a, y, 0) == vkDone &&
                    vkDrawLine(x, y, 0, x, y - a, 0) == vkDone && vkDrawLine(x, y, 0, x, y + a, 0) == vkDone;
            break;
        // Numbers are what is left: sheets returned above, and an export does not reach the
        // drawing.
        default:
            drawn = vkDrawText(nodeNumber(request.prefix, n), x, y, 0.0) == vkDone;
            break;
        }
        // n is the node's number, so the stop file is looked for at nodes 5, 10, 15 and so on.
        return drawn && !(n % kStopTestEvery == 0 && stop.stopRequested());
    });
}

// Why the prefix cannot go with the numbers on this route; nothing when it can.
std::optional<QString> prefixProblem(const QString& prefix, bool keyedIn)
{
    const auto refused = [&prefix] {
        return QStringLiteral("Przedrostka numeru \"%1\" nie można przekazać do programu CAD.").arg(prefix);
    };
    // Refused on each route that is checked: the VBA input and the export hold one record per
    // line, and a line break in the prefix would shift what follows.
    for (const QChar c : prefix)
        if (c.unicode() < 32)
            return refused();
    // The numbers are keyed in to MicroStation as the text of its text placement: a ";" would
    // start another key-in, and "name=value" or "@file" would be run as the key-in it reads as.
    if (keyedIn && (!vkKeyinTail(prefix) || prefix.contains(u'=') || prefix.trimmed().startsWith(u'@')))
        return refused();
    return std::nullopt;
}

} // namespace

void RunGrid(const GridRequest& request)
{
    // Declared first, so the block folder is restored last, after the drawing and the stop files
    // are done with.
    const BlockFolderKept blockFolder;
    const GridStopFiles stop;
    const GridKind kind = request.kind;
    if (kind == GridKind::Cells && request.blockChoice) {
        // No block name, or one that findBlock cannot locate, ends the run without a message.
        if (request.blockName.isEmpty())
            return;
        if (acadFamily()) {
            const CadOperation link;
            if (!findBlock(request.blockName))
                return;
        }
    }
    // Must follow findBlock, which may have just emptied or changed the block folder that routeOf
    // reads.
    const Route route = routeOf(kind);
    Lattice lattice;
    lattice.spacing = request.spacing;
    lattice.range = request.range;
    // The sheet division draws sheets, not nodes: only the spacing of its rounding counts.
    const long long most = kind == GridKind::Export   ? kMostGridNodesExported
                           : kind == GridKind::Sheets ? std::numeric_limits<long long>::max()
                                                      : kMostGridNodesDrawn;
    // Checked before the rounding, which divides by the spacing and would make nonsense of a zero.
    std::optional<QString> problem = GridProblem(lattice.range, lattice.spacing, most);
    if (!problem && request.round) {
        // Rounding can add nodes, hence the second check: 50 to 250 by 100 has 3 nodes per axis,
        // the widened 0 to 300 has 4.
        lattice.range = RoundGridRange(lattice.range, lattice.spacing);
        problem = GridProblem(lattice.range, lattice.spacing, most);
    }
    if (!problem && kind == GridKind::Sheets)
        problem = sheetsProblem(lattice.range, request.scaleText);
    // Only the BASIC programs key the number in, so the key-in characters are refused for that
    // route alone.
    if (!problem && (kind == GridKind::Numbers || kind == GridKind::Export))
        problem = prefixProblem(request.prefix, kind == GridKind::Numbers && route == Route::Macro);
    if (problem) {
        ToolWarning(*problem);
        return;
    }
    const GridRange& r = lattice.range;
    // Counted from the final range. GridProblem has refused the -1 of an uncountable axis, so both
    // counts are 0 or more here.
    lattice.rows = GridAxisCount(r.xmin, r.xmax, lattice.spacing);
    lattice.columns = GridAxisCount(r.ymin, r.ymax, lattice.spacing);
    if (kind == GridKind::Export) {
        exportNodes(lattice, request.prefix);
        return;
    }
    // Opened only after the last check, so a refused request shows its warning and no abort
    // window.
    stop.startAbortWindow();
    switch (route) {
    case Route::Macro: drawByMacro(kind, lattice, request.prefix, stop); break;
    case Route::Vba: drawByVba(kind, lattice, request, stop); break;
    case Route::Primitives: drawByPrimitives(kind, lattice, request, stop); break;
    }
}
