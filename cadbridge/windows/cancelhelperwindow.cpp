/*
 * Shows a small window with an abort button and communicates through two files: the control file's
 * disappearance ends the window, and the stop file tells that the user aborted. A timer watches
 * for the first; the button or the close box writes the second. Each way of ending sets m_ending,
 * by which closeEvent tells an ending already decided from a fresh request to close.
 */
#include "cadbridge/windows/cancelhelperwindow.h"

#include "cadbridge/commands/cancelhelper.h"
#include "common/clock.h"
#include "platform/atomicfile.h"
#include "platform/specialfolders.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString inTempFolder(const QString& name)
{
    // QDir::filePath returns an absolute name unchanged, which lets a full path bypass the
    // temporary folder.
    return QDir(platform::tempFolder()).filePath(name);
}

} // namespace

TCancelActiveCommandFrm::TCancelActiveCommandFrm(const QString& text, const QString& buttonText,
                                                 const QString& controlFile,
                                                 const QString& stopFile, bool closeBox,
                                                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint |
                          (closeBox ? Qt::WindowCloseButtonHint : Qt::WindowType(0)))
    , Label1(new QLabel(text, this))
    , BitBtn1(new QPushButton(buttonText, this))
    , Timer1(Clock::current().createTimer(this))
    , m_controlFile(inTempFolder(controlFile))
    , m_stopFile(inTempFolder(stopFile))
    , m_closeBox(closeBox)
{
    setObjectName(QStringLiteral("CancelActiveCommandFrm"));
    setWindowTitle(text);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);
    connect(BitBtn1, &QPushButton::clicked, this, &TCancelActiveCommandFrm::abort);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Four looks a second, so the window can outlive the control file by about a quarter of a
    // second.
    Timer1->setInterval(kPollInterval);
    connect(Timer1, &ClockTimer::timeout, this, &TCancelActiveCommandFrm::poll);
    Timer1->start();
}

bool TCancelActiveCommandFrm::controlFileExists() const
{
    return QFileInfo::exists(m_controlFile);
}

void TCancelActiveCommandFrm::poll()
{
    if (!controlFileExists())
        finish();
}

void TCancelActiveCommandFrm::abort()
{
    platform::writeFileAtomically(m_stopFile, kCancelHelperStopText);
    finish();
}

void TCancelActiveCommandFrm::finish()
{
    // Must precede close(), which calls closeEvent at once. Otherwise a window without a close box
    // would refuse to close, and one with a close box would write the stop file although the
    // control file had merely gone.
    m_ending = true;
    Timer1->stop();
    close();
}

void TCancelActiveCommandFrm::closeEvent(QCloseEvent* event)
{
    // Alt+F4, for example, can still ask for closing when no close box is drawn.
    if (!m_ending && !m_closeBox) {
        event->ignore(); // without a close box only the button ends the window
        return;
    }
    if (!m_ending) { // the close box aborts like the button
        // Does the work of abort() in place, since calling it would start another close() from
        // inside this one.
        m_ending = true;
        Timer1->stop();
        platform::writeFileAtomically(m_stopFile, kCancelHelperStopText);
    }
    event->accept();
}
