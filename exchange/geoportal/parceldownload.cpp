/*
 * Runs one HTTP GET into a file behind a modal progress window and hands the caller a plain
 * synchronous result. DownloadToFile starts the request, then the window's nested event loop
 * delivers the reply's signals to lambdas that write, count and restart a silence timer.
 * Cancelling, silence, failure and success meet in the reply's finished signal, which closes the
 * window. The flags set on the way then decide the result in a fixed order of precedence.
 */
#include "exchange/geoportal/parceldownload.h"

#include "common/fileerrors.h"
#include "common/language.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace {

QString downloadMessage(const char* key, const char* text)
{
    return LangMsg(QString::fromLatin1(key), QString::fromUtf8(text));
}

} // namespace

TGeoportalDownloadFrm::TGeoportalDownloadFrm(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("GeoportalDownloadFrm"));
    setWindowTitle(downloadMessage("GeoportalMsgCaption", "Pobieranie działek z Geoportalu"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    Info = new QLabel(downloadMessage("GeoportalMsgDownloading", "Pobieram dane z Geoportalu..."), this);
    Info->setObjectName(QStringLiteral("Info"));
    layout->addWidget(Info);
    Received = new QLabel(this);
    Received->setObjectName(QStringLiteral("Received"));
    layout->addWidget(Received);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    BtnCancel = new QPushButton(downloadMessage("GeoportalMsgStop", "Przerwij"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    showReceived(0);
    setMinimumWidth(320);
}

void TGeoportalDownloadFrm::showReceived(qint64 bytes)
{
    // Rounds up, so 1 byte shows as 1 kB, 1024 bytes as 1 and 1025 as 2; with nothing received it
    // shows 0.
    Received->setText(downloadMessage("GeoportalMsgReceived", "Odebrano: %1 kB").arg((bytes + 1023) / 1024));
}

DownloadResult DownloadToFile(const QString& url, const QString& fileName, int timeoutSeconds, QWidget* parent)
{
    DownloadResult result;
    QFile out(fileName);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        result.message = downloadMessage("GeoportalMsgCannotWrite", "Nie można zapisać pliku %1: %2")
                             .arg(fileName, FileErrorText(out));
        return result;
    }
    QNetworkAccessManager manager;
    const QNetworkRequest request{QUrl(url)};
    // Declared after the manager, which is its parent, so the reply is destroyed first and is not
    // deleted twice.
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));
    TGeoportalDownloadFrm window(parent);
    bool cancelled = false, silent = false, unwritten = false;
    qint64 received = 0;
    // Silence, not length, ends a download: a large answer that keeps coming is let through.
    QTimer silence;
    silence.setSingleShot(true);
    silence.setInterval(timeoutSeconds * 1000);
    QObject::connect(&silence, &QTimer::timeout, &window, [&] {
        silent = true;
        reply->abort();
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &window, [&] {
        const QByteArray part = reply->readAll();
        // After one failed or short write the || skips the later writes, while the parts are still
        // read and counted.
        unwritten = unwritten || out.write(part) != part.size();
        received += part.size();
        window.showReceived(received);
        // Each part restarts the full interval: with a limit of 60, parts at 50 s and 100 s keep
        // the download alive, and the abort would come at 160 s.
        silence.start();
    });
    QObject::connect(reply.get(), &QNetworkReply::finished, &window, [&] {
        silence.stop();
        // Accepted only ends the loop and says nothing of success; Rejected here would emit
        // rejected as if the user had closed the window.
        window.done(QDialog::Accepted);
    });
    QObject::connect(window.BtnCancel, &QPushButton::clicked, &window, [&] {
        cancelled = true;
        reply->abort();
    });
    // Closing the window is cancelling too; it ends when the reply does.
    QObject::connect(&window, &QDialog::rejected, &window, [&] {
        if (!reply->isFinished()) {
            cancelled = true;
            reply->abort();
        }
    });
    silence.start();
    // A reply already finished has no finished signal left to give, so exec() would have nothing
    // to close it.
    if (!reply->isFinished())
        window.exec();
    // An aborted reply is closed and is passed over; after a normal end this picks up bytes not
    // yet read.
    if (reply->isOpen()) {
        const QByteArray rest = reply->readAll();
        unwritten = unwritten || out.write(rest) != rest.size();
    }
    // Closing flushes the buffer, so a write error may show only now; out.error() is therefore
    // tested after it.
    out.close();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // The specific causes come first: abort() and an HTTP error status also leave an error in the
    // reply, which the general network branch would otherwise report.
    if (cancelled) {
        result.status = DownloadResult::Status::Cancelled;
    } else if (silent) {
        result.message = downloadMessage("GeoportalMsgTimeout", "Serwis nie odpowiedział w ciągu %1 s.").arg(timeoutSeconds);
    } else if (status >= 400) {
        result.message = downloadMessage("GeoportalMsgHttp", "Serwis odpowiedział błędem HTTP %1.").arg(status);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.message = downloadMessage("GeoportalMsgNetwork", "Połączenie z serwisem się nie powiodło: %1")
                             .arg(reply->errorString());
    } else if (unwritten || out.error() != QFileDevice::NoError) {
        result.message = downloadMessage("GeoportalMsgCannotWrite", "Nie można zapisać pliku %1: %2")
                             .arg(fileName, FileErrorText(out));
    } else {
        result.status = DownloadResult::Status::Done;
    }
    return result;
}
