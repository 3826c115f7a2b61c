#pragma once

#include <QString>

#include <memory>

class CmEntities;

// Steps the exports of the whole drawing share.

// The drawing read for an export: every element, without the attribute refresh (restored after
// the read). Null when the drawing gave nothing.
std::unique_ptr<CmEntities> ReadDrawingForExport();

// The file an export writes, asked with the save dialog (an existing file is confirmed); empty
// when the person cancels.
QString AskExportFileName(const QString& filter, const QString& defaultExt);
