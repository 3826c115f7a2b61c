/*
 * Passes each question to the current DialogService and turns its optional answer into a bool or a
 * text. The single-text boxes both go through OvInputQuery and differ in what they return on
 * cancel.
 */
#include "common/inputquery.h"

#include "common/dialogservice.h"

void ShowInfoBox(const QString& caption, const QString& text)
{
    DialogService::current().showInfoBox({caption, text});
}

bool OvInputQuery(const QString& caption, const QString& prompt, QString& value)
{
    const std::optional<QString> answer =
        DialogService::current().inputQuery({caption, prompt, value});
    // No answer means cancelled, and the caller's value stays as it was.
    if (!answer)
        return false;
    value = *answer;
    return true;
}

QString OvInputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    // An OK with an emptied edit gives the same result as a cancel.
    return OvInputQuery(caption, prompt, value) ? value : QString();
}

QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    QString value = defaultValue;
    return OvInputQuery(caption, prompt, value) ? value : defaultValue;
}

bool OvInputQueryFields(const QString& caption, const QStringList& prompts, QStringList& values)
{
    const std::optional<QStringList> answer =
        DialogService::current().inputQueryFields({caption, prompts, values});
    if (!answer)
        return false;
    values = *answer;
    return true;
}
