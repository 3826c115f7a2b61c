/*
 * Stands in for the main window when the attribute window is tested alone. Requests are written as
 * short strings into one list in the order they come, so a test can compare the whole sequence,
 * while message texts go to a list of their own. Answers come from public fields and optional
 * callbacks set beforehand.
 */
#pragma once

#include "definitions/definitionstate.h"
#include "exchange/attributes/attributewindow.h"

#include <QStringList>

#include <functional>

// The main window as the attribute window sees it: what it was asked, and answers a test sets.
class FakeAttributeHost : public AttributeWindowHost
{
public:
    DefinitionState& definitionState() override { return state; }
    void ActivateSelectedDefinition() override
    {
        // The placement state is written down before the callback runs, so a callback that changes
        // it does not alter this entry.
        calls << QStringLiteral("activate %1 %2,%3,%4 %5")
                     .arg(state.ActivationMode)
                     .arg(state.PlacementPoint.X)
                     .arg(state.PlacementPoint.Y)
                     .arg(state.PlacementPoint.Z)
                     .arg(state.PlacementPointNumber);
        if (onActivate)
            onActivate();
    }
    void PlaceMore() override { calls << QStringLiteral("place more"); }
    void BeginCadInteraction(bool activateCad) override { calls << (activateCad ? "begin+cad" : "begin"); }
    void EndCadInteraction(bool focus) override { calls << (focus ? "end+focus" : "end"); }
    int ShowMessageDlg(const QString& message, MsgDlgType, MsgDlgButtons, int) override
    {
        messages << message;
        return mrOk;
    }
    void ZoomToLinkedObject(const QString& handle) override { calls << "zoom " + handle; }
    bool CheckPointBaseProgram() override { return pointBase; }
    QString LoadPointBase(const QString& fileName, const PointCallback& point) override
    {
        calls << "load points";
        // A test plays the point file here by calling the given callback; without one no points
        // arrive.
        if (onLoadPoints)
            onLoadPoints(fileName, point);
        return {};
    }
    int BaseModelVersion() const override { return version; }
    bool StayOnTop() const override { return false; }

    DefinitionState state;
    QStringList calls;
    QStringList messages;
    bool pointBase = true;
    int version = 2;
    std::function<void()> onActivate;
    std::function<void(const QString&, const PointCallback&)> onLoadPoints;
};
