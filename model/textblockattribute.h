#pragma once

#include "platform/autovalue.h"

#include <QString>

// A text drawn for a block's attribute becomes the attribute: the text is first linked to the
// block by "LINK=<block handle>" extended data (on MicroStation that is all). On the AutoCAD
// family the block's attribute with the tag takes the text's layer, colour, height, rotation,
// string, alignment, style, width factor, slant and position, the text is deleted and `text`
// names the attribute. False when the block has no attribute of that tag (the text stays,
// linked) or on other kinds. Works on the caller's link; automation errors end it with false.
bool AttachTextToBlockAttribute(const QString& tag, const platform::AutoValue& block,
                                platform::AutoValue& text);
