#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace platform {
class DdeClientConversation;
}
class TvkFrm;

// The bridge's state: one set of unit globals for the whole run. The values after each name are
// those before the first initialisation (vkResetBridgeState puts them back). Settings that are
// read from the registry are loaded by vkLoadBridgeSettings (cadbridge/bridgesettings.h).

// What is connected
extern int vkCadKind;       // CadKind code, 0 = none chosen yet
extern int vkCadSubVersion; // CadSubVersion code, 0 = none
extern float vkCadVersion;  // the CAD's version as last read, 0.0 until read
extern QString vkCadName;   // program name shown in messages: the family name, refined on attach

// The link
extern bool vkLinkOpen;           // set by vkConnect, cleared by vkDisconnect; false
extern bool vkConnected;          // the last connection attempt reached the CAD; false
extern bool vkShowNotRunning;     // show "CAD not running" when a connection fails; true
extern bool vkDetecting;          // the detection window is running; false
extern bool vkLinkFromServer;     // the application object came from the bridge server; false
extern int vkDdeServiceIndex;     // 1-based AutoCAD DDE service that answered, 0 = none yet
extern QString vkCancelPrefix;    // sent ahead of AutoCAD-family commands; "(command)" CR
extern QString vkLastDrawingName; // AutoCAD-family drawing seen at the last attach; empty
extern QString vkCadProgId;       // the ProgID the CAD's application last answered to; empty

// Settings (registry, per CAD kind and global)
extern bool vkUseOle;             // COM automation; false = DDE and command text; true
extern bool vkUseVbaMacro;        // true
extern bool vkPreferVbaMacro;     // true
extern int vkGetComObjMode;       // how the MicroStation application is obtained; 1
extern bool vkUseAutoSettings;    // Auto mode; true
extern bool vkAutoDetectPlatform; // detect at initialisation instead of asking; true
// Preferred CAD kinds in order: vkPlatform1 ... vkPlatform8 are vkPlatform[0] ... vkPlatform[7];
// 2, 1, 12, 11, 21, 41, 31, 60.
extern std::array<int, 8> vkPlatform;
extern bool vklock;                  // false
extern bool icadUseDXF;              // true
extern bool icadTestRasterObjBug;    // true
extern bool icadOnlyTFW;             // false
extern QString vkIcadClassString;    // "ICAD.Application"
extern bool vkDcadEx17DisableMacros; // true

// What attachment found out about the CAD
extern QString vkVbaProject;      // the bridge's VBA project for this CAD, empty = none
extern bool vkIcadSendCommand;    // commands only through the document's SendCommand; false
extern bool vkIcadPointObjects;   // points made by Library.CreatePoint; true
extern bool vkDcadOldObjectModel; // the DesignCAD document has no DrawingBoundingBox; false
extern int vkIndexBase;           // base of automation collection indexes; 1
extern QString vkAngleBaseText;   // AutoCAD-family angle base in the CAD's angle units; "0"
extern bool vkRestrictedProduct;  // the MicroStation is the restricted product; false
extern bool vkUstnV8;             // MicroStation version 8 or later; false

extern bool vkBatchMode;       // false
extern QString vkAllowedKinds; // CR + code + CR ... + CR; set at start-up

// Options of the symbology setters and the queries
extern bool vkUstnTermsReadBack; // AutoCAD-family colours and weights read back in MicroStation
                                 // terms; true
extern QString vkLinetypeFile;   // linetype definitions of the configuration; empty = none
extern double vkActiveAngle;     // the angle given last to vkSetActiveAngle, degrees; 0.0
extern int vkAngleMode;          // MicroStation's angle mode as read, -1 = not read yet; -1
extern int vkAngleFormat;        // MicroStation's angle format as read, -1 = not read yet; -1

// The entity group: the entities that the line and block primitives create between
// vkBeginEntityGroup and vkEndEntityGroup (automation objects), and their extents in interface
// coordinates (minimum and maximum of X, Y and Z; restarted by the first entity added).
struct GroupRange
{
    double MinX = 0.0, MaxX = 0.0;
    double MinY = 0.0, MaxY = 0.0;
    double MinZ = 0.0, MaxZ = 0.0;
};
extern bool vkCollecting;                              // a group is open; false
extern std::vector<platform::AutoValue> vkEntityGroup; // empty
extern GroupRange vkGroupRange;                        // zeros
extern bool vkGroupAsBlock; // AutoCAD-family groups become anonymous blocks; false

// What the drawing primitives and the placements created, and where they find blocks and cells.
extern QString vkPlacedHandle; // handle of the element created last, when it was caught; empty
extern QString vkBlockFolder;  // folder of block files, put before a block name that is no file;
                               // empty
extern QString vkCellLibrary;  // MicroStation cell library attached before cells are placed;
                               // empty = none
extern int vkActiveStyleTest;  // the IntelliCAD program leaves new entities without the active
                               // layer style: 1 yes, 0 no, -1 not tested yet; -1
extern double vkTextStyleHeight; // fixed height of the AutoCAD-family active text style as the
                                 // text primitive read it last, 0 after it set it to 0, -1.0
                                 // not read yet; -1.0

// The command line's "/cadddde", "/cadnoprefervba" and "/cadnousevba": they hold against every
// later reload of the settings. All false.
struct CadSwitchOverrides
{
    bool noOle = false;
    bool noPreferVba = false;
    bool noUseVba = false;
};
extern CadSwitchOverrides vkCadSwitchOverrides;

// The per-drawing LISP flags: the routines of the point input, the element pick and the
// rectangle pick are loaded in the current drawing. All false.
extern bool vkLispGetPointLoaded;
extern bool vkLispPickLoaded;
extern bool vkLispGetRectLoaded;
void vkClearDrawingLispFlags();

// Link objects. The bridge window and the DDE conversation are owned here; the automation values
// share the CAD's objects and are emptied when the link closes.
extern std::unique_ptr<TvkFrm> vkFrm; // the hidden bridge window, created at start-up
extern std::unique_ptr<platform::DdeClientConversation> vkDDEClientConv; // the DDE link, or null
extern platform::AutoValue vkApp;        // the CAD's application object
extern platform::AutoValue vkDocument;   // active document, design file or drawing
extern platform::AutoValue vkUtility;    // AutoCAD-family Utility of the document
extern platform::AutoValue vkModelSpace; // AutoCAD-family model space; DesignCAD Entities
extern platform::AutoValue vkActiveView; // TurboCAD active view
extern platform::AutoValue vkAppIntf;    // the MicroStation application for early-bound calls
extern platform::AutoValue vkServerApp;  // application object handed over by the bridge server

// Every global above back to its value before the first initialisation; the bridge window and
// the DDE conversation are freed.
void vkResetBridgeState();
