#include "exchange/gml/gmlidset.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHashFunctions>

#include <algorithm>
#include <cstring>

// A record is a varint and what it says: a whole id as (size << 1) and its bytes, or an id by
// the whole one before it as (distance back << 1 | 1), the sizes of the shared start and end
// and of the middle, and the middle's bytes.

namespace {

constexpr int kRefBits = 40;
constexpr std::uint64_t kRefMask = (std::uint64_t(1) << kRefBits) - 1;
constexpr int kStartBits = 20;
constexpr std::size_t kBlock = std::size_t(1) << kStartBits;
// Shared ends worth a record of their own, and the middle up to which such a record is cheap;
// after so many longer ones the next id starts a new anchor.
constexpr std::size_t kSharedEnough = 16;
constexpr std::size_t kCheapMiddle = 8;
constexpr int kWideRecordsPerAnchor = 16;

std::uint64_t hashOf(std::string_view id)
{
    return std::uint64_t(qHash(QByteArrayView(id.data(), qsizetype(id.size())), 0x9e3779b9u));
}

// The hash's top bits beside the ref; never 0, which marks an empty slot.
std::uint64_t tagOf(std::uint64_t hash)
{
    return (hash | std::uint64_t(1) << 63) & ~kRefMask;
}

std::size_t varintSize(std::uint64_t v)
{
    std::size_t n = 1;
    while (v >= 0x80) {
        v >>= 7;
        ++n;
    }
    return n;
}

char* putVarint(char* out, std::uint64_t v)
{
    while (v >= 0x80) {
        *out++ = char((v & 0x7f) | 0x80);
        v >>= 7;
    }
    *out++ = char(v);
    return out;
}

std::uint64_t getVarint(const char*& in)
{
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = static_cast<unsigned char>(*in++);
        v |= std::uint64_t(byte & 0x7f) << shift;
        if (byte < 0x80)
            return v;
    }
}

std::uint64_t word(const char* p)
{
    std::uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// How many bytes, up to `most`, a and b have alike at their starts, and at their ends; eight at
// a time while they last.
std::size_t sharedStart(std::string_view a, std::string_view b, std::size_t most)
{
    std::size_t n = 0;
    while (n + 8 <= most && word(a.data() + n) == word(b.data() + n))
        n += 8;
    while (n < most && a[n] == b[n])
        ++n;
    return n;
}

std::size_t sharedEnd(std::string_view a, std::string_view b, std::size_t most)
{
    std::size_t n = 0;
    while (n + 8 <= most && word(a.data() + a.size() - n - 8) == word(b.data() + b.size() - n - 8))
        n += 8;
    while (n < most && a[a.size() - 1 - n] == b[b.size() - 1 - n])
        ++n;
    return n;
}

std::string_view utf8Of(QStringView id, QByteArray& buffer)
{
    buffer = id.toUtf8();
    return {buffer.constData(), std::size_t(buffer.size())};
}

} // namespace

GmlIdSet::GmlIdSet() = default;
GmlIdSet::~GmlIdSet() = default;

GmlIdSet::Record GmlIdSet::recordAt(Ref ref) const
{
    const auto placeOf = [this](Ref r) {
        return m_blocks[std::size_t(r >> kStartBits)].get() + (r & (kBlock - 1));
    };
    const char* p = placeOf(ref);
    const std::uint64_t head = getVarint(p);
    if ((head & 1) == 0) {
        const std::string_view whole(p, std::size_t(head >> 1));
        return {whole, whole.size(), {}, 0};
    }
    const char* a = placeOf(ref - (head >> 1));
    const auto anchorSize = std::size_t(getVarint(a) >> 1);
    Record record;
    record.anchor = {a, anchorSize};
    record.prefix = std::size_t(getVarint(p));
    record.suffix = std::size_t(getVarint(p));
    const auto middle = std::size_t(getVarint(p));
    record.middle = {p, middle};
    return record;
}

bool GmlIdSet::same(const Record& record, std::string_view id)
{
    if (record.size() != id.size())
        return false;
    const std::size_t afterMiddle = record.prefix + record.middle.size();
    return id.substr(0, record.prefix) == record.anchor.substr(0, record.prefix) &&
           id.substr(record.prefix, record.middle.size()) == record.middle &&
           id.substr(afterMiddle) == record.anchor.substr(record.anchor.size() - record.suffix);
}

