#pragma once

#include "definitions/conversion/conversiontarget.h"
#include "definitions/conversion/sourcedescription.h"

#include <QStringList>

// The MicroStation half of a conversion (kinds 1 and 2): the matching elements take the active
// level, colour, line style and weight, texts the active text height, and matching cells are
// re-symbolised or, when the target places a symbol, replaced by it at their origin and
// rotation. A generated BASIC macro scans the design file on V7, without automation and for
// numeric element types; otherwise the CAD's own selection and change tools run over
// automation. Texts from the description go into the macro as BASIC strings; a level is
// selected by its number.
class UstnConversion
{
public:
    UstnConversion(const SourceDescription& source, const ConversionTarget& target);
    ConversionResult Run();

    // The BASIC technique's macro; nothing (and the refused key) when a value cannot stand in
    // it.
    std::optional<QStringList> MacroLines(QString* refused) const;

private:
    bool replacing() const;
    bool basicTechnique() const;
    ConversionResult runMacro();
    ConversionResult runTools();
    QString kindCondition() const;
    QString angleLine() const;

    const SourceDescription m_source;
    const ConversionTarget m_target;
};
