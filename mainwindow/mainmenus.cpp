// The menus and docking toolbars of the main window, and how their items are enabled and ticked
// as a menu opens. Commands whose windows this program does not have yet stay disabled.

#include "mainwindow/menuitems.h"
#include "mainwindow/velmarfrm.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "exchange/exchangecommands.h"
#include "exchange/geoportal/geoportalcommand.h"
#include "exchange/gml/gmlmenucommands.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/designfiles.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <functional>

namespace {


// The caption does double duty: createMenus reads it back through windowTitle() as the text of the
// item that shows or hides the bar. The frame is the parent, so the bar is destroyed with the
// window.
QToolBar* toolbar(TVelmarFrm* frm, const char* name, const QString& caption)
{
    auto* bar = new QToolBar(caption, frm);
    bar->setObjectName(QString::fromLatin1(name));
    frm->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

} // namespace

// Has to run before createMenus, which dereferences all seven bars made here to name their menu
// items.
void TVelmarFrm::createToolbars()
{
    ToolbarFind = toolbar(this, "ToolbarFind", QStringLiteral("Wyszukiwarka"));
    // Created without a parent: addWidget below hands the box over to the toolbar, which owns it
    // from then on. The search button goes the same way.
    EditFind = new QComboBox;
    EditFind->setObjectName(QStringLiteral("EditFind"));
    // Needed before the returnPressed connection further down: a combo box that is not editable
    // has no line edit, and lineEdit() would return null there.
    EditFind->setEditable(true);
    // By default Qt appends the typed text to the list when Enter is pressed; with NoInsert the
    // list changes only when code changes it.
    EditFind->setInsertPolicy(QComboBox::NoInsert);
    EditFind->setMinimumContentsLength(18);
    EditFind->setToolTip(QStringLiteral("Szukany tekst: nazwa lub kod obiektu"));
    ToolbarFind->addWidget(EditFind);
    ToolbarButton971 = new QToolButton;
    ToolbarButton971->setObjectName(QStringLiteral("ToolbarButton971"));
    ToolbarButton971->setText(QStringLiteral("Szukaj"));
    ToolbarButton971->setToolTip(QStringLiteral("Szukaj dalej"));
    ToolbarFind->addWidget(ToolbarButton971);
    connectCommandInTurn(ToolbarButton971, &TVelmarFrm::ToolbarButton971Click);
    // Fires on every change of the edit's text, so picking a list entry or setting the text from
    // code reaches EditFindChange just as typing does.
    connect(EditFind, &QComboBox::editTextChanged, this, [this] { m_search.EditFindChange(); });
    // Enter in the search box is a click on "Szukaj": the box hands the key to its edit, which
    // says so once.
    connect(EditFind->lineEdit(), &QLineEdit::returnPressed, ToolbarButton971, &QToolButton::click);

    // The other toolbars carry commands this program does not have yet; they start hidden.
    ToolbarFile = toolbar(this, "ToolbarFile", QStringLiteral("Plik"));
    ToolbarEdit = toolbar(this, "ToolbarEdit", QStringLiteral("Edycja"));
    ToolbarTools = toolbar(this, "ToolbarTools", QStringLiteral("Narzędzia"));
    ToolbarWorkCoords = toolbar(this, "ToolbarWorkCoords", QStringLiteral("Współrzędne robocze"));
    ToolbarInterpolat = toolbar(this, "ToolbarInterpolat", QStringLiteral("Pomocnik interpolacji ręcznej"));
    ToolbarLeaders = toolbar(this, "ToolbarLeaders", QStringLiteral("Odnośniki tekstu"));
    fillLeaderToolbar();
    fillEditToolbar();
    ToolbarEdit->hide(); // until the person shows it
    addTextMoveButton();
    ToolbarLeaders->hide();
    ToolbarFile->hide(); // its buttons come with the design-file commands
    // Each entry gets one greyed action with no handler, so such a bar can be shown from the menu
    // but offers nothing to run. A further bar of this kind takes one more line in the list.
    const QList<QPair<QToolBar*, QString>> placeholders = {
        {ToolbarWorkCoords, QStringLiteral("Włącz / wyłącz wyświetlanie współrzędnych roboczych")}};
    for (const auto& [bar, caption] : placeholders) {
        bar->addAction(caption)->setEnabled(false);
        bar->hide();
    }
    // Shares its handler with the "MenuItemAreas" item of the tools menu. The object names differ,
    // so a lookup by name reaches one of them without touching the other.
    QAction* areas = ToolbarTools->addAction(QStringLiteral("Powierzchnie działek"));
    areas->setObjectName(QStringLiteral("ToolbarButtonAreas"));
    connectCommand(areas, &TVelmarFrm::MenuItemAreasClick);
    ToolbarTools->hide();
    fillInterpolationToolbar();
    ToolbarInterpolat->hide();
}

// Items get their handlers here, and also object names by which other methods find them again, and
// menus get aboutToShow connections that refresh states just before they open. A changed object
// name cuts the item off from methods such as Narzdzia1Click and removeAddOnItems without any
// error, because a lookup that finds nothing simply does nothing.
void TVelmarFrm::createMenus()
{
    QMenuBar* bar = menuBar();

    QMenu* file = bar->addMenu(QStringLiteral("Plik"));
    file->setObjectName(QStringLiteral("Plik1"));
    // The design-file commands connect themselves (designfiles.cpp).
    AddMenuItem(file, "MenuNewFile", QStringLiteral("Nowy..."));
    AddMenuItem(file, "MenuOpenFile", QStringLiteral("Otwórz..."));
    AddMenuItem(file, "Zmieplikwgkliknitegoelementu1", QStringLiteral("Wymień plik wg klikniętego elementu w odniesieniu"));
    MenuReturnToPrevDesign = AddMenuItem(file, "MenuReturnToPrevDesign", QStringLiteral("Wymień plik na poprzedni (powrót)"));
    MenuFileHistory = AddSubmenu(file, "MenuFileHistory", QStringLiteral("Historia plików bieżącej sesji"));
    QAction* location = AddMenuItem(file, "Wywietlfolderzawierajcyaktywnyrysunek1",
                             QStringLiteral("Otwórz lokalizację aktywnego pliku"), true);
    connectCommand(location, &TVelmarFrm::Wywietlfolderzawierajcyaktywnyrysunek1Click);
    file->addSeparator();
    QMenu* exports = AddSubmenu(file, "Eksport1", QStringLiteral("Eksport"));
    // Connected now although the exchange commands may arrive later: setExchangeCommands finds
    // this item, "EwMapa1" and "Konwersjawarstw1" by name and enables them, and the handlers test
    // the pointer again.
    connectCommandInTurn(AddMenuItem(exports, "Tango1", QStringLiteral("Tango")),
                         &TVelmarFrm::Tango1Click);
    connectCommandInTurn(AddMenuItem(exports, "EwMapa1", QStringLiteral("EwMapa")),
                         &TVelmarFrm::EwMapa1Click);
    // The state follows whatever m_gmlCommands holds at this moment; setGmlCommands repeats the
    // decision for both GML items when the pointer changes.
    MenuItemGML = AddMenuItem(exports, "MenuItemGML", QStringLiteral("GML"), m_gmlCommands != nullptr);
    connectCommandInTurn(MenuItemGML, &TVelmarFrm::MenuItemGMLClick);
    AddMenuItem(exports, "Pliktekstowyzkodami1", QStringLiteral("Plik tekstowy z kodami"));
    QMenu* imports = AddSubmenu(file, "Import1", QStringLiteral("Import"));
    GML1 = AddMenuItem(imports, "GML1", QStringLiteral("GML"), m_gmlCommands != nullptr);
    connectCommandInTurn(GML1, &TVelmarFrm::GML1Click);
    file->addSeparator();
    QAction* choose = AddMenuItem(file, "Zmianakonfiguracji1", QStringLiteral("Wybór konfiguracji..."), true);
    connectCommandInTurn(choose, &TVelmarFrm::Zmianakonfiguracji1Click);
    file->addSeparator();
    QAction* quit = AddMenuItem(file, "Koniec1", QStringLiteral("Koniec"), true);
    // close() sends the window a close event, so leaving by this item takes the same path as the
    // window's own close button and can be refused there.
    connectCommand(quit, &QWidget::close);
    connect(file, &QMenu::aboutToShow, this, &TVelmarFrm::Plik1Click);

    QMenu* edit = bar->addMenu(QStringLiteral("Edycja"));
    edit->setObjectName(QStringLiteral("Edycja1"));
    AddMenuItem(edit, "MenuChangeElements", QStringLiteral("Zmień cechy elementów na aktywne"));
    AddMenuItem(edit, "MenuChangeTexts", QStringLiteral("Zmień wysokość tekstów na aktywną"));
    AddMenuItem(edit, "MenuIdentify", QStringLiteral("Identyfikacja elementu"));
    addEditingItems(edit);

    QMenu* draw = bar->addMenu(QStringLiteral("Kreśl"));
    draw->setObjectName(QStringLiteral("Kresl1"));
    // The action itself is shared, not copied: a change to its text, tick or enabled state shows
    // in every place that holds it. It must exist before this method runs.
    draw->addAction(MenuItemInfo);
    addTextAndSymbolItems(draw);
    addMeasureItems(draw);
    addLeaderItem(draw);
    addPlacementItems(draw);
    QMenu* special = AddSubmenu(draw, "Specjalne1", QStringLiteral("Specjalne"));
    AddMenuItem(special, "KreslZTabeli1", QStringLiteral("Kreśl z tabeli współrzędnych"));
    // The drafting tools: the symbology is sent afresh and the program steps aside for the CAD.
    const auto drawingItem = [&](QMenu* menu, const char* name, const QString& caption,
                                 std::function<void()> action) {
        // The inner lambda keeps its own copy of the action, because it runs on a click, long
        // after createMenus and its locals are gone.
        connectCommand(AddMenuItem(menu, name, caption, true),
                       [this, action] { runDrawingTool(action); });
    };
    // Returns a function with the kind stored inside: slope(2) draws nothing now, but gives a
    // callable that later runs DrawSlope(2, 0.0). Kind 1 is the automatic spacing, 2 to 4 the
    // mining slopes below.
    const auto slope = [this](int kind) { return [this, kind] { m_draftingTools.DrawSlope(kind, 0.0); }; };
    drawingItem(special, "Skarpa1", QStringLiteral("Wypełnienie skarpy - rozstaw automatyczny"), slope(1));
    QAction* fixedSlope = AddMenuItem(special, "Wypenienieskarpyrozstawustalony1",
                               QStringLiteral("Wypełnienie skarpy - rozstaw ustalony"), true);
    // Unlike the automatic variant, this one goes through RunUserCommand and not through DrawSlope
    // and runDrawingTool, so a change to drawingItem does not reach it.
    connectCommandInTurn(fixedSlope, [this] { RunUserCommand(QStringLiteral("$SKARPAU(?)"), -1); });
    QMenu* mining = AddSubmenu(special, "Szrafurygrnicze1", QStringLiteral("Szrafury górnicze"));
    drawingItem(mining, "Skarpanakadkowa1", QStringLiteral("Skarpa nadkładowa"), slope(2));
    drawingItem(mining, "Skarpazoowa1", QStringLiteral("Skarpa złożowa"), slope(3));
    drawingItem(mining, "Skarpazwaowa1", QStringLiteral("Skarpa zwałowa"), slope(4));
    addWallAndStairsItems(special);
    addHeightItems(special);
    QAction* routeCentre = AddMenuItem(special, "rodektrasy1", QStringLiteral("Środek trasy"), true);
    connectCommandInTurn(routeCentre, [this] {
        // The object has to be a named local: it then lives until the lambda ends and so spans the
        // drawing call. An unnamed temporary would be destroyed before the drawing started.
        const CadOperation link;
        m_draftingTools.DrawRouteCentreLine();
    });
    addSymbolRowItem(special);
    addDescriptionItems(special);

    QMenu* tools = bar->addMenu(QStringLiteral("Narzędzia"));
    tools->setObjectName(QStringLiteral("Narzdzia1"));
    QAction* options = AddMenuItem(tools, "Opcje2", QStringLiteral("Opcje"), true);
    connectCommand(options, &TVelmarFrm::Opcje2Click);
    QAction* cad = AddMenuItem(tools, "UstawieniaCAD1", QStringLiteral("Ustawienia CAD"), true);
    connectCommandInTurn(cad, [this] {
        // The two interaction calls form a pair around the dialog; a return added between them
        // would leave the interaction begun but not ended.
        BeginCadInteraction(false);
        vkShowSettingsDialog(false);
        EndCadInteraction(true);
    });
    QAction* information = AddMenuItem(tools, "Informacjaoelemencie1", QStringLiteral("Informacja o elemencie"), true);
    connectCommandInTurn(information, &TVelmarFrm::ElementInformation);
    addElementSearchItem(tools);
    tools->addSeparator();
    QMenu* processing = AddSubmenu(tools, "Przetwarzaniemapy1", QStringLiteral("Przetwarzanie mapy"));
    QMenu* styles = AddSubmenu(processing, "Skalujstylelinii1", QStringLiteral("Style linii"));
    connectCommandInTurn(
        AddMenuItem(styles, "Skalowanie1", QStringLiteral("Skalowanie stylu linii elementu"), true),
        &TVelmarFrm::Skalowanie1Click);
    connectCommandInTurn(AddMenuItem(styles, "Ustawienieskali1",
                                     QStringLiteral("Ustawienie skali stylu linii elementu"), true),
                         &TVelmarFrm::Ustawienieskali1Click);
    connectCommandInTurn(AddMenuItem(styles, "Ustawienieskaliglobalnej1",
                                     QStringLiteral("Ustawienie skali globalnej"), true),
                         &TVelmarFrm::Ustawienieskaliglobalnej1Click);
    connectCommandInTurn(AddMenuItem(processing, "Zmianaskali1",
                                     QStringLiteral("Dostosuj mapę do wczytanej konfiguracji..."), true),
                         &TVelmarFrm::Zmianaskali1Click);
    QAction* schema = AddMenuItem(processing, "Importujelementywgschematu1",
                           QStringLiteral("Importuj elementy wg schematu..."), true);
    connectCommandInTurn(schema, &TVelmarFrm::Importujelementywgschematu1Click);
    connectCommandInTurn(
        AddMenuItem(processing, "Konwersjawarstw1", QStringLiteral("Konwersja warstw...")),
        &TVelmarFrm::Konwersjawarstw1Click);
    AddMenuItem(processing, "Translacjazaokrglanierzdnych1", QStringLiteral("Translacja, zaokrąglanie, aktualizacja opisów rzędnych"));
    addMapProcessingItems(processing);
    QMenu* calculations = AddSubmenu(tools, "Obliczenia1", QStringLiteral("Obliczenia"));
    AddMenuItem(calculations, "Wcicieliniowe1", QStringLiteral("Wcięcie liniowe"));
    AddMenuItem(calculations, "Domiaryprostoktne1", QStringLiteral("Domiary prostokątne"));
    QAction* areas = AddMenuItem(tools, "MenuItemAreas", QStringLiteral("Powierzchnie działek"), true);
    connectCommand(areas, &TVelmarFrm::MenuItemAreasClick);
    QAction* frames = AddMenuItem(tools, "Tolv1", QStringLiteral("Generator ramek"), true);
    connectCommandInTurn(frames, &TVelmarFrm::Tolv1Click);
    QAction* grids = AddMenuItem(tools, "Generatorsiatki1", QStringLiteral("Generator siatki krzyży"), true);
    connectCommandInTurn(grids, &TVelmarFrm::Generatorsiatki1Click);
    AddMenuItem(tools, "WsprzdnePelvane1", QStringLiteral("Współrzędne (Pelvane)"));
    QMenu* addOns = AddSubmenu(tools, "Dodatki1", QStringLiteral("Dodatki"));
    connectCommandInTurn(AddMenuItem(addOns, "Twrzwszystkiewarstwykonfiguracji1",
                                     QStringLiteral("Stwórz wszystkie warstwy"), true),
                         &TVelmarFrm::Twrzwszystkiewarstwykonfiguracji1Click);
    connectCommandInTurn(
        AddMenuItem(addOns, "Krellistwszystkichstylwliniiwkonfiguracji1",
                    QStringLiteral("Kreśl listę wszystkich rodzajów linii w konfiguracji"), true),
        &TVelmarFrm::Krellistwszystkichstylwliniiwkonfiguracji1Click);
    connectCommandInTurn(AddMenuItem(addOns, "KreslTabelkeRzIOdl",
                                     QStringLiteral("Kreśl tabelkę rzędnych i odległości"), true),
                         &TVelmarFrm::KreslTabelkeRzIOdlClick);
    TangoExp = AddMenuItem(addOns, "TangoExp", QStringLiteral("Twórz obszar zamknięty z linii i eksportuj do TANGO jako działkę"), true);
    connectCommandInTurn(TangoExp.data(), &TVelmarFrm::TEST1Click);
    AddMenuItem(addOns, "AktualizujtabelCGEO1", QStringLiteral("Aktualizuj tabelę C-GEO ..."));
    QAction* symbolLibrary =
        AddMenuItem(addOns, "MenuSymbolLibPropsSet", QStringLiteral("Dostosuj cechy symboli w bibliotece"), true);
    connectCommandInTurn(symbolLibrary, &TVelmarFrm::MenuSymbolLibPropsSetClick);
    PobierzdziakizGeoportalu1 = AddMenuItem(addOns, "PobierzdziakizGeoportalu1", QStringLiteral("Pobierz działki z Geoportalu"));
    connectCommandInTurn(PobierzdziakizGeoportalu1, &TVelmarFrm::PobierzdziakizGeoportalu1Click);
    // Only MicroStation V8 and later keep cells as models of a library.
    connect(addOns, &QMenu::aboutToShow, this, [this, symbolLibrary = QPointer<QAction>(symbolLibrary)] {
        // removeAddOnItems can delete this action while the submenu and this connection live on.
        // The QPointer is null then, where a plain captured pointer would dangle.
        if (symbolLibrary)
            symbolLibrary->setEnabled(vkCadKind == CadKind::Ustn);
        // Regions are MicroStation's.
        if (TangoExp)
            TangoExp->setEnabled(vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn);
    });

    // Hung on the whole tools menu, so that items nested deeper, such as "Skalowanie1", are
    // already set when their own submenu opens.
    connect(tools, &QMenu::aboutToShow, this, &TVelmarFrm::Narzdzia1Click);

    QMenu* view = bar->addMenu(QStringLiteral("Widok"));
    view->setObjectName(QStringLiteral("Widok1"));
    QMenu* tabs = AddSubmenu(view, "Karty1", QStringLiteral("Karty"));
    // Makes one tick item per page. The starting tick is provisional, as Karty1Click reads the
    // real visibility each time the submenu opens. A new page must also be added to tabSheets and
    // tabMenuItems, at the same position in both.
    const auto tabItem = [&](const char* name, const QString& caption, QWidget* sheet) {
        QAction* action = AddMenuItem(tabs, name, caption, true);
        action->setCheckable(true);
        action->setChecked(true);
        // triggered comes from the person's click, not from setChecked, so the ticks set by
        // Karty1Click do not loop back into setTabVisible. The index is looked up at click time
        // and stays right if the pages are reordered.
        connect(action, &QAction::triggered, this, [this, sheet](bool on) {
            PageControl1->setTabVisible(PageControl1->indexOf(sheet), on);
        });
        return action;
    };
    MenuItemKreslenie = tabItem("MenuItemKreslenie", QStringLiteral("Kreślenie"), TabSheetKreslenie);
    MenuItemDefinicje = tabItem("MenuItemDefinicje", QStringLiteral("Definicje"), TabSheetDefinicje);
    MenuItemOpcje = tabItem("MenuItemOpcje", QStringLiteral("Opcje"), TabSheetOpcje);
    MenuItemWspolrzedne = tabItem("MenuItemWspolrzedne", QStringLiteral("Współrzędne"), TabSheetWspolrzedne);
    MenuItemPlikiOdn = tabItem("MenuItemPlikiOdn", QStringLiteral("Pliki odn."), TabSheetPlikiOdn);
    connect(tabs, &QMenu::aboutToShow, this, &TVelmarFrm::Karty1Click);
    QMenu* bars = AddSubmenu(view, "Paskinarzdzi1", QStringLiteral("Paski narzędzi"));
    // Paskinarzdzi1Click holds the same name and bar pairs to set the ticks. A bar added here
    // alone would get an item whose tick does not follow the bar.
    const QList<QPair<const char*, QToolBar*>> barItems = {
        {"MenuFindVisible", ToolbarFind},         {"MenuFileVisible", ToolbarFile},
        {"MenuEditVisible", ToolbarEdit},         {"MenuToolsVisible", ToolbarTools},
        {"MenuWorkCoords", ToolbarWorkCoords},    {"MenuInterpolatVisible", ToolbarInterpolat},
        {"MenuToolbarLeaders", ToolbarLeaders}};
    for (const auto& [name, toolbarOf] : barItems) {
        QAction* action = AddMenuItem(bars, name, toolbarOf->windowTitle(), true);
        action->setCheckable(true);
        // A plain copy for the lambda: C++17 does not let a structured binding such as toolbarOf
        // be captured.
        QToolBar* target = toolbarOf;
        connect(action, &QAction::triggered, this, [this, target](bool on) {
            target->setVisible(on);
            if (on && target == ToolbarFind)
                EditFind->setFocus();
        });
        // The shortcut acts like a click on the item: it flips the tick and sends the new state,
        // so true shows the bar and puts the cursor in the box, and false hides the bar.
        if (target == ToolbarFind)
            action->setShortcut(QKeySequence(QStringLiteral("Ctrl+F")));
    }
    connect(bars, &QMenu::aboutToShow, this, &TVelmarFrm::Paskinarzdzi1Click);
    view->addSeparator();
    MenuItemStayOnTop = AddMenuItem(view, "MenuItemStayOnTop", QStringLiteral("Zawsze na wierzchu"), true);
    MenuItemStayOnTop->setCheckable(true);
    // Sets the tick without running MenuItemStayOnTopClick, since setChecked does not emit
    // triggered; the window's actual state is not changed here.
    MenuItemStayOnTop->setChecked(true);
    connect(MenuItemStayOnTop, &QAction::triggered, this, &TVelmarFrm::MenuItemStayOnTopClick);

    MenuHist = bar->addMenu(QStringLiteral("Historia"));
    MenuHist->setObjectName(QStringLiteral("MenuHist"));
    MenuHist->setEnabled(false);

    QMenu* help = bar->addMenu(QStringLiteral("Pomoc"));
    help->setObjectName(QStringLiteral("Pomoc1"));
    connectCommand(AddMenuItem(help, "Pomoc2", QStringLiteral("Pomoc"), true),
                   &TVelmarFrm::Pomoc2Click);
    connectCommand(
        AddMenuItem(help, "InstrukcjaK11", QStringLiteral("Instrukcja techniczna"), true),
        &TVelmarFrm::InstrukcjaK11Click);
    MenuAutoHelpK1 = AddMenuItem(help, "MenuAutoHelpK1",
                          QStringLiteral("Automatycznie wyświetlaj instr. techn. dla kreślonego elementu"), true);
    // No handler is connected here; the tick itself holds the choice for code that asks
    // isChecked().
    MenuAutoHelpK1->setCheckable(true);
    connectCommand(
        AddMenuItem(help, "Sprawdzaktualizacje1", QStringLiteral("Sprawdź aktualizacje..."), true),
        &TVelmarFrm::CheckForUpdates);
    help->addSeparator();
    connectCommand(AddMenuItem(help, "Oprogramie1", QStringLiteral("O programie..."), true),
                   &TVelmarFrm::Oprogramie1Click);
}

// Mouse presses in a list widget go to its viewport, hence the comparison with that and not with
// CBe2 itself. The filter sees the press before the list does, so currentRow() is still the old
// row, or -1 if there was none. The press is passed on, and the list selects as usual.
bool TVelmarFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CBe2->viewport() && event->type() == QEvent::MouseButtonPress)
        m_objectRowBeforePress = CBe2->currentRow();
    return QMainWindow::eventFilter(watched, event);
}

