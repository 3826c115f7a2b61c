#pragma once

#include "platform/autovalue.h"

#include <QString>

// The handle text of an element object: MicroStation V8 and later over automation its element
// ID as the application writes it, the AutoCAD family its Handle. Empty for other kinds,
// without automation and when the element cannot be asked. Works on the caller's link.
QString vkHandleFromElement(const platform::AutoValue& element);
