/*
 * Turns the outline of a closed area into numbered vertices and hands them to the exchange, which
 * puts them into the file. AppendArea checks the texts with Refusal, numbers the vertices through
 * numberOf and, after a successful write, adds the new points to the last coordinate table. The
 * list of points numbered so far lives as long as the object, so one object has to serve a whole
 * run for its areas to share corner numbers.
 */
#include "mainwindow/closedareatango.h"

#include "mainwindow/coordinatetables.h"

#include <cmath>

namespace {

constexpr double kSamePoint = 0.01;

bool endsLine(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

ClosedAreaTango::ClosedAreaTango(CoordinateTables& tables, ClosedAreaExchange& exchange)
    : m_tables(tables)
    , m_exchange(exchange)
{
}

QString ClosedAreaTango::Refusal(const TangoAreaSettings& settings, const QString& value)
{
    if (settings.tableName.trimmed().isEmpty())
        return QStringLiteral("Nie podano nazwy tabeli.");
    if (settings.attributeName.trimmed().isEmpty())
        return QStringLiteral("Nie podano nazwy atrybutu.");
    if (endsLine(settings.tableName) || settings.tableName.contains(u',') || endsLine(settings.attributeName) ||
        settings.attributeName.contains(u'=') || settings.attributeName.contains(u','))
        return QStringLiteral("Nazwa tabeli i nazwa atrybutu nie mogą zawierać przecinka, znaku \"=\" ani końca wiersza.");
    if (endsLine(value))
        return QStringLiteral("Wartość atrybutu nie może zawierać końca wiersza.");
    return {};
}

// Table points win over this run's points, and a new number is the last resort: prefix "P" with
// nextNumber 7 gives "P7" and leaves 8. An outline that repeats its first corner at the end gets
// the same number there.
QString ClosedAreaTango::numberOf(TangoAreaSettings& settings, double x, double y)
{
    QString number;
    double px = 0.0, py = 0.0, ph = 0.0;
    if (m_tables.FindNearestTablePoint(false, number, x, y, kSamePoint, px, py, ph))
        return number;
    for (const NumberedVertex& p : m_numbered) {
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
    // numberOf changes both the counter and the list, so both are noted before the first vertex.
    // Starting at 7, three new corners leave the counter at 10; a failed write puts it back to 7
    // and drops the three entries.
    const int nextBefore = settings.nextNumber;
    const std::size_t numberedBefore = m_numbered.size();
    std::vector<NumberedVertex> area;
    for (const auto& [cadX, cadY] : vertices) {
        // The survey X is the CAD's y.
        area.push_back({numberOf(settings, cadY, cadX), cadY, cadX});
    }
    if (!m_exchange.AppendArea(settings, value, area, *error)) {
        // Nothing was written: the numbers are given again to the next area.
        settings.nextNumber = nextBefore;
        m_numbered.resize(numberedBefore);
        return false;
    }
    // The new points are the tables' once the file has them.
    for (std::size_t i = numberedBefore; i < m_numbered.size(); ++i)
        m_tables.AddPointToLastTable(m_numbered[i].number, QString(), m_numbered[i].x, m_numbered[i].y, 0.0);
    return true;
}
