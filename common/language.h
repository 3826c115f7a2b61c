#pragma once

#include <QMetaProperty>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

// Translation of user texts from a language file (an ini file). Section "Translations" holds one
// key per property path "Form.Component.Property" with its text; section "Messages" one key per
// message. In the texts "#13" stands for a carriage return and "#10" for a line feed. Without a
// language file every message is its built-in Polish text and Translate changes nothing.
class TLanguage : public QObject
{
public:
    // sender, the object being changed, the property name, its current text, the new text
    using TranslateEvent =
        std::function<void(TLanguage*, QObject*, const QString&, const QString&, QString&)>;
    using NotifyEvent = std::function<void(TLanguage*)>;

    explicit TLanguage(QObject* owner = nullptr);

    QString LanguageFile;
    // Property paths that Translate sets; replaced by the file's keys when UseProperties is off.
    QStringList Properties;
    bool UseProperties = false;
    // A message key missing from an existing language file is added with its default text.
    bool CreateEmptyMessagesKeys = false;

    NotifyEvent OnBeforeTranslation;
    NotifyEvent OnAfterTranslation;
    TranslateEvent OnTranslate;

    // Splits the values of list properties (items, lines); an empty or blank text stores ",".
    QString separator() const { return m_separator; }
    void setSeparator(const QString& separator);

    // Sets every property path to its text from the language file; missing forms, components,
    // properties and texts are skipped, so are texts that do not fit the property.
    void Translate();
    // The message text of the language file, or the default when the file has none.
    QString TranslateUserMessage2(const QString& messageKey, const QString& defaultMessage);

    static bool StringProperty(const QMetaProperty& property);
    static bool IntegerProperty(const QMetaProperty& property);

private:
    void translatePath(const QString& path, const QString& value);

    QString m_separator = QStringLiteral(",");
};

// The program's translation component: no language file, separator ";", the properties come
// from the file. Created on first use.
TLanguage& GlobalLanguage();

// The text of every user message: the global component's text for the key, the default when
// it has none, "???" when that is empty too.
// LangMsg("WaitFrmMsg1", "Czekam na odpowiedź programu CAD...")
QString LangMsg(const QString& messageKey, const QString& defaultMessage);
