#pragma once

#include "cadhost/basic/basicinterpreter.h"
#include "cadhost/documents.h"
#include "cadhost/ustn/activesettings.h"
#include "cadhost/ustn/celllibrary.h"
#include "cadhost/ustn/designmodel.h"
#include "cadhost/ustn/tools.h"

#include "platform/autovalue.h"
#include "platform/registration.h"

#include <QStringList>
#include <QHash>
#include <QObject>

#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace cadhost {
class UserInput;
class UstnWindow;
} // namespace cadhost

namespace cadhost::ustn {

class ApplicationObject;
class SelectBy;

// Input types of the input queue (GetInput's filter and a message's InputType).
enum class InputType { Command = 1, Reset = 2, DataPoint = 3, Keyin = 4, Any = 5 };

struct CadInput
{
    InputType type = InputType::Reset;
    Point3 point;
    int view = 1;
    QString keyin;
    int qualifiers = 0; // keys held at a data point: 4 Shift, 8 Ctrl
};

// Who the CAD says it is. Plain data: a test changes the field it needs.
struct UstnIdentity
{
    QString version;
    QString caption; // the window title begins with it
    QString fullName;
    double uorsPerMasterUnit = 1000.0;
    // Automation (the ProgIDs of the object model); a V7 has none: key-ins over DDE and
    // BASIC macros only.
    bool automation = true;
    int productNumber = 0; // what a macro reads from MbeSession; 100 is the restricted product

    // The CONNECT edition (version 10), which runs no BASIC; a V8 or XM (below 10), with
    // automation without the CONNECT members and with BASIC macros; a V7 without automation.
    static UstnIdentity connect(const QString& version = QStringLiteral("10.00.00.25"));
    static UstnIdentity v8(const QString& version = QStringLiteral("08.11.09.578"));
    static UstnIdentity v7(const QString& version = QStringLiteral("07.01.05.03"));

    int majorVersion() const;
    bool isConnect() const { return majorVersion() >= 10; }
    bool isV7() const { return majorVersion() < 8; }
};

// The CAD in its MicroStation CONNECT personality over the shared drawing database: one
// active design file with its references, the active settings, the commands with their
// data points and resets, the key-in interpreter, and the automation object model that it
// registers as "MicroStationDGN.Application", with the classes "MicroStationDGN.
// ElementScanCriteria" and "MicroStationDGN.CopyContext", the DDE service "Ustn"/"keyin" and
// its drawing window of class "MstnTop", for as long as the host lives. Everything runs on the
// caller's thread and is done when the call returns. A placement command left waiting by a
// call gets the person's input on the next turn of the event loop (serveUser), unless the
// program drives it through the input queue first, as it does when it waits for the placed
// element. One untitled design file is open at the start.
//
//     UstnHost cad;                         // or UstnHost cad(UstnIdentity::v8())
//     cad.setUserInput(&scriptedUser);      // tests; the drawing window otherwise
//     ... ActiveObjects::instance().getActiveObject("MicroStationDGN.Application") ...
class UstnHost : public QObject
{
    Q_OBJECT
public:
    explicit UstnHost(UstnIdentity identity = UstnIdentity::connect(), QObject* parent = nullptr);
    ~UstnHost() override;

    const UstnIdentity& identity() const { return m_identity; }
    UstnWindow& window() const { return *m_window; }
    // Who answers: the drawing window unless another input is given (nullptr puts the window
    // back).
    void setUserInput(UserInput* input);
    UserInput& userInput() const { return *m_input; }

    const std::shared_ptr<ApplicationObject>& application() const { return m_application; }
    QString windowTitle() const;

