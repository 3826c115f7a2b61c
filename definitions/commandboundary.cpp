#include "definitions/commandboundary.h"

#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "common/debuglog.h"
#include "common/dialogservice.h"
#include "common/ovgridmodel.h"
#include "definitions/activationhost.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "platform/automationerror.h"

#include <QStringList>
#include <QThread>

#include <exception>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The drawing state as a command found it.
struct DrawingStateBefore
{
    explicit DrawingStateBefore(DefinitionTable& table)
        : state(table.state())
        , lock(vkLockWhileDrawing)
        , batch(vkBatchMode)
        , path(state.SelectionPath)
        , depth(state.SelectionDepth)
        , mode(state.ActivationMode)
        , tablePlacement(state.TablePlacementRunning)
        , workingRow(table.grid().rowCells(DefinitionRows::Active))
    {
    }

    void putBack(DefinitionTable& table) const
    {
        vkLockWhileDrawing = lock;
        if (vkBatchMode != batch)
            vkSetBatchMode(batch);
        state.SelectionPath = path;
        state.SelectionDepth = depth;
        state.ActivationMode = mode;
        state.TablePlacementRunning = tablePlacement;
        // Not into a table the command loaded in place of the one it found.
        if (table.rowCount() > DefinitionRows::Active &&
            table.grid().colCount() == workingRow.size())
            table.grid().setRowCells(DefinitionRows::Active, workingRow);
    }

    DefinitionState& state;
    bool lock;
    bool batch;
    decltype(DefinitionState::SelectionPath) path;
    int depth;
    int mode;
    bool tablePlacement;
    QStringList workingRow;
};

// What ended the command, as the person reads it; the program's own words stay in the log.
QString boundaryReason(const std::exception& error)
{
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("brak pamięci");
    if (dynamic_cast<const platform::AutomationError*>(&error))
        return QStringLiteral("program CAD odrzucił wywołanie");
    if (dynamic_cast<const std::invalid_argument*>(&error) ||
        dynamic_cast<const std::domain_error*>(&error))
        return QStringLiteral("niedozwolona wartość");
    if (dynamic_cast<const std::out_of_range*>(&error) ||
        dynamic_cast<const std::length_error*>(&error))
        return QStringLiteral("wartość poza zakresem");
    return QStringLiteral("błąd wewnętrzny programu");
}

void tellEnded(ActivationHost& host, const QString& reason)
{
    host.EndCadInteraction(false);
    DialogService::current().showMessage(MessageRequest(
        QStringLiteral("Polecenie przerwano: %1.\nPrzywrócono stan kreślenia sprzed polecenia.")
            .arg(reason),
        MsgDlgType::Error, mbOK));
}

// Commands run inside commands (an activation inside a menu command, each of a walk's
// activations): each puts its own state back, so that its caller can tidy up after it, but
// the person is told once, when the outermost command ends. A command that a command inside it
// ended is put back too when it ends, since it may have set the state up for it (the mode of
// "Zmień cechy elementu", the selection path of "Wykonaj"); not so a command the person started
// while this one waited in another event loop (for the CAD): that one is not part of this one.
struct BoundaryFrame
{
    int loopLevel = 0;
    bool endedInside = false;
};
std::vector<BoundaryFrame*> g_boundaryFrames;
QString g_endedReason;

class BoundaryFrameScope
{
public:
    explicit BoundaryFrameScope(BoundaryFrame& frame) { g_boundaryFrames.push_back(&frame); }
    ~BoundaryFrameScope() { g_boundaryFrames.pop_back(); }
    BoundaryFrameScope(const BoundaryFrameScope&) = delete;
    BoundaryFrameScope& operator=(const BoundaryFrameScope&) = delete;
};

// The commands of the same event loop that called the one ended.
void markBoundaryCallersEnded(int loopLevel)
{
    for (auto it = g_boundaryFrames.rbegin();
         it != g_boundaryFrames.rend() && (*it)->loopLevel == loopLevel; ++it)
        (*it)->endedInside = true;
}

} // namespace

bool RunAtCommandBoundary(DefinitionTable& table, ActivationHost& host,
                          const std::function<void()>& command)
{
    const DrawingStateBefore before(table);
    BoundaryFrame frame{QThread::currentThread()->loopLevel()};
    QString reason;
    {
        const BoundaryFrameScope scope(frame);
        try {
            command();
        } catch (const std::exception& error) {
            DebugLog(QStringLiteral("Polecenie przerwane wyjątkiem: ") +
                     QString::fromUtf8(error.what()));
            reason = boundaryReason(error);
        } catch (...) {
            DebugLog(QStringLiteral("Polecenie przerwane nieznanym wyjątkiem"));
            reason = QStringLiteral("nieznany błąd");
        }
    }
    if (!reason.isEmpty()) {
        markBoundaryCallersEnded(frame.loopLevel);
        if (g_endedReason.isEmpty())
            g_endedReason = reason;
    }
    if (!reason.isEmpty() || frame.endedInside)
        before.putBack(table);
    if (g_boundaryFrames.empty() && !g_endedReason.isEmpty()) {
        const QString told = std::exchange(g_endedReason, QString());
        tellEnded(host, told);
    }
    return reason.isEmpty();
}
