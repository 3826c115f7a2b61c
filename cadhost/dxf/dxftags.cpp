/*
 * Reads DXF text as pairs of lines, a group code and its value, and writes such pairs back. The
 * scan is a forgiving pass over the raw bytes that finds the highest handle and picks a text
 * encoding, which is the setting the reader needs to decode strings. The reader holds one current
 * tag at a time, moves forward only and throws DxfError on malformed input. The writer gathers its
 * output as a Unicode string and encodes it once, when the bytes are asked for.
 */
#include "cadhost/dxf/dxftags.h"

#include "platform/codepage.h"

#include <QStringDecoder>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace cadhost {

namespace {

constexpr QByteArrayView kByteOrderMark("\xEF\xBB\xBF");

// Codes that open a point: y follows under code + 10 and z under code + 20, so 10 goes with 20 and
// 30, and 210 with 220 and 230.
bool isPointX(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && isBlank(text[end - 1])) {
        --end;
    }
    return text.sliced(begin, end - begin);
}

// The line at `pos` without its end (LF or CR LF); `pos` moves past it. False at the end.
bool cutLine(QByteArrayView bytes, qsizetype& pos, QByteArrayView& line)
{
    if (pos >= bytes.size()) {
        return false;
    }
    const char* begin = bytes.data() + pos;
    const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', size_t(bytes.size() - pos)));
    qsizetype length = lf ? lf - begin : bytes.size() - pos;
    // Advance by the full length before the CR is dropped: for "AB\r\n" the length is 3, `pos`
    // moves by 4, and only then does the line shrink to "AB".
    pos += length + (lf ? 1 : 0);
    if (length > 0 && begin[length - 1] == '\r') {
        --length;
    }
    line = QByteArrayView(begin, length);
    return true;
}

// A group code: an integer with blanks around it.
std::optional<int> codeOf(QByteArrayView line)
{
    const QByteArrayView digits = trimmed(line);
    int code = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // from_chars stops quietly at the first character it can't use, so the `end` test is what
    // rejects "10x".
    if (digits.isEmpty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return code;
}

// A number as DXF writes it (blanks around it, a "+" allowed); nothing when it is none.
template <typename Number>
std::optional<Number> numberOf(QByteArrayView value)
{
    QByteArrayView digits = trimmed(value);
    // from_chars accepts a leading minus but no plus.
    if (digits.startsWith('+')) {
        digits = digits.sliced(1);
    }
    Number number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.isEmpty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    if constexpr (std::is_floating_point_v<Number>) {
        // from_chars also parses "inf" and "nan", which must not get through as coordinates.
        if (!std::isfinite(number)) {
            return std::nullopt;
        }
    }
    return number;
}

// A handle value (hexadecimal, any case); 0 for junk.
Handle handleOf(QByteArrayView value)
{
    const QByteArrayView digits = trimmed(value);
    Handle handle = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), handle, 16);
    return error == std::errc() && end == digits.data() + digits.size() ? handle : 0;
}

bool hasHighBytes(QByteArrayView bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool isUtf8(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() is lazy: the conversion to QString does the work, so hasError() means nothing
    // without this otherwise unused variable. Being stateless, the decoder counts a sequence cut
    // off at the end as an error.
    const QString decoded = utf8.decode(bytes);
    return !utf8.hasError();
}

} // namespace

DxfScan scanDxf(QByteArrayView bytes)
{
    DxfScan scan;
    const bool bom = bytes.startsWith(kByteOrderMark);
    qsizetype pos = bom ? kByteOrderMark.size() : 0;
    QByteArrayView code;
    QByteArrayView value;
    QByteArray version; // $ACADVER
    bool versionNext = false;
    while (cutLine(bytes, pos, code) && cutLine(bytes, pos, value)) {
        const std::optional<int> c = codeOf(code);
        // The value line is already consumed here, so skipping a bad code keeps the following
        // pairs in step.
        if (!c) {
            continue;
        }
        // Junk handles come back as 0 and so can't raise the maximum.
        if (*c == 5 || *c == 105) {
            scan.highestHandle = std::max(scan.highestHandle, handleOf(value));
        } else if (versionNext) {
            version = trimmed(value).toByteArray();
            versionNext = false;
        } else if (*c == 9 && trimmed(value) == "$ACADVER") {
            versionNext = true;
        }
    }
    // A file that names its version is read as that version is written: UTF-8 from R2007
    // (AC1021) on, the code page before, whatever its bytes would also pass for.
    const bool utf8Text =
        bom || (!version.isEmpty() ? version >= "AC1021" : hasHighBytes(bytes) && isUtf8(bytes));
    // With AC1015 the result is Cp1250 even if the bytes are valid UTF-8. With neither mark nor
    // version, plain ASCII also ends up as Cp1250, which reads it the same way.
    scan.encoding = utf8Text ? platform::TextEncoding::Utf8 : platform::TextEncoding::Cp1250;
    return scan;
}

DxfTagReader::DxfTagReader(QByteArrayView bytes, platform::TextEncoding encoding)
    : m_bytes(bytes)
    , m_pos(bytes.startsWith(kByteOrderMark) ? kByteOrderMark.size() : 0)
    , m_encoding(encoding)
{
    // Loads the first tag, so construction can already throw; empty input just sets m_atEnd.
    next();
}

bool DxfTagReader::readLine(QByteArrayView& line)
{
    if (!cutLine(m_bytes, m_pos, line)) {
        return false;
    }
    ++m_lines;
    return true;
}