    // --- design files (ustnfiles.cpp)
    Documents& documents() { return m_documents; }
    bool hasDesignFile() const { return m_documents.active() != nullptr; }
    Drawing* activeDrawing() const { return m_documents.active(); }
    // Raises AutomationError (Failed) when no design file is open.
    Drawing& drawing() const;
    const std::shared_ptr<DesignModel>& activeModel() const { return m_active; }
    // A new design file with the standard levels and line styles; written at once when named.
    Drawing& newDesignFile(const QString& fileName = QString());
    // Opens a design file (its DXF content) in place of the active one, which is saved first
    // when it has a name. keepView keeps the view where it was ("xd=").
    bool openDesignFile(const QString& fileName, bool keepView, QString* message = nullptr);
    bool saveDesignFile(QString* message = nullptr);
    void closeDesignFile();
    // Files opened for the program, beside the active one, until closed.
    std::shared_ptr<DesignModel> openForProgram(const QString& fileName, QString* message);
    void closeForProgram(const DesignModel* model);
    std::shared_ptr<DesignModel> attachReference(const QString& fileName,
                                                 const QString& logicalName, QString* message);
    std::shared_ptr<DesignModel> modelOfRefValue(quint64 value) const;

    // --- references and their dialog (ustnreferences.cpp)
    // The reference a key-in names: by its logical name, its file name, or that name without
    // its extension, in any case; null when none.
    std::shared_ptr<DesignModel> referenceNamed(const QString& name) const;
    // The reference chosen in the References dialog (the one attached or named last); null
    // while the dialog is closed.
    std::shared_ptr<DesignModel> chosenReference() const;
    bool referenceDialogOpen() const { return m_referenceDialogOpen; }
    // A reference is moved, scaled or clipped; the design file keeps it.
    void placeReference(const std::shared_ptr<DesignModel>& reference,
                        const ReferencePlacement& placement);
    // Copies the reference's elements as it shows them into the active model, as one undo
    // step, and detaches it; the number of elements copied.
    int mergeReference(const std::shared_ptr<DesignModel>& reference);

    // --- active settings (ustnsettings.cpp)
    ActiveSettings& settings() { return m_settings; }
    QString activeLevel() const;
    // By name, or by number when no level has that name; false when there is none.
    bool setActiveLevel(const QString& nameOrNumber);
    // The name of the level a name or number means; empty when there is none. A V7 design
    // file always has its 63 numbered levels: one not yet in its table is added.
    QString levelNamed(const QString& nameOrNumber);
    // The view attribute "Constructions" of the views 1 to 8: on in a new session.
    bool viewDisplaysConstructions(int view) const { return m_constructionsShown.at(std::size_t(view - 1)); }
    void setViewDisplaysConstructions(int view, bool shown) { m_constructionsShown.at(std::size_t(view - 1)) = shown; }
    bool createLevel(const QString& name);
    int activeColor() const;
    void setActiveColor(int color);
    int activeWeight() const;
    void setActiveWeight(int weight);
    QString activeLineStyle() const;
    bool setActiveLineStyle(const QString& nameOrNumber);
    bool setActiveFont(int font);
    // A new element's symbology from the active settings (and, for texts, the text settings).
    void applyActiveSettings(Entity& entity) const;
    Handle addElement(Entity entity); // into the active model

    // --- key-ins (ustnkeyins.cpp)
    // One key-in text as it reaches the CAD (";"-chained, "@file" tails): recorded in the
    // transcript, then run. Unknown key-ins leave a status message.
    void keyin(const QString& text);
    struct MacroFile
    {
        QString path;
        QString text; // the file as it was when "MACRO" named it
        bool ran = false; // to its end
        int errorLine = 0;
        QString error;
    };
    // The BASIC files "MACRO" ran (CONNECT runs none and says so), in order.
    const std::vector<MacroFile>& macros() const { return m_macros; }
    // Runs a BASIC macro file; an error stops it and is shown with its line.
    void runMacroFile(const QString& fileName);
    void setMacroLimits(const basic::MacroLimits& limits) { m_macroLimits = limits; }
    // What the text editor of the dialog text placements holds ("TEXTEDITOR PLAYCOMMAND
    // INSERT_TEXT").
    QString textEditor() const { return m_textEditor; }
    void setTextEditor(const QString& text) { m_textEditor = text; }

