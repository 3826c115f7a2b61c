#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// Files and folders.

// Adds the entries matching Mask ("folder/*.cfg", either separator, case ignored), "." and ".."
// left out. Modes 0-2 take entries of every kind (hidden ones and folders too), modes 3 and 4 only
// normal entries and folders; modes 2 and 4 add full paths, 1 and 3 names, 0 names without extension.
void ListFiles(const QString& mask, QStringList& strings, int mode);

// Rewrites the file with the text (code page 1250), replacing it atomically; false on any error.
bool SaveTextToFile(const QString& text, const QString& fileName);
// Adds the text (code page 1250) after the file's content: the whole file is written anew and
// replaced atomically, a missing one made. False on any error, the file then left as it was.
bool AppendTextToFile(const QString& text, const QString& fileName);

// The temporary folder with a trailing separator.
QString GetTempDir();
// A base name in the temporary folder, unique also within one second and among running
// instances: the date and time digits and a random number. The bare name is held by an empty
// file until the run ends; callers append the extension of their own file.
QString GetTempFileNameEx();

// Copies, overwriting; true when the target exists afterwards.
bool FileCopy(const QString& source, const QString& target);
// Local times of the file; false when it cannot be read.
bool GetFileTimes(const QString& fileName, QDateTime& created, QDateTime& accessed,
                  QDateTime& written);
// This file system has no short names: the path itself.
QString GetShortPath(const QString& path);

// The folder picker; Folder is empty when the user cancels.
void BrowseForFolder(const QString& title, const QString& initialFolder, bool allowNewFolder,
                     QString& folder);
