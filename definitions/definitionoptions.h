#pragma once

#include <QString>

// The main window's option controls that the catalogue, the definition walk and the layer
// naming read. The main window answers from its controls.
class DefinitionOptions
{
public:
    virtual ~DefinitionOptions() = default;

    // "Ukryj elementy niezdefiniowane dla danej skali" (on by default)
    virtual bool HideUndefinedDefs() const = 0;
    // "Automatycznie uaktywniaj pierwszy element" (off by default); the walk switches it off
    // while it runs.
    virtual bool AutoFirstElm() const = 0;
    virtual void SetAutoFirstElm(bool on) = 0;
    // The tab "Kreślenie" is hidden while the definitions are walked.
    virtual void SetDrawingTabVisible(bool visible) = 0;

    // The caption scheme of the element history, default "$KTG - $OBJ - $ELM"
    virtual QString HistoryScheme() const = 0;

    // "Twórz warstwy wg schematu:" scheme, default "$KTG - $ELM"
    virtual QString LayerNameScheme() const = 0;
    // "Usuń spacje z nazwy tworzonej warstwy" and "Usuń polskie znaki z nazwy tworzonej
    // warstwy", for MicroStation and for the AutoCAD family.
    virtual bool LevelDelSpaces() const = 0;
    virtual bool LevelDelDia() const = 0;
    virtual bool AcLevelDelSpaces() const = 0;
    virtual bool AcLevelDelDia() const = 0;
};
