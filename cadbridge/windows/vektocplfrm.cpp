/*
 * Edits the stored bridge settings on a general tab and on tabs for the CAD kinds. The global
 * variables carry the values both ways: withStoredSettings() sets a sheet's kind, loads its
 * settings into the globals and calls back, and the callback either copies them into the controls
 * (FormShow) or overwrites them from the controls and saves (BitBtn1Click). Afterwards the running
 * program's kind is put back and its settings are loaded again. ShowSheetByCAD() deletes the tabs
 * that do not apply and belongs before the showing.
 */
#include "cadbridge/windows/vektocplfrm.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/language.h"
#include "common/screenplacement.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace {

// The dialog edits what the registry holds: the command line's switches, which every load
// applies over it, must not show as stored values nor be written back as the user's choice.
class StoredSettingsOnly
{
public:
    // The overrides are empty for the lifetime of the object; the destructor puts them back even
    // when a callback throws.
    StoredSettingsOnly()
        : m_switches(std::exchange(vkCadSwitchOverrides, CadSwitchOverrides{}))
    {
    }
    ~StoredSettingsOnly() { vkCadSwitchOverrides = m_switches; }
    StoredSettingsOnly(const StoredSettingsOnly&) = delete;
    StoredSettingsOnly& operator=(const StoredSettingsOnly&) = delete;

private:
    CadSwitchOverrides m_switches;
};

// The kind and sub-version of the running program, put back when the sheets are done.
class RunningKind
{
public:
    RunningKind()
        : m_kind(vkCadKind)
        , m_subVersion(vkCadSubVersion)
    {
    }
    // An explicit call and not a destructor, because the reload has to come after
    // StoredSettingsOnly has put the switches back. Loaded earlier, the running program's settings
    // would lack the command line's switches.
    void restore() const
    {
        vkCadKind = m_kind;
        vkCadSubVersion = m_subVersion;
        if (m_kind != CadKind::None)
            vkLoadBridgeSettings();
    }

private:
    int m_kind;
    int m_subVersion;
};

QString bit(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

// Returns the widget with its own type, so it can be named within the expression that creates it.
// The name is read as Latin-1: pass plain ASCII.
template <class T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TVektocplFrm::TVektocplFrm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                          Qt::MSWindowsFixedSizeDialogHint)
    , PageControl1(named(new QTabWidget(this), "PageControl1"))
{
    setObjectName(QStringLiteral("VektocplFrm"));
    setWindowTitle(QStringLiteral("Ustawienia platform CAD"));

    buildMainSheet();
    buildSheets();

    CheckBoxUseAutoSettings =
        named(new QCheckBox(QStringLiteral("użyj ustawień automatycznych"), this),
              "CheckBoxUseAutoSettings");
    BitBtn1 = named(new QPushButton(QStringLiteral("OK"), this), "BitBtn1");
    BitBtn1->setEnabled(false);
    BitBtn2 = named(new QPushButton(QStringLiteral("Anuluj"), this), "BitBtn2");
    connect(BitBtn1, &QPushButton::clicked, this, &TVektocplFrm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TVektocplFrm::reject);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(CheckBoxUseAutoSettings);
    bottom->addStretch();
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    // The window keeps to its size hint, so it also follows when ShowSheetByCAD() takes tabs away.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The dialog is as wide as all its sheet captions: none hidden behind scroll arrows.
    PageControl1->tabBar()->setUsesScrollButtons(false);
    PageControl1->tabBar()->setElideMode(Qt::ElideNone);
    layout->addWidget(PageControl1);
    layout->addLayout(bottom);

    // findChildren() sees only what already hangs under the dialog, so this has to follow the
    // creation of the last check box and radio button.
    connectOptions();
    CentreOnScreen(this);
}

TVektocplFrm::~TVektocplFrm() = default;

