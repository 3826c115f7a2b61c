// The tab "Definicje": the definition table shown locked, or open for the person to edit the map
// standard in place, with its pop-up's row and column commands, the search of a column, a row
// filled from an element picked in the drawing and "Zapisz"; and the commands of the element
// list's pop-up that act on one definition.

#include "mainwindow/velmarfrm.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activestate.h"
#include "common/colorvalue.h"
#include "common/inputquery.h"
#include "common/numbers.h"
#include "common/ovgrid.h"
#include "common/processes.h"
#include "common/windowutils.h"
#include "definitions/k1codelist.h"
#include "mainwindow/codedefinitionmap.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/elementhelp.h"
#include "mainwindow/finddialog.h"
#include "model/pickproperties.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// Ctrl+W and Ctrl+K on the grid go through the table's editor (the grid's own keys would move the
// first rows too); not while a cell is being edited, where the keys are the editor's.
class GridRowKeys : public QObject
{
public:
    GridRowKeys(TOvGrid* grid, std::function<void()> insert, std::function<void()> remove)
        : QObject(grid)
        , m_grid(grid)
        , m_insert(std::move(insert))
        , m_remove(std::move(remove))
    {
        // The grid is both the watched object and the parent, so the filter lives exactly as long
        // as the grid and nobody has to keep the pointer.
        grid->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_grid || event->type() != QEvent::KeyPress || QApplication::focusWidget() != m_grid)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be Ctrl alone: Ctrl+Shift+W, for one, passes on to the grid.
        // Returning true below keeps a handled key from reaching the grid's own key handling.
        if (key->modifiers() != Qt::ControlModifier)
            return false;
        if (key->key() == Qt::Key_W) {
            m_insert();
            return true;
        }
        if (key->key() == Qt::Key_K) {
            m_remove();
            return true;
        }
        return false;
    }

private:
    TOvGrid* m_grid;
    std::function<void()> m_insert;
    std::function<void()> m_remove;
};

