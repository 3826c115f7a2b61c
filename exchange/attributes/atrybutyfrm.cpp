// The attribute window: its controls, the rows it shows, the editor each value gets and how an
// edit is recorded.

#include "exchange/attributes/atrybutyfrm.h"

#include "cadbridge/xdata/linkattributes.h"
#include "common/functioncall.h"
#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/attributes/attributenames.h"
#include "exchange/attributes/dicthelperfrm.h"
#include "exchange/attributes/gesdaneosobyeditorfrm.h"
#include "exchange/attributes/multivalueeditorfrm.h"
#include "exchange/attributes/objlinkeditorfrm.h"
#include "exchange/attributes/typedvalue.h"
#include "exchange/attributes/xmltreeviewfrm.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// The date picker's "no date".
const QDate kNoDate(100, 1, 1);
// Written to the cell when the picker is cleared. It differs from the picker's own marker because
// a QDateEdit goes back no further than the year 100: read back from the cell, this date is
// bounded to kNoDate and shows as blank.
const QString kNoDateText = QStringLiteral("0001-01-01");

// Returns the widget it was given, with its own type, so a control can be created, named and
// stored in one expression.
template <class W>
W* namedControl(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A panel of an edit and its "..." button, laid over a value cell.
QWidget* editPanel(QWidget* parent, const char* name, QWidget* edit, QToolButton* button)
{
    auto* panel = namedControl(new QWidget(parent), name);
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // Adding to the layout makes the panel the parent of both widgets, so callers may create them
    // without one.
    layout->setSpacing(0);
    layout->addWidget(edit, 1);
    layout->addWidget(button);
    button->setFixedWidth(22);
    panel->hide();
    return panel;
}

// The date picker that allows no date: its earliest date, shown blank, is reached by typing
// the blank or by clearing the whole text with Delete or Backspace; a digit typed into the
// blank starts a date again from its year.
class NoDateEdit : public QDateEdit
{
public:
    using QDateEdit::QDateEdit;

protected:
    // Only a selection of the whole text counts as clearing; with part of it selected, Delete and
    // Backspace keep their normal effect on the section being edited.
    void keyPressEvent(QKeyEvent* event) override
    {
        const bool clearing = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
        if (clearing && lineEdit()->hasSelectedText() && lineEdit()->selectedText() == lineEdit()->text()) {
            setDate(minimumDate());
            event->accept();
            return;
        }
        // The key still goes to the base class afterwards: today's date only gives the sections
        // something to hold, and the digit then becomes the first one of the selected year.
        if (date() == minimumDate() && !event->text().isEmpty() && event->text().front().isDigit()) {
            setDate(QDate::currentDate());
            setSelectedSection(QDateTimeEdit::YearSection);
        }
        QDateEdit::keyPressEvent(event);
    }
};

bool isLinkAttribute(const QString& name)
{
    // Both the lists and the name are matched with their semicolons, so a name that is only a part
    // of a longer one is not found: "ab" is looked up as ";ab;" and does not match ";abc;".
    return (GmlLinkAttrNames + GmlOwnedLinkAttrNames).contains(u';' + name + u';');
}

// A value that none of the window's own editors serves: the grid's cell editor takes the typing.
bool typedInTheGrid(const AttributeRow& row)
{
    // This must stay the exact counterpart of the branches in ChooseCellEditor that return false.
    // A cell passed on to the grid there but not marked editable here would open no editor at all,
    // and one marked here by mistake could get two.
    return !row.locked && !isLinkAttribute(row.name) && !row.raw.startsWith(QLatin1String("$texthandle")) &&
           !IsDateAttribute(row.name) && !HasPersonEditor(row.name) && !row.multiValue &&
           DictCodeList(row.name).isEmpty();
}

} // namespace

// The grid's own cell editor: the value is taken when the edit is committed (Enter, Tab, a
// click elsewhere); Escape leaves the cell as it was.
class TAtrybutyFrm::CellDelegate : public QStyledItemDelegate
{
public:
    // The grid is the parent and so deletes the delegate, since setItemDelegateForColumn takes no
    // ownership; PropGrid must therefore exist before this runs.
    explicit CellDelegate(TAtrybutyFrm& frm)
        : QStyledItemDelegate(frm.PropGrid)
        , m_frm(frm)
    {
        connect(this, &QAbstractItemDelegate::closeEditor, &frm,
                [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    // Qt closes an editor with this hint on Escape. No value is committed then, so
                    // only the save button, which typing may have enabled, has to be put back.
                    if (hint == QAbstractItemDelegate::RevertModelCache)
                        m_frm.restoreSaveButton();
                });
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override
    {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        // Remembers the state of the save button before the first key, for restoreSaveButton to
        // return to.
        m_frm.beginCellEdit();
        connect(edit, &QLineEdit::textEdited, edit, [this] { m_frm.gridCellTyped(); });
        return edit;
    }
    // Does not write to the model itself: commitGridEdit first cleans the text and may refuse it.
    // The modified flag of a QLineEdit is reset when the view loads the cell's text and set by
    // typing, so leaving an untouched editor changes nothing. The model's row counts from 0, the
    // window's methods from 1.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        const auto* edit = static_cast<QLineEdit*>(editor);
        if (edit->isModified())
            m_frm.commitGridEdit(index.row() + 1, edit->text());
    }

private:
    TAtrybutyFrm& m_frm;
};

