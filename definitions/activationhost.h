#pragma once

#include "platform/autovalue.h"

#include <QString>
#include <QStringList>

// What the activation of a definition asks of the main window and its attribute window.
class ActivationHost
{
public:
    virtual ~ActivationHost() = default;

    virtual void SetStatusText(const QString& text) = 0;
    // Around work in the CAD window: the program steps back (and brings the CAD forward), then
    // comes back.
    virtual void BeginCadInteraction(bool activateCad) = 0;
    virtual void EndCadInteraction(bool focus) = 0;

    // The technical instruction follows the element while its window is open.
    virtual bool TechnicalInstructionOpen() const = 0;
    virtual void ShowTechnicalInstruction(const QString& code) = 0;

    // A question with Yes and No; true for Yes.
    virtual bool AskYesNo(const QString& question) = 0;
    // The window "Wstawianie tekstu" with the suggested values; the text chosen or typed.
    virtual QString ChooseText(const QStringList& values) = 0;
    // The configuration's prototype drawing; empty when there is none.
    virtual QString CreateDrawingFromSeed() = 0;
    virtual void EmbedLineStyles() = 0;

    // The design file switched to goes into the file history; the reference files its
    // configuration wants attached; the check of the CAD's libraries after a switch.
    virtual void AddFileHistory(const QString& fileName) = 0;
    virtual QStringList ListReferenceFiles(const QString& designFile) = 0;
    virtual void CheckCadLibraries() = 0;

    // The close-polyline window for an outline the user left open; true when the user closed
    // it (the window's element then stands for the placed one).
    virtual bool CloseOutline(const platform::AutoValue& element) = 0;

    // A definition's user command.
    virtual void RunUserCommand(const QString& command, int row) = 0;

    // The attribute window.
    virtual void ShowAttributes(const QString& spec, const QString& values) = 0;
    virtual QString GetAttributeString() const = 0;
    virtual void ClearAttributes() = 0;
    // "Zaktualizuj atrybuty", and "Kreśl kolejne" with its arrow.
    virtual void EnableAttributeButtons(bool save, bool placeMore) = 0;
    virtual void ShowAttributeWindow(bool topmost) = 0;
};
