#include "cadbridge/attach/ustnattach.h"

#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/comobjects.h"
#include "cadbridge/state/operationframe.h"
#include "common/debuglog.h"
#include "platform/activeobjects.h"
#include "platform/automationerror.h"
#include "platform/windowlist.h"

#include <QRegularExpression>

#include <optional>
#include <utility>

using platform::AutomationError;

namespace {

constexpr float kFirstV8Version = 8.01f;

struct Generation
{
    int kind;
    QString progId;
    QString name; // in the log lines
};
const Generation kV7{CadKind::Ustn7, QStringLiteral("MicroStation.Application"),
                     QStringLiteral("v7")};
const Generation kV8{CadKind::Ustn, QStringLiteral("MicroStationDGN.Application"),
                     QStringLiteral("v8")};

// The log lines of both orders are the same; the V7-first order writes OLE, DDE and GetObj in
// capitals.
class AttachLog
{
public:
    explicit AttachLog(bool capitals)
        : m_capitals(capitals)
    {
    }
    void operator()(QString line) const
    {
        if (m_capitals) {
            static const QRegularExpression ole(QStringLiteral("\\bole\\b"));
            static const QRegularExpression dde(QStringLiteral("\\bdde\\b"));
            static const QRegularExpression getobj(QStringLiteral("\\bgetobj\\b"));
            line.replace(ole, QStringLiteral("OLE"))
                .replace(dde, QStringLiteral("DDE"))
                .replace(getobj, QStringLiteral("GetObj"));
        }
        DebugLog(line);
    }

private:
    bool m_capitals;
};

bool ustnWindowExists()
{
    return platform::WindowList::instance().findByClass(QStringLiteral("MstnTop")) != 0;
}

bool running(const QString& progId)
{
    try {
        vkGetCadApplication(progId);
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

bool created(const QString& progId)
{
    try {
        vkCreateComObject(progId);
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

// The version that MicroStation tells over a DDE link (as the kind given); nothing when the
// link failed. The link is closed afterwards either way.
std::optional<float> versionOverDde(int kind)
{
    vkUseOle = false;
    vkCadKind = kind;
    const bool showNotRunning = std::exchange(vkShowNotRunning, false);
    vkConnect();
    vkShowNotRunning = showNotRunning;
    if (!vkConnected) {
        vkDisconnect(); // a failed DDE link must not count as open for the next route
        return std::nullopt;
    }
    const float version = vkGetCadVersion();
    vkDisconnect();
    return version;
}

// The kind's settings after a creation of its object; automation as the creation turned out.
bool settleCreated(int kind, bool objectCreated)
{
    vkCadKind = kind;
    vkLoadBridgeSettings();
    vkUseOle = objectCreated;
    if (objectCreated)
        vkGetComObjMode = 1;
    return true;
}

bool takeRunning(int kind)
{
    vkCadKind = kind;
    vkUseOle = true;
    return true;
}

// The object of the generation DDE told: the running one when allowed to look, else created.
bool runningOrCreated(const Generation& generation, bool lookFirst, const AttachLog& log)
{
    if (lookFirst) {
        log(QStringLiteral("Próbuję ole dla Ustn ") + generation.name);
        if (running(generation.progId))
            return takeRunning(generation.kind);
        log(QStringLiteral("getobj dla Ustn ") + generation.name +
            QStringLiteral(" nie powiodło się"));
    }
    log(QStringLiteral("Próbuję jeszcze raz ole z użyciem CreateOleObject dla ustn ") +
        generation.name);
    const bool made = created(generation.progId);
    if (!made)
        log(QStringLiteral("ole z użyciem CreateOleObject dla ustn ") + generation.name +
            QStringLiteral(" nie powiodło się"));
    return settleCreated(generation.kind, made);
}

// No DDE answer: only MicroStation XM is left, reached by creating its object (no crash marker).
bool createXm(int rememberedKind, const AttachLog& log)
{
    log(QStringLiteral("dde dla ustn nie powiodło się"));
    log(QStringLiteral("Próbuję jeszcze raz ole z użyciem CreateOleObject dla ustn v8 (XM)"));
    try {
        vkAppIntf = platform::ActiveObjects::instance().createObject(kV8.progId);
    } catch (const AutomationError&) {
        log(QStringLiteral("ole z użyciem CreateOleObject dla ustn v8 (XM) nie powiodło się"));
        vkCadKind = rememberedKind;
        return false;
    }
    vkCadKind = CadKind::Ustn;
    vkCadSubVersion = CadSubVersion::UstnXM;
    vkLoadBridgeSettings();
    vkGetComObjMode = 1;
    vkUseOle = true;
    return true;
}

// The running object of the first generation, else the version over DDE chooses; the other
// generation only when allowed. The V7-first order writes its log in capitals.
bool attachInOrder(const Generation& first, const Generation& other, bool allowOther)
{
    const AttachLog log(first.kind == CadKind::Ustn7);
    if (!ustnWindowExists())
        return false;
    log(QStringLiteral("Próbuję ole dla Ustn ") + first.name);
    if (running(first.progId)) {
        takeRunning(first.kind);
        // A V8 answers as V7 too.
        if (first.kind == CadKind::Ustn7 && allowOther && vkGetCadVersion() >= kFirstV8Version) {
            vkCadKind = CadKind::Ustn;
            return attachInOrder(kV8, kV7, false);
        }
        return true;
    }
    log(QStringLiteral("getobj dla Ustn ") + first.name + QStringLiteral(" nie powiodło się"));

    log(QStringLiteral("Próbuję dde dla ustn"));
    const int rememberedKind = vkCadKind;
    const std::optional<float> version = versionOverDde(first.kind);
    if (!version)
        return createXm(rememberedKind, log);
    log(QStringLiteral("dde powiodło się, sprawdzam wersję ustn"));
    const Generation& told = *version >= kFirstV8Version ? kV8 : kV7;
    if (told.kind == first.kind)
        return runningOrCreated(told, false, log);
    if (!allowOther) {
        vkCadKind = rememberedKind;
        return false;
    }
    return runningOrCreated(told, true, log);
}

} // namespace

bool vkAttachMicroStation(bool allowV7)
{
    return attachInOrder(kV8, kV7, allowV7);
}

bool vkAttachMicroStationV7(bool allowV8)
{
    return attachInOrder(kV7, kV8, allowV8);
}