// The controls come first, as ClearAttributes already works on the grid, the editors and the
// buttons.
TAtrybutyFrm::TAtrybutyFrm(AttributeWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_host(host)
{
    setObjectName(QStringLiteral("AtrybutyFrm"));
    setWindowTitle(QStringLiteral("Atrybuty"));
    createControls();
    ClearAttributes();
    resize(260, 320);
}

// The children are deleted by the QWidget destructor, when m_rows and the other members are
// already gone. Only connections that end in this window are cut, the delegate's included.
TAtrybutyFrm::~TAtrybutyFrm()
{
    // An editor that loses its focus as the children go must not reach a window half gone.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
}

void TAtrybutyFrm::createControls()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    PropGrid = namedControl(new QTableWidget(0, 2, this), "PropGrid");
    PropGrid->setHorizontalHeaderLabels({QStringLiteral("Atrybut"), QStringLiteral("Wartość")});
    PropGrid->verticalHeader()->hide();
    PropGrid->verticalHeader()->setDefaultSectionSize(20);
    PropGrid->horizontalHeader()->resizeSection(0, 116);
    PropGrid->horizontalHeader()->resizeSection(1, 121);
    PropGrid->horizontalHeader()->setStretchLastSection(true);
    PropGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click on a cell opens its editor at once (PropGridSelectCell); the grid's own also opens
    // on a double click, F2 or typing. (A click on the selected cell would wait for a double
    // click before opening it.)
    PropGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
    // Only the value column gets the delegate; the name cells have no editable flag, so no editor
    // opens there.
    PropGrid->setItemDelegateForColumn(1, new CellDelegate(*this));
    layout->addWidget(PropGrid, 1);

    PanelButtons = namedControl(new QWidget(this), "PanelButtons");
    auto* buttons = new QHBoxLayout(PanelButtons);
    buttons->setContentsMargins(4, 4, 4, 4);
    buttons->setSpacing(2);
    ButtonSaveAttr = namedControl(new QPushButton(QStringLiteral("Zaktualizuj atrybuty")), "ButtonSaveAttr");
    ButtonPlaceMore = namedControl(new QPushButton(QStringLiteral("Kreśl kolejne")), "ButtonPlaceMore");
    ButtonPlaceMoreArrow = namedControl(new QToolButton, "ButtonPlaceMoreArrow");
    ButtonPlaceMoreArrow->setArrowType(Qt::DownArrow);
    ButtonPlaceMoreArrow->setPopupMode(QToolButton::InstantPopup);
    PopupMenuPlaceMore = namedControl(new QMenu(this), "PopupMenuPlaceMore");
    N11 = namedControl(PopupMenuPlaceMore->addAction(QStringLiteral("Kreśl kolejne wg współrzędnych ze schowka")), "N11");
    Krelkolejnenawerteksachpolilinii1 = namedControl(
        PopupMenuPlaceMore->addAction(QStringLiteral("Kreśl kolejne na werteksach polilinii...")),
        "Krelkolejnenawerteksachpolilinii1");
    ButtonPlaceMoreArrow->setMenu(PopupMenuPlaceMore);
    buttons->addWidget(ButtonSaveAttr, 1);
    buttons->addWidget(ButtonPlaceMore, 1);
    buttons->addWidget(ButtonPlaceMoreArrow);
    layout->addWidget(PanelButtons);

    PopupMenu1 = namedControl(new QMenu(this), "PopupMenu1");
    Kopiujraportdoschowka1 =
        namedControl(PopupMenu1->addAction(QStringLiteral("Kopiuj zawartość tabeli do schowka")), "Kopiujraportdoschowka1");
    PopupMenu1->addSeparator();
    MenuItemCloseAfterAttrUpdate = namedControl(
        PopupMenu1->addAction(QStringLiteral("Zamykaj okno po zaktualizowaniu atrybutów")), "MenuItemCloseAfterAttrUpdate");
    MenuItemCloseAfterAttrUpdate->setCheckable(true);

    // The editors are children of the viewport, not of the grid, because visualItemRect gives cell
    // positions in viewport coordinates and PlaceEditor uses them unchanged.
    QWidget* cells = PropGrid->viewport();
    ComboBox1 = namedControl(new QComboBox, "ComboBox1");
    ButtonCombo = namedControl(new QToolButton, "ButtonCombo");
    ButtonCombo->setText(QStringLiteral("..."));
    ButtonCombo->setToolTip(QStringLiteral("Wybór wartości atrybutu według słownika"));
    PanelCombo = editPanel(cells, "PanelCombo", ComboBox1, ButtonCombo);
    DateEdit1 = namedControl(new NoDateEdit(cells), "DateEdit1");
    DateEdit1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DateEdit1->setMinimumDate(kNoDate);
    // Qt shows this text in place of the minimum date, which is why the minimum is kNoDate. It has
    // to be a space: an empty text would switch the feature off and show the year 100.
    DateEdit1->setSpecialValueText(QStringLiteral(" ")); // no date
    DateEdit1->setCalendarPopup(true);
    DateEdit1->hide();
    EditTextHandle = namedControl(new QLineEdit, "EditTextHandle");
    ButtonZoom = namedControl(new QToolButton, "ButtonZoom");
    PanelTextHandle = editPanel(cells, "PanelTextHandle", EditTextHandle, ButtonZoom);
    MoreEdit = namedControl(new QLineEdit, "MoreEdit");
    ButtonMoreEdit = namedControl(new QToolButton, "ButtonMoreEdit");
    ButtonMoreEdit->setText(QStringLiteral("..."));
    ButtonMoreEdit->setToolTip(QStringLiteral("Edytuj..."));
    PanelMoreEdit = editPanel(cells, "PanelMoreEdit", MoreEdit, ButtonMoreEdit);
    Memo1 = namedControl(new QPlainTextEdit(this), "Memo1");
    Memo1->hide();
    // A panel given the focus passes it to its edit; Escape in any editor cancels its edit.
    PanelCombo->setFocusProxy(ComboBox1);
    PanelTextHandle->setFocusProxy(EditTextHandle);
    PanelMoreEdit->setFocusProxy(MoreEdit);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert); // the list holds the codes only
    // The line edit inside ComboBox1 is not covered here; it exists only while the list is
    // editable, so ChooseCellEditor gives it the filter each time.
    for (QWidget* editor : {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(DateEdit1),
                            static_cast<QWidget*>(EditTextHandle), static_cast<QWidget*>(MoreEdit)})
        editor->installEventFilter(this);

    // m_filling is set while the code itself moves the current cell, so only a move by the user
    // opens an editor.
    connect(PropGrid, &QTableWidget::currentCellChanged, this, [this](int row, int column) {
        if (!m_filling && row >= 0 && column == 1)
            PropGridSelectCell(row + 1);
    });
    connect(PropGrid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const int index = row;
        if (column != 1 || index < 0 || index >= m_rows.size())
            return;
        const AttributeRow& r = m_rows[index];
        // A locked cell opens no editor. If it shows the group placeholder, the click opens the
        // full raw value as a read-out tree instead, except for names that have a person editor.
        if (r.locked) {
            if (cellValue(row + 1) == GroupPlaceholder && !HasPersonEditor(r.name)) {
                TXmlTreeViewFrm preview(this);
                preview.LoadValue(r.raw);
                preview.exec();
            }
        } else if (m_currentRow != index) {
            PropGridSelectCell(row + 1);
        }
    });
    // The overlaid editors are in no layout, so they have to follow their cell by hand when the
    // grid scrolls or a column changes width.
    connect(PropGrid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeVisibleEditor(); });
    connect(PropGrid->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { placeVisibleEditor(); });
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    // For a closed list a choice may arrive through both signals, which just records the same
    // value again. For an open list the index also changes as a side effect of typing, so it is
    // ignored here and the line edit's editingFinished takes the text.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling && !ComboBox1->isEditable())
            ComboBox1Change();
    });
    // Typing enables the save; the value is taken when the editor is left or Enter is pressed.
    connect(DateEdit1, &QDateEdit::dateChanged, this, [this] {
        if (m_filling)
            return;
        // dateChanged comes with each step or typed section, editingFinished also when the focus
        // merely passes through. The flag joins the two: a value is taken once, and only after a
        // real change.
        m_dateEdited = true;
        ButtonSaveAttr->setEnabled(true);
    });
    connect(DateEdit1, &QDateEdit::editingFinished, this, [this] {
        if (std::exchange(m_dateEdited, false))
            DateEdit1Change();
    });
    // textEdited is sent for typing only, not for setText, so loading a value into these edits
    // does not enable the save.
    for (QLineEdit* edit : {EditTextHandle, MoreEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { ButtonSaveAttr->setEnabled(true); });
    connect(EditTextHandle, &QLineEdit::editingFinished, this, &TAtrybutyFrm::EditTextHandleChange);
    connect(MoreEdit, &QLineEdit::editingFinished, this, &TAtrybutyFrm::MoreEditChange);
    connect(ButtonCombo, &QToolButton::clicked, this, &TAtrybutyFrm::ButtonComboClick);
    connect(ButtonMoreEdit, &QToolButton::clicked, this, &TAtrybutyFrm::ButtonMoreEditClick);
    connect(ButtonZoom, &QToolButton::clicked, this, &TAtrybutyFrm::ButtonZoomClick);
    connect(ButtonSaveAttr, &QPushButton::clicked, this, &TAtrybutyFrm::ButtonSaveAttrClick);
    connect(ButtonPlaceMore, &QPushButton::clicked, this, &TAtrybutyFrm::ButtonPlaceMoreClick);
    connect(N11, &QAction::triggered, this, &TAtrybutyFrm::N11Click);
    connect(Krelkolejnenawerteksachpolilinii1, &QAction::triggered, this,
            &TAtrybutyFrm::Krelkolejnenawerteksachpolilinii1Click);
    connect(Kopiujraportdoschowka1, &QAction::triggered, this, &TAtrybutyFrm::Kopiujraportdoschowka1Click);
}

