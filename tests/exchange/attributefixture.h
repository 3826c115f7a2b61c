#pragma once

#include "tests/support/sandbox.h"

#include <QString>

// The program's dictionaries loaded from the text for one test, freed after it. Lines are
// given with "|" for the tabs of the file.
class ScopedDictionaries
{
public:
    explicit ScopedDictionaries(const QString& lines);
    ~ScopedDictionaries();
    ScopedDictionaries(const ScopedDictionaries&) = delete;
    ScopedDictionaries& operator=(const ScopedDictionaries&) = delete;

private:
    Sandbox m_sandbox;
};

// The dictionaries of the attribute tests: an open list (material, with "other"), a list whose
// first code is "missing" (stan), a closed list (przebieg), nil reasons with descriptions
// (zrodlo) and "MAIN", which gives "numer" the other name "nr".
QString TestDictionaryLines();
