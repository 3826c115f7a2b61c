/*
 * Sets the program path unless one is already set, then starts the log and temporary files; the
 * destructor undoes this backwards.
 */
#include "common/commonunits.h"

#include "common/appinifile.h"
#include "common/debuglog.h"
#include "common/tempfiles.h"

CommonUnits::CommonUnits(const QString& programPath)
{
    if (ProgramPath().isEmpty())
        SetProgramPath(programPath);
    InitDebugLog();
    InitTempFiles();
}

CommonUnits::~CommonUnits()
{
    FinalizeTempFiles();
    FinalizeDebugLog();
    CloseAppIni();
    SetProgramPath(QString());
}
