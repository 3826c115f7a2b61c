#pragma once

#include "cadhost/drawing/drawing.h"
#include "cadhost/window/palette.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <vector>

namespace cadhost {

// Shows a drawing: lines, polylines with arcs, circles, arcs, ellipses, splines, points,
// texts and block references expanded, in their colours, line weights and dashed line types,
// on a dark ground; highlighted entities dashed over in a light colour. The shown part is
// the drawing's own view; the wheel zooms about the cursor, the middle button pans, and
// zoomExtents shows everything.
class DrawingView : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingView(QWidget* parent = nullptr);

    void setDrawing(Drawing* drawing);
    Drawing* drawing() const { return m_drawing; }

    QPointF toScreen(Point3 world) const;
    Point3 toWorld(QPointF screen) const;
    double pixelSize() const; // drawing units per pixel

    // The colour numbers are those of the personality's table.
    void setColorTable(ColorTable table);
    ColorTable colorTable() const { return m_colorTable; }

    void zoomExtents();
    void zoomBy(double factor, QPointF about);
    // A line from a base point to the cursor, or the rectangle of a corner request: drawn
    // solid when dragged to the right (a window), dashed to the left (crossing).
    void setRubberBand(std::optional<Point3> base, bool rectangle);
    // The segments placed so far of a polyline or line string the CAD has not made yet.
    void setPlaced(std::vector<Point3> vertices);
    const std::vector<Point3>& placed() const { return m_placed; }
    void setHighlighted(std::vector<Handle> handles);
    const std::vector<Handle>& highlighted() const { return m_highlighted; }
    // The square of the pick box at the cursor, while an entity is asked for.
    void setPickBox(bool shown);
    static constexpr int pickBoxPixels = 5; // half the side

    QSize sizeHint() const override { return {800, 600}; }

signals:
    void clicked(cadhost::Point3 world, Qt::MouseButton button);
    void cursorMoved(cadhost::Point3 world);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void scheduleRepaint();

    QPointer<Drawing> m_drawing;
    std::optional<QPoint> m_panFrom;
    std::optional<Point3> m_rubberBase;
    bool m_rubberRectangle = false;
    bool m_pickBox = false;
    ColorTable m_colorTable = ColorTable::Acad;
    std::vector<Handle> m_highlighted;
    std::vector<Point3> m_placed;
    QPointF m_cursor;
};

} // namespace cadhost
