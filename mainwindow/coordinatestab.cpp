/*
 * Builds and runs the list of attached coordinate tables on a tab of the main window, with its
 * buttons, context menu, toolbar commands and file drops. Files come in from the open dialog or
 * from a drop, and both ways end in attach(), which adds one row to the list and one table to the
 * window's CoordinateTables. The two are tied only by position: row n of the list stands for table
 * n, so whatever adds or removes a row must do the same to the tables. Ticks are passed on to the
 * tables as they change, while the selection decides which commands are enabled. The end of the
 * file also gathers the main window's label options from its controls.
 */
#include "mainwindow/coordinatestab.h"
#include "mainwindow/menuitems.h"

#include "common/dialogservice.h"
#include "common/language.h"
#include "common/valedit.h"
#include "mainwindow/cgeoupdate.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/mapfromtables.h"
#include "mainwindow/pointlistexport.h"
#include "mainwindow/velmarfrm.h"
#include "tools/pointtable/pointbase.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// The button is created without a parent; it gets one when the layout holding it becomes part of
// the sheet's layout, which then makes the sheet its owner.
QPushButton* button(const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Null data gives an empty list, and URLs that are not local files are dropped while the rest keep
// their order. A drag with one web address and two files on disk yields two paths.
QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile())
                files.append(url.toLocalFile());
    return files;
}

} // namespace

// The order of the calls matters. The popup menu takes the list as its parent, so the sheet comes
// first, and the first call of RxCheckListBoxTabWspClick() touches both buttons and menu actions,
// so it must wait until both exist. The event filter goes in last, when a drop can already find a
// finished list.
CoordinatesTab::CoordinatesTab(TVelmarFrm& frm)
    : QObject(&frm)
    , m_frm(frm)
    , m_workCoordinates(frm)
{
    setObjectName(QStringLiteral("CoordinatesTab"));
    createSheet();
    createPopupMenu();
    connectMainMenus();
    RxCheckListBoxTabWspClick();
    m_frm.setAcceptDrops(true);
    m_frm.installEventFilter(this);
}

void CoordinatesTab::createSheet()
{
    m_sheet = new QWidget;
    m_sheet->setObjectName(QStringLiteral("PanelTabWsp"));
    auto* layout = new QVBoxLayout(m_sheet);
    layout->setContentsMargins(9, 9, 9, 0);
    LabelTabWsp = new QLabel(QStringLiteral("Dołączone tabele współrzędnych:"));
    LabelTabWsp->setObjectName(QStringLiteral("LabelTabWsp"));
    RxCheckListBoxTabWsp = new QListWidget;
    RxCheckListBoxTabWsp->setObjectName(QStringLiteral("RxCheckListBoxTabWsp"));
    // Several rows can be selected at once, which is why detaching loops over the rows and the
    // enabling code counts them.
    RxCheckListBoxTabWsp->setSelectionMode(QAbstractItemView::ExtendedSelection);
    RxCheckListBoxTabWsp->setTextElideMode(Qt::ElideLeft);
    RxCheckListBoxTabWsp->setContextMenuPolicy(Qt::CustomContextMenu);
    RxCheckListBoxTabWsp->setMinimumHeight(90);
    BitBtn5 = button("BitBtn5", QStringLiteral("Dołącz..."));
    BitBtn4 = button("BitBtn4", QStringLiteral("Odłącz"));
    BitBtn2 = button("BitBtn2", QStringLiteral("Podgląd..."));
    BitBtn3 = button("BitBtn3", QStringLiteral("Import..."));
    BitBtn3->setToolTip(QStringLiteral("Importuj na mapę na podstawie kodów"));
    BtnImpWorkCoords = button("BtnImpWorkCoords", QStringLiteral("Robocze..."));
    BtnImpWorkCoords->setToolTip(QStringLiteral("Importuj na mapę jako punkty robocze"));
    auto* tables = new QHBoxLayout;
    tables->addWidget(BitBtn5);
    tables->addWidget(BitBtn4);
    tables->addWidget(BitBtn2);
    auto* imports = new QHBoxLayout;
    imports->addWidget(BitBtn3);
    imports->addWidget(BtnImpWorkCoords);
    imports->addStretch();
    layout->addWidget(LabelTabWsp);
    layout->addWidget(RxCheckListBoxTabWsp, 1);
    layout->addLayout(tables);
    layout->addLayout(imports);
    // The cast is unchecked, so the tab must already have a layout and it must be a QVBoxLayout.
    // The sheet goes in at the top with stretch 1.
    static_cast<QVBoxLayout*>(m_frm.TabSheetWspolrzedne->layout())->insertWidget(0, m_sheet, 1);

    m_frm.connectCommand(BitBtn5, this, [this] { BitBtn5Click(); });
    m_frm.connectCommand(BitBtn4, this, [this] { BitBtn4Click(); });
    m_frm.connectCommand(BitBtn2, this, [this] { BitBtn2Click(); });
    // The table placement activates definition after definition: in its turn, as every way into
    // an activation.
    m_frm.connectCommandInTurn(BitBtn3, this, [this] { MapFromTables(m_frm).DrawMapFromTables(); });
    m_frm.connectCommandInTurn(BtnImpWorkCoords, this,
                         [this] { m_workCoordinates.DrawWorkCoordinates(); });
    connect(RxCheckListBoxTabWsp, &QListWidget::itemSelectionChanged, this, &CoordinatesTab::RxCheckListBoxTabWspClick);
    // itemChanged is emitted for a change to any data of an item, not just its tick. The handler
    // simply passes on the present check state, so an extra call repeats the same value. The row
    // number serves as the table's index.
    connect(RxCheckListBoxTabWsp, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        m_frm.coordinateTables().SetTicked(RxCheckListBoxTabWsp->row(item), item->checkState() == Qt::Checked);
    });
}

