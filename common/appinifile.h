#pragma once

#include "platform/profilefile.h"

#include <QString>

// The program's settings file.

// The full file name of the running program; set once at start-up unless already set.
void SetProgramPath(const QString& path);
QString ProgramPath();

// The settings file: the program's path with ".ini" when that file exists, else the program's
// name with ".ini" in "Ovra" under the local application data (the folder is created).
QString GetAppIniFileName();

// The shared settings object: OpenAppIni creates it and answers true only when this call did,
// in which case the caller closes it with CloseAppIni.
bool OpenAppIni();
void CloseAppIni();
platform::ProfileFile* AppIni();

// One key of the settings file; an empty section means "Other".
QString AppIniReadString(const QString& section, const QString& key, const QString& defaultValue);
void AppIniWriteString(const QString& section, const QString& key, const QString& value);
bool AppIniReadBool(const QString& section, const QString& key, bool defaultValue);
void AppIniWriteBool(const QString& section, const QString& key, bool value);
int AppIniReadInteger(const QString& section, const QString& key, int defaultValue);
void AppIniWriteInteger(const QString& section, const QString& key, int value);
void AppIniDeleteKey(const QString& section, const QString& key);
