#pragma once

#include "definitions/conversion/conversiontarget.h"
#include "definitions/conversion/sourcedescription.h"

// The conversion by MicroStation's own tools over automation (V8 and later): the "selectby"
// selection, then the change tools or the cell replacement on the selected elements.
ConversionResult RunUstnConversionTools(const SourceDescription& source, const ConversionTarget& target);
