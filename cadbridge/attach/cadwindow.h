#pragma once

class QWidget;

// Brings the CAD's main window to the front (shown again when it was hidden), before the user
// works in the CAD. Kinds without a known window are left alone.
void vkActivateCadWindow();

// The program's main window: renamed while the CAD's window is searched by its title, so that
// the search does not find it, and raised again where the CAD took the front. Null when there
// is none.
QWidget* vkProgramMainWindow();
