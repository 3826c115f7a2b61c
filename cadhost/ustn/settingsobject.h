#pragma once

#include "platform/autoobject.h"

#include <QPointer>

#include <memory>

namespace cadhost::ustn {

class ElementObject;
class UstnHost;

// "Settings": the active settings (Level, Color, LineWeight, LineStyle, TextStyle, Font,
// Angle, AngleMode, AngleFormat, ElementClass, Fill, LineStyleScale, Scale, CellName).
class SettingsObject : public platform::AutoObject
{
public:
    explicit SettingsObject(UstnHost& host);

private:
    QPointer<UstnHost> m_host;
};

// "TextStyle": the active text style, or the text style of one text element (Height, Width,
// Font, Justification; the element's changes wait for its Rewrite).
class TextStyleObject : public platform::AutoObject
{
public:
    explicit TextStyleObject(UstnHost& host);
    TextStyleObject(UstnHost& host, std::shared_ptr<ElementObject> element);

private:
    void addActiveMembers();
    void addElementMembers();

    QPointer<UstnHost> m_host;
    std::shared_ptr<ElementObject> m_element;
};

// "Font": ID and Name.
class FontObject : public platform::AutoObject
{
public:
    FontObject(int id, const QString& name);
    int id() const { return m_id; }

private:
    int m_id;
};

// "Workspace": ConfigurationVariableValue(Name, Expand), IsConfigurationVariableDefined.
class WorkspaceObject : public platform::AutoObject
{
public:
    explicit WorkspaceObject(UstnHost& host);

private:
    QPointer<UstnHost> m_host;
};

// A font argument: a Font object or its number.
int fontArgument(const platform::AutoValue& value);

} // namespace cadhost::ustn
