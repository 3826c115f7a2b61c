/*
 * Picks a fallback configuration by checking the disk, and cuts the version number from the full
 * name.
 */
#include "mainwindow/programstate.h"

#include <QFileInfo>

QString ProgramState::FallbackConfigName() const
{
    const QString sample = QStringLiteral("Mapa zasadnicza 500.cfg");
    return QFileInfo(ConfigsFolder + sample).isFile() ? sample : QStringLiteral("K1-98-1000.cfg");
}

QString VersionNumber()
{
    const QString full = VersionName + ReleaseSuffix;
    // In "Velmar v2.5.6" the last " v" is at index 6, so the text is taken from 8.
    return full.mid(full.lastIndexOf(QStringLiteral(" v")) + 2);
}