void CoordinatesTab::createPopupMenu()
{
    PopupMenuTabWsp = new QMenu(RxCheckListBoxTabWsp);
    PopupMenuTabWsp->setObjectName(QStringLiteral("PopupMenuTabWsp"));
    MenuItemDetach = AddMenuItem(PopupMenuTabWsp, "MenuItemDetach", QStringLiteral("Odłącz"), true);
    MenuItemPreview = AddMenuItem(PopupMenuTabWsp, "MenuItemPreview", QStringLiteral("Podgląd..."), true);
    PopupMenuTabWsp->addSeparator();
    MenuItemImportCodes = AddMenuItem(PopupMenuTabWsp, "MenuItemImportCodes",
                                 QStringLiteral("Importuj na mapę na podstawie kodów..."), true);
    MenuItemImportWork = AddMenuItem(PopupMenuTabWsp, "MenuItemImportWork",
                                QStringLiteral("Importuj na mapę jako punkty robocze..."), true);
    PopupMenuTabWsp->addSeparator();
    MenuItemGeneratePtsWithCodes = AddMenuItem(PopupMenuTabWsp, "MenuItemGeneratePtsWithCodes",
                                          QStringLiteral("Generuj wykaz punktów z kodami z mapy..."), true);
    MenuItemGenerateFreePtsLst = AddMenuItem(PopupMenuTabWsp, "MenuItemGenerateFreePtsLst",
                                        QStringLiteral("Generuj wykaz punktów nie skartowanych..."), true);
    m_frm.connectCommand(MenuItemDetach, this, [this] { BitBtn4Click(); });
    m_frm.connectCommand(MenuItemPreview, this, [this] { BitBtn2Click(); });
    m_frm.connectCommandInTurn(MenuItemImportCodes, this,
                               [this] { MapFromTables(m_frm).DrawMapFromTables(); });
    // The same m_workCoordinates member serves the button, this menu item and the toolbar, so it
    // lasts as long as the tab, whereas MapFromTables and PointListExport are temporaries made
    // anew for each command.
    m_frm.connectCommandInTurn(MenuItemImportWork, this,
                         [this] { m_workCoordinates.DrawWorkCoordinates(); });
    m_frm.connectCommandInTurn(MenuItemGeneratePtsWithCodes, this,
                         [this] { PointListExport(m_frm).MenuItemGeneratePtsWithCodesClick(); });
    m_frm.connectCommandInTurn(MenuItemGenerateFreePtsLst, this,
                         [this] { PointListExport(m_frm).MenuItemGenerateFreePtsLstClick(); });
    connect(RxCheckListBoxTabWsp, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The enabled states are worked out again just before the menu opens, so that they match
        // the selection at that moment.
        RxCheckListBoxTabWspClick();
        PopupMenuTabWsp->popup(RxCheckListBoxTabWsp->viewport()->mapToGlobal(at));
    });
}

