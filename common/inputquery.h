#pragma once

#include <QString>
#include <QStringList>

// The program's small modal boxes, asked through the dialog service.

// A message with a single OK button.
void ShowInfoBox(const QString& caption, const QString& text);
// Shows Value in the edit; on OK the edited text is stored back and the result is true.
bool OvInputQuery(const QString& caption, const QString& prompt, QString& value);
// The standard query with several fields: the edits show Values; on OK the edited texts are
// stored back and the result is true.
bool OvInputQueryFields(const QString& caption, const QStringList& prompts, QStringList& values);
// The edited text on OK, an empty text on Cancel (also when a default was given).
QString OvInputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
// The standard input box: the edited text on OK, the default text on Cancel.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
