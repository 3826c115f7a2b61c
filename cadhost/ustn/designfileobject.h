#pragma once

#include "cadhost/ustn/objectvalues.h"

#include "platform/autoobject.h"

namespace cadhost::ustn {

class UstnHost;

// "DesignFile": the file of a model (Name, FullName, Path, Levels, LineStyles,
// DefaultModelReference, RewriteLevels, Save, Close).
class DesignFileObject : public platform::AutoObject
{
public:
    DesignFileObject(UstnHost& host, std::shared_ptr<DesignModel> model);

private:
    ModelBinding m_binding;
};

// "Levels" (1-based): Count, Item, Find, Add. A level is a layer of the drawing.
class LevelsObject : public platform::AutoCollection
{
public:
    LevelsObject(UstnHost& host, std::shared_ptr<DesignModel> model);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;
    platform::AutoValue itemNamed(const QString& name) const override;

private:
    ModelBinding m_binding;
};

// "Level": Name, Number, IsDisplayed, IsFrozen, IsLocked, ElementColor,
// ElementLineWeight, ElementLineStyle, IsDisplayedInView(view).
class LevelObject : public platform::AutoObject
{
public:
    LevelObject(UstnHost& host, std::shared_ptr<DesignModel> model, const QString& name);
    QString name() const { return layer().name; }

private:
    const Layer& layer() const;
    void change(const std::function<void(Layer&)>& change);

    ModelBinding m_binding;
    QString m_name;     // as it was found, for the message when it is gone
    Handle m_handle = 0; // the level stays this object's through a rename
};

// "LineStyles" (1-based): Count, Item, Find.
class LineStylesObject : public platform::AutoCollection
{
public:
    LineStylesObject(UstnHost& host, std::shared_ptr<DesignModel> model);
    int count() const override;

protected:
    platform::AutoValue itemAt(int index) const override;
    platform::AutoValue itemNamed(const QString& name) const override;

private:
    ModelBinding m_binding;
};

// "LineStyle": Name, Number (0..7 for the standard styles, -1 for named ones).
class LineStyleObject : public platform::AutoObject
{
public:
    explicit LineStyleObject(const QString& name);
    QString name() const { return m_name; }

private:
    QString m_name;
};

// "View": Index, IsOpen, DisplaysConstructions, Redraw.
class ViewObject : public platform::AutoObject
{
public:
    ViewObject(UstnHost& host, int index);
    int index() const { return m_index; }

private:
    QPointer<UstnHost> m_host;
    int m_index;
};

// The level or line style an argument names: the object, or its name as text.
QString levelNameArgument(const platform::AutoValue& value);
QString lineStyleNameArgument(const platform::AutoValue& value);
// A view argument: a View object or its number.
int viewArgument(const platform::AutoValue& value);

} // namespace cadhost::ustn
