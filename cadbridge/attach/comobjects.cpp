/*
 * Gets the CAD's application object by looking it up, by creating it, or by trying the ProgIDs of
 * the connected kind in turn. The search for a kind builds on the plain lookup, and only the
 * MicroStation and Corel routes go on to create an object. Lookup and creation report failure by
 * raising AutomationError, while the search turns that into the next attempt or an empty value. On
 * the way it updates shared state: vkAppIntf holds the object last obtained here, and the ProgID
 * that answered may change vkCadProgId, vkCadName and even vkCadKind. Later searches depend on
 * these values.
 */
#include "cadbridge/attach/comobjects.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/attach/cadidentity.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/registry.h"
#include "common/windowutils.h"
#include "platform/activeobjects.h"
#include "platform/automationerror.h"

#include <vector>

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kUstn7ProgId = QStringLiteral("MicroStation.Application");
const QString kUstnProgId = QStringLiteral("MicroStationDGN.Application");

// One ProgID of a kind's list with what its answer tells of the program.
struct ProgIdEntry
{
    QString progId;
    QString cadName;          // the program name it gives, empty: unchanged
    bool becomesAcad = false; // ZwCAD+ found among the IntelliCAD programs
};

// Order matters because the first running application is taken: the given ProgID, then Bricscad,
// ZwCAD+ and the numbered AutoCAD ones.
std::vector<ProgIdEntry> acadProgIds(const QString& given)
{
    std::vector<ProgIdEntry> list{
        {given.isEmpty() ? QStringLiteral("AutoCad.Application") : given, {}}};
    const QString bricscad = QStringLiteral("Bricscad");
    for (const char* id : {"BricscadApp.AcadApplication", "BricscadApp.AcadApplication.2",
                           "BricscadApp.AcadApplication.2.6", "BricscadApp.AcadApplication.12.0",
                           "BricscadApp.AcadApplication.13.0"})
        list.push_back({QString::fromLatin1(id), bricscad});
    list.push_back({QStringLiteral("ZwCAD+.Application"), QStringLiteral("ZwCAD+")});
    // Each major number gives three ProgIDs: 15 gives AutoCAD.Application.15,
    // AutoCAD.Application.15.1 and AutoCAD.Application.15.2.
    for (int major = 15; major <= 25; ++major)
        for (const char* ending : {"", ".1", ".2"})
            list.push_back(
                {QStringLiteral("AutoCAD.Application.%1%2").arg(major).arg(QLatin1String(ending)),
                 {}});
    return list;
}

// Without a given ProgID the configured vkIcadClassString goes first. An entry with an empty name
// leaves vkCadName as it was.
std::vector<ProgIdEntry> icadProgIds(const QString& given)
{
    return {
        {given.isEmpty() ? vkIcadClassString : given, {}},
        {QStringLiteral("ICAD.Application"), {}},
        {QStringLiteral("ZWCAD.Application"), {}},
        {QStringLiteral("ZwCAD+.Application"), QStringLiteral("ZwCAD+"), true},
        {QStringLiteral("ZWCAD.Application.2017"), QStringLiteral("ZwCAD")},
        {QStringLiteral("PCAD_AC_X.AcadApplication"), QStringLiteral("Ares")},
        {QStringLiteral("Gcad.Application"), {}},
        {QStringLiteral("Gcad.Application.13"), {}},
        {QStringLiteral("Gcad.Application.15"), {}},
        {QStringLiteral("GStarCAD.Application"), {}},
    };
}

// The first entry whose application runs; empty when none does.
AutoValue firstRunning(const std::vector<ProgIdEntry>& list)
{
    for (const ProgIdEntry& entry : list) {
        try {
            const AutoValue app = vkGetCadApplication(entry.progId);
            // The shared identity changes only after a successful lookup, so a list that finds
            // nothing leaves ProgID, name and kind untouched.
            vkCadProgId = entry.progId;
            if (!entry.cadName.isEmpty())
                vkCadName = entry.cadName;
            // The next search then goes through findAcad, which knows this case by the name ZwCAD+
            // and starts with the ProgID stored above.
            if (entry.becomesAcad)
                vkCadKind = CadKind::Acad;
            return app;
        } catch (const AutomationError&) {
        }
    }
    return {};
}

