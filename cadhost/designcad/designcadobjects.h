#pragma once

#include "cadhost/designcad/designcadhost.h"

#include "platform/autoobject.h"

namespace cadhost::designcad {

// The object model of the DesignCAD personality: what the program calls and nothing more.
// A point is given as x, y and, in the newer object model, z; a box is written into its
// arguments as the minimum then the maximum corner, in the same number of coordinates.

// Application: ProgramVersion, ActiveDocument.
class ApplicationObject : public platform::AutoObject
{
public:
    explicit ApplicationObject(DesignCadLink link);

private:
    DesignCadLink m_link;
};

// Document: SilentMode, the command objects Line, PointMark and Text, CmdPoints (the
// person's points), Selection, Entities and, in the newer model, DrawingBoundingBox.
class DocumentObject : public platform::AutoObject
{
public:
    explicit DocumentObject(DesignCadLink link);

private:
    DesignCadLink m_link;
};

// A command object: its CmdPoints (SetCommandPoint), Draw and, for Text, the Text it writes.
class CommandObject : public platform::AutoObject
{
public:
    CommandObject(DesignCadLink link, const QString& command);

private:
    DesignCadLink m_link;
    QString m_command;
};

// Entities: their Count.
class EntitiesObject : public platform::AutoObject
{
public:
    explicit EntitiesObject(DesignCadLink link);
};

} // namespace cadhost::designcad
