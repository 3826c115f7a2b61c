#pragma once

#include "common/ovgridmodel.h"

class DefinitionTable;

// The program's own definitions file (".csv" or ".grd"): the grid's CSV form with the format
// codes in the header line, the column widths in the second line where the working row would
// stand, then the root row and the definitions.

// Replaces the table by the file. A second line that holds no widths (the root row standing
// there) is kept as a row, so a file without its widths line loses nothing. Afterwards the
// working row is empty with the id "_last_attr". A file without the columns "id" and
// "obiekt nadrzędny" or without the root row "_default_attr" is refused and the table stays as
// it was; a file read with fields left out has a status with a message all the same.
GridFileStatus LoadDefinitionsCsv(DefinitionTable& table, const QString& fileName);
// Writes the table with the widths in the second line; the file is replaced at once or left as
// it was. The working row is empty with the id "_last_attr" afterwards.
GridFileStatus SaveDefinitionsCsv(DefinitionTable& table, const QString& fileName);
