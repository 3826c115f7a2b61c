#pragma once

#include <QString>

class SpecialDefinitions;
struct ToolContext;

// Front measures: from "Wskaż punkt początkowy" on, every "Wskaż kolejny punkt" writes the
// length of the side just clicked at its midpoint, along it, in the text definition's
// symbology; with a symbol id (an angle suffix allowed) its symbol stands at both ends of each
// side, turned along it. |decimals| places, between two "-" when negative. A click on the point
// before is passed over. "_" means no id. 1 when a side was written, else 0.
int DrawFrontMeasures(const ToolContext& context, SpecialDefinitions& definitions,
                      const QString& textId, const QString& symbolId, int decimals);
