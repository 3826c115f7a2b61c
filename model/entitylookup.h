#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class CmEntity;
class PackedText;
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
    // A handle of at most 14 digits and capitals A to F (as the CADs write them) is packed with
    // its length into a key of its own; any other handle's key is marked and holds its hash, and
    // the handles are then compared.
    static std::uint64_t keyOf(const QString& handle);
    static std::uint64_t keyOf(const PackedText& handle);
    static bool isPacked(std::uint64_t key);

    // An entity of the index with its handle's key, so that a look-up compares keys and reads
    // neither the entity nor its handle.
    struct Entry
    {
        std::uint64_t key = 0;
        CmEntity* entity = nullptr;
    };
    // A slot of the open-addressed table: bits of the key's hash, so that other entries in the
    // slot's run are passed over unread, and the entry's number.
    struct Slot
    {
        std::uint32_t tag = 0;
        std::uint32_t entry = 0;
    };
    static constexpr std::uint32_t freeSlot = ~std::uint32_t(0);

    struct Pending
    {
        CmEntity* entity = nullptr;
        std::uint64_t key = 0;
    };
    static constexpr std::size_t pendingDepth = 8;

    void add(const CmEntities& group);
    void insert(const Pending& p);
    std::size_t firstSlot(std::uint64_t key) const;
    // The slot holding the handle, or the free slot where it would go.
    template <class Handle>
    std::size_t slotOf(const Handle& handle, std::uint64_t key) const;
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
