#include "cadhost/dxf/dxftags.h"

#include "platform/codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <algorithm>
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


// One line without its end, from a device read through its own buffer; false at the end.
bool readDeviceLine(QIODevice& device, QByteArray& line)
{
    line.clear();
    if (device.atEnd()) {
        return false;
    }
    char chunk[4096];
    for (;;) {
        const qint64 n = device.readLine(chunk, sizeof chunk);
        if (n <= 0) {
            break;
        }
        line.append(chunk, n);
        if (chunk[n - 1] == '\n' || device.atEnd()) {
            break;
        }
    }
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return true;
}

bool hasHighBytes(const QByteArray& bytes)
{
    return std::any_of(bytes.cbegin(), bytes.cend(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

} // namespace

DxfScan scanDxf(QIODevice& device)
{
    DxfScan scan;
    QByteArray code;
    QByteArray value;
    QStringDecoder utf8(QStringDecoder::Utf8);
    bool bom = false;
    bool high = false;
    bool first = true;
    for (bool isCode = true; readDeviceLine(device, isCode ? code : value); isCode = !isCode) {
        QByteArray& line = isCode ? code : value;
        if (first) {
            first = false;
            bom = line.startsWith("\xEF\xBB\xBF");
            if (bom) {
                line.remove(0, 3);
            }
        }
        if (!bom && hasHighBytes(line)) {
            high = true;
            const QString decoded = utf8.decode(line); // decoding is lazy until converted
            (void)decoded;
        }
        if (!isCode) {
            bool ok = false;
            const int c = code.trimmed().toInt(&ok);
            if (ok && (c == 5 || c == 105)) {
                scan.highestHandle = std::max(
                    scan.highestHandle, parseHandle(QString::fromLatin1(value)).value_or(0));
            }
        }
    }
    scan.encoding = bom || (high && !utf8.hasError()) ? platform::TextEncoding::Utf8
                                                      : platform::TextEncoding::Cp1250;
    return scan;
}

DxfTagReader::DxfTagReader(QIODevice& device, platform::TextEncoding encoding)
    : m_device(device)
    , m_encoding(encoding)
{
    next();
}

bool DxfTagReader::readLine(QByteArray& line)
{
    if (!readDeviceLine(m_device, line)) {
        return false;
    }
    if (++m_lines == 1 && line.startsWith("\xEF\xBB\xBF")) {
        line.remove(0, 3);
    }
    return true;
}

QString DxfTagReader::decode(const QByteArray& bytes) const
{
    return m_encoding == platform::TextEncoding::Utf8 ? QString::fromUtf8(bytes)
                                                      : platform::fromCp1250(bytes);
}

void DxfTagReader::fail(const QString& what) const
{
    throw DxfError{QStringLiteral("Błędny plik DXF: wiersz %1: %2").arg(m_line).arg(what)};
}

void DxfTagReader::next()
{
    if (m_atEnd) {
        return;
    }
    if (!readLine(m_codeLine)) {
        m_atEnd = true;
        return;
    }
    m_line = m_lines;
    const QByteArray code = m_codeLine.trimmed();
    if (code.isEmpty() && m_device.atEnd()) {
        m_atEnd = true; // one empty last line
        return;
    }
    bool ok = false;
    m_tag.code = code.toInt(&ok);
    if (!ok) {
        throw DxfError{
            QStringLiteral("Błędny plik DXF: wiersz %1 nie jest kodem grupy").arg(m_line)};
    }
    if (!readLine(m_valueLine)) {
        fail(QStringLiteral("plik urywa się przed wartością grupy %1").arg(m_tag.code));
    }
    m_tag.value = unescape(decode(m_valueLine));
}

double DxfTagReader::number(const DxfTag& tag, qint64 line) const
{
    bool ok = false;
    const double value = tag.value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        throw DxfError{QStringLiteral("Błędny plik DXF: wiersz %1: \"%2\" nie jest liczbą (grupa %3)")
                           .arg(line + 1)
                           .arg(tag.value.trimmed().left(40))
                           .arg(tag.code)};
    }
    return value;
}

Group DxfTagReader::group()
{
    const int code = m_tag.code;
    if (isPointX(code)) {
        Point3 p;
        p.x = number(m_tag, m_line);
        bool planar = true;
        next();
        if (!m_atEnd && m_tag.code == code + 10) {
            p.y = number(m_tag, m_line);
            next();
            if (!m_atEnd && m_tag.code == code + 20) {
                p.z = number(m_tag, m_line);
                planar = false;
                next();
            }
        }
        return {code, p, planar};
    }
    Group g{code, {}};
    switch (groupTypeOf(code)) {
    case GroupType::Real: g.value = number(m_tag, m_line); break;
    case GroupType::Integer: {
        bool ok = false;
        const qint64 v = m_tag.value.trimmed().toLongLong(&ok);
        g.value = ok ? v : static_cast<qint64>(std::llround(number(m_tag, m_line)));
        break;
    }
    case GroupType::Handle: g.value = m_tag.value.trimmed(); break;
    default: g.value = std::move(m_tag.value); break;
    }
    next();
    return g;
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
            it = fits.insert(c, platform::fitsCp1250(QString(c)));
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
