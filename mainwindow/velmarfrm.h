#pragma once

#include "common/dialogservice.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/catalogue.h"
#include "definitions/cataloguesearch.h"
#include "definitions/definitionactivation.h"
#include "definitions/definitionoptions.h"
#include "definitions/definitionsfilehost.h"
#include "definitions/definitionsfiles.h"
#include "definitions/definitionstate.h"
#include "definitions/definitiontable.h"
#include "definitions/definitiontableeditor.h"
#include "definitions/drawas.h"
#include "definitions/drawingengine.h"
#include "definitions/elementhistory.h"
#include "definitions/usercommands.h"
#include "exchange/attributes/attributewindow.h"
#include "exchange/shared/exchangehost.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/commandturns.h"
#include "mainwindow/configurationfiles.h"
#include "mainwindow/coordinatetables.h"
#include "mainwindow/programstate.h"
#include "tools/descriptions/conduitdescriptions.h"
#include "tools/descriptions/descriptionhost.h"
#include "tools/draftingtools.h"

#include <QColor>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <type_traits>

class BatchAbort;
class GeoportalCommand;
class GmlMenuCommands;
class ExchangeCommands;
class ConfigOptions;
class CoordinatesTab;
class TAreasFrm;
class TInterpolatSetupFrm;
class TCloseLineFrm;
class TCoordsExportFrm;
class MainImportHost;
class QAbstractButton;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class TOvGrid;
struct TangoAreaSettings;
class ClosedAreaExchange;
class TValEdit;
class K1CodeList;
class TRtfHelpFrm;
class DesignFileCommands;
class FileHistory;
class UpdateCheck;
class TFindDialog;
class QModelIndex;
namespace platform {
class ProfileFile;
}

