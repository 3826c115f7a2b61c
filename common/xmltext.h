#pragma once

#include <QString>

// Small XML texts: escaping for attribute values and element text, and the conversion of an
// XML fragment into a parameter string.

// '"', "&", "<" and ">" as entities; the apostrophe and everything else are copied.
QString XmlEscape(const QString& s);
// The reference a character is written as: one of those four entities; in an attribute value
// also tab, line feed and carriage return, so that they read back as themselves. Null for a
// character written as it is.
const char* XmlReferenceFor(char16_t c, bool inAttribute);

// Decodes "&amp;", "&lt;", "&gt;", "&quot;", "&nbsp;" (a blank) and numeric references
// ("&#65;", "&#x41;"). Anything else, an invalid reference included, stays as it stands.
QString XmlUnescape(const QString& s);

// An element's unescaped text as a value of a parameter string: ";" and "|" turned into ",".
QString XmlTextToParamValue(const QString& text);

// Each element becomes name(attributes)=value, the attributes verbatim without the "xmlns:"
// ones and no parentheses when there are none; child elements give name=(child;child...), text
// is unescaped with ";" and "|" turned into ","; siblings are joined by ";". So
// <a x="1"><b>v;w</b><c/></a> becomes a(x="1")=(b=v,w;c=). Line breaks, tabs between tags and
// blanks that only indent are dropped. The first closing tag of a name ends the element.
QString XmlToParamStr(const QString& xml);
