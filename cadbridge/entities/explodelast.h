#pragma once

// Explodes the newest entity of the AutoCAD-family model space: through automation (the
// exploded block reference deleted), else by the command "_EXPLODE" "_L". Works on the caller's
// link.
void vkExplodeLastEntity();
