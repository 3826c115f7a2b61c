#pragma once

#include <QByteArray>
#include <QStringView>

#include <cstdint>
#include <vector>

// The gml:ids a file has given out, to give none twice. A file of a million features holds a
// million of them: each is kept once, as UTF-8 in blocks of many, and found by its hash in a
// table of its own rather than as a string in a hash of strings.
class GmlIdSet
{
public:
    bool contains(QStringView id) const;
    void insert(QStringView id);

private:
    struct Slot
    {
        std::uint64_t hash = 0; // 0: empty
        std::uint32_t block = 0;
        std::uint32_t start = 0; // in its block
        qsizetype size = 0;
    };
    // The slot that holds the id, or the empty one where it would go.
    std::size_t find(std::uint64_t hash, const QByteArray& utf8) const;
    void grow();

    const char* textOf(const Slot& slot) const;

    std::vector<QByteArray> m_blocks; // every id, one after another
    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
