#include "model/packedtext.h"

#include <QStringDecoder>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string.h> // memmem
#include <new>
#include <stdexcept>

// The bytes kept in the word follow its lowest byte, so they are read in place.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(std::uintptr_t) == 8);
static_assert(sizeof(PackedText) == sizeof(std::uintptr_t));

namespace {

constexpr std::uint32_t kUtf16 = 0x8000'0000u; // in a block's header: the rest is UTF-16
constexpr std::uint32_t kLengthMask = ~kUtf16;
constexpr std::size_t kInWord = 7;

std::uint32_t headerOf(std::uintptr_t word)
{
    std::uint32_t header;
    std::memcpy(&header, reinterpret_cast<const void*>(word), sizeof header);
    return header;
}

// The UTF-8 of the character at text[i], i moved to its last unit: its byte count, 0 for half
// of a surrogate pair standing alone.
std::size_t encodeAt(QStringView text, qsizetype& i, unsigned char* out)
{
    char32_t c = text[i].unicode();
    if (c < 0x80) {
        out[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c < 0x800) {
        out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        out[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (QChar::isSurrogate(c)) {
        if (!QChar::isHighSurrogate(c) || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
            return 0;
        c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
        out[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        out[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        out[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 4;
    }
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 3;
}

// The UTF-8 length of a valid UTF-16 text.
std::size_t utf8Length(QStringView text)
{
    std::size_t n = 0;
    unsigned char bytes[4];
    for (qsizetype i = 0; i < text.size(); ++i)
        n += text[i].unicode() < 0x80 ? 1 : encodeAt(text, i, bytes);
    return n;
}

// A valid UTF-16 text as UTF-8, into room of its utf8Length.
void encodeUtf8(QStringView text, char* out)
{
    auto* o = reinterpret_cast<unsigned char*>(out);
    for (qsizetype i = 0; i < text.size(); ++i)
        o += encodeAt(text, i, o);
}

// The UTF-8 of the text is `bytes` exactly: false for a text with half a pair, which a packed
// UTF-8 text never holds. (Qt 6.4's own comparison of UTF-8 with UTF-16, QAnyStringView::equal,
// misses on longer texts beyond ASCII.)
bool encodesAs(QStringView text, const unsigned char* bytes, std::size_t length)
{
    std::size_t at = 0;
    unsigned char encoded[4];
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::size_t n = encodeAt(text, i, encoded);
        if (n == 0 || length - at < n || std::memcmp(bytes + at, encoded, n) != 0)
            return false;
        at += n;
    }
    return at == length;
}

std::uintptr_t newBlock(std::uint32_t header, std::size_t length)
{
    void* block = std::malloc(sizeof header + length);
    if (!block)
        throw std::bad_alloc();
    std::memcpy(block, &header, sizeof header);
    return reinterpret_cast<std::uintptr_t>(block);
}

char* blockBytes(std::uintptr_t word)
{
    return reinterpret_cast<char*>(word) + sizeof(std::uint32_t);
}

// The count of ASCII units the text starts with.
qsizetype asciiStart(QStringView text)
{
    const char16_t* units = text.utf16();
    qsizetype i = 0;
    // Four units at a time while none of them has a bit above ASCII's.
    for (std::uint64_t four; i + 4 <= text.size(); i += 4) {
        std::memcpy(&four, units + i, sizeof four);
        if (four & 0xFF80'FF80'FF80'FF80ull)
            break;
    }
    while (i < text.size() && units[i] < 0x80)
        ++i;
    return i;
}

// The text as UTF-8 of the given length into `out`: its ASCII start unit by unit, the rest
// character by character.
void encodeText(QStringView text, qsizetype ascii, char* out)
{
    const char16_t* units = text.utf16();
    for (qsizetype i = 0; i < ascii; ++i)
        out[i] = static_cast<char>(units[i]);
    encodeUtf8(text.sliced(ascii), out + ascii);
}

std::uintptr_t pack(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const qsizetype ascii = asciiStart(text);
    const QStringView rest = text.sliced(ascii);
    if (!rest.isEmpty() && !rest.isValidUtf16()) {
        const std::size_t length = std::size_t(text.size()) * 2;
        if (length > kLengthMask)
            throw std::length_error("PackedText");
        const std::uintptr_t word = newBlock(std::uint32_t(length) | kUtf16, length);
        std::memcpy(blockBytes(word), text.utf16(), length);
        return word;
    }
    const std::size_t length = std::size_t(ascii) + utf8Length(rest);
    if (length <= kInWord) {
        std::uintptr_t word = 0;
        encodeText(text, ascii, reinterpret_cast<char*>(&word) + 1);
        return word | (length << 1) | 1u;
    }
    if (length > kLengthMask)
        throw std::length_error("PackedText");
    const std::uintptr_t word = newBlock(std::uint32_t(length), length);
    encodeText(text, ascii, blockBytes(word));
    return word;
}

} // namespace

PackedText::PackedText(QStringView text)
    : m_word(pack(text))
{
}

PackedText::PackedText(const PackedText& other)
    : m_word(other.m_word)
{
    if (m_word && !inWord()) {
        const std::uint32_t header = headerOf(other.m_word);
        const std::size_t length = header & kLengthMask;
        m_word = newBlock(header, length);
        std::memcpy(blockBytes(m_word), blockBytes(other.m_word), length);
    }
}

PackedText& PackedText::operator=(const PackedText& other)
{
    if (this != &other)
        *this = PackedText(other);
    return *this;
}

PackedText::~PackedText()
{
    if (m_word && !inWord())
        std::free(reinterpret_cast<void*>(m_word));
}

bool PackedText::isUtf16() const
{
    return m_word && !inWord() && (headerOf(m_word) & kUtf16) != 0;
}

std::pair<const char*, std::uint32_t> PackedText::bytes() const
{
    if (!m_word)
        return {nullptr, 0};
    if (inWord())
        return {reinterpret_cast<const char*>(&m_word) + 1, std::uint32_t((m_word >> 1) & 7u)};
    return {blockBytes(m_word), headerOf(m_word) & kLengthMask};
}

QAnyStringView PackedText::view() const
{
    const auto [data, length] = bytes();
    if (isUtf16())
        return QStringView(reinterpret_cast<const char16_t*>(data), qsizetype(length / 2));
    return QUtf8StringView(data, qsizetype(length));
}

QString PackedText::toString() const
{
    const auto [data, length] = bytes();
    if (isUtf16())
        return QString(reinterpret_cast<const QChar*>(data), qsizetype(length / 2));
    // QString::fromUtf8 takes a leading byte order mark for no character; here it is one.
    if (length >= 3 && std::memcmp(data, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(data, length));
    }
    return QString::fromUtf8(data, qsizetype(length));
}

std::string PackedText::toStdString() const
{
    if (isUtf16())
        return toString().toStdString();
    const auto [data, length] = bytes();
    return std::string(data ? data : "", length);
}

qsizetype PackedText::size() const
{
    const auto [data, length] = bytes();
    if (isUtf16())
        return qsizetype(length / 2);
    // A lead byte starts a character; one of four bytes stands beyond the BMP, two units.
    qsizetype units = 0;
    for (std::uint32_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 ? 2 : 1;
    }
    return units;
}

PackedText& PackedText::operator+=(QStringView tail)
{
    if (!tail.isEmpty())
        *this = PackedText(toString().append(tail));
    return *this;
}

bool PackedText::contains(QLatin1StringView ascii) const
{
    for (const char c : ascii)
        if (static_cast<unsigned char>(c) >= 0x80)
            return toString().contains(ascii);
    if (isUtf16())
        return toString().contains(ascii);
    const auto [data, length] = bytes();
    if (ascii.isEmpty())
        return true;
    if (length < std::size_t(ascii.size()))
        return false;
    return memmem(data, length, ascii.data(), std::size_t(ascii.size())) != nullptr;
}

bool PackedText::equals(const PackedText& other) const
{
    if (m_word == other.m_word)
        return true;
    if (inWord() || other.inWord() || !m_word || !other.m_word)
        return false; // a text has one form: in the word when it fits, else a block
    const auto [ad, al] = bytes();
    const auto [bd, bl] = other.bytes();
    return isUtf16() == other.isUtf16() && al == bl && std::memcmp(ad, bd, al) == 0;
}

bool PackedText::equals(QStringView b) const
{
    if (isUtf16()) {
        const QString text = toString();
        return QStringView(text) == b;
    }
    const auto [data, length] = bytes();
    if (b.size() > qsizetype(length))
        return false; // every unit takes a byte at least
    return encodesAs(b, reinterpret_cast<const unsigned char*>(data), length);
}
