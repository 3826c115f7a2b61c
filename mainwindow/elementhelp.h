#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QTextEdit;
class TOpenDialogEx;

// "Pomoc K1": the window of the technical instruction, a folder of pages, one per object code
// (see helppages.h). HTML and text pages are shown by the browser view, which keeps a history
// to go back and forward in; RTF pages by the rich-text view. The tool panel opens any
// document, goes to the start page and finds the page of a typed code. Always on top.
class TRtfHelpFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TRtfHelpFrm(const QString& programFolder, QWidget* parent = nullptr);

    // The pages' folder and the window's title (an empty one keeps the default), and the open
    // dialog's folder.
    void InitElementHelp(const QString& folder, const QString& title);
    // Shows the window on the page of a code, titled "<title> - <page>"; a missing page shows
    // the start page, its title saying " (nie znaleziono)". Without a page: the start page.
    void ShowHelpPage(const QString& page);
    // An ".rtf" file in the rich-text view, any other in the browser view.
    void OpenDocument(const QString& fileName);

    const QString& folder() const { return m_folder; }

    QWidget* PanelTools;
    QPushButton* ButtonOpen;
    QPushButton* ButtonHome;
    QPushButton* ButtonBack;
    QPushButton* ButtonForward;
    QLineEdit* EditFind;
    QPushButton* ButtonFind;
    // Only one of the views shows.
    QStackedWidget* Pages;
    QTextBrowser* WebBrowser1;
    QTextEdit* RichEdit1;
    TOpenDialogEx* OpenDialog1;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void ButtonOpenClick();
    void ButtonBackClick();
    void ButtonForwardClick();
    void ButtonFindClick();

    QString m_defaultFolder;
    QString m_folder;
    QString m_title;
};
