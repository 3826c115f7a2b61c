#pragma once

#include "common/ovgridmodel.h"

class DefinitionTable;
class DefinitionTableSource;

// Fills the table from a database of categories and objects: a row per category, an object row
// per object number and an element row per object record. Fails with "Nie można odczytać
// tabeli" (nothing imported) when the database or its tables cannot be opened.
GridFileStatus ImportMdbDefinitions(DefinitionTable& table, DefinitionTableSource& source);

// "BudynekMieszkalny_A" -> "Budynek mieszkalny-a": a blank before every capital after the
// first letter, the letters after the first in lower case, "_" as "-".
QString WordsFromCapitals(const QString& text);
