/*
 * Fetches a short text file over HTTP, reads a version from it and tells the user how it compares
 * with the running program. CheckForUpdates leads the way: it builds the address, waits in
 * download, parses with ReadUpdateFile and compares the two VersionValue numbers. A newer version
 * goes on to offer and, if the user agrees, to openInformation. Each failure ends in a message and
 * leaves the program as it was. The wait runs a nested event loop, so m_running keeps a second
 * check from starting inside the first.
 */
#include "mainwindow/updatecheck.h"

#include "common/appinifile.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/smallmessage.h"
#include "mainwindow/programstate.h"
#include "mainwindow/velmarfrm.h"
#include "platform/codepage.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

const QString kSection = QStringLiteral("Update");
const QString kDefaultServer = QStringLiteral("https://www.ovra.pl");
const QString kUpdatePath = QStringLiteral("/download/upd/velmar2.upd");
constexpr int kDefaultTimeoutSeconds = 20;
// An update file is three short lines; anything much longer is not one.
constexpr qint64 kMaxUpdateFileBytes = 64 * 1024;

// A function and not a constant, so that LangMsg is asked when the message is needed and not while
// the program is still loading.
QString noConnection()
{
    return LangMsg(QStringLiteral("UpdMsgNoConnection"), QStringLiteral("Nie mogę połączyć się z serwerem"));
}

} // namespace

double VersionValue(const QString& text)
{
    return StrToFloatTolerant(text);
}

// Lines that are absent read as empty, so a file with only "2.57" is valid and has neither address
// nor notes. Lines after the third are ignored.
std::optional<UpdateFile> ReadUpdateFile(const QByteArray& bytes)
{
    QString text = platform::decodeText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Splitting at the line feed and then dropping a carriage return accepts both kinds of line
    // end. The notes depend on it, as they are not trimmed like the other two lines.
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    UpdateFile file{lines.value(0).trimmed(), lines.value(1).trimmed(), lines.value(2)};
    // Turns away pages sent in place of the file: a first line such as "<!DOCTYPE html>" holds no
    // digit.
    if (!std::any_of(file.version.cbegin(), file.version.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    file.notes.replace(QLatin1String("#13"), QStringLiteral("\n"));
    return file;
}

UpdateCheck::UpdateCheck(TVelmarFrm& frm)
    : QObject(&frm)
    , m_frm(frm)
{
    setObjectName(QStringLiteral("UpdateCheck"));
}

QUrl UpdateCheck::UpdateFileUrl()
{
    // The fixed path begins with a slash, so those at the end of the server name are dropped to
    // avoid a double one. An address that breaks the URL rules comes out invalid, and download
    // refuses it.
    QString server = AppIniReadString(kSection, QStringLiteral("Server"), kDefaultServer).trimmed();
    while (server.endsWith(u'/'))
        server.chop(1);
    return QUrl(server + kUpdatePath, QUrl::StrictMode);
}

// Appends to bytes without clearing it, so the caller passes an empty array. An overlong file
// gives Done with more than kMaxUpdateFileBytes in bytes, and the caller has to look at the size.
UpdateCheck::Download UpdateCheck::download(const QUrl& url, int timeoutMs, QByteArray& bytes)
{
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return Download::Failed;
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = network.get(request);
    bool tooLong = false;
    QEventLoop loop;
    // Data trickling in keeps the transfer's own limit from ending the wait: the whole of it has
    // one as well.
    QTimer limit;
    limit.setSingleShot(true);
    // The abort finishes the reply with OperationCanceledError, which ends the loop and is
    // reported below as TimedOut.
    connect(&limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit.start(timeoutMs);
    connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        bytes += reply->readAll();
        // Stops the transfer once more than 65536 bytes are held, so a large answer does not fill
        // the memory. The flag is set before the abort, which ends in the same error as a timeout.
        if (bytes.size() > kMaxUpdateFileBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The windows are repainted meanwhile (what the user types waits); the wait ends with the
    // reply or its time limit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    limit.stop();
    const QNetworkReply::NetworkError error = reply->error();
    // Takes what arrived without a readyRead of its own. These bytes escape the size test above,
    // so CheckForUpdates tests the size again.
    if (!tooLong && error == QNetworkReply::NoError)
        bytes += reply->readAll();
    reply->deleteLater();
    if (tooLong)
        return Download::Done; // read as what it is: no update file
    // An overlong file has already returned, so a cancelled transfer can only mean that one of the
    // two time limits ran out.
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return Download::TimedOut;
    return error == QNetworkReply::NoError ? Download::Done : Download::Failed;
}

void UpdateCheck::CheckForUpdates()
{
    if (m_running)
        return;
    m_running = true;
    const QUrl url = UpdateFileUrl();
    // Kept between 1 and 600 seconds: a setting of 0 becomes 1, since a transfer timeout of 0
    // would mean no limit in Qt, and 5000 becomes 600.
    const int seconds =
        std::clamp(AppIniReadInteger(kSection, QStringLiteral("TimeoutSeconds"), kDefaultTimeoutSeconds), 1, 600);
    QByteArray bytes;
    ShowSmallMessage(LangMsg(QStringLiteral("UpdMsgChecking"), QStringLiteral("Sprawdzanie aktualizacji...")));
    const Download result = download(url, seconds * 1000, bytes);
    // The notice is taken away and the flag cleared before any result is shown, so the dialogs
    // below do not count as a running check.
    HideSmallMessage();
    m_running = false;

    if (result != Download::Done) {
        QString text = noConnection();
        if (result == Download::TimedOut)
            text += u'\n' + LangMsg(QStringLiteral("UpdMsgTimeout"), QStringLiteral("Serwer %1 nie odpowiedział w ciągu %2 s."))
                                .arg(url.host())
                                .arg(seconds);
        m_frm.ShowMessageDlg(text, MsgDlgType::Error, mbOK);
        return;
    }
    const std::optional<UpdateFile> file = bytes.size() > kMaxUpdateFileBytes ? std::nullopt : ReadUpdateFile(bytes);
    if (!file) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("UpdMsgUnreadable"),
                                     QStringLiteral("Plik aktualizacji pobrany z serwera jest nieczytelny: nie "
                                                    "podaje numeru wersji.")),
                             MsgDlgType::Error, mbOK);
        return;
    }
    // Both texts go through the same conversion, so equal versions give equal doubles and the
    // exact comparison holds. The order is that of decimal numbers: 2.6 is newer than 2.56.
    const double installed = VersionValue(VersionName + ReleaseSuffix);
    const double available = VersionValue(file->version);
    if (available == installed) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("UpdMsgNewest"), QStringLiteral("Masz zainstalowaną najnowszą wersję programu.")),
                             MsgDlgType::Information, mbOK);
    } else if (available < installed) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("UpdMsgUnpublished"),
                                     QStringLiteral("Używasz najnowszej, jeszcze niepublikowanej wersji!")),
                             MsgDlgType::Information, mbOK);
    } else {
        // An update within the same whole number is free: from 2.56 to 2.7 both truncate to 2,
        // while 3.0 is announced as a paid one.
        offer(*file, std::trunc(available) == std::trunc(installed));
    }
}