QToolButton* tableButton(const char* name, const QString& text, const QString& hint)
{
    auto* button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

// Builds the tab in its locked state. ODG, PageControl1 and m_options are used but not made here,
// so they must exist before the call. The pop-up comes last, as it hangs on the finished grid.
void TVelmarFrm::createDefinitionsTab()
{
    TabSheetDefinicje = new QWidget;
    TabSheetDefinicje->setObjectName(QStringLiteral("TabSheetDefinicje"));
    auto* layout = new QVBoxLayout(TabSheetDefinicje);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);

    SpeedButton1 = tableButton("SpeedButton1", QStringLiteral("Odblokuj"), QStringLiteral("Odblokuj / zablokuj edycję"));
    SpeedButton2 = tableButton("SpeedButton2", QStringLiteral("Zapisz"), QStringLiteral("Zapisz"));
    SpeedButton3 = tableButton("SpeedButton3", QStringLiteral("Pobierz cechy"),
                               QStringLiteral("Pobierz cechy elementu klikniętego na rysunku"));
    SpeedButton4 = tableButton("SpeedButton4", QStringLiteral("Szukaj..."),
                               QStringLiteral("Przeszukaj kolumnę w poszukiwaniu tekstu..."));
    // Saving and filling from an element start disabled to match the locked table;
    // SpeedButton1Click switches both together with the lock.
    SpeedButton2->setEnabled(false);
    SpeedButton3->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    for (QToolButton* button : {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4})
        buttons->addWidget(button);
    buttons->addStretch();
    connect(SpeedButton1, &QToolButton::clicked, this, &TVelmarFrm::SpeedButton1Click);
    connectCommand(SpeedButton2, &TVelmarFrm::SpeedButton2Click);
    connectCommand(SpeedButton3, &TVelmarFrm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TVelmarFrm::SpeedButton4Click);

    ODG->setObjectName(QStringLiteral("ODG"));
    SetDefaultDefinitionGrid(ODG->gridModel());
    // Columns are looked up by title, so their positions are refreshed once the default titles
    // stand in the grid, and again below after a column is dragged.
    m_table.RefreshColumnIndexes();
    // One fixed column is also the sign of a locked table, see TableLocked.
    ODG->setFixedCols(1);
    ODG->setRowCountChanging(true);
    ODG->setRowIndexDisplay(false);
    ODG->setRowSelectionDisplayMode(0);
    ODG->setColumnMoving(true);
    ODG->setRowMoving(true);
    ODG->setTabKeyNavigation(true);
    ODG->verticalHeader()->setDefaultSectionSize(19);
    // Cells open for editing only while the table is unlocked; a double click is ODGDblClick's.
    ODG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(ODG, &QAbstractItemView::doubleClicked, this, &TVelmarFrm::ODGDblClick);
    // The status bar follows the current cell through this signal. Changes of a cell's text that
    // leave the current cell in place need their own call of ODGSelectCell.
    connect(&ODG->gridModel(), &TOvGridModel::currentChanged, this, [this] { ODGSelectCell(); });
    connect(ODG, &TOvGrid::ColumnMoved, this, [this] { m_table.RefreshColumnIndexes(); });
    // The titles, the working row and the defaults are no definitions to drag.
    ODG->setFirstMovableRow(DefinitionRows::First);
    connect(ODG, &TOvGrid::RowMoved, this, [this] { tableEdited(m_tableEditor.rowMoved(), true); });
    // The keys of the pop-up's row commands, which run as its items do.
    new GridRowKeys(
        ODG, [this] { runAtCommandBoundary([this] { Wstawwiersz1Click(); }); },
        [this] { runAtCommandBoundary([this] { Kasujwiersz1Click(); }); });

    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addLayout(buttons);
    layout->addWidget(ODG, 1);
    layout->addWidget(StatusBar1);
    PageControl1->addTab(TabSheetDefinicje, QStringLiteral("Definicje"));

    // This button belongs to the options, but its handler, which attaches the cell library, is in
    // this class.
    connectCommand(m_options->BitBtn1, &TVelmarFrm::BitBtn1Click);
    FindDialog1 = new TFindDialog(this);
    connect(FindDialog1, &TFindDialog::Find, this, &TVelmarFrm::FindDialog1Find);
    createDefinitionsPopup();
}

void TVelmarFrm::createDefinitionsPopup()
{
    PopupMenuODG = new QMenu(this);
    PopupMenuODG->setObjectName(QStringLiteral("PopupMenuODG"));
    // Makes one item: the object name lets it be found with findChild, and an empty shortcut
    // leaves the item without a key.
    const auto add = [this](const char* name, const QString& caption, void (TVelmarFrm::*handler)(),
                            const QString& shortcut = QString()) {
        QAction* action = PopupMenuODG->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            // Shown in the menu; the grid's keys reach the same handler (GridRowKeys).
            action->setShortcut(QKeySequence(shortcut));
            // With this context the key works only while the menu itself has the focus. A wider
            // one would compete with GridRowKeys for the same Ctrl+W and Ctrl+K.
            action->setShortcutContext(Qt::WidgetShortcut);
        }
        connectCommand(action, handler);
        return action;
    };
    add("Wykonaj1", QStringLiteral("Wykonaj"), &TVelmarFrm::Wykonaj1Click);
    add("WywietlpomocK11", QStringLiteral("Wyświetl instrukcję techniczną"), &TVelmarFrm::WywietlpomocK11Click);
    PopupMenuODG->addSeparator();
    add("Wstawwiersz1", QStringLiteral("Wstaw wiersz"), &TVelmarFrm::Wstawwiersz1Click, QStringLiteral("Ctrl+W"));
    add("Powielwiersz1", QStringLiteral("Powiel wiersz"), &TVelmarFrm::Powielwiersz1Click);
    add("Kasujwiersz1", QStringLiteral("Kasuj wiersz"), &TVelmarFrm::Kasujwiersz1Click, QStringLiteral("Ctrl+K"));
    add("Wstawkolumn1", QStringLiteral("Wstaw kolumnę..."), &TVelmarFrm::Wstawkolumn1Click);
    add("Powielkolumn1", QStringLiteral("Powiel kolumnę"), &TVelmarFrm::Powielkolumn1Click);
    add("Zmienazwkolumny1", QStringLiteral("Zmień nazwę kolumny..."), &TVelmarFrm::Zmienazwkolumny1Click);
    add("Usukolumn1", QStringLiteral("Usuń kolumnę"), &TVelmarFrm::Usukolumn1Click);
    PopupMenuODG->addSeparator();
    add("Pobierzatrybutyzaznaczonegoelementunarysunku1",
        QStringLiteral("Pobierz cechy elementu klikniętego na rysunku"), &TVelmarFrm::SpeedButton3Click);

    // The pop-up belongs to the grid's cells; a cell's editor has its own.
    ODG->setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands of the menu work on the current cell, so the cell under the mouse is made
    // current before the menu opens. A click below the last row hits no cell and leaves the
    // current one. The position is in the viewport's coordinates, hence indexAt without conversion
    // and mapToGlobal on the viewport.
    connect(ODG, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        const QModelIndex index = ODG->indexAt(at);
        if (index.isValid())
            ODG->setCurrentIndex(index);
        PopupMenuODG->popup(ODG->viewport()->mapToGlobal(at));
    });
}

