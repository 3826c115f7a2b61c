/*
 * Connects the bridge to an AutoCAD-like or an IntelliCAD-like program and fills in the shared
 * state that depends on which program answered. Both entry points set the cancel prefix, connect,
 * and then question the program through vkApp to settle its version and VBA project. Failed
 * automation reads are caught here and become an empty text or a fallback. The entry points return
 * whether the link opened, while vkConnected is kept separately.
 */
#include "cadbridge/attach/acadattach.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/attach/cadidentity.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/commands/supportfiles.h"
#include "common/files.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/windowutils.h"
#include "platform/automationerror.h"

#include <QFileInfo>
#include <QWidget>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kCommandPrefix = QStringLiteral("(command)\r");
constexpr int kFirstAcadWithoutPrefix = 20;

// A property that cannot be read gives an empty text, so callers need no error handling of their
// own.
QString textOf(const AutoValue& object, const char* property)
{
    try {
        return object.get(QString::fromLatin1(property)).toText();
    } catch (const AutomationError&) {
        return {};
    }
}

void noVba()
{
    vkUseVbaMacro = false;
    vkPreferVbaMacro = false;
}

// Can only turn the macro flags off: an empty name or a file that is not found clears both, and a
// project that is found leaves them as they were.
void useVbaProject(const QString& projectName)
{
    vkVbaProject = projectName.isEmpty() ? QString() : vkFindSupportFile(projectName);
    if (vkVbaProject.isEmpty())
        noVba();
}

// Whether the CAD makes point objects: its Library.CreatePoint and the Utility's PolarPoint
// with one of them.
bool makesPointObjects()
{
    try {
        const AutoValue point = vkApp.get(QStringLiteral("Library"))
                                    .call(QStringLiteral("CreatePoint"), {0.0, 0.0, 0.0});
        vkUtility.call(QStringLiteral("PolarPoint"), {point, 1.0, 1.0});
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

// ZwCAD 2010-2015 takes its VBA project only once it was loaded and unloaded again.
void loadZwCadProject()
{
    vkUseVbaMacro = true;
    vkPreferVbaMacro = true;
    icadUseDXF = false;
    vkVbaProject = vkFindSupportFile(vkIcadVbaProjectName(vkCadSubVersion));
    bool loaded = false;
    if (!vkVbaProject.isEmpty()) {
        try {
            vkApp.call(QStringLiteral("LoadZvb"), {vkVbaProject});
            // Set before the unload, so an error from UnloadZvb still keeps the project; a missing
            // file or a failed LoadZvb turns macros off.
            loaded = true;
            if (QWidget* main = vkProgramMainWindow()) {
                main->raise();
                main->activateWindow();
            }
            vkApp.call(QStringLiteral("UnloadZvb"), {vkVbaProject});
        } catch (const AutomationError&) {
        }
    }
    if (!loaded) {
        vkVbaProject.clear();
        noVba();
    }
}

// What the attached IntelliCAD program says of itself, and the command route its file date
// tells.
IcadSelfDescription describeIcad()
{
    IcadSelfDescription self;
    const QString fullName = textOf(vkApp, "FullName");
    self.name = (fullName.isEmpty() ? textOf(vkApp, "Name") : fullName).toUpper();
    // Stays false unless the program's file exists and its times can be read.
    vkIcadSendCommand = false;
    QDateTime created, accessed, written;
    if (!fullName.isEmpty() && QFileInfo(fullName).isFile() &&
        GetFileTimes(fullName, created, accessed, written))
        vkIcadSendCommand = vkIcadProgramTakesSendCommand(written);
    // Not read through textOf, which would hide the error: a failed read has to be told from an
    // empty version, because it selects the fallback name.
    try {
        self.version = vkApp.get(QStringLiteral("Version")).toText();
    } catch (const AutomationError&) {
        self.version = QStringLiteral("ZwCAD 2017");
    }
    return self;
}

} // namespace

bool vkAttachAcad()
{
    vkCancelPrefix = kCommandPrefix;
    vkIcadPointObjects = false;
    // Remains true when the link is already open, as then just the automation connection is made.
    bool opened = true;
    if (vkLinkOpen)
        vkConnected = vkConnectCadAutomation() > 0;
    else
        opened = vkConnect();

    if (vkLinkOpen) {
        QString message;
        bool is64Bit = IsWow64(message);
        QString path;
        if (vkUseOle) {
            path = textOf(vkApp, "Path");
            // A program under an (x86) folder is 32-bit even on 64-bit Windows. Without OLE there
            // is no path to check and the result of IsWow64 stands.
            is64Bit = is64Bit && !path.contains(QLatin1String("(x86)"));
            // A version read as 19.1 keeps the prefix, 20.0 clears it.
            if (StrToFloatDot(textOf(vkApp, "Version")) >= kFirstAcadWithoutPrefix)
                vkCancelPrefix.clear();
        }
        useVbaProject(vkAcadVbaProjectName(is64Bit, path));
    }
    // These two programs are left out of the switch of technology below, even when the connection
    // failed.
    const bool keepsItsRoute =
        vkCadName == QLatin1String("Bricscad") || vkCadName == QLatin1String("ZwCAD+");
    if (!vkConnected && vkUseAutoSettings && !keepsItsRoute) {
        // The other technology once: the mode that works stays.
        vkDisconnect();
        vkUseOle = !vkUseOle;
        opened = vkConnect();
    }
    // Needs OLE, since the version text is read from the automation object.
    if (vkConnected && vkCadName == QLatin1String("Bricscad") && vkUseOle)
        vkRefineBricscadVersion(textOf(vkApp, "Version"));
    return opened;
}

bool vkAttachIcad()
{
    vkCancelPrefix = QStringLiteral("^C^C");
    const bool opened = vkConnect();
    if (vkLinkOpen) {
        // Has to come before the tests of vkCadSubVersion below, which rely on the refined
        // identity.
        vkRefineIcadIdentity(describeIcad());
        vkIcadPointObjects = makesPointObjects();
    }
    // Macros start switched off and the cases below switch them on again for the versions listed;
    // placed after the switch, this would undo their choice.
    noVba();
    vkVbaProject.clear();
    if (vkCadSubVersion == CadSubVersion::ZwCad2007 ||
        vkCadSubVersion == CadSubVersion::ZwCad2008 ||
        FindWindowByTitle(QStringLiteral("INTERsoft IntelliCAD 5.0"), 1))
        icadUseDXF = false;
    switch (vkCadSubVersion) {
    case CadSubVersion::ZwCad2010: loadZwCadProject(); break;
    case CadSubVersion::GstarCad2010:
    case CadSubVersion::GstarCad2012:
    case CadSubVersion::ProgeCad2010:
    case CadSubVersion::ProgeCad2013:
        // Both flags go on before the lookup, because useVbaProject clears them when the project
        // file is not found.
        vkUseVbaMacro = true;
        vkPreferVbaMacro = true;
        useVbaProject(vkIcadVbaProjectName(vkCadSubVersion));
        break;
    default: break;
    }
    return opened;
}
