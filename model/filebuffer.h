#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// The encodings of the attribute side file: varints and integer arrays in several layouts.

// Collects the bytes that a save writes. Arrays are written in chunks, each led by its byte
// length, as the store's own writer divides them.
class TFileBufferWriter
{
public:
    // Layouts of WriteVarUInt32Array.
    enum Layout : std::uint8_t {
        Plain = 0,       // 4-byte integers, unframed
        VarUInt = 1,     // unsigned varints
        VarInt = 2,      // signed varints
        Sorted = 3,      // a first value, then step codes
        Differences = 4, // unsigned differences from the predecessor
        SignedDifferences = 5
    };

    void Reserve(qsizetype size) { m_bytes.reserve(size); }
    void Write(const QByteArray& bytes) { m_bytes.append(bytes); }
    void WriteByte(std::uint8_t b) { m_bytes.append(char(b)); }
    void WriteUInt32(std::uint32_t v); // 4 bytes, little-endian
    void WriteVarUInt32(std::uint32_t v);
    void WriteVarInt32(std::int32_t v);
    void WriteVarUInt64(std::uint64_t v);

    // False, with nothing written, when the layout needs ascending values that are not, or the
    // sorted layout meets a step over 65535 (which it cannot code so that it reads back).
    bool WriteVarUInt32Array(const std::vector<std::uint32_t>& values, Layout layout);
    // The 64-bit array with differences (mode 1); false when a value is below its predecessor
    // or a difference does not fit in 31 bits.
    bool WriteVarUInt64Array(const std::vector<std::uint64_t>& values);

    qsizetype Size() const { return m_bytes.size(); }
    const QByteArray& Bytes() const { return m_bytes; }

    // A chunk ends before its data would pass this many bytes.
    static constexpr qsizetype kChunkLimit = 65536 - 32;

private:
    // Starts a chunk: a placeholder for its length, filled by endChunk.
    qsizetype beginChunk();
    void endChunk(qsizetype lengthAt);

    QByteArray m_bytes;
};

// Reads the encodings over a byte range without ever passing its end: a read that would fails,
// and every read after a failure fails too.
class TFileBufferReader
{
public:
    TFileBufferReader(const char* data, qsizetype size)
        : m_data(reinterpret_cast<const std::uint8_t*>(data))
        , m_size(size)
    {
    }

    bool Failed() const { return m_failed; }
    qsizetype Position() const { return m_pos; }
    void Seek(qsizetype pos);
    qsizetype Remaining() const { return m_size - m_pos; }

    std::uint8_t ReadByte();
    std::uint16_t ReadUInt16();
    std::uint32_t ReadUInt32();
    std::uint32_t ReadVarUInt32();
    std::int32_t ReadVarInt32();
    std::uint64_t ReadVarUInt64();

    // An integer array (any layout, any division into chunks) that must give `count` values;
    // false when it gives another number of them or cannot be decoded. Never holds more than
    // `count` values.
    bool ReadVarUInt32Array(std::uint32_t count, std::vector<std::uint32_t>& values);
    // A 64-bit array, likewise.
    bool ReadVarUInt64Array(std::uint32_t count, std::vector<std::uint64_t>& values);

private:
    // The end of the chunk that starts here, after its 4-byte length; -1 when it runs past the end.
    qsizetype chunkEnd();
    bool readStepped(std::uint32_t count, std::uint8_t layout, std::vector<std::uint32_t>& values);
    void fail() { m_failed = true; }

    const std::uint8_t* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_failed = false;
};
