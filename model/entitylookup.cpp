/*
 * Finds entities by handle, either by walking the model for a single look-up or through a hash
 * table made once for many. The index turns each handle into a 64-bit key, takes a starting slot
 * from the key's mixed bits and steps forward to a match or a free slot. Its entries are plain
 * pointers into the model, so the entities must outlive it.
 */
#include "model/entitylookup.h"

#include "model/cadmodel.h"

#include <optional>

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

constexpr int packedDigits = 14;
constexpr std::uint64_t hashedMark = std::uint64_t(0xF) << 60;

// Multiplying by an odd number loses no key and carries the low digits up into the high bits, from
// which firstSlot takes the slot.
std::uint64_t mixed(std::uint64_t key)
{
    return key * 0x9E3779B97F4A7C15ull;
}

// The low half of the product depends only on the low half of the key, so packed handles with the
// same last eight digits share a tag. An equal tag therefore still needs the key compared.
std::uint32_t tagOf(std::uint64_t key)
{
    return std::uint32_t(mixed(key));
}

char16_t unitOf(QChar c)
{
    return c.unicode();
}
char16_t unitOf(char8_t c)
{
    return c;
}
char16_t unitOf(char c)
{
    return static_cast<unsigned char>(c);
}

// The packed key of a handle of digits and capitals A to F alone, in either encoding: each is
// one unit of UTF-8 and of UTF-16 alike. None for any other.
template <class View>
std::optional<std::uint64_t> packedKey(View handle)
{
    if (handle.size() > packedDigits)
        return std::nullopt;
    std::uint64_t digits = 0;
    for (const auto c : handle) {
        const char16_t u = unitOf(c);
        const int digit = u >= '0' && u <= '9'   ? u - '0'
                          : u >= 'A' && u <= 'F' ? u - 'A' + 10
                                                 : -1;
        if (digit < 0)
            return std::nullopt;
        digits = digits << 4 | std::uint64_t(digit);
    }
    // Fourteen digits fill the low 56 bits and the length goes above them: "1A" gives
    // 0x020000000000001A, and "01A" differs by its length. A length of 14 at most never sets all
    // four top bits, which mark a hashed key.
    return std::uint64_t(handle.size()) << 56 | digits;
}

std::uint64_t hashedKey(const QString& handle)
{
    return hashedMark | (std::uint64_t(qHash(QStringView(handle), 0)) & ~hashedMark);
}

} // namespace

std::uint64_t CmHandleIndex::keyOf(const QString& handle)
{
    const std::optional<std::uint64_t> packed = packedKey(QStringView(handle));
    return packed ? *packed : hashedKey(handle);
}

// Must give the same key as the QString overload for the same text, or Find would probe for a key
// that was never inserted.
std::uint64_t CmHandleIndex::keyOf(const PackedText& handle)
{
    const std::optional<std::uint64_t> packed = handle.view().visit([](auto units) { return packedKey(units); });
    return packed ? *packed : hashedKey(handle);
}

bool CmHandleIndex::isPacked(std::uint64_t key)
{
    return (key & hashedMark) != hashedMark;
}

CmHandleIndex::CmHandleIndex(const CmEntities& model)
{
    m_entries.reserve(std::size_t(model.Count()));
    // Needed before add, which already computes slots from the table and its shift.
    resize(std::size_t(model.Count()));
    add(model);
    // Inserts the entities add left waiting, oldest first, so that the first of equal handles
    // still wins. After 20 entities these are numbers 12 to 19.
    for (std::size_t k = m_made > pendingDepth ? m_made - pendingDepth : 0; k < m_made; ++k)
        insert(m_pending[k % pendingDepth]);
}

std::size_t CmHandleIndex::firstSlot(std::uint64_t key) const
{
    return std::size_t(mixed(key) >> m_shift);
}

template <class Handle>
std::size_t CmHandleIndex::slotOf(const Handle& handle, std::uint64_t key) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint32_t tag = tagOf(key);
    std::size_t s = firstSlot(key);
    // Ends because at least half of the slots are free. The mask wraps the step at the end of the
    // table, whose size is a power of two.
    for (; m_slots[s].entry != freeSlot; s = (s + 1) & mask) {
        if (m_slots[s].tag != tag)
            continue;
        const Entry& e = m_entries[m_slots[s].entry];
        if (e.key == key && (isPacked(key) || e.entity->Handle == handle))
            break;
    }
    return s;
}

void CmHandleIndex::resize(std::size_t entries)
{
    std::size_t size = 16;
    int shift = 60;
    // Size and shift change together: 100 entries give 256 slots and a shift of 56, which leaves
    // the top 8 bits as slot number.
    while (size < 2 * entries) {
        size *= 2;
        --shift;
    }
    std::vector<Slot> old(size, Slot{0, freeSlot});
    old.swap(m_slots);
    m_shift = shift;
    for (const Slot& slot : old)
        if (slot.entry != freeSlot) {
            // Entries are distinct, so a free slot is enough and no handle is compared.
            std::size_t s = firstSlot(m_entries[slot.entry].key);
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
        const std::uint64_t key = keyOf(member->Handle);
        __builtin_prefetch(&m_slots[firstSlot(key)]);
        Pending& next = m_pending[m_made % pendingDepth];
        // Once the ring is full, the entity met eight places earlier is inserted before its place
        // is reused. If that insert resizes the table, the slots loaded ahead are merely wasted,
        // since insert computes its slot afresh.
        if (m_made++ >= pendingDepth)
            insert(next);
        next = {member.get(), key};
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get()))
            add(symbol->Attributes);
    }
}

void CmHandleIndex::insert(const Pending& p)
{
    const std::size_t s = slotOf(p.entity->Handle, p.key);
    if (m_slots[s].entry != freeSlot)
        return;
    m_slots[s] = {tagOf(p.key), std::uint32_t(m_entries.size())};
    m_entries.push_back({p.key, p.entity});
    if (2 * m_entries.size() > m_slots.size())
        resize(2 * m_entries.size());
}

CmEntity* CmHandleIndex::Find(const QString& handle) const
{
    const std::uint64_t key = keyOf(handle);
    const std::uint32_t entry = m_slots[slotOf(handle, key)].entry;
    return entry == freeSlot ? nullptr : m_entries[entry].entity;
}
