#pragma once

#include "cadhost/drawing/drawing.h"

#include <QPointer>
#include <QWidget>

#include <optional>

namespace cadhost {

// Shows a drawing: lines, polylines with arcs, circles, arcs, ellipses, splines, points,
// texts and block references expanded, in the colours of their layers, on a dark ground.
// The shown part is the drawing's own view; the wheel zooms about the cursor, the middle
// button pans, and zoomExtents shows everything.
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

    void zoomExtents();
    void zoomBy(double factor, QPointF about);
    // A line from a base point to the cursor, or the rectangle of a corner request.
    void setRubberBand(std::optional<Point3> base, bool rectangle);

    QSize sizeHint() const override { return {800, 600}; }

signals:
    void clicked(cadhost::Point3 world, Qt::MouseButton button);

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
    QPointF m_cursor;
};

} // namespace cadhost
