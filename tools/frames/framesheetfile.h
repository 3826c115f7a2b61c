#pragma once

#include <QString>

#include <optional>

// The drawing file of one sheet in the frame generator's mode of a file per sheet.

struct FrameSheetFileName
{
    std::optional<QString> path; // in the work folder; nothing when the name is refused
    QString refusal;             // in Polish, why the name was refused
};

// The sheet's file: the table's file name, or else the designation or the name, or else
// "arkusz" and the row number; with the seed file's extension (".dgn" for MicroStation and
// ".dwg" for the AutoCAD family when the seed has none) unless the name already ends in it.
// The file stays inside the work folder: a name with a drive, a leading separator or a ".."
// part is refused.
FrameSheetFileName FrameSheetFile(const QString& workFolder, const QString& fileCell,
                                  const QString& designationOrName, int row,
                                  const QString& seedText, int cadKind);

// The sheet file made afresh from the seed: the copy is written beside the target and takes
// its place only when complete, so a failed copy keeps the old file. A target that is the seed
// itself is refused. Empty on success, else the Polish reason.
QString ReplaceSheetFileFromSeed(const QString& seed, const QString& target);
