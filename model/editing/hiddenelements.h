#pragma once

// Makes every entity of the AutoCAD-family model space visible again; entities that refuse are
// passed over. Cannot be undone in the CAD: the menu asks first. 1 done, 0 no automation
// link, -100 on other kinds.
int ShowHiddenElements();
