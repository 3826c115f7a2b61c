#pragma once

#include <QString>

struct GmlNode;

// The attribute items of a read feature: each child element one parameter-string item.
// - name(attributes)=value, attributes as name='value' (name="value" when the value holds an
//   apostrophe), text and attribute values with ";" and "|" turned into "," as XmlToParamStr
//   turns them, a text over 4000 characters left empty;
// - name=(items) for an element with children;
// - a link attribute: name=the reference, without a leading "#";
// - idMaterialu: its short form "P.0.1901.0";
// - a repeat of the previous element (same name and attributes) joins its value after "|".
QString GmlNodeItem(const GmlNode& node);
// Appends the item of node to items, joining a repeat of the last element.
void AppendGmlItem(QString& items, QString& lastHead, const GmlNode& node);
