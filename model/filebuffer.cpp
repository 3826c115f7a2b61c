/*
 * Packs integers into a growing byte array and unpacks them from a bounded range, singly or as
 * whole arrays. An array starts with its count, and a non-empty one goes on with a layout byte,
 * then either plain integers, a first value with a constant step, or chunks led by a 4-byte
 * length. Writer and reader must follow the same order field by field, so a change to one needs
 * its mirror in the other. The reader keeps a sticky failure flag and, while it decodes a chunk,
 * shortens its own end to the chunk's, so the basic reads need no knowledge of chunks.
 */
#include "model/filebuffer.h"

#include <limits>

namespace {

// The common step of an ascending list: above 0 and the same between every neighbour, else 0.
template <class T>
std::uint64_t commonStep(const std::vector<T>& values)
{
    if (values.size() < 2 || values[1] <= values[0])
        return 0;
    const T step = values[1] - values[0];
    // The second test catches wrapped subtraction: in 32 bits, 0, 0x80000000, 0 gives the same
    // difference twice although the last value falls.
    for (std::size_t i = 2; i < values.size(); ++i)
        if (values[i] - values[i - 1] != step || values[i] < values[i - 1])
            return 0;
    return step;
}

// Equal neighbours pass; empty and single-value lists do too.
template <class T>
bool ascending(const std::vector<T>& values)
{
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] < values[i - 1])
            return false;
    return true;
}

// After the first value of an array with a step: the step, and when it is not 0 the values it
// gives. `done` is false when the other values follow in chunks.
template <class T>
bool readStep(TFileBufferReader& in, std::uint32_t n, std::vector<T>& values, bool& done)
{
    done = true;
    if (in.Failed())
        return false;
    // A single value has no step field after it, so reading one here would eat bytes that belong
    // to whatever follows the array.
    if (n == 1)
        return true;
    const std::uint32_t step = in.ReadVarUInt32();
    if (in.Failed())
        return false;
    // A step of 0 is the marker for chunks, which is why a list of equal values is never stored as
    // a step.
    if (step == 0) {
        done = false;
        return true;
    }
    values.reserve(n);
    const T first = values.front();
    for (std::uint32_t k = 1; k < n; ++k)
        values.push_back(first + T(k) * T(step));
    return true;
}

} // namespace

void TFileBufferWriter::WriteUInt32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        WriteByte(std::uint8_t(v >> (8 * i)));
}

void TFileBufferWriter::WriteVarUInt32(std::uint32_t v)
{
    WriteVarUInt64(v);
}

void TFileBufferWriter::WriteVarInt32(std::int32_t v)
{
    const std::int64_t wide = v;
    // Positive values become odd codes and the others even ones, so small magnitudes stay short:
    // 0, 1, -1, 2, -2 give 0, 1, 2, 3, 4. Doubling in 64 bits keeps a large positive value from
    // overflowing.
    WriteVarUInt32(std::uint32_t(wide > 0 ? 2 * wide - 1 : -2 * wide));
}

void TFileBufferWriter::WriteVarUInt64(std::uint64_t v)
{
    // Seven bits go out at a time, lowest first, with the high bit set on every byte but the last:
    // 300 becomes AC 02.
    while (v >= 0x80) {
        WriteByte(std::uint8_t(v | 0x80));
        v >>= 7;
    }
    WriteByte(std::uint8_t(v));
}

qsizetype TFileBufferWriter::beginChunk()
{
    // An offset rather than a pointer is kept, because appending may move the array's storage.
    const qsizetype at = m_bytes.size();
    WriteUInt32(0);
    return at;
}

void TFileBufferWriter::endChunk(qsizetype lengthAt)
{
    // The length counts only the data, not its own 4 bytes; the reader measures from just after
    // them.
    const auto length = std::uint32_t(m_bytes.size() - lengthAt - 4);
    for (int i = 0; i < 4; ++i)
        m_bytes[lengthAt + i] = char(std::uint8_t(length >> (8 * i)));
}

