/*
 * Maps command names to the coroutines that run them, and turns a system variable typed as a
 * command into a question for its new value. Lookups go through one constant table: the name is
 * upper-cased, searched as given, then searched again with its leading dash added or removed. The
 * variable routine finds its definition by the command's name, prompts according to the variable's
 * type, converts the reply and hands it to the drawing, which may refuse it. New entities also
 * pass through here to take on the drawing's current properties before they are stored.
 */
#include "cadhost/acad/commandtable.h"

#include "cadhost/acad/commandline.h"
#include "cadhost/acad/commands.h"
#include "cadhost/acad/commandvalues.h"
#include "cadhost/drawing/drawing.h"

#include <vector>

namespace cadhost {

namespace {

// Built on the first call and constant from then on, so pointers to its entries stay valid for
// callers to keep.
const std::vector<CommandDefinition>& table()
{
    // Entries that stop after the function keep both defaults. The first false takes a command out
    // of undo grouping, as for ZOOM; the second lets it run while no drawing is open, as for OPEN.
    // Several names may share one function, but each name must be unique, because the search stops
    // at the first match.
    static const std::vector<CommandDefinition> commands = {
        {QStringLiteral("LINE"), lineCommand},
        {QStringLiteral("PLINE"), plineCommand},
        {QStringLiteral("3DPOLY"), polyline3dCommand},
        {QStringLiteral("SPLINE"), splineCommand},
        {QStringLiteral("CIRCLE"), circleCommand},
        {QStringLiteral("ARC"), arcCommand},
        {QStringLiteral("ELLIPSE"), ellipseCommand},
        {QStringLiteral("RECTANGLE"), rectangleCommand},
        {QStringLiteral("RECTANG"), rectangleCommand},
        {QStringLiteral("POINT"), pointCommand},
        {QStringLiteral("MLINE"), mlineCommand},
        {QStringLiteral("TEXT"), textCommand},
        {QStringLiteral("DTEXT"), textCommand},
        {QStringLiteral("-TEXT"), textCommand},
        {QStringLiteral("-STYLE"), styleCommand},
        {QStringLiteral("-INSERT"), insertCommand},
        // The dialog of INSERT asks what -INSERT asks; here its questions come on the command line.
        {QStringLiteral("INSERT"), insertCommand},
        {QStringLiteral("-XREF"), xrefCommand},
        {QStringLiteral("XCLIP"), xclipCommand},
        {QStringLiteral("-BLOCK"), blockCommand},
        {QStringLiteral("EXPLODE"), explodeCommand},
        {QStringLiteral("-PURGE"), purgeCommand},
        {QStringLiteral("ERASE"), eraseCommand},
        {QStringLiteral("SELECT"), selectCommand},
        {QStringLiteral("DELETE"), eraseCommand},
        {QStringLiteral("MOVE"), moveCommand},
        {QStringLiteral("COPY"), moveCommand},
        {QStringLiteral("ROTATE"), rotateCommand},
        {QStringLiteral("SCALE"), rotateCommand},
        {QStringLiteral("OFFSET"), offsetCommand},
        {QStringLiteral("CHANGE"), changeCommand},
        {QStringLiteral("PEDIT"), peditCommand},
        {QStringLiteral("-GROUP"), groupCommand},
        {QStringLiteral("-HATCH"), hatchCommand},
        {QStringLiteral("-LAYER"), layerCommand},
        {QStringLiteral("-COLOR"), colorCommand},
        {QStringLiteral("UNDO"), undoCommand, false},
        {QStringLiteral("UCS"), ucsCommand},
        {QStringLiteral("ZOOM"), zoomCommand, false},
        {QStringLiteral("REGEN"), regenCommand, false},
        {QStringLiteral("-PAN"), panCommand, false},
        {QStringLiteral("FILEOPEN"), fileOpenCommand, false, false},
        {QStringLiteral("OPEN"), fileOpenCommand, false, false},
        {QStringLiteral("QSAVE"), qsaveCommand, false},
        {QStringLiteral("CLOSE"), closeCommand, false},
    };
    return commands;
}

// The comparison is case-sensitive, so callers pass the name in upper case.
const CommandDefinition* exactly(const QString& name)
{
    for (const CommandDefinition& d : table()) {
        if (d.name == name) {
            return &d;
        }
    }
    return nullptr;
}

// Angles kept in radians and typed in the drawing's angle units.
bool isAngleVariable(const QString& name)
{
    return name == QLatin1String("ANGBASE") || name == QLatin1String("SNAPANG") ||
           name == QLatin1String("TEXTANGLE");
}

// An angle typed in the drawing's units, as an amount (not measured from ANGBASE).
double typedAngle(const QString& text, const Drawing& d)
{
    // The reading is relative to zero, so the base is taken off, and a clockwise drawing has the
    // sign turned. With a base of 0.5, a reading of 0.8 gives 0.3, or -0.3 when ANGDIR is 1.
    // Unreadable text falls back to the base and so gives 0.
    const double base = groupReal(*d.variable(QStringLiteral("ANGBASE")));
    const bool clockwise = groupInteger(*d.variable(QStringLiteral("ANGDIR"))) == 1;
    const double measured = readAngle(text, d).value_or(base) - base;
    return clockwise ? -measured : measured;
}

} // namespace

const CommandDefinition* findCommand(const QString& name)
{
    const QString upper = name.toUpper();
    if (const CommandDefinition* d = exactly(upper)) {
        return d;
    }
    // The exact name goes first because TEXT and -TEXT both have entries. Otherwise "layer"
    // becomes "LAYER", misses, and is found as "-LAYER", while "-line" ends at "LINE".
    return upper.startsWith(QLatin1Char('-')) ? exactly(upper.mid(1))
                                              : exactly(QLatin1Char('-') + upper);
}

QStringList commandNames()
{
    QStringList names;
    for (const CommandDefinition& d : table()) {
        names << d.name;
    }
    return names;
}

// The properties must be applied before the move, since the entity is handed over to the drawing
// there. It is taken by value, so a caller's own copy stays unchanged.
Handle addNew(Drawing& drawing, Entity entity, const QString& blockName)
{
    drawing.applyCurrentProperties(entity);
    return drawing.add(std::move(entity), blockName);
}

// A system variable typed as a command: shows it, or asks for its new value.
CommandRoutine variableCommand(CommandContext& c)
{
    Drawing& d = c.drawing();
    // The command's name must be that of a system variable: the definition is used from here on
    // without a null test.
    const VariableDefinition* definition = SystemVariables::definition(c.name());
    const GroupValue current = d.variable(definition->name).value_or(GroupValue());
    const QString shown = definition->type == VariableType::Point  ? shownPoint(groupPoint(current))
                          : definition->type == VariableType::Real ? shownReal(groupReal(current))
                                                                   : groupText(current);
    if (definition->readOnly) {
        c.message(QStringLiteral("%1 = %2 (tylko do odczytu)").arg(definition->name, shown));
        co_return;
    }
    const QString text =
        QStringLiteral("Podaj nową wartość dla %1 <%2>:").arg(definition->name, shown);
    Prompt prompt;
    switch (definition->type) {
    case VariableType::Integer: prompt = Prompt::integer(text); break;
    case VariableType::Real: prompt = Prompt::number(text); break;
    case VariableType::Text: prompt = Prompt::name(text, true); break;
    case VariableType::Point: prompt = Prompt::point(text); break;
    }
    // The prompt is completed in the switch above, outside the co_await expression, as the
    // compiler note at AskPrompt asks.
    const Reply r = co_await ask(prompt);
    GroupValue value;
    switch (r.type) {
    // Integer and real variables both answer with a number. Angles are converted again from the
    // typed text, because the plain number knows nothing of the drawing's angle units, base or
    // direction.
    case Reply::Type::Number:
        value = definition->type == VariableType::Integer ? GroupValue(qint64(r.number))
                : isAngleVariable(definition->name)       ? GroupValue(typedAngle(r.text, d))
                                                          : GroupValue(r.number);
        break;
    case Reply::Type::Text: value = r.text; break;
    case Reply::Type::Point: value = r.point; break;
    default: co_return; // Enter keeps the value
    }
    // The drawing has the last word on the value. The message quotes what was typed, or the value
    // itself when the reply carries no text.
    if (d.setVariable(definition->name, value) != SetVariableResult::Done) {
        c.error(QStringLiteral("Nieprawidłowa wartość %1 dla %2.")
                      .arg(r.text.isEmpty() ? groupText(value) : r.text, definition->name));
    }
}

} // namespace cadhost
