/*
 * Builds the text of a DXF file in one growing byte buffer. A group goes in as a code line and a
 * value line; the private helpers line, put and appendText ask room for space, write at the end
 * and then move m_size forward. QString text is converted to code page 1250 on the way in, and
 * numbers are formatted first and copied after.
 */
#include "model/dxfgroups.h"

#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "platform/codepage.h"

#include <algorithm>
#include <charconv>

// Moves the text to a new block, so a pointer got from room is stale once a later call makes the
// buffer grow. Never shrinks.
void DxfStream::reserve(std::size_t size)
{
    if (size <= m_capacity)
        return;
    auto grown = std::make_unique_for_overwrite<char[]>(size);
    if (m_size > 0)
        std::memcpy(grown.get(), m_data.get(), m_size);
    m_data = std::move(grown);
    m_capacity = size;
}

void DxfStream::line(QLatin1StringView text)
{
    char* to = room(std::size_t(text.size()) + 2);
    if (!text.isEmpty())
        std::memcpy(to, text.data(), std::size_t(text.size()));
    to[text.size()] = '\r';
    to[text.size() + 1] = '\n';
    m_size += std::size_t(text.size()) + 2;
}

void DxfStream::group(QLatin1StringView code, QStringView value)
{
    line(code);
    appendText(value);
    endLine();
}

void DxfStream::appendText(QStringView value)
{
    // Seven bytes at the most for each character.
    char* const start = room(std::size_t(value.size()) * 7);
    char* to = start;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *to++ = u == u'\r' || u == u'\n' ? ' ' : char(u);
        } else if (const char byte = platform::cp1250Byte(u)) {
            *to++ = byte;
        } else {
            // The UTF-16 unit as four hex digits: Ω (0x03A9) gives \U+03A9. A character beyond
            // 0xFFFF is two units and so becomes two escapes.
            static constexpr char hex[] = "0123456789ABCDEF";
            const char escape[7] = {'\\', 'U', '+', hex[u >> 12], hex[(u >> 8) & 15],
                                    hex[(u >> 4) & 15], hex[u & 15]};
            std::memcpy(to, escape, 7);
            to += 7;
        }
    }
    m_size += std::size_t(to - start);
}

qsizetype DxfStream::EncodedLength(QStringView value)
{
    // Must make the same choice as appendText. A line break counts as one, for the blank it
    // becomes; "AΩ" gives 1 + 7 = 8.
    qsizetype length = 0;
    for (const QChar c : value)
        length += c.unicode() < 0x80 || platform::cp1250Byte(c.unicode()) ? 1 : 7;
    return length;
}

void DxfStream::integer(QLatin1StringView code, qint64 value, int width, QLatin1StringView before)
{
    line(code);
    put(before.data(), std::size_t(before.size()));
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = std::size_t(end - digits);
    // The value 7 in width 4 gets three blanks first; a value wider than the field is written in
    // full. `before` stands ahead of the blanks and is not counted in the width.
    if (length < std::size_t(std::max(width, 0))) {
        const std::size_t blanks = std::size_t(width) - length;
        std::memset(room(blanks), ' ', blanks);
        m_size += blanks;
    }
    put(digits, length);
    endLine();
}

void DxfStream::fixed(QLatin1StringView code, double value, int decimals)
{
    line(code);
    m_number.clear();
    AppendFloatToStrDec(m_number, decimals, value);
    put(m_number.data(), m_number.size());
    endLine();
}

void DxfStream::rounded(QLatin1StringView code, double value, int decimals)
{
    line(code);
    m_number.clear();
    AppendRoundFloatToStr(m_number, decimals, value);
    put(m_number.data(), m_number.size());
    endLine();
}

void DxfStream::group(QLatin1StringView code, QLatin1StringView value)
{
    line(code);
    line(value);
}

void DxfStream::lines(QLatin1StringView text)
{
    qsizetype from = 0;
    // With <= a text that ends in a line break, or an empty text, still gives its last, empty
    // line.
    while (from <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), from);
        if (end < 0)
            end = text.size();
        line(text.sliced(from, end - from));
        from = end + 1;
    }
}

void WriteDxfIntGroup(DxfStream& out, int code, int value)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, code).ptr;
    out.integer(QLatin1StringView(digits, end), value);
}

void WriteDxfLineWeight(DxfStream& out, int weight)
{
    WriteDxfIntGroup(out, 370, vkLineWeightFromUstnWeight(weight));
}
