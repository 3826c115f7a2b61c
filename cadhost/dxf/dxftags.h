#pragma once

#include "cadhost/drawing/groupvalue.h"

#include <QByteArray>
#include <QString>

#include <vector>

namespace cadhost {

// One code line and its value line of a DXF file.
struct DxfTag
{
    int code = 0;
    QString value;
};

// Splits the text of a DXF file into tags: code lines may be padded ("  0", "   0"),
// lines end in LF or CR LF, "\U+XXXX" in values is a character. False with a Polish
// message naming the line when a code line is not a number.
bool readDxfTags(const QByteArray& bytes, std::vector<DxfTag>& tags, QString* error);

// Groups from tags: point coordinates (10/20/30 ...) join into one point group, numbers are
// converted by the code's type.
GroupList tagsToGroups(const std::vector<DxfTag>& tags, size_t begin, size_t end);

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