void TVektocplFrm::buildMainSheet()
{
    TabSheetMain = named(new QWidget, "TabSheetMain");
    PageControl1->addTab(TabSheetMain, QStringLiteral("Ogólne"));

    auto* group =
        named(new QGroupBox(QStringLiteral("Jeżeli nie określono platformy CAD:"), TabSheetMain),
              "GroupBoxNoPlatform");
    RadioButtonAutoDetectPlatform =
        named(new QRadioButton(QStringLiteral("Rozpoznaj automatycznie uruchomioną platformę CAD"),
                               group),
              "RadioButtonAutoDetectPlatform");
    RadioButtonShowSelectPlatformDialog =
        named(new QRadioButton(QStringLiteral("Wyświetl okno wyboru platformy CAD"), group),
              "RadioButtonShowSelectPlatformDialog");
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(RadioButtonAutoDetectPlatform);
    groupLayout->addWidget(RadioButtonShowSelectPlatformDialog);

    auto* label = named(new QLabel(QStringLiteral("Preferowane platformy CAD:"), TabSheetMain),
                        "LabelPreferredCads");
    ListBoxCads = named(new QListWidget(TabSheetMain), "ListBoxCads");
    ButtonPrefCADup = named(new QToolButton(TabSheetMain), "ButtonPrefCADup");
    ButtonPrefCADup->setArrowType(Qt::UpArrow);
    ButtonPrefCADup->setToolTip(QStringLiteral("Przesuń w górę"));
    ButtonPrefCADup->setEnabled(false);
    ButtonPrefCADdown = named(new QToolButton(TabSheetMain), "ButtonPrefCADdown");
    ButtonPrefCADdown->setArrowType(Qt::DownArrow);
    ButtonPrefCADdown->setToolTip(QStringLiteral("Przesuń w dół"));
    ButtonPrefCADdown->setEnabled(false);
    // The running program's state is for support, not for the user's eye: it is kept in the
    // label and shown only as the sheet's tooltip.
    LabelModeInfo = named(new QLabel(TabSheetMain), "LabelModeInfo");
    LabelModeInfo->setVisible(false);

    connect(ListBoxCads, &QListWidget::itemSelectionChanged, this, &TVektocplFrm::ListBoxCadsClick);
    connect(ButtonPrefCADup, &QToolButton::clicked, this, [this] { movePreferred(-1); });
    connect(ButtonPrefCADdown, &QToolButton::clicked, this, [this] { movePreferred(1); });

    auto* moves = new QVBoxLayout;
    moves->addWidget(ButtonPrefCADup);
    moves->addWidget(ButtonPrefCADdown);
    moves->addStretch();
    auto* list = new QHBoxLayout;
    list->addWidget(ListBoxCads);
    list->addLayout(moves);
    auto* layout = new QVBoxLayout(TabSheetMain);
    layout->addWidget(group);
    layout->addWidget(label);
    layout->addLayout(list);
    layout->addWidget(LabelModeInfo);
}

QWidget* TVektocplFrm::addSheet(QPointer<QWidget>& page, const char* name, const QString& caption)
{
    // addTab() gives the parentless page its owner. The QPointer turns null when the page is
    // deleted, which is how later passes know to skip the sheet.
    page = named(new QWidget, name);
    PageControl1->addTab(page, caption);
    new QVBoxLayout(page);
    return page;
}

