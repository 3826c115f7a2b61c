#pragma once

#include <QString>
#include <QStringList>

// MicroStation V8's two ways of merging a prepared DXF (see dxfmerge.h); 1 merged, 0 not.

// The bridge's VBA macro RasterProc.MergePreparedDxf, told what to do by a request file and
// answering by a completion file and a file of the new elements' handles.
int vkMergeDxfByVbaMacro(const QString& fileName, bool wantHandles, QStringList& handles);

// Through automation: the DXF opened for the program, its elements copied into the active
// model (the cells it places defined first from the design file or the attached cell library,
// points made lines of no length, "#MASK#" texts masked).
int vkMergeDxfInProcess(const QString& fileName, bool wantHandles, QStringList& handles);