// Works on items that already exist, so it belongs after createMenus; called earlier it would find
// nothing and the items would appear later.
void TVelmarFrm::removeAddOnItems()
{
    // Without "Dodatki" the add-on commands are not there at all.
    for (const char* name : {"TangoExp", "KreslTabelkeRzIOdl", "AktualizujtabelCGEO1", "MenuSymbolLibPropsSet",
                             "MenuItemElmDefInfo", "Twrzwszystkiewarstwykonfiguracji1",
                             "Krellistwszystkichstylwliniiwkonfiguracji1"}) {
        // findChildren returns a separate list, so deleting while looping over it is sound. A
        // destroyed QAction takes itself out of the menus showing it and its connections end with
        // it; a raw pointer kept elsewhere is not cleared.
        for (QAction* action : findChildren<QAction*>(QString::fromLatin1(name)))
            delete action;
    }
    // A submenu left with nothing in it is not offered either.
    for (QMenu* menu : findChildren<QMenu*>(QStringLiteral("Dodatki1"))) {
        // actions() counts hidden and disabled items too. "PobierzdziakizGeoportalu1" is not among
        // the names deleted above, and while it is in the submenu the submenu stays on offer.
        if (menu->actions().isEmpty())
            menu->menuAction()->setVisible(false);
    }
}

