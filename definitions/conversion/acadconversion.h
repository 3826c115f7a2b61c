#pragma once

#include "definitions/conversion/conversiontarget.h"
#include "definitions/conversion/sourcedescription.h"

#include <QString>
#include <QStringList>

// The AutoCAD-family half of a conversion (kinds 12 and 21): AutoLISP texts that select the
// matching entities into the LISP variable ss, bring texts to the target's height, redirect
// inserts to the target's block, and give the selection the target's layer, line type, colour
// and line weight with "_.change". Names from the description go into the texts as LISP
// strings, wildcard characters taken literally where ssget reads them as patterns.
class AcadConversion
{
public:
    AcadConversion(const SourceDescription& source, const ConversionTarget& target);

    // Each text evaluated in turn and, with a script file, appended to it; a text the CAD does
    // not take, or elements the change left as they were, fail the result; the others still run.
    ConversionResult Run(const QString& scriptFile);

    // The texts in the order they are sent (the block text needs the CAD: see Run).
    QString SelectionText() const;
    QString TextHeightText() const;   // empty unless texts are converted to a height
    QString BlockText(const QString& block) const;
    QString FinalText() const;
    // What the CAD answers for the number of elements of the LISP selection `selection` that do
    // not carry the target's layer, line type, colour and weight after the change.
    QString UnchangedCountExpression(const QString& selection) const;

private:
    QString filter() const;
    QString textFilter() const;
    QString effectiveKind() const; // "TextL" counts as "Text", "Symbol" as "BlockReference"
    QString heightText() const;
    QString presentBlock() const; // the block the inserts go to; empty when there is none
    // The CAD takes line weights as hundredths of a millimetre (older IntelliCAD and progeCAD).
    static bool hundredthsOfWeight();

    const SourceDescription m_source;
    const ConversionTarget m_target;
};
