/*
 * Walks MicroStation elements through automation and writes them as a text dump in which keys and
 * values stand on lines of their own. WriteUstnComDump picks the elements by mode and passes them
 * to WriteUstnComElementBlock, which writes the keys and then calls itself for the components. The
 * lines gather in one list and reach the disk in a single write at the end. Head lines, value
 * counts and key order must suit the dump reader, which goes by position as well as by key.
 * Automation failures are caught close to where they arise, so that a property an element lacks
 * need not end the dump.
 */
#include "model/ustncomdump.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "platform/atomicfile.h"
#include "platform/automationerror.h"
#include "platform/codepage.h"

#include <cmath>
#include <functional>
#include <numbers>
#include <set>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Seventeen significant digits bring any double back unchanged when read. QString::number ignores
// the locale, so the decimal sign is a point everywhere.
QString real(double v)
{
    return QString::number(v, 'g', 17);
}

// Writes four lines, the key and three values. The reader takes exactly three lines after such a
// key, so with one missing it would read a later key as a value.
void putPoint(QStringList& out, const QString& key, const platform::Point3& p)
{
    out << key << real(p[0]) << real(p[1]) << real(p[2]);
}

// The components of a complex element, in order.
QList<AutoValue> subElements(const AutoValue& element)
{
    QList<AutoValue> parts;
    const AutoValue enumerator = element.call(QStringLiteral("SubElements"));
    while (enumerator.call(QStringLiteral("MoveNext")).toBool())
        parts << enumerator.get(QStringLiteral("Current"));
    return parts;
}

bool isComplex(const AutoValue& element)
{
    try {
        return element.get(QStringLiteral("IsComplex")).toBool();
    } catch (const AutomationError&) {
        return false;
    }
}

// One element as a top-level block, or nothing when it cannot be read.
void writeElement(QStringList& out, const AutoValue& element, bool withProperties)
{
    // The block is built in a list of its own: when reading throws halfway, out gets no start line
    // without its end.
    QStringList block;
    try {
        WriteUstnComElementBlock(block, 0, element, vkUstnApplication, withProperties);
    } catch (const AutomationError&) {
        return;
    }
    out << block;
}

void writeElements(QStringList& out, const AutoValue& enumerator, bool withProperties)
{
    while (enumerator.call(QStringLiteral("MoveNext")).toBool())
        WriteUstnComElementBlock(out, 0, enumerator.get(QStringLiteral("Current")), vkUstnApplication,
                                 withProperties);
}

double planeDistance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

// Justifications past the basic ones are not numbers the readers know: the one the text's
// origin shows on a sample text made from it, unrotated.
int writtenJustification(int justification, const AutoValue& element, const AutoValue& application,
                         double charHeight)
{
    if (justification <= 100)
        return justification;
    // The element serves as the template of the sample, so the sample takes its text settings.
    // With rotation zero its range box lies along the axes, and the corners can be compared with
    // the origin.
    const AutoValue sample = application.call(
        QStringLiteral("CreateTextElement"),
        {element, QStringLiteral("123"), element.get(QStringLiteral("Origin")),
         application.call(QStringLiteral("RotationAboutZ"), {0.0})});
    const AutoValue range = sample.get(QStringLiteral("Range"));
    const platform::Point3 low = range.get(QStringLiteral("Low")).toPoint();
    const platform::Point3 high = range.get(QStringLiteral("High")).toPoint();
    const platform::Point3 origin = sample.get(QStringLiteral("Origin")).toPoint();
    const double cx = (low[0] + high[0]) / 2, cy = (low[1] + high[1]) / 2;
    // An origin within a twentieth of the character height of a tested point counts as lying on
    // it: at height 2 that is 0.1. The centre is tested first, since no direction can be taken
    // from it.
    const double limit = charHeight / 20;
    const double ox = origin[0], oy = origin[1];
    if (planeDistance(ox, oy, cx, cy) < limit)
        return 7;
    if (planeDistance(ox, oy, low[0], low[1]) < limit)
        return 2;
    if (planeDistance(ox, oy, high[0], low[1]) < limit)
        return 11;
    if (planeDistance(ox, oy, cx, low[1]) < limit)
        return 8;
    // The direction from the centre in grads, 0 towards +y, clockwise.
    double grads = std::atan2(ox - cx, oy - cy) * 200 / std::numbers::pi;
    // atan2 gives negative angles left of the centre; adding 400 brings them into the range 0 to
    // 400. An origin straight to the left gives -100 and so 300.
    if (grads < 0)
        grads += 400;
    struct Sector
    {
        double below;
        int justification;
    };
    // Each entry holds the upper bound of a sector, and the first bound above the angle decides,
    // so the bounds must stay ascending. The sectors 2 grads wide catch the axis directions: an
    // origin straight to the right gives 100, which is below 101 but not below 99, so the result
    // is 10.
    static constexpr Sector sectors[] = {{1, 6},    {99, 9},   {101, 10}, {199, 24}, {201, 20},
                                         {299, 16}, {301, 1},  {399, 0}};
    // The sector around 0 spans the wrap, from above 399 to below 1, so its upper part needs a
    // test of its own before the loop.
    if (grads > 399)
        return 6;
    for (const Sector& sector : sectors)
        if (grads < sector.below)
            return sector.justification;
    return justification; // exactly 399
}

} // namespace

