#include "model/dxfgroups.h"

#include "cadbridge/symbology/weighttables.h"
#include "platform/codepage.h"

#include <algorithm>

void DxfStream::line(QLatin1StringView text)
{
    m_bytes.append(text.data(), text.size());
    m_bytes.append("\r\n", 2);
}

void DxfStream::group(QLatin1StringView code, const QString& value)
{
    line(code);
    const qsizetype start = m_bytes.size();
    m_bytes.append(platform::toCp1250(value));
    char* const first = m_bytes.data() + start;
    char* const last = m_bytes.data() + m_bytes.size();
    std::replace(first, last, '\r', ' ');
    std::replace(first, last, '\n', ' ');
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
    out.group(QLatin1StringView(QByteArray::number(code)), QString::number(value));
}

void WriteDxfLineWeight(DxfStream& out, int weight)
{
    WriteDxfIntGroup(out, 370, vkLineWeightFromUstnWeight(weight));
}
