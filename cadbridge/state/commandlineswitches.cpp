/*
 * Passes a CAD connection between programs by command line, in both directions. The sending side,
 * vkRunProgramWithCad, registers the CAD with the bridge server or describes it by switches, then
 * starts the program. The receiving side, vkApplyCadCommandLine, picks the first hand-over switch,
 * sets the kind or takes the server's entry, and initialises the bridge once before disconnecting.
 */
#include "cadbridge/state/commandlineswitches.h"

#include "cadbridge/attach/bridgeserver.h"
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/attach/cadattachment.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "common/paths.h"
#include "common/processes.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kCadSwitch = QStringLiteral("/cad:");
const QString kServerSwitch = QStringLiteral("/vksvr:");
const QString kNoOle = QStringLiteral("/cadddde");
const QString kNoPreferVba = QStringLiteral("/cadnoprefervba");
const QString kNoUseVba = QStringLiteral("/cadnousevba");

bool hasSwitch(const QStringList& arguments, const QString& name)
{
    return arguments.contains(name, Qt::CaseInsensitive);
}

// With "/cad:" as prefix, "/cad:12" gives 12, while "/cad:12x" gives the fallback, because the
// whole rest must be a number.
int numberAfter(const QString& argument, qsizetype prefixLength, int fallback)
{
    bool ok = false;
    const int number = argument.mid(prefixLength).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

// The kind a "/cad:" switch names, also one the program's detection and choice leave out (as
// AutoCAD R14 is reached); None for no kind or a negative one.
int kindOfCadSwitch(const QString& argument)
{
    return std::max(numberAfter(argument, kCadSwitch.size(), CadKind::None), CadKind::None);
}

// The first argument that hands over a CAD: "/cad:" or "/vksvr:", longer than five characters.
const QString* handOverSwitch(const QStringList& arguments)
{
    // The result points into the caller's list, which must outlive it. A bare "/cad:" has exactly
    // five characters and is passed over, so a later switch can still count; a bare "/vksvr:" has
    // seven and is taken.
    for (const QString& argument : arguments) {
        if (argument.size() > 5 && (argument.startsWith(kCadSwitch, Qt::CaseInsensitive) ||
                                    argument.startsWith(kServerSwitch, Qt::CaseInsensitive)))
            return &argument;
    }
    return nullptr;
}

void applyCadSwitch(const QString& argument, const QStringList& arguments)
{
    // No kind leaves the choice to detection.
    vkCadKind = kindOfCadSwitch(argument);
    // Returning here leaves the overrides untouched, so "/cadddde" and its companions have no
    // effect without a kind.
    if (vkCadKind == CadKind::None)
        return;
    // Stored in the global before being applied, because every later load of the settings applies
    // them again from there.
    vkCadSwitchOverrides = {hasSwitch(arguments, kNoOle), hasSwitch(arguments, kNoPreferVba),
                            hasSwitch(arguments, kNoUseVba)};
    vkApplyCadSwitchOverrides();
    if (vkInitialize())
        vkDisconnect();
}

void applyServerSwitch(const QString& argument)
{
    // The fallback is -1 because 0 is a valid entry; a missing or malformed index thus ends here
    // without touching the server.
    const int index = numberAfter(argument, kServerSwitch.size(), -1);
    if (index < 0 || !vkTakeCadFromBridgeServer(index))
        return;
    vkInitialize();
    vkDisconnect();
}

} // namespace

QString vkCadSwitches()
{
    // Only options that are off are written: kind 12 with just COM automation off gives "/cad:12
    // /cadddde".
    QString text = kCadSwitch + QString::number(vkCadKind);
    if (!vkUseOle)
        text += u' ' + kNoOle;
    if (!vkPreferVbaMacro)
        text += u' ' + kNoPreferVba;
    if (!vkUseVbaMacro)
        text += u' ' + kNoUseVba;
    return text;
}

void vkRunProgramWithCad(const QString& exeFile, const QString& parameters)
{
    const QString program = LocalPath(exeFile);
    if (!QFileInfo(program).isFile())
        return;
    QString handOver;
    if (vkLinkFromServer) {
        try {
            // The CAD is registered again so that the new program finds it as the last entry.
            const platform::AutoValue server = vkGetBridgeServer();
            server.call(QStringLiteral("AddCadApp"), {vkServerApp, vkCadSubVersion, vkCadKind});
            // Entries count from 0, so the one just added is at the count less one: with three
            // entries, "/vksvr:2".
            const int last = server.get(QStringLiteral("CadAppCount")).toInt() - 1;
            handOver = kServerSwitch + QString::number(last);
        } catch (const platform::AutomationError& error) {
            DebugLog(QStringLiteral("Serwer Vekto nie przyjął CAD: ") + error.message());
        }
    }
    // Reached with an empty text when the link did not come from the server or when a server call
    // threw before the switch was built; the plain switches then serve instead.
    if (handOver.isEmpty())
        handOver = vkCadSwitches();
    RunProgram(program, parameters + u' ' + handOver, ExtractFilePath(program), SW_SHOW);
}

void vkApplyCadCommandLine(const QStringList& arguments)
{
    const QString* argument = handOverSwitch(arguments);
    if (!argument)
        return;
    if (argument->startsWith(kCadSwitch, Qt::CaseInsensitive))
        applyCadSwitch(*argument, arguments);
    else
        applyServerSwitch(*argument);
}

std::optional<int> vkCommandLineCadKind(const QStringList& arguments)
{
    const QString* argument = handOverSwitch(arguments);
    if (!argument || !argument->startsWith(kCadSwitch, Qt::CaseInsensitive))
        return std::nullopt;
    // A "/cad:" switch with an unreadable number still yields a value, None, which differs from
    // the nullopt above.
    return kindOfCadSwitch(*argument);
}

void vkApplyCadCommandLine()
{
    // The first argument is the program's own name, which the overload does not expect.
    vkApplyCadCommandLine(QCoreApplication::arguments().mid(1));
}
