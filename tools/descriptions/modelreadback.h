#pragma once

#include "platform/autovalue.h"

// What the description commands read back from the CAD, on the caller's link.

// Whether the CAD lets the program read back what it drew: the AutoCAD and IntelliCAD
// families and MicroStation from V8, with automation.
bool DescriptionReadsBack();
// The number of elements of the model where the CAD tells it; 0 elsewhere.
int ModelElementCount();
// The element of the model by its position counted from 0.
platform::AutoValue ModelElementAt(int index);
// The newest element of the model, after the pause GstarCAD 2010 needs to show it; empty when
// none can be read.
platform::AutoValue NewestModelElement();
// GstarCAD 2010 shows a new element only after a while.
void PauseForNewElement();
