/*
 * Runs the windowed stage of a wait: showing the window starts a one-second timer, and each tick
 * counts time and tests for the file. prepare() has to come before exec(), because the show event
 * reads the show mode it stores. The window closes itself once the file is found and the result is
 * then read from waitResult(), while the abort button ends exec() with a code of its own.
 */
#include "common/waitfrm.h"

#include "common/clock.h"
#include "common/language.h"
#include "common/screenplacement.h"
#include "common/waitforfile.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

TWaitFrm::TWaitFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint)
    , Info(new QLabel(QStringLiteral("Operacja w toku..."), this))
    , BitBtn1(new QPushButton(QStringLiteral("Przerwij"), this))
    , Timer1(Clock::current().createTimer(this))
{
    setObjectName(QStringLiteral("WaitFrm"));
    setWindowTitle(QStringLiteral("Oczekiwanie..."));
    setFixedSize(297, 102);

    Info->setObjectName(QStringLiteral("Info"));
    Info->setGeometry(8, 8, 281, 41);
    Info->setWordWrap(true);
    Info->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(111, 64, 75, 26);
    // 3 differs from QDialog's Accepted (1) and Rejected (0), so the caller can tell the button
    // from the other endings.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(AbortResult); });

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &ClockTimer::timeout, this, &TWaitFrm::Timer1Timer);

    CentreOnScreen(this);
}

void TWaitFrm::prepare(const QString& fileName, int mode, int showMode, int seconds,
                       const QString& timeoutText)
{
    m_fileName = fileName;
    m_mode = mode;
    m_showMode = showMode;
    m_seconds = seconds;
    m_timeoutText = timeoutText;
    m_ticks = 0;
    m_revealed = false;
    m_waitResult = 0;
}

void TWaitFrm::showEvent(QShowEvent* event)
{
    // Sent before the window appears, so in show mode 1 it never flashes on the screen.
    if (!event->spontaneous())
        FormActivate();
    QDialog::showEvent(event);
}

void TWaitFrm::FormActivate()
{
    // A second show during the wait must not save the off-screen x as the place to return to.
    if (Timer1->isActive())
        return;
    m_left = x();
    if (m_showMode == 1) {
        move(OffScreenLeft, y());
        m_offScreen = true;
    }
    Timer1->start();
}

void TWaitFrm::Timer1Timer()
{
    // With m_seconds 5 the fifth tick, about five seconds after the window was shown, reveals it;
    // m_revealed keeps later ticks from appending the message again.
    ++m_ticks;
    // "Reaches" also for a time-out of 0 or less, so such a wait still becomes visible.
    if (m_showMode == 1 && !m_revealed && m_ticks >= m_seconds) {
        m_revealed = true;
        if (m_offScreen)
            move(m_left, y());
        m_offScreen = false;
        setWindowTitle(QApplication::applicationDisplayName());
        Info->setText(m_timeoutText.isEmpty()
                          ? Info->text() + QLatin1Char(' ') +
                                LangMsg(QStringLiteral("WaitFrmMsg1"),
                                        QStringLiteral("Limit czasu został przekroczony, możesz "
                                                       "przerwać tę operację, jeśli nie można jej "
                                                       "wykonać."))
                          : m_timeoutText);
    }
    if (FileHasArrived(m_fileName, m_mode)) {
        Timer1->stop();
        // Set before accept(), as the caller reads it as soon as exec() returns.
        m_waitResult = m_mode == 1 ? 1 : 2;
        accept();
    }
}
