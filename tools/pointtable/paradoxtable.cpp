/*
 * Lets pxlib open and decode a Paradox table only after the same bytes have passed a check made
 * here. load clears the old state, runs checkLayout, which fills the fields and the record
 * positions, and then openWithPxlib, which compares what pxlib sees with them; when either fails,
 * fields, records and library are dropped again. Afterwards number and text cut a field out of the
 * bytes and give it to pxlib's decoders, while alphaBytes encodes a text without pxlib. Calls on a
 * table's pxlib document run inside an ArenaScope, which books their allocations to that table.
 */
#include "tools/pointtable/paradoxtable.h"

#include "platform/codepage.h"

extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace {

// Offsets in the header of a data table.
constexpr int kRecordSize = 0x00;
constexpr int kHeaderSize = 0x02;
constexpr int kFileType = 0x04;
constexpr int kBlockKilobytes = 0x05;
constexpr int kRecordCount = 0x06;
constexpr int kFileBlocks = 0x0C;
constexpr int kFirstBlock = 0x0E;
constexpr int kFieldCount = 0x21;
constexpr int kKeyFields = 0x23;
constexpr int kEncryption = 0x25;
constexpr int kVersion = 0x39;
constexpr int kSecondEncryption = 0x5C;
constexpr int kCodePage = 0x6A;
constexpr int kShortHeaderEnd = 0x58; // Paradox 3: field descriptions follow
constexpr int kLongHeaderEnd = 0x78;  // Paradox 4 and later
constexpr int kBlockHeader = 6;       // next block, previous block, offset of the last record

// Neither this nor the readers built on it check `at`: the caller must have proved that the bytes
// are there. The cast keeps a byte such as 0xFF at 255 where char is signed.
unsigned u8(const QByteArray& b, qsizetype at)
{
    return static_cast<unsigned char>(b[at]);
}
// Low byte first: the bytes 28 00 (hex) give 40.
unsigned u16(const QByteArray& b, qsizetype at)
{
    return u8(b, at) | u8(b, at + 1) << 8;
}
// Needed for the offset of a block's last record, which is negative in an empty block: with
// records of 40 bytes the word 0xFFD8 reads as -40.
int s16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::int16_t>(u16(b, at));
}
quint32 u32(const QByteArray& b, qsizetype at)
{
    return u16(b, at) | quint32(u16(b, at + 2)) << 16;
}

// The size a field of the type has, or 0 when its size is its own (1..255).
bool fieldSizeFits(int type, int size)
{
    // Some types have one exact size, the others a range. An unknown type fails, and checkLayout
    // then refuses the whole table.
    switch (type) {
    case pxfAlpha:
    case pxfBytes: return size >= 1 && size <= 255;
    case pxfDate:
    case pxfLong:
    case pxfTime:
    case pxfAutoInc: return size == 4;
    case pxfShort: return size == 2;
    case pxfCurrency:
    case pxfNumber:
    case pxfTimestamp: return size == 8;
    case pxfLogical: return size == 1;
    case pxfBCD: return size == 17;
    case pxfMemoBLOb:
    case pxfBLOb:
    case pxfFmtMemoBLOb:
    case pxfOLE:
    case pxfGraphic: return size >= 10 && size <= 240;
    default: return false;
    }
}

// pxlib frees some of its memory twice or not at all when a file surprises it. Its memory comes
// from here, one set per table: a pointer freed twice is freed once, and what is left over goes
// with the table.
struct Arena
{
    std::unordered_set<void*> blocks;
    ~Arena()
    {
        for (void* p : blocks)
            std::free(p);
    }
};
// The allocation callbacks find their arena here, not through the pxdoc_t. Each thread has its own
// pointer, so tables used on different threads do not mix their blocks.
thread_local Arena* currentArena = nullptr;

// Makes an arena current for one block of code and puts the former one back on every way out, so
// scopes may nest.
struct ArenaScope
{
    explicit ArenaScope(Arena& arena)
        : previous(currentArena)
    {
        currentArena = &arena;
    }
    ~ArenaScope() { currentArena = previous; }
    Arena* previous;
};

