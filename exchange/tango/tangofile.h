#pragma once

#include <QByteArray>
#include <QString>

#include <string_view>

// The lines of a TANGO file, CR LF after each, in code page 1250 as GEO-INFO reads them (a
// character the code page lacks is written as "?").
class TangoLines
{
public:
    void add(const QString& line);
    // A line already in code page 1250.
    void addEncoded(std::string_view line);
    const QByteArray& bytes() const { return m_bytes; }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    QByteArray m_bytes;
};

// The file's header up to "[OBIEKTY]": scale and coordinate system as given.
void AddTangoHeader(TangoLines& lines, const QString& scale, const QString& coordinateSystem);

// A value of a line: the format has no quoting, so a line break (which would end the object's
// line) becomes a blank, and so does a comma inside a field of the comma-separated "A," and
// "B," lines. A "C," value runs to the end of its line and keeps its commas.
enum class TangoField { Separated, ToLineEnd };
QString TangoFieldText(const QString& text, TangoField field = TangoField::Separated);

// Replaces the file with the lines, or with what it held followed by them (append), as one
// whole: a failure leaves the file as it was. False with the person's message when it failed.
bool WriteTangoFile(const QString& fileName, const TangoLines& lines, bool append,
                    QString& error);