std::string_view GmlIdSet::text(const Record& record, std::string& buffer)
{
    if (record.middle.empty() && record.suffix == 0)
        return record.anchor.substr(0, record.prefix);
    buffer.assign(record.anchor.substr(0, record.prefix));
    buffer.append(record.middle);
    buffer.append(record.anchor.substr(record.anchor.size() - record.suffix));
    return buffer;
}

std::size_t GmlIdSet::find(std::uint64_t hash, std::string_view id) const
{
    const std::size_t mask = m_slots.size() - 1;
    const std::uint64_t tag = tagOf(hash);
    for (std::size_t i = std::size_t(hash) & mask;; i = (i + 1) & mask) {
        const std::uint64_t slot = m_slots[i];
        if (slot == 0)
            return i;
        if ((slot & ~kRefMask) == tag && same(recordAt(slot & kRefMask), id))
            return i;
    }
}

bool GmlIdSet::contains(QStringView id) const
{
    if (m_slots.empty())
        return false;
    QByteArray buffer;
    const std::string_view utf8 = utf8Of(id, buffer);
    return m_slots[find(hashOf(utf8), utf8)] != 0;
}

void GmlIdSet::insert(QStringView id)
{
    if (2 * (m_count + 1) > m_slots.size())
        grow();
    QByteArray buffer;
    const std::string_view utf8 = utf8Of(id, buffer);
    const std::uint64_t hash = hashOf(utf8);
    std::uint64_t& slot = m_slots[find(hash, utf8)];
    if (slot != 0)
        return;
    slot = tagOf(hash) | store(utf8);
    ++m_count;
}

char* GmlIdSet::room(std::size_t size, Ref& ref)
{
    if (m_blocks.empty() || m_used + size > m_blockSize) {
        // An id longer than a block has one to itself.
        m_blockSize = std::max(kBlock, size);
        m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_blockSize));
        m_used = 0;
    }
    ref = Ref(m_blocks.size() - 1) << kStartBits | Ref(m_used);
    char* at = m_blocks.back().get() + m_used;
    m_used += size;
    return at;
}

GmlIdSet::Ref GmlIdSet::store(std::string_view id)
{
    if (m_hasAnchor) {
        const std::string_view anchor = recordAt(m_anchor).anchor;
        const std::size_t shortest = std::min(anchor.size(), id.size());
        const std::size_t prefix = sharedStart(anchor, id, shortest);
        const std::size_t suffix = sharedEnd(anchor, id, shortest - prefix);
        const std::size_t middle = id.size() - prefix - suffix;
        const bool cheap = middle <= kCheapMiddle;
        if (prefix + suffix >= kSharedEnough && (cheap || m_wideRecords < kWideRecordsPerAnchor)) {
            // The distance back to the anchor is known once the room is taken, so it is sized
            // for the farthest the record can fall: the start of a new block.
            const Ref farthest = Ref(m_blocks.size()) << kStartBits;
            const std::size_t size = varintSize((farthest - m_anchor) << 1 | 1) + varintSize(prefix) +
                                     varintSize(suffix) + varintSize(middle) + middle;
            Ref ref = 0;
            char* out = room(size, ref);
            out = putVarint(out, (ref - m_anchor) << 1 | 1);
            out = putVarint(out, prefix);
            out = putVarint(out, suffix);
            out = putVarint(out, middle);
            std::copy_n(id.data() + prefix, middle, out);
            if (!cheap)
                ++m_wideRecords;
            return ref;
        }
    }
    Ref ref = 0;
    char* out = room(varintSize(id.size() << 1) + id.size(), ref);
    out = putVarint(out, std::uint64_t(id.size()) << 1);
    std::copy_n(id.data(), id.size(), out);
    m_anchor = ref;
    m_hasAnchor = true;
    m_wideRecords = 0;
    return ref;
}

void GmlIdSet::grow()
{
    std::vector<std::uint64_t> old = std::move(m_slots);
    m_slots.assign(old.empty() ? 64 : 2 * old.size(), 0);
    const std::size_t mask = m_slots.size() - 1;
    std::string buffer;
    for (const std::uint64_t slot : old) {
        if (slot == 0)
            continue;
        // The slots keep only the hash's top bits: the place comes from the id again.
        const std::uint64_t hash = hashOf(text(recordAt(slot & kRefMask), buffer));
        std::size_t i = std::size_t(hash) & mask;
        while (m_slots[i] != 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}
