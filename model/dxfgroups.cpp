#include "model/dxfgroups.h"

#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "platform/codepage.h"


void DxfStream::line(QLatin1StringView text)
{
    m_bytes.append(text.data(), text.size());
    m_bytes.append("\r\n", 2);
}

void DxfStream::group(QLatin1StringView code, const QString& value)
{
    line(code);
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\r' || u == u'\n')
            m_bytes.push_back(' ');
        else if (u < 0x80)
            m_bytes.push_back(char(u));
        else
            m_bytes.append(platform::toCp1250(QString(c)).toStdString());
    }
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
    out.group(QLatin1StringView(QByteArray::number(code)), QString::number(value));
}

void WriteDxfLineWeight(DxfStream& out, int weight)
{
    WriteDxfIntGroup(out, 370, vkLineWeightFromUstnWeight(weight));
}
