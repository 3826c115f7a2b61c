#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CmEntity;
class CmEntities;

// The first direct member whose Handle is exactly `handle`; a symbol whose own handle differs
// has its attributes searched before the next member. Nested groups and leaders are not
// searched. Null when nothing matches.
CmEntity* FindEntityByHandle(const CmEntities& model, const QString& handle);

// Text of the entity FindEntityByHandle finds when that is a text; empty otherwise.
QString GetTextByHandle(const CmEntities& model, const QString& handle);

// FindEntityByHandle for many look-ups in one model: the handles are taken once, so each look-up
// costs the same however large the model. It finds what FindEntityByHandle would have found in
// the model as it stood when the index was made; make it again after entities are taken out,
// added or get other handles.
class CmHandleIndex
{
public:
    explicit CmHandleIndex(const CmEntities& model);
    CmEntity* Find(const QString& handle) const;

private:
    struct Entry
    {
        QString handle;
        CmEntity* entity = nullptr;
    };
    // A slot of the open-addressed table: the handle's hash and its entry.
    struct Slot
    {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };
    static constexpr std::uint32_t freeSlot = ~std::uint32_t(0);

    struct Pending
    {
        CmEntity* entity = nullptr;
        std::uint32_t hash = 0;
    };
    static constexpr std::size_t pendingDepth = 8;

    void add(const CmEntities& group);
    void insert(const Pending& p);
    std::size_t firstSlot(std::uint32_t hash) const;
    // The slot holding the handle, or the free slot where it would go.
    std::size_t slotOf(const QString& handle, std::uint32_t hash) const;
    void resize(std::size_t entries);

    // Entries in model order, so that look-ups in that order read them in turn; the table holds
    // 32-bit entry numbers, at most half of it used.
    std::vector<Entry> m_entries;
    std::vector<Slot> m_slots;
    int m_shift = 64;
    // While the index is made: the last entities met, whose slots are on their way.
    std::array<Pending, pendingDepth> m_pending{};
    std::size_t m_made = 0;
};
