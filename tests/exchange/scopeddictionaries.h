#pragma once

#include "tests/support/sandbox.h"

#include <QString>

// The program's dictionaries loaded from the text for one test, freed after it. Lines are
// given with "|" or tabs for the tabs of the file.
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