QString DxfTagReader::text() const
{
    const QString decoded = m_encoding == platform::TextEncoding::Utf8
                                ? QString::fromUtf8(m_value)
                                : platform::fromCp1250(QByteArray::fromRawData(
                                      m_value.data(), m_value.size()));
    return platform::withUnicodeEscapesDecoded(decoded);
}

// The m_atEnd test matters because next() leaves the last code and value in place: after "0 / EOF"
// they would still match.
bool DxfTagReader::isZero(QLatin1StringView word) const
{
    return !m_atEnd && m_code == 0 &&
           QLatin1StringView(trimmed(m_value)).compare(word, Qt::CaseInsensitive) == 0;
}

void DxfTagReader::fail(const QString& what) const
{
    throw DxfError{QStringLiteral("Błędny plik DXF: wiersz %1: %2").arg(m_line).arg(what)};
}

void DxfTagReader::next()
{
    if (m_atEnd) {
        return;
    }
    QByteArrayView codeLine;
    if (!readLine(codeLine)) {
        m_atEnd = true;
        return;
    }
    // Remembers the line of the code; the value is on the line after it, hence the + 1 in
    // number().
    m_line = m_lines;
    if (trimmed(codeLine).isEmpty() && m_pos >= m_bytes.size()) {
        m_atEnd = true; // one empty last line
        return;
    }
    const std::optional<int> code = codeOf(codeLine);
    if (!code) {
        throw DxfError{
            QStringLiteral("Błędny plik DXF: wiersz %1 nie jest kodem grupy").arg(m_line)};
    }
    m_code = *code;
    // An empty value line is fine, but input that stops right after the code's line break has no
    // value line and fails.
    if (!readLine(m_value)) {
        fail(QStringLiteral("plik urywa się przed wartością grupy %1").arg(m_code));
    }
}

double DxfTagReader::number() const
{
    if (const std::optional<double> value = numberOf<double>(m_value)) {
        return *value;
    }
    throw DxfError{QStringLiteral("Błędny plik DXF: wiersz %1: \"%2\" nie jest liczbą (grupa %3)")
                       .arg(m_line + 1)
                       .arg(text().trimmed().left(40))
                       .arg(m_code)};
}

// Returns the current group and moves on to the first tag it did not use. Call it only while not
// at the end, since the old code and value would be read again. Each value is taken before next(),
// which replaces m_value.
Group DxfTagReader::group()
{
    const int code = m_code;
    if (isPointX(code)) {
        Point3 p;
        p.x = number();
        bool planar = true;
        next();
        if (!m_atEnd && m_code == code + 10) {
            p.y = number();
            next();
            // Codes 10, 20, 40 give a planar point and leave 40 as the current tag.
            if (!m_atEnd && m_code == code + 20) {
                p.z = number();
                planar = false;
                next();
            }
        }
        return {code, p, planar};
    }
    Group g{code, {}};
    switch (groupTypeOf(code)) {
    case GroupType::Real: g.value = number(); break;
    case GroupType::Integer: {
        const std::optional<qint64> v = numberOf<qint64>(m_value);
        // Some integers are written as reals: "3.0" fails as qint64, is read by number() and
        // rounded to 3. Text that is no number at all throws there.
        g.value = v ? *v : static_cast<qint64>(std::llround(number()));
        break;
    }
    case GroupType::Handle: g.value = QString::fromLatin1(trimmed(m_value)); break;
    default: g.value = text(); break;
    }
    next();
    return g;
}

QString dxfReal(double value)
{
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    // Negative zero compares equal to 0.0 and is caught too.
    if (value == 0.0) {
        return QStringLiteral("0.0"); // no "-0"
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    // to_chars gives the shortest text that reads back as the same double. 3 comes out as "3" and
    // becomes "3.0", while 100000 comes out as "1e+05" and stays so.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QLatin1String(".0");
    }
    return text;
}

// Pads the code to three columns, as in "  0" or " 10"; codeOf() trims that again. The value must
// hold no line break, or every later pair would shift.
void DxfTagWriter::line(int code, const QString& value)
{
    m_text += QStringLiteral("%1\r\n").arg(code, 3);
    m_text += value;
    m_text += QLatin1String("\r\n");
}

void DxfTagWriter::text(int code, const QString& value)
{
    // Line breaks would end the value line; a text group holds one line.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line(code, v);
}

void DxfTagWriter::integer(int code, qint64 value)
{
    line(code, QString::number(value));
}

void DxfTagWriter::real(int code, double value)
{
    line(code, dxfReal(value));
}

// Mirrors DxfTagReader::group(): a planar point gets no z tag, so it reads back as planar.
void DxfTagWriter::point(int code, Point3 value, bool planar)
{
    real(code, value.x);
    real(code + 10, value.y);
    if (!planar) {
        real(code + 20, value.z);
    }
}

// The type held in the value decides the format, not the code, so an integer read from "3.0" is
// written as "3".
void DxfTagWriter::group(const Group& g)
{
    if (const auto* p = std::get_if<Point3>(&g.value)) {
        point(g.code, *p, g.planar);
    } else if (const auto* d = std::get_if<double>(&g.value)) {
        real(g.code, *d);
    } else if (const auto* i = std::get_if<qint64>(&g.value)) {
        integer(g.code, *i);
    } else {
        text(g.code, groupText(g.value));
    }
}

void DxfTagWriter::groups(const GroupList& list)
{
    for (const Group& g : list) {
        group(g);
    }
}

// The result is never UTF-8, so text with non-ASCII characters must not name version AC1021 or
// later: scanDxf() would then choose the wrong encoding.
QByteArray DxfTagWriter::bytes() const
{
    // Characters outside code page 1250 travel as \U+XXXX, as DXF of this version has it.
    return platform::toCp1250Escaped(m_text);
}

} // namespace cadhost