void* arenaMalloc(pxdoc_t*, size_t size, const char*)
{
    // Zeroed, and at least one byte long, so that a request for 0 bytes does not look like a
    // failed one.
    void* p = std::calloc(1, size ? size : 1);
    if (p && currentArena)
        currentArena->blocks.insert(p);
    return p;
}

void* arenaRealloc(pxdoc_t*, void* mem, size_t size, const char*)
{
    // A pointer the arena does not know may have been freed already, and std::realloc must not see
    // it; the request fails instead.
    if (mem && currentArena && !currentArena->blocks.count(mem))
        return nullptr;
    void* p = std::realloc(mem, size ? size : 1);
    // When realloc fails, the old block is still valid and stays in the set, so the arena can free
    // it later.
    if (p && currentArena) {
        currentArena->blocks.erase(mem);
        currentArena->blocks.insert(p);
    }
    return p;
}

void arenaFree(pxdoc_t*, void* mem)
{
    // erase gives 0 for a block that was freed before or never booked, so a second free does
    // nothing. Without a current arena nothing is freed at all.
    if (mem && currentArena && currentArena->blocks.erase(mem))
        std::free(mem);
}

void noteError(pxdoc_t*, int, const char* message, void* data)
{
    if (data)
        *static_cast<QString*>(data) = QString::fromLocal8Bit(message);
}

void bootPxlib()
{
    static std::once_flag once;
    std::call_once(once, [] { PX_boot(); });
}

QString damaged()
{
    return QStringLiteral("Tabela jest uszkodzona lub nie jest tabelą Paradox.");
}

} // namespace

struct ParadoxTable::Library
{
    // Declared first and therefore destroyed last: closing the document below still frees through
    // it.
    Arena arena;
    QString error;
    std::FILE* file = nullptr;
    pxdoc_t* doc = nullptr;
    bool open = false;

    ~Library()
    {
        // PX_close and PX_delete release memory through arenaFree, which needs this arena to be
        // current.
        const ArenaScope scope(arena);
        if (doc) {
            if (open)
                PX_close(doc);
            PX_delete(doc);
        }
        if (file)
            std::fclose(file);
    }
};

ParadoxTable::ParadoxTable() = default;
ParadoxTable::~ParadoxTable() = default;

bool ParadoxTable::load(const QByteArray& bytes, QString& message)
{
    // Must come before the bytes are replaced, because the old library's stream reads from their
    // buffer.
    m_px.reset();
    m_bytes = bytes;
    m_fields.clear();
    m_records.clear();
    if (!checkLayout(message) || !openWithPxlib(message)) {
        m_px.reset();
        m_fields.clear();
        m_records.clear();
        return false;
    }
    return true;
}

