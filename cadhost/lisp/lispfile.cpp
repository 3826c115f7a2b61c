/*
 * Serves text files to LISP from memory: opening one for reading decodes its whole content, and
 * opening one for writing makes sure the path can be written. Line and character reads move the
 * same position through the decoded text. Writes only gather text; close() encodes it and replaces
 * the file, so a disk error at that stage shows in the result of close() and not of write(). The
 * destructor closes what was left open.
 */
#include "cadhost/lisp/lispfile.h"

#include "platform/atomicfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

namespace cadhost::lisp {

LispFile::LispFile(const QString& path, Mode mode)
    : m_path(path)
    , m_mode(mode)
{
}

std::shared_ptr<LispFile> LispFile::open(const QString& path, Mode mode)
{
    if (path.isEmpty()) {
        return nullptr;
    }
    std::shared_ptr<LispFile> file(new LispFile(path, mode));
    switch (mode) {
    case Mode::Read: {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            return nullptr;
        }
        file->m_text = platform::decodeMarkedText(f.readAll());
        break;
    }
    case Mode::Write:
        // Opening for writing empties the file at once, as it does in a CAD.
        if (!platform::writeFileAtomically(path, QByteArray())) {
            return nullptr;
        }
        break;
    // An existing file is only checked here and its content is read at close; a missing one is
    // created empty now, so a bad path fails at open.
    case Mode::Append: {
        const QFileInfo info(path);
        if (info.exists() ? !info.isWritable() || info.isDir()
                          : !platform::writeFileAtomically(path, QByteArray())) {
            return nullptr;
        }
        break;
    }
    }
    return file;
}

LispFile::~LispFile()
{
    if (m_open) {
        close();
    }
}

bool LispFile::write(const QString& text)
{
    if (!m_open || m_mode == Mode::Read) {
        return false;
    }
    m_text += text;
    return true;
}

std::optional<QString> LispFile::readLine()
{
    if (!m_open || m_mode != Mode::Read || m_readAt >= m_text.size()) {
        return std::nullopt;
    }
    // "a\r\nb" gives "a" and then "b": a CR with the LF after it is one line end, and either alone
    // ends a line too. An empty line gives an empty string, not nothing.
    int end = m_readAt;
    while (end < m_text.size() && m_text[end] != QLatin1Char('\n') &&
           m_text[end] != QLatin1Char('\r')) {
        ++end;
    }
    const QString line = m_text.mid(m_readAt, end - m_readAt);
    if (end < m_text.size() && m_text[end] == QLatin1Char('\r')) {
        ++end;
    }
    if (end < m_text.size() && m_text[end] == QLatin1Char('\n')) {
        ++end;
    }
    m_readAt = end;
    return line;
}

std::optional<QChar> LispFile::readChar()
{
    if (!m_open || m_mode != Mode::Read || m_readAt >= m_text.size()) {
        return std::nullopt;
    }
    return m_text[m_readAt++];
}

bool LispFile::close()
{
    if (!m_open) {
        return false;
    }
    // Cleared before the write, so that a later close() or the destructor does not write again,
    // even when this write fails.
    m_open = false;
    if (m_mode == Mode::Read) {
        return true;
    }
    QByteArray bytes;
    if (m_mode == Mode::Append) {
        QFile f(m_path);
        if (f.open(QIODevice::ReadOnly)) {
            bytes = f.readAll();
        }
    }
    // What the code page lacks is written as the CAD keeps it in its strings, \U+XXXX.
    bytes += platform::toCp1250Escaped(m_text);
    m_text.clear();
    return platform::writeFileAtomically(m_path, bytes);
}

} // namespace cadhost::lisp
