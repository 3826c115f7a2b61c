// The catalogue on the tab "Kreślenie": the category combo, the object list and the element list
// show what the catalogue holds; choosing in them chooses in the catalogue. The search box of the
// find toolbar and the menu "Historia" work on the same catalogue.

#include "mainwindow/velmarfrm.h"

#include "common/colorvalue.h"
#include "common/ovgrid.h"
#include "definitions/k1codelist.h"
#include "mainwindow/elementicons.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// While the lists are refilled from the catalogue, their own signals choose nothing.
class ListsRefresh
{
public:
    explicit ListsRefresh(bool& flag)
        : m_flag(flag)
        , m_was(flag)
    {
        m_flag = true;
    }
    ~ListsRefresh() { m_flag = m_was; }

private:
    bool& m_flag;
    bool m_was;
};

// Each entry of the object and element lists keeps the definition row it stands for.
constexpr int kDefinitionRowRole = Qt::UserRole;

// Enter on the element list chooses its current element; a double click is a click.
class EnterChooses : public QObject
{
public:
    EnterChooses(QObject* parent, std::function<void()> choose)
        : QObject(parent)
        , m_choose(std::move(choose))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_choose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_choose;
};

} // namespace

void TVelmarFrm::createDrawingTab()
{
    TabSheetKreslenie = new QWidget;
    TabSheetKreslenie->setObjectName(QStringLiteral("TabSheetKreslenie"));
    auto* layout = new QVBoxLayout(TabSheetKreslenie);
    layout->setContentsMargins(4, 4, 4, 4);
    LabelConfiguration = new QLabel;
    LabelConfiguration->setObjectName(QStringLiteral("LabelConfiguration"));
    LabelConfiguration->setWordWrap(true);
    CBe1 = new QComboBox;
    CBe1->setObjectName(QStringLiteral("CBe1"));
    CBe1->setToolTip(QStringLiteral("Wybór kategorii"));
    CBe1->setMaxVisibleItems(20);
    CBe2 = new QListWidget;
    CBe2->setObjectName(QStringLiteral("CBe2"));
    CBe2->setToolTip(QStringLiteral("Lista obiektów"));
    LVe3 = new QListWidget;
    LVe3->setObjectName(QStringLiteral("LVe3"));
    LVe3->setIconSize(ElementIconSize());
    LVe3->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(LabelConfiguration);
    layout->addWidget(CBe1);
    layout->addWidget(CBe2, 3);
    layout->addWidget(LVe3, 2);
    PageControl1->addTab(TabSheetKreslenie, QStringLiteral("Kreślenie"));

    PopupMenuObj = new QMenu(this);
    PopupMenuObj->setObjectName(QStringLiteral("PopupMenuObj"));
    // The pop-up's commands work on the element it was opened on, each in its turn.
    const auto elementCommand = [this](QAction* action, std::function<void()> command) {
        connect(action, &QAction::triggered, this, [this, command] { elementCommandInTurn(command); });
    };
    Krel1 = PopupMenuObj->addAction(QStringLiteral("Kreśl"));
    Krel1->setObjectName(QStringLiteral("Krel1"));
    elementCommand(Krel1, [this] { Krel1Click(); });
    PopupMenuObj->setDefaultAction(Krel1);
    connect(PopupMenuObj, &QMenu::aboutToShow, this, &TVelmarFrm::PopupMenuObjPopup);
    // The surface-attribute item is the "Kreśl" menu's too: hidden only while this menu is open.
    connect(PopupMenuObj, &QMenu::aboutToHide, this, [this] { MenuItemInfo->setVisible(true); });
    // The selected element drawn once otherwise: with another placement type, as an "INFO"
    // symbol, or as a leader in its symbology.
    QMenu* drawAs = PopupMenuObj->addMenu(QStringLiteral("Kreśl jako"));
    drawAs->setObjectName(QStringLiteral("MenuItemKreslJako"));
    const struct
    {
        const char* name;
        const char* caption;
        const char* type;
    } drawAsItems[] = {{"MenuItemKreslJakoLinia", "Linia", "Line"},
                       {"MenuItemKreslJakoLuk", "Łuk", "Arc"},
                       {"MenuItemKreslJakoSplajn", "Splajn", "Spline"},
                       {"MenuItemKreslJakoObrys", "Obrys", "Shape"},
                       {"MenuItemKreslJakoProstokat1", "Prostokąt (wzgl. krawędzi)", "Rectangle"},
                       {"MenuItemKreslJakoProstokat2", "Prostokąt (wzgl. przekątnej)", "Rectanglep"},
                       {"MenuItemKreslJakoOkrag", "Okrąg", "Circle"}};
    for (const auto& entry : drawAsItems) {
        QAction* action = drawAs->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QString::fromLatin1(entry.name));
        const QString type = QString::fromLatin1(entry.type);
        elementCommand(action, [this, type] { m_drawAs.DrawAs(type); });
    }
    QAction* leader = PopupMenuObj->addAction(QStringLiteral("Kreśl odnośnik"));
    leader->setObjectName(QStringLiteral("MenuItemKreslOdnosnik"));
    elementCommand(leader, [this] { m_drawAs.MenuItemKreslOdnosnikClick(); });
    // Also in the "Kreśl" menu.
    MenuItemInfo = PopupMenuObj->addAction(QStringLiteral("Wstaw atrybuty (rozpoznawanie powierzchni)"));
    MenuItemInfo->setObjectName(QStringLiteral("MenuItemInfo"));
    elementCommand(MenuItemInfo, [this] { m_drawAs.DrawAs(QStringLiteral("INFO")); });
    QAction* import = PopupMenuObj->addAction(QStringLiteral("Importuj elementy"));
    import->setObjectName(QStringLiteral("MenuItemImportElements"));
    elementCommand(import, [this] { Import1Click(); });
    const auto elementItem = [this, elementCommand](const char* name, const QString& caption,
                                                    void (TVelmarFrm::*handler)()) {
        QAction* action = PopupMenuObj->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        elementCommand(action, [this, handler] { (this->*handler)(); });
    };
    elementItem("Zmieatrybutyelementu1", QStringLiteral("Zmień cechy elementu"), &TVelmarFrm::Zmieatrybutyelementu1Click);
    elementItem("Zmieatrybutytekstu1", QStringLiteral("Zmień cechy tekstu"), &TVelmarFrm::Zmieatrybutytekstu1Click);
    elementItem("WywietlpomocK1", QStringLiteral("Wyświetl instrukcję techn. dla elementu"),
                &TVelmarFrm::WywietlpomocK1Click);
    elementItem("Pokadefinicj1", QStringLiteral("Pokaż definicję"), &TVelmarFrm::Pokadefinicj1Click);
    PopupMenuObj->addSeparator();
    QAction* info = PopupMenuObj->addAction(QStringLiteral("Informacje o definicji..."));
    info->setObjectName(QStringLiteral("MenuItemElmDefInfo"));
    elementCommand(info, [this] { MenuItemElmDefInfoClick(); });

    // A choice in the lists is taken in its turn: one given while a placement waits in the CAD
    // is taken when that placement has ended.
    connect(CBe1, &QComboBox::activated, this, [this](int index) {
        runInTurn([this, index] {
            if (index < CBe1->count()) {
                const ListsRefresh refresh(m_showingLists);
                CBe1->setCurrentIndex(index);
            }
            CBe1Change();
        });
    });
    // An object is opened when it becomes current (by a click or the keyboard) and when the
    // current one is clicked again, as after a category chosen with the keyboard.
    connect(CBe2, &QListWidget::currentRowChanged, this, [this] {
        if (!m_showingLists)
            chooseInTurn(CBe2, &TVelmarFrm::CBe2Click);
    });
    CBe2->viewport()->installEventFilter(this);
    connect(CBe2, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (CBe2->row(item) == m_objectRowBeforePress)
            chooseInTurn(CBe2, &TVelmarFrm::CBe2Click);
    });
    // One choice per gesture: a click, a double click (whose first half is the click) or Enter.
    connect(LVe3, &QListWidget::itemClicked, this, [this] { chooseInTurn(LVe3, &TVelmarFrm::LVe3Click); });
    LVe3->installEventFilter(new EnterChooses(LVe3, [this] { chooseInTurn(LVe3, &TVelmarFrm::LVe3Click); }));
    // The popup menu of the element list only while an element is selected.
    connect(LVe3, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (LVe3->currentItem() && LVe3->currentItem()->isSelected()) {
            // The element the menu's commands work on, chosen without drawing it.
            m_catalogue.selectElement(LVe3->currentRow());
            PopupMenuObj->popup(LVe3->viewport()->mapToGlobal(at));
        }
    });

    auto* categoryMenu = new QMenu(this);
    categoryMenu->setObjectName(QStringLiteral("PopupMenuCBN"));
    QAction* show = categoryMenu->addAction(QStringLiteral("Pokaż definicję"));
    show->setObjectName(QStringLiteral("Pokadefinicj3"));
    connectCommand(show, &TVelmarFrm::Pokadefinicj3Click);
    auto* objectMenu = new QMenu(this);
    objectMenu->setObjectName(QStringLiteral("PopupMenuCBE"));
    QAction* showObject = objectMenu->addAction(QStringLiteral("Pokaż definicję"));
    showObject->setObjectName(QStringLiteral("Pokadefinicj2"));
    connectCommand(showObject, &TVelmarFrm::Pokadefinicj2Click);
    CBe2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CBe2, &QWidget::customContextMenuRequested, this,
            [this, objectMenu](const QPoint& at) { objectMenu->popup(CBe2->viewport()->mapToGlobal(at)); });
    CBe1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(CBe1, &QWidget::customContextMenuRequested, this,
            [this, categoryMenu](const QPoint& at) { categoryMenu->popup(CBe1->mapToGlobal(at)); });
}

