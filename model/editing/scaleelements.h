#pragma once

// Scales the selected elements, each about its own origin (insertion point, centre): `kind` 0
// any element with an origin (on MicroStation only those without a vertex list), 1 texts, 2
// symbols, 3 both. MicroStation V7 and V8 scale by a macro, by the factor made the active
// scale; a factor of 0 or less there scales by the active scale the CAD has. The AutoCAD family
// scales through automation and refuses a factor of 0 or less. A factor that is not a finite
// number is refused everywhere. 1 done (on MicroStation: the macro sent), 0 refused or failed,
// -100 on other kinds and on CONNECT, which runs no macros.
int ScaleElements(int kind, double factor);
