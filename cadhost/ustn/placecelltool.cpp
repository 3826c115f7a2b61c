#include "cadhost/ustn/tools.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>

namespace cadhost::ustn {

namespace {

// The active cell at each data point, at the active angle and scale. With interactive
// placement set (the C expression of the cell tool), a second point gives the rotation.
class PlaceCellTool : public Tool
{
public:
    using Tool::Tool;
    QString name() const override { return QStringLiteral("Umieść komórkę"); }
    QString prompt() const override
    {
        return m_placed ? QStringLiteral("Wskaż kierunek obrotu komórki")
                        : QStringLiteral("Wskaż położenie komórki");
    }
    std::optional<Point3> lastPoint() const override
    {
        return m_placed ? std::optional(m_origin) : std::nullopt;
    }
    void dataPoint(Point3 point) override
    {
        if (m_placed) {
            const Point3 d = point - m_origin;
            if (d.length() > 1e-12) {
                const double angle = std::atan2(d.y, d.x);
                host().drawing().modify(
                    m_placed, [angle](Entity& e) { e.data<InsertData>().rotation = angle; });
            }
            m_placed = 0;
            return;
        }
        const QString cell = host().settings().cell;
        if (cell.isEmpty() || !host().cellLibrary().provide(host().drawing(), cell)) {
            host().showStatus(cell.isEmpty()
                                  ? QStringLiteral("Nie wybrano aktywnej komórki")
                                  : QStringLiteral("Nie znaleziono komórki %1").arg(cell));
            return;
        }
        const Handle placed =
            addActiveElement(host(), Entity::insert(host().drawing().block(cell)->name, point));
        const bool interactive =
            host()
                .cExpressionValue(QStringLiteral("tcb->msToolSettings.placeCell.interactive"), {})
                .toInt() == 1;
        if (interactive) {
            m_placed = placed;
            m_origin = point;
        }
    }
    bool reset() override
    {
        const bool going = m_placed != 0;
        m_placed = 0;
        return going;
    }

private:
    Handle m_placed = 0; // the cell waiting for its rotation
    Point3 m_origin;
};

} // namespace

std::unique_ptr<Tool> makePlaceCellTool(UstnHost& host)
{
    return std::make_unique<PlaceCellTool>(host);
}

} // namespace cadhost::ustn
