/*
 * Creates five folders in a fresh temporary directory and points environment variables and the
 * program path at them, so the object must exist before code that looks these folders up.
 */
#pragma once

#include "common/appinifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// Every folder of the program in a temporary one, as the tests have them.
class BenchFolders
{
public:
    BenchFolders()
    {
        for (const char* folder : {"program", "temp", "registry", "appdata", "localappdata"})
            QDir().mkpath(m_dir.path() + u'/' + QLatin1String(folder));
        qputenv("VELMAR_PROGRAM_DIR", QFile::encodeName(m_dir.path() + "/program"));
        qputenv("VELMAR_TEMP_DIR", QFile::encodeName(m_dir.path() + "/temp"));
        qputenv("VELMAR_REGISTRY_DIR", QFile::encodeName(m_dir.path() + "/registry"));
        qputenv("VELMAR_APPDATA_DIR", QFile::encodeName(m_dir.path() + "/appdata"));
        qputenv("VELMAR_LOCAL_APPDATA_DIR", QFile::encodeName(m_dir.path() + "/localappdata"));
        SetProgramPath(m_dir.path() + "/program/velmar");
    }

private:
    // Removes the whole tree on destruction while the environment variables still name it, so the
    // object has to outlive the benchmarks.
    QTemporaryDir m_dir;
};