// Runs at each opening of the file menu and sets both states afresh, so whoever changes the
// history has no need to update the menu. m_designFiles must be set by then.
void TVelmarFrm::Plik1Click()
{
    MenuReturnToPrevDesign->setEnabled(!m_designFiles->PreviousDesign().isEmpty());
    // QMenu::isEmpty() is true when the submenu has no visible action, so entries that are all
    // hidden also grey it out.
    MenuFileHistory->setEnabled(!MenuFileHistory->isEmpty());
}

// Settles what depends on the connected CAD. The kind is read again at each opening, so a change
// of CAD during the run shows the next time the menu is used.
void TVelmarFrm::Narzdzia1Click()
{
    const bool ustn = vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn;
    const bool acad = vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad;
    // An item is enabled when the CAD suits it and its "built" property is true. A missing
    // property reads as false, so an item without it stays grey even with `on` true. Names with no
    // item, such as those removed with the add-ons, are passed over.
    const auto enable = [this](const char* name, bool on) {
        for (QAction* action : findChildren<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(on && action->property("built").toBool());
    };
    // The submenu is its own item: opening it shows what of it the program has.
    for (QMenu* styles : findChildren<QMenu*>(QStringLiteral("Skalujstylelinii1")))
        styles->menuAction()->setEnabled(ustn);
    enable("Ustawienieszerczcionekwzglwysokoci1", ustn);
    enable("Zamiecelkiniezaleneodwidokunazalene1", ustn);
    enable("Zamiecelkizaleneodwidokunaniezalene1", ustn);
    // Without VBA macros scaling stays off for the rest of the run.
    if (!vkUseVbaMacro)
        enable("Skalowanie1", false);
    // Here the kind alone is not enough: with Acad or Icad but vkUseOle false this item is grey,
    // while the block attribute item below stays available.
    enable("MenuItemShowHiddenElements", acad && vkUseOle);
    enable("MenuItemAcadExplodeBlockAttr", acad);
    // Tests Ustn by itself because `ustn` would let Ustn7 in as well. With OLE in use, Ustn, Acad
    // and Icad pass and Ustn7 does not.
    enable("MenuItemTextMask", (vkCadKind == CadKind::Ustn || acad) && vkUseOle);
}

// Pairs item i with page i, so tabMenuItems and tabSheets must keep the same length and order; a
// swap in one of them would tick the wrong item.
void TVelmarFrm::Karty1Click()
{
    const QList<QAction*> items = tabMenuItems();
    const QList<QWidget*> sheets = tabSheets();
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(PageControl1->isTabVisible(PageControl1->indexOf(sheets[i])));
}

// The ticks are read from the bars and not remembered, because a bar can also be shown or hidden
// by other code or by the main window's own context menu. A name without an item is skipped.
void TVelmarFrm::Paskinarzdzi1Click()
{
    const QList<QPair<const char*, QToolBar*>> barItems = {
        {"MenuFindVisible", ToolbarFind},      {"MenuFileVisible", ToolbarFile},
        {"MenuEditVisible", ToolbarEdit},      {"MenuToolsVisible", ToolbarTools},
        {"MenuWorkCoords", ToolbarWorkCoords}, {"MenuInterpolatVisible", ToolbarInterpolat},
        {"MenuToolbarLeaders", ToolbarLeaders}};
    for (const auto& [name, bar] : barItems) {
        if (QAction* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setChecked(bar->isVisible());
    }
}

// The order is a contract with tabMenuItems below: Karty1Click matches the two lists by position.
QList<QWidget*> TVelmarFrm::tabSheets() const
{
    return {TabSheetKreslenie, TabSheetDefinicje, TabSheetOpcje, TabSheetWspolrzedne, TabSheetPlikiOdn};
}

QList<QAction*> TVelmarFrm::tabMenuItems() const
{
    return {MenuItemKreslenie, MenuItemDefinicje, MenuItemOpcje, MenuItemWspolrzedne, MenuItemPlikiOdn};
}

// The page may have been hidden through the "Karty" submenu, so its tab is brought back before the
// page is selected. The tick of its item catches up when that submenu next opens.
void TVelmarFrm::Opcje2Click()
{
    PageControl1->setTabVisible(PageControl1->indexOf(TabSheetOpcje), true);
    PageControl1->setCurrentWidget(TabSheetOpcje);
}

// Qt flips the tick before it emits triggered, so isChecked() is already the state the person
// asked for.
void TVelmarFrm::MenuItemStayOnTopClick()
{
    setBand(MenuItemStayOnTop->isChecked());
}

// Shows the filled-in cells of the definition selected in LVe3. It is not a pure read: the chosen
// row becomes the active definition and, inside a selection, also the last step of the selection
// path.
void TVelmarFrm::MenuItemElmDefInfoClick()
{
    // currentRow() is -1 when nothing is selected. The number indexes the catalogue's elements, so
    // the list must show them in the same order; the upper check covers a list longer than the
    // catalogue.
    const int index = LVe3->currentRow();
    if (index < 0 || index >= m_catalogue.elements().size())
        return;
    DefinitionState& state = m_table.state();
    const int row = m_catalogue.elements()[index].row;
    // At depth 2 entry 2 of the path is replaced by this row and the earlier entries stay. At
    // depth 0 there is no step to replace and the path is left alone.
    if (state.SelectionDepth > 0)
        state.SelectionPath[state.SelectionDepth] = row;
    // Must come before the loop, since ActiveCell reads from the definition built here.
    m_table.BuildActiveDefinition(row);
    QString text;
    for (const char* column :
         {"kod", "typ", "opis", "kolor", "nr grubości linii", "styl linii", "nazwa symbolu", "font",
          "wys. tekstu", "szer. tekstu", "wys./szer. tekstu", "pochyl. tekstu", "atrybuty tekstu",
          "inne atrybuty", "wyrównanie tekstu", "domyślny tekst", "komenda użytkownika",
          "komenda użytkownika 2", "skala", "warstwa", "nazwa warstwy", "Klasa obiektu", "styl użytkownika"}) {
        // The column names hold Polish letters, so they are decoded as UTF-8; fromLatin1, used for
        // the object names, would garble "nr grubości linii" and the lookup would miss its column.
        const QString name = QString::fromUtf8(column);
        // An empty value drops the whole entry, heading included. A "skala" cell holding 2 adds
        // the line "skala:" and below it the line "2".
        const QString value = m_table.ActiveCell(name);
        if (!value.isEmpty())
            text += name + u':' + u'\n' + value + u'\n';
    }
    ShowMessageDlg(text, MsgDlgType::Information, mbOK);
}

// Null is a valid argument and turns both items off. They are dereferenced without a test, so
// createMenus must have run.
void TVelmarFrm::setGmlCommands(GmlMenuCommands* commands)
{
    m_gmlCommands = commands;
    MenuItemGML->setEnabled(commands != nullptr);
    GML1->setEnabled(commands != nullptr);
}

// "built" is kept in step with the enabled state, because a helper like the one in Narzdzia1Click
// would otherwise take the item for one that cannot be used.
void TVelmarFrm::setGeoportalCommand(GeoportalCommand* command)
{
    m_geoportal = command;
    PobierzdziakizGeoportalu1->setEnabled(command != nullptr);
    PobierzdziakizGeoportalu1->setProperty("built", command != nullptr);
}

// Call it after createMenus: the items are looked up by name, and an earlier call would store the
// pointer but leave them in their starting state. Null turns all three off again.
void TVelmarFrm::setExchangeCommands(ExchangeCommands* commands)
{
    m_exchangeCommands = commands;
    for (const char* name : {"Tango1", "EwMapa1", "Konwersjawarstw1"}) {
        for (QAction* action : findChildren<QAction*>(QString::fromLatin1(name))) {
            action->setEnabled(commands != nullptr);
            action->setProperty("built", commands != nullptr);
        }
    }
}

// Both columns are required, and one negative index is enough to refuse. The configuration is
// tested before the pointer, so the person gets the message whether or not the commands are set.
void TVelmarFrm::EwMapa1Click()
{
    if (m_table.ColumnIndex(QStringLiteral("warstwa EwMapa")) < 0 ||
        m_table.ColumnIndex(QStringLiteral("symbol EwMapa")) < 0) {
        ShowMessageDlg(QStringLiteral("Aktualna konfiguracja nie obsługuje eksportu do EWMAPA."),
                       MsgDlgType::Information, mbOK);
        return;
    }
    if (m_exchangeCommands)
        m_exchangeCommands->ExportEwMapa();
}

// Either column will do, unlike in EwMapa1Click: with indexes -1 and 12 the export goes ahead, and
// the message appears when both are negative.
void TVelmarFrm::Tango1Click()
{
    if (m_table.ColumnIndex(QStringLiteral("GIV nazwa warstwy")) < 0 &&
        m_table.ColumnIndex(QStringLiteral("GI6 nazwa warstwy")) < 0) {
        ShowMessageDlg(QStringLiteral("Aktualna konfiguracja nie obsługuje eksportu do TANGO GEO-INFO."),
                       MsgDlgType::Information, mbOK);
        return;
    }
    if (m_exchangeCommands)
        m_exchangeCommands->ExportTango();
}

// No column is tested here, so any refusal for an unsuitable configuration is up to ConvertLayers.
void TVelmarFrm::Konwersjawarstw1Click()
{
    if (m_exchangeCommands)
        m_exchangeCommands->ConvertLayers();
}

// A null m_geoportal makes the click do nothing, which covers a call that does not come through
// the disabled item.
void TVelmarFrm::PobierzdziakizGeoportalu1Click()
{
    if (m_geoportal)
        m_geoportal->DownloadParcels();
}

// Export and import share the one pointer given to setGmlCommands, so they become available and
// unavailable together.
void TVelmarFrm::MenuItemGMLClick()
{
    if (m_gmlCommands)
        m_gmlCommands->ExportGml();
}

void TVelmarFrm::GML1Click()
{
    if (m_gmlCommands)
        m_gmlCommands->ImportGml();
}
