#pragma once

#include "definitions/conversion/conversiontarget.h"
#include "definitions/conversion/sourcedescription.h"
#include "definitions/conversion/targetpath.h"

#include <QString>

class DefinitionOptions;
class DefinitionTable;
class DrawingEngine;

// Converts the drawing elements that match a source description to a target definition: the
// target named by its path is activated (symbology only) and the connected CAD's half of the
// conversion runs: MicroStation (kinds 1, 2) or the AutoCAD and IntelliCAD families (12, 21);
// other kinds convert nothing. The target's activation changes the selection path and the
// working row, as a pick in the catalogue would.
class ElementConversion
{
public:
    ElementConversion(DefinitionTable& table, const DefinitionOptions& options, DrawingEngine& engine);

    // An empty target: the caller has activated the target already. The script file gets the
    // AutoCAD family's texts appended, when given.
    ConversionResult ConvertElementsBySchema(const QString& target, const QString& source,
                                             const QString& scriptFile);
    // The same with the description read already: its values may hold what the text form
    // would split at (a layer name with ";").
    ConversionResult ConvertElementsBySchema(const QString& target, const SourceDescription& description,
                                             const QString& scriptFile);

    TargetResolver& resolver() { return m_resolver; }

private:
    ConversionTarget activeTarget() const;

    DefinitionTable& m_table;
    const DefinitionOptions& m_options;
    DrawingEngine& m_engine;
    TargetResolver m_resolver;
};