// The main window: a small palette beside the CAD window with the catalogue, the definitions,
// the options, the coordinates and the reference files on its tabs, the menus and toolbars that
// start the commands, and the element history. Its life runs from start-up (the configurations
// folder, the start-up keys of the settings file, the command line, the CAD link, the choice and
// load of a configuration) to shutdown (the start-up keys written back, a changed configuration
// offered for saving, the link released). A start-up stopped at any step shuts down cleanly.
class TVelmarFrm : public QMainWindow,
                   public DefinitionOptions,
                   public DefinitionsFileHost,
                   public ActivationHost,
                   public AttributeWindowHost,
                   public ExchangeHost
{
    Q_OBJECT
public:
    explicit TVelmarFrm(QWidget* parent = nullptr);
    ~TVelmarFrm() override;

    // The start-up; runs once, after the window is first shown.
    void FormShow();
    // The CAD kinds the program works with (MicroStation V7 and V8, the AutoCAD and IntelliCAD
    // families), set for the bridge before its first operation.
    static void AllowCadKinds();
    // "Koniec" and the window's close: the confirmation and the shutdown.
    bool FormCloseQuery();
    bool FormClose();
    // "Wybór konfiguracji...".
    void Zmianakonfiguracji1Click();
    // The chooser: the configuration picked, empty when none (or its file is gone).
    QString ChooseConfiguration();
    // Another configuration loaded once a changed one was offered for saving; false when the
    // user cancelled that. The CAD's libraries are checked only when asked.
    bool ChangeConfiguration(const QString& name, bool checkLibraries);

    ProgramState& program() { return m_program; }
    ConfigurationFiles& configurationFiles() { return m_configurationFiles; }
    DefinitionTable& definitionTable() override { return m_table; }
    Catalogue& catalogue() override { return m_catalogue; }
    CatalogueSearch& search() { return m_search; }
    ConfigOptions* options() { return m_options; }
    const QList<THistElm>* ElementHistory() const;
    bool shutDown() const { return m_shutDown; }
    // The run's temporary base name (no extension); the rule caches add their endings.
    const QString& TempBaseName() const override { return m_tempBaseName; }

    // The program's arguments (without the program itself); the process's by default.
    void setArguments(const QStringList& arguments) { m_arguments = arguments; }
    // The configuration chooser of the start-up and of the menu; the real one by default.
    using Chooser = std::function<QString(ProgramState&, const QString& loadedName)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }
    // The drawing engine the catalogue activates definitions with; the window's own otherwise.
    void setActivation(DefinitionActivation* activation);
    DrawingEngine& engine() { return m_engine; }
    // The GML commands of the menus, which the exchange provides; their items stay disabled
    // until they are set. Not owned.
    void setGmlCommands(GmlMenuCommands* commands);
    // "Eksport" / "GML".
    void MenuItemGMLClick();
    void GML1Click();
    // "Dodatki" / "Pobierz działki z Geoportalu", which the exchange provides; disabled until it
    // is set. Not owned.
    void setGeoportalCommand(GeoportalCommand* command);
    void PobierzdziakizGeoportalu1Click();
    // The EwMapa and TANGO exports and the layer conversion, which the exchange provides;
    // their items stay disabled until they are set. Not owned.
    void setExchangeCommands(ExchangeCommands* commands);
    void EwMapa1Click();
    void Tango1Click();
    void Konwersjawarstw1Click();

    // Activates a definition row through the catalogue's activation (setActivation).
    void ActivateDefinition(int row) override { m_activationRelay.ActivateDefinition(row); }
    // The K-1 code list of a K-1 configuration; null otherwise.
    const K1CodeList* k1Codes() const { return m_k1Codes.get(); }

    // A command the person starts with a menu item, a toolbar button or a command button of a
    // tab: it runs at the command boundary (commandboundary.cpp). The connection ends with
    // `receiver`, whose handler the command calls.
    void connectCommand(QAction* item, QObject* receiver, std::function<void()> command);
    void connectCommand(QAbstractButton* button, QObject* receiver, std::function<void()> command);
    // The same for a handler of the window or a command of its own.
    template <typename Sender, typename Command>
    void connectCommand(Sender* sender, Command command)
    {
        connectCommand(sender, this, ownCommand(std::move(command)));
    }
    // The same for a command that activates or draws, which also takes its turn (runInTurn
    // outside, the boundary inside): one given while another waits in the CAD runs after it.
    void connectCommandInTurn(QAction* item, QObject* receiver, std::function<void()> command);
    void connectCommandInTurn(QAbstractButton* button, QObject* receiver, std::function<void()> command);
    template <typename Sender, typename Command>
    void connectCommandInTurn(Sender* sender, Command command)
    {
        connectCommandInTurn(sender, this, ownCommand(std::move(command)));
    }
    // A handler of the window, or a command, as a command to run.
    template <typename Command>
    std::function<void()> ownCommand(Command command)
    {
        if constexpr (std::is_member_function_pointer_v<Command>)
            return [this, command] { (this->*command)(); };
        else
            return std::function<void()>(std::move(command));
    }

    // The coordinate tables of the tab "Współrzędne", its list and buttons, and the window
    // "Eksport współrzędnych".
    CoordinateTables& coordinateTables() { return m_coordinateTables; }
    CoordinatesTab& coordinatesTab() { return *m_coordinatesTab; }
    TCoordsExportFrm& coordsExportFrm() { return *m_coordsExportFrm; }

    // Messages while the palette may be topmost: both windows leave the band for the dialog and
    // return to it as "Zawsze na wierzchu" says. The button chosen (mrOk, mrYes, ...).
    int ShowMessageDlg(const QString& message, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0) override;
    // A number for a text drawn in the map, with the decimal separator the options choose.
    QString FormatNumber(int decimals, double value) const;

    // The attribute window ("Atrybuty"), made at start-up and kept until shutdown; without one
    // the elements get no attributes.
    void setAttributeWindow(std::unique_ptr<AttributeWindow> window);
    // Makes the exchange's commands (GML, EwMapa, TANGO, layer conversion, closed areas, the
    // Geoportal's parcels), the attribute window and the conduit labels, and sets them.
    void WireExchangeCommands();
    AttributeWindow* attributeWindow() const { return m_attributeWindow.get(); }
    // Shows the element a link names in the CAD, or says on the prompt line why not.
    void ZoomToLinkedObject(const QString& handle) override;

    // The options the drawing engine reads, as the controls stand.
    const ActivationOptions& activationOptions() override;
    // The options of the labels from the coordinate tables, as the controls stand.
    const LabelOptions& labelOptions();
    // The conduit labels of an attribute map, which the GML exchange composes.
    void setConduitLabeller(ConduitDescriptions::Labeller labeller);

    // A command of the person, in its turn: at once, or when the command running has ended
    // (commandturns.h).
    void runInTurn(std::function<void()> command) { m_turns.run(std::move(command)); }

    // Catalogue
    void CBe1Change();
    void CBe2Click();
    void LVe3Click();
    void ToolbarButton971Click();
    void MenuItemHistoriaClick(int position);
    void Pokadefinicj3Click();
    // "Importuj elementy" of the element list: the element activated in import mode.
    void Import1Click();
    // "Importuj elementy wg schematu...": an import schema replayed against the drawing.
    void Importujelementywgschematu1Click();
    MainImportHost& importHost() { return *m_importHost; }

    // "Definicje": the table locked or open for editing, its edits, the search of a column, a
    // row filled from the drawing and "Zapisz"; its pop-up's commands on the current row.
    bool TableLocked() const;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void FindDialog1Find();
    void ODGSelectCell();
    void ODGDblClick(const QModelIndex& index);
    void Wstawwiersz1Click();
    void Powielwiersz1Click();
    void Kasujwiersz1Click();
    void Wstawkolumn1Click();
    void Powielkolumn1Click();
    void Zmienazwkolumny1Click();
    void Usukolumn1Click();
    void Wykonaj1Click();
    void WywietlpomocK11Click();
    // The element list's pop-up, shaped by the selected element as it opens, and its commands.
    void PopupMenuObjPopup();
    void Krel1Click();
    void Zmieatrybutyelementu1Click();
    void Zmieatrybutytekstu1Click();
    void WywietlpomocK1Click();
    void Pokadefinicj1Click();
    void Pokadefinicj2Click();
    // "Podłącz" beside the cell library; "Otwórz lokalizację aktywnego pliku".
    void BitBtn1Click();
    void Wywietlfolderzawierajcyaktywnyrysunek1Click();
    // The element help window, made when it is first needed; shown when asked and not yet
    // visible.
    TRtfHelpFrm& elementHelp();
    void EnsureHelpWindow(bool show);
    // Menu "Pomoc": the program's help, the technical instruction, the update check and
    // "O programie...".
    void Pomoc2Click();
    void InstrukcjaK11Click();
    void CheckForUpdates();
    void Oprogramie1Click();

    // Options (the handlers of their controls)
    void CheckBoxAttribClick();
    void CheckBoxLockWindowClick();
    void CheckBoxAcSmartTextEnableClick();
    // MicroStation V8's text editor style follows the box.
    void CheckBoxSetPrefTextDialogClick();
    void CheckBoxAcUse3DpolyClick();
    void CheckBoxGroupClick();
    void CheckBoxAllowMultiFilesClick();
    void CheckBoxAttachFilesClick();
    void CheckBoxAFSpecClick();
    void BitBtnAddRefClick();
    void CheckBoxByLayerClick(QCheckBox* box, const QString& column);
    // False when the layers of the definitions would get conflicting values of the column.
    bool CheckLayerPropertyConflicts(const QString& column);
    // "Informacja o elemencie": the picked element's definition.
    void ElementInformation();
    // "Czołówki na zaznaczonych liniach": the length over each segment of the selected lines.
    void DrawMeasuresOnSelectedLines();
    void Szukanieelementuwgidentyfikatora1Click();
    void ButtonSetDefaultConfigsPathClick();
    // The folder button of the configurations folder's box.
    void DirectoryEditConfigsPathDialog();
    void ColorBtnListColorClick();
    void SpinEditFontSizeChange();
    void CheckBoxBoldClick();
    void MenuItemStayOnTopClick();
    void Opcje2Click();
    // Menus as they open
    void Plik1Click();
    // Items of "Narzędzia" that only some CADs have.
    void Narzdzia1Click();
    void Karty1Click();
    void Paskinarzdzi1Click();
    void MenuItemElmDefInfoClick();
    // "Dostosuj cechy symboli w bibliotece" (MicroStation V8 and later): the cells of the
    // attached library take the symbology of the definitions that place them.
    void MenuSymbolLibPropsSetClick();
    // "Generator ramek" (framegenerator.cpp).
    void Tolv1Click();
    // "Generator siatki krzyży" (gridgenerator.cpp).
    void Generatorsiatki1Click();
    // "Powierzchnie działek" (parcelareas.cpp); the window once it was made.
    void MenuItemAreasClick();
    TAreasFrm* areasFrm() const { return m_areasFrm; }
    // The buttons of "Pomocnik interpolacji ręcznej" (interpolation.cpp): the settings shown
    // before the tool, or the tool with the settings as they are; the settings window made on
    // first use of either and kept.
    void ToolbarButton9711Click();
    void ToolbarButton9712Click();
    TInterpolatSetupFrm& interpolation();
    // "Przetwarzanie mapy" / "Style linii" (linestylecommands.cpp): the line-style scale of the
    // selected elements by the bridge's VBA macro, by MicroStation's change tool, and the active
    // one. Cancel ends each.
    void Skalowanie1Click();
    void Ustawienieskali1Click();
    void Ustawienieskaliglobalnej1Click();
    // "Dostosuj mapę do wczytanej konfiguracji..." (mapprocessing.cpp): after its confirmations
    // the drawing's elements take the symbology of the definitions on their layers.
    void Zmianaskali1Click();
    void AdjustMapToConfiguration();
    // "Dodatki": every definition's layer made; a sheet with a sample of every line style of the
    // configuration from a clicked point; the distances and heights of a picked profile line;
    // a closed area exported to TANGO as a parcel (closedareatango.cpp).
    void Twrzwszystkiewarstwykonfiguracji1Click();
    void Krellistwszystkichstylwliniiwkonfiguracji1Click();
    void KreslTabelkeRzIOdlClick();
    void TEST1Click();
    // The closed areas the person makes in turn, each exported with the value asked for it,
    // until a reset, a command or an empty value ends it.
    void ExportClosedAreas(TangoAreaSettings& settings);
    // The settings window and the TANGO file of that command, which the exchange provides;
    // without it the command says it is not available. Not owned.
    void setClosedAreaExchange(ClosedAreaExchange* exchange) { m_closedAreas = exchange; }
    // The line styles of "styl linii" and then "styl użytkownika", each once, in table order.
    QStringList ConfigurationLineStyles() const;

    // After a switch of the design file: the file enters the menu of this session's files, the
    // reference files to attach to it are listed, and the CAD's libraries are checked again.
    void AddFileHistory(const QString& fileName);
    // The existing reference files other than the design itself (as the drawing engine attaches
    // them); an empty name is the CAD's active file.
    QStringList ListReferenceFiles(const QString& designFile);
    QStringList ListReferenceFiles(const QString& designFile, bool onlyExisting, bool includeDesign);
    void CheckCadLibraries();
    FileHistory& fileHistory() { return *m_fileHistory; }
    DesignFileCommands& designFiles() { return *m_designFiles; }
    // The configuration's prototype drawing, told why none when `showMessages`; empty when none
    // was found or chosen. Nothing is made.
    QString CreateDrawingFromSeed(bool showMessages) override;
    // The prototype found last; forgotten when a configuration with a definitions file loads.
    const QString& LastSeedFile() const { return m_lastSeedFile; }

    // The view settings: in the configuration or in the settings file.
    void SaveViewSettings(platform::ProfileFile& ini);
    void LoadViewSettings(const platform::ProfileFile& ini);
    // The lock-while-drawing switch the options leave for the drawing engine.
    bool lockWhileDrawing() const { return m_lockWhileDrawing; }

    // DefinitionOptions
    bool HideUndefinedDefs() const override;
    bool AutoFirstElm() const override;
    void SetAutoFirstElm(bool on) override;
    void SetDrawingTabVisible(bool visible) override;
    QString HistoryScheme() const override;
    QString LayerNameScheme() const override;
    bool LevelDelSpaces() const override;
    bool LevelDelDia() const override;
    bool AcLevelDelSpaces() const override;
    bool AcLevelDelDia() const override;
    // DefinitionsFileHost
    QString ConfigurationsFolder() const override { return m_program.ConfigsFolder; }
    QString ActiveConfigurationName() const override { return m_program.ConfigName; }
    QString ObjDefFileName() const override;
    void SetObjDefFileName(const QString& fileName) override;
    void ClearHistory() override;
    // ActivationHost
    void SetStatusText(const QString& text) override;
    void BeginCadInteraction(bool activateCad) override;
    void EndCadInteraction(bool focus) override;
    bool TechnicalInstructionOpen() const override;
    void ShowTechnicalInstruction(const QString& code) override;
    bool AskYesNo(const QString& question) override;
    QString ChooseText(const QStringList& values) override;
    QString CreateDrawingFromSeed() override;
    void EmbedLineStyles() override;
    bool CloseOutline(const platform::AutoValue& element) override;
    void RunUserCommand(const QString& command, int row) override;
    void ShowAttributes(const QString& spec, const QString& values) override;
    QString GetAttributeString() const override;
    void ClearAttributes() override;
    void EnableAttributeButtons(bool save, bool placeMore) override;
    void ShowAttributeWindow(bool topmost) override;
    // AttributeWindowHost
    DefinitionState& definitionState() override { return m_table.state(); }
    void ActivateSelectedDefinition() override;
    void PlaceMore() override;
    bool CheckPointBaseProgram() override;
    QString LoadPointBase(const QString& fileName, const PointCallback& point) override;
    int BaseModelVersion() const override;
    bool StayOnTop() const override;
    // ExchangeHost
    QWidget* dialogOwner() override { return this; }
    const DefinitionOptions& definitionOptions() override { return *this; }
    std::optional<ExchangeWindowOptions> exchangeOptions() override;
    QString LayerNameSchemeText() override;
    void SetLayerNameSchemeText(const QString& scheme) override;
    bool RulesCacheValid() const override;
    void SetRulesCacheValid(bool valid) override;
    double ImportedSymbolScale() const override;
    void ShowDrawingTab(bool visible) override;
    std::vector<const TGeoPntList*> TickedTablePoints() const override;
    const PointTables* TablePointLookup() const override;
    TGeoPntList PointsFromDrawing(const CmEntities* entities, const QString& codeColumn, bool useKod) override;

    QTabWidget* PageControl1;
    QWidget* TabSheetKreslenie;
    QWidget* TabSheetDefinicje;
    QWidget* TabSheetOpcje;
    QWidget* TabSheetWspolrzedne;
    QWidget* TabSheetPlikiOdn;
    QTabWidget* PageControlOpcje;
    QWidget* TabSheetKonfiguracja;
    QStatusBar* StatusBar2;

    // "Kreślenie"
    QLabel* LabelConfiguration;
    QComboBox* CBe1;
    QListWidget* CBe2;
    QListWidget* LVe3;
    // "Definicje": the definition table's own grid (made before the table, which is its model)
    TOvGrid* ODG;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QStatusBar* StatusBar1;
    QMenu* PopupMenuODG;
    TFindDialog* FindDialog1;
    QAction* Krel1;
    // "Konfiguracja" of "Opcje"
    QLineEdit* DirectoryEditConfigsPath;
    QPushButton* ButtonOpenConfigsPathFolder;
    QPushButton* ButtonSetDefaultConfigsPath;
    QLineEdit* EditHistoryScheme;
    QCheckBox* CheckBoxAutoHide;
    QCheckBox* CheckBoxLockWindow;
    QCheckBox* CheckBoxCloseQuery;
    QCheckBox* CheckBoxHideUndefinedDefs;
    QCheckBox* CheckBoxAcSmartTextEnable;
    QCheckBox* CheckBoxSetPrefTextDialog;
    QPushButton* ColorBtnListColor;
    QSpinBox* SpinEditFontSize;
    QCheckBox* CheckBoxBold;
    // "Współrzędne"
    TValEdit* ValEditDBSearchRadius;
    QCheckBox* CheckBoxUseModelHeight;
    // "Pliki odn."
    QPushButton* BitBtnAddRef;

    // Toolbars
    QToolBar* ToolbarFind;
    QComboBox* EditFind;
    QToolButton* ToolbarButton971;
    QToolBar* ToolbarFile;
    QToolBar* ToolbarEdit;
    QToolBar* ToolbarTools;
    QToolBar* ToolbarWorkCoords;
    QToolBar* ToolbarInterpolat;
    QToolBar* ToolbarLeaders;
    QToolButton* ToolbarButton9716 = nullptr;
    QToolButton* ToolbarButton9717 = nullptr;
    QCheckBox* CheckBoxLeaderActiveSymb = nullptr;

    // Menus and the items other code reads
    QMenu* MenuHist;
    QMenu* MenuFileHistory;
    QAction* MenuReturnToPrevDesign;
    QAction* MenuItemGML;
    QAction* GML1;
    QAction* PobierzdziakizGeoportalu1 = nullptr;
    QPointer<QAction> TangoExp; // gone without "Dodatki"
    QAction* MenuItemStayOnTop;
    QAction* MenuAutoHelpK1;
    QAction* MenuItemKreslenie;
    QAction* MenuItemDefinicje;
    QAction* MenuItemOpcje;
    QAction* MenuItemWspolrzedne;
    QAction* MenuItemPlikiOdn;
    QMenu* PopupMenuObj;
    QAction* MenuItemInfo;

