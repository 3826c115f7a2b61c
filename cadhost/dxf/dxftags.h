#pragma once

#include "cadhost/drawing/groupvalue.h"
#include "cadhost/drawing/handle.h"
#include "platform/codepage.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <vector>

namespace cadhost {

// One code line and its value line of a DXF file.
struct DxfTag
{
    int code = 0;
    QString value;
};

// A DXF file that a CAD would refuse; the message is Polish and names the line.
struct DxfError
{
    QString message;
};

// What one pass over a DXF text tells before it is read: its encoding (UTF-8 with a BOM or
// when it is valid UTF-8 with multi-byte letters, else code page 1250) and its highest handle.
struct DxfScan
{
    platform::TextEncoding encoding = platform::TextEncoding::Cp1250;
    Handle highestHandle = 0;
};
DxfScan scanDxf(QIODevice& device);

// Reads a DXF text tag by tag from a device, holding only the current tag: code lines may be
// padded ("  0", "   0"), lines end in LF or CR LF, "\U+XXXX" in values is a character, one
// empty last line is no tag. Groups are made as they are read: point coordinates (10/20/30
// ...) join into one point group, numbers are converted by the code's type. A code line that
// is not a number, a tag cut off by the end of the file and a value that is not the number
// its code needs throw DxfError naming the line.
class DxfTagReader
{
public:
    DxfTagReader(QIODevice& device, platform::TextEncoding encoding);

    bool atEnd() const { return m_atEnd; }
    const DxfTag& tag() const { return m_tag; } // the current tag; not valid at the end
    qint64 line() const { return m_line; }      // the current tag's code line, from 1
    void next();
    // The current tag as a group (with the coordinates after it), moving past them.
    Group group();
    [[noreturn]] void fail(const QString& what) const;

private:
    bool readLine(QByteArray& line);
    QString decode(const QByteArray& bytes) const;
    double number(const DxfTag& tag, qint64 line) const;

    QIODevice& m_device;
    platform::TextEncoding m_encoding;
    DxfTag m_tag;
    QByteArray m_codeLine;
    QByteArray m_valueLine;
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
