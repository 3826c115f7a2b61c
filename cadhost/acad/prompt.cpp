/*
 * Builds the questions that commands ask and turns what comes back into checked replies. The
 * Prompt factories fill in a question, inputRequest gives it the form in which the person is
 * asked, and the answer returns through readAnswer or, when LISP supplies it, through readToken.
 * Both hand texts to readTyped and points to readPoint, which decide by the kind of answer the
 * prompt expects. A refused answer gives nullopt and a message in error, so error must point to a
 * string.
 */
#include "cadhost/acad/prompt.h"

#include "cadhost/drawing/drawing.h"

#include <QRegularExpression>

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

// Shared by readTyped and readToken, so a typed answer and one from LISP are refused in the same
// words.
const QString pointRequired = QStringLiteral("Wymagany punkt lub słowo kluczowe opcji.");

// The abbreviation of a keyword: its capitals and digits ("eXit" gives "X", "LWeight" "LW"),
// and how far a longer form must reach (past the last capital).
struct Abbreviation
{
    QString letters;
    int minimumLength = 0;
};

Abbreviation abbreviationOf(const QString& name)
{
    Abbreviation a;
    for (int i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // Signs that are not letters, such as a hyphen, count like capitals and so belong to the
        // abbreviation. In "LWeight" the last capital is at index 1, which makes minimumLength 2.
        if (c.isUpper() || c.isDigit() || !c.isLetter()) {
            a.letters += c;
            a.minimumLength = i + 1;
        }
    }
    // A name without capitals has no short form: only the whole word is accepted.
    if (a.letters.isEmpty()) {
        a.letters = name.toUpper();
        a.minimumLength = name.size();
    }
    return a;
}

// Ignores case and accepts either the exact abbreviation or a beginning of the name that reaches
// its last capital. For "eXit", "x" passes the first test and "ex" the second, while "e" fails
// both, being shorter than 2.
bool keywordMatches(const QString& name, const QString& token)
{
    // A keyword may have no local name (inputRequest allows for that too); an empty name matches
    // no token.
    if (name.isEmpty()) {
        return false;
    }
    const QString upper = token.toUpper();
    const Abbreviation a = abbreviationOf(name);
    if (upper == a.letters.toUpper()) {
        return true;
    }
    return name.toUpper().startsWith(upper) && token.size() >= a.minimumLength;
}

// Gives radians. 200 gradians make a half turn, so 50g becomes 50 * pi / 200 = pi / 4. Units other
// than r and g count as degrees. The cases are small letters, which readAngle provides by lowering
// the text.
double angleOfUnit(double value, QChar unit)
{
    switch (unit.toLatin1()) {
    case 'r': return value;
    case 'g': return value * std::numbers::pi / 200.0;
    default: return value * std::numbers::pi / 180.0;
    }
}

// "30d15'10\"" or "30d": degrees, minutes, seconds.
std::optional<double> readDegreesMinutesSeconds(const QString& text)
{
    // Matches only a small d, so the text must be lowered first. Minutes and seconds are optional
    // independently: 30d10" is valid without minutes.
    static const QRegularExpression dms(QStringLiteral(
        "^([-+]?\\d+(?:\\.\\d*)?)d(?:(\\d+(?:\\.\\d*)?)')?(?:(\\d+(?:\\.\\d*)?)\")?$"));
    const QRegularExpressionMatch m = dms.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    const double degrees = m.captured(1).toDouble();
    const double minutes = m.captured(2).isEmpty() ? 0.0 : m.captured(2).toDouble();
    const double seconds = m.captured(3).isEmpty() ? 0.0 : m.captured(3).toDouble();
    // The text is checked for a minus because "-0d30'" yields -0.0 degrees, which is not below
    // zero. The sign is applied after the parts are summed, so "-30d15'" gives -30.25 and not
    // -29.75.
    const double sign = degrees < 0.0 || m.captured(1).startsWith(QLatin1Char('-')) ? -1.0 : 1.0;
    return sign * (std::abs(degrees) + minutes / 60.0 + seconds / 3600.0);
}

