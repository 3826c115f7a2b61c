#include "definitions/conversion/ustntools.h"

ConversionResult RunUstnConversionTools(const SourceDescription&, const ConversionTarget&)
{
    return ConversionResult::failed(QStringLiteral("automatyzacja MicroStation"));
}
