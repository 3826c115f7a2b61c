/*
 * Collects the lines of a TANGO file in memory as encoded bytes and writes them out in one step.
 * TangoLines encodes and ends each line, AddTangoHeader supplies the opening sections, and
 * WriteTangoFile passes the finished buffer to the atomic writer. Free text has to go through
 * TangoFieldText before it is joined into a line, because add does not look for line breaks.
 */
#include "exchange/tango/tangofile.h"

#include "common/fileerrors.h"
#include "platform/atomicfile.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

void TangoLines::add(const QString& line)
{
    const QByteArray encoded = platform::toCp1250(line);
    addEncoded({encoded.constData(), std::size_t(encoded.size())});
}

void TangoLines::addEncoded(std::string_view line)
{
    // Grown by doubling: QByteArray's own append grows it by little more than it needs, which
    // copies a large file again and again.
    const qsizetype needed = m_bytes.size() + qsizetype(line.size()) + 2;
    // The 2 counts the CR LF. A full buffer of 1000 bytes grows to 2000 for a line of 50, but to
    // 4002 for one of 3000.
    if (needed > m_bytes.capacity())
        m_bytes.reserve(std::max(needed, 2 * m_bytes.capacity()));
    m_bytes.append(line.data(), qsizetype(line.size()));
    m_bytes += "\r\n";
}

void AddTangoHeader(TangoLines& lines, const QString& scale, const QString& coordinateSystem)
{
    lines.add(QStringLiteral("[OPCJE]"));
    lines.add(QStringLiteral("WersjaFormatu=1.00"));
    lines.add(QStringLiteral("System=GEO-INFO V"));
    lines.add(QStringLiteral("Skala=") + scale);
    lines.add(QStringLiteral("Układ=") + TangoFieldText(coordinateSystem, TangoField::ToLineEnd));
    lines.add(QString());
    lines.add(QStringLiteral("[OBIEKTY]"));
}

QString TangoFieldText(const QString& text, TangoField field)
{
    QString out = text;
    for (QChar& c : out) {
        // One character replaces one, so the length stays: "a,b" becomes "a b" when Separated and
        // is unchanged when ToLineEnd.
        if (c.unicode() < 32 || (c == u',' && field == TangoField::Separated))
            c = u' ';
    }
    return out;
}

bool WriteTangoFile(const QString& fileName, const TangoLines& lines, bool append, QString& error)
{
    QByteArray before;
    // Appending to a file that does not exist is no error: nothing is put before the new lines.
    if (append && QFileInfo::exists(fileName)) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("Nie można odczytać pliku %1: %2").arg(fileName, FileErrorText(file));
            return false;
        }
        // The file is closed at the end of this block, before it is replaced below; Windows can
        // refuse to replace an open file.
        before = file.readAll();
    }
    if (!platform::writeFileAtomically(fileName, {before, lines.bytes()})) {
        error = QStringLiteral("Nie można zapisać pliku %1.").arg(fileName);
        return false;
    }
    return true;
}
