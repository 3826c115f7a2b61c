#pragma once

#include <QString>

// Path texts. The program's configurations hold Windows paths ("\", a drive, any case); the
// routines here accept both separators, and LocalPath turns such a path into one of this machine.

// The part after the last separator, without the text from its last "." on.
QString FileNameNoExt(const QString& path);
// Folder (with its separator) + FileNameNoExt.
QString PathNoExt(const QString& path);
// Every doubled "\" becomes one, repeatedly; a leading "\\" (network path) is kept.
QString RemoveDoubleBackslashes(const QString& path);

QString ExtractFilePath(const QString& path); // folder with its trailing separator
QString ExtractFileName(const QString& path);
QString ExtractFileExt(const QString& path);  // with the ".", empty when none
QString ChangeFileExt(const QString& path, const QString& extension);
QString IncludeTrailingPathDelimiter(const QString& path);
QString ExcludeTrailingPathDelimiter(const QString& path);

// A configuration path as a path of this machine: "\" becomes "/", doubled separators collapse,
// a drive letter is dropped, a relative path is taken from `baseFolder`, and each existing part
// is matched without regard to case ("C:\CFG\Mapa.CFG" finds "/…/cfg/mapa.cfg").
QString LocalPath(const QString& path, const QString& baseFolder = QString());