// A variable the drawing lacks reads as 0.0, so without ANGBASE angles start from the x axis.
double variableReal(const Drawing& drawing, const char* name)
{
    const auto v = drawing.variable(QString::fromLatin1(name));
    return v ? groupReal(*v) : 0.0;
}

Reply pointReply(Point3 p)
{
    Reply r;
    r.type = Reply::Type::Point;
    r.point = p;
    return r;
}

Reply numberReply(double value, Point3 at = {})
{
    Reply r;
    r.type = Reply::Type::Number;
    r.number = value;
    r.point = at;
    return r;
}

// A number as typed: the text stays with it (a picked number has none).
Reply typedNumber(double value, const QString& text)
{
    Reply r = numberReply(value);
    r.text = text;
    return r;
}

Reply entityReply(Handle handle, Point3 at)
{
    Reply r;
    r.type = Reply::Type::Entity;
    r.entity = handle;
    r.point = at;
    return r;
}

// What a point answers to each kind of prompt.
std::optional<Reply> readPoint(const Prompt& prompt, Point3 p, const Drawing& drawing,
                               QString* error)
{
    switch (prompt.expect) {
    case Prompt::Expect::Point:
    case Prompt::Expect::Corner: return pointReply(p);
    // A pick that hits nothing is no error here: the reply still has type Entity, so a command
    // must test the handle before using it.
    case Prompt::Expect::Entity: return entityReply(entityAtPoint(drawing, p), p);
    case Prompt::Expect::Distance:
        // The distance is taken in the xy plane, without z: from base (0,0) the point (3,4)
        // answers 5. Without a base there is nothing to measure from, and the break leads to the
        // error.
        if (prompt.base) {
            const Point3 d = p - *prompt.base;
            return numberReply(std::hypot(d.x, d.y), p);
        }
        break;
    case Prompt::Expect::Angle:
        if (prompt.base) {
            // atan2 already gives radians counter-clockwise from the x axis, the form readAngle
            // returns, so ANGBASE and ANGDIR must not be applied again.
            return numberReply(std::atan2(p.y - prompt.base->y, p.x - prompt.base->x), p);
        }
        break;
    case Prompt::Expect::Text: {
        Reply r;
        r.type = Reply::Type::Text;
        r.text = QStringLiteral("%1,%2,%3").arg(p.x).arg(p.y).arg(p.z);
        return r;
    }
    // Number, Integer and Keyword prompts end here: a point is refused.
    default: break;
    }
    *error = QStringLiteral("Punkt nie jest tu odpowiedzią.");
    return std::nullopt;
}

} // namespace

Prompt Prompt::point(const QString& text, std::vector<Keyword> keywords, std::optional<Point3> base)
{
    Prompt p;
    p.expect = Expect::Point;
    p.text = text;
    p.keywords = std::move(keywords);
    p.base = base;
    return p;
}

Prompt Prompt::corner(const QString& text, Point3 base)
{
    Prompt p;
    p.expect = Expect::Corner;
    p.text = text;
    p.base = base;
    return p;
}

Prompt Prompt::entity(const QString& text, std::vector<Keyword> keywords)
{
    Prompt p;
    p.expect = Expect::Entity;
    p.text = text;
    p.keywords = std::move(keywords);
    return p;
}

Prompt Prompt::name(const QString& text, bool allowSpaces)
{
    Prompt p;
    p.expect = Expect::Text;
    p.text = text;
    p.allowSpaces = allowSpaces;
    return p;
}

Prompt Prompt::line(const QString& text)
{
    // Both flags are needed to keep the line as typed: allowSpaces stops readTyped from trimming
    // it, and literal from taking off enclosing quotes.
    Prompt p = name(text, true);
    p.literal = true;
    return p;
}

Prompt Prompt::number(const QString& text, std::vector<Keyword> keywords)
{
    Prompt p;
    p.expect = Expect::Number;
    p.text = text;
    p.keywords = std::move(keywords);
    return p;
}

Prompt Prompt::integer(const QString& text, std::vector<Keyword> keywords)
{
    Prompt p = number(text, std::move(keywords));
    p.expect = Expect::Integer;
    return p;
}

