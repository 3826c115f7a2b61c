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
    m_lines = text.split(u'\n');
    for (QString& line : m_lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // The line end of the last line leaves an empty piece that is no line.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
    m_next = 0;
}

bool DumpLines::Next(QString& line)
{
    if (AtEnd()) {
        line.clear();
        return false;
    }
    line = m_lines[m_next++];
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
