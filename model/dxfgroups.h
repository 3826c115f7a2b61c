#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

// The groups of a DXF text file as the model writer writes them: the group code line exactly
// as given (its padding is part of the file's form), then the value line, each ended by CR LF,
// in code page 1250 with "\U+XXXX" for a character the code page lacks (as the CAD writes
// them). A line break inside a value would end the group early and turn the rest of the value
// into groups of their own, so it is written as a blank.
class DxfStream
{
public:
    DxfStream() = default;

    void group(QLatin1StringView code, QStringView value);
    void group(QLatin1StringView code, QLatin1StringView value);
    // An integer after `before`, right-aligned in `width` characters (DXF flag groups).
    void integer(QLatin1StringView code, qint64 value, int width = 0,
                 QLatin1StringView before = {});
    // A number with exactly `decimals` decimals (FloatToStrDec), or rounded to them first, half
    // to even (RoundFloatToStr).
    void fixed(QLatin1StringView code, double value, int decimals);
    void rounded(QLatin1StringView code, double value, int decimals);
    // Lines of a fixed text, "\n" between them, each written with CR LF.
    void lines(QLatin1StringView text);

    // The length of a value as the file holds it, each "\U+XXXX" seven characters.
    static qsizetype EncodedLength(QStringView value);

    void reserve(std::size_t size);
    QByteArrayView bytes() const { return {m_data.get(), qsizetype(m_size)}; }

private:
    // Room for `count` more bytes at the end; the text grows by doubling.
    char* room(std::size_t count)
    {
        if (m_size + count > m_capacity)
            reserve(std::max(2 * m_capacity, m_size + count));
        return m_data.get() + m_size;
    }
    void put(const char* text, std::size_t count)
    {
        if (count == 0)
            return; // an empty text may have no bytes at all, nor the stream yet
        std::memcpy(room(count), text, count);
        m_size += count;
    }
    void line(QLatin1StringView text);
    void endLine() { put("\r\n", 2); }
    void appendText(QStringView value);

    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    std::string m_number; // a number being formatted
};

// The code and the value as plain decimal numbers.
void WriteDxfIntGroup(DxfStream& out, int code, int value);
// Group 370 with the AutoCAD line weight of a MicroStation weight number.
void WriteDxfLineWeight(DxfStream& out, int weight);
