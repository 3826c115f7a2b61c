#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class TVelmarFrm;

// "Historia plików bieżącej sesji": the design files used in this run, newest first, each once
// (by its name as written); an item switches the CAD back to its file. Nothing of it is kept
// after the run.
class FileHistory : public QObject
{
    Q_OBJECT
public:
    // Fills the menu, which it does not own; its items are commands of the window.
    FileHistory(QMenu& menu, TVelmarFrm& frm);

    // The file goes to the top; an item of the same name is removed first.
    void AddFileHistory(const QString& fileName);
    QStringList files() const;
    // MenuItemFileHistoryClick: the CAD switches to the file when it still exists.
    void MenuItemFileHistoryClick(const QString& fileName);

private:
    QMenu& m_menu;
    TVelmarFrm& m_frm;
};
