#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace cadhost::lisp {

// A file opened by LISP's open. Files are text in code page 1250 (read: UTF-8 too). What is
// written reaches the file when it is closed (or dropped), replacing it atomically, so that
// a program waiting for the file never reads it half-written.
class LispFile
{
public:
    enum class Mode { Read, Write, Append };

    // Nothing when the file cannot be opened so (missing for reading, not writable).
    static std::shared_ptr<LispFile> open(const QString& path, Mode mode);
    ~LispFile();
    LispFile(const LispFile&) = delete;
    LispFile& operator=(const LispFile&) = delete;

    const QString& path() const { return m_path; }
    bool isOpen() const { return m_open; }
    bool isForWriting() const { return m_mode != Mode::Read; }

    bool write(const QString& text);   // false when closed or opened for reading
    std::optional<QString> readLine(); // without its line end; nothing at the end
    std::optional<QChar> readChar();
    bool close(); // false when it was closed already or writing failed

private:
    LispFile(const QString& path, Mode mode);

    QString m_path;
    Mode m_mode;
    bool m_open = true;
    QString m_text; // read: the content; write: what was written
    int m_readAt = 0;
};

} // namespace cadhost::lisp