Prompt Prompt::distance(const QString& text, std::optional<Point3> base,
                        std::vector<Keyword> keywords)
{
    // number fills the common fields and sets its own kind, so expect has to be overwritten after
    // the call. With no base, readPoint and readTyped refuse a point as the answer.
    Prompt p = number(text, std::move(keywords));
    p.expect = Expect::Distance;
    p.base = base;
    return p;
}

Prompt Prompt::angle(const QString& text, std::optional<Point3> base, std::vector<Keyword> keywords)
{
    Prompt p = distance(text, base, std::move(keywords));
    p.expect = Expect::Angle;
    return p;
}

Prompt Prompt::choice(const QString& text, std::vector<Keyword> keywords)
{
    // Only a keyword can answer, so with an empty list nothing but Enter and Cancel would get
    // through.
    Prompt p;
    p.expect = Expect::Keyword;
    p.text = text;
    p.keywords = std::move(keywords);
    return p;
}

// Pass the global name, whatever language the person typed in: matchKeyword has already turned
// local names and abbreviations into it.
bool Reply::isKeyword(const QString& global) const
{
    return type == Type::Keyword && keyword.compare(global, Qt::CaseInsensitive) == 0;
}

CommandToken CommandToken::typed(const QString& text)
{
    CommandToken t;
    t.text = text;
    return t;
}

CommandToken CommandToken::at(Point3 point)
{
    CommandToken t;
    t.kind = Kind::Point;
    t.point = point;
    return t;
}

CommandToken CommandToken::entityName(Handle handle)
{
    CommandToken t;
    t.kind = Kind::Entity;
    t.entity = handle;
    return t;
}

CommandToken CommandToken::selectionSet(std::vector<Handle> handles)
{
    CommandToken t;
    t.kind = Kind::Selection;
    t.selection = std::move(handles);
    return t;
}

CommandToken CommandToken::pause()
{
    CommandToken t;
    t.kind = Kind::Pause;
    return t;
}

QString matchKeyword(const std::vector<Keyword>& keywords, const QString& token)
{
    QString t = token.trimmed();
    const bool globalOnly = t.startsWith(QLatin1Char('_'));
    if (globalOnly) {
        t = t.mid(1);
    }
    // A blank token or a lone "_" names no keyword.
    if (t.isEmpty()) {
        return {};
    }
    if (!globalOnly) {
        // The first match in list order wins, and all local names are tried before any global one.
        // With closeKeyword and undoKeyword in a list, "c" gives "Undo", because the local
        // "Cofnij" comes before the global "Close", while "_c" gives "Close".
        for (const Keyword& k : keywords) {
            if (keywordMatches(k.local, t)) {
                return k.global;
            }
        }
    }
    for (const Keyword& k : keywords) {
        if (keywordMatches(k.global, t)) {
            return k.global;
        }
    }
    return {};
}

