#pragma once

#include <QString>

// The attributes an attribute template fixes, as the attribute list of a template alone locks
// them: items whose value is no "$attr(" or "$attm(" slot keep that value, and a slot whose
// default is a structure in parentheses is fixed to it (except for the persons "przedstawiciel"
// and "wladajacy", which have an editor of their own). Items the attribute list never shows
// ("$supsprop", identifiers, life cycle, KOD, geometry helpers) are left out. The result is
// name "=" value per item joined by ";", in template order.
QString FixedTemplateAttributes(const QString& spec);
