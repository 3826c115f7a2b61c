#pragma once

#include "common/scopedservice.h"

#include <QStringList>

#include <optional>

// The handles of the whole active drawing in drawing order, as the merge of a prepared DXF
// reads them back after the merge: each entity's handle, after a block reference the handles
// of its attributes that hold a text. The drawing model puts its reading of the drawing in
// place (ScopedDrawingHandles); until it does, the bridge walks model space through automation.
// Nothing when the drawing cannot be read.
class DrawingHandles
{
public:
    virtual ~DrawingHandles() = default;
    virtual std::optional<QStringList> read() = 0;

    static DrawingHandles& current();
};

using ScopedDrawingHandles = ScopedService<DrawingHandles>;