void TAtrybutyFrm::EnableButtons(bool save, bool placeMore)
{
    ButtonSaveAttr->setEnabled(save);
    ButtonPlaceMore->setEnabled(placeMore);
    ButtonPlaceMoreArrow->setEnabled(placeMore);
}

// Leaves one empty row in both the grid and m_rows. The two must have the same number of rows,
// since one index is used for both throughout.
void TAtrybutyFrm::ClearAttributes()
{
    m_changedValues.clear();
    // Must come before hideEditors: hiding an editor that has the focus makes it finish its edit,
    // and with no current row its handler returns instead of writing the old text into the new
    // row.
    m_currentRow = -1;
    m_filling = true;
    PropGrid->setRowCount(1);
    m_rows = {AttributeRow{}};
    PropGrid->setItem(0, 0, new QTableWidgetItem);
    PropGrid->setItem(0, 1, new QTableWidgetItem);
    PropGrid->setCurrentCell(0, 1);
    m_filling = false;
    hideEditors();
    EnableButtons(false, false);
}

// Replaces everything shown. `values` is kept as m_origAttributes because the attribute string is
// later built from the rows together with it, and the defaults from `spec` are kept for the same
// step. Edits not yet taken by a caller are dropped by ClearAttributes.
void TAtrybutyFrm::ShowAttributes(const QString& spec, const QString& values)
{
    EnableButtons(false, false);
    ClearAttributes();
    m_origAttributes = values;
    m_specDefaults = SpecDefaults(spec);
    CadLinkedTexts linkedTexts;
    m_rows = BuildAttributeList(spec, values, m_rememberedValues, linkedTexts.lookup());
    fillGrid();
    // The first unlocked row gets its editor without the focus. The current cell is moved under
    // m_filling, as the signal would otherwise open the editor a second time and with focus. If
    // that row is typed in the grid, ChooseCellEditor opens nothing and the cell is just current.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].locked) {
            m_filling = true;
            PropGrid->setCurrentCell(i, 1);
            m_filling = false;
            ChooseCellEditor(i + 1, false);
            break;
        }
    }
}