signals:
    // The window closed after its shutdown.
    void closed();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Building the window, one piece per file of its behaviour.
    void createDrawingTab();
    void createDefinitionsTab();
    void createDefinitionsPopup();
    // A table edit done or refused: a refusal is told, moved rows refill the catalogue's lists.
    void tableEdited(const DefinitionTableEditor::Result& result, bool rows);
    // Tab "Definicje" shown with that row current.
    void showDefinitionRow(int row);
    // The selected element's cell, inherited along the selection path when its own is empty.
    QString selectedElementCell(const QString& column) const;
    void chooseSelectedElement();
    // The catalogue's gestures in their turn: a list entry chosen, and a command on the element
    // the pop-up was opened on; each finds its definition's entry again when it runs.
    void chooseInTurn(QListWidget* list, void (TVelmarFrm::*choose)());
    bool selectListRow(QListWidget* list, int row);
    void elementCommandInTurn(const std::function<void()>& command);
    void historyItemInTurn(const QString& key);
    void createOptionsTab();
    void createMenus();
    void createToolbars();
    // A command the person started, ended where it throws: told, and the drawing state put
    // back (commandboundary.cpp). False when it was ended so.
    bool runAtCommandBoundary(const std::function<void()>& command);
    // The drafting tools' menu items and the leader toolbar (draftingmenus.cpp).
    void runDrawingTool(const std::function<void()>& action);
    void addLeaderItem(QMenu* draw);
    void addDescriptionItems(QMenu* special);
    // specialtoolitems.cpp
    void connectSpecialTools();
    void addTextMoveButton();
    void addWallAndStairsItems(QMenu* special);
    void addSymbolRowItem(QMenu* special);
    void fillLeaderToolbar();
    void fillInterpolationToolbar();
    QString m_wallSpacingAnswer;
    // The free texts and symbols, placements, measures and heights (drawingitems.cpp).
    void runPlacement(const std::function<void()>& action);
    void placeSymbol(bool rotate);
    void addTextAndSymbolItems(QMenu* draw);
    void addMeasureItems(QMenu* draw);
    void addPlacementItems(QMenu* draw);
    void addHeightItems(QMenu* special);
    // "Szukanie elementu wg identyfikatora" (elementsearch.cpp).
    void addElementSearchItem(QMenu* tools);
    // The editing commands (editingmenus.cpp).
    void addEditingItems(QMenu* edit);
    void addMapProcessingItems(QMenu* processing);
    void fillEditToolbar();
    void runCadCommand(const QString& caption, const QString& keyin, const QString& command);
    void reportEditing(const QString& caption, int result);
    void connectOptionHandlers();
    void removeAddOnItems();
    void SetSymbolLibraryProperties(bool& continueWalk, const BatchAbort& batch);
    // A scale asked for, then sent after the key-in's words; nothing on Cancel.
    void sendScaleKeyin(const QString& caption, const QString& keyin);

    bool startUp();
    void abortStartup();
    void findConfigsFolder();
    void applyCommandLine();
    bool chooseAndLoad();
    void loadChosenConfiguration(bool checkLibraries = true);
    // The text-choice window as a picker of the prototype's name.
    QString pickPrototype(const QStringList& names);
    void afterConfigurationLoaded();
    QList<QObject*> startupControls() const;
    QList<QObject*> viewControls() const;

    // The catalogue's lists shown as the catalogue holds them.
    void showCategories();
    void showObjects();
    void showElements();
    void rebuildHistoryMenu();
    void applyListAppearance();
    // The window as large as the screen it is on allows, and wholly on it.
    void keepOnScreen();
    void setBand(bool onTop);
    QList<QWidget*> tabSheets() const;
    QList<QAction*> tabMenuItems() const;

    ProgramState m_program;
    DefinitionState m_state;
    DefinitionTable m_table;
    DefinitionActivation* m_activation = nullptr;
    // The catalogue activates through here, so that the engine can be replaced.
    class Activation : public DefinitionActivation
    {
    public:
        explicit Activation(TVelmarFrm& frm) : m_frm(frm) {}
        void ActivateDefinition(int row) override;

    private:
        TVelmarFrm& m_frm;
    } m_activationRelay{*this};
    ConfigOptions* m_options;
    Catalogue m_catalogue;
    CatalogueSearch m_search{m_catalogue};
    DefinitionsFiles m_definitionsFiles;
    ConfigurationFiles m_configurationFiles;
    CadLibraryCheck m_libraryCheck;
    std::unique_ptr<K1CodeList> m_k1Codes;
    ActivationOptions m_activationOptions;
    DrawingEngine m_engine{m_table, *this, m_activationOptions, *this};
    DraftingTools m_draftingTools{m_table, m_engine, [this](const QString& text) { SetStatusText(text); }};
    UserCommands m_userCommands{m_table, m_activationOptions, *this, m_draftingTools};
    CoordinateTables m_coordinateTables;
    LabelOptions m_labelOptions;
    PointLabels m_pointLabels{m_engine, m_table, m_labelOptions, *this, m_coordinateTables};
    // What the description commands ask of the window.
    class Descriptions : public DescriptionHost
    {
    public:
        explicit Descriptions(TVelmarFrm& frm) : m_frm(frm) {}
        ActivationHost& activationHost() override { return m_frm; }
        int IdentifyPickedElement(const QString& prompt) override;
        void SelectPath() override;
        const PointTables& pointTables() const override { return m_frm.m_coordinateTables; }
        const LabelOptions& labelOptions() override { return m_frm.labelOptions(); }
        int BaseModelVersion() const override { return m_frm.BaseModelVersion(); }
        void FocusMainWindow() override;
        QWidget* dialogOwner() override { return &m_frm; }

    private:
        TVelmarFrm& m_frm;
    } m_descriptionHost{*this};
    CoordinatesTab* m_coordinatesTab = nullptr; // a child of the window
    TCloseLineFrm* m_closeLineFrm = nullptr;       // a child of the window
    TCoordsExportFrm* m_coordsExportFrm = nullptr; // a child of the window
    TAreasFrm* m_areasFrm = nullptr;               // a child window, made on first use
    TInterpolatSetupFrm* m_interpolation = nullptr; // a child window, made on first use
    DrawAsCommands m_drawAs{m_catalogue, m_activationRelay, *this, m_draftingTools};
    DefinitionTableEditor m_tableEditor{m_catalogue};
    TRtfHelpFrm* m_elementHelp = nullptr; // a child window, made on first use
    FileHistory* m_fileHistory = nullptr;       // a child of the window
    DesignFileCommands* m_designFiles = nullptr; // a child of the window
    UpdateCheck* m_updateCheck = nullptr;        // a child of the window, made on first use
    QString m_lastSeedFile;
    std::unique_ptr<MainImportHost> m_importHost;
    bool m_historyExists = false;
    GmlMenuCommands* m_gmlCommands = nullptr;
    GeoportalCommand* m_geoportal = nullptr;
    ClosedAreaExchange* m_closedAreas = nullptr;
    ExchangeCommands* m_exchangeCommands = nullptr;
    QStringList m_arguments;
    Chooser m_chooser;
    QString m_tempBaseName;
    QColor m_listColor;
    QString m_referenceFilter;
    bool m_lockWhileDrawing = false;
    bool m_started = false;
    bool m_shutDown = false;
    bool m_showingLists = false;
    // "Kreślenie" hidden while the catalogue is walked or an import works, and the page that
    // was current before.
    int m_drawingTabHidings = 0;
    QPointer<QWidget> m_pageBeforeHiding;
    // Last, so that it goes first: it holds on to the window as its host.
    std::unique_ptr<AttributeWindow> m_attributeWindow;
    // The exchange commands the window made (WireExchangeCommands); let go of first.
    // Shared only so that its type stays out of this header.
    struct ExchangeWiring;
    std::shared_ptr<ExchangeWiring> m_exchangeWiring;
    int m_objectRowBeforePress = -1; // the object list's row as a mouse press found it
    CommandTurns m_turns;
};
