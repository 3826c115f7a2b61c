#pragma once

#include "platform/autovalue.h"

#include <QString>

// The program's attribute texts as extended data of an application on drawing elements:
// MicroStation V8 and later (kind 2) and the AutoCAD and IntelliCAD families (kinds 12, 21),
// through automation. An empty element means the drawing as a whole (MicroStation's active
// model, the AutoCAD-family document). These work on the caller's link with an element of that
// link (vkElementFromHandle) and never raise. Data of other applications stays untouched.

// Stores the text as the application's data, replacing what it had. An empty text removes the
// data (vkDeleteXData). A text that cannot be kept as it stands is refused: a line break, which
// the items cannot carry, or more than the CAD keeps. Where MicroStation refuses the data on the
// element, the program's own text goes into the design file's side file. 1 stored, 0 not
// (other kinds, no automation, refused).
int vkSetXData(const platform::AutoValue& element, const QString& appName, const QString& text);

// The application's text: the values of its items joined; "MSG40" data as key=value pairs. A
// side-file record of the element, written when the element refused the data, wins over the
// element's own data. 1 read (the text may be empty: no data), 0 failed; with other kinds or
// without automation the text stays as it was.
int vkGetXData(const platform::AutoValue& element, const QString& appName, QString& text);

// Removes the application's data from the element (and its side-file record). 1 when the
// element holds none afterwards, also when it had none; 0 failed or not possible.
int vkDeleteXData(const platform::AutoValue& element, const QString& appName);