void TAtrybutyFrm::fillGrid()
{
    m_filling = true;
    PropGrid->setRowCount(int(std::max<qsizetype>(m_rows.size(), 1)));
    // An empty list still gets one blank row, matching the single grid row set above.
    if (m_rows.isEmpty())
        m_rows = {AttributeRow{}};
    for (int i = 0; i < m_rows.size(); ++i) {
        auto* name = new QTableWidgetItem(m_rows[i].name);
        name->setFlags(Qt::ItemIsEnabled); // column 0 is never selected
        PropGrid->setItem(i, 0, name);
        PropGrid->setItem(i, 1, new QTableWidgetItem(m_rows[i].shown));
    }
    refreshValueFlags();
    m_filling = false;
}

// Locked cells stay enabled, because a disabled cell would send no cellClicked and the preview of
// a locked group could not be opened. The editable flag goes only to cells without an overlaid
// editor, so that F2, typing or a double click cannot open the grid's editor beneath one.
void TAtrybutyFrm::refreshValueFlags()
{
    for (int i = 0; i < m_rows.size(); ++i) {
        QTableWidgetItem* value = PropGrid->item(i, 1);
        if (!value)
            continue;
        Qt::ItemFlags flags = Qt::ItemIsEnabled;
        if (!m_rows[i].locked)
            flags |= Qt::ItemIsSelectable;
        if (typedInTheGrid(m_rows[i]))
            flags |= Qt::ItemIsEditable;
        value->setFlags(flags);
    }
}

// Here `row` counts from 1, as in the other methods that take a `row`; an `index` counts from 0. A
// cell without an item reads as empty.
QString TAtrybutyFrm::cellValue(int row) const
{
    const QTableWidgetItem* item = PropGrid->item(row - 1, 1);
    return item ? item->text() : QString();
}

// Keeps the cell and the row's shown text equal: edits are compared with the cell, while the
// attribute string is made from the rows. The caller must pass an index that lies within m_rows.
void TAtrybutyFrm::setCell(int index, const QString& text)
{
    if (QTableWidgetItem* item = PropGrid->item(index, 1))
        item->setText(text);
    m_rows[index].shown = text;
}

