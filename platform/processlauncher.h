#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts other programs. The program's own code never starts a process directly, so that tests
// can put a recorder in place of the real launcher.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;

    // Starts the program detached from this one; true when it started.
    virtual bool start(const QString& program, const QStringList& arguments,
                       const QString& workingFolder) = 0;

    static ProcessLauncher& instance();
    // Puts a launcher in place of the real one (not owned); nullptr puts the real one back.
    static void setInstance(ProcessLauncher* launcher);
};

} // namespace platform
