/*
 * Points the program's folder variables into a temporary directory and puts the former environment
 * back at the end. redirect notes each former value in m_saved, and the destructor replays that
 * list. The environment belongs to the whole process, so sandboxes that overlap must end in the
 * reverse order of their making.
 */
#include "tests/support/sandbox.h"

#include "common/appinifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Sandbox::Sandbox()
{
    QDir().mkpath(programFolder());
    QDir().mkpath(localAppData());
    QDir().mkpath(tempFolder());
    redirect("VELMAR_PROGRAM_DIR", programFolder());
    redirect("VELMAR_LOCAL_APPDATA_DIR", localAppData());
    redirect("VELMAR_APPDATA_DIR", root() + QStringLiteral("/appdata"));
    redirect("VELMAR_COMMON_APPDATA_DIR", root() + QStringLiteral("/commonappdata"));
    redirect("VELMAR_DOCUMENTS_DIR", root() + QStringLiteral("/documents"));
    redirect("VELMAR_COMMON_DOCUMENTS_DIR", root() + QStringLiteral("/commondocuments"));
    redirect("VELMAR_PROGRAM_FILES_DIR", root() + QStringLiteral("/programfiles"));
    redirect("VELMAR_COMMON_PROGRAM_FILES_DIR", root() + QStringLiteral("/commonfiles"));
    redirect("VELMAR_TEMP_DIR", tempFolder());
    redirect("VELMAR_REGISTRY_DIR", registryFolder());
    CloseAppIni();
    SetProgramPath(programPath());
}

Sandbox::~Sandbox()
{
    // Done while the variables still point into the sandbox and its folder exists; m_dir removes
    // the folder only after this body.
    CloseAppIni();
    SetProgramPath(QString());
    // Newest first, so a variable redirected twice ends with its oldest value.
    for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
        if (it->second)
            qputenv(it->first.constData(), *it->second);
        else
            qunsetenv(it->first.constData());
    }
}

void Sandbox::redirect(const char* variable, const QString& value)
{
    // Stays empty for an unset variable, so that the destructor unsets it again instead of leaving
    // it set to an empty text.
    std::optional<QByteArray> old;
    if (qEnvironmentVariableIsSet(variable))
        old = qgetenv(variable);
    m_saved.emplace_back(QByteArray(variable), old);
    qputenv(variable, QFile::encodeName(value));
}

QString Sandbox::writeFile(const QString& relativePath, const QByteArray& bytes) const
{
    const QString path = root() + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray Sandbox::readFile(const QString& path)
{
    // A file that cannot be opened reads the same as an empty one.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
