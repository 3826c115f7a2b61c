#include "model/synbigtable.h"

#include "model/filebuffer.h"
#include "platform/atomicfile.h"

#include <QFileInfo>

#include <limits>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr std::uint32_t kMagic = 0xABAB0006;
constexpr qint64 kTailSize = 8;          // trailer length and magic
constexpr qint64 kWideOffsets = 0x40000000; // past 1 GiB of data the offsets are 64-bit

std::uint32_t keyOf(std::int32_t id)
{
    return std::uint32_t(id);
}

} // namespace

TSynBigTable::TSynBigTable(const QString& fileName, int /*openMode*/)
    : m_fileName(fileName)
{
    load();
}

TSynBigTable::~TSynBigTable()
{
    Save(false, true);
    closeView();
}

void TSynBigTable::setDamaged(const QString& reason)
{
    closeView();
    m_records.clear();
    m_shadowed.clear();
    m_lastId = 0;
    m_open = false;
    m_error = QStringLiteral("Plik atrybutów „%1” jest uszkodzony: %2. Plik pozostawiono bez zmian.")
                  .arg(QFileInfo(m_fileName).fileName(), reason);
}

bool TSynBigTable::openView()
{
    m_file.setFileName(m_fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    m_viewSize = m_file.size();
    if (m_viewSize > 0)
        m_view = m_file.map(0, m_viewSize);
    return m_viewSize == 0 || m_view != nullptr;
}

void TSynBigTable::closeView()
{
    if (m_view)
        m_file.unmap(const_cast<uchar*>(m_view));
    m_view = nullptr;
    m_viewSize = 0;
    m_file.close();
}

void TSynBigTable::load()
{
    if (!QFileInfo::exists(m_fileName)) {
        m_open = true;
        return;
    }
    if (!openView()) {
        closeView();
        m_error = QStringLiteral("Nie można odczytać pliku atrybutów „%1”.")
                      .arg(QFileInfo(m_fileName).fileName());
        return;
    }
    const qint64 size = m_viewSize;
    if (size == 0) {
        m_open = true;
        return;
    }
    if (size < 16)
        return setDamaged(QStringLiteral("jest za krótki"));

    const char* bytes = reinterpret_cast<const char*>(m_view);
    TFileBufferReader tail(bytes + size - kTailSize, kTailSize);
    const auto trailerLength = std::int32_t(tail.ReadUInt32());
    if (tail.ReadUInt32() != kMagic)
        return setDamaged(QStringLiteral("nie kończy się znacznikiem pliku atrybutów"));
    if (trailerLength < kTailSize || trailerLength > size)
        return setDamaged(QStringLiteral("ma złą długość spisu rekordów"));

    const qint64 dataEnd = size - trailerLength;
    TFileBufferReader in(bytes + dataEnd, trailerLength - kTailSize);
    const std::uint32_t stored = in.ReadVarUInt32();
    const std::uint32_t deleted = in.ReadVarUInt32();
    const std::uint32_t aliases = in.ReadVarUInt32();
    // Every stored record costs the index at least a byte, so no count of a sound file passes
    // the file's size: a larger one is not believed, nor is anything allocated for it.
    if (in.Failed() || stored > std::uint32_t(std::numeric_limits<std::int32_t>::max())
        || qint64(stored) > size || deleted > stored || aliases > stored)
        return setDamaged(QStringLiteral("liczby rekordów się nie zgadzają"));
    m_open = true;
    if (stored == 0)
        return;

    const std::uint32_t lastId = in.ReadVarUInt32();
    std::vector<std::uint32_t> ids, deletedIds, aliasSources, aliasTargets;
    std::vector<std::uint64_t> ends;
    bool read = !in.Failed() && in.ReadVarUInt32Array(stored, ids)
                && in.ReadVarUInt32Array(deleted, deletedIds)
                && in.ReadVarUInt32Array(aliases, aliasSources)
                && in.ReadVarUInt32Array(aliases, aliasTargets);
    if (read) {
        if (in.ReadByte() != 0) {
            read = in.ReadVarUInt64Array(stored, ends);
        } else {
            std::vector<std::uint32_t> narrow;
            read = in.ReadVarUInt32Array(stored, narrow);
            ends.assign(narrow.begin(), narrow.end());
        }
        read = read && !in.Failed();
    }
    if (!read)
        return setDamaged(QStringLiteral("spis rekordów jest nieczytelny"));
    for (std::size_t i = 0; i < ends.size(); ++i)
        if (ends[i] > std::uint64_t(dataEnd) || (i > 0 && ends[i] < ends[i - 1]))
            return setDamaged(QStringLiteral("rekordy wychodzą poza dane pliku"));

    // A replaced record lies under an alias: its newest copy under an ID of the store's own,
    // which is no key of its own. Where an element's key met such an ID, the copy came first.
    const std::unordered_set<std::uint32_t> gone(deletedIds.begin(), deletedIds.end());
    const std::unordered_set<std::uint32_t> copies(aliasTargets.begin(), aliasTargets.end());
    std::unordered_map<std::uint32_t, std::size_t> firstCopy;
    auto recordAt = [&](std::size_t i) {
        return Record{i == 0 ? 0 : qint64(ends[i - 1]), qint64(ends[i]), {}, false};
    };
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::uint32_t id = ids[i];
        if (copies.count(id) && firstCopy.emplace(id, i).second)
            continue;
        if (gone.count(id))
            continue;
        const auto [at, added] = m_records.try_emplace(id, recordAt(i));
        if (!added) {
            m_shadowed.emplace(id, at->second);
            at->second = recordAt(i);
        }
    }
    // A replaced record is read as its copy; where the copy is not there, the key has no record
    // (what it held before was replaced).
    for (std::size_t i = 0; i < aliasSources.size(); ++i) {
        const std::uint32_t source = aliasSources[i];
        m_shadowed.erase(source);
        const auto copy = firstCopy.find(aliasTargets[i]);
        if (copy != firstCopy.end() && !gone.count(source))
            m_records[source] = recordAt(copy->second);
        else
            m_records.erase(source);
    }
    if (lastId <= std::uint32_t(std::numeric_limits<std::int32_t>::max()))
        m_lastId = std::int32_t(lastId);
    for (const auto& [key, record] : m_records)
        if (std::int32_t(key) > m_lastId)
            m_lastId = std::int32_t(key);
}