bool TFileBufferWriter::WriteVarUInt32Array(const std::vector<std::uint32_t>& values, Layout layout)
{
    // All refusals come before the first write, so a false result leaves the buffer as it was.
    if (layout > SignedDifferences)
        return false;
    if ((layout == Sorted || layout == Differences) && !ascending(values))
        return false;
    if (layout == Sorted)
        for (std::size_t i = 1; i < values.size(); ++i)
            if (values[i] - values[i - 1] > 0xFFFF)
                return false;

    const auto n = std::uint32_t(values.size());
    WriteVarUInt32(n);
    if (n == 0)
        return true;
    WriteByte(layout);
    std::size_t i = 0;
    if (layout == Differences || layout == SignedDifferences) {
        WriteVarUInt32(values[0]);
        if (n == 1)
            return true;
        // With a constant step the array is complete here: 10, 20, 30 in Differences is 03 04 0A
        // 0A. Uneven, equal or falling values give 0, and the chunks follow.
        const auto step = std::uint32_t(commonStep(values));
        WriteVarUInt32(step);
        if (step != 0)
            return true;
        // The first value is already written, so the chunks start with the second one.
        i = 1;
    }
    if (layout == Plain) {
        for (const std::uint32_t v : values)
            WriteUInt32(v);
        return true;
    }
    while (i < values.size()) {
        const qsizetype lengthAt = beginChunk();
        // The size is tested before each code, so the last code of a chunk may run past this limit
        // by its own length.
        const qsizetype limit = lengthAt + 4 + kChunkLimit;
        // Every Sorted chunk restarts from a full value, whereas the difference layouts carry on
        // from the last value of the chunk before.
        if (layout == Sorted)
            WriteUInt32(values[i++]);
        while (i < values.size() && m_bytes.size() < limit) {
            const std::uint32_t v = values[i];
            const std::uint32_t p = i > 0 ? values[i - 1] : 0; // the first value has none before it
            switch (layout) {
            case VarUInt:
                WriteVarUInt32(v);
                ++i;
                break;
            case VarInt:
                WriteVarInt32(std::int32_t(v));
                ++i;
                break;
            case Differences:
                WriteVarUInt32(v - p);
                ++i;
                break;
            case SignedDifferences:
                WriteVarInt32(std::int32_t(v - p));
                ++i;
                break;
            default: { // Sorted
                const std::uint32_t d = v - p;
                if (d == 1) {
                    std::size_t run = 1;
                    while (i + run < values.size() && values[i + run] - values[i + run - 1] == 1)
                        ++run;
                    i += run;
                    // One or two steps of 1 take no more room as single bytes than the two-byte
                    // run code would.
                    if (run <= 2) {
                        for (std::size_t k = 0; k < run; ++k)
                            WriteByte(0x01);
                    } else if (run <= 255) {
                        WriteByte(0xFF);
                        WriteByte(std::uint8_t(run));
                    } else {
                        // A run code holds at most 65535 steps, so longer runs are split: 70000
                        // becomes FE FF FF and then FE 71 11 for the remaining 4465.
                        for (; run > 0xFFFF; run -= 0xFFFF) {
                            WriteByte(0xFE);
                            WriteByte(0xFF);
                            WriteByte(0xFF);
                        }
                        WriteByte(0xFE);
                        WriteByte(std::uint8_t(run));
                        WriteByte(std::uint8_t(run >> 8));
                    }
                } else if (d >= 2 && d <= 253) {
                    WriteByte(std::uint8_t(d));
                    ++i;
                } else {
                    // Takes what the one-byte codes cannot hold: a repeated value (00 00 00) and
                    // steps from 254 to 65535, low byte first, so 300 is 00 2C 01. Larger steps
                    // were refused at the top.
                    WriteByte(0x00);
                    WriteByte(std::uint8_t(d));
                    WriteByte(std::uint8_t(d >> 8));
                    ++i;
                }
            }
            }
        }
        endChunk(lengthAt);
    }
    return true;
}