    // "LINESTYLE IMPORT TODGN <file>" (linestyleimport.cpp); false for other key-ins and on a V7,
    // which has no such command.
    bool runLineStyleKeyin(const QString& keyin);

    // --- MDL applications (ustnapplications.cpp)
    bool isApplicationLoaded(const QString& name) const;

    // --- commands and input (ustninput.cpp)
    Tool& activeTool() { return *m_tool; }
    // The command running until now is interrupted (Esc cancels it instead).
    void startTool(std::unique_ptr<Tool> tool);
    void startDefaultCommand();
    void dataPoint(Point3 point, int view = 1);
    void resetInput();
    void textInput(const QString& text);
    // The person's next input of an accepted type (data point, reset, key-in); other key-ins
    // the person types are run on the way. Esc, a closed window or no person give a reset.
    CadInput getInput(const std::vector<InputType>& accepted);
    std::optional<CadInput> lastInput() const { return m_lastInput; }
    void sendLastInput();
    // The person's turn: while a command other than the selection waits, its prompts go to
    // the person; a reset with nothing under way, Esc or "null" ends the turn.
    void serveUser();
    // For commands that need a text from the person; nothing when cancelled.
    std::optional<QString> askText(const QString& prompt, const QString& preset);
    void showCommand(const QString& text);
    void showPrompt(const QString& text);
    void showStatus(const QString& text);
    // The message field's error: what the CAD refuses of a key-in, a macro or a file.
    void showError(const QString& text);
    // A macro's message box (OK only): the person reads it and confirms. Its beep likewise.
    void messageBox(const QString& text, const QString& title);
    void beep();
    int beeps() const { return m_beeps; }
    QString commandText() const { return m_command; }
    QString promptText() const { return m_prompt; }
    QString statusText() const { return m_status; }

    // --- selection and locate (ustnselection.cpp)
    struct ElementRef
    {
        std::shared_ptr<DesignModel> model;
        Handle handle = 0;
        friend bool operator==(const ElementRef& a, const ElementRef& b)
        {
            return a.model == b.model && a.handle == b.handle;
        }
    };
    // The element under a data point: the active model first, then the references.
    std::optional<ElementRef> locate(Point3 point) const;
    // An element a macro identified for the running tool (MbeLocateElement): the tool works
    // on it as on a selection until the default command ends it.
    void identify(const ElementRef& element);
    // The element a command located last for the person (a modify tool's identifying point):
    // what a macro reads as the locate's element after it passed the point on. Taken once.
    void noteToolLocate(const ElementRef& element) { m_toolLocated = element; }
    std::optional<ElementRef> takeToolLocate() { return std::exchange(m_toolLocated, std::nullopt); }
    double locateTolerance() const;
    std::vector<ElementRef> selection() const; // without elements erased meanwhile
    void select(const ElementRef& element);
    void unselect(const ElementRef& element);
    void clearSelection() { m_selection.clear(); }
    // The fence the place fence tool left: its two corners' box in the active model.
    const std::optional<BoundingBox>& fence() const { return m_fence; }
    void setFence(std::optional<BoundingBox> fence) { m_fence = std::move(fence); }

    // --- C expressions, configuration variables, cell library (ustnvalues.cpp)
    // Raise AutomationError (BadArgument) for an expression the CAD does not know.
    platform::AutoValue cExpressionValue(const QString& expression,
                                         const QString& application) const;
    void setCExpressionValue(const QString& expression, const platform::AutoValue& value,
                             const QString& application);
    std::optional<QString> configurationVariable(const QString& name, bool expand) const;
    void setConfigurationVariable(const QString& name, const QString& value);
    CellLibrary& cellLibrary() { return m_cells; }
    bool attachCellLibrary(const QString& fileName, QString* message = nullptr);
    // Removes the shared cell definitions no element uses.
    int deleteUnusedSharedCells();

