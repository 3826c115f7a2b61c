#pragma once

#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace cadhost {

// A DXF file that a CAD would refuse; the message is Polish and names the line.
struct DxfError
{
    QString message;
};

// What one pass over a DXF text tells before it is read: its encoding (UTF-8 with a BOM or
// from version R2007 on, code page 1250 for earlier versions; without a version UTF-8 when it
// is valid UTF-8 with multi-byte letters, else code page 1250) and its highest handle.
struct DxfScan
{
    platform::TextEncoding encoding = platform::TextEncoding::Cp1250;
    Handle highestHandle = 0;
};
DxfScan scanDxf(QByteArrayView bytes);

// Reads a DXF text tag by tag from its bytes: code lines may be padded ("  0", "   0"), lines
// end in LF or CR LF, "\U+XXXX" in values is a character, one empty last line is no tag.
// Groups are made as they are read: point coordinates (10/20/30 ...) join into one point
// group, numbers are converted by the code's type. A code line that is not a number, a tag
// cut off by the end of the file and a value that is not the number its code needs throw
// DxfError naming the line. Values are decoded only when they are asked for as text.
class DxfTagReader
{
public:
    DxfTagReader(QByteArrayView bytes, platform::TextEncoding encoding);

    bool atEnd() const { return m_atEnd; }
    // The current tag; not valid at the end.
    int code() const { return m_code; }
    QString text() const; // its value as it stands
    // A 0 group holding the word, compared without regard to case and blanks around it.
    bool isZero(QLatin1StringView word) const;
    qint64 line() const { return m_line; } // the current tag's code line, from 1
    void next();
    // The current tag as a group (with the coordinates after it), moving past them.
    Group group();
    [[noreturn]] void fail(const QString& what) const;

private:
    bool readLine(QByteArrayView& line);
    double number() const;

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
    platform::TextEncoding m_encoding;
    int m_code = 0;
    QByteArrayView m_value;
    qint64 m_line = 0;  // the current tag's code line
    qint64 m_lines = 0; // lines read
    bool m_atEnd = false;
};

// Writes groups as DXF text: codes padded to three places, points split into their
// coordinates, reals in the shortest form that reads back exactly, texts in code page 1250
// with "\U+XXXX" for characters outside it. Lines end in CR LF.
class DxfTagWriter
{
public:
    void group(const Group& group);
    void groups(const GroupList& groups);
    void text(int code, const QString& value);
    void integer(int code, qint64 value);
    void real(int code, double value);
    void point(int code, Point3 value, bool planar = false);
    QByteArray bytes() const;

private:
    void line(int code, const QString& value);
    QString m_text;
};

QString dxfReal(double value);

} // namespace cadhost
