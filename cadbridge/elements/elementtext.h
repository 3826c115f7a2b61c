#pragma once

#include "platform/autovalue.h"

#include <QString>

// The text of a text element object: MicroStation V8 and the AutoCAD family with automation,
// on the caller's link.

// Empty when the element is no text or cannot be read.
QString vkGetElementText(const platform::AutoValue& element);

// Replaces the text and shows it: MicroStation rewrites and redraws the element; the AutoCAD
// family updates the entity (the IntelliCAD family through AutoLISP when its object refuses).
// Failures leave the element as it was.
void vkSetElementText(const platform::AutoValue& element, const QString& text);
