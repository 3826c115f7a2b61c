#pragma once

#include <QString>
#include <QStringList>

// Runs a PROJ program (cs2cs, cct, proj, invproj) fed one line of input a point and returns
// what it printed; empty when it is not installed, does not start or fails.
QString RunProjProgram(const QString& program, const QStringList& arguments, const QStringList& lines);
