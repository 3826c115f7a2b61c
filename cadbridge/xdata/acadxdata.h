#pragma once

#include "platform/autovalue.h"

#include <QString>
#include <QStringList>

// Extended data on AutoCAD- and IntelliCAD-family entities and on the document, through
// automation, with AutoLISP where automation does not take an entity's data. Raise nothing;
// 1 done, 0 failed.
int vkAcadSetXData(const platform::AutoValue& element, const QString& appName,
                   const QStringList& codes, const QStringList& values);
int vkAcadGetXData(const platform::AutoValue& element, const QString& appName, QString& text);
int vkAcadDeleteXData(const platform::AutoValue& element, const QString& appName);

// The AutoLISP program that gives the entity of the handle the items as the application's data
// (no items: removes the application's data); other applications' data stays.
QString vkXDataLisp(const QString& handle, const QString& appName, const QStringList& codes,
                    const QStringList& values);