void TVelmarFrm::showCategories()
{
    const ListsRefresh refresh(m_showingLists);
    CBe1->clear();
    for (const CatalogueEntry& entry : m_catalogue.categories())
        CBe1->addItem(entry.caption);
    CBe1->setCurrentIndex(m_catalogue.categoryIndex());
    showObjects();
    m_k1Codes.reset();
    if (m_configurationFiles.K1Mode)
        m_k1Codes = std::make_unique<K1CodeList>(m_program.ProgramFolder + QStringLiteral("K1_wykaz.txt"));
    m_search.setK1CodeList(m_k1Codes.get());
}

void TVelmarFrm::showObjects()
{
    const ListsRefresh refresh(m_showingLists);
    CBe1->setCurrentIndex(m_catalogue.categoryIndex());
    CBe2->clear();
    for (int i = 0; i < m_catalogue.objects().size(); ++i) {
        auto* item = new QListWidgetItem(m_catalogue.objects()[i].caption, CBe2);
        item->setData(kDefinitionRowRole, m_catalogue.objects()[i].row);
        if (const std::optional<int> color = m_catalogue.objectMenuColor(i))
            item->setBackground(ToQColor(TColor(*color)));
    }
    CBe2->setCurrentRow(m_catalogue.objectIndex());
    showElements();
}

