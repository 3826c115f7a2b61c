// Definitions tables as the activation reads them, run in the embedded CAD: the input gives an
// object row, whose cells its elements inherit, and up to six elements, each with its type, its
// two user commands (any keyword, any arguments), symbol, default text, placement field and id.
// Every element is activated through the command boundary, in the AutoCAD family or in
// MicroStation CONNECT, by hand (a few clicks, then Esc) or at a given point. A definitions
// table is data a person edits: no exception reaches the boundary, and every activation leaves
// the lock while drawing, the selection path and the activation mode as it found them.
//
// Input: one byte of switches (bit 0 MicroStation, bit 1 at a given point, bit 2 attribute
// editing, bit 3 the decimal dot; bits 4-6 the clicks given), then lines of cells separated by
// tabs: the object row first, then the elements, in the column order of `kCellColumns`.
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/state/bridgeunits.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadhost/acad/acadhost.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/input/scripteduser.h"
#include "cadhost/ustn/ustnhost.h"
#include "common/appinifile.h"
#include "common/manualclock.h"
#include "common/ovgridmodel.h"
#include "common/scripteddialogservice.h"
#include "definitions/activationoptions.h"
#include "definitions/commandboundary.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/pointlabels.h"
#include "definitions/usercommands.h"
#include "bench/support/benchdefinitionoptions.h"
#include "support/fuzzinput.h"
#include "support/quiethost.h"
#include "tools/draftingtools.h"

#include <QDir>

#include <cmath>
#include <memory>

