/*
 * Edits the layer table in a loop: each round asks for one option, carries it out and comes back,
 * until a reply that is not a keyword. Options fall into three families: creating layers or making
 * one current, setting a property on the layers named, and switching a state on or off. The last
 * two share layersNamed, which turns a typed pattern into layer names, and apply their change
 * through modifyLayer. Since each round writes to the drawing at once, ending the command does not
 * undo earlier rounds.
 */
#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

namespace cadhost {

namespace {

QString currentLayer(const Drawing& d)
{
    // The value is dereferenced unchecked, so the drawing must always have CLAYER.
    return groupText(*d.variable(QStringLiteral("CLAYER")));
}

// The layers a list of names with wildcards names; Enter is the current layer.
QStringList layersNamed(const Drawing& d, const Reply& r)
{
    if (!r.is(Reply::Type::Text)) {
        // Any reply that is not text falls back to the current layer. Callers for which Enter
        // should mean no layers have to test the reply first.
        return {currentLayer(d)};
    }
    QStringList names;
    for (const Layer& l : d.layers()) {
        if (nameMatches(r.text, l.name)) {
            // Names are collected rather than layers, so the caller can modify layers without
            // walking the table at the same time. A pattern that matches nothing gives an empty
            // list.
            names << l.name;
        }
    }
    return names;
}

} // namespace

// -LAYER: New, Make, Set, ON, OFF, Freeze, Thaw, LOck, Unlock, Color, LType, LWeight until
// Enter.
CommandRoutine layerCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    // The first string of each pair is what the branches below compare with, so a change there
    // must be made in both places.
    const std::vector<Keyword> options = {
        {QStringLiteral("?"), QStringLiteral("?")},
        {QStringLiteral("Make"), QStringLiteral("Utwórz")},
        {QStringLiteral("Set"), QStringLiteral("uStal")},
        {QStringLiteral("New"), QStringLiteral("Nowa")},
        {QStringLiteral("ON"), QStringLiteral("Włącz")},
        {QStringLiteral("OFF"), QStringLiteral("wYłącz")},
        {QStringLiteral("Color"), QStringLiteral("Kolor")},
        {QStringLiteral("LType"), QStringLiteral("Rodzaj linii")},
        {QStringLiteral("LWeight"), QStringLiteral("szerokość Linii")},
        {QStringLiteral("Freeze"), QStringLiteral("Zamroź")},
        {QStringLiteral("Thaw"), QStringLiteral("Odmroź")},
        {QStringLiteral("LOck"), QStringLiteral("zaBlokuj")},
        {QStringLiteral("Unlock"), QStringLiteral("oDblokuj")},
    };
    // Splits a list of names at commas: "A, B,,C" gives "A", "B" and "C".
    auto names = [](const QString& text) {
        QStringList list;
        for (const QString& n : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            list << n.trimmed();
        }
        return list;
    };
    while (true) {
        const Reply option = co_await ask(Prompt::choice(
            QStringLiteral("Podaj opcję [?/Utwórz/uStal/Nowa/Włącz/wYłącz/Kolor/Rodzaj "
                           "linii/szerokość Linii/Zamroź/Odmroź/zaBlokuj/oDblokuj]:"),
            options));
        if (!option.is(Reply::Type::Keyword)) {
            co_return;
        }
        const QString o = option.keyword;
        if (o == QLatin1String("?")) {
            for (const Layer& l : d.layers()) {
                c.message(QStringLiteral("%1 %2 %3")
                              .arg(l.name, l.on ? QStringLiteral("wł.") : QStringLiteral("wył."))
                              .arg(l.color));
            }
        } else if (o == QLatin1String("New") || o == QLatin1String("Make") ||
                   o == QLatin1String("Set")) {
            const QString text =
                o == QLatin1String("New")
                    ? QStringLiteral("Podaj nazwę(y) nowej warstwy:")
                    : QStringLiteral("Podaj nazwę warstwy, która ma być bieżąca <%1>:")
                          .arg(currentLayer(d));
            const Reply n = co_await ask(Prompt::name(text));
            if (!n.is(Reply::Type::Text)) {
                continue;
            }
            // Only New takes a list; for Make and Set the whole text is one name, commas included.
            for (const QString& name :
                 o == QLatin1String("New") ? names(n.text) : QStringList{n.text.trimmed()}) {
                // New passes over a name that already exists, and Make goes straight on to making
                // it current.
                if (o != QLatin1String("Set") && !d.layers().find(name)) {
                    if (!isValidSymbolName(name)) {
                        c.error(QStringLiteral("Nieprawidłowa nazwa warstwy „%1”.").arg(name));
                        // Also skips the change of CLAYER, which would otherwise be given a layer
                        // that was not created.
                        continue;
                    }
                    Layer layer;
                    layer.name = name;
                    d.addLayer(layer);
                }
                // The variable is set inside the condition, and the first test keeps New from
                // reaching it. Set with an unknown layer relies on setVariable to refuse the name.
                if (o != QLatin1String("New") &&
                    d.setVariable(QStringLiteral("CLAYER"), name) != SetVariableResult::Done) {
                    c.error(QStringLiteral("Nie można ustalić warstwy „%1”.").arg(name));
                }
            }
        } else if (o == QLatin1String("Color") || o == QLatin1String("LType") ||
                   o == QLatin1String("LWeight")) {
            const QString text = o == QLatin1String("Color") ? QStringLiteral("Podaj kolor:")
                                 : o == QLatin1String("LType")
                                     ? QStringLiteral("Podaj nazwę rodzaju linii <Continuous>:")
                                     : QStringLiteral("Podaj szerokość linii (0.0mm - 2.11mm):");
            const Reply v = co_await ask(Prompt::name(text, o == QLatin1String("LType")));
            // The value is read and checked before the layers are asked for, so a bad value ends
            // the round early. What is left is one function to apply to each layer.
            std::function<void(Layer&)> change;
            if (o == QLatin1String("Color")) {
                const auto color = v.is(Reply::Type::Text) ? readColor(v.text) : std::nullopt;
                // The range for a layer is 1 to 255, so 0 and 256 are turned down even where
                // readColor can read them.
                if (!color || *color < 1 || *color > 255) {
                    c.error(QStringLiteral("Nieprawidłowy kolor."));
                    continue;
                }
                change = [color](Layer& l) { l.color = *color; };
            } else if (o == QLatin1String("LType")) {
                // Enter picks Continuous, the default shown in the prompt.
                const Linetype* linetype = d.linetypes().find(
                    v.is(Reply::Type::Text) ? v.text.trimmed() : QStringLiteral("Continuous"));
                if (!linetype) {
                    c.error(QStringLiteral("Nie można znaleźć rodzaju linii „%1”.").arg(v.text));
                    continue;
                }
                // Takes the name as the table spells it, and as a copy, since another prompt is
                // awaited before the function runs.
                change = [name = linetype->name](Layer& l) { l.linetype = name; };
            } else {
                const auto weight =
                    v.is(Reply::Type::Text) ? readLineweightMillimetres(v.text) : std::nullopt;
                if (!weight) {
                    c.error(QStringLiteral("Nieprawidłowa szerokość linii."));
                    continue;
                }
                change = [w = *weight](Layer& l) { l.lineweight = w; };
            }
            const Reply which = co_await ask(Prompt::name(
                QStringLiteral("Podaj nazwy warstw do zmiany <%1>:").arg(currentLayer(d))));
            for (const QString& name : layersNamed(d, which)) {
                d.modifyLayer(name, change);
            }
        } else {
            const Reply which = co_await ask(Prompt::name(QStringLiteral("Podaj nazwy warstw:")));
            // Unlike the property options, these have no default: Enter goes back to the options
            // and leaves the current layer alone.
            if (!which.is(Reply::Type::Text)) {
                continue;
            }
            for (const QString& name : layersNamed(d, which)) {
                d.modifyLayer(name, [&o](Layer& l) {
                    if (o == QLatin1String("ON") || o == QLatin1String("OFF")) {
                        l.on = o == QLatin1String("ON");
                    } else if (o == QLatin1String("Freeze") || o == QLatin1String("Thaw")) {
                        l.frozen = o == QLatin1String("Freeze");
                    } else {
                        // Only LOck and Unlock get here, as the other options are tested earlier.
                        // A keyword added to the list without a branch of its own would unlock the
                        // layers named.
                        l.locked = o == QLatin1String("LOck");
                    }
                });
            }
        }
    }
}

} // namespace cadhost
