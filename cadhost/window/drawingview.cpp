#include "cadhost/window/drawingview.h"

#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/window/palette.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace cadhost {

namespace {

constexpr int MaxBlockDepth = 16;

class Renderer
{
public:
    Renderer(QPainter& painter, const DrawingView& view, const Drawing& drawing)
        : p(painter)
        , v(view)
        , d(drawing)
    {
    }

    void entity(const Entity& e, const Transform& placement, int inheritedColor, int depth)
    {
        const Layer* layer = d.layers().find(e.layer);
        if ((layer && (!layer->on || layer->frozen)) || !e.visible) {
            return;
        }
        int color = e.color;
        if (color == Colors::ByLayer) {
            color = layer ? layer->color : 7;
        } else if (color == Colors::ByBlock) {
            color = inheritedColor;
        }
        p.setPen(QPen(indexColor(color), 1.0));
        switch (e.kind()) {
        case EntityKind::Insert: {
            const auto& ins = e.data<InsertData>();
            const Block* block = d.block(ins.block);
            if (block && depth < MaxBlockDepth) {
                const Transform inner = placement * insertTransform(ins, block->base);
                for (int i = 0; i < block->count(); ++i) {
                    if (block->at(i).kind() != EntityKind::AttributeDefinition) {
                        entity(block->at(i), inner, color, depth + 1);
                    }
                }
            }
            for (const Entity& attribute : ins.attributes) {
                if (!(attribute.data<AttributeData>().flags & 1)) {
                    entity(attribute, placement, color, depth + 1);
                }
            }
            return;
        }
        case EntityKind::Text:
        case EntityKind::Attribute:
        case EntityKind::AttributeDefinition: text(e, placement); return;
        case EntityKind::MText: mtext(e, placement); return;
        case EntityKind::Point: {
            const QPointF at = v.toScreen(placement.apply(e.data<PointData>().position));
            p.drawLine(at + QPointF(-2, 0), at + QPointF(2, 0));
            p.drawLine(at + QPointF(0, -2), at + QPointF(0, 2));
            return;
        }
        case EntityKind::Solid:
        case EntityKind::Hatch:
            for (const Path& path : entityOutline(e, nullptr)) {
                QPolygonF polygon;
                for (const Point3& pt : path) {
                    polygon << v.toScreen(placement.apply(pt));
                }
                QPainterPath area;
                area.addPolygon(polygon);
                p.fillPath(area, indexColor(color));
            }
            return;
        default: break;
        }
        for (const Path& path : entityOutline(e, nullptr)) {
            QPolygonF polygon;
            for (const Point3& pt : path) {
                polygon << v.toScreen(placement.apply(pt));
            }
            p.drawPolyline(polygon);
        }
    }

private:
    // One line of text along the bottom edge of its box.
    void textLine(const QString& line, Point3 bottomLeft, Point3 bottomRight, double height,
                  double widthFactor)
    {
        const QPointF a = v.toScreen(bottomLeft);
        const QPointF b = v.toScreen(bottomRight);
        const double pixels = height / v.pixelSize();
        if (pixels < 4.0 || line.isEmpty()) {
            // too small to read: a bar where the text stands
            p.drawLine(a, b);
            return;
        }
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
        p.save();
        p.translate(a);
        p.rotate(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI);
        const QFontMetricsF metrics(font);
        const double natural = metrics.horizontalAdvance(line);
        const double wanted = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (natural > 0 && wanted > 0) {
            p.scale(widthFactor > 0 ? wanted / natural : 1.0, 1.0);
        }
        p.setFont(font);
        p.drawText(QPointF(0, 0), line);
        p.restore();
    }

    void text(const Entity& e, const Transform& placement)
    {
        const TextData& t = *e.textData();
        const std::vector<Point3> box = textBox(e);
        textLine(t.text, placement.apply(box[0]), placement.apply(box[1]),
                 t.height * placement.uniformScale(), t.widthFactor);
    }

    void mtext(const Entity& e, const Transform& placement)
    {
        const auto& m = e.data<MTextData>();
        const QStringList lines = m.lines();
        const std::vector<Point3> box = textBox(e);
        const Point3 down = normalized(box[0] - box[3]);
        const Point3 along = normalized(box[1] - box[0]);
        for (int i = 0; i < lines.size(); ++i) {
            const Point3 left = box[3] + down * (m.height * (1.0 + i * 5.0 / 3.0 * m.lineSpacing));
            const double width = estimatedTextWidth(lines[i], m.height, 1.0);
            textLine(lines[i], placement.apply(left), placement.apply(left + along * width),
                     m.height * placement.uniformScale(), 1.0);
        }
    }

