#pragma once

#include <QString>
#include <QWidget>

class ClockTimer;
class QLabel;
class QPushButton;

// The window of the abort program: the text, one button, staying on top. It closes when the
// control file is gone, and writes the stop file before it closes when the user aborts. Both
// files are taken from the temporary folder unless given with a full path.
class TCancelActiveCommandFrm : public QWidget
{
    Q_OBJECT
public:
    TCancelActiveCommandFrm(const QString& text, const QString& buttonText,
                            const QString& controlFile, const QString& stopFile, bool closeBox,
                            QWidget* parent = nullptr);

    // False once the control file is gone (then there is nothing to abort).
    bool controlFileExists() const;
    QString stopFilePath() const { return m_stopFile; }

    static constexpr int kPollInterval = 250; // ms

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void poll();
    void abort();
    void finish();

    QLabel* Label1;
    QPushButton* BitBtn1;
    ClockTimer* Timer1;
    QString m_controlFile;
    QString m_stopFile;
    bool m_closeBox;
    bool m_ending = false;
};
