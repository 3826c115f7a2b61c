#pragma once

#include <QString>
#include <QStringList>

// "--help" (or "-h", "/?") anywhere among the arguments: the program prints its switches
// instead of starting a CAD.
bool AsksForHelp(const QStringList& arguments);
// The switches, as the program takes them, in the language of its interface.
QString CommandLineHelpText();
