/*
 * Converts between the text of the command line and the values behind it: reals, points, colours,
 * lineweights, angles and name patterns. The functions keep no state between calls; reading and
 * showing colours share one constant name table. Readers return nothing for input they refuse,
 * leaving the caller to report it. Angles are shown by the settings of the drawing passed in.
 */
#include "cadhost/acad/commandvalues.h"

#include "cadhost/acad/prompt.h"
#include "cadhost/drawing/drawing.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

struct ColorName
{
    int index;
    const char* english;
    const char* polish;
};

// Names must be lower case, since typed text is lowered before it is compared. The Polish ones are
// UTF-8 and have to be decoded with fromUtf8.
constexpr ColorName colorNames[] = {
    {1, "red", "czerwony"}, {2, "yellow", "żółty"},   {3, "green", "zielony"},
    {4, "cyan", "cyjan"},   {5, "blue", "niebieski"}, {6, "magenta", "karmazynowy"},
    {7, "white", "biały"},
};

} // namespace

QString shownReal(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString shownPoint(Point3 p)
{
    // The number format uses a point as decimal sign in any locale, so the commas can only
    // separate coordinates.
    return QStringLiteral("%1,%2,%3").arg(shownReal(p.x), shownReal(p.y), shownReal(p.z));
}

std::optional<int> readColor(const QString& text)
{
    QString t = text.trimmed().toLower();
    // A leading "_" asks for the word's global (English) form, as at every keyword prompt.
    const bool global = t.startsWith(QLatin1Char('_'));
    if (global) {
        t = t.mid(1);
    }
    if (t == QLatin1String("bylayer") || (!global && t == QLatin1String("jakwarstwa"))) {
        return Colors::ByLayer;
    }
    if (t == QLatin1String("byblock") || (!global && t == QLatin1String("jakblok"))) {
        return Colors::ByBlock;
    }
    for (const ColorName& c : colorNames) {
        // "_red" gives 1, but "_czerwony" matches nothing.
        if (t == QString::fromUtf8(c.english) || (!global && t == QString::fromUtf8(c.polish))) {
            return c.index;
        }
    }
    if (global) {
        return std::nullopt; // a number is no keyword
    }
    bool ok = false;
    const int index = t.toInt(&ok);
    if (ok && index >= 0 && index <= 256) {
        return index;
    }
    return std::nullopt;
}

QString shownColor(int index)
{
    if (index == Colors::ByLayer) {
        return QStringLiteral("BYLAYER");
    }
    if (index == Colors::ByBlock) {
        return QStringLiteral("BYBLOCK");
    }
    for (const ColorName& c : colorNames) {
        if (c.index == index) {
            return QStringLiteral("%1 (%2)").arg(index).arg(QString::fromUtf8(c.polish));
        }
    }
    return QString::number(index);
}

std::optional<int> readLineweightMillimetres(const QString& text)
{
    const QString t = text.trimmed();
    const auto value = readReal(t);
    if (!value || *value < 0.0) {
        return std::nullopt;
    }
    // "0.25" and "25" both give 25, while "2" is not above 2.11 and counts as 2 mm, giving 200.
    const bool hundredths = !t.contains(QLatin1Char('.')) && *value > 2.11;
    // Rounding matters: 0.29 * 100 comes out just below 29 in binary, and a bare cast would cut it
    // to 28.
    const int weight = static_cast<int>(std::lround(hundredths ? *value : *value * 100.0));
    if (weight < 0 || !Lineweights::isValid(weight)) {
        return std::nullopt;
    }
    return weight;
}

bool nameMatches(const QString& patterns, const QString& name)
{
    for (const QString& pattern : patterns.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // The converted wildcard is anchored at both ends, so "WALL" does not match "WALL2", while
        // "wall*" does. An empty list matches nothing.
        const QRegularExpression re(
            QRegularExpression::wildcardToRegularExpression(pattern.trimmed()),
            QRegularExpression::CaseInsensitiveOption);
        if (re.match(name).hasMatch()) {
            return true;
        }
    }
    return false;
}

QString shownAngle(double radians, const Drawing& drawing)
{
    const auto base = drawing.variable(QStringLiteral("ANGBASE"));
    const auto direction = drawing.variable(QStringLiteral("ANGDIR"));
    // A missing variable counts as 0: base zero, counterclockwise, degrees. The result is not
    // wrapped, so a quarter turn shows as -90 when ANGDIR is 1, and as "100g" with AUNITS 2
    // counterclockwise.
    double a = radians - (base ? groupReal(*base) : 0.0);
    if (direction && groupInteger(*direction) == 1) {
        a = -a;
    }
    const auto units = drawing.variable(QStringLiteral("AUNITS"));
    switch (units ? groupInteger(*units) : 0) {
    case 2: return QString::number(a * 200.0 / std::numbers::pi, 'g', 10) + QLatin1Char('g');
    case 3: return QString::number(a, 'g', 10) + QLatin1Char('r');
    default: return QString::number(a * 180.0 / std::numbers::pi, 'g', 10);
    }
}

} // namespace cadhost
