#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// ezdxf (Debian's python3-ezdxf under /usr/bin/python3) running a script of bench/, timed as a
// whole process beside the program's own code in the same run. Nothing when python3 or ezdxf
// is missing or the script fails.
std::optional<double> EzdxfSeconds(const QString& script, const QStringList& arguments);
