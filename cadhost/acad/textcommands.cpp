/*
 * Runs the command dialogues that place text and that define text styles. Both are coroutines that
 * suspend at each question and go on with the reply, and they meet in the drawing's TEXTSTYLE
 * variable: the style command sets it, the text command reads it to find a fixed height. Placing
 * text settles the justification and anchor first, then height, then rotation, and only then reads
 * lines, since the later steps use the earlier results. A typed height or angle goes back into
 * TEXTSIZE or TEXTANGLE and becomes the next default.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

struct Justification
{
    Keyword keyword;
    int horizontal;
    int vertical;
    const char* pointPrompt; // nullptr: two points of the base line
};

// The first row applies when the user simply gives a point, so it has to stay the left base line
// one. The rows without a prompt take both ends of the base line. Code 3 is also tested by number
// further down, so renumbering Align would break the height calculation.
const Justification justifications[] = {
    {{QStringLiteral("Left"), QStringLiteral("Lewo")}, 0, 0, "Określ punkt początkowy tekstu:"},
    {{QStringLiteral("Center"), QStringLiteral("Środek")},
     1,
     0,
     "Określ środek linii bazowej tekstu:"},
    {{QStringLiteral("Right"), QStringLiteral("Prawo")},
     2,
     0,
     "Określ prawy punkt końcowy linii bazowej tekstu:"},
    {{QStringLiteral("Align"), QStringLiteral("Wyrównaj")}, 3, 0, nullptr},
    {{QStringLiteral("Middle"), QStringLiteral("POśrodku")}, 4, 0, "Określ środek tekstu:"},
    {{QStringLiteral("Fit"), QStringLiteral("Dopasuj")}, 5, 0, nullptr},
    {{QStringLiteral("TL"), QStringLiteral("GL")}, 0, 3, "Określ lewy górny punkt tekstu:"},
    {{QStringLiteral("TC"), QStringLiteral("GŚ")}, 1, 3, "Określ środkowy górny punkt tekstu:"},
    {{QStringLiteral("TR"), QStringLiteral("GP")}, 2, 3, "Określ prawy górny punkt tekstu:"},
    {{QStringLiteral("ML"), QStringLiteral("ŚL")}, 0, 2, "Określ lewy środkowy punkt tekstu:"},
    {{QStringLiteral("MC"), QStringLiteral("ŚŚ")}, 1, 2, "Określ środkowy punkt tekstu:"},
    {{QStringLiteral("MR"), QStringLiteral("ŚP")}, 2, 2, "Określ prawy środkowy punkt tekstu:"},
    {{QStringLiteral("BL"), QStringLiteral("DL")}, 0, 1, "Określ lewy dolny punkt tekstu:"},
    {{QStringLiteral("BC"), QStringLiteral("DŚ")}, 1, 1, "Określ środkowy dolny punkt tekstu:"},
    {{QStringLiteral("BR"), QStringLiteral("DP")}, 2, 1, "Określ prawy dolny punkt tekstu:"},
};


double textVariableReal(const Drawing& d, const char* name)
{
    return groupReal(*d.variable(QString::fromLatin1(name)));
}

QString variableText(const Drawing& d, const char* name)
{
    return groupText(*d.variable(QString::fromLatin1(name)));
}

} // namespace

// TEXT places lines one below the other until an empty line; -TEXT places one line.
CommandRoutine textCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const bool oneLine = c.name() == QLatin1String("-TEXT");
    const Keyword justify{QStringLiteral("Justify"), QStringLiteral("Justuj")};
    const Keyword style{QStringLiteral("Style"), QStringLiteral("Styl")};
    const Justification* how = &justifications[0];
    std::optional<Point3> anchor;
    std::optional<Point3> second; // the other end of the base line (Align, Fit)
    // Choosing a style leaves the anchor empty and asks again; giving a point or finishing the
    // justification branch ends the loop. The message is built anew in each pass, so a style just
    // chosen shows up in it.
    while (!anchor) {
        c.message(QStringLiteral("Bieżący styl tekstu: \"%1\" Wysokość tekstu: %2")
                      .arg(variableText(d, "TEXTSTYLE"), shownReal(textVariableReal(d, "TEXTSIZE"))));
        const Reply r = co_await ask(
            Prompt::point(QStringLiteral("Określ punkt początkowy tekstu lub [Justuj/Styl]:"),
                          keywords(justify, style)));
        if (r.is(Reply::Type::Point)) {
            anchor = r.point;
        } else if (r.isKeyword(justify.global)) {
            // The accepted choices come from the table, so a row added there works here at once,
            // but the bracketed list in the prompt is written by hand and has to be extended with
            // it.
            std::vector<Keyword> keywords;
            for (const Justification& j : justifications) {
                keywords.push_back(j.keyword);
            }
            const Reply j = co_await ask(Prompt::choice(
                QStringLiteral("Podaj opcję "
                               "[Lewo/Środek/Prawo/Wyrównaj/POśrodku/Dopasuj/GL/GŚ/GP/ŚL/ŚŚ/ŚP/DL/"
                               "DŚ/DP]:"),
                keywords));
            if (!j.is(Reply::Type::Keyword)) {
                co_return;
            }
            for (const Justification& candidate : justifications) {
                if (j.isKeyword(candidate.keyword.global)) {
                    how = &candidate;
                }
            }
            if (how->pointPrompt) {
                const Reply p = co_await ask(Prompt::point(QString::fromUtf8(how->pointPrompt)));
                if (!p.is(Reply::Type::Point)) {
                    co_return;
                }
                anchor = p.point;
            } else {
                const Reply p1 = co_await ask(Prompt::point(
                    QStringLiteral("Określ pierwszy punkt końcowy linii bazowej tekstu:")));
                if (!p1.is(Reply::Type::Point)) {
                    co_return;
                }
                const Reply p2 = co_await ask(Prompt::point(
                    QStringLiteral("Określ drugi punkt końcowy linii bazowej tekstu:"), {},
                    p1.point));
                if (!p2.is(Reply::Type::Point)) {
                    co_return;
                }
                // Both ends are stored only after both were given. From here on a filled second
                // point marks a two-point justification.
                anchor = p1.point;
                second = p2.point;
            }
        } else if (r.isKeyword(style.global)) {
            const Reply s = co_await ask(Prompt::name(
                QStringLiteral("Podaj nazwę stylu <%1>:").arg(variableText(d, "TEXTSTYLE")), true));
            if (s.is(Reply::Type::Text) &&
                d.setVariable(QStringLiteral("TEXTSTYLE"), s.text) != SetVariableResult::Done) {
                c.error(QStringLiteral("Nie można znaleźć stylu tekstu „%1”.").arg(s.text));
            }
        } else {
            co_return;
        }
    }

    const TextStyle* current = d.textStyles().find(variableText(d, "TEXTSTYLE"));
    // A style height above zero wins over TEXTSIZE and suppresses the height question; zero leaves
    // the height to be chosen for each text.
    const bool fixedHeight = current && current->height > 0.0;
    const bool aligned = how->horizontal == 3;
    double height = fixedHeight ? current->height : textVariableReal(d, "TEXTSIZE");
    // Align derives the height of the line from the base line, so there is nothing to ask. Fit has
    // two points as well but still needs a height, which is why the test is on the code and not on
    // the second point.
    if (!fixedHeight && !aligned) {
        const Reply h = co_await ask(Prompt::distance(
            QStringLiteral("Określ wysokość <%1>:").arg(shownReal(height)), *anchor));
        if (h.is(Reply::Type::Number)) {
            if (h.number <= 0.0) {
                c.error(QStringLiteral("Wysokość musi być dodatnia."));
                co_return;
            }
            height = h.number;
            d.setVariable(QStringLiteral("TEXTSIZE"), height);
        }
    }
    double rotation = textVariableReal(d, "TEXTANGLE");
    if (second) {
        // The base line fixes the angle, in radians: ends (0, 0) and (5, 5) give pi/4. TEXTANGLE
        // is left alone, so the default for the next text does not change.
        rotation = std::atan2(second->y - anchor->y, second->x - anchor->x);
    } else {
        const QString text =
            QStringLiteral("Określ kąt obrotu tekstu <%1>:").arg(shownAngle(rotation, d));
        const Reply a = co_await ask(Prompt::angle(text, *anchor));
        if (a.is(Reply::Type::Number)) {
            rotation = a.number;
            d.setVariable(QStringLiteral("TEXTANGLE"), rotation);
        }
    }

    Point3 at = *anchor;
    // Ends at an empty line or a reply that is not text, and after the first line for -TEXT and
    // for two-point justifications.
    while (true) {
        const Reply line = co_await ask(Prompt::line(QStringLiteral("Wpisz tekst:")));
        if (!line.is(Reply::Type::Text) || line.text.isEmpty()) {
            co_return;
        }
        Entity e = Entity::text(line.text, at, height);
        d.applyCurrentProperties(e);
        TextData& t = *e.textData();
        t.rotation = rotation;
        t.horizontal = how->horizontal;
        t.vertical = how->vertical;
        t.height = height;
        t.position = at;
        // With codes 0 and 0 the position alone places the text. Otherwise the alignment point
        // carries the anchor or, for a base line, its second end, while the position keeps the
        // first.
        if (how->horizontal != 0 || how->vertical != 0) {
            t.alignmentPoint = second ? *second : at;
        }
        if (aligned && second) { // the text fills the base line
            const double chars = std::max<qsizetype>(1, line.text.size());
            // Counts a character as 0.9 of the height wide, times the width factor, and solves for
            // the height: a base line of 90, factor 1 and 10 characters give 90 / 9 = 10.
            t.height = distance(at, *second) / (0.9 * t.widthFactor * chars);
        }
        d.add(std::move(e));
        if (oneLine || second) {
            co_return;
        }
        // The next line lies 5/3 of the height away, at right angles to the text direction. Height
        // 3 gives a spacing of 5: at rotation 0 the step is (0, -5), at pi/2 it is (5, 0).
        const double spacing = height * 5.0 / 3.0;
        at = at + Point3{std::sin(rotation) * spacing, -std::cos(rotation) * spacing, 0.0};
    }
}

// -STYLE: creates or changes a text style and makes it current.
CommandRoutine styleCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    const QString currentName = variableText(d, "TEXTSTYLE");
    const Reply n = co_await ask(Prompt::name(
        QStringLiteral("Podaj nazwę stylu tekstu lub [?] <%1>:").arg(currentName), true));
    // Any reply other than text means the current style. Trimming comes first so that blanks
    // around the name do not count in the check or the lookup.
    QString name = n.is(Reply::Type::Text) ? n.text.trimmed() : currentName;
    if (!isValidSymbolName(name)) {
        c.error(QStringLiteral("Nieprawidłowa nazwa stylu „%1”.").arg(name));
        co_return;
    }
    if (const TextStyle* existing = d.textStyles().find(name)) {
        c.message(QStringLiteral("Istniejący styl."));
        name = existing->name;
    } else {
        TextStyle created;
        created.name = name;
        // A new style enters the drawing before the questions, so the code below can treat new and
        // existing styles alike and has defaults to offer.
        d.addTextStyle(created);
        c.message(QStringLiteral("Nowy styl."));
    }
    // A working copy: the answers collect here and reach the drawing in one modifyTextStyle call
    // at the end. An answer of the wrong type or out of range leaves its field as it was.
    TextStyle style = *d.textStyles().find(name);

    const Reply font = co_await ask(Prompt::name(
        QStringLiteral("Podaj pełną nazwę czcionki lub nazwę pliku czcionki (TTF lub SHX) <%1>:")
            .arg(style.font),
        true));
    if (font.is(Reply::Type::Text)) {
        style.font = font.text.trimmed();
    }
    const Reply height = co_await ask(Prompt::distance(
        QStringLiteral("Podaj wysokość tekstu <%1>:").arg(shownReal(style.height)), std::nullopt));
    // Zero is accepted, unlike in the text command, because a style height of zero leaves the
    // height open.
    if (height.is(Reply::Type::Number) && height.number >= 0.0) {
        style.height = height.number;
    }
    const Reply width = co_await ask(Prompt::number(
        QStringLiteral("Podaj współczynnik szerokości <%1>:").arg(shownReal(style.widthFactor))));
    if (width.is(Reply::Type::Number) && width.number > 0.0) {
        style.widthFactor = width.number;
    }
    const Reply oblique = co_await ask(
        Prompt::number(QStringLiteral("Podaj kąt pochylenia <%1>:")
                           .arg(QString::number(style.oblique * 180.0 / std::numbers::pi))));
    // Typed in degrees, kept in radians: 15 becomes about 0.262. Beyond 85 degrees either way the
    // old angle stays.
    if (oblique.is(Reply::Type::Number) && std::abs(oblique.number) <= 85.0) {
        style.oblique = oblique.number * std::numbers::pi / 180.0;
    }
    const auto flag = [](int generation, int bit) {
        return generation & bit ? QStringLiteral("Tak") : QStringLiteral("Nie");
    };
    const Reply backwards = co_await ask(
        Prompt::choice(QStringLiteral("Wyświetlać tekst w odwrotnej kolejności? [Tak/Nie] <%1>:")
                           .arg(flag(style.generation, 2)),
                       keywords(yesKeyword, noKeyword)));
    // Bit 2 is backwards and bit 4 upside down. Each answer changes its own bit only: generation 6
    // with a No here becomes 4.
    if (backwards.is(Reply::Type::Keyword)) {
        style.generation =
            backwards.isKeyword(yesKeyword.global) ? style.generation | 2 : style.generation & ~2;
    }
    const Reply upsideDown = co_await ask(
        Prompt::choice(QStringLiteral("Wyświetlać tekst do góry nogami? [Tak/Nie] <%1>:")
                           .arg(flag(style.generation, 4)),
                       keywords(yesKeyword, noKeyword)));
    if (upsideDown.is(Reply::Type::Keyword)) {
        style.generation =
            upsideDown.isKeyword(yesKeyword.global) ? style.generation | 4 : style.generation & ~4;
    }
    // The copy replaces the whole record, so the handle of the stored style is saved first and put
    // back, and the style keeps its identity in the drawing.
    d.modifyTextStyle(name, [&style](TextStyle& s) {
        const Handle handle = s.handle;
        s = style;
        s.handle = handle;
    });
    d.setVariable(QStringLiteral("TEXTSTYLE"), name);
    c.message(QStringLiteral("\"%1\" jest teraz bieżącym stylem tekstu.").arg(name));
}

} // namespace cadhost
