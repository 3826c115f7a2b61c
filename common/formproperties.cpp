/*
 * Gives controls a common way to be read and written by property name. FormProperty::find tries
 * the designer names first and the object's own Qt properties last, and packs the result into a
 * getter, a setter and a Kind. The text and set methods use the Kind to convert between single
 * texts and line lists before calling these functions. The object is held by a QPointer, so after
 * its destruction reading gives an empty text and writing does nothing.
 */
#include "common/formproperties.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <initializer_list>

namespace {

// Searches inherited properties too, since propertyCount includes the base classes. A read-only
// property is passed over as if it did not exist.
std::optional<QMetaProperty> writableProperty(const QObject* object, const QString& name)
{
    const QMetaObject* meta = object->metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.isWritable() &&
            QString::fromLatin1(property.name()).compare(name, Qt::CaseInsensitive) == 0)
            return property;
    }
    return std::nullopt;
}

QStringList splitLines(const QString& text)
{
    // A final line break ends the last line and does not start another: "a\nb\n" gives "a" and
    // "b", while "a\n\n" gives "a" and an empty line. An empty text gives no lines at all.
    QStringList lines = QtLineBreaks(text).split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// A tab page's caption is the tab's text, kept by the tab control.
QTabWidget* tabControlOf(QWidget* page, int* index)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so the tab control is the page's
    // grandparent, not its parent.
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (!tabs)
        return nullptr;
    *index = tabs->indexOf(page);
    // indexOf gives -1 for a widget that is not a page, and the caller then treats it as an
    // ordinary control.
    return *index >= 0 ? tabs : nullptr;
}

} // namespace

bool IsStringProperty(const QMetaProperty& property)
{
    // An enumeration is refused whatever type id it reports.
    if (property.isEnumType())
        return false;
    switch (property.metaType().id()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QChar: return true;
    default: return false;
    }
}

