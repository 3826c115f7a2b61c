#pragma once

#include <QString>

class GmlXmlWriter;

// Filled attribute templates as XML: one element per item of a parameter string.
// - "name=value" an element with the text; without a prefix the default namespace goes first;
// - "name(attributes)=value" the attributes (name='value' or name="value") on the element;
// - "name=(items)" a complex element of the items;
// - "a|b" the element once per value (split outside parentheses);
// - values of link attributes become xlink references (owns "true" for owned objects); in
//   model version 1 a "#" goes before the reference; in version 2 and later idMaterialu values
//   become their structure.
// Items without "=" (such as "$geom") are left out; a name that is no XML name is refused by the
// writer, which keeps the refusal; a structure nested deeper than the writer follows is written
// as text.
void WriteParamTree(GmlXmlWriter& xml, const QString& params, const QString& defaultNs,
                    int btVersion);

// The part of a filled template before its item "$geom" and the part after it; all of it is
// before when there is no such item.
QString ParamsBeforeGeometry(const QString& attrs);
QString ParamsAfterGeometry(const QString& attrs);

// A value taken from a drawing text into a parameter string stays one value: its separators
// and parentheses are kept as characters of their own, which the writer turns back.
QString ProtectParamValue(const QString& value);
QString UnprotectParamValue(const QString& value);

// The XML attributes of a name's parenthesised part, as pairs; what is no name='value' (or
// name="value", or name=value up to a blank) is left out.
QList<QPair<QString, QString>> ParseXmlAttributes(const QString& text);