std::optional<double> readReal(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

std::optional<double> readAngle(const QString& text, const Drawing& drawing)
{
    const QString t = text.trimmed().toLower();
    if (t.isEmpty()) {
        return std::nullopt;
    }
    std::optional<double> radians;
    // A suffix overrides AUNITS. The letters r and g must come last, but d may have minutes and
    // seconds behind it, hence the search inside the text below.
    if (t.endsWith(QLatin1Char('r')) || t.endsWith(QLatin1Char('g'))) {
        if (const auto v = readReal(t.chopped(1))) {
            radians = angleOfUnit(*v, t.back());
        }
    } else if (t.contains(QLatin1Char('d'))) {
        if (const auto v = readDegreesMinutesSeconds(t)) {
            radians = angleOfUnit(*v, QLatin1Char('d'));
        }
    } else if (const auto v = readReal(t)) {
        const auto units = drawing.variable(QStringLiteral("AUNITS"));
        // Only a bare number depends on AUNITS: 2 reads it as gradians, 3 as radians, and other
        // values or a missing variable as degrees. "100" under 2 becomes pi / 2.
        switch (units ? groupInteger(*units) : 0) {
        case 2: radians = angleOfUnit(*v, QLatin1Char('g')); break;
        case 3: radians = *v; break;
        default: radians = angleOfUnit(*v, QLatin1Char('d')); break;
        }
    }
    if (!radians) {
        return std::nullopt;
    }
    const auto direction = drawing.variable(QStringLiteral("ANGDIR"));
    const bool clockwise = direction && groupInteger(*direction) == 1;
    // ANGBASE is added as it stands, so it has to be in radians. With ANGBASE pi/2 and ANGDIR 1,
    // "30" in degrees gives pi/2 - pi/6 = pi/3. The sum is not brought back into a single turn.
    return variableReal(drawing, "ANGBASE") + (clockwise ? -*radians : *radians);
}

Handle entityAtPoint(const Drawing& drawing, Point3 point)
{
    // The reach is 0.5 % of the view height, so it follows the zoom: 1 drawing unit when the view
    // is 200 high.
    return drawing.entityAt(point, drawing.view().height * 0.005);
}

std::optional<Reply> readTyped(const Prompt& prompt, const QString& typed, const Drawing& drawing,
                               QString* error)
{
    QString text = prompt.allowSpaces ? typed : typed.trimmed();
    // Tested before quotes are removed, so a typed "" is not taken for Enter: at a text prompt it
    // gives an empty Text reply.
    if (text.isEmpty()) {
        return Reply{};
    }
    // The size test keeps a single quote character from serving as both the opening and the
    // closing one.
    if (!prompt.literal && text.size() >= 2 && text.startsWith(QLatin1Char('"')) &&
        text.endsWith(QLatin1Char('"'))) {
        text = text.mid(1, text.size() - 2);
    }
    // Keywords go before every other reading, so at a text or number prompt a text that matches an
    // option is never taken as a value.
    if (!prompt.keywords.empty()) {
        const QString keyword = matchKeyword(prompt.keywords, text);
        if (!keyword.isEmpty()) {
            Reply r;
            r.type = Reply::Type::Keyword;
            r.keyword = keyword;
            r.text = text;
            return r;
        }
    }
    // Read as a point in advance, with the prompt's base, because the point kinds need it and
    // Distance and Angle fall back on it.
    InputRequest request;
    request.kind = InputKind::Point;
    request.basePoint = prompt.base;
    const InputAnswer asPoint = interpretTyped(request, text);
    switch (prompt.expect) {
    case Prompt::Expect::Point:
    case Prompt::Expect::Corner:
    case Prompt::Expect::Entity:
        if (asPoint.status == InputStatus::Point) {
            return readPoint(prompt, asPoint.point, drawing, error);
        }
        *error = pointRequired;
        return std::nullopt;
    case Prompt::Expect::Text: {
        Reply r;
        r.type = Reply::Type::Text;
        r.text = text;
        return r;
    }
    case Prompt::Expect::Number:
        if (const auto v = readReal(text)) {
            return typedNumber(*v, text);
        }
        *error = QStringLiteral("Wymagana liczba rzeczywista lub słowo kluczowe opcji.");
        return std::nullopt;
    case Prompt::Expect::Integer: {
        bool ok = false;
        // toLongLong refuses "2.5" and "1e3", which readReal would accept. The value then travels
        // as a double, like other numbers.
        const qint64 v = text.toLongLong(&ok);
        if (ok) {
            return typedNumber(double(v), text);
        }
        *error = QStringLiteral("Wymagana liczba całkowita lub słowo kluczowe opcji.");
        return std::nullopt;
    }
    case Prompt::Expect::Distance:
        // A plain number wins and needs no base. "3,4" is not a number, so it is tried as a point:
        // from base (0,0) it answers 5. Angle below follows the same order.
        if (const auto v = readReal(text)) {
            return typedNumber(*v, text);
        }
        if (asPoint.status == InputStatus::Point && prompt.base) {
            return readPoint(prompt, asPoint.point, drawing, error);
        }
        *error = QStringLiteral("Wymagana odległość, dwa punkty lub słowo kluczowe opcji.");
        return std::nullopt;
    case Prompt::Expect::Angle:
        if (const auto v = readAngle(text, drawing)) {
            return typedNumber(*v, text);
        }
        if (asPoint.status == InputStatus::Point && prompt.base) {
            return readPoint(prompt, asPoint.point, drawing, error);
        }
        *error = QStringLiteral("Wymagany kąt lub dwa punkty.");
        return std::nullopt;
    // The options were tried above, so whatever gets here matched none of them.
    case Prompt::Expect::Keyword: break;
    }
    *error = QStringLiteral("Nieprawidłowa opcja słowa kluczowego.");
    return std::nullopt;
}

std::optional<Reply> readToken(const Prompt& prompt, const CommandToken& token,
                               const Drawing& drawing, QString* error)
{
    switch (token.kind) {
    case CommandToken::Kind::Text: {
        // The caller's prompt is const and may be asked again, so the flags are changed on a copy.
        // An empty string still means Enter.
        Prompt whole = prompt; // a LISP string is one answer, blanks and quotes included
        whole.allowSpaces = true;
        whole.literal = true;
        return readTyped(whole, token.text, drawing, error);
    }
    case CommandToken::Kind::Point: return readPoint(prompt, token.point, drawing, error);
    case CommandToken::Kind::Entity:
        if (prompt.expect == Prompt::Expect::Entity) {
            // A handle the drawing does not hold is refused here, before a command can work on it.
            if (!drawing.entity(token.entity)) {
                *error = QStringLiteral("Obiekt nie istnieje.");
                return std::nullopt;
            }
            // A named entity was not picked anywhere, so the reply carries a default point.
            return entityReply(token.entity, {});
        }
        break;
    case CommandToken::Kind::Selection:
        if (prompt.expect == Prompt::Expect::Entity) {
            Reply r;
            r.type = Reply::Type::Selection;
            r.selection = token.selection;
            return r;
        }
        break;
    // A pause holds no answer and ends in the error below, so the caller has to get the reply from
    // the person instead of passing the token here.
    case CommandToken::Kind::Pause: break;
    }
    *error = prompt.expect == Prompt::Expect::Point ? pointRequired
                                                    : QStringLiteral("Nieprawidłowa odpowiedź.");
    return std::nullopt;
}

std::optional<Reply> readAnswer(const Prompt& prompt, const InputAnswer& answer,
                                const Drawing& drawing, QString* error)
{
    switch (answer.status) {
    case InputStatus::Point: return readPoint(prompt, answer.point, drawing, error);
    case InputStatus::Entity:
        if (prompt.expect == Prompt::Expect::Entity) {
            return entityReply(answer.entity, answer.point);
        }
        // At other prompts a click that landed on an entity still counts as a point, so points can
        // be given on top of existing objects.
        return readPoint(prompt, answer.point, drawing, error);
    case InputStatus::Text: return readTyped(prompt, answer.text, drawing, error);
    case InputStatus::Enter: return Reply{};
    // The reply is Cancel whatever seesCancel says; acting on that flag is left to the caller.
    case InputStatus::Cancel: {
        Reply r;
        r.type = Reply::Type::Cancel;
        return r;
    }
    }
    return Reply{};
}

InputRequest inputRequest(const Prompt& prompt, const Drawing& drawing)
{
    InputRequest request;
    request.prompt = prompt.text;
    request.basePoint = prompt.base;
    request.allowSpaces = prompt.allowSpaces;
    request.highlighted = prompt.highlighted;
    request.placed = prompt.placed;
    for (const Keyword& k : prompt.keywords) {
        // The person sees local names, with the global one standing in where there is none.
        request.keywords << (k.local.isEmpty() ? k.global : k.local);
    }
    switch (prompt.expect) {
    // Distance and Angle are asked for as points so that a click can answer them; typed numbers
    // still reach readTyped as text.
    case Prompt::Expect::Point:
    case Prompt::Expect::Distance:
    case Prompt::Expect::Angle: request.kind = InputKind::Point; break;
    case Prompt::Expect::Corner: request.kind = InputKind::Corner; break;
    case Prompt::Expect::Entity:
        request.kind = InputKind::Entity;
        // The request keeps the address of the drawing, so the drawing must outlive its use.
        request.drawing = &drawing;
        break;
    default: request.kind = InputKind::Text; break;
    }
    return request;
}

} // namespace cadhost
