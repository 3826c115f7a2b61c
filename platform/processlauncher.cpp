/*
 * Starts programs through QProcess, unless setInstance has put another launcher in front.
 */
#include "platform/processlauncher.h"

#include <QProcess>

namespace platform {
namespace {

class DetachedLauncher final : public ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override
    {
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

// Not owned, so it must outlive its use here: set nullptr before destroying it, or instance()
// returns a dangling reference.
ProcessLauncher* g_replacement = nullptr;

} // namespace

ProcessLauncher& ProcessLauncher::instance()
{
    static DetachedLauncher real;
    return g_replacement ? *g_replacement : real;
}

void ProcessLauncher::setInstance(ProcessLauncher* launcher)
{
    g_replacement = launcher;
}

} // namespace platform
