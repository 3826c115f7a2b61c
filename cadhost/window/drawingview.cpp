/*
 * Paints a drawing into a widget and turns mouse events into zooming, panning and signals in world
 * coordinates. paintEvent walks model space through a local Renderer, which resolves each entity's
 * colour, weight and line type and recurses into blocks, then draws the highlight, placed points,
 * rubber band and pick box on top. Scale and centre belong to the drawing's view, so pixelSize,
 * toScreen and toWorld work them out from it at each call.
 */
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

// Limits how deep inserts are followed, so a block that contains itself, directly or through
// another, ends the recursion instead of overflowing the stack.
constexpr int MaxBlockDepth = 16;

// Pixels of a line weight in 1/100 mm on a screen of 96 dots per inch; at least one.
double weightPixels(int lineweight)
{
    constexpr double defaultWeight = 25.0;
    // Negative values carry no width of their own and count as 0.25 mm. A weight of 50 gives 0.5 *
    // 96 / 25.4 = 1.89, so 2 pixels.
    const double hundredths = lineweight >= 0 ? lineweight : defaultWeight;
    return std::max(1.0, std::round(hundredths / 100.0 * 96.0 / 25.4));
}

// Draws one entity at a time. It keeps references to the painter, view and drawing, so it must not
// outlive them.
class Renderer
{
public:
    Renderer(QPainter& painter, const DrawingView& view, const Drawing& drawing)
        : p(painter)
        , v(view)
        , d(drawing)
    {
    }

    // What an entity inside a block takes over from its reference (by block).
    struct Inherited
    {
        int color = 7;
        int lineweight = Lineweights::Default;
        QString linetype = QStringLiteral("Continuous");
    };

    // With a highlight colour everything is drawn in it, dashed and thin, over the entity.
    void setHighlight(std::optional<QColor> colour) { m_highlight = colour; }

