// User commands of definitions: any command text ends, with no CAD attached; a command whose
// brackets expand leaves no "[" behind.
#include "common/ovgridmodel.h"
#include "common/scripteddialogservice.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/usercommands.h"
#include "support/fuzzinput.h"
#include "support/quiethost.h"
#include "tests/definitions/recordingtools.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace fuzzing;
    if (size == 0)
        return 0;
    ScriptedDialogService dialogs; // "?" questions are cancelled
    ScopedDialogService scoped(dialogs);
    TOvGridModel grid;
    DefinitionState state;
    state.ScaleIndex = 1 + data[0] % 4;
    DefinitionTable table(grid, state);
    ActivationOptions options;
    QuietHost host;
    RecordingTools tools;
    UserCommands commands(table, options, host, tools);

    const QString text = textOf(data + 1, size - 1);
    if (const std::optional<QString> expanded = ExpandScaleBrackets(text, state))
        check(!expanded->contains(u'['));
    commands.RunUserCommand(text, DefinitionRows::Active);
    return 0;
}
