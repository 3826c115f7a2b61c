// User commands of definitions: any command text ends, with no CAD attached; a command whose
// brackets expand leaves no "[" behind.
#include "common/ovgridmodel.h"
#include "common/scripteddialogservice.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/usercommands.h"
#include "support/fuzzinput.h"
#include "tests/definitions/recordingtools.h"

namespace {

class QuietHost : public ActivationHost
{
public:
    void SetStatusText(const QString&) override {}
    void BeginCadInteraction(bool) override {}
    void EndCadInteraction(bool) override {}
    bool TechnicalInstructionOpen() const override { return false; }
    void ShowTechnicalInstruction(const QString&) override {}
    bool AskYesNo(const QString&) override { return false; }
    QString ChooseText(const QStringList&) override { return QString(); }
    QString CreateDrawingFromSeed() override { return QString(); }
    void EmbedLineStyles() override {}
    bool CloseOutline(const platform::AutoValue&) override { return false; }
    void AddFileHistory(const QString&) override {}
    QStringList ListReferenceFiles(const QString&) override { return {}; }
    void CheckCadLibraries() override {}
    void RunUserCommand(const QString&, int) override {}
    void ShowAttributes(const QString&, const QString&) override {}
    QString GetAttributeString() const override { return QString(); }
    void ClearAttributes() override {}
    void EnableAttributeButtons(bool, bool) override {}
    void ShowAttributeWindow(bool) override {}
};

} // namespace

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
