#pragma once

#include <QString>

struct GmlNode;

// The attribute items of a read feature: each child element one parameter-string item.
// - name(attributes)=value, attributes as name='value', the text's separators kept as
//   characters of their own (ProtectParamValue), a text over 4000 characters left empty;
// - name=(items) for an element with children;
// - a link attribute: name=the reference, without a leading "#";
// - idMaterialu: its short form "P.0.1901.0";
// - a repeat of the previous element (same name and attributes) joins its value after "|".
QString GmlNodeItem(const GmlNode& node);
// Appends the item of node to items, joining a repeat of the last element.
void AppendGmlItem(QString& items, QString& lastHead, const GmlNode& node);
