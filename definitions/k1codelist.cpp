/*
 * Reads the fixed-width list once into memory and answers look-ups in both directions by a scan in
 * file order.
 */
#include "definitions/k1codelist.h"

#include <QFile>

K1CodeList::K1CodeList(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    while (!file.atEnd()) {
        const QString line = QString::fromLatin1(file.readLine()).remove(u'\r').remove(u'\n');
        if (line.size() < 5)
            continue;
        m_lines.append({line.left(3).trimmed(), line.mid(4, 3).trimmed()});
    }
}

QString K1CodeList::K1CodeToPage(int code) const
{
    for (const auto& [lineCode, page] : m_lines) {
        bool ok = false;
        // toInt gives 0 for a code that is no number, so without ok a search for 0 would match
        // such a line.
        if (lineCode.toInt(&ok) == code && ok)
            return page;
    }
    return QString();
}

QString K1CodeList::K1PageToCode(const QString& page) const
{
    const QString wanted = page.trimmed();
    // Lines with a blank page stay in the list, and an empty search would match the first of them.
    if (wanted.isEmpty())
        return QString();
    for (const auto& [code, linePage] : m_lines) {
        if (linePage == wanted)
            return code;
    }
    return QString();
}
