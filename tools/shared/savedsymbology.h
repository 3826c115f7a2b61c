#pragma once

#include "cadbridge/symbology/activestate.h"

// The CAD's active level, colour and text settings as a tool found them, made active again when
// the tool ends however it ends. Nothing is restored when the CAD did not tell them.
class SavedTextSymbology
{
public:
    SavedTextSymbology();
    ~SavedTextSymbology();
    SavedTextSymbology(const SavedTextSymbology&) = delete;
    SavedTextSymbology& operator=(const SavedTextSymbology&) = delete;

private:
    ActiveSymbology m_saved;
    bool m_read = false;
};
