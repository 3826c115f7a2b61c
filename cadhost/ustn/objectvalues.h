#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/ustn/designmodel.h"

#include "platform/autovalue.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace cadhost::ustn {

class UstnHost;

// Failures of the object model's members, as the seam carries them.
[[noreturn]] void raiseFailed(const QString& message);
[[noreturn]] void raiseBadArgument(const QString& message);

// The CAD behind an object; objects the program still holds after the CAD has gone fail.
UstnHost& liveHost(const QPointer<UstnHost>& host);

// What an object of the object model holds of its CAD and its model: both weakly, so that it
// fails (AutomationError Failed) once either has gone instead of touching them.
class ModelBinding
{
public:
    ModelBinding(UstnHost& host, std::shared_ptr<DesignModel> model);
    UstnHost& host() const;
    std::shared_ptr<DesignModel> model() const; // the model, while its file is open
    std::shared_ptr<DesignModel> modelOrNull() const { return m_model.lock(); }
    Drawing& drawing() const; // also fails for a reference never read
    void rebind(std::shared_ptr<DesignModel> model) { m_model = model; }

private:
    QPointer<UstnHost> m_host;
    std::weak_ptr<DesignModel> m_model;
};

// Points are arrays of three reals (x, y, z) in master units.
Point3 pointFromValue(const platform::AutoValue& value);
platform::AutoValue pointValue(Point3 point);
// An array of points, or a flat array of reals taken three at a time.
std::vector<Point3> pointsFromValue(const platform::AutoValue& value);
platform::AutoValue pointsValue(const std::vector<Point3>& points);
// A rotation matrix: nine reals, row by row.
std::vector<double> matrixFromValue(const platform::AutoValue& value);
platform::AutoValue matrixValue(const std::vector<double>& matrix);

} // namespace cadhost::ustn
