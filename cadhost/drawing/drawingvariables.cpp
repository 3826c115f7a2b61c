/*
 * Answers and sets system variables and moves the view. Some variables are worked out from the
 * drawing's state at each read, and the others live in m_variables. setVariable first matches a
 * value against the tables, lets SystemVariables check and store it, then records the old value
 * unless the variable is kept outside the drawing. The setters for the host write with setInternal
 * and skip those steps. Zooming ends in setView, which makes no undo entry.
 */
#include "cadhost/drawing/drawing.h"

#include "cadhost/drawing/entitygeometry.h"
#include "platform/specialfolders.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace cadhost {

namespace {

// Brings a colour to one spelling: "256" becomes "BYLAYER", "0" becomes "BYBLOCK" and " 007 "
// becomes "7". Text such as "300" or "red" gives an empty string, which checkTableVariable turns
// into BadValue.
QString normalizedColorText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0 ||
        t == QLatin1String("256")) {
        return QStringLiteral("BYLAYER");
    }
    if (t.compare(QLatin1String("BYBLOCK"), Qt::CaseInsensitive) == 0 || t == QLatin1String("0")) {
        return QStringLiteral("BYBLOCK");
    }
    bool ok = false;
    const int index = t.toInt(&ok);
    return ok && index >= 1 && index <= 255 ? QString::number(index) : QString();
}

} // namespace

std::optional<GroupValue> Drawing::variable(const QString& name) const
{
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("EXTMIN") || upper == QLatin1String("EXTMAX")) {
        const BoundingBox box = extents();
        // With no extents to measure, the stored value answers.
        if (box.isEmpty()) {
            return m_variables.value(upper);
        }
        return GroupValue(upper == QLatin1String("EXTMIN") ? box.min() : box.max());
    }
    if (upper == QLatin1String("VIEWCTR")) {
        return GroupValue(m_view.centre);
    }
    if (upper == QLatin1String("VIEWSIZE")) {
        return GroupValue(m_view.height);
    }
    if (upper == QLatin1String("DWGNAME")) {
        return GroupValue(this->name());
    }
    if (upper == QLatin1String("DWGPREFIX")) {
        const QString folder = m_fullName.isEmpty()
                                   ? platform::specialFolderPath(platform::SpecialFolder::Documents)
                                   : QFileInfo(m_fullName).absolutePath();
        // The folder gets its closing slash only when it lacks one, so a file name can follow
        // directly.
        return GroupValue(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
    }
    if (upper == QLatin1String("DWGTITLED")) {
        return GroupValue(qint64(m_fullName.isEmpty() ? 0 : 1));
    }
    if (upper == QLatin1String("HANDSEED")) {
        return GroupValue(handleText(m_handSeed));
    }
    if (upper == QLatin1String("DBMOD")) {
        return GroupValue(qint64(m_modified ? 1 : 0));
    }
    return m_variables.value(upper);
}

// Returns an error to refuse the value, or nothing to let setVariable go on. An accepted name is
// replaced by the table's own spelling, so " Walls " is stored as "Walls".
std::optional<SetVariableResult> Drawing::checkTableVariable(const QString& name,
                                                             GroupValue& value) const
{
    const QString* text = std::get_if<QString>(&value);
    if (!text) {
        return std::nullopt; // the type check of SystemVariables answers
    }
    auto fromTable = [&](auto const& table) -> std::optional<SetVariableResult> {
        const auto* found = table.find(text->trimmed());
        if (!found) {
            return SetVariableResult::BadValue;
        }
        value = found->name;
        return std::nullopt;
    };
    if (name == QLatin1String("CECOLOR")) {
        const QString normal = normalizedColorText(*text);
        if (normal.isEmpty()) {
            return SetVariableResult::BadValue;
        }
        value = normal;
    } else if (name == QLatin1String("CLAYER")) {
        const Layer* layer = m_layers.find(text->trimmed());
        if (!layer || layer->frozen) {
            return SetVariableResult::BadValue;
        }
        value = layer->name;
    } else if (name == QLatin1String("CELTYPE")) {
        return fromTable(m_linetypes);
    } else if (name == QLatin1String("TEXTSTYLE")) {
        return fromTable(m_textStyles);
    } else if (name == QLatin1String("CMLSTYLE")) {
        return fromTable(m_mlineStyles);
    }
    return std::nullopt;
}

