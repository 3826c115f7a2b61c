/*
 * Converts points and matrices to and from script values, and gives access to the host, model and
 * drawing behind a script object. Each ModelBinding accessor builds on the one before: drawing()
 * asks model(), which checks the host first. Whatever has closed or cannot be read ends in a
 * thrown AutomationError, so callers get no null to test.
 */
#include "cadhost/ustn/objectvalues.h"

#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

using platform::AutomationError;
using platform::AutoValue;

// Always throws; liveHost and ModelBinding::drawing dereference right after their check and rely
// on that.
void raiseFailed(const QString& message)
{
    throw AutomationError(AutomationError::Kind::Failed, message);
}

void raiseBadArgument(const QString& message)
{
    throw AutomationError(AutomationError::Kind::BadArgument, message);
}

UstnHost& liveHost(const QPointer<UstnHost>& host)
{
    if (!host) {
        raiseFailed(QStringLiteral("Program CAD został zamknięty"));
    }
    return *host;
}

ModelBinding::ModelBinding(UstnHost& host, std::shared_ptr<DesignModel> model)
    : m_host(&host)
    , m_model(model)
{
}

UstnHost& ModelBinding::host() const
{
    return liveHost(m_host);
}

std::shared_ptr<DesignModel> ModelBinding::model() const
{
    // Called only for its check, so a closed host is reported ahead of a closed file.
    host();
    auto model = m_model.lock();
    if (!model) {
        raiseFailed(QStringLiteral("Plik projektu został zamknięty"));
    }
    return model;
}

Drawing& ModelBinding::drawing() const
{
    // The shared pointer from model() is released after this statement, so the returned reference
    // does not keep the model alive.
    Drawing* d = model()->drawing();
    if (!d) {
        raiseFailed(QStringLiteral("Nie można odczytać pliku projektu"));
    }
    return *d;
}

Point3 pointFromValue(const AutoValue& value)
{
    const platform::Point3 p = value.toPoint();
    return {p[0], p[1], p[2]};
}

AutoValue pointValue(Point3 point)
{
    return AutoValue::point(point.x, point.y, point.z);
}

std::vector<Point3> pointsFromValue(const AutoValue& value)
{
    const platform::AutoArray& items = value.toArray();
    std::vector<Point3> points;
    // The first item alone decides the form: a list of points, or flat coordinates.
    if (!items.empty() && items.front().isArray()) {
        for (const AutoValue& item : items) {
            points.push_back(pointFromValue(item));
        }
        return points;
    }
    // Six numbers 1 to 6 give (1,2,3) and (4,5,6); four are refused; an empty list passes and
    // gives no points.
    if (items.size() % 3 != 0) {
        raiseBadArgument(QStringLiteral("Lista wierzchołków musi mieć po trzy współrzędne"));
    }
    for (size_t i = 0; i + 2 < items.size(); i += 3) {
        points.push_back({items[i].toDouble(), items[i + 1].toDouble(), items[i + 2].toDouble()});
    }
    return points;
}

AutoValue pointsValue(const std::vector<Point3>& points)
{
    platform::AutoArray items;
    for (const Point3& p : points) {
        items.push_back(pointValue(p));
    }
    return AutoValue(std::move(items));
}

std::vector<double> matrixFromValue(const AutoValue& value)
{
    const platform::AutoArray& items = value.toArray();
    // Counts top-level items, so three nested rows of three are refused.
    if (items.size() != 9) {
        raiseBadArgument(QStringLiteral("Macierz obrotu musi mieć dziewięć liczb"));
    }
    std::vector<double> matrix;
    for (const AutoValue& item : items) {
        matrix.push_back(item.toDouble());
    }
    return matrix;
}

AutoValue matrixValue(const std::vector<double>& matrix)
{
    return AutoValue::reals(matrix);
}

} // namespace cadhost::ustn
