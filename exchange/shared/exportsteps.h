#pragma once

#include <QString>

#include <memory>

class CmEntities;
class ExchangeHost;

// Steps the exports of the whole drawing share.

// The drawing read for an export: every element, without the attribute refresh (restored after
// the read). Null when the drawing gave nothing.
std::unique_ptr<CmEntities> ReadDrawingForExport();

// The file an export writes, asked with the save dialog (an existing file is confirmed); empty
// when the person cancels.
QString AskExportFileName(const QString& filter, const QString& defaultExt);

// The end of an export on the CAD's prompt line under the export's name, and on the main
// window's status line where the person would not see it there: V7 shows no prompt of the
// program's, and CONNECT's prompt line does not keep it. The status line, narrow as the window,
// takes the text alone.
void ShowExportEnd(ExchangeHost& host, const QString& command, const QString& text);