int UstnElementType(const AutoValue& element)
{
    static const std::set<int> known = [] {
        std::set<int> types;
        for (int t = 1; t <= 19; ++t)
            types.insert(t);
        for (int t = 21; t <= 28; ++t)
            types.insert(t);
        for (int t = 33; t <= 39; ++t)
            types.insert(t);
        for (int t : {44, 66, 87, 88, 90, 91, 105, 108, 110, 111})
            types.insert(t);
        for (int t = 95; t <= 103; ++t)
            types.insert(t);
        return types;
    }();
    const int type = element.get(QStringLiteral("Type")).toInt();
    return known.count(type) ? type : 255;
}

void WriteUstnComRotation(QStringList& out, const AutoValue& matrix)
{
    const platform::AutoArray& m = matrix.toArray();
    // A matrix of another size writes neither key, so no RotationMatrix is left without the nine
    // values that the reader skips.
    if (m.size() != 9)
        return;
    out << QStringLiteral("RotationMatrix");
    for (const AutoValue& v : m)
        out << real(v.toDouble());
    // The angle comes from the first two values of the second row. The identity has 0 and 1 there,
    // so atan2 gives pi/2 and the rotation is 0; a turn of 30 degrees counterclockwise has 0.5 and
    // 0.866 there and gives about -0.5236.
    out << QStringLiteral("Rotation")
        << real(std::atan2(m[4].toDouble(), m[3].toDouble()) - std::numbers::pi / 2);
}

