#pragma once

#include "common/planepoint.h"
#include "tools/shared/drawtally.h"

#include <QString>

#include <functional>

// The strokes of a fill (a slope's hachure, a ditch's marks, stair steps) drawn in one batch
// and, with the option "Grupuj wypełnienia" (vkGroupFills), collected into one group named
// for the fill ("Skarpa", "Row", ...). The batch and the group end with the object.
class FillBatch
{
public:
    // `settle` runs after batch mode and after the group began (a CAD that needs a moment).
    explicit FillBatch(QString groupName, const std::function<void()>& settle = {});
    ~FillBatch();
    FillBatch(const FillBatch&) = delete;
    FillBatch& operator=(const FillBatch&) = delete;

    void line(const PointXYZ& from, const PointXYZ& to);
    // 1 when a stroke was drawn.
    int result() const { return m_tally.result(); }

private:
    QString m_groupName;
    bool m_grouped;
    DrawTally m_tally;
};