bool TVelmarFrm::TableLocked() const
{
    // There is no separate flag: one fixed column means locked, none means unlocked. Code that
    // changes the number of fixed columns changes the lock too.
    return ODG->fixedCols() == 1;
}

// Turns the lock over. The state before the click decides the new one, and the fixed column, the
// button's text, the two editing buttons and the grid's edit triggers change together so that they
// agree.
void TVelmarFrm::SpeedButton1Click()
{
    TOvGridModel& grid = ODG->gridModel();
    // Read before the fixed column changes and set again at the end, so that the current cell is
    // kept through the switch.
    const int col = grid.col();
    const int row = grid.row();
    const bool unlock = TableLocked();
    ODG->setFixedCols(unlock ? 0 : 1);
    SpeedButton1->setText(unlock ? QStringLiteral("Zablokuj") : QStringLiteral("Odblokuj"));
    SpeedButton2->setEnabled(unlock);
    SpeedButton3->setEnabled(unlock);
    // Even unlocked, a double click is no trigger, because ODGDblClick decides what it opens.
    ODG->setEditTriggers(unlock ? QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed
                                : QAbstractItemView::NoEditTriggers);
    // The grid keeps no header row among its cells: the current row is always 1 at least.
    grid.setCol(unlock ? col : std::max(col, 1));
    // The row is raised to DefinitionRows::Active at least, in either direction of the switch.
    // Likewise, locking with column 0 current moves to column 1, since column 0 has just become
    // the fixed one.
    grid.setRow(std::max(row, DefinitionRows::Active));
}

void TVelmarFrm::SpeedButton2Click()
{
    m_definitionsFiles.SaveDefinitions();
}

void TVelmarFrm::SpeedButton3Click()
{
    // Declared first, so it is released last, after EndCadInteraction at the end of the method.
    const CadOperation link;
    BeginCadInteraction(false);
    ElementProperties element;
    // A result of zero or less means nothing to take over, and the table stays as it is. There is
    // no early return here, because EndCadInteraction must pair with the Begin above in both
    // cases.
    if (vkPickElementProperties(QStringLiteral("Wskaż element:"), element) > 0) {
        const DefinitionTableEditor::Result result =
            m_tableEditor.fillFromElement(element, vkCadKind, m_table.state().MapScale);
        tableEdited(result, false);
        // Filling the row need not move the current cell, so the status bar would go on showing
        // the old text without this call.
        ODGSelectCell();
    }
    EndCadInteraction(false);
}

void TVelmarFrm::SpeedButton4Click()
{
    // The window is shown without waiting for an answer; a search arrives later through its Find
    // signal. Raising and activating matter when it is already open behind another window.
    FindDialog1->show();
    FindDialog1->raise();
    FindDialog1->activateWindow();
}

void TVelmarFrm::FindDialog1Find()
{
    // Text and direction are read at the moment of the search, so changes made in the open window
    // count for the next one.
    m_tableEditor.find(FindDialog1->FindText(), FindDialog1->Down());
}