void WriteUstnComElementInfo(QStringList& out, int level, const AutoValue& element,
                             bool withProperties, const AutoValue& application)
{
    const int type = UstnElementType(element);
    // These six lines must come first and in this order, since the reader takes them by position.
    // Props is always 0, so the reader makes a cell of type 2 a symbol and not a group.
    out << QStringLiteral("Type") << QString::number(type) << QStringLiteral("TypeName")
        << QStringLiteral("?") << QStringLiteral("Props") << QStringLiteral("0");
    // Each key on its own: a property the element cannot give leaves its key out, the rest goes on.
    auto keyed = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const AutomationError&) {
        }
    };
    if (withProperties) {
        QString id = QStringLiteral("0");
        keyed([&] {
            id = application.call(QStringLiteral("ElementIdToText"), {element.get(QStringLiteral("ID"))})
                     .toText();
        });
        out << QStringLiteral("FilePos") << id;
        // A cell takes level, colour, weight and style from its first component; an empty or
        // unreadable cell falls back to itself.
        AutoValue source = element;
        const bool cell = type == 2 || type == 35;
        if (cell)
            keyed([&] {
                const QList<AutoValue> parts = subElements(element);
                if (!parts.isEmpty())
                    source = parts.first();
            });
        QString levelName;
        try {
            levelName = source.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText();
        } catch (const AutomationError&) {
            if (cell)
                keyed([&] { levelName = element.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText(); });
        }
        out << QStringLiteral("LevelName") << levelName;
        int color = 0, weight = 0;
        QString style;
        keyed([&] { color = source.get(QStringLiteral("Color")).toInt(); });
        keyed([&] { weight = source.get(QStringLiteral("LineWeight")).toInt(); });
        keyed([&] { style = source.get(QStringLiteral("LineStyle")).get(QStringLiteral("Name")).toText(); });
        out << QStringLiteral("Color") << QString::number(color) << QStringLiteral("Wt")
            << QString::number(weight) << QStringLiteral("Style")
            << (style.isEmpty() ? QStringLiteral("0") : style);
        out << QStringLiteral("Cplx") << QString::number(isComplex(element) ? 1 : 0);
        QString attributes;
        if (vkGetXData(element, vkXDataAppName, attributes) == 1 && !attributes.isEmpty())
            out << QStringLiteral("XData") << attributes;
    }
    if (type == 2 || type == 35)
        keyed([&] {
            out << QStringLiteral("CellName") << element.get(QStringLiteral("Name")).toText();
            WriteUstnComRotation(out, element.get(QStringLiteral("RotationMatrix")));
        });
    // The sets name the types asked for each group of geometry keys, with or without properties,
    // and a type may be in several: 3 writes its origin, both ends and its vertices, 15 only its
    // origin.
    static const std::set<int> withOrigin{2, 3, 7, 15, 16, 17, 34, 35, 36};
    static const std::set<int> withEnds{3, 11, 12, 16, 27};
    static const std::set<int> withVertices{3, 4, 6, 11, 22};
    if (withOrigin.count(type))
        keyed([&] { putPoint(out, QStringLiteral("Origin"), element.get(QStringLiteral("Origin")).toPoint()); });
    if (withEnds.count(type))
        keyed([&] {
            // Both ends are read before either is written, so a failure on the second does not
            // leave the first alone.
            const platform::Point3 start = element.get(QStringLiteral("StartPoint")).toPoint();
            const platform::Point3 end = element.get(QStringLiteral("EndPoint")).toPoint();
            putPoint(out, QStringLiteral("StartPoint"), start);
            putPoint(out, QStringLiteral("EndPoint"), end);
        });
    if (withVertices.count(type))
        keyed([&] {
            const AutoValue vertices = element.get(QStringLiteral("Vertices"));
            const platform::AutoArray& points = vertices.toArray();
            out << QStringLiteral("PtCount") << QString::number(points.size());
            for (const AutoValue& p : points)
                putPoint(out, QStringLiteral("Vertex"), p.toPoint());
        });
    if (type == 17) {
        keyed([&] {
            const QString text = element.get(QStringLiteral("Text")).toText();
            if (!text.isEmpty())
                out << QStringLiteral("String") << text;
        });
        if (withProperties)
            keyed([&] {
                const AutoValue style = element.get(QStringLiteral("TextStyle"));
                // Text sizes are divided by the model's resolution factor: a height of 2500 at
                // factor 1000 is written as 2.5. A factor that cannot be read, or is zero,
                // negative or NaN, counts as 1.
                double factor = 1.0;
                keyed([&] {
                    factor = application.get(QStringLiteral("ActiveModelReference"))
                                 .get(QStringLiteral("ResolutionFactor"))
                                 .toDouble();
                });
                if (!(factor > 0))
                    factor = 1.0;
                const double height = style.get(QStringLiteral("Height")).toDouble() / factor;
                out << QStringLiteral("ChWidth") << real(style.get(QStringLiteral("Width")).toDouble() / factor)
                    << QStringLiteral("ChHeight") << real(height);
                int font = 0;
                QString fontName;
                keyed([&] { font = style.get(QStringLiteral("Font")).get(QStringLiteral("ID")).toInt(); });
                keyed([&] { fontName = style.get(QStringLiteral("Font")).get(QStringLiteral("Name")).toText(); });
                out << QStringLiteral("Font") << QString::number(font) << QStringLiteral("FontName") << fontName;
                int justification = style.get(QStringLiteral("Justification")).toInt();
                // If the sample cannot be made or measured, the assignment does not happen and the
                // style's own number is written.
                keyed([&] { justification = writtenJustification(justification, element, application, height); });
                out << QStringLiteral("Justification") << QString::number(justification);
                WriteUstnComRotation(out, element.get(QStringLiteral("RotationMatrix")));
            });
    }
    if (withProperties && (type == 15 || type == 16))
        keyed([&] {
            // The radii themselves: the reader takes the primary axis as the radius.
            out << QStringLiteral("PrimaryAxis") << real(element.get(QStringLiteral("PrimaryRadius")).toDouble())
                << QStringLiteral("SecondaryAxis")
                << real(element.get(QStringLiteral("SecondaryRadius")).toDouble());
            if (type == 16)
                out << QStringLiteral("StartAngle") << real(element.get(QStringLiteral("StartAngle")).toDouble())
                    << QStringLiteral("SweepAngle") << real(element.get(QStringLiteral("SweepAngle")).toDouble());
            // The rotation has to come after StartAngle: the reader subtracts it from the start
            // angle it already holds, and a later StartAngle would overwrite the result.
            WriteUstnComRotation(out, element.get(QStringLiteral("RotationMatrix")));
        });
    Q_UNUSED(level);
}

