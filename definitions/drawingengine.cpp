// Activation of a definition: the order of its steps for every activation mode.

#include "definitions/drawingengine.h"

#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/input/commandcontrol.h"
#include "cadbridge/placement/elementclass.h"
#include "cadbridge/selection/selectionsets.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/symbology/weighttables.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "definitions/activationhost.h"
#include "definitions/activationoptions.h"
#include "definitions/definitiontable.h"
#include "definitions/elementimport.h"
#include "definitions/definitionstate.h"
#include "definitions/layernaming.h"
#include "platform/automationerror.h"

bool IsSymbolType(const QString& type)
{
    return type == u"SYMBOL" || type == u"SYMBOL1";
}

bool IsTextType(const QString& type)
{
    return type == u"TEXT" || type == u"TEXT1";
}

// ActiveColorIndex is a reference bound through m_state, so m_state has to stay declared before it
// in the class.
DrawingEngine::DrawingEngine(DefinitionTable& table, const DefinitionOptions& definitionOptions,
                             const ActivationOptions& options, ActivationHost& host)
    : m_table(table)
    , m_state(table.state())
    , ActiveColorIndex(m_state.ActiveColor)
    , m_definitionOptions(definitionOptions)
    , m_options(options)
    , m_host(host)
{
}

// Defined here because the unique_ptr member needs the complete ElementImport, which the header
// only forward-declares.
DrawingEngine::~DrawingEngine() = default;

void DrawingEngine::SetElementImportHost(ElementImportHost* importHost)
{
    m_importHost = importHost;
    // An existing import still refers to the previous host; dropping it makes the next mode 5
    // build one for the new host, with the dialog's choices starting afresh.
    m_import.reset();
}

QString DrawingEngine::cell(const QString& name) const
{
    return m_table.ActiveCell(name);
}

// The order matters: resolve the row, connect, switch the design file, set the symbology, then
// place or change elements. The mode is copied at the start, so the later steps all follow the
// same one.
void DrawingEngine::ActivateDefinition(int row)
{
    if (row > DefinitionRows::Root)
        m_table.BuildActiveDefinition(row);
    const int mode = m_state.ActivationMode;
    // Mode 4 ends with the working row resolved, before any contact with the CAD.
    if (mode == 4)
        return;

    // The mode goes back to 0 on every way out, also when no CAD answers.
    struct ModeReset
    {
        DefinitionState& state;
        ~ModeReset()
        {
            // Mode 6 survives the exit, so a caller drawing at given points need not set it again
            // for each one.
            if (state.ActivationMode != 6)
                state.ActivationMode = 0;
        }
    } modeReset{m_state};

    const QString type = cell(QStringLiteral("typ")).toUpper();
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!vkConnected)
        return;
    // Mode 3 leaves a running CAD command alone.
    if (mode != 3)
        vkCancelCommand(false);
    // The file is switched before the symbology, so that layer, colour and the rest are set in the
    // drawing that is then current.
    if (type != u"USERONLY" && m_options.allowMultiFiles)
        switchDesignFile();

    if (mode == 0 && m_options.autoHelpK1 && m_host.TechnicalInstructionOpen())
        m_host.ShowTechnicalInstruction(
            m_table.RawCell(QStringLiteral("kod"), DefinitionRows::Active));

    const QString cmd1 = cell(QStringLiteral("komenda użytkownika"));
    if (type != u"USERONLY") {
        setFactors();
        if (m_options.setLayer)
            setLevel();
        setClass();
        // An empty colour or weight cell leaves the CAD's current setting; the layer and line
        // style steps are called whatever their cells hold.
        if (m_options.setColor && !cell(QStringLiteral("kolor")).isEmpty())
            ApplyColor(cell(QStringLiteral("kolor")));
        if (m_options.setWeight && !cell(QStringLiteral("nr grubości linii")).isEmpty())
            setWeight();
        if (m_options.setLineStyle)
            setLineStyle(cmd1);
        setLineStyleScales();
    }
    // Outside the block above, so the fill step also runs for "USERONLY".
    setFill(type);

    Placement placement;
    // Cleared first, so a definition without a symbol name cannot place the symbol of the previous
    // activation.
    m_state.ActiveSymbolName.clear();
    if (IsSymbolType(type)) {
        // With ByDefinition only "SYMBOL" repeats and "SYMBOL1" is placed once; with Always both
        // repeat.
        placement.multi = (type == u"SYMBOL" &&
                           m_options.multiSymbol == ActivationOptions::Multi::ByDefinition) ||
                          m_options.multiSymbol == ActivationOptions::Multi::Always;
        if (!cell(QStringLiteral("nazwa symbolu")).isEmpty())
            m_state.ActiveSymbolName = cell(QStringLiteral("nazwa symbolu"));
    }
    if (IsTextType(type) || type == u"USER")
        setTextSettings(type, mode, placement);

    // Modes 3 and 6 need no picking by the user, so the CAD window is not brought forward for
    // them.
    if (mode != 3 && mode != 6) {
        if (vkLockWhileDrawing)
            m_host.BeginCadInteraction(false);
        vkActivateCadWindow();
    }
    QString gmlTarget;
    if (mode == 0 || mode == 6)
        gmlTarget = placeDefinition(row, mode, cmd1, placement);
    if (mode == 1 || mode == 2)
        changePickedElements(mode);
    if (mode == 5 && m_importHost) {
        if (!m_import)
            m_import =
                std::make_unique<ElementImport>(m_table, m_definitionOptions, m_host, *m_importHost);
        m_import->ImportPickedElements();
    }
    if (mode != 3 && vkLockWhileDrawing)
        afterPlacement(mode, type, cmd1, gmlTarget);
}

