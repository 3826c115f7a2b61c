#pragma once

#include "mainwindow/workcoordinates.h"

#include <QObject>
#include <QStringList>

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QWidget;
class TVelmarFrm;

// The coordinate tables on the tab "Współrzędne": the list "Dołączone tabele współrzędnych:",
// whose ticks choose the tables of the look-ups, its buttons and context menu, and point files
// dropped on the main window. The tables themselves are the main window's CoordinateTables.
class CoordinatesTab : public QObject
{
    Q_OBJECT
public:
    explicit CoordinatesTab(TVelmarFrm& frm);

    // The list and its buttons, for the top of the tab.
    QWidget* sheet() const { return m_sheet; }

    // "Dołącz...": the point files chosen are attached, ticked.
    void BitBtn5Click();
    // "Odłącz": the selected tables are detached.
    void BitBtn4Click();
    // "Podgląd..." and "Współrzędne (Pelvane)".
    void BitBtn2Click();
    void WsprzdnePelvane1Click();
    // Enables the buttons and menu items for the selection.
    void RxCheckListBoxTabWspClick();
    // Point files dropped on the main window.
    void DropFiles(const QStringList& files);
    // The list's current table; -1 when none.
    int CurrentTable() const;
    // What the commands that would start the sibling point-base program say instead.
    void ShowPelvaneMissing();
    WorkCoordinates& workCoordinates() { return m_workCoordinates; }

    QLabel* LabelTabWsp;
    QListWidget* RxCheckListBoxTabWsp;
    QPushButton* BitBtn5; // "Dołącz..."
    QPushButton* BitBtn4; // "Odłącz"
    QPushButton* BitBtn2; // "Podgląd..."
    QPushButton* BitBtn3; // "Import..."
    QPushButton* BtnImpWorkCoords; // "Robocze..."
    QMenu* PopupMenuTabWsp;
    QAction* MenuItemDetach;
    QAction* MenuItemPreview;
    QAction* MenuItemImportCodes;
    QAction* MenuItemImportWork;
    QAction* MenuItemGeneratePtsWithCodes;
    QAction* MenuItemGenerateFreePtsLst;
    // The toolbar "Współrzędne robocze".
    QAction* ToolbarButton9714; // "Powiększ napisy"
    QAction* ToolbarButton9713; // "Pomniejsz napisy"
    QAction* ToolbarButton9715; // "Włącz / wyłącz wyświetlanie współrzędnych roboczych"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Adds the file as a ticked table and reads it.
    void attach(const QString& fileName);
    void createSheet();
    void createPopupMenu();
    // The menu items and toolbar buttons of the main window that work on the tables.
    void connectMainMenus();

    TVelmarFrm& m_frm;
    QWidget* m_sheet = nullptr;
    WorkCoordinates m_workCoordinates;
};
