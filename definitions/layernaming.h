#pragma once

#include <QString>

class DefinitionTable;
class DefinitionOptions;

// Layer names from the configuration's naming scheme, and the same macros for the captions of
// the element history. Macros: "$KTG", "$OBJ" (the raw "opis" of the category and object
// rows of the selection path), "$ELM" ("opis" of the working row), "$eit[2]", "$eit[3]" (ids
// of the object and element rows), "$IKTG" (id of the category row), "$WAR" and "$KOD"
// ("warstwa" and "kod" of the working row), "$(title)" (any column of the working row).
// With "$KTG" or "$OBJ" the working row is rebuilt afterwards from the selected definition.
QString ExpandNameScheme(DefinitionTable& table, const QString& scheme);

// The layer or level name of the active definition for the connected CAD (vkCadKind): the
// layer scheme expanded, cut before a " (" or "(" that is not at its start, cleaned of the
// characters the CAD refuses ("_" in the AutoCAD family, blanks in MicroStation, trimmed
// there), spaces and Polish letters removed as the options ask. Empty when only blanks remain.
QString MakeLayerName(DefinitionTable& table, const DefinitionOptions& options);

// The layer or level name the activation of the active definition makes active in the
// connected CAD: the scheme's name with "Twórz warstwy wg schematu:" on (MicroStation V8 and
// the other CADs), else "nazwa warstwy", or "warstwa" when that is empty; MicroStation below V8
// only knows "warstwa". An element the program drew lies on it.
QString DefinitionLayerName(DefinitionTable& table, const DefinitionOptions& options,
                            bool createLayers);
