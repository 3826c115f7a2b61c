#include "model/entitylookup.h"

#include "model/cadmodel.h"

CmEntity* FindEntityByHandle(const CmEntities& model, const QString& handle)
{
    for (const auto& member : model.EntList()) {
        if (member->Handle == handle)
            return member.get();
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get()))
            if (CmEntity* attribute = FindEntityByHandle(symbol->Attributes, handle))
                return attribute;
    }
    return nullptr;
}

QString GetTextByHandle(const CmEntities& model, const QString& handle)
{
    const auto* text = ExactlyAs<CmTextEntity>(FindEntityByHandle(model, handle));
    return text ? text->Text : QString();
}

namespace {

std::uint32_t hashOf(const QString& handle)
{
    const std::uint64_t h = std::uint64_t(qHash(QStringView(handle), 0)) * 0x9E3779B97F4A7C15ull;
    return std::uint32_t(h >> 32);
}

} // namespace

CmHandleIndex::CmHandleIndex(const CmEntities& model)
{
    m_entries.reserve(std::size_t(model.Count()));
    resize(std::size_t(model.Count()));
    add(model);
    for (std::size_t k = m_made > pendingDepth ? m_made - pendingDepth : 0; k < m_made; ++k)
        insert(m_pending[k % pendingDepth]);
}

std::size_t CmHandleIndex::firstSlot(std::uint32_t hash) const
{
    return std::size_t((std::uint64_t(hash) * 0x9E3779B97F4A7C15ull) >> m_shift);
}

std::size_t CmHandleIndex::slotOf(const QString& handle, std::uint32_t hash) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t s = firstSlot(hash);
    for (; m_slots[s].entry != freeSlot; s = (s + 1) & mask)
        if (m_slots[s].hash == hash && m_entries[m_slots[s].entry].handle == handle)
            break;
    return s;
}

void CmHandleIndex::resize(std::size_t entries)
{
    std::size_t size = 16;
    int shift = 60;
    while (size < 2 * entries) {
        size *= 2;
        --shift;
    }
    std::vector<Slot> old(size, Slot{0, freeSlot});
    old.swap(m_slots);
    m_shift = shift;
    for (const Slot& slot : old)
        if (slot.entry != freeSlot) {
            std::size_t s = firstSlot(slot.hash);
            while (m_slots[s].entry != freeSlot)
                s = (s + 1) & (m_slots.size() - 1);
            m_slots[s] = slot;
        }
}

// In the search order of FindEntityByHandle, keeping the first entity of each handle. Each
// entity's slot is loaded some entities before it is filled, so that those loads overlap.
void CmHandleIndex::add(const CmEntities& group)
{
    for (const auto& member : group.EntList()) {
        const std::uint32_t hash = hashOf(member->Handle);
        __builtin_prefetch(&m_slots[firstSlot(hash)]);
        Pending& next = m_pending[m_made % pendingDepth];
        if (m_made++ >= pendingDepth)
            insert(next);
        next = {member.get(), hash};
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get()))
            add(symbol->Attributes);
    }
}

void CmHandleIndex::insert(const Pending& p)
{
    const std::size_t s = slotOf(p.entity->Handle, p.hash);
    if (m_slots[s].entry != freeSlot)
        return;
    m_slots[s] = {p.hash, std::uint32_t(m_entries.size())};
    m_entries.push_back({p.entity->Handle, p.entity});
    if (2 * m_entries.size() > m_slots.size())
        resize(2 * m_entries.size());
}

CmEntity* CmHandleIndex::Find(const QString& handle) const
{
    const std::uint32_t entry = m_slots[slotOf(handle, hashOf(handle))].entry;
    return entry == freeSlot ? nullptr : m_entries[entry].entity;
}
