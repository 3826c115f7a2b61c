#include "model/dumplines.h"

#include "common/numbers.h"
#include "platform/codepage.h"

#include <QFile>

bool DumpLines::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_bytes = file.readAll();
    m_text.clear();
    m_fromFile = true;
    m_next = 0;
    return true;
}

void DumpLines::SetText(const QString& text)
{
    m_text = text;
    m_bytes.clear();
    m_fromFile = false;
    m_next = 0;
}

namespace {

// The next line of the text from `next` on, without its line end; `next` moves past it.
template <typename Text, typename Char>
std::pair<qsizetype, qsizetype> cutLine(const Text& text, qsizetype& next, Char lineFeed, Char carriageReturn)
{
    qsizetype end = text.indexOf(lineFeed, next);
    if (end < 0)
        end = text.size();
    qsizetype length = end - next;
    if (length > 0 && text[end - 1] == carriageReturn)
        --length;
    const qsizetype start = next;
    next = end + 1;
    return {start, length};
}

} // namespace

// Each line is cut out when it is asked for: a dump of a large drawing holds millions.
bool DumpLines::Next(QString& line)
{
    if (AtEnd()) {
        line.clear();
        return false;
    }
    if (m_fromFile) {
        const auto [start, length] = cutLine(m_bytes, m_next, '\n', '\r');
        // What the code page lacks the AutoCAD family writes as \U+XXXX.
        line = platform::withUnicodeEscapesDecoded(
            platform::fromCp1250(QByteArray::fromRawData(m_bytes.constData() + start, length)));
    } else {
        const auto [start, length] = cutLine(m_text, m_next, u'\n', u'\r');
        line = m_text.mid(start, length);
    }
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