QList<EditedAttribute> TAtrybutyFrm::editedRows(const QList<AttributeRow>& rows) const
{
    QList<EditedAttribute> edited;
    for (const AttributeRow& row : rows)
        edited.append({row, m_specDefaults.value(row.name)});
    return edited;
}

// Built from the rows, their defaults and the original attributes; m_changedValues plays no part
// in it, so a change stored only there would be missing from the result.
QString TAtrybutyFrm::attributeStringOf(const QList<AttributeRow>& rows) const
{
    return AttributeStringFromRows(editedRows(rows), m_origAttributes);
}

QString TAtrybutyFrm::GetAttributeString() const
{
    return attributeStringOf(m_rows);
}

// The editor passed as `except` is left alone rather than hidden and shown again, so it does not
// lose the focus on the way.
void TAtrybutyFrm::hideEditors(QWidget* except)
{
    for (QWidget* editor : {static_cast<QWidget*>(PanelCombo), static_cast<QWidget*>(DateEdit1),
                            static_cast<QWidget*>(PanelTextHandle), static_cast<QWidget*>(PanelMoreEdit)}) {
        if (editor != except)
            editor->hide();
    }
}

void TAtrybutyFrm::PlaceEditor(int row, QWidget* control)
{
    if (row <= 0)
        return;
    const QTableWidgetItem* item = PropGrid->item(row - 1, 1);
    if (!item)
        return;
    const QRect cell = PropGrid->visualItemRect(item);
    // Shifted by one pixel, with each side one longer: a cell at 10, 20 of 121 x 20 gives an
    // editor at 11, 21 of 122 x 21, which leaves the cell's left and top edge visible.
    control->setGeometry(cell.left() + 1, cell.top() + 1, cell.width() + 1, cell.height() + 1);
}

void TAtrybutyFrm::placeVisibleEditor()
{
    if (m_currentRow < 0)
        return;
    for (QWidget* editor : {static_cast<QWidget*>(PanelCombo), static_cast<QWidget*>(DateEdit1),
                            static_cast<QWidget*>(PanelTextHandle), static_cast<QWidget*>(PanelMoreEdit)}) {
        // Asks whether the editor would be visible if the viewport were, so the right one is found
        // even while the window itself is still hidden.
        if (editor->isVisibleTo(PropGrid->viewport())) {
            PlaceEditor(m_currentRow + 1, editor);
            return;
        }
    }
}

// Opens whichever editor the value needs: an overlaid one, or, when ChooseCellEditor answers
// false, the grid's own. Locked rows and rows outside the list are ignored.
void TAtrybutyFrm::PropGridSelectCell(int row)
{
    const int index = row - 1;
    if (index < 0 || index >= m_rows.size() || m_rows[index].locked)
        return;
    if (!ChooseCellEditor(row, true)) {
        PropGrid->setCurrentCell(index, 1);
        PropGrid->editItem(PropGrid->item(index, 1));
    }
}

