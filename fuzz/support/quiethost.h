// The main window as the drawing engine and the user commands see it, saying nothing: its
// questions are answered no, its windows stay shut. A harness that runs the engine hands the
// user commands on and keeps what the status line was told.
#pragma once

#include "definitions/activationhost.h"

#include <QStringList>

#include <functional>

namespace fuzzing {

class QuietHost : public ActivationHost
{
public:
    void SetStatusText(const QString& text) override { statuses.append(text); }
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
    void RunUserCommand(const QString& command, int row) override
    {
        if (onUserCommand)
            onUserCommand(command, row);
    }
    void ShowAttributes(const QString&, const QString&) override {}
    QString GetAttributeString() const override { return QString(); }
    void ClearAttributes() override {}
    void EnableAttributeButtons(bool, bool) override {}
    void ShowAttributeWindow(bool) override {}

    std::function<void(const QString&, int)> onUserCommand;
    QStringList statuses;
};

} // namespace fuzzing