// The lambdas share page and layout: sheet() points both at a new tab, and the check() and
// technology() calls after it add to that tab. The order of the calls therefore decides where a
// control lands.
void TVektocplFrm::buildSheets()
{
    QVBoxLayout* layout = nullptr;
    QWidget* page = nullptr;
    const auto check = [&](const char* name, const QString& text) {
        auto* box = named(new QCheckBox(text, page), name);
        layout->addWidget(box);
        return box;
    };
    // The communication technology: automation or DDE.
    const auto technology = [&](const char* group, const char* ole, const char* dde) {
        // The group box is the parent of both radio buttons, so they exclude each other without
        // affecting the pairs on other sheets.
        auto* box = named(new QGroupBox(QStringLiteral("Technologia komunikacji"), page), group);
        auto* useOle = named(
            new QRadioButton(QStringLiteral("użyj OLE Automation (większa wydajność)"), box), ole);
        auto* useDde =
            named(new QRadioButton(QStringLiteral("użyj DDE (większa kompatybilność)"), box), dde);
        auto* boxLayout = new QVBoxLayout(box);
        boxLayout->addWidget(useOle);
        boxLayout->addWidget(useDde);
        layout->addWidget(box);
        return std::pair{useOle, useDde};
    };
    const auto sheet = [&](QPointer<QWidget>& target, const char* name, const QString& caption) {
        page = addSheet(target, name, caption);
        layout = static_cast<QVBoxLayout*>(page->layout());
    };
    const QString lockText = QStringLiteral("Utrzymuj stałe połączenie");
    const QString useVbaText = QStringLiteral("Zezwalaj na wykonywanie makr VBA");
    const QString preferVbaText =
        QStringLiteral("Preferuj realizację funkcji przy pomocy makr VBA");
    const QString createOleText = QStringLiteral("Zezwalaj na wywołania CreateOleObject");

    sheet(TabSheetUSTN7, "TabSheetUSTN7", QStringLiteral("MicroStation 95/SE/V7/J"));
    // The pair comes back with OLE first and DDE second; swapped on the left, the stored
    // technology would be inverted.
    std::tie(RadioButtonUSTN7useaxauto, RadioButtonUSTN7usedde) = technology(
        "GroupBoxUSTN7Technology", "RadioButtonUSTN7useaxauto", "RadioButtonUSTN7usedde");
    CheckBoxUSTN7vkLock = check("CheckBoxUSTN7vkLock", lockText);
    CheckBoxUSTN7UseCreateOleObject = check("CheckBoxUSTN7UseCreateOleObject", createOleText);

    sheet(TabSheetUSTN, "TabSheetUSTN", QStringLiteral("MicroStation V8"));
    std::tie(RadioButtonUSTNuseaxauto, RadioButtonUSTNusedde) =
        technology("GroupBoxUSTNTechnology", "RadioButtonUSTNuseaxauto", "RadioButtonUSTNusedde");
    CheckBoxUSTNvkLock = check("CheckBoxUSTNvkLock", lockText);
    CheckBoxUSTNvkUseVbaMacro = check("CheckBoxUSTNvkUseVbaMacro", useVbaText);
    CheckBoxUSTNvkPreferVbaMacro = check("CheckBoxUSTNvkPreferVbaMacro", preferVbaText);
    CheckBoxUSTNUseCreateOleObject = check("CheckBoxUSTNUseCreateOleObject", createOleText);

    // XM always uses automation: no technology to choose.
    sheet(TabSheetUSTNXM, "TabSheetUSTNXM", QStringLiteral("MicroStation XM"));
    CheckBoxUSTNXMvkLock = check("CheckBoxUSTNXMvkLock", lockText);
    CheckBoxUSTNXMvkUseVbaMacro = check("CheckBoxUSTNXMvkUseVbaMacro", useVbaText);
    CheckBoxUSTNXMvkPreferVbaMacro = check("CheckBoxUSTNXMvkPreferVbaMacro", preferVbaText);
    CheckBoxUSTNXMUseCreateOleObject = check("CheckBoxUSTNXMUseCreateOleObject", createOleText);

    sheet(TabSheetACAD, "TabSheetACAD", QStringLiteral("AutoCAD"));
    std::tie(RadioButtonACADuseaxauto, RadioButtonACADusedde) =
        technology("GroupBoxACADTechnology", "RadioButtonACADuseaxauto", "RadioButtonACADusedde");
    CheckBoxACADvkLock = check("CheckBoxACADvkLock", lockText);
    CheckBoxACADvkUseVbaMacro = check("CheckBoxACADvkUseVbaMacro", useVbaText);
    CheckBoxACADvkPreferVbaMacro = check("CheckBoxACADvkPreferVbaMacro", preferVbaText);

    sheet(TabSheetICAD, "TabSheetICAD", QStringLiteral("IntelliCAD"));
    CheckBoxICADvkLock = check("CheckBoxICADvkLock", lockText);
    CheckBoxIcadUseDXF =
        check("CheckBoxIcadUseDXF", QStringLiteral("Wstawiaj rastry jako blok DXF"));
    CheckBoxIcadOnlyTFW = check("CheckBoxIcadOnlyTFW",
                                QStringLiteral("używaj georeferencji tylko z rozszerzeniem TFW "
                                               "(zalecane dla starszych wersji)"));
    layout->addWidget(
        named(new QLabel(QStringLiteral("Ciąg klasy obiektu:"), page), "LabelIcadClassString"));
    EditvkIcadClassString = named(new QLineEdit(page), "EditvkIcadClassString");
    layout->addWidget(EditvkIcadClassString);

    sheet(TabSheetDCAD, "TabSheetDCAD", QStringLiteral("DesignCAD"));
    CheckBoxDCADvkLock = check("CheckBoxDCADvkLock", lockText);
    CheckBoxDCADEx17DisableMacros = check("CheckBoxDCADEx17DisableMacros",
                                          QStringLiteral("Nie używaj makr w wersji Express v17"));

    sheet(TabSheetTCAD, "TabSheetTCAD", QStringLiteral("TurboCAD, CorelDRAW"));
    CheckBoxTCADvkLock = check("CheckBoxTCADvkLock", lockText);

    // The stretch goes in last, below the controls, and takes up the height a short sheet has to
    // spare beside the tallest one.
    for (QWidget* target :
         {TabSheetUSTN7.data(), TabSheetUSTN.data(), TabSheetUSTNXM.data(), TabSheetACAD.data(),
          TabSheetICAD.data(), TabSheetDCAD.data(), TabSheetTCAD.data()})
        static_cast<QVBoxLayout*>(target->layout())->addStretch();

    // The table that fillSheet() and storeSheet() work from: page, kind, sub-version, then the
    // controls for OLE, DDE, lock, VBA macros, their preference and CreateOleObject. A null
    // control means the sheet lacks that option, but lock is used unchecked and must be given in
    // each row. The page is held by the address of its QPointer, so a deletion shows here. The
    // control pointers are plain and dangle after it: test *sheet.page before using them.
    m_sheets = {
        {&TabSheetUSTN7, CadKind::Ustn7, CadSubVersion::None, RadioButtonUSTN7useaxauto,
         RadioButtonUSTN7usedde, CheckBoxUSTN7vkLock, nullptr, nullptr,
         CheckBoxUSTN7UseCreateOleObject},
        {&TabSheetUSTN, CadKind::Ustn, CadSubVersion::None, RadioButtonUSTNuseaxauto,
         RadioButtonUSTNusedde, CheckBoxUSTNvkLock, CheckBoxUSTNvkUseVbaMacro,
         CheckBoxUSTNvkPreferVbaMacro, CheckBoxUSTNUseCreateOleObject},
        {&TabSheetUSTNXM, CadKind::Ustn, CadSubVersion::UstnXM, nullptr, nullptr,
         CheckBoxUSTNXMvkLock, CheckBoxUSTNXMvkUseVbaMacro, CheckBoxUSTNXMvkPreferVbaMacro,
         CheckBoxUSTNXMUseCreateOleObject},
        {&TabSheetACAD, CadKind::Acad, CadSubVersion::None, RadioButtonACADuseaxauto,
         RadioButtonACADusedde, CheckBoxACADvkLock, CheckBoxACADvkUseVbaMacro,
         CheckBoxACADvkPreferVbaMacro, nullptr},
        {&TabSheetICAD, CadKind::Icad, CadSubVersion::None, nullptr, nullptr, CheckBoxICADvkLock},
        {&TabSheetDCAD, CadKind::DesignCad, CadSubVersion::None, nullptr, nullptr,
         CheckBoxDCADvkLock},
        {&TabSheetTCAD, CadKind::TurboCad, CadSubVersion::None, nullptr, nullptr,
         CheckBoxTCADvkLock},
    };
}

