/*
 * Appends timestamped lines in code page 1250 to a log named after the settings file. InitDebugLog
 * sets the shared switch and file name that the other functions use, so until it runs DebugLog
 * writes nothing.
 */
#include "common/debuglog.h"

#include "common/appinifile.h"
#include "common/datetimetext.h"
#include "common/paths.h"
#include "platform/codepage.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

bool g_logOn = false;
QString g_logFileName;

// Opens and closes the file for each line, so no handle is held between calls; a short write
// counts as failure.
bool appendLine(const QString& line)
{
    QFile file(g_logFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    const QByteArray bytes = platform::toCp1250(line + QStringLiteral("\r\n"));
    return file.write(bytes) == bytes.size();
}

QString applicationTitle()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())
        && !QGuiApplication::applicationDisplayName().isEmpty())
        return QGuiApplication::applicationDisplayName();
    return QCoreApplication::applicationName();
}

} // namespace

void InitDebugLog()
{
    g_logOn = AppIniReadBool(QStringLiteral("DEBUG"), QStringLiteral("log"), false);
    // Set before the switch is checked, so DebugLogFileName has a name even when logging is off.
    g_logFileName = PathNoExt(GetAppIniFileName()) + QStringLiteral(".log");
    if (!g_logOn)
        return;
    // A log that cannot be created stays off for the run.
    const bool exists = QFileInfo(g_logFileName).isFile();
    // Only a new file gets the title line, written directly because DebugLog would drop the result
    // needed here.
    if (!exists && !appendLine(applicationTitle() + QStringLiteral("  logfile"))) {
        g_logOn = false;
        return;
    }
    DebugLog(QStringLiteral("*******************"));
    DebugLog(QStringLiteral("Uruchomiono program ") + ProgramPath());
}

void FinalizeDebugLog()
{
    g_logOn = false;
}

bool DebugLogOn()
{
    return g_logOn;
}

QString DebugLogFileName()
{
    return g_logFileName;
}

void DebugLog(const QString& text)
{
    if (g_logOn)
        appendLine(UserDateTimeText(QDateTime::currentDateTime()) + u' ' + text);
}
