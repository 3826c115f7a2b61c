#pragma once

#include "platform/autovalue.h"

#include <QString>

// A label tied to the symbol it describes. The text gets the extended data "LINK=" + the
// block's handle; MicroStation keeps it so (result 1). In the AutoCAD family a block whose
// attribute has that tag takes the text's layer, colour, height, rotation, string,
// alignment, style, width factor, oblique angle and points into it and the text is deleted
// (result 1); otherwise 0. On the caller's link; failures give 0.
int AttachTextToBlockAttribute(const QString& tag, const platform::AutoValue& block,
                               const platform::AutoValue& text);
