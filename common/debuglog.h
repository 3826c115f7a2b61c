#pragma once

#include <QString>

// The optional debug log beside the settings file, switched on by key "log" of section "DEBUG".

// Reads the switch, starts the log file and writes the start lines; once per run.
void InitDebugLog();
void FinalizeDebugLog();

bool DebugLogOn();
QString DebugLogFileName();

// Appends "<date> <time> <text>"; every error is swallowed.
void DebugLog(const QString& text);