namespace {

using namespace fuzzing;

const QStringList kTitles = {
    QStringLiteral("id"),          QStringLiteral("obiekt nadrzędny"),
    QStringLiteral("opis"),        QStringLiteral("kod"),
    QStringLiteral("nazwa warstwy"), QStringLiteral("kolor"),
    QStringLiteral("nr grubości linii"), QStringLiteral("styl linii"),
    QStringLiteral("wys. tekstu"), QStringLiteral("typ"),
    QStringLiteral("komenda użytkownika"), QStringLiteral("komenda użytkownika 2"),
    QStringLiteral("nazwa symbolu"), QStringLiteral("domyślny tekst"),
    QStringLiteral("inne atrybuty")};
// The cells an input line gives, from "typ" on; then its id.
constexpr int kFirstCellColumn = 9;
constexpr int kCellColumns = 6;
constexpr int kMaxElements = 6;
const QStringList kSymbols = {QStringLiteral("ZNAK"), QStringLiteral("DRZEWO")};

// The one point of the coordinate tables.
class OnePointTable : public PointTables
{
public:
    bool FindNearestTablePoint(bool, QString& number, double x, double y, double radius,
                               double& px, double& py, double& ph) const override
    {
        if (std::hypot(x - 200.0, y - 100.0) > radius)
            return false;
        number = QStringLiteral("11");
        px = 100.0;
        py = 200.0;
        ph = 123.456;
        return true;
    }
};

class QuietBridgeWindows : public BridgeWindows
{
public:
    void showCadNotRunning() override {}
    bool runSettingsDialog(bool) override { return false; }
};

// The program's folders inside the harness's own, once per run.
void programFolders()
{
    static const bool made = [] {
        const QString root = folder();
        for (const char* name : {"program", "temp", "registry", "appdata", "localappdata"})
            QDir().mkpath(root + u'/' + QLatin1String(name));
        qputenv("VELMAR_PROGRAM_DIR", QFile::encodeName(root + "/program"));
        qputenv("VELMAR_TEMP_DIR", QFile::encodeName(root + "/temp"));
        qputenv("VELMAR_REGISTRY_DIR", QFile::encodeName(root + "/registry"));
        qputenv("VELMAR_APPDATA_DIR", QFile::encodeName(root + "/appdata"));
        qputenv("VELMAR_LOCAL_APPDATA_DIR", QFile::encodeName(root + "/localappdata"));
        SetProgramPath(root + "/program/velmar");
        return true;
    }();
    (void)made;
}

// The symbols as cells of a library for MicroStation; written once.
const QString& cellLibrary()
{
    static const QString path = [] {
        cadhost::Drawing library;
        for (const QString& name : kSymbols) {
            library.addBlock(name);
            library.add(cadhost::Entity::circle({0, 0, 0}, 1.0), name);
        }
        const QString file = folder() + QStringLiteral("/komorki.cel");
        check(cadhost::saveDxf(library, file).ok);
        return file;
    }();
    return path;
}

void fillTable(TOvGridModel& grid, const QStringList& lines)
{
    const auto row = [](const QString& id, const QString& parent, const QString& opis) {
        QStringList cells(kTitles.size());
        cells[0] = id;
        cells[1] = parent;
        cells[2] = opis;
        return cells;
    };
    QList<QStringList> rows;
    QStringList root = row(DefaultAttrId, QString(), QStringLiteral("Domyślne"));
    root[4] = QStringLiteral("OPISY");
    root[5] = QStringLiteral("!1");
    root[6] = QStringLiteral("!0");
    root[7] = QStringLiteral("0");
    root[8] = QStringLiteral("1|2|3|4");
    rows << root << row(QStringLiteral("K"), DefaultAttrId, QStringLiteral("Kategoria"));
    for (qsizetype i = 0; i < lines.size() && i <= kMaxElements; ++i) {
        const QStringList given = lines[i].split(u'\t');
        QStringList cells = i == 0 ? row(QStringLiteral("O"), QStringLiteral("K"),
                                         QStringLiteral("Obiekt"))
                                   : row(given.value(kCellColumns), QStringLiteral("O"),
                                         QStringLiteral("Element %1").arg(i));
        for (int c = 0; c < kCellColumns; ++c)
            cells[kFirstCellColumn + c] = given.value(c);
        rows << cells;
    }
    TOvGridModel::UpdateScope scope(&grid);
    grid.setColCount(int(kTitles.size()));
    grid.setRowCount(int(rows.size()) + 2);
    for (qsizetype col = 0; col < kTitles.size(); ++col)
        grid.setCell(int(col), 0, QStringLiteral("t    ") + kTitles[col]);
    grid.setRowCells(1, {LastAttrId});
    for (qsizetype i = 0; i < rows.size(); ++i)
        grid.setRowCells(int(i) + 2, rows[i]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    guiApplication();
    programFolders();
    const std::uint8_t switches = data[0];
    const bool microStation = switches & 1;
    const int mode = switches & 2 ? 6 : 0;
    const QStringList lines = textOf(data + 1, size - 1).split(u'\n');

    ManualClock clock;
    ScopedClock scopedClock(clock);
    ScriptedDialogService dialogs; // every question cancelled
    ScopedDialogService scopedDialogs(dialogs);
    QuietBridgeWindows windows;
    ScopedBridgeWindows scopedWindows(windows);
    const BridgeUnits units;
    cadhost::ScriptedUser person; // a few clicks, then Esc to whatever is asked
    for (int i = 0; i < (switches >> 4 & 7); ++i)
        person.point({200.0 + i, 100.0 + i, 0});

    std::unique_ptr<cadhost::AcadHost> acad;
    std::unique_ptr<cadhost::UstnHost> ustn;
    if (microStation) {
        ustn = std::make_unique<cadhost::UstnHost>(cadhost::UstnIdentity::connect());
        ustn->setUserInput(&person);
        vkCadKind = CadKind::Ustn;
    } else {
        acad = std::make_unique<cadhost::AcadHost>();
        acad->setUserInput(&person);
        vkCadKind = CadKind::Acad;
    }
    if (vkInitialize())
        vkDisconnect();
    if (microStation) {
        vkCellLibrary = cellLibrary();
    } else {
        vkSmartText = true;
        cadhost::Drawing& drawing = *acad->activeDrawing();
        for (const QString& name : kSymbols) {
            drawing.addBlock(name);
            drawing.add(cadhost::Entity::circle({0, 0, 0}, 1.0), name);
        }
    }
    vkLockWhileDrawing = true;

    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table(grid, state);
    fillTable(grid, lines);
    table.RefreshColumnIndexes();
    BenchOptions definitionOptions;
    ActivationOptions options;
    options.attributes = (switches & 4) != 0;
    QuietHost host;
    DrawingEngine engine(table, definitionOptions, options, host);
    LabelOptions labelOptions;
    labelOptions.attributes = options.attributes;
    labelOptions.decimalSeparatorDot = (switches & 8) != 0;
    const OnePointTable points;
    PointLabels labels(engine, table, labelOptions, host, points);
    DraftingTools tools(table, engine, [&host](const QString& text) { host.SetStatusText(text); });
    tools.setPointLabels(&labels);
    tools.setPointTables(&points);
    UserCommands commands(table, options, host, tools);
    host.onUserCommand = [&commands](const QString& command, int row) {
        commands.RunUserCommand(command, row);
    };

    const int firstElement = DefinitionRows::First + 2; // after the category and the object
    for (int row = firstElement; row < table.rowCount(); ++row) {
        state.SelectionPath = {};
        state.SelectionPath[0] = DefinitionRows::Root;
        state.SelectionPath[1] = DefinitionRows::First;
        state.SelectionPath[2] = DefinitionRows::First + 1;
        state.SelectionPath[3] = row;
        state.SelectionDepth = 3;
        state.ActivationMode = mode;
        state.PlacementPoint = {100.0, 200.0, 123.456};
        state.PlacementPointNumber = QStringLiteral("11");
        const bool lock = vkLockWhileDrawing;
        const auto path = state.SelectionPath;
        check(RunAtCommandBoundary(table, host, [&] { engine.ActivateDefinition(row); }));
        check(vkLockWhileDrawing == lock);
        check(state.SelectionPath == path && state.SelectionDepth == 3);
        check(state.ActivationMode == mode || state.ActivationMode == 0);
    }

    vkReleaseCadLink();
    vkCadKind = CadKind::None;
    vkCadSwitchOverrides = {};
    vkUndoMarks.clear();
    return 0;
}