// Puts the overlaid editor that fits the value onto the cell and returns true, or returns false
// when the row is invalid or the grid's own editor is to be used. The order of the tests decides:
// a link name wins over a "$texthandle" value, that over a date, and only a name with neither a
// person editor nor multiple values is looked up in the dictionaries.
bool TAtrybutyFrm::ChooseCellEditor(int row, bool focus)
{
    const int index = row - 1;
    m_linkedHandles.clear();
    ButtonZoom->setText(QStringLiteral("(+)"));
    ButtonZoom->setToolTip(QStringLiteral("Zoom do zlinkowanego obiektu"));
    if (index < 0 || index >= m_rows.size())
        return false;
    const AttributeRow& r = m_rows[index];
    const QString value = cellValue(row);
    QWidget* editor = nullptr;
    // Filling the controls sends the same change signals as a user does. Without this flag the
    // loaded value would be recorded as an edit, so it has to be cleared on each way out below.
    m_filling = true;
    if (isLinkAttribute(r.name)) {
        EditTextHandle->setReadOnly(true);
        EditTextHandle->setText(value);
        m_linkedHandles = value;
        // A "|" separates several linked objects: "A1|B2" turns the button into a list of both,
        // while "A1" keeps the direct zoom. ButtonZoomClick makes the same distinction.
        if (value.contains(u'|')) {
            ButtonZoom->setText(QStringLiteral("..."));
            ButtonZoom->setToolTip(QStringLiteral("Lista obiektów ..."));
        }
        editor = PanelTextHandle;
    } else if (r.raw.startsWith(QLatin1String("$texthandle"))) {
        const FunctionCall call = ParseFunctionCall(r.raw, 20);
        // The cell shows the text, which can be edited here, while the object to zoom to is the
        // first argument of the raw call. Without arguments the button does nothing.
        if (!call.args.isEmpty())
            m_linkedHandles = call.args.first();
        EditTextHandle->setReadOnly(false);
        EditTextHandle->setText(value);
        editor = PanelTextHandle;
    } else if (IsDateAttribute(r.name)) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        // A nil reason, or a text that is no date, such as "2024-02-30", shows as a blank picker.
        // The cell keeps its text until the user changes the date.
        DateEdit1->setDate(IsNilReason(value) || !date.isValid() ? kNoDate : date);
        editor = DateEdit1;
    } else if (!HasPersonEditor(r.name) && !r.multiValue) {
        const QString codeList = DictCodeList(r.name);
        ButtonCombo->setVisible(DictHasExtendedEntries(r.name));
        if (codeList.isEmpty()) {
            m_filling = false;
            // Reset before the editors are hidden, so that one finishing its edit meanwhile finds
            // no row to write to. While the grid's own editor is in use there is no m_currentRow.
            m_currentRow = -1;
            hideEditors();
            return false;
        }
        QStringList codes = codeList.split(u',');
        // The entry "other" is not offered as a code; it marks a list that also takes free text.
        // "a,b,other" gives the codes a and b in an editable box, "a,b" a closed list.
        const bool open = codes.removeAll(QStringLiteral("other")) > 0;
        ComboBox1->clear();
        ComboBox1->setEditable(open);
        ComboBox1->addItems(codes);
        // A value that is not among the codes gives -1, so a closed list shows no choice rather
        // than a wrong one; an open list gets the value as its text below.
        ComboBox1->setCurrentIndex(int(codes.indexOf(value)));
        if (open) {
            ComboBox1->setEditText(value);
            // The list makes a new edit each time it becomes editable.
            QLineEdit* typed = ComboBox1->lineEdit();
            // When two open lists follow each other the line edit stays the same. Installing the
            // filter again does not double it, and the unique connections keep one edit from being
            // taken twice.
            typed->installEventFilter(this);
            connect(typed, &QLineEdit::editingFinished, this, &TAtrybutyFrm::ComboBox1Change,
                    Qt::UniqueConnection);
            connect(typed, &QLineEdit::textEdited, this, &TAtrybutyFrm::editorTyped,
                    Qt::UniqueConnection);
        }
        editor = PanelCombo;
    } else {
        MoreEdit->setText(value);
        // Typing is allowed only for a multi-value attribute that holds a single value: "A" can be
        // typed over, "A|B" cannot. That case and person data are changed through the \"...\"
        // button.
        MoreEdit->setReadOnly(!(r.multiValue && !value.contains(u'|')));
        editor = PanelMoreEdit;
    }
    m_filling = false;
    // From here on the handlers of the editors write to this row.
    m_currentRow = index;
    m_dateEdited = false;
    hideEditors(editor);
    PlaceEditor(row, editor);
    editor->show();
    editor->raise();
    if (focus && isVisible())
        editor->setFocus();
    beginCellEdit();
    return true;
}

// Starts a new edit for both kinds of editor: the save button's present state is what Escape
// returns to, and the count of typed changes in a grid cell begins again.
void TAtrybutyFrm::beginCellEdit()
{
    m_saveBeforeEdit = ButtonSaveAttr->isEnabled();
    m_typedInCell = false;
}

void TAtrybutyFrm::restoreSaveButton()
{
    ButtonSaveAttr->setEnabled(m_saveBeforeEdit);
}

void TAtrybutyFrm::editorTyped()
{
    ButtonSaveAttr->setEnabled(true);
}

// With no earlier change recorded, typing "12" into a cell enables the save at the "2"; with one
// recorded, already at the "1".
void TAtrybutyFrm::gridCellTyped()
{
    // The first change enables the save only after an earlier one, the next one always.
    if (m_typedInCell || !m_changedValues.isEmpty())
        ButtonSaveAttr->setEnabled(true);
    m_typedInCell = true;
}

void TAtrybutyFrm::cancelCellEdit()
{
    // The editor shows the cell again, and the save button is as it was before the typing.
    const bool saveBefore = m_saveBeforeEdit;
    // ChooseCellEditor ends with beginCellEdit, which would store the button as the cancelled
    // typing left it. The older state is therefore held over the call and put back afterwards.
    ChooseCellEditor(m_currentRow + 1, true);
    m_saveBeforeEdit = saveBefore;
    restoreSaveButton();
}

// A refused or unchanged text counts as no edit: the cell was never touched, so only the save
// button goes back. The comparison uses the cleaned text, so typing that cleans to the held value
// is no change either.
void TAtrybutyFrm::commitGridEdit(int row, const QString& typed)
{
    const std::optional<QString> clean = cleaned(typed, false);
    if (!clean || *clean == cellValue(row)) {
        restoreSaveButton();
        return;
    }
    PropGridSetEditText(row, *clean);
    // Leaving the cell enables the save.
    ButtonSaveAttr->setEnabled(true);
    m_saveBeforeEdit = true;
}