void CoordinatesTab::connectMainMenus()
{
    // Looks up an action of the main window by object name, enables it and connects it. A name
    // that is not found is passed over silently, so renaming an action elsewhere leaves its
    // command unconnected without any error.
    const auto command = [this](const char* name, auto handler) {
        if (QAction* item = m_frm.findChild<QAction*>(QString::fromLatin1(name))) {
            item->setEnabled(true);
            m_frm.connectCommand(item, this, handler);
        }
    };
    command("Pliktekstowyzkodami1", [this] { PointListExport(m_frm).Pliktekstowyzkodami1Click(); });
    command("WsprzdnePelvane1", [this] { WsprzdnePelvane1Click(); });
    command("AktualizujtabelCGEO1", [this] { UpdateCGeoTable(m_frm); });

    QAction* pelvane = m_frm.ToolbarTools->addAction(QStringLiteral("Współrzędne (Pelvane)"));
    pelvane->setObjectName(QStringLiteral("ToolbarButtonPelvane"));
    m_frm.connectCommand(pelvane, this, [this] { WsprzdnePelvane1Click(); });

    QToolBar* work = m_frm.ToolbarWorkCoords;
    // Whatever actions the toolbar held are removed first, so that it ends up with just the three
    // added below.
    work->clear();
    const auto tool = [&](const char* name, const QString& caption) {
        QAction* a = work->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        return a;
    };
    ToolbarButton9714 = tool("ToolbarButton9714", QStringLiteral("Powiększ napisy"));
    ToolbarButton9713 = tool("ToolbarButton9713", QStringLiteral("Pomniejsz napisy"));
    ToolbarButton9715 = tool("ToolbarButton9715", QStringLiteral("Włącz / wyłącz wyświetlanie współrzędnych roboczych"));
    // The factors of the two buttons are reciprocals, 1.5 × 2/3 = 1, so one press of each cancels
    // out. Changing one factor means changing the other.
    m_frm.connectCommandInTurn(ToolbarButton9714, this,
                         [this] { m_workCoordinates.ScaleWorkCoordinateTexts(1.5); });
    m_frm.connectCommandInTurn(ToolbarButton9713, this,
                         [this] { m_workCoordinates.ScaleWorkCoordinateTexts(2.0 / 3.0); });
    m_frm.connectCommandInTurn(ToolbarButton9715, this,
                         [this] { m_workCoordinates.ToggleWorkCoordinateDisplay(); });
}

// The row is checked against the number of tables as well as against -1, so a result other than -1
// can be used directly as a table index.
int CoordinatesTab::CurrentTable() const
{
    const int row = RxCheckListBoxTabWsp->currentRow();
    return row >= 0 && row < m_frm.coordinateTables().Count() ? row : -1;
}

void CoordinatesTab::attach(const QString& fileName)
{
    auto* item = new QListWidgetItem(fileName);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Checked);
    item->setToolTip(fileName);
    CoordinateTables& tables = m_frm.coordinateTables();
    // The table is appended before the points are read, because the callback below adds each point
    // to the last table. Nothing else may append a table until the reading ends.
    tables.AppendTable(fileName);
    {
        // The list's signals are held back while the row goes in, so the tick and selection
        // handlers do not run for it.
        const QSignalBlocker quiet(RxCheckListBoxTabWsp);
        RxCheckListBoxTabWsp->addItem(item);
    }
    QString error;
    // The row and its table stay attached whatever the reading reports. The error text goes to the
    // status line after every load, and skipped lines also bring up a warning for that file.
    const PointListSkipped skipped =
        LoadPointBase([&](const QString& number, const QString& code, double x, double y,
                          double h) { tables.AddPointToLastTable(number, code, x, y, h); },
                      fileName, error);
    m_frm.SetStatusText(error);
    if (skipped.lines > 0)
        m_frm.ShowMessageDlg(SkippedLinesMessage(fileName, skipped), MsgDlgType::Warning, mbOK);
    // "Import..." and "Robocze..." work on the ticked tables, whatever is selected.
    BitBtn3->setEnabled(true);
    BtnImpWorkCoords->setEnabled(true);
}

void CoordinatesTab::BitBtn5Click()
{
    // The check comes before the dialog, so nobody picks files that could not be attached. A
    // cancelled dialog leaves the list as it was.
    if (!CheckPointBaseProgram())
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.title = QStringLiteral("Dołącz tabelę współrzędnych");
    request.filter = GetPointFormats();
    request.fileMustExist = true;
    request.allowMultiSelect = true;
    const FileDialogResult chosen = DialogService::current().chooseFile(request);
    if (!chosen.accepted)
        return;
    for (const QString& file : chosen.files)
        attach(file);
}

