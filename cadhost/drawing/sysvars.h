#pragma once

#include "cadhost/drawing/groupvalue.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace cadhost {

enum class VariableType { Integer, Real, Text, Point };

struct VariableDefinition
{
    QString name;
    VariableType type;
    GroupValue defaultValue;
    bool readOnly = false;
    int dxfCode = 0; // saved in the DXF header with this group code; 0 = not saved
};

enum class SetVariableResult { Done, Unknown, ReadOnly, WrongType, BadValue };

// The stored system variables of one drawing. Type rules as a CAD applies them: an integer
// variable takes only integers, a real one integers or reals, a text one only texts; values
// outside a variable's range are refused. Variables that depend on the drawing's tables or
// state (CLAYER, EXTMIN, DWGNAME, ...) are checked or computed by Drawing.
class SystemVariables
{
public:
    SystemVariables();

    static const std::vector<VariableDefinition>& definitions();
    static const VariableDefinition* definition(const QString& name);
    // A setting the CAD keeps in the registry or for the session, not in the drawing: the
    // drawing's undo does not take its changes back.
    static bool keptOutsideDrawing(const QString& name);

    std::optional<GroupValue> value(const QString& name) const;
    SetVariableResult set(const QString& name, const GroupValue& value);
    // For the host itself: read-only variables, no range checks; the type is still coerced.
    void setInternal(const QString& name, const GroupValue& value);

private:
    QHash<QString, GroupValue> m_values; // upper-case names
};

} // namespace cadhost