bool TAtrybutyFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Escape is consumed here, so neither the editor nor the window acts on it as well. With
    // m_currentRow below 0 no overlaid editor is active and the key passes on.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && m_currentRow >= 0) {
        cancelCellEdit();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Cleans a typed value and shows the warning when that fails. An empty result means refused, not
// blank, and the caller then has to put the held text back into its editor.
std::optional<QString> TAtrybutyFrm::cleaned(const QString& typed, bool list)
{
    std::optional<QString> clean = CleanTypedValue(typed, list);
    if (!clean)
        m_host.ShowMessageDlg(UnbalancedParenthesesMessage(), MsgDlgType::Warning, mbOK, 0);
    return clean;
}

// Stores an edit made in an overlaid editor. Pass `record` as false when `value` is only the group
// placeholder: the cell shows it, but it must not reach m_changedValues as if it were the
// attribute's value.
void TAtrybutyFrm::recordEdit(const QString& value, bool record)
{
    if (m_currentRow < 0 || m_currentRow >= m_rows.size())
        return;
    setCell(m_currentRow, value);
    if (record)
        SetParam(m_changedValues, m_rows[m_currentRow].name, value);
    ButtonSaveAttr->setEnabled(true);
    m_saveBeforeEdit = true; // the edit that follows starts from the recorded value
}

