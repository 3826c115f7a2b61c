#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class ActivationHost;
class DefinitionTable;
class UserCommandTools;
struct ActivationOptions;
struct DefinitionState;

// The per-scale brackets of a user command: each "[v1;v2;...]" becomes the variant of the
// scale index, and a variant written with a decimal comma (millimetres of the map) the number
// times GlobalRescale x MapScale / 1000 with 4 decimals. Nothing when a "[" has no "]" after it.
std::optional<QString> ExpandScaleBrackets(const QString& command, const DefinitionState& state);

// The number of a keyword's arguments: one argument read with "." as it stands, or with a
// decimal comma in map millimetres; two arguments (split at the decimal comma) as A.B in map
// millimetres. Nothing for other counts or texts that are no number.
std::optional<double> ReadCommandNumber(const QStringList& args, const DefinitionState& state);

// A definition's "komenda użytkownika": a MicroStation key-in as it stands, or, starting with
// "$", a list of segments: raw CAD commands for one CAD family ("USTN(", "CAD(", "ACAD(",
// "ICAD("), or keywords that start the program's drafting commands. Keywords that draw the
// element themselves set the state's UserCommandHandled.
class UserCommands
{
public:
    UserCommands(DefinitionTable& table, const ActivationOptions& options, ActivationHost& host,
                 UserCommandTools& tools);

    void RunUserCommand(const QString& command, int row);

    // The last hachure spacing typed for "SKARPAU(?)".
    const QString& slopeSpacingText() const { return SlopeSpacingText; }

private:
    void runSegment(const QString& segment, int row);
    bool runPlatformSegment(const QString& segment);
    bool runNamedKeyword(const QString& name, QStringList args, int row);
    bool runParenthesisedKeyword(const QString& segment);
    bool runWholeSegment(const QString& segment);
    int fieldNum(int row) const;
    int boundedDecimals(const char* keyword, int decimals);
    void handled(int result);
    void adoptOn(int result);

    DefinitionTable& m_table;
    DefinitionState& m_state;
    const ActivationOptions& m_options;
    ActivationHost& m_host;
    UserCommandTools& m_tools;
    QString SlopeSpacingText; // kept from one "SKARPAU(?)" to the next
};