void TVelmarFrm::showElements()
{
    const ListsRefresh refresh(m_showingLists);
    LVe3->clear();
    for (const CatalogueEntry& entry : m_catalogue.elements()) {
        auto* item = new QListWidgetItem(ElementIconImage(entry.icon), entry.caption, LVe3);
        item->setData(kDefinitionRowRole, entry.row);
    }
    LVe3->setVisible(!m_catalogue.elements().isEmpty() || m_table.state().SelectionDepth >= 3);
    if (m_catalogue.elementIndex() >= 0)
        LVe3->setCurrentRow(m_catalogue.elementIndex());
}

void TVelmarFrm::CBe1Change()
{
    if (CBe1->count() == 0)
        return;
    m_catalogue.chooseCategory(CBe1->currentIndex());
    showObjects();
}

void TVelmarFrm::CBe2Click()
{
    if (CBe2->count() == 0 || CBe2->currentRow() < 0)
        return;
    m_catalogue.chooseObject(CBe2->currentRow());
    showElements();
}

void TVelmarFrm::LVe3Click()
{
    const int index = LVe3->currentRow();
    if (index < 0)
        return;
    if (m_catalogue.chooseElement(index) == Catalogue::ElementChoice::OpenedSubGroup)
        showElements();
}

void TVelmarFrm::chooseInTurn(QListWidget* list, void (TVelmarFrm::*choose)())
{
    const QListWidgetItem* item = list->currentItem();
    if (!item)
        return;
    const int row = item->data(kDefinitionRowRole).toInt();
    runInTurn([this, list, row, choose] {
        if (selectListRow(list, row))
            (this->*choose)();
    });
}

