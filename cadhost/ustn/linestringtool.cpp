/*
 * Gathers data points as the vertices of a line string and adds them to the drawing as one element
 * when the tool is reset.
 */
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

namespace {

// A line string through the data points, placed at the reset that ends it.
class PlaceLineStringTool : public PointsTool
{
public:
    using PointsTool::PointsTool;
    QString name() const override { return QStringLiteral("Umieść łamaną"); }
    std::vector<Point3> placedSoFar() const override { return m_points; }
    QString prompt() const override
    {
        return m_points.empty() ? QStringLiteral("Wskaż pierwszy wierzchołek")
                                : QStringLiteral("Wskaż następny wierzchołek lub zresetuj, aby "
                                                 "zakończyć");
    }
    void dataPoint(Point3 point) override
    {
        // A point within 1e-9 of the last vertex is dropped, so a repeated click makes no segment
        // of zero length. Earlier vertices are not compared, so the line may return to its start.
        if (m_points.empty() || distance(point, m_points.back()) > 1e-9) {
            m_points.push_back(point);
        }
    }
    bool undoPoint() override { return takeBackPoint(); }
    bool reset() override
    {
        // One point makes no line, so nothing is placed then. The element is built from m_points
        // before the base class resets.
        if (m_points.size() >= 2) {
            addActiveElement(host(), lineStringEntity(m_points, false));
        }
        return PointsTool::reset();
    }
};

} // namespace

std::unique_ptr<Tool> makePlaceLineStringTool(UstnHost& host)
{
    return std::make_unique<PlaceLineStringTool>(host);
}

} // namespace cadhost::ustn
