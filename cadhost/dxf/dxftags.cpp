#include "cadhost/dxf/dxftags.h"

#include "platform/codepage.h"

#include <QHash>

#include <charconv>
#include <cmath>

namespace cadhost {

namespace {

QString unescape(const QString& value)
{
    if (!value.contains(QLatin1String("\\U+"))) {
        return value;
    }
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.mid(i, 3) == QLatin1String("\\U+") && i + 7 <= value.size()) {
            bool ok = false;
            const uint code = value.mid(i + 3, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(static_cast<char16_t>(code));
                i += 6;
                continue;
            }
        }
        out += value[i];
    }
    return out;
}

bool isPointX(int code)
{
    return (code >= 10 && code <= 18) || (code >= 110 && code <= 112) || code == 210 ||
           (code >= 1010 && code <= 1013);
}

} // namespace

bool readDxfTags(const QByteArray& bytes, std::vector<DxfTag>& tags, QString* error)
{
    const QString text = platform::decodeText(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    tags.clear();
    tags.reserve(static_cast<size_t>(lines.size() / 2));
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        QString codeLine = lines[i].trimmed();
        if (codeLine.isEmpty() && i + 1 >= lines.size() - 1) {
            break; // trailing empty line
        }
        bool ok = false;
        const int code = codeLine.toInt(&ok);
        if (!ok) {
            if (error) {
                *error =
                    QStringLiteral("Błędny plik DXF: wiersz %1 nie jest kodem grupy").arg(i + 1);
            }
            return false;
        }
        QString value = lines[i + 1];
        if (value.endsWith(QLatin1Char('\r'))) {
            value.chop(1);
        }
        tags.push_back({code, unescape(value)});
    }
    return true;
}

GroupList tagsToGroups(const std::vector<DxfTag>& tags, size_t begin, size_t end)
{
    GroupList groups;
    for (size_t i = begin; i < end; ++i) {
        const DxfTag& tag = tags[i];
        const QString trimmed = tag.value.trimmed();
        if (isPointX(tag.code)) {
            Point3 p;
            p.x = trimmed.toDouble();
            bool planar = true;
            if (i + 1 < end && tags[i + 1].code == tag.code + 10) {
                p.y = tags[++i].value.trimmed().toDouble();
                if (i + 1 < end && tags[i + 1].code == tag.code + 20) {
                    p.z = tags[++i].value.trimmed().toDouble();
                    planar = false;
                }
            }
            groups.push_back({tag.code, p, planar});
            continue;
        }
        switch (groupTypeOf(tag.code)) {
        case GroupType::Real: groups.push_back({tag.code, trimmed.toDouble()}); break;
        case GroupType::Integer: {
            bool ok = false;
            qint64 v = trimmed.toLongLong(&ok);
            if (!ok) {
                v = static_cast<qint64>(std::llround(trimmed.toDouble()));
            }
            groups.push_back({tag.code, v});
            break;
        }
        case GroupType::Handle: groups.push_back({tag.code, trimmed}); break;
        default: groups.push_back({tag.code, tag.value}); break;
        }
    }
    return groups;
}

QString dxfReal(double value)
{
    if (!std::isfinite(value)) {
        value = 0.0;
    }
    if (value == 0.0) {
        return QStringLiteral("0.0"); // no "-0"
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    QString text = QString::fromLatin1(buffer, result.ptr - buffer);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QLatin1String(".0");
    }
    return text;
}

void DxfTagWriter::line(int code, const QString& value)
{
    m_text += QStringLiteral("%1\r\n").arg(code, 3);
    m_text += value;
    m_text += QLatin1String("\r\n");
}

void DxfTagWriter::text(int code, const QString& value)
{
    // Line breaks would end the value line; a text group holds one line.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    line(code, v);
}

void DxfTagWriter::integer(int code, qint64 value)
{
    line(code, QString::number(value));
}

void DxfTagWriter::real(int code, double value)
{
    line(code, dxfReal(value));
}

void DxfTagWriter::point(int code, Point3 value, bool planar)
{
    real(code, value.x);
    real(code + 10, value.y);
    if (!planar) {
        real(code + 20, value.z);
    }
}

void DxfTagWriter::group(const Group& g)
{
    if (const auto* p = std::get_if<Point3>(&g.value)) {
        point(g.code, *p, g.planar);
    } else if (const auto* d = std::get_if<double>(&g.value)) {
        real(g.code, *d);
    } else if (const auto* i = std::get_if<qint64>(&g.value)) {
        integer(g.code, *i);
    } else {
        text(g.code, groupText(g.value));
    }
}

void DxfTagWriter::groups(const GroupList& list)
{
    for (const Group& g : list) {
        group(g);
    }
}

QByteArray DxfTagWriter::bytes() const
{
    // Characters outside code page 1250 travel as \U+XXXX, as DXF of this version has it.
    QString escaped;
    escaped.reserve(m_text.size());
    QHash<QChar, bool> fits;
    for (const QChar c : m_text) {
        if (c.unicode() < 128) {
            escaped += c;
            continue;
        }
        auto it = fits.find(c);
        if (it == fits.end()) {
            it = fits.insert(c, platform::fromCp1250(platform::toCp1250(QString(c))) == QString(c));
        }
        if (*it) {
            escaped += c;
        } else {
            escaped += QStringLiteral("\\U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
        }
    }
    return platform::toCp1250(escaped);
}

} // namespace cadhost
