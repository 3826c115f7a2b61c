#pragma once

#include <QDialog>
#include <QLabel>

class QPushButton;

// A label that opens a web address when clicked, drawn as a link.
class TUrlLabel : public QLabel
{
    Q_OBJECT
public:
    TUrlLabel(const QString& text, const QString& url, QWidget* parent = nullptr);
    QString url() const { return m_url; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
};

// The window telling that no CAD program runs: quit, or open the CAD-platform settings.
class TVektorunerrFrm : public QDialog
{
    Q_OBJECT
public:
    explicit TVektorunerrFrm(QWidget* parent = nullptr);

    // The user asked for the settings (the window is closed then).
    bool settingsChosen() const { return m_settingsChosen; }

    QLabel* Label1;
    TUrlLabel* UrllabelSupport;
    QPushButton* BitBtn1; // Zakończ
    QPushButton* BitBtn2; // Ustawienia CAD...

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    bool m_settingsChosen = false;
};

// Where the support link leads.
inline const QString kSupportPage = QStringLiteral("https://velmar.example/pomoc-techniczna");
