#pragma once

#include "cadhost/ustn/designmodel.h"

#include "platform/autoobject.h"

#include <QPointer>

namespace cadhost::ustn {

class UstnHost;

// "DesignFile": the file of a model (Name, FullName, Path, Levels, LineStyles,
// DefaultModelReference, RewriteLevels, Save, Close).
class DesignFileObject : public platform::AutoObject
{
public:
    DesignFileObject(UstnHost& host, std::shared_ptr<DesignModel> model);

private:
    Drawing& drawing() const;

    QPointer<UstnHost> m_host;
    std::weak_ptr<DesignModel> m_model;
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
    Drawing& drawing() const;

    QPointer<UstnHost> m_host;
    std::weak_ptr<DesignModel> m_model;
};

// "Level": Name, Number, Description, IsDisplayed, IsFrozen, IsLocked, ElementColor,
// ElementLineWeight, ElementLineStyle, IsDisplayedInView(view).
class LevelObject : public platform::AutoObject
{
public:
    LevelObject(UstnHost& host, std::shared_ptr<DesignModel> model, const QString& name);
    QString name() const { return m_name; }
    std::shared_ptr<DesignModel> model() const { return m_model.lock(); }

private:
    const Layer& layer() const;
    void change(const std::function<void(Layer&)>& change);

    QPointer<UstnHost> m_host;
    std::weak_ptr<DesignModel> m_model;
    QString m_name;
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
    Drawing& drawing() const;

    QPointer<UstnHost> m_host;
    std::weak_ptr<DesignModel> m_model;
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

// "View": Index, IsOpen, Redraw.
class ViewObject : public platform::AutoObject
{
public:
    explicit ViewObject(int index);
    int index() const { return m_index; }

private:
    int m_index;
};

// The level or line style an argument names: the object, or its name as text.
QString levelNameArgument(const platform::AutoValue& value);
QString lineStyleNameArgument(const platform::AutoValue& value);
// A view argument: a View object or its number.
int viewArgument(const platform::AutoValue& value);

} // namespace cadhost::ustn