    QPainter& p;
    const DrawingView& v;
    const Drawing& d;
};

} // namespace

DrawingView::DrawingView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawingView"));
    setMouseTracking(true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
}

void DrawingView::setDrawing(Drawing* drawing)
{
    if (m_drawing) {
        disconnect(m_drawing, nullptr, this, nullptr);
    }
    m_drawing = drawing;
    if (drawing) {
        for (auto signal : {&Drawing::tablesChanged, &Drawing::viewChanged}) {
            connect(drawing, signal, this, &DrawingView::scheduleRepaint);
        }
        connect(drawing, &Drawing::entityAdded, this, &DrawingView::scheduleRepaint);
        connect(drawing, &Drawing::entityChanged, this, &DrawingView::scheduleRepaint);
        connect(drawing, &Drawing::entityErased, this, &DrawingView::scheduleRepaint);
        if (height() > 0) {
            drawing->setViewAspect(static_cast<double>(width()) / height());
        }
    }
    update();
}

void DrawingView::scheduleRepaint()
{
    update();
}

double DrawingView::pixelSize() const
{
    const double h = m_drawing ? m_drawing->view().height : 100.0;
    return h / std::max(1, height());
}

QPointF DrawingView::toScreen(Point3 world) const
{
    const View view = m_drawing ? m_drawing->view() : View{};
    const double scale = 1.0 / pixelSize();
    return {width() / 2.0 + (world.x - view.centre.x) * scale,
            height() / 2.0 - (world.y - view.centre.y) * scale};
}

Point3 DrawingView::toWorld(QPointF screen) const
{
    const View view = m_drawing ? m_drawing->view() : View{};
    const double size = pixelSize();
    return {view.centre.x + (screen.x() - width() / 2.0) * size,
            view.centre.y - (screen.y() - height() / 2.0) * size, 0.0};
}

void DrawingView::zoomExtents()
{
    if (m_drawing) {
        m_drawing->zoomExtents();
    }
}

void DrawingView::zoomBy(double factor, QPointF about)
{
    if (!m_drawing || factor <= 0.0) {
        return;
    }
    // The point under the cursor stays where it is.
    const Point3 fixed = toWorld(about);
    View view = m_drawing->view();
    view.height /= factor;
    view.centre = fixed + (view.centre - fixed) * (1.0 / factor);
    m_drawing->setView(view);
}

void DrawingView::setRubberBand(std::optional<Point3> base, bool rectangle)
{
    m_rubberBase = base;
    m_rubberRectangle = rectangle;
    update();
}

void DrawingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(33, 40, 48));
    if (!m_drawing) {
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    Renderer renderer(painter, *this, *m_drawing);
    const Block& space = m_drawing->modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        renderer.entity(space.at(i), Transform(), 7, 0);
    }
    if (m_rubberBase) {
        painter.setPen(QPen(Qt::white, 1.0, Qt::DashLine));
        const QPointF a = toScreen(*m_rubberBase);
        if (m_rubberRectangle) {
            painter.drawRect(QRectF(a, m_cursor).normalized());
        } else {
            painter.drawLine(a, m_cursor);
        }
    }
}

void DrawingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_drawing && height() > 0) {
        m_drawing->setViewAspect(static_cast<double>(width()) / height());
    }
}

void DrawingView::wheelEvent(QWheelEvent* event)
{
    const double steps = event->angleDelta().y() / 120.0;
    zoomBy(std::pow(1.25, steps), event->position());
    event->accept();
}

void DrawingView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panFrom = event->pos();
        return;
    }
    emit clicked(toWorld(event->position()), event->button());
}

void DrawingView::mouseMoveEvent(QMouseEvent* event)
{
    m_cursor = event->position();
    if (m_panFrom && m_drawing) {
        const QPoint delta = event->pos() - *m_panFrom;
        m_panFrom = event->pos();
        View view = m_drawing->view();
        view.centre = view.centre - Point3{delta.x() * pixelSize(), -delta.y() * pixelSize(), 0.0};
        m_drawing->setView(view);
    } else if (m_rubberBase) {
        update();
    }
}

void DrawingView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton) {
        m_panFrom.reset();
    }
}

} // namespace cadhost