void TVelmarFrm::ODGSelectCell()
{
    const TOvGridModel& grid = ODG->gridModel();
    // The status bar shows text as it stands ("&" has no meaning there).
    StatusBar1->showMessage(m_table.ColumnTitle(grid.col()) + QStringLiteral(": ") +
                            grid.DspStr(grid.col(), grid.row()));
}

void TVelmarFrm::ODGDblClick(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const TOvGridModel& grid = ODG->gridModel();
    const int col = grid.col();
    // The column is found by its title, as columns can be moved. Testing col >= 0 first keeps a
    // negative current column from counting as a match. A double click in this column opens the
    // colour dialog and returns, so the text editor is not opened as well.
    if (col >= 0 && col == m_table.ColumnIndex(QStringLiteral("menu kolor"))) {
        ColorRequest request;
        request.color = TColor(StrToIntTolerant(grid.cell(col, grid.row())));
        // A cancelled dialog gives no result and leaves the cell alone. A chosen colour is stored
        // as a decimal number.
        if (const std::optional<ColorResult> chosen = DialogService::current().chooseColor(request))
            ODG->gridModel().setCell(col, grid.row(), QString::number(chosen->color));
        return;
    }
    // The edit has to be started by hand, because double clicks are not among the grid's edit
    // triggers.
    if (!TableLocked())
        ODG->edit(index);
}

// The common end of the table commands. A message is shown whether the edit succeeded or not.
// `rows` tells that definition rows may have been added, removed or moved; after such a successful
// edit the categories are shown again, since the catalogue refers to definitions by row number.
// For example, a row inserted at 10 turns the former row 10 into row 11.
void TVelmarFrm::tableEdited(const DefinitionTableEditor::Result& result, bool rows)
{
    if (!result.message.isEmpty())
        ShowMessageDlg(result.message, MsgDlgType::Warning, mbOK);
    if (result && rows)
        showCategories();
}

void TVelmarFrm::Wstawwiersz1Click()
{
    // The editor gets no row from here and finds its place itself; the same holds for duplicating
    // and deleting.
    tableEdited(m_tableEditor.insertRow(), true);
}

void TVelmarFrm::Powielwiersz1Click()
{
    tableEdited(m_tableEditor.duplicateRow(), true);
}

void TVelmarFrm::Kasujwiersz1Click()
{
    tableEdited(m_tableEditor.deleteRow(), true);
}

void TVelmarFrm::Wstawkolumn1Click()
{
    const QString name = OvInputBox(QStringLiteral("Wstawianie kolumny"), QStringLiteral("Podaj nazwę:"), QString());
    // The name goes on as typed, and what the editor has to say about it comes back in the result.
    // Column edits pass false, since they leave the row numbers as they were.
    tableEdited(m_tableEditor.insertColumn(name), false);
}

void TVelmarFrm::Powielkolumn1Click()
{
    tableEdited(m_tableEditor.duplicateColumn(), false);
}

// Renames the current column in a fixed order: the new name is asked for, checked, confirmed and
// only then applied. An empty or unchanged name ends the command without a word.
void TVelmarFrm::Zmienazwkolumny1Click()
{
    const QString title = m_table.ColumnTitle(ODG->gridModel().col());
    const QString name = OvInputBox(QStringLiteral("Zmiana nazwy kolumny"), QStringLiteral("Podaj nazwę:"), title);
    if (name.isEmpty() || name == title)
        return;
    // A title taken by another column is refused before the warning is asked.
    if (name.compare(title, Qt::CaseInsensitive) != 0) {
        const DefinitionTableEditor::Result check = m_tableEditor.checkNewTitle(name);
        if (!check) {
            tableEdited(check, false);
            return;
        }
    }
    // Any answer but Yes leaves the title alone.
    if (ShowMessageDlg(QStringLiteral("Zmiana nazwy kolumny może spowodować nieprawidłowe działanie "
                                      "konfiguracji. Czy chcesz kontynuować?"),
                       MsgDlgType::Warning, mbYesNo) != mrYes)
        return;
    tableEdited(m_tableEditor.renameColumn(name), false);
}

