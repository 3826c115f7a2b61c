#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

// The element help: a window that shows the pages of an element-help folder, one page per
// object code ("<page>.html" or "<page>.rtf"), with the folder's "overrides.ini" naming the page
// of a code that has none of its own and "index.html" when nothing is found.
class TElmHelpFrm : public QWidget
{
    Q_OBJECT
public:
    explicit TElmHelpFrm(const QString& programFolder, QWidget* parent = nullptr);

    // The pages' folder and the window's title; an empty folder or title keeps the default.
    void InitElementHelp(const QString& folder, const QString& title);
    // Shows the page in the window, which comes up if it was hidden. Nothing found: the
    // folder's index, the title saying so.
    void ShowHelpPage(const QString& page);

    // The file that stands for a page in a folder; empty when there is none, not even the index.
    struct PageFile
    {
        QString path;
        bool found = false; // false: the index (or nothing) in its place
    };
    static PageFile FindHelpPage(const QString& folder, const QString& page);

    const QString& folder() const { return m_folder; }
    QTextBrowser* Browser;

private:
    QString m_defaultFolder;
    QString m_folder;
    QString m_title;
};
