#pragma once

#include <QString>

// Material identifiers of the base-map schemas: four parts joined by ".", the kind "C", "W" or
// "P", a number that is not empty, a year from 1901 to 2998 and a whole number of 0 or more,
// as in "P.0.1901.0". Several are joined by "|".

// One identifier as written, or a group already written out (beginning with "(").
bool IsIdMaterialuItem(const QString& item);

// Each valid identifier of the "|" list as its group
// "(bt:BT_IdMaterialu=(bt:pierwszyCzlon=P;bt:drugiCzlon=0;bt:trzeciCzlon=1901;bt:czwartyCzlon=0))",
// the groups joined by "|"; invalid ones are dropped. A text beginning with "(" is returned as
// it stands.
QString FormatIdMaterialu(const QString& text);
