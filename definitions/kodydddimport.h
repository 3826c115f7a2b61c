#pragma once

#include "common/ovgridmodel.h"

class DefinitionTable;

// A pen width in hundredths of a millimetre as a line-weight number: 15 -> 0, 18 -> 1,
// 25 -> 2, 35 -> 3, 50 -> 4, 70 -> 5; an empty or any other width gives 0.
int WeightFromPenWidth(const QString& width);

// Fills the table from a "KODY.DDD" code list (an ini file, one section per object with its
// group "G", code "K", description "O" and elements "1", "2", ...): the groups become
// categories, the sections objects and their keys elements.
GridFileStatus ImportKodyDdd(DefinitionTable& table, const QString& fileName);
