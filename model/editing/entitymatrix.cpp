/*
 * Builds a 4 × 4 scale or turn matrix and keeps it twice: in the matrix object of the CAD's
 * Library, when one can be made, and as rows of reals. The factories fill both forms, keepInPlace
 * adds the translation for one point, and value() hands out the object or, without it, the rows. A
 * CAD that refuses the object costs nothing but the object, because the rows carry the same run
 * on.
 */
#include "model/editing/entitymatrix.h"

#include "cadbridge/state/bridgealiases.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutoArray;
using platform::AutoValue;
using platform::AutomationError;

EntityMatrix EntityMatrix::scaling(double factor)
{
    EntityMatrix m;
    try {
        m.m_object = vkCadApplication.get(QStringLiteral("Library"))
                         .call(QStringLiteral("CreateScaleMatrix"), {factor, factor, 1.0});
    } catch (const AutomationError&) {
        m.m_object = AutoValue();
    }
    m.m_rows[0][0] = m.m_rows[1][1] = m.m_rows[2][2] = factor;
    m.m_rows[3][3] = 1.0;
    return m;
}

// Starts from a scale of 1 on each axis, so only the four cells of the turn have to go through
// set() to reach both forms.
EntityMatrix EntityMatrix::rotation(double angle)
{
    EntityMatrix m;
    try {
        m.m_object = vkCadApplication.get(QStringLiteral("Library"))
                         .call(QStringLiteral("CreateScaleMatrix"), {1.0, 1.0, 1.0});
    } catch (const AutomationError&) {
        m.m_object = AutoValue();
    }
    m.m_rows[2][2] = m.m_rows[3][3] = 1.0;
    m.set(0, 0, std::cos(angle));
    m.set(0, 1, -std::sin(angle));
    m.set(1, 0, std::sin(angle));
    m.set(1, 1, std::cos(angle));
    return m;
}

void EntityMatrix::set(int row, int column, double value)
{
    m_rows[size_t(row)][size_t(column)] = value;
    if (m_object.isObject()) {
        try {
            m_object.call(QStringLiteral("SetValue"), {row, column, value});
        } catch (const AutomationError&) {
            m_object = AutoValue(); // the array has every value so far
        }
    }
}

// Each offset is the point minus its image under columns 0 and 1. Scaling (10, 5) by 2 gives 10 -
// 20 = -10 and 5 - 10 = -5, and 2 · 10 - 10 is 10 again. Column 3 is not read, so a call for
// another point replaces the earlier translation.
void EntityMatrix::keepInPlace(double x, double y)
{
    set(0, 3, x - (m_rows[0][0] * x + m_rows[0][1] * y));
    set(1, 3, y - (m_rows[1][0] * x + m_rows[1][1] * y));
}

AutoValue EntityMatrix::value() const
{
    if (m_object.isObject())
        return m_object;
    AutoArray rows;
    for (const auto& row : m_rows) {
        AutoArray values;
        for (const double v : row)
            values.push_back(v);
        rows.push_back(AutoValue(std::move(values)));
    }
    return AutoValue(std::move(rows));
}

std::pair<double, double> PlanePoint(const AutoValue& point)
{
    if (point.isObject())
        return {point.get(QStringLiteral("x")).toDouble(), point.get(QStringLiteral("y")).toDouble()};
    const AutoArray& values = point.toArray();
    if (values.size() < 2)
        throw AutomationError(AutomationError::Kind::BadArgument, QStringLiteral("Punkt bez współrzędnych"));
    return {values[0].toDouble(), values[1].toDouble()};
}