void TVelmarFrm::Usukolumn1Click()
{
    // The question comes before the editor is called, so a refusal leaves the table untouched.
    if (ShowMessageDlg(QStringLiteral("Usunięcie kolumny może spowodować nieprawidłowe działanie "
                                      "konfiguracji. Czy chcesz kontynuować?"),
                       MsgDlgType::Warning, mbYesNo) != mrYes)
        return;
    tableEdited(m_tableEditor.deleteColumn(), false);
}

// Runs the definition of the current row as though it had been chosen in the catalogue. This works
// in a locked table too, as nothing in the table is edited.
void TVelmarFrm::Wykonaj1Click()
{
    // Only a definition row is an element: the rows above it are the titles, the working row and
    // the defaults.
    const int row = ODG->gridModel().row();
    if (row < DefinitionRows::First)
        return;
    DefinitionState& state = m_table.state();
    state.ActivationMode = 0;
    // The row takes level 3 of the path and the depth is set to match; levels 0 to 2 keep what
    // they held. AddToHistory is given no row, so the path has to be written before it is called.
    state.SelectionPath[3] = row;
    state.SelectionDepth = 3;
    m_catalogue.AddToHistory();
    ActivateDefinition(row);
}

void TVelmarFrm::WywietlpomocK11Click()
{
    // The code is read from the current row's own cell. WywietlpomocK1Click, the element list's
    // counterpart, goes through the active definition instead.
    ShowTechnicalInstruction(m_table.DefinitionCell(QStringLiteral("kod"), ODG->gridModel().row()));
}

