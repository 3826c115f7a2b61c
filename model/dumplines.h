#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The lines of an element dump that the CAD wrote in the system's ANSI code page (CR LF or LF).
class DumpLines
{
public:
    // False when the file cannot be read.
    bool Load(const QString& fileName);
    void SetText(const QString& text);

    // The line end of the last line starts no line of its own.
    bool AtEnd() const { return m_next >= (m_fromFile ? m_bytes.size() : m_text.size()); }
    // The next line as it stands; false at the end.
    bool Next(QString& line);

private:
    // A file's bytes as the CAD wrote them (each line decoded when it is asked for), or a text.
    bool m_fromFile = false;
    QByteArray m_bytes;
    QString m_text;
    qsizetype m_next = 0; // where the next line starts
};

// Leading and trailing blanks and control characters removed.
QString TrimDumpValue(const QString& text);
// A number with "." and an optional exponent; 0 when the text is none.
double DumpNumber(const QString& text);
// An integer; false when the trimmed text is none.
bool DumpInteger(const QString& text, int& value);
