#pragma once

#include <QString>

// The start and end of the common library's units, in their order: the settings file fixes the
// program path, the debug log opens, temporary files of earlier runs are deleted. The end runs
// in reverse. One object lives for the whole run.
class CommonUnits
{
public:
    explicit CommonUnits(const QString& programPath);
    ~CommonUnits();
    CommonUnits(const CommonUnits&) = delete;
    CommonUnits& operator=(const CommonUnits&) = delete;
};
