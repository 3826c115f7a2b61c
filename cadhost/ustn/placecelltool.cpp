#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>

namespace cadhost::ustn {

namespace {

// The active cell at each data point, at the active angle and scale. With interactive
// placement set (the C expression of the cell tool), the first point fixes the origin and the
// second places the cell there, turned towards it; a reset in between places nothing.
class PlaceCellTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Umieść komórkę"); }
    QString prompt() const override
    {
        return m_origin ? QStringLiteral("Wskaż kierunek obrotu komórki")
                        : QStringLiteral("Wskaż położenie komórki");
    }
    std::optional<Point3> lastPoint() const override { return m_origin; }
    void dataPoint(Point3 point) override
    {
        const QString cell = host().settings().cell;
        if (cell.isEmpty() || !host().cellLibrary().provide(host().drawing(), cell)) {
            host().showStatus(cell.isEmpty()
                                  ? QStringLiteral("Nie wybrano aktywnej komórki")
                                  : QStringLiteral("Nie znaleziono komórki %1").arg(cell));
            m_origin.reset();
            return;
        }
        if (m_origin) {
            const Point3 origin = *m_origin;
            m_origin.reset();
            const Handle placed = place(cell, origin);
            const Point3 d = point - origin;
            if (d.length() > 1e-12) {
                const double angle = std::atan2(d.y, d.x);
                host().drawing().modify(
                    placed, [angle](Entity& e) { e.data<InsertData>().rotation = angle; });
            }
            return;
        }
        const bool interactive =
            host()
                .cExpressionValue(QStringLiteral("tcb->msToolSettings.placeCell.interactive"), {})
                .toInt() == 1;
        if (interactive) {
            m_origin = point;
            return;
        }
        place(cell, point);
    }
    bool reset() override
    {
        const bool going = m_origin.has_value();
        m_origin.reset();
        return going;
    }

private:
    Handle place(const QString& cell, Point3 at)
    {
        return addActiveElement(host(), Entity::insert(host().drawing().block(cell)->name, at));
    }

    std::optional<Point3> m_origin; // the origin of a cell waiting for its rotation
};

} // namespace

std::unique_ptr<Tool> makePlaceCellTool(UstnHost& host)
{
    return std::make_unique<PlaceCellTool>(host);
}

} // namespace cadhost::ustn
