#pragma once

#include "common/ovgridmodel.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitiontable.h"
#include "definitions/drawingengine.h"
#include "definitions/definitionstate.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/definitions/definitionfixture.h"

#include <QStringList>

#include <functional>

// The main window as the engine sees it: what it was asked, and the answers a test scripts.
class FakeActivationHost : public ActivationHost
{
public:
    void SetStatusText(const QString& text) override { statuses.append(text); }
    void BeginCadInteraction(bool activateCad) override { interactions.append(activateCad ? "begin+cad" : "begin"); }
    void EndCadInteraction(bool focus) override { interactions.append(focus ? "end+focus" : "end"); }
    bool TechnicalInstructionOpen() const override { return false; }
    void ShowTechnicalInstruction(const QString&) override {}
    bool AskYesNo(const QString& question) override
    {
        questions.append(question);
        return answerYes;
    }
    QString ChooseText(const QStringList& values) override
    {
        offeredTexts.append(values);
        return chosenText;
    }
    QString CreateDrawingFromSeed() override { return seed; }
    void EmbedLineStyles() override { ++embedded; }
    void AddFileHistory(const QString& fileName) override { fileHistory.append(fileName); }
    QStringList ListReferenceFiles(const QString&) override { return referenceFiles; }
    void CheckCadLibraries() override { ++libraryChecks; }
    bool CloseOutline(const platform::AutoValue& element) override
    {
        ++outlinesOffered;
        return onCloseOutline ? onCloseOutline(element) : false;
    }
    void RunUserCommand(const QString& command, int row) override
    {
        userCommands.append(command + QStringLiteral(" @") + QString::number(row));
        if (onUserCommand)
            onUserCommand(command);
    }
    void ShowAttributes(const QString& spec, const QString& values) override
    {
        attributeCalls.append("show " + spec + " | " + values);
        attributes = values;
    }
    QString GetAttributeString() const override { return attributes; }
    void ClearAttributes() override { attributeCalls.append("clear"); }
    void EnableAttributeButtons(bool save, bool placeMore) override
    {
        attributeCalls.append(QStringLiteral("buttons %1 %2").arg(save).arg(placeMore));
    }
    void ShowAttributeWindow(bool topmost) override { attributeCalls.append(topmost ? "window topmost" : "window"); }

    QStringList statuses, interactions, questions, userCommands, attributeCalls, fileHistory,
        referenceFiles;
    int libraryChecks = 0;
    QList<QStringList> offeredTexts;
    bool answerYes = false;
    QString chosenText, seed, attributes;
    int embedded = 0;
    int outlinesOffered = 0;
    std::function<void(const QString&)> onUserCommand;
    std::function<bool(const platform::AutoValue&)> onCloseOutline;
};

// A definition table, the engine over it and the embedded CAD in the personality a test attaches.
class EngineTest : public SymbologyTest
{
protected:
    // Header cells "t    " + title; row 1 the working row; `rows` from the root row on.
    void setTable(const QStringList& titles, const QList<QStringList>& rows);
    // The definitions of every element kind (see the .cpp).
    void setKindsTable();
    int rowOf(const QString& opis) const;
    // The row activated along its parents, as the catalogue picks it.
    void activate(const QString& opis, int mode);
    // The CAD in a personality with the symbols: blocks of the drawing in the AutoCAD family
    // (with the bridge's text tool), cells of the library vkCellLibrary names in MicroStation;
    // the placed elements are caught.
    void attachWithSymbols(bool microStation, const QStringList& symbols);
    // A drawing of the symbols (circles) under the sandbox: a cell library or a block file.
    QString writeSymbolFile(const QString& relativePath, const QStringList& symbols) const;

    TOvGridModel grid;
    DefinitionState state;
    DefinitionTable table{grid, state};
    TestOptions definitionOptions;
    ActivationOptions options;
    FakeActivationHost host;
    DrawingEngine engine{table, definitionOptions, options, host};
};
