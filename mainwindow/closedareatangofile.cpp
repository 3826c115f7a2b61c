/*
 * Appends a closed area to a TANGO text file as an "A" line, one "B" line per vertex and a "C"
 * line with the attribute. AppendArea checks the texts, reads the existing file, numbers the
 * vertices through numberOf and writes old and new content together as a replacement. The
 * coordinate tables receive the new points after the commit, so a failed write leaves the file,
 * the tables and the numbering as they were.
 */
#include "mainwindow/closedareatango.h"

#include "common/numbers.h"
#include "mainwindow/coordinatetables.h"
#include "platform/codepage.h"

#include <QFile>
#include <QSaveFile>

#include <cmath>

namespace {

constexpr double kSamePoint = 0.01;

// A comma would start another field and a line break another record, so neither may stand inside a
// written text.
bool splitsRecord(const QString& text)
{
    return text.contains(u',') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

ClosedAreaTango::ClosedAreaTango(CoordinateTables& tables)
    : m_tables(tables)
{
}

QString ClosedAreaTango::Refusal(const TangoAreaSettings& settings, const QString& value)
{
    if (settings.tableName.trimmed().isEmpty())
        return QStringLiteral("Nie podano nazwy tabeli.");
    if (splitsRecord(settings.tableName) || splitsRecord(settings.attributeName) || settings.attributeName.contains(u'='))
        return QStringLiteral("Nazwa tabeli i nazwa atrybutu nie mogą zawierać przecinka, znaku \"=\" ani końca wiersza.");
    if (splitsRecord(value))
        return QStringLiteral("Wartość atrybutu nie może zawierać przecinka ani końca wiersza.");
    return {};
}

QString ClosedAreaTango::numberOf(TangoAreaSettings& settings, double x, double y)
{
    QString number;
    double px = 0.0, py = 0.0, ph = 0.0;
    if (m_tables.FindNearestTablePoint(false, number, x, y, kSamePoint, px, py, ph))
        return number;
    // Points of this run are searched here because a new one may not be found in the tables, above
    // all while its own area is still being built. The limit is inclusive and the earliest match
    // wins.
    for (const NumberedPoint& p : m_numbered) {
        if (std::hypot(p.x - x, p.y - y) <= kSamePoint)
            return p.number;
    }
    number = settings.numberPrefix + QString::number(settings.nextNumber++);
    m_numbered.push_back({number, x, y});
    return number;
}

bool ClosedAreaTango::AppendArea(TangoAreaSettings& settings, const QString& value,
                                 const std::vector<std::pair<double, double>>& vertices, QString* error)
{
    const QString refusal = Refusal(settings, value);
    if (!refusal.isEmpty()) {
        *error = refusal;
        return false;
    }
    QByteArray content;
    QFile existing(settings.fileName);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("Nie można odczytać pliku ") + settings.fileName;
            return false;
        }
        // The old bytes are kept as read and never decoded, so earlier content goes back unchanged
        // whatever its encoding.
        content = existing.readAll();
        existing.close();
    }
    QStringList lines;
    // A missing file and an empty one both get the header sections; otherwise the area goes after
    // the existing last line.
    if (content.isEmpty()) {
        lines << QStringLiteral("[OPCJE]") << QStringLiteral("WersjaFormatu=1.00") << QStringLiteral("System=GEO-INFO V")
              << QStringLiteral("Skala=1000") << QStringLiteral("Układ=65_S0") << QString() << QStringLiteral("[OBIEKTY]");
    } else if (!content.endsWith('\n')) {
        // Without this, the first new line break would merely end the old last line and the blank
        // separator line would be lost.
        content += "\r\n";
    }
    const int nextBefore = settings.nextNumber;
    const std::size_t numberedBefore = m_numbered.size();
    lines << QString() << QStringLiteral("A,") + settings.tableName + QStringLiteral(",3,2,,");
    for (const auto& [cadX, cadY] : vertices) {
        // N before E: the survey X is the CAD's y.
        const double x = cadY, y = cadX;
        // A CAD vertex (20, 10) has x = 10 and y = 20 here, so 10 is written before 20. The
        // coordinates are rounded to two places in the file, while numberOf compares and keeps
        // them unrounded.
        lines << QStringLiteral("B,") + numberOf(settings, x, y) + u',' + RoundFloatToStr(2, x) + u',' +
                     RoundFloatToStr(2, y) + QStringLiteral(",,1");
    }
    lines << QStringLiteral("C,") + settings.attributeName + u'=' + value;
    content += platform::toCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // QSaveFile writes to a temporary file and replaces the target at commit(); if opening,
    // writing or committing fails, the previous file stays intact.
    QSaveFile file(settings.fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        // Nothing was written: the numbers are given again to the next area.
        settings.nextNumber = nextBefore;
        m_numbered.resize(numberedBefore);
        *error = QStringLiteral("Nie można zapisać pliku ") + settings.fileName;
        return false;
    }
    // The new points are the tables' once the file has them.
    for (std::size_t i = numberedBefore; i < m_numbered.size(); ++i)
        m_tables.AddPointToLastTable(m_numbered[i].number, QString(), m_numbered[i].x, m_numbered[i].y, 0.0);
    return true;
}
