#pragma once

#include "platform/autovalue.h"

#include <QString>

// The user's selection in an AutoCAD-family CAD, on the caller's link (the caller opens it).

// The program's own selection set in the drawing.
inline const QString kSelectionSetName = QStringLiteral("ovra");

// A selection set holding the user's selection and its size: the previous selection, or on
// BricsCAD and the IntelliCAD family what the user selects now (Ares: its active selection).
// True when the set holds entities. The set stays in the drawing until released.
bool vkGetSelectionSet(platform::AutoValue& selectionSet, int& count);

// Clears (except on AutoCAD) and deletes the set; errors are ignored.
void vkReleaseSelectionSet(const platform::AutoValue& selectionSet);

// The selected entities as an array (0 to n - 1); the integer 0, not an empty array, when
// nothing is selected or the selection cannot be read. The set is released.
platform::AutoValue vkGetSelectedEntities();
