#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <optional>

// A record of an AutoCAD-family table (Layers, Linetypes, TextStyles, Blocks) by name: asked as
// a text and, when that call raises, as an OLE wide string. Nothing when the call raises both
// times or the record's Name reads empty (the table has no such record).
std::optional<platform::AutoValue> vkFindTableRecord(const platform::AutoValue& table,
                                                     const QString& name);

// After an active layer or linetype was assigned: the application's Update, so that the CAD
// shows it, except on ZwCAD and GstarCAD. Errors are ignored.
void vkUpdateAfterActiveRecord();
