#pragma once

#include "common/planepoint.h"
#include "tools/shared/drawtally.h"

#include <QString>

// The strokes of a fill (a slope's hachure, a ditch's marks, stair steps) drawn in one batch
// and, with the option "Grupuj wypełnienia" (vkGroupFills), collected into one group named
// for the fill ("Skarpa", "Row", ...). The batch and the group end with the object.
class FillBatch
{
public:
    explicit FillBatch(QString groupName);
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
