/*
 * Converts text between UTF-16 and code page 1250 or UTF-8, and works out which of the two some
 * bytes are in. One table of the upper 128 bytes serves decoding, and a reverse table built from
 * it serves encoding, so both directions agree. Reading tries UTF-8 when there is a mark or a high
 * byte and otherwise falls back to the code page. The writing side runs the same UTF-8 check on
 * its own output to find bytes that would be misread.
 */
#include "platform/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <optional>

namespace platform {
namespace {

// Code points of bytes 0x80..0xFF; U+FFFD marks the five bytes the code page leaves undefined.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,
    0xFFFD, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0xFFFD, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The byte of every character, 0 where the code page has none.
const std::array<unsigned char, 0x10000>& byteOfCharacter()
{
    // Built once, on first use. The 64 KiB array is made on the heap so that it does not pass over
    // the stack.
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 0x10000>>();
        t->fill(0);
        // Starts at 1 because 0 means "no byte". Callers that accept a NUL character must
        // therefore test for it apart from the table.
        for (char16_t u = 1; u < 0x80; ++u)
            (*t)[u] = static_cast<unsigned char>(u);
        for (std::size_t i = 0; i < kHighHalf.size(); ++i)
            if (kHighHalf[i] != 0xFFFD)
                (*t)[kHighHalf[i]] = static_cast<unsigned char>(0x80 + i);
        return t;
    }();
    return *table;
}

} // namespace

char cp1250Byte(char16_t character)
{
    // The result is 0 both for NUL and for a character without a byte. The index needs no check,
    // as a char16_t cannot exceed the table.
    return static_cast<char>(byteOfCharacter()[character]);
}

QByteArray toCp1250(const QString& text)
{
    const auto& bytes = byteOfCharacter();
    QByteArray out(text.size(), Qt::Uninitialized);
    char* to = out.data();
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        *to++ = u == 0 ? '\0' : bytes[u] != 0 ? char(bytes[u]) : '?';
    }
    return out;
}

bool fitsCp1250(const QString& text)
{
    const auto& bytes = byteOfCharacter();
    return std::all_of(text.cbegin(), text.cend(),
                       [&](QChar c) { return c.unicode() == 0 || bytes[c.unicode()] != 0; });
}

QByteArray toCp1250Escaped(const QString& text)
{
    const auto& bytes = byteOfCharacter();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u == 0 || bytes[u] != 0) {
            out.append(char(bytes[u]));
        } else {
            // Seven characters and the terminating NUL: U+4E2D is written as \U+4E2D. A surrogate
            // pair becomes two escapes, which decode back to the same pair.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\U+%04X", unsigned(u));
            out.append(escape, 7);
        }
    }
    return out;
}

QString withUnicodeEscapesDecoded(const QString& text)
{
    if (!text.contains(QLatin1String("\\U+")))
        return text;
    QString out;
    out.reserve(text.size());
    const auto hexDigit = [](QChar c) {
        const char16_t u = c.unicode();
        return u >= u'0' && u <= u'9' ? int(u - u'0')
               : u >= u'A' && u <= u'F' ? int(u - u'A' + 10)
               : u >= u'a' && u <= u'f' ? int(u - u'a' + 10)
                                        : -1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The length test comes first, so the later reads stay within the text; a full escape
        // takes seven characters.
        if (text[i] == u'\\' && i + 7 <= text.size() && text[i + 1] == u'U' &&
            text[i + 2] == u'+') {
            int code = 0;
            // A bad digit sets the code to -1, which ends the loop and leaves the text as it was.
            // For \U+0104 the code runs 0, 1, 16, 260, which is U+0104.
            for (qsizetype d = i + 3; d < i + 7 && code >= 0; ++d)
                code = hexDigit(text[d]) < 0 ? -1 : code * 16 + hexDigit(text[d]);
            if (code >= 0) {
                out += QChar(static_cast<char16_t>(code));
                // Six here and one from the loop step over the seven characters of the escape.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

QString fromCp1250(const QByteArray& bytes)
{
    // Every byte gives one character; an undefined byte such as 0x81 becomes U+FFFD and cannot be
    // turned back into its byte.
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *to++ = b < 0x80 ? QChar(b) : QChar(kHighHalf[b - 0x80]);
    }
    return out;
}

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool hasHighBytes(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The text of UTF-8 bytes; nothing when they are not valid UTF-8. A mark is taken off by the
// caller: the decoder must not take off a second one.
std::optional<QString> validUtf8(QByteArrayView bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // decode does its work when converted to a QString, so the error flag can be read only after
    // this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::nullopt;
    return text;
}

} // namespace

QString decodeText(const QByteArray& bytes, TextEncoding* detected)
{
    const bool bom = bytes.startsWith(kByteOrderMark);
    // Plain ASCII reads the same either way, so it skips the UTF-8 check and is reported as
    // Cp1250.
    if (bom || hasHighBytes(bytes)) {
        if (std::optional<QString> text = validUtf8(QByteArrayView(bytes).sliced(bom ? 3 : 0))) {
            if (detected)
                *detected = TextEncoding::Utf8;
            return *std::move(text);
        }
    }
    if (detected)
        *detected = TextEncoding::Cp1250;
    // Also reached when a mark is followed by invalid UTF-8. The mark is then decoded as ordinary
    // characters, "ď»ż".
    return fromCp1250(bytes);
}

QString decodeMarkedText(const QByteArray& bytes)
{
    // Unlike decodeText, UTF-8 without a mark is not looked for here and is read as code page
    // bytes.
    if (bytes.startsWith(kByteOrderMark))
        if (std::optional<QString> text = validUtf8(QByteArrayView(bytes).sliced(3)))
            return *std::move(text);
    return fromCp1250(bytes);
}

QByteArray encodeText(const QString& text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    // Characters outside the code page turn into "?" here; encodingToHold tells beforehand whether
    // the text would fit.
    QByteArray bytes = toCp1250(text);
    // Code-page bytes that form UTF-8 as well (upper-case pairs such as "ÓŁ", D3 A3) would be
    // read back as other letters: the mark says what they are.
    if (hasHighBytes(bytes) && validUtf8(bytes))
        return QByteArray(kByteOrderMark) + text.toUtf8();
    return bytes;
}

TextEncoding encodingToHold(const QString& text, TextEncoding preferred)
{
    if (preferred != TextEncoding::Cp1250)
        return preferred;
    if (!fitsCp1250(text))
        return TextEncoding::Utf8;
    // Code page bytes that happen to form UTF-8 would be read as UTF-8.
    TextEncoding read = TextEncoding::Cp1250;
    // Encodes and detects again to see how a reader would take the bytes. "ÓŁ" gives D3 A3, which
    // is valid UTF-8, so the answer is Utf8.
    decodeText(toCp1250(text), &read);
    return read;
}

} // namespace platform
