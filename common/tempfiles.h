#pragma once

#include <QString>

// Register of temporary files in the settings file: "NewTmpFiles" are deleted when the run ends,
// "OldTmpFiles" at the next start. Each entry records the process that registered it, so that
// a second running instance does not delete the files of the first.

// Mode 0: delete at the end of this run; mode 1: delete at the next start.
void RegisterTempFile(const QString& fileName, int mode);
// Deletes the files of one section that belong to no other running instance; a file that
// cannot be deleted keeps its entry and is tried again next time.
void DeleteTempFiles(const QString& section);

// Start of the run: files left by earlier runs go. End of the run: this run's files go.
void InitTempFiles();
void FinalizeTempFiles();

// Names handed out by GetTempFileNameEx are held by an empty file until the run ends.
void KeepTempNameReservation(const QString& fileName);