void CoordinatesTab::DropFiles(const QStringList& files)
{
    if (files.isEmpty())
        return;
    // The question is asked only when another tab is in front, where the list is out of sight. Any
    // answer but Yes drops the whole batch.
    if (m_frm.PageControl1->currentWidget() != m_frm.TabSheetWspolrzedne &&
        m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CoordMsgAttachDropped"),
                                     QStringLiteral("Czy dołączyć te pliki jako tabele współrzędnych?")),
                             MsgDlgType::Information, mbYes | mbCancel) != mrYes)
        return;
    for (const QString& file : files) {
        // The check is repeated for each file. If it fails at the third file, the first two stay
        // attached and the rest are left out.
        if (!CheckPointBaseProgram())
            return;
        attach(file);
    }
}

void CoordinatesTab::BitBtn4Click()
{
    CoordinateTables& tables = m_frm.coordinateTables();
    // Rows are walked from the bottom up, so a removal never shifts a row still to be visited.
    // With rows 1 and 3 selected, 3 goes first and 1 keeps its number; going upwards, removing 1
    // would turn 3 into 2.
    for (int row = RxCheckListBoxTabWsp->count() - 1; row >= 0; --row) {
        QListWidgetItem* item = RxCheckListBoxTabWsp->item(row);
        if (!item->isSelected())
            continue;
        // takeItem() hands the item over to the caller, so it has to be deleted here. The same row
        // number then removes the matching table, which keeps list and tables in step.
        delete RxCheckListBoxTabWsp->takeItem(row);
        tables.RemoveTable(row);
    }
    RxCheckListBoxTabWspClick();
}

void CoordinatesTab::ShowPelvaneMissing()
{
    m_frm.ShowMessageDlg(LangMsg(QStringLiteral("CoordMsgNoPelvane"),
                                 QStringLiteral("Program Pelvane nie jest dostępny w tym systemie.")),
                         MsgDlgType::Information, mbOK);
}

void CoordinatesTab::BitBtn2Click()
{
    const int current = CurrentTable();
    // With no current table, or when its file is no longer on disk, the command ends without a
    // message.
    if (current < 0 || !QFileInfo::exists(m_frm.coordinateTables().Table(current).FileName))
        return;
    ShowPelvaneMissing();
}

void CoordinatesTab::WsprzdnePelvane1Click()
{
    if (CheckPointBaseProgram())
        ShowPelvaneMissing();
}

// Goes by the number of selected rows. With none, everything handled here is disabled; with one,
// everything is enabled; with two or more, detaching and the imports stay enabled while the
// preview and both point lists, which need a single table, are disabled.
void CoordinatesTab::RxCheckListBoxTabWspClick()
{
    const int selected = int(RxCheckListBoxTabWsp->selectedItems().size());
    for (QPushButton* b : {BitBtn4, BitBtn3, BtnImpWorkCoords})
        b->setEnabled(selected >= 1);
    for (QAction* a : {MenuItemDetach, MenuItemImportCodes, MenuItemImportWork})
        a->setEnabled(selected >= 1);
    BitBtn2->setEnabled(selected == 1);
    for (QAction* a : {MenuItemPreview, MenuItemGeneratePtsWithCodes, MenuItemGenerateFreePtsLst})
        a->setEnabled(selected == 1);
}

bool CoordinatesTab::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_frm) {
        if (event->type() == QEvent::DragEnter) {
            auto* enter = static_cast<QDragEnterEvent*>(event);
            // Qt delivers a drop only if the drag was accepted on entry. A drag without local
            // files is left to the normal handling.
            if (!localFiles(enter->mimeData()).isEmpty()) {
                enter->acceptProposedAction();
                return true;
            }
        } else if (event->type() == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            // The drop is accepted before DropFiles() runs, since that call may open message boxes
            // and read whole files. Returning true then keeps the event from the window itself.
            drop->acceptProposedAction();
            DropFiles(files);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

// Refills the one m_labelOptions member from the controls on each call and returns a reference to
// it. A caller that keeps the reference sees the values change at the next call, so a lasting
// snapshot needs a copy. m_options must already be set, as it is dereferenced without a check.
const LabelOptions& TVelmarFrm::labelOptions()
{
    const ConfigOptions& o = *m_options;
    LabelOptions& l = m_labelOptions;
    l.searchRadius = double(ValEditDBSearchRadius->value());
    l.useModelHeight = CheckBoxUseModelHeight->isChecked();
    l.decimalSeparatorDot = o.CheckBoxDecimalSeparatorDot->isChecked();
    l.acadNoUseBlockAttr = o.CheckBoxAcadNoUseBlockAttr->isChecked();
    l.attributes = o.CheckBoxAttrib->isChecked();
    return l;
}