AutoValue findAcad(const QString& given)
{
    // ZwCAD+ that answered as an IntelliCAD program keeps answering to that ProgID only.
    const bool fromIcad = given.isEmpty() && vkCadName == QLatin1String("ZwCAD+");
    const AutoValue app = firstRunning(acadProgIds(fromIcad ? vkCadProgId : given));
    if (!app.isEmpty()) {
        // The name only refines the identity; when it cannot be read, the application found is
        // still returned.
        try {
            vkRefineAcadIdentityByName(app.get(QStringLiteral("Name")).toText());
        } catch (const AutomationError&) {
        }
    }
    return app;
}

// Prefers the running object and creates one only when the lookup fails; a creation that fails or
// is refused gives an empty value.
AutoValue runningOrCreated(const QString& progId)
{
    try {
        return vkGetCadApplication(progId);
    } catch (const AutomationError&) {
    }
    try {
        return vkCreateComObject(progId);
    } catch (const AutomationError&) {
    }
    return {};
}

AutoValue findCorel(const QString& given)
{
    // A given ProgID is only looked up: no title search and no creation follow when it does not
    // run.
    if (!given.isEmpty()) {
        try {
            return vkGetCadApplication(given);
        } catch (const AutomationError&) {
            return {};
        }
    }
    // The plain CorelDRAW title stands last, because it is also part of the versioned ones: a
    // "CorelDRAW X5" window must give CorelDRAW.Application.15, not the general ProgID.
    static const std::pair<const char*, const char*> kByTitle[] = {
        {"Corel DESIGNER", "CorelDESIGNER.Application"},
        {"CorelDRAW X5", "CorelDRAW.Application.15"},
        {"CorelDRAW X4", "CorelDRAW.Application.14"},
        {"CorelDRAW X3", "CorelDRAW.Application.13"},
        {"CorelDRAW 12", "CorelDRAW.Application.12"},
        {"CorelDRAW", "CorelDRAW.Application"},
    };
    QString progId;
    for (const auto& [title, id] : kByTitle) {
        if (FindWindowByTitle(QString::fromLatin1(title), 0)) {
            progId = QString::fromLatin1(id);
            break;
        }
    }
    if (progId.isEmpty())
        return {};
    AutoValue app = runningOrCreated(progId);
    if (!app.isEmpty())
        return app;
    // The versioned ProgID may not be registered, so the version-independent one is tried while a
    // Corel window is still there.
    QString generic;
    if (FindWindowByTitle(QStringLiteral("Corel DESIGNER"), 0))
        generic = QStringLiteral("CorelDESIGNER.Application");
    else if (FindWindowByTitle(QStringLiteral("CorelDRAW"), 0))
        generic = QStringLiteral("CorelDRAW.Application");
    return generic.isEmpty() ? AutoValue() : runningOrCreated(generic);
}

// Each generation tells its open file differently: a flag for MicroStationDGN, a non-empty file
// name for the older object. A failed read counts as no open file, and a ProgID that is neither of
// the two passes unchecked.
bool hasOpenDesignFile(const QString& progId, const AutoValue& app)
{
    try {
        if (progId.compare(kUstnProgId, Qt::CaseInsensitive) == 0)
            return app.get(QStringLiteral("HasActiveDesignFile")).toBool();
        if (progId.compare(kUstn7ProgId, Qt::CaseInsensitive) == 0)
            return !app.get(QStringLiteral("MbeDgnInfo"))
                        .get(QStringLiteral("dgnFileName"))
                        .toText()
                        .isEmpty();
    } catch (const AutomationError&) {
        return false;
    }
    return true;
}

AutoValue findMicroStation(const QString& given)
{
    const QString progId =
        !given.isEmpty() ? given : (vkCadKind == CadKind::Ustn7 ? kUstn7ProgId : kUstnProgId);
    AutoValue app;
    try {
        app = vkGetCadApplication(progId);
    } catch (const AutomationError&) {
        // Creation needs both vkGetComObjMode 1 and an existing MstnTop window, so that a search
        // does not start MicroStation by itself.
        if (vkGetComObjMode == 1 &&
            platform::WindowList::instance().findByClass(QStringLiteral("MstnTop"))) {
            try {
                app = vkCreateComObject(progId);
            } catch (const AutomationError&) {
            }
        }
    }
    if (app.isEmpty() || hasOpenDesignFile(progId, app))
        return app;
    // The lookup or creation has already stored the object in vkAppIntf, so it is dropped there as
    // well.
    if (progId.compare(kUstnProgId, Qt::CaseInsensitive) == 0)
        vkAppIntf = {};
    return {};
}

