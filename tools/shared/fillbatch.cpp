/*
 * Ties batch mode and the optional group to the object's lifetime and tallies the strokes drawn in
 * between.
 */
#include "tools/shared/fillbatch.h"

#include "cadbridge/entities/grouping.h"
#include "cadbridge/state/batchmode.h"
#include "tools/shared/toolline.h"

FillBatch::FillBatch(QString groupName, const std::function<void()>& settle)
    : m_groupName(std::move(groupName))
    , m_grouped(vkGroupFills)
{
    vkSetBatchMode(true);
    if (settle)
        settle();
    if (m_grouped)
        vkBeginEntityGroup();
    if (settle)
        settle();
}

FillBatch::~FillBatch()
{
    // Uses the option as it stood at construction, so an end always matches a begin; the group
    // closes before batch mode does.
    if (m_grouped)
        vkEndEntityGroup(QStringLiteral("*"), m_groupName);
    vkSetBatchMode(false);
}

void FillBatch::line(const PointXYZ& from, const PointXYZ& to)
{
    m_tally.count(DrawToolLine(from, to));
}