void TAtrybutyFrm::ComboBox1Change()
{
    if (m_filling || m_currentRow < 0)
        return;
    // A closed list can only give one of its own codes, so nothing needs cleaning or comparing.
    if (!ComboBox1->isEditable()) {
        recordEdit(ComboBox1->currentText());
        return;
    }
    // Enter and the focus leaving the list both come here: what was typed is taken once, a code
    // as it is, any other text cleaned as every typed value is.
    const QString typed = ComboBox1->currentText();
    if (typed == cellValue(m_currentRow + 1))
        return;
    if (ComboBox1->findText(typed, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        recordEdit(typed);
        return;
    }
    if (const std::optional<QString> clean = cleaned(typed, false)) {
        recordEdit(*clean);
        ComboBox1->setEditText(*clean);
    } else {
        ComboBox1->setEditText(cellValue(m_currentRow + 1));
    }
}

// Example: clearing the picker on "2024-05-01" writes "0001-01-01", while on a cell with a nil
// reason it gives that same reason back, which equals the held text and is not recorded.
void TAtrybutyFrm::DateEdit1Change()
{
    if (m_currentRow < 0)
        return;
    const QString held = cellValue(m_currentRow + 1);
    // No date keeps the cell's nil reason; otherwise the picker's own "no date" is written.
    const QString date = DateEdit1->date() == kNoDate
                             ? (IsNilReason(held) ? held : kNoDateText)
                             : DateEdit1->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (date != held)
        recordEdit(date);
}

void TAtrybutyFrm::EditTextHandleChange()
{
    // Read-only means a link attribute, whose value cannot be typed. editingFinished comes for it
    // too when the focus leaves, so it has to be stopped here.
    if (m_filling || m_currentRow < 0 || EditTextHandle->isReadOnly())
        return;
    const QString typed = EditTextHandle->text();
    // Enter and the later loss of focus both end here; after the first the cell already holds the
    // text, so the second does nothing.
    if (typed == cellValue(m_currentRow + 1))
        return;
    if (const std::optional<QString> clean = CleanLinkedText(typed)) {
        EditTextHandle->setText(*clean);
        recordEdit(*clean);
    } else {
        m_host.ShowMessageDlg(UnbalancedParenthesesMessage(), MsgDlgType::Warning, mbOK, 0);
        EditTextHandle->setText(cellValue(m_currentRow + 1));
    }
}

void TAtrybutyFrm::MoreEditChange()
{
    if (m_filling || m_currentRow < 0 || MoreEdit->isReadOnly())
        return;
    const QString typed = MoreEdit->text();
    if (typed == cellValue(m_currentRow + 1))
        return;
    // The placeholder stands for a group whose contents are not in the edit, so it is shown but
    // not recorded as a value.
    if (typed == GroupPlaceholder) {
        recordEdit(typed, false);
        return;
    }
    // For a multi-value attribute the text is cleaned as a list, the same way as the result of the
    // multi-value dialog.
    if (const std::optional<QString> clean = cleaned(typed, m_rows[m_currentRow].multiValue)) {
        MoreEdit->setText(*clean);
        recordEdit(*clean);
    } else {
        MoreEdit->setText(cellValue(m_currentRow + 1));
    }
}

void TAtrybutyFrm::PropGridSetEditText(int row, const QString& text)
{
    const int index = row - 1;
    if (m_filling || index < 0 || index >= m_rows.size() || m_rows[index].locked)
        return;
    // Has to be read before SetParam, which puts this very edit among the changes. The first edit
    // therefore does not enable the save from here; commitGridEdit does so on its own.
    const bool changedBefore = !m_changedValues.isEmpty();
    m_rows[index].shown = text;
    if (QTableWidgetItem* item = PropGrid->item(index, 1); item && item->text() != text) {
        m_filling = true;
        item->setText(text);
        m_filling = false;
    }
    if (text == GroupPlaceholder)
        return;
    SetParam(m_changedValues, m_rows[index].name, text);
    if (changedBefore)
        ButtonSaveAttr->setEnabled(true);
}

void TAtrybutyFrm::ButtonComboClick()
{
    if (m_currentRow < 0)
        return;
    const QString value = cellValue(m_currentRow + 1);
    TDictHelperFrm helper(this);
    helper.Setup(m_rows[m_currentRow].name, value);
    if (helper.exec() != QDialog::Accepted || helper.result().isEmpty())
        return;
    const QString entry = helper.result();
    if (entry != value)
        ButtonSaveAttr->setEnabled(true);
    setCell(m_currentRow, entry);
    // Selecting the entry in the list would otherwise reach ComboBox1Change through
    // currentIndexChanged; the edit is recorded once, below.
    m_filling = true;
    const int at = ComboBox1->findText(entry);
    if (at >= 0)
        ComboBox1->setCurrentIndex(at);
    else if (ComboBox1->isEditable())
        ComboBox1->setEditText(entry);
    m_filling = false;
    // A closed list cannot show an entry it lacks, so its current text is recorded instead and the
    // cell and the list stay equal.
    recordEdit(ComboBox1->isEditable() || at >= 0 ? entry : ComboBox1->currentText());
}

void TAtrybutyFrm::ButtonMoreEditClick()
{
    if (m_currentRow < 0)
        return;
    AttributeRow& row = m_rows[m_currentRow];
    if (!HasPersonEditor(row.name)) {
        TMultiValueEditorFrm editor(this);
        editor.Load(row.name, cellValue(m_currentRow + 1));
        if (editor.exec() != QDialog::Accepted)
            return;
        const std::optional<QString> result = cleaned(editor.result(), true);
        if (!result)
            return;
        // Follows the rule of ChooseCellEditor: as soon as the result holds a "|", further changes
        // go through the dialog.
        MoreEdit->setReadOnly(result->contains(u'|'));
        MoreEdit->setText(*result);
        recordEdit(*result);
        return;
    }
    TGES_DaneOsobyEditorFrm editor(m_host.BaseModelVersion(), this);
    // Loaded from the raw value, not from the cell, which may show no more than the placeholder.
    editor.Load(row.name, row.raw);
    if (editor.exec() != QDialog::Accepted)
        return;
    const QString result = editor.result();
    // The full text goes to the raw value and to the changes here, as the cell cannot carry it. A
    // result starting with "(" is a group and shows as the placeholder, any other as it stands;
    // recordEdit then updates the cell without recording, which would overwrite the entry just
    // made.
    row.raw = result;
    SetParam(m_changedValues, row.name, result);
    const QString shown = result.startsWith(u'(') ? GroupPlaceholder : result;
    MoreEdit->setText(shown);
    recordEdit(shown, false);
}

// Uses the handles that ChooseCellEditor stored for the open row; they are empty for a row of any
// other kind, and the click is ignored.
void TAtrybutyFrm::ButtonZoomClick()
{
    if (m_linkedHandles.isEmpty())
        return;
    if (!m_linkedHandles.contains(u'|')) {
        m_host.ZoomToLinkedObject(m_linkedHandles);
        return;
    }
    TObjLinkEditorFrm list([this](const QString& handle) { m_host.ZoomToLinkedObject(handle); }, this);
    list.Load(m_linkedHandles);
    list.exec();
}

// Copies the table as it is seen, from the grid and not from m_rows, so a group appears as its
// placeholder. Each row is name, tab, value and a CR LF, with the two headings as the first.
void TAtrybutyFrm::Kopiujraportdoschowka1Click()
{
    QString report = QStringLiteral("Atrybut\tWartość\r\n");
    for (int i = 0; i < PropGrid->rowCount(); ++i) {
        const QTableWidgetItem* name = PropGrid->item(i, 0);
        report += (name ? name->text() : QString()) + u'\t' + cellValue(i + 1) + QStringLiteral("\r\n");
    }
    QApplication::clipboard()->setText(report);
}

void TAtrybutyFrm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PropGrid->setFocus();
    PropGrid->setHorizontalHeaderLabels({QStringLiteral("Atrybut"), QStringLiteral("Wartość")});
    // The attributes may have been loaded before the window was shown, when the cells did not yet
    // have their final sizes, so the editor is placed again.
    placeVisibleEditor();
}

bool TAtrybutyFrm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        PanelButtons->update();
    return QWidget::event(event);
}

// A right click on the grid arrives here too, because the scroll area leaves the event to its
// parent. The chosen action runs through its own signal, so the result of exec is not needed.
void TAtrybutyFrm::contextMenuEvent(QContextMenuEvent* event)
{
    PopupMenu1->exec(event->globalPos());
}
