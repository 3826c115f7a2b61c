/*
 * Answers each option with a constant, except for the flag autoFirst, which SetAutoFirstElm writes
 * and AutoFirstElm reads back.
 */
#pragma once

#include "definitions/definitionoptions.h"

// The main window's options as the benchmarks set them: the defaults of a configuration.
class BenchOptions : public DefinitionOptions
{
public:
    // Public, so a benchmark can also set it directly.
    bool autoFirst = false;
    bool HideUndefinedDefs() const override { return true; }
    bool AutoFirstElm() const override { return autoFirst; }
    void SetAutoFirstElm(bool on) override { autoFirst = on; }
    // Accepts the call and keeps nothing, so no later answer depends on it.
    void SetDrawingTabVisible(bool) override {}
    QString LayerNameScheme() const override { return QStringLiteral("$KTG - $ELM"); }
    QString HistoryScheme() const override { return QStringLiteral("$KTG - $OBJ - $ELM"); }
    bool LevelDelSpaces() const override { return false; }
    bool LevelDelDia() const override { return false; }
    bool AcLevelDelSpaces() const override { return false; }
    bool AcLevelDelDia() const override { return false; }
};