void WriteUstnComElementBlock(QStringList& out, int level, const AutoValue& element,
                              const AutoValue& application, bool withProperties)
{
    out << QStringLiteral("StartElement") << QString::number(level);
    WriteUstnComElementInfo(out, level, element, withProperties, application);
    // Components stand between the parent's own keys and its EndElement, so the reader knows the
    // parent before it gets them. A failure to list them ends only this part, and the closing
    // lines still follow.
    if (isComplex(element)) {
        try {
            for (const AutoValue& part : subElements(element))
                WriteUstnComElementBlock(out, level + 1, part, application, withProperties);
        } catch (const AutomationError&) {
        }
    }
    out << QStringLiteral("EndElement") << QString::number(level);
}

bool WriteUstnComDump(const QString& dumpFile, const QString& fileNumber,
                      const QString& promptOrHandle, int mode, double& X, double& Y, double& Z)
{
    // Modes from 10 up are the plain modes without properties: 13 becomes 3 with withProperties
    // false.
    const bool withProperties = mode < 10;
    if (!withProperties)
        mode -= 10;
    QStringList out;
    try {
        const AutoValue model = vkUstnApplication.get(QStringLiteral("ActiveModelReference"));
        if (mode == 0) {
            AutoValue criteria;
            try {
                criteria = vkUstnApplication.call(QStringLiteral("CreateObjectInMicroStation"),
                                                  {QStringLiteral("MicroStationDGN.ElementScanCriteria")});
            } catch (const AutomationError&) {
                criteria = vkUstnApplication.call(QStringLiteral("CreateObject"),
                                                  {QStringLiteral("MicroStationDGN.ElementScanCriteria")});
            }
            criteria.call(QStringLiteral("ExcludeNonGraphical"));
            AutoValue scanned = model;
            if (!fileNumber.isEmpty())
                scanned = model.get(QStringLiteral("Attachments")).item(fileNumber.toInt());
            writeElements(out, scanned.call(QStringLiteral("Scan"), {criteria}), withProperties);
        } else if (mode == 1) {
            writeElements(out, model.call(QStringLiteral("GetSelectedElements")), withProperties);
        } else if (mode == 3) {
            QString handle;
            // The height and the model of the pick are read from vkLastPickPoint and
            // vkLastPickModel, so the pick has to come first. An empty handle writes no block. The
            // other modes leave X, Y and Z alone.
            vkPickElement(promptOrHandle, X, Y, handle);
            Z = vkLastPickPoint.Z;
            if (!handle.isEmpty())
                writeElement(out, vkElementFromHandleInModel(handle, vkLastPickModel), withProperties);
        } else if (mode == 4) {
            writeElement(out, vkElementFromHandle(promptOrHandle), withProperties);
        }
    } catch (const AutomationError&) {
        // what was written so far stays
    }
    // The last line gets its CR LF too. With nothing read the file is still written, empty, and
    // the result tells only whether writing it succeeded.
    QString text = out.join(QStringLiteral("\r\n"));
    if (!out.isEmpty())
        text += QStringLiteral("\r\n");
    return platform::writeFileAtomically(dumpFile, platform::toCp1250(text));
}