bool ParadoxTable::checkLayout(QString& message)
{
    const QByteArray& b = m_bytes;
    // The default for each plain `return false` below. The text is left in `message` on success
    // too, so callers have to go by the result.
    message = damaged();
    if (b.size() < kShortHeaderEnd)
        return false;
    const int fileType = int(u8(b, kFileType));
    if (fileType != pxfFileTypIndexDB && fileType != pxfFileTypNonIndexDB)
        return false;
    const int version = int(u8(b, kVersion));
    if (version < 3 || version > 12) {
        message = QStringLiteral("Nieznana wersja tabeli Paradox.");
        return false;
    }
    // Paradox 4 and later mark the first key as unused and keep the key in the long header.
    const bool longHeader = version >= 5;
    const bool secondKey = longHeader && u32(b, kEncryption) == 0xff00ff00u && b.size() >= kLongHeaderEnd;
    if ((secondKey ? u32(b, kSecondEncryption) : u32(b, kEncryption)) != 0) {
        message = QStringLiteral("Tabela jest zaszyfrowana.");
        return false;
    }
    m_recordSize = int(u16(b, kRecordSize));
    const qsizetype headerSize = u16(b, kHeaderSize);
    const int blockKilobytes = int(u8(b, kBlockKilobytes));
    const int fieldCount = int(u16(b, kFieldCount));
    m_keyFields = int(u16(b, kKeyFields));
    if (headerSize > b.size() || blockKilobytes < 1 || blockKilobytes > 32 || fieldCount < 1 ||
        fieldCount > 255 || m_keyFields > fieldCount || m_recordSize < 1)
        return false;
    // Only now are the code page and the field descriptions known to lie inside the header.
    if (headerSize < (longHeader ? kLongHeaderEnd : kShortHeaderEnd))
        return false;
    m_codePage = longHeader ? int(u16(b, kCodePage)) : 0;

    // Field types and sizes, the pointers to the names, the table's name, the field names.
    qsizetype at = longHeader ? kLongHeaderEnd : kShortHeaderEnd;
    const qsizetype tableNameLength = version >= 12 ? 261 : 79;
    // Two bytes of type and size per field, 4 for one pointer, 4 per field for the name pointers,
    // then the table's name. With 5 fields in version 12: 120 + 10 + 4 + 20 + 261 = 415.
    const qsizetype namesStart = at + 2 * fieldCount + 4 + 4 * fieldCount + tableNameLength;
    if (namesStart > headerSize)
        return false;
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i, at += 2) {
        Field field;
        field.type = int(u8(b, at));
        field.size = int(u8(b, at + 1));
        field.offset = offset;
        if (!fieldSizeFits(field.type, field.size))
            return false;
        offset += field.size;
        m_fields.push_back(field);
    }
    // The sizes must fill the record exactly, or the offsets just computed would point at the
    // wrong bytes. Sizes 20, 8 and 8 give offsets 0, 20 and 28 and need a record of 36.
    if (offset != m_recordSize)
        return false;
    at = namesStart;
    for (Field& field : m_fields) {
        // Names follow one another, each closed by a zero that must still lie in the header.
        const qsizetype end = b.indexOf('\0', at);
        if (end < 0 || end >= headerSize)
            return false;
        field.name = platform::fromCp1250(b.mid(at, end - at));
        at = end + 1;
    }

    // The data blocks from the first one along their chain; each record once.
    const qsizetype blockSize = qsizetype(blockKilobytes) * 1024;
    if (m_recordSize > blockSize - kBlockHeader)
        return false;
    const qsizetype fileBlocks = u16(b, kFileBlocks);
    // The division drops a partial block at the end, so each block numbered 1 to fileBlocks lies
    // wholly within the bytes and the reads below need no further check.
    if ((b.size() - headerSize) / blockSize < fileBlocks)
        return false;
    const qint64 recordCount = u32(b, kRecordCount);
    std::vector<bool> seen(std::size_t(fileBlocks) + 1, false);
    // Blocks are numbered from 1 and 0 ends the chain. A block met twice means a loop, which would
    // otherwise never end. With a header of 2048 and blocks of 4096 bytes, block 3 starts at 2048
    // + 2 * 4096 = 10240.
    for (qsizetype block = u16(b, kFirstBlock); block != 0;) {
        if (block > fileBlocks || seen[std::size_t(block)])
            return false;
        seen[std::size_t(block)] = true;
        const qsizetype start = headerSize + (block - 1) * blockSize;
        const int last = s16(b, start + 4);
        // `last` counts from the end of the block header. Minus one record size marks an empty
        // block; otherwise it must be a whole number of records, and the last record must fit in
        // the block.
        if (last < -m_recordSize || last % m_recordSize != 0 ||
            kBlockHeader + last + m_recordSize > blockSize)
            return false;
        // With records of 40 bytes, last = 80 gives three records, at 6, 46 and 86 from the start
        // of the block.
        for (int r = 0; r <= last / m_recordSize && last >= 0; ++r)
            m_records.push_back(start + kBlockHeader + qsizetype(r) * m_recordSize);
        if (qint64(m_records.size()) > recordCount)
            return false;
        block = u16(b, start);
    }
    return qint64(m_records.size()) == recordCount;
}

