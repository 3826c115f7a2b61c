#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>

// The groups of a DXF text file as the model writer writes them: the group code line exactly
// as given (its padding is part of the file's form), then the value line, each ended by CR LF,
// in code page 1250. A line break inside a value would end the group early and turn the rest
// of the value into groups of their own, so it is written as a blank.
class DxfStream
{
public:
    DxfStream() { m_bytes.reserve(1 << 16); }

    void group(QLatin1StringView code, const QString& value);
    void group(QLatin1StringView code, QLatin1StringView value);
    // Lines of a fixed text, "\n" between them, each written with CR LF.
    void lines(QLatin1StringView text);

    const QByteArray& bytes() const { return m_bytes; }

private:
    void line(QLatin1StringView text);

    QByteArray m_bytes;
};

// The code and the value as plain decimal numbers.
void WriteDxfIntGroup(DxfStream& out, int code, int value);
// Group 370 with the AutoCAD line weight of a MicroStation weight number.
void WriteDxfLineWeight(DxfStream& out, int weight);
