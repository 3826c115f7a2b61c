#pragma once

// Makes the selected MicroStation texts and/or cells view-independent (turning with the view)
// or view-dependent again, by a V7 or V8 macro. Only the view-independence bit of each
// element's properties changes: its class, locks and the other bits stay. 1 the macro sent, 0
// refused, -100 on other kinds and on CONNECT.
int SetCellsViewIndependent(bool viewIndependent, bool texts, bool cells);