void TVektocplFrm::connectOptions()
{
    // clicked() and textEdited() come from user actions, not from setChecked() or setText(), so
    // filling the sheets does not count as an edit.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::clicked, this, &TVektocplFrm::OptionClick);
    for (QRadioButton* button : findChildren<QRadioButton*>())
        connect(button, &QRadioButton::clicked, this, &TVektocplFrm::OptionClick);
    connect(EditvkIcadClassString, &QLineEdit::textEdited, this, &TVektocplFrm::OptionClick);
}

// Keeps the tabs of the allowed kinds with allPages, otherwise just the one for the given kind and
// sub-version; the general tab stays in both cases. A deleted tab is not rebuilt, and since the
// later passes skip it, its kind's settings are not saved from this dialog.
void TVektocplFrm::ShowSheetByCAD(int kind, int subVersion, bool allPages)
{
    // Deleting the page removes its tab too and clears the QPointer; a page already gone is a
    // harmless delete of null.
    const auto drop = [](QPointer<QWidget>& page) { delete page.data(); };
    // Gives the address of the member, to be compared with Sheet::page. Ustn has two tabs, told
    // apart by the sub-version, while AcadR14 shares the tab of Acad and CorelDraw that of
    // TurboCad.
    const auto sheetOf = [this](int k, int sub) -> QPointer<QWidget>* {
        switch (k) {
        case CadKind::Ustn7: return &TabSheetUSTN7;
        case CadKind::Ustn: return sub == CadSubVersion::UstnXM ? &TabSheetUSTNXM : &TabSheetUSTN;
        case CadKind::AcadR14:
        case CadKind::Acad: return &TabSheetACAD;
        case CadKind::Icad: return &TabSheetICAD;
        case CadKind::DesignCad: return &TabSheetDCAD;
        case CadKind::TurboCad:
        case CadKind::CorelDraw: return &TabSheetTCAD;
        default: return nullptr;
        }
    };
    if (allPages) {
        if (!vkIsCadKindAllowed(CadKind::Ustn7))
            drop(TabSheetUSTN7);
        if (!vkIsCadKindAllowed(CadKind::Ustn)) {
            drop(TabSheetUSTN);
            drop(TabSheetUSTNXM);
        }
        // A shared tab goes only when both of its kinds are disallowed.
        if (!vkIsCadKindAllowed(CadKind::AcadR14) && !vkIsCadKindAllowed(CadKind::Acad))
            drop(TabSheetACAD);
        if (!vkIsCadKindAllowed(CadKind::Icad))
            drop(TabSheetICAD);
        if (!vkIsCadKindAllowed(CadKind::DesignCad))
            drop(TabSheetDCAD);
        if (!vkIsCadKindAllowed(CadKind::TurboCad) && !vkIsCadKindAllowed(CadKind::CorelDraw))
            drop(TabSheetTCAD);
    } else {
        // For a kind without a tab, such as None, this is null and matches no sheet, so just the
        // general tab remains.
        const QPointer<QWidget>* kept = sheetOf(kind, subVersion);
        for (const Sheet& sheet : m_sheets)
            if (sheet.page != kept)
                drop(*sheet.page);
    }
    // Two tests are needed: the kind may have no tab, or its tab may have been deleted above.
    if (const QPointer<QWidget>* active = sheetOf(kind, subVersion); active && *active)
        PageControl1->setCurrentWidget(*active);
}

