/*
 * Puts texts from an ini file into the properties of live objects and into user messages.
 * Translate walks the property paths; for each one translatePath finds the form, the component
 * below it and the property, then stores the text in the way the property's kind asks for.
 * Messages go another way: LangMsg asks the one global TLanguage, which falls back on the default
 * text. Both ways take the file's path from LanguageFile at each call, so it must be set before
 * them.
 */
#include "common/language.h"

#include "common/formproperties.h"
#include "platform/profilefile.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

#include <memory>

namespace {

const QString kTranslations = QStringLiteral("Translations");
const QString kMessages = QStringLiteral("Messages");
// Tells a missing key from an empty one.
const QString kMissing = QStringLiteral("!@#@!@#@");

QString decodeBreaks(QString text)
{
    text.replace(QLatin1String("#13"), QLatin1String("\r"));
    text.replace(QLatin1String("#10"), QLatin1String("\n"));
    return text;
}

// An ini value holds one line: breaks go into the file in their written form.
QString encodeBreaks(QString text)
{
    text.replace(QLatin1String("\r"), QLatin1String("#13"));
    text.replace(QLatin1String("\n"), QLatin1String("#10"));
    return text;
}

bool sameName(const QObject* object, const QString& name)
{
    return object->objectName().compare(name, Qt::CaseInsensitive) == 0;
}

// Forms are the application's top-level windows and the objects it owns.
QObject* findForm(const QString& name)
{
    // Windows are looked through first, so a window wins over an object of the same name that the
    // application owns.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (sameName(window, name))
            return window;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) {
        for (QObject* child : app->children()) {
            if (sameName(child, name))
                return child;
        }
    }
    return nullptr;
}

// A form owns every component on it, however deep the widgets nest: the nearest one wins.
QObject* findOwned(QObject* owner, const QString& name)
{
    QObjectList level = owner->children();
    while (!level.isEmpty()) {
        QObjectList next;
        for (QObject* child : level) {
            if (sameName(child, name))
                return child;
            // Gathered for the next round, so a deeper object is compared only after this whole
            // level gave no match.
            next += child->children();
        }
        level = next;
    }
    return nullptr;
}

// Items are trimmed and one empty item at the end is dropped, so a closing separator adds none:
// with ";" the text "a; b;" gives "a" and "b". Empty items in between stay and keep the positions
// of the others.
QStringList splitItems(const QString& text, const QString& separator)
{
    QStringList items = text.split(separator);
    for (QString& item : items)
        item = item.trimmed();
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

} // namespace

TLanguage::TLanguage(QObject* owner)
    : QObject(owner)
{
}

void TLanguage::setSeparator(const QString& separator)
{
    m_separator = separator.trimmed().isEmpty() ? QStringLiteral(",") : separator;
}

void TLanguage::Translate()
{
    // Runs before LanguageFile is read below, so the handler can still choose the file or fill
    // Properties.
    if (OnBeforeTranslation)
        OnBeforeTranslation(this);
    const platform::ProfileFile file(LanguageFile);
    if (!UseProperties)
        Properties = LanguageFile.isEmpty() ? QStringList() : file.readSection(kTranslations);
    for (const QString& path : std::as_const(Properties)) {
        if (path.trimmed().isEmpty())
            continue;
        QString value =
            LanguageFile.isEmpty() ? QString() : file.readString(kTranslations, path, QString());
        value.replace(QLatin1String("#13"), QLatin1String("\r"));
        translatePath(path, value);
    }
    if (OnAfterTranslation)
        OnAfterTranslation(this);
}

void TLanguage::translatePath(const QString& path, const QString& value)
{
    // "Form1.Label1.Caption" looks up Form1 among the forms, then Label1 below it, and leaves
    // Caption as the property. A path of one segment skips the loop and names a property of the
    // application object itself.
    const QStringList segments = path.trimmed().split(u'.');
    QObject* component = QCoreApplication::instance();
    for (qsizetype i = 0; i + 1 < segments.size() && component; ++i) {
        const QString name = segments[i].trimmed();
        component = i == 0 ? findForm(name) : findOwned(component, name);
    }
    // An empty text counts as untranslated, so it never clears what the property shows.
    if (!component || value.isEmpty())
        return;
    const QString propertyName = segments.last().trimmed();
    std::optional<FormProperty> property = FormProperty::find(component, propertyName);
    QString text = value;
    // The handler gets the text by reference and may change it before it is stored. It is called
    // for an unknown property too, with an empty current text.
    if (OnTranslate)
        OnTranslate(this, component, propertyName, property ? property->text() : QString(), text);
    if (!property)
        return;
    switch (property->kind()) {
    case FormProperty::Kind::Text: property->setText(text); break;
    case FormProperty::Kind::Integer: {
        bool ok = false;
        // A text that is not wholly a number, such as "12px", leaves the property as it was.
        const int number = text.trimmed().toInt(&ok);
        if (ok)
            property->setInteger(number);
        break;
    }
    case FormProperty::Kind::Lines: {
        const QStringList items = splitItems(text, m_separator);
        if (items.size() == 1)
            property->setText(text);
        else
            property->setLines(items);
        break;
    }
    }
}

QString TLanguage::TranslateUserMessage2(const QString& messageKey, const QString& defaultMessage)
{
    QString text = kMissing;
    if (!LanguageFile.isEmpty()) {
        platform::ProfileFile file(LanguageFile);
        text = file.readString(kMessages, messageKey, kMissing);
        // Only a file that already exists gets the key, so a wrong path creates no file. A key
        // that is there but empty is left alone, since it does not read as kMissing.
        if (text == kMissing && CreateEmptyMessagesKeys && QFileInfo(LanguageFile).isFile())
            file.writeString(kMessages, messageKey, encodeBreaks(defaultMessage));
    }
    if (text == kMissing || text.isEmpty())
        text = defaultMessage;
    // The default passes through here too, so a written "#13" or "#10" in it also becomes a break.
    return decodeBreaks(text);
}

bool TLanguage::StringProperty(const QMetaProperty& property)
{
    return IsStringProperty(property);
}

bool TLanguage::IntegerProperty(const QMetaProperty& property)
{
    return IsIntegerProperty(property);
}

TLanguage& GlobalLanguage()
{
    // Built once, at the first call, so the separator set here holds until a caller changes it.
    static const std::unique_ptr<TLanguage> language = [] {
        auto created = std::make_unique<TLanguage>();
        created->setSeparator(QStringLiteral(";"));
        return created;
    }();
    return *language;
}

QString LangMsg(const QString& messageKey, const QString& defaultMessage)
{
    const QString text = GlobalLanguage().TranslateUserMessage2(messageKey, defaultMessage);
    return text.isEmpty() ? QStringLiteral("???") : text;
}
