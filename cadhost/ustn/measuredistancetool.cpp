#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

QString distanceText(double distance)
{
    return QString::number(distance, 'f', 4);
}

// "MEASURE DISTANCE [POINTS]": the distance between data points in master units. Each point
// after the first measures from the one before it, shown in the message field with the sum
// from the start point; a reset starts again from a new start point.
class MeasureDistanceTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Zmierz odległość między punktami"); }
    QString prompt() const override
    {
        return m_last ? QStringLiteral("Wskaż punkt końcowy") : QStringLiteral("Wskaż punkt początkowy");
    }
    std::optional<Point3> lastPoint() const override { return m_last; }
    void dataPoint(Point3 point) override
    {
        if (m_last) {
            const double distance = (point - *m_last).length();
            m_sum += distance;
            host().showStatus(QStringLiteral("Odległość = %1, Suma = %2")
                                  .arg(distanceText(distance), distanceText(m_sum)));
        }
        m_last = point;
    }
    bool reset() override
    {
        const bool going = m_last.has_value();
        m_last.reset();
        m_sum = 0.0;
        return going;
    }

private:
    std::optional<Point3> m_last;
    double m_sum = 0.0;
};

} // namespace

std::unique_ptr<Tool> makeMeasureDistanceTool(UstnHost& host)
{
    return std::make_unique<MeasureDistanceTool>(host);
}

} // namespace cadhost::ustn
