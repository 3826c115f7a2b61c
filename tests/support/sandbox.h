#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <utility>
#include <vector>

// A temporary folder that stands in for every folder the program uses: program folder,
// application data, documents, temp and the registry are redirected into it for one test.
class Sandbox
{
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString root() const { return m_dir.path(); }
    QString programFolder() const { return root() + QStringLiteral("/program"); }
    QString programPath() const { return programFolder() + QStringLiteral("/velmar"); }
    QString localAppData() const { return root() + QStringLiteral("/localappdata"); }
    QString tempFolder() const { return root() + QStringLiteral("/temp"); }
    QString registryFolder() const { return root() + QStringLiteral("/registry"); }

    // Writes a file below the root (folders made as needed) and returns its full path.
    QString writeFile(const QString& relativePath, const QByteArray& bytes) const;
    static QByteArray readFile(const QString& path);

private:
    void redirect(const char* variable, const QString& value);

    QTemporaryDir m_dir;
    std::vector<std::pair<QByteArray, std::optional<QByteArray>>> m_saved;
};
