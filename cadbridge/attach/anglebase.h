#pragma once

// Sets vkAngleBaseText: the AutoCAD-family angle base (ANGBASE, turned by ANGDIR) in the CAD's
// angle units as typed at its prompts, 6 decimals; "0" when it cannot be read. Inserts typed
// with this rotation come out unrotated.
void vkReadAngleBase();
