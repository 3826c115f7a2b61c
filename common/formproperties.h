#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

// A property of a form or control reached by the name a form designer gives it ("Caption",
// "Hint", "Items", "Lines", "Width" ...), mapped onto the Qt property or call that holds it.
// Names without an alias are looked up among the object's Qt properties, ignoring case.

// True for text-typed Qt properties.
bool IsStringProperty(const QMetaProperty& property);
// True for integer-typed Qt properties (enumerations are not integers here).
bool IsIntegerProperty(const QMetaProperty& property);

class FormProperty
{
public:
    enum class Kind { Text, Integer, Lines };

    // Nothing when the object has no writable property of that name and a known kind.
    static std::optional<FormProperty> find(QObject* object, const QString& name);

    Kind kind() const { return m_kind; }
    // The current value as text; lines are joined with "\n".
    QString text() const;
    void setText(const QString& text);
    void setInteger(int value);
    void setLines(const QStringList& lines);

private:
    using Getter = std::function<QVariant(QObject*)>;
    using Setter = std::function<void(QObject*, const QVariant&)>;

    FormProperty(QObject* object, Kind kind, Getter get, Setter set);

    QPointer<QObject> m_object;
    Kind m_kind;
    Getter m_get;
    Setter m_set;
};

// Line breaks as a Qt control shows them: "\r\n" and a lone "\r" become "\n".
QString QtLineBreaks(QString text);