    void entity(const Entity& e, const Transform& placement, const Inherited& inherited, int depth)
    {
        const Layer* layer = d.layers().find(e.layer);
        // A hidden layer or an invisible insert ends the call here, so the contents of its block
        // are not visited either. An entity whose layer is not in the table is still drawn, with
        // the fallbacks below.
        if ((layer && (!layer->on || layer->frozen)) || !e.visible) {
            return;
        }
        Inherited own;
        // Each property is resolved before going deeper: a by-block line inside a by-layer insert
        // on a layer of colour 1 gets colour 1.
        own.color = e.color == Colors::ByLayer   ? (layer ? layer->color : 7)
                    : e.color == Colors::ByBlock ? inherited.color
                                                 : e.color;
        own.lineweight = e.lineweight == Lineweights::ByLayer
                             ? (layer ? layer->lineweight : Lineweights::Default)
                         : e.lineweight == Lineweights::ByBlock ? inherited.lineweight
                                                                : e.lineweight;
        own.linetype = e.linetype.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0
                           ? (layer ? layer->linetype : QStringLiteral("Continuous"))
                       : e.linetype.compare(QLatin1String("ByBlock"), Qt::CaseInsensitive) == 0
                           ? inherited.linetype
                           : e.linetype;
        const QColor colour = m_highlight.value_or(indexColor(own.color, v.colorTable()));
        // The placement's scale goes into the dashes but not into the weight, so enlarged inserts
        // get longer dashes and no thicker lines.
        p.setPen(pen(colour, own, e.linetypeScale * placement.uniformScale()));
        switch (e.kind()) {
        case EntityKind::Insert: {
            const auto& ins = e.data<InsertData>();
            const Block* block = d.block(ins.block);
            if (block && depth < MaxBlockDepth) {
                const Transform inner = placement * insertTransform(ins, block->base);
                for (int i = 0; i < block->count(); ++i) {
                    // Attribute definitions are templates for the insert's own attributes, which
                    // are drawn below; showing both would put the tag on top of the value.
                    if (block->at(i).kind() != EntityKind::AttributeDefinition) {
                        entity(block->at(i), inner, own, depth + 1);
                    }
                }
            }
            for (const Entity& attribute : ins.attributes) {
                // Bit 1 of the flags marks an invisible attribute. Attributes use placement and
                // not inner, since their positions are already in the space where the insert
                // stands.
                if (!(attribute.data<AttributeData>().flags & 1)) {
                    entity(attribute, placement, own, depth + 1);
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
            // Under a highlight the fill is left out and only the outline below is drawn, so the
            // area's own colour stays visible.
            if (!m_highlight) {
                for (const Path& path : entityOutline(e, nullptr)) {
                    QPainterPath area;
                    area.addPolygon(screenPolygon(path, placement));
                    p.fillPath(area, colour);
                }
                return;
            }
            break;
        default: break;
        }
        for (const Path& path : entityOutline(e, nullptr)) {
            p.drawPolyline(screenPolygon(path, placement));
        }
    }

private:
    QPolygonF screenPolygon(const Path& path, const Transform& placement) const
    {
        QPolygonF polygon;
        polygon.reserve(static_cast<int>(path.size()));
        for (const Point3& pt : path) {
            polygon << v.toScreen(placement.apply(pt));
        }
        return polygon;
    }

    // The pen of a weight and line type: the type's dashes in pixels of the view (LTSCALE
    // and the entity's own scale applied); a pattern finer than the screen is drawn solid.
    QPen pen(const QColor& colour, const Inherited& style, double scale) const
    {
        if (m_highlight) {
            QPen highlight(colour, 1.0, Qt::DashLine);
            return highlight;
        }
        QPen pen(colour, weightPixels(style.lineweight));
        pen.setCapStyle(Qt::FlatCap);
        const Linetype* type = d.linetypes().find(style.linetype);
        if (!type || type->pattern.empty()) {
            return pen;
        }
        const double global = groupReal(d.variable(QStringLiteral("LTSCALE")).value_or(1.0));
        // Qt measures dashes in pen widths, hence the last division. With LTSCALE 1, scale 1, 0.5
        // units per pixel and a pen 2 wide the factor is 1, so an element 6 long gives 6 widths,
        // which is 12 pixels.
        const double pixels = global * scale / v.pixelSize() / pen.widthF();
        if (type->patternLength() * pixels * pen.widthF() < 4.0) {
            return pen;
        }
        QList<qreal> dashes;
        for (const double element : type->pattern) {
            // Gaps are negative and dots zero in the pattern, while Qt wants positive lengths: a
            // dot becomes one pen width, and nothing gets shorter than half of one.
            dashes << std::max(element == 0.0 ? 1.0 : std::abs(element) * pixels, 0.5);
        }
        // Qt expects an even number of entries, dash and gap in turn.
        if (dashes.size() % 2 == 1) {
            dashes << dashes.back();
        }
        if (type->pattern.front() < 0) { // starts with a gap: turn it round
            dashes.append(dashes.takeFirst());
        }
        pen.setDashPattern(dashes);
        return pen;
    }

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
        // The origin moves to the left end and the axes turn before the scaling, so the stretch
        // runs along the baseline at any angle. Screen y grows downwards and rotate turns
        // clockwise, so the angle needs no change of sign.
        p.translate(a);
        p.rotate(std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / M_PI);
        const QFontMetricsF metrics(font);
        const double natural = metrics.horizontalAdvance(line);
        const double wanted = std::hypot(b.x() - a.x(), b.y() - a.y());
        if (natural > 0 && wanted > 0) {
            // The screen font's widths differ from the drawing's, so the line is stretched to the
            // length from a to b: 80 natural pixels over 100 wanted give 1.25.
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
            // box[3] is the top left corner. The first baseline lies one text height below it, and
            // each next one 5/3 of the height further, times the line spacing: height 3 and
            // spacing 1 give 3, 8 and 13.
            const Point3 left = box[3] + down * (m.height * (1.0 + i * 5.0 / 3.0 * m.lineSpacing));
            const double width = estimatedTextWidth(lines[i], m.height, 1.0);
            textLine(lines[i], placement.apply(left), placement.apply(left + along * width),
                     m.height * placement.uniformScale(), 1.0);
        }
    }

    QPainter& p;
    const DrawingView& v;
    const Drawing& d;
    std::optional<QColor> m_highlight;
};

} // namespace

DrawingView::DrawingView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("DrawingView"));
    // Without tracking Qt sends moves only while a button is held, but the coordinates, rubber
    // band and pick box follow the cursor at other times too.
    setMouseTracking(true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus); // typing goes to the window's input line
    setCursor(Qt::CrossCursor);
}

