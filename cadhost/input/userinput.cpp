/*
 * Builds the input requests for four kinds of question and interprets typed lines. The get
 * functions only fill an InputRequest and hand it to the virtual ask(), so the implementing class
 * decides how the answer comes about. interpretTyped() works on the answer's side: it tries
 * coordinates for point and corner requests and otherwise falls back to text.
 */
#include "cadhost/input/userinput.h"

#include <cmath>

namespace cadhost {

InputAnswer UserInput::getPoint(const QString& prompt, std::optional<Point3> base,
                                const QStringList& keywords)
{
    InputRequest request;
    request.kind = InputKind::Point;
    request.prompt = prompt;
    request.basePoint = base;
    request.keywords = keywords;
    return ask(request);
}

InputAnswer UserInput::getCorner(const QString& prompt, Point3 base)
{
    InputRequest request;
    request.kind = InputKind::Corner;
    request.prompt = prompt;
    request.basePoint = base;
    return ask(request);
}

InputAnswer UserInput::getEntity(const QString& prompt, const Drawing& drawing,
                                 const QStringList& keywords)
{
    InputRequest request;
    request.kind = InputKind::Entity;
    request.prompt = prompt;
    request.keywords = keywords;
    request.drawing = &drawing;
    return ask(request);
}

InputAnswer UserInput::getText(const QString& prompt, bool allowSpaces)
{
    InputRequest request;
    request.kind = InputKind::Text;
    request.prompt = prompt;
    request.allowSpaces = allowSpaces;
    return ask(request);
}

std::optional<Point3> pointFromCoordinates(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    double values[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(values[i])) {
            return std::nullopt;
        }
    }
    return Point3{values[0], values[1], values[2]};
}

// With base (10, 20, 0), "@5,-2" gives (15, 18, 0); without a base the offset counts from the
// origin.
static std::optional<Point3> parseCoordinates(QString text, std::optional<Point3> base)
{
    const bool relative = text.startsWith(QLatin1Char('@'));
    std::optional<Point3> p = pointFromCoordinates(relative ? text.mid(1) : text);
    if (p && relative) {
        *p = *p + base.value_or(Point3{});
    }
    return p;
}

InputAnswer interpretTyped(const InputRequest& request, const QString& typed)
{
    // With allowSpaces the blanks belong to the answer, so a line of blanks is a text there and
    // Enter elsewhere.
    const QString text = request.allowSpaces ? typed : typed.trimmed();
    if (text.isEmpty()) {
        return InputAnswer::enter();
    }
    if (request.kind == InputKind::Point || request.kind == InputKind::Corner) {
        if (const auto p = parseCoordinates(text.trimmed(), request.basePoint)) {
            return InputAnswer::atPoint(*p);
        }
    }
    // Coordinates that do not parse, such as "1,2,3,4", end up here as text too.
    return InputAnswer::typed(text);
}

} // namespace cadhost
