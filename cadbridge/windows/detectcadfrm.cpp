/*
 * Looks for a running CAD program by trying the allowed kinds of vkPlatform in turn while a modal
 * window shows the progress. detect() starts the timer and enters the modal loop; a tick stops the
 * timer, makes at most one attempt and starts it again unless detection is finished, paused or
 * stopped. The outcome is left in vkCadKind, where None means that nothing was found, and in the
 * dialog result. An attempt can run nested event loops, so m_inTick, m_paused and m_stopped settle
 * who may restart the timer.
 */
#include "cadbridge/windows/detectcadfrm.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/clock.h"
#include "common/language.h"
#include "common/screenplacement.h"
#include "common/windowutils.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

TVektodetectFrm::TVektodetectFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint)
    , Label1(new QLabel(this))
    , glProgress1(new QProgressBar(this))
    , BitBtn1(
          new QPushButton(QStringLiteral("Przerwij, samodzielnie wybiorę platformę CAD..."), this))
    , Timer1(Clock::current().createTimer(this))
{
    setObjectName(QStringLiteral("VektodetectFrm"));
    setWindowTitle(QStringLiteral("Rozpoznawanie platformy CAD"));

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setMinimumWidth(360);
    glProgress1->setObjectName(QStringLiteral("glProgress1"));
    glProgress1->setRange(0, 100);
    glProgress1->setValue(0);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Without auto-default, Enter does not press the button and so does not break off the
    // detection by accident.
    BitBtn1->setAutoDefault(false);
    connect(BitBtn1, &QPushButton::clicked, this, &TVektodetectFrm::BitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(Label1);
    layout->addWidget(glProgress1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kInterval);
    connect(Timer1, &ClockTimer::timeout, this, &TVektodetectFrm::Timer1Timer);

    CentreOnScreen(this);
}

bool TVektodetectFrm::detect()
{
    GlobalLanguage().Translate();
    setWindowTitle(QGuiApplication::applicationDisplayName());
    Label1->setText(LangMsg(QStringLiteral("VektodetectFrmMsg1"),
                            QStringLiteral("Wykrywanie platformy CAD...")));
    m_index = kFirstIndex;
    Timer1->start();
    SetTopMost(this, true);
    return exec() == Accepted;
}

void TVektodetectFrm::pause()
{
    m_paused = true;
    Timer1->stop();
    SetTopMost(this, false);
}

void TVektodetectFrm::resume()
{
    m_paused = false;
    SetTopMost(this, true);
    // Inside a tick the timer comes back when the tick is over; once detection stopped, never.
    if (!m_inTick && !m_stopped && isVisible())
        Timer1->start();
}

void TVektodetectFrm::done(int result)
{
    // Set before closing, so that a tick still unwinding does not start the timer again. Nothing
    // clears it: a window serves one detection.
    m_stopped = true;
    Timer1->stop();
    QDialog::done(result);
}

void TVektodetectFrm::reject()
{
    // QDialog turns a close request into reject() as well, so that too leads to the choice window.
    BitBtn1Click();
}

void TVektodetectFrm::BitBtn1Click()
{
    // Stopped before the choice window opens, since its own event loop would let the timer go on
    // ticking.
    m_stopped = true;
    Timer1->stop();
    vkCadKind = CadKind::None;
    const bool chosen = vkChooseCadKind();
    done(chosen ? Accepted : Rejected);
}

bool TVektodetectFrm::attempt(int kind)
{
    vkCadKind = kind;
    Label1->setText(LangMsg(QStringLiteral("VektodetectFrmMsg2"), QStringLiteral("Wykrywanie")) +
                    u' ' + vkCadKindTitle(kind) + QStringLiteral(" ..."));
    // repaint() draws at once; an update() would wait for the event loop, which the attempt may
    // hold up.
    Label1->repaint();
    // The result of the attempt is read from these two flags, so what the previous kind left in
    // them must go first.
    vkLinkOpen = false;
    vkConnected = false;
    vkInitialize();
    if (vkConnected) {
        vkDisconnect();
        return true;
    }
    // A link that failed half-way (a DDE conversation) is not left for the next kind.
    if (vkLinkOpen)
        vkDisconnect();
    vkCadKind = CadKind::None;
    return false;
}

void TVektodetectFrm::Timer1Timer()
{
    // Each attempt runs nested loops (questions, waits): the timer must not tick into them.
    if (m_inTick || m_stopped)
        return;
    m_inTick = true;
    Timer1->stop();
    Label1->repaint();
    vkShowNotRunning = false;

    bool finished = false;
    if (m_index >= 1 && m_index <= kLastIndex) {
        // The index counts from 1 here: 1 tries entry 0 of vkPlatform and 8 tries entry 7.
        const int kind = vkPlatform[std::size_t(m_index - 1)];
        if (vkIsCadKindAllowed(kind) && attempt(kind)) {
            m_inTick = false;
            done(Accepted);
            return;
        }
    }
    // From -9 to 8 there are 17 steps: index 0 gives 99 * 9 / 17 = 52.4, shown as 52, and index 8
    // gives 99.
    glProgress1->setValue(
        int(std::lround(99.0 * (m_index - kFirstIndex) / (kLastIndex - kFirstIndex))));
    if (m_index >= kLastIndex) {
        vkCadKind = CadKind::None;
        finished = true;
    }
    ++m_index;
    m_inTick = false;
    // If the tick ends during a pause the timer stays off; resume() then starts it, as m_inTick is
    // already false.
    if (finished)
        done(Rejected);
    else if (!m_paused && !m_stopped && isVisible())
        Timer1->start();
}
