#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// The window shown while the parcels come: what is being fetched, how much has come, and
// "Przerwij". It is modal, so the program's windows keep painting but take no command meanwhile.
class TGeoportalDownloadFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TGeoportalDownloadFrm(QWidget* parent = nullptr);

    // The amount received so far, in kilobytes.
    void showReceived(qint64 bytes);

    QLabel* Info;
    QLabel* Received;
    QPushButton* BtnCancel;
};

struct DownloadResult
{
    enum class Status { Done, Failed, Cancelled };
    Status status = Status::Failed;
    QString message; // Polish: why it failed
};

// Fetches the address into the file over HTTP while the download window runs its own event
// loop. The download fails when the service stays silent for `timeoutSeconds`, answers with an
// HTTP error or the connection breaks, and is cancelled by "Przerwij". The file holds what came.
DownloadResult DownloadToFile(const QString& url, const QString& fileName, int timeoutSeconds, QWidget* parent);
