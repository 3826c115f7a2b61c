#pragma once

#include <QString>

// Starting other programs; every start goes through the platform's process launcher.

// Opens the file with its default action: a program is started with the parameters, a document
// or an address is opened with the program the desktop has for it. Above 32 is success; 2 when
// the file does not exist, 31 when nothing could open it.
int RunProgram(const QString& file, const QString& parameters, const QString& folder,
               int showCommand);
// The user's message when RunProgram gave Result for the document, folder or address: why
// nothing opened it (it is missing, or the desktop's opener "xdg-open" could not be started).
QString OpenFailureMessage(const QString& target, int result);
// Opens the file's folder in the file manager; false when the file does not exist.
bool ShowInExplorer(const QString& fileName);

bool IsWow64(QString& message);
void SleepMs(int milliseconds);

inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;
