#pragma once

#include <QString>

class ActivationHost;
class PointTables;
class QWidget;
struct LabelOptions;

// What the description commands ask of the main window.
class DescriptionHost
{
public:
    virtual ~DescriptionHost() = default;

    virtual ActivationHost& activationHost() = 0;
    // The catalogue finds the definition that would have drawn the element the user picks:
    // 1 found (the working row and the selection path hold it), 2 none, 0 or less nothing
    // picked.
    virtual int IdentifyPickedElement(const QString& prompt) = 0;
    // The catalogue shows the selection path.
    virtual void SelectPath() = 0;
    virtual const PointTables& pointTables() const = 0;
    // The options of the labels as their controls stand now.
    virtual const LabelOptions& labelOptions() = 0;
    // 1 or 2: "Wer. 1" of the main window.
    virtual int BaseModelVersion() const = 0;
    virtual void FocusMainWindow() = 0;
    // The owner of the description dialogs; none in tests.
    virtual QWidget* dialogOwner() = 0;
};
