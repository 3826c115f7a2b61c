#pragma once

#include <QString>
#include <QStringView>

// Names of elements and attributes that every XML reader a GML file meets takes: Qt's, GDAL's
// (expat) and libxml2 (xmllint). Letters, "_" and then also digits, "-" and "." of ASCII, and
// beyond it the letters, digits and marks of XML 1.0 up to its fourth edition; nothing else,
// even where a later edition would allow it.

bool IsXmlNcName(QStringView name);
// An NCName, or two joined by one ":".
bool IsXmlQName(QStringView name);

// The first name of an attribute template (items, nested structures and slot defaults that are
// structures) that would not be written as such a name, with the default namespace in front as
// the writer puts it; empty when every one is.
QString FirstNonXmlTemplateName(const QString& childs, const QString& defaultNs);