bool TFileBufferWriter::WriteVarUInt64Array(const std::vector<std::uint64_t>& values)
{
    if (!ascending(values))
        return false;
    // The reader takes each chunked difference as a signed 32-bit number, so one with bit 31 set
    // would come back negative. The limit also makes the narrowing casts below lossless.
    for (std::size_t i = 1; i < values.size(); ++i)
        if (values[i] - values[i - 1] > std::uint64_t(std::numeric_limits<std::int32_t>::max()))
            return false;
    WriteVarUInt32(std::uint32_t(values.size()));
    if (values.empty())
        return true;
    WriteByte(1); // differences
    WriteVarUInt64(values[0]);
    if (values.size() == 1)
        return true;
    const auto step = std::uint32_t(commonStep(values));
    WriteVarUInt32(step);
    if (step != 0)
        return true;
    std::size_t i = 1;
    while (i < values.size()) {
        const qsizetype lengthAt = beginChunk();
        const qsizetype limit = lengthAt + 4 + kChunkLimit;
        for (; i < values.size() && m_bytes.size() < limit; ++i)
            WriteVarUInt32(std::uint32_t(values[i] - values[i - 1]));
        endChunk(lengthAt);
    }
    return true;
}

void TFileBufferReader::Seek(qsizetype pos)
{
    // The end itself is a valid position. A refused seek leaves the position alone, and a good one
    // does not clear an earlier failure.
    if (pos < 0 || pos > m_size)
        fail();
    else
        m_pos = pos;
}

std::uint8_t TFileBufferReader::ReadByte()
{
    if (m_failed || m_pos >= m_size) {
        fail();
        // The 0 has no continuation bit, so a varint loop stops at once after a failure.
        return 0;
    }
    return m_data[m_pos++];
}

std::uint16_t TFileBufferReader::ReadUInt16()
{
    // The low byte is read in its own statement because the operands of | may be evaluated in
    // either order, which could swap the bytes.
    const std::uint16_t low = ReadByte();
    return std::uint16_t(low | (ReadByte() << 8));
}

std::uint32_t TFileBufferReader::ReadUInt32()
{
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(ReadByte()) << (8 * i);
    return v;
}

std::uint32_t TFileBufferReader::ReadVarUInt32()
{
    std::uint32_t v = 0;
    // Five bytes at most, with shifts 0 to 28; bits of the fifth byte beyond the 32nd are dropped.
    for (int shift = 0; shift < 35; shift += 7) {
        const std::uint8_t b = ReadByte();
        v |= std::uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return m_failed ? 0 : v;
    }
    fail(); // longer than any 32-bit number
    return 0;
}

std::int32_t TFileBufferReader::ReadVarInt32()
{
    const std::int64_t u = ReadVarUInt32();
    // Undoes WriteVarInt32: odd 5 gives 3, even 6 gives -3.
    return std::int32_t(u & 1 ? u / 2 + 1 : -(u / 2));
}

std::uint64_t TFileBufferReader::ReadVarUInt64()
{
    std::uint64_t v = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        const std::uint8_t b = ReadByte();
        v |= std::uint64_t(b & 0x7F) << shift;
        if (!(b & 0x80))
            return m_failed ? 0 : v;
    }
    fail();
    return 0;
}

qsizetype TFileBufferReader::chunkEnd()
{
    const std::uint32_t length = ReadUInt32();
    if (m_failed || length > std::uint32_t(std::numeric_limits<std::int32_t>::max()) ||
        qsizetype(length) > Remaining()) {
        fail();
        return -1;
    }
    return m_pos + qsizetype(length);
}

