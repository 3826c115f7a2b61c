#pragma once

// Sets vkIndexBase, the base of the CAD's automation collection indexes: 0, or 1 for the
// IntelliCAD programs (GstarCAD aside) whose model space has no item 0.
void vkDetectModelSpaceIndexBase();