    // --- models (ustnmodels.cpp)
    // "model active": a cell of the attached cell library becomes the model the selection and
    // the change commands work in, "Default" the design file's own model again; false when
    // there is no model of that name. Another design file or library brings "Default" back.
    bool activateModel(const QString& name);
    QString activeModelName() const;
    // The cell's model while one is active, else null.
    std::shared_ptr<DesignModel> cellModel() const;
    // The model "CHOOSE ALL" and the change commands work in: the cell's or the design file's.
    std::shared_ptr<DesignModel> workingModel() const;
    // Its elements on levels that are shown and not locked, in file order.
    std::vector<Handle> workingElements() const;
    void chooseAll();
    std::optional<ElementRef> locateInWorkingModel(Point3 point) const;
    // The elements take the active colour, weight, level or line style; a cell library's file
    // is written at once. Reference elements stay as they are.
    void changeElements(const std::vector<ElementRef>& elements, ElementChange what);
    void changeLineStyleScale(const std::vector<ElementRef>& elements, double scale);

signals:
    void activeModelChanged();

private:
    void runKeyins(const QString& text, int depth);
    bool runOneKeyin(const QString& keyin);
    bool runApplicationKeyin(const QString& keyin);
    bool runReferenceKeyin(const QString& keyin);
    void setActiveModel(Drawing* drawing);
    void prepareDesignFile(Drawing& drawing);
    void restoreReferences();
    void storeReferences();
    void updateWindowTitle();
    void registerSeam();
    void saveCellLibrary();
    void scheduleUserTurn();
    void afterToolCall();
    void cancelCommand(); // Esc: what is under way is dropped
    bool askPerson(const QString& prompt, std::optional<Point3> base, CadInput& input);
    static QString cExpressionKey(const QString& expression, const QString& application);

    UstnIdentity m_identity;
    Documents m_documents;
    std::shared_ptr<DesignModel> m_active;
    std::vector<std::shared_ptr<DesignModel>> m_programModels;
    bool m_referenceDialogOpen = false;
    std::weak_ptr<DesignModel> m_chosenReference;
    bool m_referenceScaleByFactor = false; // the reference scale tool's setting
    quint64 m_nextRefValue = 0x7100;
    ActiveSettings m_settings;
    std::array<bool, 8> m_constructionsShown{true, true, true, true, true, true, true, true};
    std::unique_ptr<Tool> m_tool;
    std::optional<CadInput> m_lastInput;
    QString m_command;
    QString m_prompt;
    QString m_status;
    int m_beeps = 0;
    std::vector<ElementRef> m_selection;
    std::optional<BoundingBox> m_fence;
    std::optional<ElementRef> m_located;
    std::optional<ElementRef> m_toolLocated;
    std::unique_ptr<SelectBy> m_selectBy; // while "selectby" is loaded
    QHash<QString, platform::AutoValue> m_cExpressions;
    QHash<QString, QString> m_configuration;
    CellLibrary m_cells;
    std::shared_ptr<DesignModel> m_cellModel;
    std::vector<MacroFile> m_macros;
    basic::MacroLimits m_macroLimits;
    int m_macroDepth = 0;
    std::optional<int> m_heavyWeight;
    QString m_textEditor;
    QStringList m_loadedApplications; // MDL applications by upper-case name
    std::unique_ptr<UstnWindow> m_window;
    UserInput* m_input = nullptr;
    bool m_asking = false;
    bool m_turnScheduled = false;
    std::shared_ptr<ApplicationObject> m_application;
    std::vector<platform::Registration> m_registrations;
};

} // namespace cadhost::ustn

namespace cadhost {
using ustn::UstnHost;
using ustn::UstnIdentity;
} // namespace cadhost
