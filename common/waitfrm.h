#pragma once

#include <QDialog>

class ClockTimer;
class QLabel;
class QPushButton;

// The modal window of a wait for an answer file: it checks for the file every second and lets
// the user abort. Created for one wait.
class TWaitFrm : public QDialog
{
    Q_OBJECT
public:
    static constexpr int AbortResult = 3;
    // Where the window waits unseen in show mode 1.
    static constexpr int OffScreenLeft = -5000;

    explicit TWaitFrm(QWidget* parent = nullptr);

    void prepare(const QString& fileName, int mode, int showMode, int seconds,
                 const QString& timeoutText);
    // 1 or 2 once the timer found the file, else 0.
    int waitResult() const { return m_waitResult; }

    QLabel* Info;
    QPushButton* BitBtn1; // Przerwij
    ClockTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormActivate();
    void Timer1Timer();

    QString m_fileName;
    int m_mode = 0;
    int m_showMode = 0;
    int m_seconds = 0;
    QString m_timeoutText;
    int m_ticks = 0;
    int m_left = 0;
    bool m_revealed = false;
    bool m_offScreen = false;
    int m_waitResult = 0;
};
