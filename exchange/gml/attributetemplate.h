#pragma once

#include <QString>

class CmEntity;
class GmlContext;
struct GmlRule;

// A rule's attribute template filled for an element (or, without one, with the template's
// defaults): identifiers, the technical operation, dates, the supporting object's kind, and
// every "$attr(" and "$attm(" slot from the element's attributes, their dictionary codes, nil
// reasons and removals. Each slot is filled once: a value that itself reads like a slot stays
// as it is. Values taken from drawing texts are kept as one value (ProtectParamValue).
QString FillAttributeTemplate(GmlContext& context, const CmEntity* entity, const GmlRule& rule);

// The attribute by its name, or by the name's counterpart in the dictionary "MAIN", as its code
// in the attribute's dictionary.
QString GetDictAttr(const QString& attrs, const QString& name);
