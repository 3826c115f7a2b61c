#pragma once

#include <QString>
#include <QStringList>

// Runs a script of the test folders with a python3 that has ezdxf. Empty when there is none
// (the caller skips); otherwise the python path.
QString pythonWithEzdxf();
// Runs the script, named by its path below tests/ ("cadhost/ezdxf_audit.py"); returns its
// exit code and puts its output into output.
int runOracle(const QString& script, const QStringList& arguments, QString* output);
