/*
 * Defines the system variables in one static table and holds one drawing's values for them. The
 * constructor copies the defaults into a hash under the upper-case names, and lookups trim and
 * upper-case the name they are given. A change through set() passes the table lookup, the
 * read-only flag, the type conversion in typed() and the range check in acceptable(), in that
 * order, before it is stored. setInternal() shares the lookup and conversion but skips the other
 * two checks.
 */
#include "cadhost/drawing/sysvars.h"

#include "cadhost/drawing/entity.h"

namespace cadhost {

namespace {

// The third argument is the header group code, not a second value: integer("ATTREQ", 1, 0)
// defaults to 1 and is not saved, while leaving it out saves the variable under 70. The other
// helpers work alike with their own default codes.
VariableDefinition integer(const char* name, qint64 value, int dxfCode = 70, bool readOnly = false)
{
    return {QString::fromLatin1(name), VariableType::Integer, value, readOnly, dxfCode};
}

VariableDefinition real(const char* name, double value, int dxfCode = 40, bool readOnly = false)
{
    return {QString::fromLatin1(name), VariableType::Real, value, readOnly, dxfCode};
}

VariableDefinition text(const char* name, const char* value, int dxfCode = 1, bool readOnly = false)
{
    return {QString::fromLatin1(name), VariableType::Text, QString::fromLatin1(value), readOnly,
            dxfCode};
}

VariableDefinition point(const char* name, Point3 value, int dxfCode = 10, bool readOnly = false)
{
    return {QString::fromLatin1(name), VariableType::Point, value, readOnly, dxfCode};
}

bool inRange(qint64 v, qint64 low, qint64 high)
{
    return v >= low && v <= high;
}

// Range checks of the variables whose values are limited.
bool acceptable(const QString& name, const GroupValue& value)
{
    // Expects the table's upper-case name and a value already converted by typed(), because the
    // names are compared exactly and the variant's type selects the block of checks. A variable
    // not listed here accepts whatever its type allows.
    if (const auto* i = std::get_if<qint64>(&value)) {
        if (name == QLatin1String("CELWEIGHT")) {
            return Lineweights::isValid(static_cast<int>(*i));
        }
        static const QStringList switches{"ANGDIR",    "ATTREQ",   "ATTDIA",   "CMDECHO",
                                          "FILEDIA",   "TILEMODE", "BLIPMODE", "REGENMODE",
                                          "PICKFIRST", "MIRRTEXT", "FILLMODE", "QTEXTMODE"};
        if (switches.contains(name)) {
            return inRange(*i, 0, 1);
        }
        if (name == QLatin1String("AUNITS")) {
            return inRange(*i, 0, 4);
        }
        if (name == QLatin1String("LUNITS")) {
            return inRange(*i, 1, 5);
        }
        if (name == QLatin1String("CMLJUST") || name == QLatin1String("PLINETYPE")) {
            return inRange(*i, 0, 2);
        }
        if (name == QLatin1String("OSMODE")) {
            return inRange(*i, 0, 32767);
        }
        if (name == QLatin1String("SECURELOAD")) {
            return inRange(*i, 0, 2);
        }
        if (name == QLatin1String("AUPREC") || name == QLatin1String("LUPREC")) {
            return inRange(*i, 0, 8);
        }
    }
    if (const auto* d = std::get_if<double>(&value)) {
        if (name == QLatin1String("TEXTSIZE") || name == QLatin1String("LTSCALE") ||
            name == QLatin1String("CELTSCALE")) {
            // An integer reaches this as a real, so TEXTSIZE set to 0 arrives as 0.0 and is
            // refused. NaN fails the comparison as well.
            return *d > 0.0;
        }
    }
    return true;
}

} // namespace

const std::vector<VariableDefinition>& SystemVariables::definitions()
{
    // Built on the first call and constant afterwards, so the pointers definition() returns stay
    // valid. Names must be upper case here, since lookups upper-case only the name asked for.
    // EXTMIN starts above EXTMAX, an inverted box that holds no point.
    static const std::vector<VariableDefinition> all = {
        integer("ACADMAINTVER", 20, 0, true),
        text("ACAD", "", 0, true), // the support path, set by the CAD
        text("ACADVER", "15.0s", 0, true),
        real("ANGBASE", 0.0, 50),
        integer("ANGDIR", 0),
        integer("ATTDIA", 0, 0),
        integer("ATTMODE", 1),
        integer("ATTREQ", 1, 0),
        integer("AUNITS", 0),
        integer("AUPREC", 0),
        integer("BLIPMODE", 0, 0),
        text("CECOLOR", "BYLAYER", 62),
        real("CELTSCALE", 1.0),
        text("CELTYPE", "ByLayer", 6),
        integer("CELWEIGHT", -1, 370),
        text("CLAYER", "0", 8),
        integer("CMDACTIVE", 0, 0, true),
        integer("CMDECHO", 1, 0),
        text("CMDNAMES", "", 0, true),
        integer("CMLJUST", 0),
        real("CMLSCALE", 1.0),
        text("CMLSTYLE", "Standard", 2),
        text("CTAB", "Model", 0),
        integer("DBMOD", 0, 0, true),
        text("DWGCODEPAGE", "ANSI_1250", 3, true),
        text("DWGNAME", "Rysunek1.dwg", 0, true),
        text("DWGPREFIX", "", 0, true),
        integer("DWGTITLED", 0, 0, true),
        real("ELEVATION", 0.0),
        integer("EXPERT", 0, 0),
        point("EXTMAX", {-1e20, -1e20, -1e20}, 10, true),
        point("EXTMIN", {1e20, 1e20, 1e20}, 10, true),
        integer("FILEDIA", 1, 0),
        integer("FILLMODE", 1),
        text("HANDSEED", "1", 0, true),
        point("INSBASE", {}, 10),
        integer("INSUNITS", 0),
        integer("INSUNITSDEFSOURCE", 4, 0),
        integer("INSUNITSDEFTARGET", 4, 0),
        point("LASTPOINT", {}, 0),
        integer("LUNITS", 2),
        integer("LUPREC", 4),
        real("LTSCALE", 1.0),
        integer("MIRRTEXT", 0),
        integer("OSMODE", 0, 0),
        integer("PDMODE", 0),
        real("PDSIZE", 0.0),
        integer("PICKFIRST", 1, 0),
        integer("PLINETYPE", 2, 0),
        real("PLINEWID", 0.0),
        integer("POLARMODE", 0, 0),
        integer("QTEXTMODE", 0),
        integer("REGENMODE", 1),
        integer("SECURELOAD", 1, 0),
        real("SNAPANG", 0.0, 0),
        point("SNAPBASE", {}, 0),
        real("TEXTANGLE", 0.0, 0),
        real("TEXTSIZE", 2.5),
        text("TEXTSTYLE", "Standard", 7),
        real("THICKNESS", 0.0),
        integer("TILEMODE", 1),
        text("TRUSTEDPATHS", "", 0),
        // The user coordinate system: the world one unless a UCS was made (UCS World brings
        // the world one back).
        text("UCSNAME", "", 0, true),
        point("UCSORG", {}, 0, true),
        point("UCSXDIR", {1.0, 0.0, 0.0}, 0, true),
        point("UCSYDIR", {0.0, 1.0, 0.0}, 0, true),
        integer("USERI1", 0),
        integer("USERI2", 0),
        integer("USERI3", 0),
        integer("USERI4", 0),
        integer("USERI5", 0),
        real("USERR1", 0.0),
        real("USERR2", 0.0),
        real("USERR3", 0.0),
        real("USERR4", 0.0),
        real("USERR5", 0.0),
        text("USERS1", "", 0),
        text("USERS2", "", 0),
        text("USERS3", "", 0),
        text("USERS4", "", 0),
        text("USERS5", "", 0),
        point("VIEWCTR", {}, 0, true),
        real("VIEWSIZE", 100.0, 0, true),
        integer("WORLDUCS", 1, 0, true),
    };
    return all;
}

const VariableDefinition* SystemVariables::definition(const QString& name)
{
    // Only the requested name is normalised: " ltscale " finds LTSCALE.
    const QString upper = name.trimmed().toUpper();
    for (const VariableDefinition& d : definitions()) {
        if (d.name == upper) {
            return &d;
        }
    }
    return nullptr;
}

bool SystemVariables::keptOutsideDrawing(const QString& name)
{
    // This list is kept apart from the table, and a header code of 0 does not put a variable on
    // it: LASTPOINT and CTAB are not saved in the header, yet they are absent here. A new variable
    // of this sort has to be entered in both places.
    static const QStringList outside{
        "ATTDIA",   "ATTREQ",     "BLIPMODE",          "CMDECHO",           "EXPERT",
        "FILEDIA",  "OSMODE",     "PICKFIRST",         "PLINETYPE",         "POLARMODE",
        "SECURELOAD", "TRUSTEDPATHS", "INSUNITSDEFSOURCE", "INSUNITSDEFTARGET", "USERS1",
        "USERS2",   "USERS3",     "USERS4",            "USERS5"};
    return outside.contains(name.trimmed().toUpper());
}

SystemVariables::SystemVariables()
{
    // Every defined variable has a value from the start, so value() returns nothing only for a
    // name outside the table.
    for (const VariableDefinition& d : definitions()) {
        m_values.insert(d.name, d.defaultValue);
    }
}

std::optional<GroupValue> SystemVariables::value(const QString& name) const
{
    const auto it = m_values.constFind(name.trimmed().toUpper());
    if (it == m_values.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

// Gives the value in the variable's own type, or nothing when it does not fit. The one conversion
// is integer to real: 3 becomes 3.0 for LTSCALE, but 3.0 for LUNITS is refused and not rounded.
static std::optional<GroupValue> typed(VariableType type, const GroupValue& value)
{
    switch (type) {
    case VariableType::Integer:
        if (std::holds_alternative<qint64>(value)) {
            return value;
        }
        return std::nullopt;
    case VariableType::Real:
        if (std::holds_alternative<double>(value)) {
            return value;
        }
        if (const auto* i = std::get_if<qint64>(&value)) {
            return GroupValue(static_cast<double>(*i));
        }
        return std::nullopt;
    case VariableType::Text:
        if (std::holds_alternative<QString>(value)) {
            return value;
        }
        return std::nullopt;
    case VariableType::Point:
        if (std::holds_alternative<Point3>(value)) {
            return value;
        }
        return std::nullopt;
    }
    // Reached only with a type outside the enumeration; leaving out a default case lets compilers
    // warn when a new type is not handled.
    return std::nullopt;
}

SetVariableResult SystemVariables::set(const QString& name, const GroupValue& value)
{
    // The first failing check decides the result: a wrong type given to a read-only variable is
    // reported as ReadOnly. The stored value changes only when every check passes.
    const VariableDefinition* d = definition(name);
    if (!d) {
        return SetVariableResult::Unknown;
    }
    if (d->readOnly) {
        return SetVariableResult::ReadOnly;
    }
    const std::optional<GroupValue> v = typed(d->type, value);
    if (!v) {
        return SetVariableResult::WrongType;
    }
    if (!acceptable(d->name, *v)) {
        return SetVariableResult::BadValue;
    }
    // The converted value is stored under the table's spelling, so LTSCALE set to 2 is kept as the
    // real 2.0 and value() finds it.
    m_values.insert(d->name, *v);
    return SetVariableResult::Done;
}

void SystemVariables::setInternal(const QString& name, const GroupValue& value)
{
    const VariableDefinition* d = definition(name);
    if (!d) {
        return;
    }
    // A value that does not fit is still turned into an integer or a text for those two types. For
    // a real or point variable it is ignored and the old value stays, as it is for an unknown
    // name, without any report.
    if (std::optional<GroupValue> v = typed(d->type, value)) {
        m_values.insert(d->name, *v);
    } else if (d->type == VariableType::Integer) {
        m_values.insert(d->name, groupInteger(value));
    } else if (d->type == VariableType::Text) {
        m_values.insert(d->name, groupText(value));
    }
}

} // namespace cadhost
