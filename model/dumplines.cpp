#include "model/dumplines.h"

#include "common/numbers.h"
#include "platform/codepage.h"

#include <QFile>

bool DumpLines::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    SetText(platform::fromCp1250(file.readAll()));
    return true;
}

void DumpLines::SetText(const QString& text)
{
    m_text = text;
    m_next = 0;
}

// Each line is cut out when it is asked for: a dump of a large drawing holds millions.
bool DumpLines::Next(QString& line)
{
    if (AtEnd()) {
        line.clear();
        return false;
    }
    qsizetype end = m_text.indexOf(u'\n', m_next);
    if (end < 0)
        end = m_text.size();
    qsizetype length = end - m_next;
    if (length > 0 && m_text[end - 1] == u'\r')
        --length;
    line = m_text.mid(m_next, length);
    m_next = end + 1;
    return true;
}

QString TrimDumpValue(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

double DumpNumber(const QString& text)
{
    double value = 0.0;
    return TryStrToFloatDot(TrimDumpValue(text), &value) ? value : 0.0;
}

bool DumpInteger(const QString& text, int& value)
{
    bool ok = false;
    const int parsed = TrimDumpValue(text).toInt(&ok);
    if (ok)
        value = parsed;
    return ok;
}
