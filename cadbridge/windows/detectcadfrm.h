#pragma once

#include <QDialog>

class ClockTimer;
class QLabel;
class QProgressBar;
class QPushButton;

// The detection window: its timer tries the preferred CAD kinds one after another, each tick in
// a nested loop of the modal window, and closes the window when one answers or all failed.
// The button (and Escape) stops the detection and lets the user choose the kind instead.
class TVektodetectFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFirstIndex = -9; // the ticks up to 0 only advance the bar
    static constexpr int kLastIndex = 8;
    static constexpr int kInterval = 100; // ms

    explicit TVektodetectFrm(QWidget* parent = nullptr);

    // Translated, titled and with its first text, the timer started; true when it closed with a
    // kind found or chosen.
    bool detect();

    // Around questions and macro runs while detecting: no ticks, out of the topmost band.
    void pause();
    void resume();

    void done(int result) override;
    void reject() override; // Escape is the button

    QLabel* Label1;
    QProgressBar* glProgress1;
    QPushButton* BitBtn1;
    ClockTimer* Timer1;

private:
    void Timer1Timer();
    void BitBtn1Click();
    // One attempt with the kind; true when it answered (the kind stays, the link is closed).
    bool attempt(int kind);

    int m_index = kFirstIndex;
    bool m_inTick = false;
    bool m_paused = false;
    bool m_stopped = false; // by the button or the window closing
};
