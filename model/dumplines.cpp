#include "model/dumplines.h"

#include "common/numbers.h"
#include "platform/codepage.h"

#include <QFile>

#include <algorithm>

DumpLines::DumpLines() = default;
DumpLines::~DumpLines() = default;

// A dump of a large drawing is tens of megabytes: read whole, its bytes have left the
// processor's caches before the first line is cut, and every line is fetched from memory again.
// Read a piece at a time, each piece is cut while it is still in the cache.
constexpr qsizetype kDumpPieceBytes = 64 * 1024;

bool DumpLines::Load(const QString& fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    if (!file->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return false;
    m_file = std::move(file);
    m_bytes.clear();
    m_bytes.reserve(kDumpPieceBytes);
    m_text.clear();
    m_fromFile = true;
    m_next = 0;
    readMore();
    return true;
}

void DumpLines::SetText(const QString& text)
{
    m_file.reset();
    m_text = text;
    m_bytes.clear();
    m_fromFile = false;
    m_next = 0;
}

// The next piece of the file after what is still unread; false (and the file closed) when
// nothing more comes, a read error ending the file as its end would.
bool DumpLines::readMore()
{
    if (!m_file)
        return false;
    m_bytes.remove(0, m_next);
    m_next = 0;
    const qsizetype kept = m_bytes.size();
    m_bytes.resize(kept + kDumpPieceBytes);
    const qint64 got = m_file->read(m_bytes.data() + kept, kDumpPieceBytes);
    m_bytes.resize(kept + std::max<qint64>(got, 0));
    if (got > 0)
        return true;
    m_file.reset();
    return false;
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
        // A line that runs past the piece is completed from the next pieces first.
        qsizetype searched = 0; // of the unread bytes, those known to hold no line feed
        while (m_bytes.indexOf('\n', m_next + searched) < 0) {
            searched = m_bytes.size() - m_next;
            if (!readMore())
                break;
        }
        const auto [start, length] = cutLine(m_bytes, m_next, '\n', '\r');
        // What the code page lacks the AutoCAD family writes as \U+XXXX.
        line = platform::withUnicodeEscapesDecoded(
            platform::fromCp1250(QByteArray::fromRawData(m_bytes.constData() + start, length)));
        if (m_next >= m_bytes.size())
            readMore(); // so that AtEnd knows whether a line follows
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
