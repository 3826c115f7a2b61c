/*
 * Takes the folder from the active file's path, and falls back to the documents folder when that
 * path is empty or its folder is no existing directory.
 */
#include "exchange/shared/startfolder.h"

#include "cadbridge/symbology/activestate.h"
#include "common/paths.h"
#include "platform/specialfolders.h"

#include <QDir>
#include <QFileInfo>

QString ExchangeStartFolder()
{
    const QString drawing = vkGetActiveFileName();
    if (!drawing.isEmpty()) {
        const QString folder = LocalPath(ExtractFilePath(drawing));
        if (!ExtractFilePath(drawing).isEmpty() && QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    return platform::specialFolderPath(platform::SpecialFolder::Documents);
}