void DrawingView::setDrawing(Drawing* drawing)
{
    // The previous drawing is disconnected first, otherwise its changes would go on repainting
    // this widget.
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

// World units per pixel, the same in x and y. Without a drawing a height of 100 units is assumed,
// and a widget of no height counts as one pixel to avoid dividing by zero.
double DrawingView::pixelSize() const
{
    const double h = m_drawing ? m_drawing->view().height : 100.0;
    return h / std::max(1, height());
}

QPointF DrawingView::toScreen(Point3 world) const
{
    const View view = m_drawing ? m_drawing->view() : View{};
    const double scale = 1.0 / pixelSize();
    // World y grows upwards and screen y downwards, hence the minus. With a view 100 high centred
    // on 0, 0 in a widget of 200 by 200, the point 10, 10 lands on 120, 80.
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

void DrawingView::setColorTable(ColorTable table)
{
    m_colorTable = table;
    update();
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
    // The centre's distance from the fixed point shrinks with the height: at factor 2, with the
    // centre at x 10 and the cursor at 4, the new centre is 4 + 6 / 2 = 7.
    view.centre = fixed + (view.centre - fixed) * (1.0 / factor);
    m_drawing->setView(view);
}

void DrawingView::setRubberBand(std::optional<Point3> base, bool rectangle)
{
    m_rubberBase = base;
    m_rubberRectangle = rectangle;
    update();
}

void DrawingView::setPlaced(std::vector<Point3> vertices)
{
    if (vertices != m_placed) {
        m_placed = std::move(vertices);
        update();
    }
}

void DrawingView::setHighlighted(std::vector<Handle> handles)
{
    if (handles != m_highlighted) {
        m_highlighted = std::move(handles);
        update();
    }
}

void DrawingView::setPickBox(bool shown)
{
    if (shown != m_pickBox) {
        m_pickBox = shown;
        update();
    }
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
    // Outside a block "by block" is the table's white: AutoCAD's 7, MicroStation's colour 0
    // (which the drawing keeps as AutoCAD's "by block").
    Renderer::Inherited top;
    top.color = m_colorTable == ColorTable::Ustn ? 0 : 7;
    const Block& space = m_drawing->modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        renderer.entity(space.at(i), Transform(), top, 0);
    }
    // This second pass goes over the finished picture, so no later entity covers the highlight.
    // Handles that no longer resolve are skipped.
    renderer.setHighlight(QColor(255, 255, 160));
    for (const Handle h : m_highlighted) {
        if (const Entity* e = m_drawing->entity(h)) {
            renderer.entity(*e, Transform(), top, 0);
        }
    }
    if (m_placed.size() >= 2) {
        QPolygonF segments;
        for (const Point3& p : m_placed) {
            segments << toScreen(p);
        }
        painter.setPen(QPen(Qt::white, 1.0));
        painter.drawPolyline(segments);
    }
    if (m_rubberBase) {
        const QPointF a = toScreen(*m_rubberBase);
        if (m_rubberRectangle) {
            // Dragging leftwards gives a crossing box, green and dashed; otherwise it is blue and
            // solid. The test uses the raw corners, since normalized() loses the direction.
            const bool crossing = m_cursor.x() < a.x();
            const QRectF box = QRectF(a, m_cursor).normalized();
            painter.fillRect(box, crossing ? QColor(0, 200, 0, 40) : QColor(0, 90, 255, 40));
            painter.setPen(QPen(Qt::white, 1.0, crossing ? Qt::DashLine : Qt::SolidLine));
            painter.drawRect(box);
        } else {
            painter.setPen(QPen(Qt::white, 1.0, Qt::DashLine));
            painter.drawLine(a, m_cursor);
        }
    }
    if (m_pickBox && rect().contains(m_cursor.toPoint())) {
        painter.setPen(QPen(Qt::white, 1.0));
        painter.drawRect(QRectF(m_cursor - QPointF(pickBoxPixels, pickBoxPixels),
                                QSizeF(2 * pickBoxPixels, 2 * pickBoxPixels)));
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
    // An ordinary wheel reports 120 per notch: one notch forward zooms in by 1.25, one back by
    // 0.8, and finer devices give fractions of a step.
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
    emit cursorMoved(toWorld(m_cursor));
    if (m_panFrom && m_drawing) {
        const QPoint delta = event->pos() - *m_panFrom;
        // The start moves along with each event, so delta covers just the latest step. The centre
        // moves against the mouse and the drawing follows it: 10 pixels right at 0.5 units per
        // pixel shifts the centre 5 units left.
        m_panFrom = event->pos();
        View view = m_drawing->view();
        view.centre = view.centre - Point3{delta.x() * pixelSize(), -delta.y() * pixelSize(), 0.0};
        m_drawing->setView(view);
    } else if (m_rubberBase || m_pickBox) {
        // The rubber band and the pick box are painted at the cursor, so they need a repaint even
        // when the drawing has not changed.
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