// The list's entry of that definition made current, as the lists stand now; false when the
// list no longer holds it.
bool TVelmarFrm::selectListRow(QListWidget* list, int row)
{
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->data(kDefinitionRowRole).toInt() == row) {
            const ListsRefresh refresh(m_showingLists);
            list->setCurrentRow(i);
            return true;
        }
    }
    return false;
}

void TVelmarFrm::elementCommandInTurn(const std::function<void()>& command)
{
    const int index = m_catalogue.elementIndex();
    const int row = index >= 0 && index < m_catalogue.elements().size() ? m_catalogue.elements()[index].row : 0;
    runInTurn([this, row, command] {
        runAtCommandBoundary([this, row, &command] {
            if (row != 0) {
                if (!selectListRow(LVe3, row))
                    return;
                m_catalogue.selectElement(LVe3->currentRow());
            }
            command();
        });
    });
}

void TVelmarFrm::ToolbarButton971Click()
{
    const QString text = EditFind->currentText();
    if (text.isEmpty())
        return;
    const CatalogueSearch::Result result = m_search.Search(text);
    showObjects();
    if (result.found) {
        // The texts that found something, once each, for the box's list.
        const QSignalBlocker blocker(EditFind);
        for (const QString& recent : m_search.recentTexts()) {
            if (EditFind->findText(recent, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
                EditFind->addItem(recent);
        }
        EditFind->setCurrentText(text);
    }
    if (!result.status.isEmpty())
        SetStatusText(result.status);
}

void TVelmarFrm::rebuildHistoryMenu()
{
    MenuHist->clear();
    const QList<THistElm>& entries = m_catalogue.history().entries();
    for (int i = 0; i < entries.size(); ++i) {
        QAction* item = MenuHist->addAction(entries[i].Caption);
        item->setObjectName(QStringLiteral("MenuItemHistoria%1").arg(i));
        item->setShortcut(QKeySequence(ElementHistory::shortcutOf(i)));
        connect(item, &QAction::triggered, this, [this, key = entries[i].Key] { historyItemInTurn(key); });
    }
    MenuHist->setEnabled(!entries.isEmpty());
}

// The entry picked, found by its key when its turn comes: the history may have moved since.
void TVelmarFrm::historyItemInTurn(const QString& key)
{
    runInTurn([this, key] {
        runAtCommandBoundary([this, &key] {
            const QList<THistElm>& entries = m_catalogue.history().entries();
            for (int i = 0; i < entries.size(); ++i) {
                if (entries[i].Key == key) {
                    MenuItemHistoriaClick(i);
                    return;
                }
            }
        });
    });
}

void TVelmarFrm::MenuItemHistoriaClick(int position)
{
    m_catalogue.MenuItemHistoriaClick(position);
    showObjects();
}

void TVelmarFrm::Pokadefinicj3Click()
{
    showDefinitionRow(m_table.state().SelectionPath[1]);
}