QByteArray TSynBigTable::bytesOf(const Record& record) const
{
    if (record.pending)
        return record.data;
    if (!m_view || record.begin < 0 || record.end > m_viewSize || record.begin > record.end)
        return {};
    return QByteArray(reinterpret_cast<const char*>(m_view) + record.begin,
                      qsizetype(record.end - record.begin));
}

bool TSynBigTable::Get(std::int32_t id, QByteArray& data) const
{
    data.clear();
    if (!m_open)
        return false;
    const auto found = m_records.find(keyOf(id));
    if (found == m_records.end())
        return false;
    data = bytesOf(found->second);
    return true;
}

void TSynBigTable::notePending(const QByteArray& data)
{
    m_modified = true;
    m_pendingSize += data.size();
    if (m_pendingSize > kPendingLimit)
        Save(false, false);
}

std::int32_t TSynBigTable::Add(const QByteArray& data, std::int32_t forcedId)
{
    if (!m_open)
        return 0;
    std::int32_t id = forcedId;
    if (id == 0) {
        if (m_lastId == std::numeric_limits<std::int32_t>::max())
            return 0;
        id = m_lastId + 1;
    }
    if (!m_records.emplace(keyOf(id), Record{0, 0, data, true}).second)
        return 0;
    if (id > m_lastId)
        m_lastId = id;
    notePending(data);
    return id;
}

std::int32_t TSynBigTable::Update(std::int32_t id, const QByteArray& data)
{
    if (!m_open)
        return 0;
    const auto found = m_records.find(keyOf(id));
    if (found == m_records.end())
        return 0;
    found->second = Record{0, 0, data, true};
    notePending(data);
    return id;
}

bool TSynBigTable::Delete(std::int32_t id)
{
    if (!m_open || m_records.erase(keyOf(id)) == 0)
        return false;
    m_shadowed.erase(keyOf(id)); // else the earlier record would be read again
    m_modified = true;
    return true;
}

bool TSynBigTable::Save(bool /*flushToDisk*/, bool keepClosed)
{
    if (!m_open || !m_modified)
        return true;
    // In key order, a key's shadowed records in front of the one that is read.
    std::vector<std::pair<std::uint32_t, Record*>> order;
    order.reserve(m_records.size() + m_shadowed.size());
    auto shadowed = m_shadowed.begin();
    for (auto& [key, record] : m_records) {
        for (; shadowed != m_shadowed.end() && shadowed->first <= key; ++shadowed)
            order.emplace_back(shadowed->first, &shadowed->second);
        order.emplace_back(key, &record);
    }
    for (; shadowed != m_shadowed.end(); ++shadowed)
        order.emplace_back(shadowed->first, &shadowed->second);
    qint64 total = 0;
    for (const auto& [key, record] : order)
        total += record->pending ? record->data.size() : record->end - record->begin;

    TFileBufferWriter out;
    out.Reserve(qsizetype(total) + qsizetype(order.size()) * 8 + 64);
    std::vector<std::uint32_t> ids;
    std::vector<std::uint64_t> ends;
    ids.reserve(order.size());
    ends.reserve(order.size());
    for (const auto& [key, record] : order) {
        out.Write(bytesOf(*record));
        ids.push_back(key);
        ends.push_back(std::uint64_t(out.Size()));
    }
    const qsizetype trailerStart = out.Size();
    out.WriteVarUInt32(std::uint32_t(ids.size()));
    out.WriteVarUInt32(0); // the file holds no deleted record
    out.WriteVarUInt32(0); // nor an alias
    out.WriteVarUInt32(std::uint32_t(std::max<std::int32_t>(m_lastId, 0)));
    // Keys further apart than the sorted layout can step go as differences, which every reader
    // of the format takes.
    if (!out.WriteVarUInt32Array(ids, TFileBufferWriter::Sorted))
        out.WriteVarUInt32Array(ids, TFileBufferWriter::Differences);
    out.WriteVarUInt32(0);
    out.WriteVarUInt32(0);
    out.WriteVarUInt32(0);
    if (total > kWideOffsets) {
        out.WriteByte(1);
        if (!out.WriteVarUInt64Array(ends))
            return false; // a record of 2 GiB or more: outside the format
    } else {
        out.WriteByte(0);
        out.WriteVarUInt32Array(std::vector<std::uint32_t>(ends.begin(), ends.end()),
                                TFileBufferWriter::Differences);
    }
    out.WriteUInt32(std::uint32_t(out.Size() - trailerStart + kTailSize));
    out.WriteUInt32(kMagic);

    if (!platform::writeFileAtomically(m_fileName, out.Bytes()))
        return false;
    closeView();
    // The records now lie in the new file, one after another in key order.
    qint64 begin = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        *order[i].second = Record{begin, qint64(ends[i]), {}, false};
        begin = qint64(ends[i]);
    }
    m_pendingSize = 0;
    m_modified = false;
    if (keepClosed) {
        m_open = false; // freed: the store takes nothing more
        return true;
    }
    if (!openView()) {
        // The file was written but cannot be read again: nothing more can be taken from it.
        setDamaged(QStringLiteral("nie daje się odczytać po zapisie"));
        return false;
    }
    return true;
}