bool IsIntegerProperty(const QMetaProperty& property)
{
    if (property.isEnumType())
        return false;
    switch (property.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}

FormProperty::FormProperty(QObject* object, Kind kind, Getter get, Setter set)
    : m_object(object)
    , m_kind(kind)
    , m_get(std::move(get))
    , m_set(std::move(set))
{
}

std::optional<FormProperty> FormProperty::find(QObject* object, const QString& name)
{
    if (!object)
        return std::nullopt;
    // Builds the plain mapping for a Qt property. The QMetaProperty is copied into the getter and
    // setter, so they do not depend on this call's local variables.
    auto byQtName = [object](const QString& qtName) -> std::optional<FormProperty> {
        const auto property = writableProperty(object, qtName);
        if (!property)
            return std::nullopt;
        const QMetaProperty p = *property;
        const Getter get = [p](QObject* o) { return p.read(o); };
        if (IsStringProperty(p)) {
            // Text is given Qt line breaks on its way in, so callers may pass "\r\n".
            return FormProperty(object, Kind::Text, get, [p](QObject* o, const QVariant& v) {
                p.write(o, QtLineBreaks(v.toString()));
            });
        }
        const Setter set = [p](QObject* o, const QVariant& v) { p.write(o, v); };
        if (IsIntegerProperty(p))
            return FormProperty(object, Kind::Integer, get, set);
        if (p.metaType().id() == QMetaType::QStringList)
            return FormProperty(object, Kind::Lines, get, set);
        // Other types, such as bool, double and enumerations, have no Kind and count as not found.
        return std::nullopt;
    };
    // The order of the names is the order of preference; a name whose property has an unsupported
    // type is skipped like a missing one.
    auto firstOf = [&](std::initializer_list<const char*> qtNames) -> std::optional<FormProperty> {
        for (const char* qtName : qtNames) {
            if (auto found = byQtName(QString::fromLatin1(qtName)))
                return found;
        }
        return std::nullopt;
    };
    auto* widget = qobject_cast<QWidget*>(object);
    const auto is = [&name](const char* alias) {
        return name.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0;
    };

    // The tab page is tested first because its visible caption belongs to the tab control, not to
    // a property of the page.
    if (is("Caption")) {
        int index = -1;
        if (QTabWidget* tabs = widget ? tabControlOf(widget, &index) : nullptr) {
            return FormProperty(
                object, Kind::Text,
                [tabs, index](QObject*) { return QVariant(tabs->tabText(index)); },
                [tabs, index](QObject*, const QVariant& v) {
                    tabs->setTabText(index, QtLineBreaks(v.toString()));
                });
        }
        // A menu is a window of its own too, but its caption is the title in the menu bar.
        if (widget && widget->isWindow() && !qobject_cast<QMenu*>(widget))
            return byQtName(QStringLiteral("windowTitle"));
        // Every QWidget has a windowTitle, so it must come last: placed earlier it would be found
        // before the text of a label or button.
        return firstOf({"title", "text", "windowTitle"});
    }
    if (is("Hint"))
        return byQtName(QStringLiteral("toolTip"));
    // Line edits have "text", multi-line edits "plainText" and combo boxes "currentText".
    if (is("Text"))
        return firstOf({"text", "plainText", "currentText"});
    // The same property that "Text" reaches in a multi-line edit, but handled as a list of lines.
    if (is("Lines")) {
        const auto property = writableProperty(object, QStringLiteral("plainText"));
        if (!property)
            return std::nullopt;
        const QMetaProperty p = *property;
        return FormProperty(
            object, Kind::Lines,
            [p](QObject* o) { return QVariant(splitLines(p.read(o).toString())); },
            [p](QObject* o, const QVariant& v) { p.write(o, v.toStringList().join(u'\n')); });
    }
    if (is("Items")) {
        if (qobject_cast<QComboBox*>(object)) {
            return FormProperty(
                object, Kind::Lines,
                [](QObject* o) {
                    auto* combo = static_cast<QComboBox*>(o);
                    QStringList items;
                    for (int i = 0; i < combo->count(); ++i)
                        items << combo->itemText(i);
                    return QVariant(items);
                },
                [](QObject* o, const QVariant& v) {
                    auto* combo = static_cast<QComboBox*>(o);
                    // Clearing loses the selection, so its index is kept and set again if the new
                    // list is long enough. Index 3 with two new items is not restored; -1, no
                    // selection, always passes the test and is.
                    const int current = combo->currentIndex();
                    combo->clear();
                    combo->addItems(v.toStringList());
                    if (current < combo->count())
                        combo->setCurrentIndex(current);
                });
        }
        if (qobject_cast<QListWidget*>(object)) {
            return FormProperty(
                object, Kind::Lines,
                [](QObject* o) {
                    auto* list = static_cast<QListWidget*>(o);
                    QStringList items;
                    for (int i = 0; i < list->count(); ++i)
                        items << list->item(i)->text();
                    return QVariant(items);
                },
                [](QObject* o, const QVariant& v) {
                    auto* list = static_cast<QListWidget*>(o);
                    list->clear();
                    list->addItems(v.toStringList());
                });
        }
        return byQtName(QStringLiteral("items"));
    }
    // Qt's own width and height properties are read-only, so the general lookup below would not
    // find them for a widget.
    if (widget && (is("Left") || is("Top") || is("Width") || is("Height"))) {
        const QString which = name.toLower();
        return FormProperty(
            object, Kind::Integer,
            [which](QObject* o) {
                const QRect g = static_cast<QWidget*>(o)->geometry();
                return QVariant(which == u"left"    ? g.x()
                                : which == u"top"   ? g.y()
                                : which == u"width" ? g.width()
                                                    : g.height());
            },
            [which](QObject* o, const QVariant& v) {
                auto* w = static_cast<QWidget*>(o);
                // setText passes its text through here too: "120" becomes 120, and a text that is
                // no number becomes 0.
                const int n = v.toInt();
                // Each change keeps the other coordinate or dimension; the last branch is the
                // height.
                if (which == u"left")
                    w->move(n, w->y());
                else if (which == u"top")
                    w->move(w->x(), n);
                else if (which == u"width")
                    w->resize(n, w->height());
                else
                    w->resize(w->width(), n);
            });
    }
    return byQtName(name);
}

QString FormProperty::text() const
{
    if (!m_object)
        return QString();
    const QVariant value = m_get(m_object);
    return m_kind == Kind::Lines ? value.toStringList().join(u'\n') : value.toString();
}

void FormProperty::setText(const QString& text)
{
    // The QPointer turns null when the object is destroyed.
    if (!m_object)
        return;
    if (m_kind == Kind::Lines)
        m_set(m_object, splitLines(text));
    else
        m_set(m_object, text);
}

void FormProperty::setInteger(int value)
{
    // A Text setter converts the number itself, so 12 is written as "12".
    if (m_object)
        m_set(m_object, value);
}

void FormProperty::setLines(const QStringList& lines)
{
    // A property that is not a list gets the lines as one text: "a" and "b" arrive as "a\nb".
    if (m_object)
        m_set(m_object, m_kind == Kind::Lines ? QVariant(lines) : QVariant(lines.join(u'\n')));
}

QString QtLineBreaks(QString text)
{
    // The pairs must go first: replacing each "\r" beforehand would turn "\r\n" into two line
    // breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}
