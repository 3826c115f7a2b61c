/*
 * Manages one "please wait" window, held in a function-local pointer that both public functions
 * share. Showing a notice first removes the previous one and arranges for removal at application
 * shutdown, then builds, paints and stores the new window.
 */
#include "common/smallmessage.h"

#include "common/screenplacement.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>

namespace {

QPointer<TSmallMessageFrm>& notice()
{
    // A QPointer becomes null by itself when the window is destroyed elsewhere, for instance
    // through WA_DeleteOnClose, so HideSmallMessage() does not delete it a second time.
    static QPointer<TSmallMessageFrm> shown;
    return shown;
}

void registerCleanup()
{
    // The notice must go before the application does.
    static const bool registered = [] {
        // Runs inside the initialiser of a static, so the routine is added once however many
        // notices are shown.
        qAddPostRoutine(HideSmallMessage);
        return true;
    }();
    (void)registered;
}

} // namespace

TSmallMessageFrm::TSmallMessageFrm(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , Panel1(new QLabel(QStringLiteral("Proszę czekać..."), this))
{
    setObjectName(QStringLiteral("SmallMessageFrm"));
    setWindowTitle(QStringLiteral("Proszę czekać"));
    setFixedSize(255, 42);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(rect());
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setWordWrap(true);
    CentreOnScreen(this);
}

void ShowSmallMessage(const QString& text)
{
    HideSmallMessage();
    registerCleanup();
    auto* shown = new TSmallMessageFrm;
    shown->setAttribute(Qt::WA_DeleteOnClose);
    shown->Panel1->setText(text);
    shown->show();
    shown->repaint();
    notice() = shown;
}

void HideSmallMessage()
{
    // Deleted at once: the caller goes on without processing events.
    delete notice().data();
    notice() = nullptr;
}