bool TFileBufferReader::readStepped(std::uint32_t count, std::uint8_t layout,
                                    std::vector<std::uint32_t>& values)
{
    // Values come in chunks; each chunk is decoded inside its own bounds and must be used up.
    while (!m_failed && values.size() < count) {
        const qsizetype end = chunkEnd();
        if (end < 0)
            return false;
        const qsizetype outer = m_size;
        // Shortening the end makes a value that straddles the chunk's edge fail in ReadByte.
        // Nothing between here and the restore below may return, or the reader would keep the
        // shortened end.
        m_size = end;
        auto push = [&](std::uint32_t v) {
            if (values.size() >= count)
                fail();
            else
                values.push_back(v);
        };
        if (layout == TFileBufferWriter::Sorted && m_pos < m_size)
            push(ReadUInt32());
        while (!m_failed && m_pos < m_size) {
            const std::uint32_t p = values.empty() ? 0 : values.back();
            switch (layout) {
            case TFileBufferWriter::VarUInt: push(ReadVarUInt32()); break;
            case TFileBufferWriter::VarInt: push(std::uint32_t(ReadVarInt32())); break;
            case TFileBufferWriter::Differences: push(p + ReadVarUInt32()); break;
            case TFileBufferWriter::SignedDifferences:
                push(p + std::uint32_t(ReadVarInt32()));
                break;
            default: { // Sorted
                const std::uint8_t code = ReadByte();
                if (code >= 0x01 && code <= 0xFD) {
                    push(p + code);
                } else if (code == 0x00) {
                    push(p + ReadUInt16());
                } else {
                    const std::uint32_t run = code == 0xFF ? ReadByte() : ReadUInt16();
                    // The whole run is checked before any of it is appended. The subtraction
                    // cannot wrap, since the list never grows past count.
                    if (m_failed || run > count - values.size())
                        fail();
                    // p stays the value before the run, so FF 03 after 10 gives 11, 12, 13.
                    for (std::uint32_t k = 1; !m_failed && k <= run; ++k)
                        values.push_back(p + k);
                }
            }
            }
        }
        m_size = outer;
    }
    // A failed read may have pushed a 0, so the list means something only when this is true.
    return !m_failed && values.size() == count;
}

bool TFileBufferReader::ReadVarUInt32Array(std::uint32_t count, std::vector<std::uint32_t>& values)
{
    values.clear();
    const std::uint32_t n = ReadVarUInt32();
    // A wrong count or layout returns false without setting the failure flag, so callers must look
    // at the result and not only at Failed().
    if (m_failed || n != count)
        return false;
    if (n == 0)
        return true;
    const std::uint8_t layout = ReadByte();
    if (m_failed || layout > TFileBufferWriter::SignedDifferences)
        return false;
    if (layout == TFileBufferWriter::Plain) {
        // Checked before reserving memory; dividing the remaining bytes avoids an overflow from
        // multiplying n by 4.
        if (qsizetype(n) > Remaining() / 4)
            return false;
        values.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i)
            values.push_back(ReadUInt32());
        return !m_failed;
    }
    if (layout == TFileBufferWriter::Differences ||
        layout == TFileBufferWriter::SignedDifferences) {
        values.push_back(ReadVarUInt32());
        bool done = false;
        if (!readStep(*this, n, values, done))
            return false;
        if (done)
            return true;
    }
    return readStepped(n, layout, values);
}

bool TFileBufferReader::ReadVarUInt64Array(std::uint32_t count, std::vector<std::uint64_t>& values)
{
    values.clear();
    const std::uint32_t n = ReadVarUInt32();
    if (m_failed || n != count)
        return false;
    if (n == 0)
        return true;
    const std::uint8_t mode = ReadByte();
    // Mode 0 holds whole 64-bit varints in chunks; mode 1 holds a first value and then
    // differences, as WriteVarUInt64Array writes them.
    if (m_failed || mode > 1)
        return false;
    if (mode == 1) {
        values.push_back(ReadVarUInt64());
        bool done = false;
        if (!readStep(*this, n, values, done))
            return false;
        if (done)
            return true;
    }
    while (!m_failed && values.size() < n) {
        const qsizetype end = chunkEnd();
        if (end < 0)
            return false;
        const qsizetype outer = m_size;
        m_size = end;
        while (!m_failed && m_pos < m_size) {
            if (values.size() >= n) {
                fail();
                break;
            }
            // The difference is sign-extended, so the code FFFFFFFF steps back by 1. A constant
            // step in readStep is widened as unsigned instead.
            if (mode == 1)
                values.push_back(values.back() +
                                 std::uint64_t(std::int64_t(std::int32_t(ReadVarUInt32()))));
            else
                values.push_back(ReadVarUInt64());
        }
        m_size = outer;
    }
    return !m_failed && values.size() == n;
}
