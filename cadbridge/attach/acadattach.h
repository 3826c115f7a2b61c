#pragma once

// The first attachment of an AutoCAD-family CAD, once its kind is known: the link (the other
// technology once more in Auto mode when it fails), then what the program says of itself sets
// the program name, sub-version, cancel prefix, command route and VBA project. True when the
// link was opened here (the caller closes it).

bool vkAttachAcad(); // kind 12: AutoCAD, BricsCAD, ZwCAD+
bool vkAttachIcad(); // kind 21: the IntelliCAD family
