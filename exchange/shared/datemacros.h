#pragma once

#include <QDateTime>
#include <QString>

// The date macros of attribute templates and values: "$gmldatetime" becomes the date and time
// "yyyy-mm-ddThh:mm:ss", "$datapom" and "$gmldate" the date "yyyy-mm-dd", at `now`.
void ExpandDateMacros(QString& s, const QDateTime& now);
// At the present moment, which is read only when the text holds a macro (reading it costs a
// look at the time zone).
void ExpandDateMacros(QString& s);
