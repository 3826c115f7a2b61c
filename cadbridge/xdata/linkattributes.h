#pragma once

#include <QString>

// The link attributes of the map-exchange schemas: attributes whose value is the handle of
// another element. ";"-separated, with a leading and a trailing ";". Fixed lists.

// Written with owns="false".
extern const QString GmlLinkAttrNames;
// Written with owns="true".
extern const QString GmlOwnedLinkAttrNames;