SetVariableResult Drawing::setVariable(const QString& name, const GroupValue& value)
{
    const VariableDefinition* definition = SystemVariables::definition(name);
    if (!definition) {
        return SetVariableResult::Unknown;
    }
    GroupValue v = value;
    // Read-only variables skip the table check, so that set() decides the answer for them.
    if (!definition->readOnly) {
        if (const auto refused = checkTableVariable(definition->name, v)) {
            return *refused;
        }
    }
    // Read before set() overwrites it, because the undo entry needs the old value.
    const std::optional<GroupValue> before = m_variables.value(definition->name);
    const SetVariableResult result = m_variables.set(definition->name, v);
    if (result == SetVariableResult::Done) {
        const QString key = definition->name;
        if (!SystemVariables::keptOutsideDrawing(key)) {
            record([this, key, before] {
                m_variables.setInternal(key, *before);
                emit variableChanged(key);
            });
        }
        settingChanged();
        emit variableChanged(key);
    }
    return result;
}

void Drawing::setCommandActive(int bits)
{
    m_variables.setInternal(QStringLiteral("CMDACTIVE"), qint64(bits));
    emit variableChanged(QStringLiteral("CMDACTIVE"));
}

void Drawing::setHostVariable(const QString& name, const GroupValue& value)
{
    m_variables.setInternal(name, value);
    emit variableChanged(name.toUpper());
}

void Drawing::setLastPoint(Point3 point)
{
    m_variables.setInternal(QStringLiteral("LASTPOINT"), point);
}

void Drawing::setWorldUcs()
{
    static const QStringList ucsVariables{QStringLiteral("UCSNAME"), QStringLiteral("UCSORG"),
                                          QStringLiteral("UCSXDIR"), QStringLiteral("UCSYDIR"),
                                          QStringLiteral("WORLDUCS")};
    // The old values go into one undo record, so the coordinate system comes back whole and not
    // variable by variable.
    std::vector<std::pair<QString, GroupValue>> before;
    for (const QString& name : ucsVariables) {
        before.emplace_back(name, *m_variables.value(name));
        m_variables.setInternal(name, SystemVariables::definition(name)->defaultValue);
        emit variableChanged(name);
    }
    record([this, before] {
        for (const auto& [name, value] : before) {
            m_variables.setInternal(name, value);
            emit variableChanged(name);
        }
    });
    settingChanged();
}

// --- view

void Drawing::setView(const View& view)
{
    m_view = view;
    if (m_view.height <= 0.0) {
        m_view.height = 1.0;
    }
    emit viewChanged();
}

void Drawing::setViewAspect(double aspect)
{
    // zoomWindow divides by the aspect, so zero or less is ignored and the previous one stays.
    if (aspect > 0.0) {
        m_viewAspect = aspect;
    }
}

void Drawing::zoomWindow(Point3 corner1, Point3 corner2)
{
    View v;
    v.centre = (corner1 + corner2) * 0.5;
    v.centre.z = 0.0;
    // Takes the height that fits both directions: at an aspect of 2, a window 80 wide and 30 high
    // needs 80 / 2 = 40, not 30.
    const double height =
        std::max(std::abs(corner2.y - corner1.y), std::abs(corner2.x - corner1.x) / m_viewAspect);
    // Two equal corners give 0, and then the height stays and only the centre moves.
    v.height = height > 0.0 ? height : m_view.height;
    setView(v);
}

void Drawing::zoomExtents()
{
    const BoundingBox box = extents();
    if (box.isEmpty()) {
        return;
    }
    // Adds two per cent on each side: extents from 0 to 100 show about -2 to 102. The tiny
    // constant gives a single point a window of positive size, where zoomWindow would otherwise
    // keep the old height.
    const Point3 margin = (box.max() - box.min()) * 0.02 + Point3{1e-6, 1e-6, 0};
    zoomWindow(box.min() - margin, box.max() + margin);
}

BoundingBox Drawing::extents() const
{
    BoundingBox box;
    const Block& space = modelSpace();
    // Unlike select, this loop does not skip entities on layers that are off or frozen.
    for (int i = 0; i < space.count(); ++i) {
        box.add(entityBounds(space.at(i), this));
    }
    return box;
}

} // namespace cadhost