// Reads a column for the selected element, falling back to its parents. An empty cell counts as
// "not given here" and the search goes up: with SelectionDepth 2 it tries SelectionPath[2], then
// [1], then [0], and the first filled cell wins. Without a valid selection, or with all of them
// empty, the result is an empty string.
QString TVelmarFrm::selectedElementCell(const QString& column) const
{
    const int element = m_catalogue.elementIndex();
    if (element < 0 || element >= m_catalogue.elements().size())
        return {};
    const QString own = m_table.DefinitionCell(column, m_catalogue.elements()[element].row);
    if (!own.isEmpty())
        return own;
    // The listed elements' parents stand in the selection path up to its depth.
    const DefinitionState& state = m_table.state();
    // Limiting the start to the last slot keeps the index inside the path even if the depth is
    // larger.
    for (int level = std::min(state.SelectionDepth, SelectionPathCapacity - 1); level >= 0; --level) {
        const QString value = m_table.DefinitionCell(column, state.SelectionPath[std::size_t(level)]);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

// Fits the element list's pop-up to the selected element. The items keep their state from the last
// opening, so the caption is reset and the type-dependent items are hidden first; then those that
// suit the type are shown again.
void TVelmarFrm::PopupMenuObjPopup()
{
    Krel1->setText(QStringLiteral("Kreśl"));
    PopupMenuObj->setDefaultAction(Krel1);
    const QStringList drawAs = {"MenuItemKreslJakoLinia", "MenuItemKreslJakoLuk", "MenuItemKreslJakoSplajn",
                                "MenuItemKreslJakoObrys", "MenuItemKreslJakoProstokat1",
                                "MenuItemKreslJakoProstokat2", "MenuItemKreslJakoOkrag"};
    const auto show = [this](const QStringList& names, bool on) {
        for (const QString& name : names) {
            // A name without an action in the menu is passed over.
            if (QAction* action = PopupMenuObj->findChild<QAction*>(name))
                action->setVisible(on);
        }
    };
    show(drawAs, false);
    show({"MenuItemKreslOdnosnik", "Zmieatrybutytekstu1"}, false);
    MenuItemInfo->setVisible(false);
    // Hides the whole submenu when none of its items is left, so that no empty submenu opens.
    // isVisible gives the action's own setting, so it can be asked while the menu is closed. It
    // has to run after the last change to the items.
    const auto updateDrawAsMenu = [&] {
        bool any = false;
        for (const QString& name : drawAs) {
            if (QAction* action = PopupMenuObj->findChild<QAction*>(name))
                any = any || action->isVisible();
        }
        if (QMenu* sub = PopupMenuObj->findChild<QMenu*>(QStringLiteral("MenuItemKreslJako")))
            sub->menuAction()->setVisible(any);
    };
    const int element = m_catalogue.elementIndex();
    if (element < 0 || element >= m_catalogue.elements().size()) {
        // With no element selected the items stay hidden, yet the submenu's own entry still has to
        // be brought in line.
        updateDrawAsMenu();
        return;
    }
    // The type may come from a parent group. It is put in upper case because the comparisons below
    // are exact.
    const QString type = selectedElementCell(QStringLiteral("typ")).toUpper();
    const bool acadFamily = vkCadKind == CadKind::AcadR14 || vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
    // Only in the AutoCAD family is the user command looked at. An element whose command contains
    // $CADMLINE gets none of the items that depend on the type.
    const bool multiLine = acadFamily && selectedElementCell(QStringLiteral("komenda użytkownika")).contains(QLatin1String("$CADMLINE"));
    if (!multiLine) {
        const auto is = [&type](std::initializer_list<const char*> types) {
            for (const char* t : types) {
                if (type == QLatin1String(t))
                    return true;
            }
            return false;
        };
        // The tests are not exclusive. LINE passes this one and the one for SHAPE and CIRCLE, so
        // it gets all seven ways of drawing; ARC gets three, CIRCLE four, and TEXT none, which
        // hides the submenu.
        if (is({"LINE", "SPLINE", "ARC"}))
            show({"MenuItemKreslJakoLinia", "MenuItemKreslJakoLuk", "MenuItemKreslJakoSplajn"}, true);
        if (is({"TEXT", "TEXT1"}))
            show({"MenuItemKreslOdnosnik", "Zmieatrybutytekstu1"}, true);
        if (is({"LINE", "SHAPE", "CIRCLE", "RECTANGLE", "RECTANGLEP"})) {
            show({"MenuItemKreslJakoObrys", "MenuItemKreslJakoProstokat1", "MenuItemKreslJakoProstokat2",
                  "MenuItemKreslJakoOkrag"},
                 true);
            // Shown only if three things hold: the option is ticked, GML_Target contains "Surface"
            // in this exact case, and CoverSet is exactly "1".
            MenuItemInfo->setVisible(m_options->CheckBoxAttrib->isChecked() &&
                                     selectedElementCell(QStringLiteral("GML_Target")).contains(QLatin1String("Surface")) &&
                                     selectedElementCell(QStringLiteral("CoverSet")) == u"1");
        }
    }
    // Placed outside the test for multi-lines, so it applies to those elements too.
    if (type == u"USER" || type == u"USERONLY")
        Krel1->setText(QStringLiteral("Wykonaj"));
    updateDrawAsMenu();
}

void TVelmarFrm::Krel1Click()
{
    // chooseElement is given only the index, so the mode must be in the state before the element
    // is chosen. The two handlers below differ from this one in nothing but the mode.
    m_table.state().ActivationMode = 0;
    chooseSelectedElement();
}

void TVelmarFrm::Zmieatrybutyelementu1Click()
{
    m_table.state().ActivationMode = 1;
    chooseSelectedElement();
}

void TVelmarFrm::Zmieatrybutytekstu1Click()
{
    m_table.state().ActivationMode = 2;
    chooseSelectedElement();
}

// The element list's click on the element the pop-up was opened on.
void TVelmarFrm::chooseSelectedElement()
{
    const int index = m_catalogue.elementIndex();
    // Choosing a sub-group activates nothing to draw; it changes which elements are listed, so the
    // list is shown again.
    if (index >= 0 && m_catalogue.chooseElement(index) == Catalogue::ElementChoice::OpenedSubGroup)
        showElements();
}

void TVelmarFrm::WywietlpomocK1Click()
{
    const int element = m_catalogue.elementIndex();
    if (element < 0 || element >= m_catalogue.elements().size())
        return;
    // ActiveCell reads the definition built by this call, so the two must stay in this order.
    m_table.BuildActiveDefinition(m_catalogue.elements()[element].row);
    ShowTechnicalInstruction(m_table.ActiveCell(QStringLiteral("kod")));
}

void TVelmarFrm::showDefinitionRow(int row)
{
    // The tab may be hidden, so it is made visible before it becomes the current one.
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetDefinicje), true);
    PageControl1->setCurrentWidget(TabSheetDefinicje);
    ODG->setFocus();
    TOvGridModel& grid = ODG->gridModel();
    // In a locked table column 0 is fixed, so the current column is moved to 1 at least; in an
    // unlocked one 0 is allowed.
    grid.setCol(std::max(grid.col(), ODG->fixedCols()));
    // Zero or a negative row only opens the tab and keeps the current row.
    if (row > 0)
        grid.setRow(row);
}