// Prepares the working row by hand and then activates it in mode 3. Passing the working row itself
// matters: ActivateDefinition does not rebuild it, so the cells edited here stay in force.
void DrawingEngine::DrawDefinitionPlain(int row)
{
    const int savedMode = m_state.ActivationMode;
    const DefinitionState::Point savedPoint = m_state.PlacementPoint;
    const int savedDepth = m_state.SelectionDepth;
    m_table.BuildActiveDefinition(row);
    // The depth is put back at once, so that building the row leaves the caller's place in the
    // selection path as it was.
    m_state.SelectionDepth = savedDepth;
    m_table.SetCell(QStringLiteral("inne atrybuty"), DefinitionRows::Active, QString());
    const QString command =
        m_table.RawCell(QStringLiteral("komenda użytkownika"), DefinitionRows::Active);
    // The test also matches "$CADMLINET", so a top-line multi-line is reduced to the middle-line
    // "$CADMLINE"; a command with neither becomes empty.
    m_table.SetCell(QStringLiteral("komenda użytkownika"), DefinitionRows::Active,
                    command.contains(QLatin1String("$CADMLINE")) ? QStringLiteral("$CADMLINE")
                                                                  : QString());
    m_state.ActivationMode = 3;
    ActivateDefinition(DefinitionRows::Active);
    // Needed because ActivateDefinition sets mode 3 back to 0 when it returns.
    m_state.ActivationMode = savedMode;
    m_state.PlacementPoint = savedPoint;
}

// MicroStation's class of the elements placed next.
void DrawingEngine::setClass()
{
    if (!vkIsMicroStation())
        return;
    const QString elementClass = cell(QStringLiteral("Klasa obiektu"));
    // The option wins over the cell: with it on, even a "C" definition is drawn as primary.
    // Without it, a cell other than "P" or "C" leaves the class as it is.
    if (m_options.setClassPrimary || elementClass == u"P")
        vkSetPrimaryClass();
    else if (elementClass == u"C")
        vkSetConstructionClass();
}

// MicroStation's own change tool applies the active settings to what the user picks; on the
// AutoCAD family the program changes the selected entities itself.
void DrawingEngine::changePickedElements(int mode)
{
    if (vkIsAcadFamily()) {
        changePickedEntities(mode);
        return;
    }
    if (!vkIsMicroStation())
        return;
    vkSendCommandEx(mode == 1 ? QStringLiteral("nocommand;CHANGE ICON")
                              : QStringLiteral("nocommand;mdl load calculat;calculat "
                                               "tcb->msToolSettings.changeText.just=0|tcb->"
                                               "msToolSettings.changeText.just;modify text"),
                    true);
}

void DrawingEngine::changePickedEntities(int mode)
{
    // The entities are changed through their automation properties, so without OLE nothing is
    // done.
    if ((vkCadKind != CadKind::Acad && vkCadKind != CadKind::Icad) || !vkUseOle)
        return;
    const platform::AutoValue selection = vkGetSelectedEntities();
    // A result that is no array means there are no entities to change.
    if (!selection.isArray())
        return;
    // Each change on its own: an entity that refuses one keeps the others.
    auto guarded = [](auto&& change) {
        try {
            change();
        } catch (const platform::AutomationError&) {
        }
    };
    for (const platform::AutoValue& entity : selection.toArray()) {
        if (mode == 1) {
            guarded([&] {
                entity.put(QStringLiteral("Layer"), MakeLayerName(m_table, m_definitionOptions));
            });
            guarded([&] {
                // Style "0" becomes "CONTINUOUS", and a slash in a name becomes a space: "A/B" is
                // written as "A B". The replacement works on a local copy, so ActiveLineStyle
                // keeps its slash.
                QString lineType = m_state.ActiveLineStyle == u"0" ? QStringLiteral("CONTINUOUS")
                                                                    : m_state.ActiveLineStyle;
                entity.put(QStringLiteral("Linetype"), lineType.replace(u'/', u' '));
            });
            guarded([&] {
                entity.put(QStringLiteral("Lineweight"),
                           vkLineWeightFromUstnWeight(m_state.ActiveWeight));
            });
            guarded([&] { m_state.ActiveColor = vkGetEntityColor(entity); });
        } else {
            // Mode 2 changes the text height alone; an entity without that property raises an
            // error that is swallowed, and the loop goes on.
            guarded([&] { entity.put(QStringLiteral("Height"), m_state.ActiveTextHeight); });
        }
        // Guarded separately, so the entity is refreshed even when one of the changes above was
        // refused.
        guarded([&] { entity.call(QStringLiteral("Update")); });
    }
}
