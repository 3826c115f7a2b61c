#pragma once

#include "cadhost/drawing/geometry.h"
#include "cadhost/drawing/handle.h"
#include "cadhost/input/userinput.h"

#include <QString>

#include <optional>
#include <vector>

namespace cadhost {

class Drawing;

// An option of a prompt. The global (English) name is what "_" selects in any language; the
// local name is what a person reads and types. The leading capitals of a name are the
// shortest abbreviation accepted ("LWeight" takes "LW", "LWE", ...).
struct Keyword
{
    QString global;
    QString local;
};

// A list of keywords. Commands build their lists with it inside co_await expressions, where
// GCC 12 cannot take a braced list ("array used as initializer").
// Options several commands offer.
inline const Keyword yesKeyword{QStringLiteral("Yes"), QStringLiteral("Tak")};
inline const Keyword noKeyword{QStringLiteral("No"), QStringLiteral("Nie")};
inline const Keyword closeKeyword{QStringLiteral("Close"), QStringLiteral("Zamknij")};
inline const Keyword undoKeyword{QStringLiteral("Undo"), QStringLiteral("Cofnij")};
inline const Keyword scaleKeyword{QStringLiteral("Scale"), QStringLiteral("Skala")};

template <class... K>
std::vector<Keyword> keywords(const K&... k)
{
    return {k...};
}

// One question of a command: what it expects, its text and options.
struct Prompt
{
    enum class Expect {
        Point,    // a point ("x,y[,z]", "@dx,dy", a click)
        Corner,   // the opposite corner from the base point
        Entity,   // an entity (a pick, a point to pick at, an entity or a selection set)
        Text,     // a name or a line of text
        Number,   // a real number
        Integer,  // a whole number
        Distance, // a number, or a point at that distance from the base point
        Angle,    // in the drawing's angle units, or a point in that direction from the base
        Keyword,  // one of the keywords only
    };

    Expect expect = Expect::Point;
    QString text;
    std::optional<Point3> base;
    std::vector<Keyword> keywords;
    bool allowSpaces = false; // a typed answer ends only at the end of the line
    bool literal = false;     // double quotes are part of the text (else they enclose it)
    bool seesCancel = false;  // Esc is answered to the command instead of ending it
    std::vector<Handle> highlighted; // selected so far (shown highlighted to the person)
    std::vector<Point3> placed;      // vertices of what is being drawn (shown joined)

    static Prompt point(const QString& text, std::vector<Keyword> keywords = {},
                        std::optional<Point3> base = std::nullopt);
    static Prompt corner(const QString& text, Point3 base);
    static Prompt entity(const QString& text, std::vector<Keyword> keywords = {});
    static Prompt name(const QString& text, bool allowSpaces = false);
    static Prompt line(const QString& text); // a line of text, as typed
    static Prompt number(const QString& text, std::vector<Keyword> keywords = {});
    static Prompt integer(const QString& text, std::vector<Keyword> keywords = {});
    static Prompt distance(const QString& text, std::optional<Point3> base,
                           std::vector<Keyword> keywords = {});
    static Prompt angle(const QString& text, std::optional<Point3> base,
                        std::vector<Keyword> keywords = {});
    static Prompt choice(const QString& text, std::vector<Keyword> keywords);
};

// The answer a command gets, read and checked against its prompt.
struct Reply
{
    enum class Type { Enter, Cancel, Point, Entity, Selection, Keyword, Text, Number };

    Type type = Type::Enter;
    Point3 point;      // Point; the pick point of an Entity
    Handle entity = 0; // Entity: 0 when a point picked nothing
    std::vector<Handle> selection;
    QString keyword;     // the global name
    QString text;        // Text; the typed form of a Number (empty when it came from a point)
    double number = 0.0; // Number, and the value of a Distance or an Angle (radians)

    bool is(Type t) const { return type == t; }
    bool isKeyword(const QString& global) const;
};

// What LISP's command function hands to the command line besides texts: points, entity
// names, selection sets, and pause (the person answers that prompt).
struct CommandToken
{
    enum class Kind { Text, Point, Entity, Selection, Pause };

    Kind kind = Kind::Text;
    QString text;
    Point3 point;
    Handle entity = 0;
    std::vector<Handle> selection;

    static CommandToken typed(const QString& text);
    static CommandToken at(Point3 point);
    static CommandToken entityName(Handle handle);
    static CommandToken selectionSet(std::vector<Handle> handles);
    static CommandToken pause();
};

// Reading answers for a prompt. Each gives the reply, or nothing with the reason in error
// (the command line shows it and asks again).
std::optional<Reply> readTyped(const Prompt& prompt, const QString& typed, const Drawing& drawing,
                               QString* error);
std::optional<Reply> readToken(const Prompt& prompt, const CommandToken& token,
                               const Drawing& drawing, QString* error);
std::optional<Reply> readAnswer(const Prompt& prompt, const InputAnswer& answer,
                                const Drawing& drawing, QString* error);

// The question as the person is asked it.
InputRequest inputRequest(const Prompt& prompt, const Drawing& drawing);

// The keyword a token names (global name), empty when none: "_x" only the global names,
// otherwise the local names first, then the global ones.
QString matchKeyword(const std::vector<Keyword>& keywords, const QString& token);

// A typed angle: decimal in the drawing's units (AUNITS) or with a unit suffix ("30d",
// "1.2r", "50g", "30d15'10\""), measured from ANGBASE in the direction of ANGDIR. Radians,
// counter-clockwise from the x axis.
std::optional<double> readAngle(const QString& text, const Drawing& drawing);
std::optional<double> readReal(const QString& text);

// Where a pick at a point lands: the topmost entity within a few pixels of the view.
Handle entityAtPoint(const Drawing& drawing, Point3 point);

} // namespace cadhost
