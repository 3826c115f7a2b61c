#pragma once

#include <QString>

#include <functional>

// What the drafting tools share for the whole run: the status line for their short reports,
// and the handle of the first line the last line-picking tool (slope, ditch, retaining wall)
// asked for. The user command gives that line the definition's attributes and links the line
// picked last to it; the handle keeps its value until the next such pick.
struct ToolContext
{
    std::function<void(const QString&)> status;
    QString ToolFirstLineHandle;
    // "Kropka jako separator dziesiętny" of the main window; a comma when nobody says.
    std::function<bool()> decimalSeparatorDot;

    // Numbers of the texts the tools draw, with the person's decimal separator.
    QString FormatNumber(int decimals, double value) const;
};
