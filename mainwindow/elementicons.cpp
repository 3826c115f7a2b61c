/*
 * Paints the pictures of the element list in code and hands them out by index. ElementIconImage
 * fills its table at the first call, with draw making each entry, and later calls only look an
 * index up. ElementIconSize returns the same constant that draw paints with.
 */
#include "mainwindow/elementicons.h"

#include "definitions/catalogue.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {

constexpr int Side = 16;

QPixmap draw(int index)
{
    QPixmap picture(Side, Side);
    // A new pixmap has undefined contents, so it is cleared before painting.
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 1.5));
    switch (index) {
    case ElementIcon::Line:
        p.drawPolyline(QPolygonF({QPointF(2, 13), QPointF(7, 5), QPointF(11, 10), QPointF(14, 3)}));
        break;
    case ElementIcon::Shape:
        p.setBrush(QColor(160, 200, 240));
        p.drawPolygon(QPolygonF({QPointF(2, 13), QPointF(4, 3), QPointF(13, 2), QPointF(14, 12)}));
        break;
    case ElementIcon::Text: {
        QFont font = p.font();
        font.setPixelSize(13);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, Side, Side), Qt::AlignCenter, QStringLiteral("A"));
        break;
    }
    case ElementIcon::Symbol:
        p.drawEllipse(QPointF(8, 8), 5, 5);
        p.drawLine(QPointF(8, 4), QPointF(8, 12));
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    case ElementIcon::Spline: {
        QPainterPath path(QPointF(2, 12));
        path.cubicTo(QPointF(5, 0), QPointF(10, 16), QPointF(14, 4));
        p.drawPath(path);
        break;
    }
    case ElementIcon::Other:
        p.drawRect(QRectF(4, 4, 8, 8));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        break;
    case ElementIcon::Undefined:
        // Replaces the dark blue pen set above for this picture only.
        p.setPen(QPen(QColor(160, 160, 160), 1.5));
        p.drawLine(QPointF(3, 3), QPointF(13, 13));
        p.drawLine(QPointF(13, 3), QPointF(3, 13));
        break;
    case ElementIcon::Circle:
        p.drawEllipse(QPointF(8, 8), 6, 6);
        break;
    case ElementIcon::Rectangle:
        p.drawRect(QRectF(2, 4, 12, 8));
        break;
    default:
        // The null pixmap becomes an empty icon in the table.
        return {};
    }
    return picture;
}

} // namespace

QIcon ElementIconImage(int index)
{
    // The array size limits the indexes served: a tenth picture needs a larger array as well as
    // its case in draw.
    static const std::array<QIcon, 9> icons = [] {
        std::array<QIcon, 9> made;
        for (int i = 0; i < int(made.size()); ++i)
            made[size_t(i)] = QIcon(draw(i));
        return made;
    }();
    // Both -1 and 9 fall outside the table and give an empty icon.
    if (index < 0 || index >= int(icons.size()))
        return {};
    return icons[size_t(index)];
}

QSize ElementIconSize()
{
    return {Side, Side};
}
