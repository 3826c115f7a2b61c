#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The command-line switches with which one program hands its CAD connection to another:
//   "/cad:<kind>"      use that CAD kind (decimal), allowed or not
//   "/cadddde"         no COM automation         } only together with "/cad:", and they hold
//   "/cadnoprefervba"  VBA macros not preferred  } against every later reload of the settings
//   "/cadnousevba"     no VBA macros             }
//   "/vksvr:<i>"       kind, sub-version and application from entry i of the bridge server
// Case does not matter.

// The switches that describe the current link: "/cad:12 /cadddde ...".
QString vkCadSwitches();
// Starts another program with the CAD handed over: through the bridge server when the link came
// from it, else by the switches. Nothing happens when the program does not exist.
void vkRunProgramWithCad(const QString& exeFile, const QString& parameters);

// Applies this program's switches, before its first initialisation; the arguments come without
// the program's name. The first "/cad:" or "/vksvr:" counts, and only arguments of more than five
// characters.
void vkApplyCadCommandLine(const QStringList& arguments);
void vkApplyCadCommandLine(); // the program's own arguments
// The kind that the counting "/cad:" switch names, without applying it: CadKind::None when it
// names no kind, nothing when no "/cad:" switch counts (none, or "/vksvr:" first).
std::optional<int> vkCommandLineCadKind(const QStringList& arguments);
