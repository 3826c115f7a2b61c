#pragma once

#include "common/dialogservice.h"

#include <QString>

#include <functional>

struct DefinitionState;
class QWidget;

// The attribute window as the main window drives it: the drawing engine fills it with the
// attributes of the element being drawn or picked, and takes the attribute string back for the
// element. The window lives from start-up to shutdown; the main window owns it.
class AttributeWindow
{
public:
    virtual ~AttributeWindow() = default;

    virtual void ShowAttributes(const QString& spec, const QString& values) = 0;
    virtual QString GetAttributeString() const = 0;
    virtual void ClearAttributes() = 0;
    // "Zaktualizuj atrybuty", and "Kreśl kolejne" with its arrow.
    virtual void EnableButtons(bool save, bool placeMore) = 0;
    virtual QWidget* widget() = 0;
};

// What the attribute window asks of the main window.
class AttributeWindowHost
{
public:
    virtual ~AttributeWindowHost() = default;

    // Activation mode, selection path, placement point and "Kreśl kolejne" of the drawing engine.
    virtual DefinitionState& definitionState() = 0;
    // The element selected in the catalogue activated again (the selection path at its depth).
    virtual void ActivateSelectedDefinition() = 0;
    // "Kreśl kolejne": the selected element once more with the window's attribute string.
    virtual void PlaceMore() = 0;
    virtual void BeginCadInteraction(bool activateCad) = 0;
    virtual void EndCadInteraction(bool focus) = 0;
    virtual int ShowMessageDlg(const QString& message, MsgDlgType type, MsgDlgButtons buttons, int helpContext) = 0;
    // Shows the element a link names in the CAD.
    virtual void ZoomToLinkedObject(const QString& handle) = 0;
    // The point-base program that reads point lists; false after its warning when it is missing.
    virtual bool CheckPointBaseProgram() = 0;
    // Reads a point list, calling back once per point (number, X, Y, height); the error text,
    // empty when the file was read.
    using PointCallback = std::function<void(const QString& number, double x, double y, double h)>;
    virtual QString LoadPointBase(const QString& fileName, const PointCallback& point) = 0;
    // 1 or 2: the base model of the regulations the attributes follow ("Wer. 1").
    virtual int BaseModelVersion() const = 0;
    // "Zawsze na wierzchu".
    virtual bool StayOnTop() const = 0;
};
