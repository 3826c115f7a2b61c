#include "model/dxfgroups.h"

#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "platform/codepage.h"

#include <charconv>


void DxfStream::line(QLatin1StringView text)
{
    m_bytes.append(text.data(), text.size());
    m_bytes.append("\r\n", 2);
}

void DxfStream::group(QLatin1StringView code, QStringView value)
{
    line(code);
    appendText(m_bytes, value);
    m_bytes.append("\r\n", 2);
}

void DxfStream::appendText(std::string& out, QStringView value)
{
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out.push_back(u == u'\r' || u == u'\n' ? ' ' : char(u));
        } else if (const char byte = platform::cp1250Byte(u)) {
            out.push_back(byte);
        } else {
            static constexpr char hex[] = "0123456789ABCDEF";
            const char escape[7] = {'\\', 'U', '+', hex[u >> 12], hex[(u >> 8) & 15],
                                    hex[(u >> 4) & 15], hex[u & 15]};
            out.append(escape, 7);
        }
    }
}

qsizetype DxfStream::EncodedLength(QStringView value)
{
    qsizetype length = 0;
    for (const QChar c : value)
        length += c.unicode() < 0x80 || platform::cp1250Byte(c.unicode()) ? 1 : 7;
    return length;
}

void DxfStream::integer(QLatin1StringView code, qint64 value, int width, QLatin1StringView before)
{
    line(code);
    m_bytes.append(before.data(), before.size());
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    if (const auto length = int(end - digits); length < width)
        m_bytes.append(std::size_t(width - length), ' ');
    m_bytes.append(digits, end);
    m_bytes.append("\r\n", 2);
}

void DxfStream::fixed(QLatin1StringView code, double value, int decimals)
{
    line(code);
    AppendFloatToStrDec(m_bytes, decimals, value);
    m_bytes.append("\r\n", 2);
}

void DxfStream::rounded(QLatin1StringView code, double value, int decimals)
{
    line(code);
    AppendRoundFloatToStr(m_bytes, decimals, value);
    m_bytes.append("\r\n", 2);
}

void DxfStream::group(QLatin1StringView code, QLatin1StringView value)
{
    line(code);
    line(value);
}

void DxfStream::lines(QLatin1StringView text)
{
    qsizetype from = 0;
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
