/*
 * Holds the bridge's shared globals, which other units read and change directly, and the one
 * function that gives them their starting values. vkResetBridgeState runs during static
 * initialisation, through the constant at the end, and again when BridgeUnits is destroyed. It
 * also reaches state defined elsewhere, such as the last pick. What BridgeUnits' constructor sets
 * up, the allowed kinds and the window, is lost in a reset and does not come back by itself.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"

#include "cadbridge/entities/grouping.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/windows/vkfrm.h"
#include "platform/dde.h"

// The definitions carry no initialisers: plain numbers and flags start at zero, and a default such
// as true or -1 comes only from vkResetBridgeState. A new global therefore needs a line there as
// well.
int vkCadKind;
int vkCadSubVersion;
float vkCadVersion;
QString vkCadName;

bool vkLinkOpen;
bool vkConnected;
bool vkShowNotRunning;
bool vkDetecting;
bool vkLinkFromServer;
int vkDdeServiceIndex;
QString vkCancelPrefix;
QString vkLastDrawingName;
QString vkCadProgId;

bool vkUseOle;
bool vkUseVbaMacro;
bool vkPreferVbaMacro;
int vkGetComObjMode;
bool vkUseAutoSettings;
bool vkAutoDetectPlatform;
std::array<int, 8> vkPlatform;
bool vklock;
bool icadUseDXF;
bool icadTestRasterObjBug;
bool icadOnlyTFW;
QString vkIcadClassString;
bool vkDcadEx17DisableMacros;

QString vkVbaProject;
bool vkIcadSendCommand;
bool vkIcadPointObjects;
bool vkDcadOldObjectModel;
int vkIndexBase;
QString vkAngleBaseText;
bool vkRestrictedProduct;
bool vkUstnV8;

bool vkBatchMode;
bool vkUstnTermsReadBack;
QString vkLinetypeFile;
double vkActiveAngle;
int vkAngleMode;
int vkAngleFormat;
bool vkCollecting;
std::vector<platform::AutoValue> vkEntityGroup;
GroupRange vkGroupRange;
bool vkGroupAsBlock;
QString vkPlacedHandle;
QString vkBlockFolder;
QString vkCellLibrary;
int vkActiveStyleTest;
double vkTextStyleHeight;
QString vkAllowedKinds;
CadSwitchOverrides vkCadSwitchOverrides;

bool vkLockWhileDrawing;
bool vkLeaderTextSymbology;
bool vkUse3DPoly;
bool vkSmartText;
QString vkPendingAttributes;
std::vector<UndoMarkKind> vkUndoMarks;

bool vkLispGetPointLoaded;
bool vkLispPickLoaded;
bool vkLispGetRectLoaded;

// bridgestate.h only forward-declares the two owned classes. Deleting through unique_ptr needs
// their full definitions, so the window and DDE headers must stay included here.
std::unique_ptr<TvkFrm> vkFrm;
std::unique_ptr<platform::DdeClientConversation> vkDDEClientConv;
platform::AutoValue vkApp;
platform::AutoValue vkDocument;
platform::AutoValue vkUtility;
platform::AutoValue vkModelSpace;
platform::AutoValue vkActiveView;
platform::AutoValue vkAppIntf;
platform::AutoValue vkServerApp;

void vkClearDrawingLispFlags()
{
    vkLispGetPointLoaded = false;
    vkLispPickLoaded = false;
    vkLispGetRectLoaded = false;
}

// The one list of initial values.
void vkResetBridgeState()
{
    vkCadKind = 0;
    vkCadSubVersion = 0;
    vkCadVersion = 0.0f;
    vkCadName.clear();
    vkResetLastPick();

    vkLinkOpen = false;
    vkConnected = false;
    vkShowNotRunning = true;
    vkDetecting = false;
    vkLinkFromServer = false;
    vkDdeServiceIndex = 0;
    // In AutoLISP, (command) without arguments cancels a command still running; the CR enters it.
    vkCancelPrefix = QStringLiteral("(command)\r");
    vkLastDrawingName.clear();
    vkCadProgId.clear();

    vkUseOle = true;
    vkUseVbaMacro = true;
    vkPreferVbaMacro = true;
    vkGetComObjMode = 1;
    vkUseAutoSettings = true;
    vkAutoDetectPlatform = true;
    // Codes from CadKind, first choice at index 0: MicroStation V8 (2), then MicroStation 7 (1),
    // AutoCAD (12) and so on.
    vkPlatform = {2, 1, 12, 11, 21, 41, 31, 60};
    vklock = false;
    icadUseDXF = true;
    icadTestRasterObjBug = true;
    icadOnlyTFW = false;
    vkIcadClassString = QStringLiteral("ICAD.Application");
    vkDcadEx17DisableMacros = true;

    vkVbaProject.clear();
    vkIcadSendCommand = false;
    vkIcadPointObjects = true;
    vkDcadOldObjectModel = false;
    vkIndexBase = 1;
    vkAngleBaseText = QStringLiteral("0");
    vkRestrictedProduct = false;
    vkUstnV8 = false;

    vkBatchMode = false;
    vkUstnTermsReadBack = true;
    vkLinetypeFile.clear();
    vkActiveAngle = 0.0;
    vkAngleMode = -1;
    vkAngleFormat = -1;
    vkCollecting = false;
    vkEntityGroup.clear();
    vkGroupRange = {};
    vkGroupAsBlock = false;
    vkGroupFills = false;
    vkPlacedHandle.clear();
    vkBlockFolder.clear();
    vkCellLibrary.clear();
    // -1 has to differ from 0, which is already the answer "no"; likewise -1.0 below, as 0 is a
    // valid text height.
    vkActiveStyleTest = -1;
    vkTextStyleHeight = -1.0;
    // While this is empty vkIsCadKindAllowed refuses every kind, until vkSetAllowedCadKinds fills
    // it again.
    vkAllowedKinds.clear();
    vkCadSwitchOverrides = {};

    vkLockWhileDrawing = false;
    vkLeaderTextSymbology = false;
    vkUse3DPoly = false;
    vkSmartText = false;
    vkPendingAttributes.clear();
    vkUndoMarks.clear();
    vkClearDrawingLispFlags();

    vkFrm.reset();
    vkDDEClientConv.reset();
    vkApp = {};
    vkDocument = {};
    vkUtility = {};
    vkModelSpace = {};
    vkActiveView = {};
    vkAppIntf = {};
    vkServerApp = {};
}

namespace {
// Defined after every global of this file, so it runs after their own construction.
const bool kInitialValuesSet = (vkResetBridgeState(), true);
} // namespace
