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
    QString LastPickedHandle;
    // "Kropka jako separator dziesiętny" of the main window; a comma when nobody says.
    std::function<bool()> decimalSeparatorDot;
    // "Inteligentne wypełnienia": outline fills keep off texts and cells; off when nobody says.
    std::function<bool()> intelligentFills;
    // The check box beside the text-move button: the leader in the active symbology (on) or
    // in the moved text's (off, also when nobody says).
    std::function<bool()> leaderActiveSymbology;
    // The program steps aside for the CAD and comes back (BeginCadInteraction(False) and
    // EndCadInteraction(False) of the main window); nothing when nobody says.
    std::function<void()> beginCadInteraction;
    std::function<void()> endCadInteraction;

    // Numbers of the texts the tools draw, with the person's decimal separator.
    QString FormatNumber(int decimals, double value) const;
};

// The program out of the CAD's way for a scope.
class ToolCadInteraction
{
public:
    explicit ToolCadInteraction(const ToolContext& context);
    ~ToolCadInteraction();
    ToolCadInteraction(const ToolCadInteraction&) = delete;
    ToolCadInteraction& operator=(const ToolCadInteraction&) = delete;

private:
    const ToolContext& m_context;
};