void TVelmarFrm::Pokadefinicj1Click()
{
    const int element = m_catalogue.elementIndex();
    if (element >= 0 && element < m_catalogue.elements().size())
        showDefinitionRow(m_catalogue.elements()[element].row);
}

void TVelmarFrm::Pokadefinicj2Click()
{
    // Shows the row at level 2 of the selection path, where the handler above shows the row of the
    // selected element itself.
    showDefinitionRow(m_table.state().SelectionPath[2]);
}

// Attaches the cell library named in the options. The checks come first and the CAD operation is
// opened last, so a refused name sends nothing to the CAD.
void TVelmarFrm::BitBtn1Click()
{
    const QString library = m_options->EditCellLib->text();
    if (library.isEmpty())
        return;
    // Only MicroStation attaches a cell library, and the name is one quoted path of the key-in.
    if (vkCadKind != CadKind::Ustn7 && vkCadKind != CadKind::Ustn) {
        ShowMessageDlg(QStringLiteral("Bibliotekę komórek można podłączyć tylko w programie MicroStation."),
                       MsgDlgType::Information, mbOK);
        return;
    }
    // No value means that the name cannot be written as a key-in path. The command below uses the
    // converted path, not the text from the box.
    const std::optional<QString> path = vkKeyinPath(library);
    if (!path) {
        ShowMessageDlg(QStringLiteral("Nazwy biblioteki komórek \"%1\" nie można przekazać do programu CAD.").arg(library),
                       MsgDlgType::Warning, mbOK);
        return;
    }
    const CadOperation link;
    vkSendCommand(QStringLiteral("attach library ") + *path);
}

void TVelmarFrm::Wywietlfolderzawierajcyaktywnyrysunek1Click()
{
    QString file;
    {
        // The inner block ends the CAD operation as soon as the name is known, so it is not held
        // while the explorer starts.
        const CadOperation link;
        file = vkGetActiveFileName();
    }
    // The CAD names the file in its own form; the explorer finds it locally or shows nothing.
    if (!file.isEmpty())
        ShowInExplorer(file);
}

void TVelmarFrm::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // FormActivate
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && MenuItemStayOnTop &&
        MenuItemStayOnTop->isChecked())
        SetTopMost(this, true);
}

bool TVelmarFrm::TechnicalInstructionOpen() const
{
    // A help window not made yet counts as closed.
    return m_elementHelp && m_elementHelp->isVisible();
}

// Opens the instruction for a code. The code itself is the page name unless it reads as a positive
// number, a K-1 list is loaded and that list knows a page for it. A code such as "ABC" is
// therefore used as it stands, and so is a number the list does not contain.
void TVelmarFrm::ShowTechnicalInstruction(const QString& code)
{
    QString page = code;
    double number = 0.0;
    if (m_k1Codes && ReadsAsNumber(code, number) && number > 0) {
        const QString found = m_k1Codes->K1CodeToPage(RoundedCode(number));
        if (!found.isEmpty())
            page = found;
    }
    TRtfHelpFrm& help = elementHelp();
    // The folder and title are given before each page, so a changed help folder takes effect at
    // the next call.
    help.InitElementHelp(m_configurationFiles.ElmHelpFolder, QStringLiteral("Instrukcja techniczna"));
    help.ShowHelpPage(page);
}
