#pragma once

#include <QStringView>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The gml:ids a file has given out, to give none twice. A file of a million features holds a
// million of them, most made from one pattern (a namespace, a number, a stamp), so each is kept
// as UTF-8 and, where it shares enough of its start and end with the last one kept whole, as
// the bytes between them alone; the table that finds them holds one word per slot.
class GmlIdSet
{
public:
    GmlIdSet();
    ~GmlIdSet();
    GmlIdSet(const GmlIdSet&) = delete;
    GmlIdSet& operator=(const GmlIdSet&) = delete;

    bool contains(QStringView id) const;
    void insert(QStringView id);

private:
    // Where an id's record starts in the store: the block's number and the place in it.
    using Ref = std::uint64_t;
    struct Record
    {
        std::string_view anchor; // the whole id the record shares its ends with, or itself
        std::size_t prefix = 0;  // bytes of the anchor's start, then the middle, then
        std::string_view middle; // the anchor's last `suffix` bytes
        std::size_t suffix = 0;
        std::size_t size() const { return prefix + middle.size() + suffix; }
    };

    Record recordAt(Ref ref) const;
    static bool same(const Record& record, std::string_view id);
    // The id's bytes: in place for a whole one, else put together in the buffer.
    static std::string_view text(const Record& record, std::string& buffer);
    // The slot that holds the id, or the empty one where it would go.
    std::size_t find(std::uint64_t hash, std::string_view id) const;
    Ref store(std::string_view id);
    char* room(std::size_t size, Ref& ref);
    void grow();

    std::vector<std::unique_ptr<char[]>> m_blocks;
    std::size_t m_used = 0; // of the last block
    std::size_t m_blockSize = 0;
    Ref m_anchor = 0;
    bool m_hasAnchor = false;
    int m_wideRecords = 0; // since the anchor, with middles too long to be cheap
    std::vector<std::uint64_t> m_slots; // 0: empty; else the hash's top bits and the ref
    std::size_t m_count = 0;
};
