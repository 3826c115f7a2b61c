#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class TVelmarFrm;

// The update file of the maker's server: the newest version, the address of a page about it
// and the release notes, one line each ("#13" in the notes stands for a line break).
struct UpdateFile
{
    QString version;
    QString infoAddress;
    QString notes;
};

// The file's lines; nothing when its first line holds no digit, so names no version.
std::optional<UpdateFile> ReadUpdateFile(const QByteArray& bytes);
// A version as the update check compares it: a decimal number read tolerantly (only digits,
// "-" and "E" count, the first separator is the decimal point and later ones are dropped), so
// "Velmar v2.5" + ".6" and "2,56" are both 2.56.
double VersionValue(const QString& text);

// "Sprawdź aktualizacje...": the update file fetched from the server the settings file names
// (section "Update", key "Server"; the path is fixed), within a time limit (key
// "TimeoutSeconds") while the windows keep working, compared with this program's version.
// A newer version may be looked up: only a web address, opened by the desktop. A child of the
// main window.
class UpdateCheck : public QObject
{
    Q_OBJECT
public:
    explicit UpdateCheck(TVelmarFrm& frm);

    void CheckForUpdates();
    // The address of the update file as the settings file has it now.
    static QUrl UpdateFileUrl();

private:
    enum class Download { Done, Failed, TimedOut };
    Download download(const QUrl& url, int timeoutMs, QByteArray& bytes);
    void offer(const UpdateFile& file, bool free);
    void openInformation(const QString& address);

    TVelmarFrm& m_frm;
    bool m_running = false;
};
