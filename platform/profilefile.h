#pragma once

#include "platform/codepage.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace platform {

// An ini file read and written the way the Windows profile functions do it: sections and keys
// without regard to case, the value after the first "=", one pair of surrounding double quotes
// dropped on reading, the first of duplicate keys wins, file order kept, and every write reaches
// the file at once (replaced atomically). A second object on the same file sees those writes.
// A write with a line break in a name, value or line is refused (false, nothing written); a
// letter outside code page 1250 turns the file to UTF-8.
class ProfileFile
{
public:
    explicit ProfileFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // A boolean is the key's integer value; non-zero is true ("true" is not a number and reads as 0).
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInteger(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);

    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    QStringList readSections() const;
    QStringList readSection(const QString& section) const; // keys in file order
    QList<QPair<QString, QString>> readSectionValues(const QString& section) const;
    // Every non-blank line of the section as it stands in the file.
    QStringList readSectionLines(const QString& section) const;

    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);
    // Replaces the whole section (or appends it) with the given raw lines.
    bool writeSectionLines(const QString& section, const QStringList& lines);
    // Removes every copy of the section and appends it with the given raw lines at the end of
    // the file, in one write.
    bool appendSectionLines(const QString& section, const QStringList& lines);

private:
    struct Span
    {
        int header = -1; // line index of "[name]"
        int end = -1;    // one past the last line of the section
    };

    void refresh() const;
    bool save();
    Span findSection(const QString& section) const;
    int findKeyLine(const Span& span, const QString& key) const;

    QString m_fileName;
    mutable QStringList m_lines;
    mutable TextEncoding m_encoding = TextEncoding::Cp1250;
    mutable QString m_lineEnd = QStringLiteral("\r\n");
    mutable bool m_loaded = false;
    mutable std::int64_t m_stampTime = 0;
    mutable std::int64_t m_stampSize = -1;
};

} // namespace platform