QString askedCompatibleMode()
{
    return LangMsg(
        QStringLiteral("VektocoErrorDetected"),
        QStringLiteral("Wykryto problem podczas ostatniego uruchomienia.#13Kliknij Tak aby "
                       "spróbować ponownie z zachowaniem tych samych ustawień.#13Kliknij Nie, "
                       "jeśli chcesz zmienić ustawienia na bardziej kompatybilne - może to "
                       "spowodować zmniejszenie wydajności."));
}

void writeCrashMarker(const QString& progId, const QString& value)
{
    RegWriteString(HKEY_CURRENT_USER, kCrashMarkerKey, progId, value);
}

} // namespace

// The marker works because it is written before the risky call: "0" stays in the registry only if
// the program ends before the call returns. An object that is refused or fails leaves vkAppIntf as
// it was.
AutoValue vkCreateComObject(const QString& progId)
{
    if (vkUseAutoSettings) {
        const QString marker = RegReadString(HKEY_CURRENT_USER, kCrashMarkerKey, progId);
        bool compatible = marker == u'2';
        if (marker == u'0') {
            // The last creation of this object never returned: it may have crashed the program.
            vkPauseDetection();
            const int answer = DialogService::current().showMessage(
                MessageRequest(askedCompatibleMode(), MsgDlgType::Error, mbYesNo));
            // Yes goes on to a normal attempt, which sets the marker to "0" again; any other
            // answer stores "2", and later calls in Auto mode are refused without asking.
            if (answer != mrYes) {
                writeCrashMarker(progId, QStringLiteral("2"));
                compatible = true;
            }
            vkResumeDetection();
        }
        // Must come before the "0" below, which would overwrite the user's stored choice.
        if (compatible)
            throw AutomationError(
                AutomationError::Kind::Failed,
                QStringLiteral("Tryb zgodności: obiekt %1 nie jest tworzony").arg(progId));
    }
    writeCrashMarker(progId, QStringLiteral("0"));
    AutoValue app;
    try {
        app = platform::ActiveObjects::instance().createObject(progId);
    } catch (const AutomationError&) {
        // An error that was raised is still a call that returned, so it must not look like a crash
        // next time.
        writeCrashMarker(progId, QStringLiteral("1"));
        throw;
    }
    vkAppIntf = app;
    writeCrashMarker(progId, QStringLiteral("1"));
    return app;
}

AutoValue vkGetCadApplication(const QString& progId)
{
    // With a server link the ProgID plays no part: any ProgID gives the same object, so a list
    // search ends at its first entry. vkAppIntf is not set on this route.
    if (vkLinkFromServer) {
        if (vkServerApp.isEmpty())
            throw AutomationError(AutomationError::Kind::Failed,
                                  QStringLiteral("Brak aplikacji z serwera Vekto"));
        return vkServerApp;
    }
    const AutoValue app = platform::ActiveObjects::instance().getActiveObject(progId);
    vkAppIntf = app;
    return app;
}

// Initialization comes first because the kind, which it may settle, selects the search.
AutoValue vkFindCadApplication(const QString& progId)
{
    vkEnsureInitialized();
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return findMicroStation(progId);
    case CadKind::Acad: return findAcad(progId);
    case CadKind::Icad: return firstRunning(icadProgIds(progId));
    case CadKind::TurboCad:
        return firstRunning(
            {{progId.isEmpty() ? QStringLiteral("TurboCAD.Application") : progId, QString()}});
    case CadKind::DesignCad: {
        const QString designCad = vkCadSubVersion == CadSubVersion::DesignCadNewModel
                                      ? QStringLiteral("DesignCADExpress.Application")
                                      : QStringLiteral("DesignCAD.Application");
        return firstRunning({{progId.isEmpty() ? designCad : progId, QString()}});
    }
    case CadKind::CorelDraw: return findCorel(progId);
    default: return {}; // R14 and the kinds without automation
    }
}
