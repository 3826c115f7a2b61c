#include "exchange/gml/gmlidset.h"

#include <QHashFunctions>

#include <algorithm>
#include <cstring>

namespace {

std::uint64_t hashOf(const QByteArray& utf8)
{
    // 0 marks an empty slot.
    return std::uint64_t(qHash(utf8, 0x9e3779b9u)) | 1u;
}

// Filled one after another and never moved: the ids take no more than they are, however many.
constexpr qsizetype kBlock = 1 << 20;

} // namespace

const char* GmlIdSet::textOf(const Slot& slot) const
{
    return m_blocks[slot.block].constData() + slot.start;
}

std::size_t GmlIdSet::find(std::uint64_t hash, const QByteArray& utf8) const
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.hash == 0)
            return i;
        if (slot.hash == hash && slot.size == utf8.size() &&
            std::memcmp(textOf(slot), utf8.constData(), std::size_t(utf8.size())) == 0)
            return i;
    }
}

bool GmlIdSet::contains(QStringView id) const
{
    if (m_slots.empty())
        return false;
    const QByteArray utf8 = id.toUtf8();
    return m_slots[find(hashOf(utf8), utf8)].hash != 0;
}

void GmlIdSet::insert(QStringView id)
{
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    const QByteArray utf8 = id.toUtf8();
    const std::uint64_t hash = hashOf(utf8);
    Slot& slot = m_slots[find(hash, utf8)];
    if (slot.hash != 0)
        return;
    if (m_blocks.empty() || m_blocks.back().size() + utf8.size() > m_blocks.back().capacity()) {
        m_blocks.emplace_back();
        m_blocks.back().reserve(std::max(kBlock, utf8.size()));
    }
    QByteArray& block = m_blocks.back();
    slot = {hash, std::uint32_t(m_blocks.size() - 1), std::uint32_t(block.size()), utf8.size()};
    block.append(utf8);
    ++m_count;
}

void GmlIdSet::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    const std::size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.hash == 0)
            continue;
        std::size_t i = std::size_t(s.hash) & mask;
        while (m_slots[i].hash != 0)
            i = (i + 1) & mask;
        m_slots[i] = s;
    }
}
