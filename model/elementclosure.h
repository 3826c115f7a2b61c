#pragma once

#include "platform/autovalue.h"

// The closure state of a drawn element: above 0 closed (1 a closed outline, 2 closed by its
// flag, 3 a closed curve such as a circle or ellipse), -1 an open linear element that can be
// closed, 0 neither (not linear, or undecided). MicroStation answers from the element's kind;
// the AutoCAD family from its vertices and closed flag. Works on the caller's link; automation
// errors are the caller's to catch.
int GetElementClosure(const platform::AutoValue& element);
