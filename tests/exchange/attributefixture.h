#pragma once

#include "tests/exchange/scopeddictionaries.h"

#include <QString>

// The dictionaries of the attribute tests: an open list (material, with "other"), a list whose
// first code is "missing" (stan), a closed list (przebieg), nil reasons with descriptions
// (zrodlo) and "MAIN", which gives "numer" the other name "nr".
QString TestDictionaryLines();
