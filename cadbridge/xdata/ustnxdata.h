#pragma once

#include "platform/autovalue.h"

#include <QString>
#include <QStringList>

// Extended data on MicroStation elements and on the active model, through the object model,
// with the design file's side file for the program's own data where the element refuses it.
// Raise nothing; 1 done, 0 failed.
int vkUstnSetXData(const platform::AutoValue& element, const QString& appName,
                   const QStringList& codes, const QStringList& values, const QString& text);
int vkUstnGetXData(const platform::AutoValue& element, const QString& appName, QString& text);
int vkUstnDeleteXData(const platform::AutoValue& element, const QString& appName);
