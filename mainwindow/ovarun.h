#pragma once

// The entry for a host that loads the program as a library: a main window owned by the
// application, shown non-modally; it deletes itself when closed.
void ovaRun();
