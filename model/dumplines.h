#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;

// The lines of an element dump that the CAD wrote in the system's ANSI code page (CR LF or LF).
class DumpLines
{
public:
    DumpLines();
    ~DumpLines();
    DumpLines(const DumpLines&) = delete;
    DumpLines& operator=(const DumpLines&) = delete;

    // False when the file cannot be opened.
    bool Load(const QString& fileName);
    void SetText(const QString& text);

    // The line end of the last line starts no line of its own.
    bool AtEnd() const { return m_next >= (m_fromFile ? m_bytes.size() : m_text.size()) && !m_file; }
    // The next line as it stands; false at the end.
    bool Next(QString& line);

private:
    bool readMore();

    // A file's bytes as the CAD wrote them, read a piece at a time as the lines are asked for
    // (each decoded then), or a text.
    bool m_fromFile = false;
    std::unique_ptr<QFile> m_file; // while it has more to read
    QByteArray m_bytes;            // of the file: the piece under way
    QString m_text;
    qsizetype m_next = 0; // where the next line starts
};

// Leading and trailing blanks and control characters removed.
QString TrimDumpValue(const QString& text);
// A number with "." and an optional exponent; 0 when the text is none.
double DumpNumber(const QString& text);
// An integer; false when the trimmed text is none.
bool DumpInteger(const QString& text, int& value);
