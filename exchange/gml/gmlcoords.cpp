/*
 * Turns plane points into blank-separated coordinate text, for one point or a whole list, through
 * one helper that settles the axis order.
 */
#include "exchange/gml/gmlcoords.h"

#include "common/numbers.h"
#include "model/pointlist.h"

#include <string>

namespace {

// The numbers are appended to one byte text: a list of thousands of points is one allocation.
void appendCoords(std::string& out, double x, double y, bool geodeticOrder)
{
    AppendRoundFloatToStr(out, 4, geodeticOrder ? y : x);
    out += ' ';
    AppendRoundFloatToStr(out, 4, geodeticOrder ? x : y);
}

} // namespace

QString FormatCoords(double x, double y, bool geodeticOrder)
{
    std::string out;
    appendCoords(out, x, y, geodeticOrder);
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

QString FormatPointList(const TPointList& points, int count, bool close, bool geodeticOrder)
{
    // A count beyond the list is cut to its length, so GetX and Gety stay in range.
    count = std::min(count, points.Count());
    std::string out;
    out.reserve(std::size_t(count + 1) * 28);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out += ' ';
        appendCoords(out, points.GetX(i), points.Gety(i), geodeticOrder);
    }
    // The last point is not compared with the first: four corners come out as five pairs, and a
    // list that already ends on its first point would repeat it.
    if (close && count > 0) {
        out += ' ';
        appendCoords(out, points.GetX(0), points.Gety(0), geodeticOrder);
    }
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}