// The version is filled in before the notes are added, so a "%1" within the notes stays as it is
// written.
void UpdateCheck::offer(const UpdateFile& file, bool free)
{
    QString text = (free ? LangMsg(QStringLiteral("UpdMsgFree"),
                                   QStringLiteral("Jest dostępna bezpłatna aktualizacja programu do wersji %1"))
                         : LangMsg(QStringLiteral("UpdMsgPaid"),
                                   QStringLiteral("Jest dostępna płatna aktualizacja programu do wersji %1")))
                       .arg(file.version);
    if (!file.notes.isEmpty())
        text += QStringLiteral("\n\n") + file.notes;
    text += QStringLiteral("\n\n") + LangMsg(QStringLiteral("UpdMsgMore"), QStringLiteral("Czy chcesz dowiedzieć się więcej?"));
    if (m_frm.ShowMessageDlg(text, MsgDlgType::Information, mbYesNo) == mrYes)
        openInformation(file.infoAddress);
}

void UpdateCheck::openInformation(const QString& address)
{
    // What the server sends is opened only as a web page, by the desktop's own opener.
    const QUrl url(address, QUrl::StrictMode);
    // A host is required too, because an address with a web scheme but no host can still be a
    // valid QUrl.
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("UpdMsgNotWebAddress"),
                                     QStringLiteral("Adres „%1” podany przez serwer nie jest adresem strony "
                                                    "internetowej (http lub https), więc nie został otwarty."))
                                 .arg(address),
                             MsgDlgType::Warning, mbOK);
        return;
    }
    const QString encoded = url.toString(QUrl::FullyEncoded);
    const int result = RunProgram(encoded, QString(), QString(), SW_SHOWNORMAL);
    // Results up to 32 are failures, as with ShellExecute.
    if (result <= 32)
        m_frm.ShowMessageDlg(OpenFailureMessage(encoded, result), MsgDlgType::Error, mbOK);
}