void TVektocplFrm::showEvent(QShowEvent* event)
{
    // Filling again on a restore by the window system would discard edits not yet saved.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

// Expects the globals to be loaded for this sheet's kind. storeSheet() is the reverse, so a new
// option needs a line in both.
void TVektocplFrm::fillSheet(const Sheet& sheet)
{
    if (sheet.useOle) {
        sheet.useOle->setChecked(vkUseOle);
        sheet.useDde->setChecked(!vkUseOle);
    }
    sheet.lock->setChecked(vklock);
    if (sheet.useVba)
        sheet.useVba->setChecked(vkUseVbaMacro);
    if (sheet.preferVba)
        sheet.preferVba->setChecked(vkPreferVbaMacro);
    if (sheet.createOle)
        sheet.createOle->setChecked(vkGetComObjMode > 0);
    // Options found on one sheet alone have no column in m_sheets; the sheet is recognised by the
    // address of its page pointer.
    if (sheet.page == &TabSheetICAD) {
        CheckBoxIcadUseDXF->setChecked(icadUseDXF);
        CheckBoxIcadOnlyTFW->setChecked(icadOnlyTFW);
        EditvkIcadClassString->setText(vkIcadClassString);
    } else if (sheet.page == &TabSheetDCAD) {
        CheckBoxDCADEx17DisableMacros->setChecked(vkDcadEx17DisableMacros);
    }
}

void TVektocplFrm::storeSheet(const Sheet& sheet)
{
    if (sheet.useOle)
        vkUseOle = sheet.useOle->isChecked();
    vklock = sheet.lock->isChecked();
    if (sheet.useVba)
        vkUseVbaMacro = sheet.useVba->isChecked();
    if (sheet.preferVba)
        vkPreferVbaMacro = sheet.preferVba->isChecked();
    // A stored mode above 1 stays what it was while the box stays checked.
    if (sheet.createOle)
        vkGetComObjMode = sheet.createOle->isChecked() ? std::max(vkGetComObjMode, 1) : 0;
    if (sheet.page == &TabSheetICAD) {
        icadUseDXF = CheckBoxIcadUseDXF->isChecked();
        icadOnlyTFW = CheckBoxIcadOnlyTFW->isChecked();
        vkIcadClassString = EditvkIcadClassString->text();
    } else if (sheet.page == &TabSheetDCAD) {
        vkDcadEx17DisableMacros = CheckBoxDCADEx17DisableMacros->isChecked();
    }
}

// Calls use() once for each remaining sheet, or once with null when none is left, so the callback
// must accept null and must bear being run several times.
void TVektocplFrm::withStoredSettings(const std::function<void(const Sheet*)>& use)
{
    const RunningKind running;
    {
        const StoredSettingsOnly stored;
        bool any = false;
        for (const Sheet& sheet : m_sheets) {
            if (!*sheet.page)
                continue;
            // Kind and sub-version select the settings that are loaded and, in BitBtn1Click(),
            // saved, so both are set before the load.
            vkCadKind = sheet.kind;
            vkCadSubVersion = sheet.subVersion;
            vkLoadBridgeSettings();
            use(&sheet);
            any = true;
        }
        // Without this pass the general tab would be neither filled nor saved when it is the only
        // one.
        if (!any) { // the general values only
            vkCadKind = CadKind::None;
            vkCadSubVersion = CadSubVersion::None;
            vkLoadBridgeSettings();
            use(nullptr);
        }
    }
    running.restore();
}

void TVektocplFrm::FormShow()
{
    GlobalLanguage().Translate();
    // Composed before withStoredSettings() replaces the globals, so it describes the running
    // program. Kind 3, sub-version 0 and only vkUseOle set would give ( 3,0,1,0,0,0,0 ).
    LabelModeInfo->setText(QStringLiteral("( ") + QString::number(vkCadKind) + u',' +
                           QString::number(vkCadSubVersion) + u',' + bit(vkUseOle) + u',' +
                           bit(vkLinkFromServer) + u',' + bit(vkUseVbaMacro) + u',' +
                           bit(vkPreferVbaMacro) + u',' + bit(icadUseDXF) + QStringLiteral(" )"));
    TabSheetMain->setToolTip(LabelModeInfo->text());
    withStoredSettings([this](const Sheet* sheet) {
        if (sheet)
            fillSheet(*sheet);
        RadioButtonAutoDetectPlatform->setChecked(vkAutoDetectPlatform);
        RadioButtonShowSelectPlatformDialog->setChecked(!vkAutoDetectPlatform);
        CheckBoxUseAutoSettings->setChecked(vkUseAutoSettings);
        // The callback runs once per sheet; without clearing, each pass would append the eight
        // kinds again.
        ListBoxCads->clear();
        // Disallowed kinds are listed too, unlike in the choice window, because BitBtn1Click()
        // writes the rows back as the whole order. With seven rows, entry 7 would keep its old
        // kind and could double one of the others.
        for (const int kind : vkPlatform) {
            auto* item = new QListWidgetItem(vkCadKindTitle(kind), ListBoxCads);
            item->setData(Qt::UserRole, kind);
        }
    });
    ButtonPrefCADup->setEnabled(false);
    ButtonPrefCADdown->setEnabled(false);
    Changed = false;
    BitBtn1->setEnabled(false);
}

// A click that ends on the old value counts as an edit too: nothing is compared with the stored
// settings.
void TVektocplFrm::OptionClick()
{
    Changed = true;
    BitBtn1->setEnabled(true);
}

void TVektocplFrm::ListBoxCadsClick()
{
    const QList<QListWidgetItem*> selected = ListBoxCads->selectedItems();
    // -1 stands for no selection and disables both arrows. With 8 rows, row 0 can only go down and
    // row 7 only up.
    const int row = selected.isEmpty() ? -1 : ListBoxCads->row(selected.front());
    ButtonPrefCADup->setEnabled(row > 0);
    ButtonPrefCADdown->setEnabled(row >= 0 && row < ListBoxCads->count() - 1);
}

void TVektocplFrm::movePreferred(int step)
{
    const QList<QListWidgetItem*> selected = ListBoxCads->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = ListBoxCads->row(selected.front());
    const int target = row + step;
    if (target < 0 || target >= ListBoxCads->count())
        return;
    // takeItem() releases the item without deleting it, and insertItem() gives it back to the
    // list. The target needs no correction after the removal: with row 2 moving down, old row 3
    // slides to 2 and the item goes in at 3, right behind it.
    QListWidgetItem* item = ListBoxCads->takeItem(row);
    ListBoxCads->insertItem(target, item);
    // Taking the item out loses its selection; selecting it again lets repeated clicks move the
    // same kind further.
    ListBoxCads->setCurrentItem(item);
    ListBoxCadsClick();
    OptionClick();
}

void TVektocplFrm::BitBtn1Click()
{
    const bool autoDetect = RadioButtonAutoDetectPlatform->isChecked();
    const bool useAutoSettings = CheckBoxUseAutoSettings->isChecked();
    // Starts from the current order, so an entry without a row in the list keeps its kind.
    std::array<int, 8> platforms = vkPlatform;
    for (int row = 0; row < ListBoxCads->count() && row < int(platforms.size()); ++row)
        platforms[std::size_t(row)] = ListBoxCads->item(row)->data(Qt::UserRole).toInt();
    // Applied in each pass after the load, which brings the stored general values back into the
    // globals and would otherwise undo the user's changes in the save.
    const auto applyGeneral = [&] {
        vkAutoDetectPlatform = autoDetect;
        vkUseAutoSettings = useAutoSettings;
        vkPlatform = platforms;
    };

    // Each sheet's stored values first: what no control edits is written back unchanged.
    withStoredSettings([&](const Sheet* sheet) {
        if (sheet)
            storeSheet(*sheet);
        applyGeneral();
        // Saved inside the callback, while the globals still hold this sheet's kind and the
        // command line's switches are set aside.
        vkSaveBridgeSettings();
    });
    // By now the running kind, if there is one, has had its settings loaded again, so the caller
    // continues with fresh values.
    accept();
}

void TVektocplFrm::reject()
{
    // The edits are dropped with the dialog, so runSettingsDialog() must report no change even
    // after OptionClick() has set the flag.
    Changed = false;
    QDialog::reject();
}