bool ParadoxTable::openWithPxlib(QString& message)
{
    bootPxlib();
    m_px = std::make_unique<Library>();
    Library& px = *m_px;
    const ArenaScope scope(px.arena);
    // The stream reads m_bytes in place, without a copy, so that buffer must not change while
    // pxlib uses the stream.
    px.file = fmemopen(m_bytes.data(), std::size_t(m_bytes.size()), "rb");
    px.doc = PX_new3(noteError, arenaMalloc, arenaRealloc, arenaFree, &px.error);
    message = damaged();
    if (!px.file || !px.doc || PX_open_fp(px.doc, px.file) < 0)
        return false;
    // Tells the destructor that PX_close is due; a document that failed to open is only deleted.
    px.open = true;
    // pxlib must see the table as it was checked: the same records at the same places.
    if (PX_get_num_records(px.doc) != recordCount() || PX_get_num_fields(px.doc) != int(m_fields.size()) ||
        PX_get_recordsize(px.doc) != m_recordSize)
        return false;
    std::vector<char> record(static_cast<std::size_t>(m_recordSize));
    for (int r = 0; r < recordCount(); ++r) {
        int deleted = 0;
        pxdatablockinfo_t info{};
        // Position and content must both agree, since fieldPosition relies on m_records and not on
        // pxlib. A single deleted or differing record refuses the table.
        if (!PX_get_record2(px.doc, r, record.data(), &deleted, &info) || deleted ||
            info.recordpos != m_records[std::size_t(r)] ||
            std::memcmp(record.data(), m_bytes.constData() + info.recordpos, record.size()) != 0)
            return false;
    }
    return true;
}

int ParadoxTable::fieldIndex(const QString& name) const
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Indexes are not checked. A record at 2054 and a field at offset 28 give 2082.
qsizetype ParadoxTable::fieldPosition(int record, int field) const
{
    return m_records[std::size_t(record)] + m_fields[std::size_t(field)].offset;
}

std::optional<double> ParadoxTable::number(int record, int field) const
{
    const Field& f = m_fields[std::size_t(field)];
    const ArenaScope scope(m_px->arena);
    // The decoders take a writable pointer, so they get a copy and the table's bytes stay as
    // loaded. A result of 0 or less from them means no value.
    QByteArray copy = m_bytes.mid(fieldPosition(record, field), f.size);
    char* data = copy.data();
    switch (f.type) {
    case pxfNumber:
    case pxfCurrency: {
        double value = 0.0;
        if (PX_get_data_double(m_px->doc, data, f.size, &value) > 0)
            return value;
        return std::nullopt;
    }
    case pxfLong:
    case pxfAutoInc: {
        long value = 0;
        if (PX_get_data_long(m_px->doc, data, f.size, &value) > 0)
            return double(value);
        return std::nullopt;
    }
    case pxfShort: {
        short value = 0;
        if (PX_get_data_short(m_px->doc, data, f.size, &value) > 0)
            return double(value);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

QString ParadoxTable::text(int record, int field) const
{
    const Field& f = m_fields[std::size_t(field)];
    if (f.type != pxfAlpha)
        return QString();
    const ArenaScope scope(m_px->arena);
    QByteArray copy = m_bytes.mid(fieldPosition(record, field), f.size);
    char* value = nullptr;
    QString text;
    if (PX_get_data_alpha(m_px->doc, copy.data(), f.size, &value) > 0 && value) {
        // A value that fills its field may have no closing zero, so the search for one stops at
        // the field's size.
        const QByteArray raw(value, qsizetype(strnlen(value, std::size_t(f.size))));
        text = m_codePage == 1250 ? platform::fromCp1250(raw) : QString::fromLatin1(raw);
    }
    // Done even when decoding failed but left a buffer, and while the scope still holds, as
    // arenaFree needs the current arena.
    if (value)
        arenaFree(m_px->doc, value);
    return text;
}

// Does not look at the field's type, so the caller must pass an Alpha field.
std::optional<QByteArray> ParadoxTable::alphaBytes(int field, const QString& text) const
{
    const Field& f = m_fields[std::size_t(field)];
    QByteArray raw;
    if (m_codePage == 1250) {
        if (!platform::fitsCp1250(text))
            return std::nullopt;
        raw = platform::toCp1250(text);
    } else {
        // Outside code page 1250 only ASCII is accepted, although text() reads higher bytes as
        // Latin-1: such a text can be shown but not written back.
        for (const QChar c : text)
            if (c.unicode() >= 0x80 || c.unicode() == 0)
                return std::nullopt;
        raw = text.toLatin1();
    }
    // The size is compared in encoded bytes. A zero inside would cut the text on reading, as zeros
    // are the padding: "A1" in a field of 5 becomes 41 31 00 00 00.
    if (raw.size() > f.size || raw.contains('\0'))
        return std::nullopt;
    raw.append(QByteArray(f.size - raw.size(), '\0'));
    return raw;
}
