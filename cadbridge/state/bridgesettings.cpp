/*
 * Moves the bridge's settings between global variables and the registry. Two tables tie each value
 * name to its global, and loading, saving and the snapshot all walk them, so a setting added to a
 * table takes part in all three. Per-CAD values lie under a subkey for the current CAD kind, so
 * the kind must be set before loading or saving. Loading goes from defaults through the registry
 * to the switch overrides, each stage replacing the one before.
 */
#include "cadbridge/state/bridgesettings.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "common/debuglog.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/registry.h"

#include <QGuiApplication>

#include <array>

namespace {

using SettingGlobal = std::variant<bool*, int*, QString*>;

// One registry value and the global it belongs to. The pointer type held in the variant decides
// how the text is read and written, so a new type needs a branch in readSetting and settingText
// and a place in the snapshot's variant.
struct Setting
{
    QString name;
    SettingGlobal global;
    QStringList keys; // per-CAD values: the CAD keys it is written under; empty = every key
};

const QStringList kUstnAcad = {"USTN", "USTN7", "ACAD"};
const QStringList kUstnModes = {"USTN", "USTN7", "USTNXM"};
const QStringList kVbaKeys = {"USTN", "ACAD", "USTNXM"};
const QStringList kIcad = {"ICAD"};

const std::vector<Setting>& perCadSettings()
{
    // Built once, on first use. The entries hold addresses, so they show the current values of the
    // globals at any time.
    static const std::vector<Setting> settings = {
        {"useaxauto", &vkUseOle, kUstnAcad},
        {"vkGetComObjMode", &vkGetComObjMode, kUstnModes},
        {"vkUseVbaMacro", &vkUseVbaMacro, kVbaKeys},
        {"vkPreferVbaMacro", &vkPreferVbaMacro, kVbaKeys},
        {"vklock", &vklock, {}},
        {"icadUseDXF", &icadUseDXF, kIcad},
        {"icadTestRasterObjBug", &icadTestRasterObjBug, kIcad},
        {"icadOnlyTFW", &icadOnlyTFW, kIcad},
        {"vkIcadClassString", &vkIcadClassString, kIcad},
        {"vkDcadEx17DisableMacros", &vkDcadEx17DisableMacros, {"DCAD"}},
    };
    return settings;
}

const std::vector<Setting>& globalSettings()
{
    static const std::vector<Setting> settings = [] {
        std::vector<Setting> list = {{"vkUseAutoSettings", &vkUseAutoSettings, {}},
                                     {"vkAutoDetectPlatform", &vkAutoDetectPlatform, {}}};
        // Names count from 1 while the array counts from 0: vkPlatform1 is element 0 and
        // vkPlatform8 is element 7.
        for (std::size_t i = 0; i < vkPlatform.size(); ++i)
            list.push_back({QStringLiteral("vkPlatform%1").arg(i + 1), &vkPlatform[i], {}});
        return list;
    }();
    return settings;
}

constexpr std::array<int, 8> kDefaultPlatforms = {2, 1, 21, 12, 11, 41, 31, 60};

QString bridgeKey(const QString& bridgeName)
{
    return QStringLiteral("SOFTWARE\\Ovra\\") + (bridgeName.isEmpty() ? kBridgeName : bridgeName);
}

// A value present and not empty replaces the current one; a number that is none is skipped.
void readSetting(const Setting& setting, RootKey hive, const QString& key)
{
    const QString text = RegReadString(hive, key, setting.name);
    // A missing or empty value keeps what was set before, be it the default or the value from the
    // previous hive.
    if (text.isEmpty())
        return;
    if (bool* const* flag = std::get_if<bool*>(&setting.global)) {
        **flag = vkTextToBool(text);
    } else if (int* const* number = std::get_if<int*>(&setting.global)) {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        if (ok)
            **number = value;
        else
            DebugLog(QStringLiteral("Niepoprawna wartość ") + setting.name + QStringLiteral(": ") +
                     text);
    } else {
        *std::get<QString*>(setting.global) = text;
    }
}

QString settingText(const Setting& setting)
{
    if (bool* const* flag = std::get_if<bool*>(&setting.global))
        return vkBoolToText(**flag);
    if (int* const* number = std::get_if<int*>(&setting.global))
        return QString::number(**number);
    return *std::get<QString*>(setting.global);
}

void setDefaults()
{
    vkUseAutoSettings = true;
    // Automation starts switched on for every kind except Ustn7.
    vkUseOle = vkCadKind != CadKind::Ustn7;
    vkGetComObjMode = 1;
    vkUseVbaMacro = true;
    vkPreferVbaMacro = true;
    vklock = false;
    icadUseDXF = true;
    icadTestRasterObjBug = false;
    icadOnlyTFW = false;
    vkIcadClassString = QStringLiteral("ICAD.Application");
    vkPlatform = kDefaultPlatforms;
}

// The order matters when loading: the user's hive is read second and wins. With "1" under the
// machine and "0" under the user the setting ends as 0; without a user value the machine's stays.
constexpr std::array<RootKey, 2> kHives = {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER};

} // namespace

QString vkBoolToText(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

bool vkTextToBool(const QString& text)
{
    // Only the exact text "1" is true; "true", "01" or "1 " all read as false.
    return text == u'1';
}

void vkLoadBridgeSettings(const QString& bridgeName)
{
    // Starts from the defaults at every call, so nothing of a CAD attached earlier remains where
    // the registry is silent.
    setDefaults();
    const QString global = bridgeKey(bridgeName);
    const QString cadKey = vkCadRegistryKeyName(vkCadKind, vkCadSubVersion);
    for (const RootKey hive : kHives) {
        // Every per-CAD value is read from the current kind's key, whatever the kind. Without a
        // kind there is no such key (its path would be the global key).
        if (!cadKey.isEmpty())
            for (const Setting& setting : perCadSettings())
                readSetting(setting, hive, global + u'\\' + cadKey);
        for (const Setting& setting : globalSettings())
            readSetting(setting, hive, global);
    }
    if (vkCadKind == CadKind::Ustn && vkCadSubVersion == CadSubVersion::UstnXM)
        vkUseOle = true; // XM has no DDE
    // Comes last so that a switch beats the registry: a stored useaxauto of "1" together with
    // noOle ends as false.
    vkApplyCadSwitchOverrides();
}

void vkSaveBridgeSettings(const QString& bridgeName)
{
    const QString global = bridgeKey(bridgeName);
    const QString cadKey = vkCadRegistryKeyName(vkCadKind, vkCadSubVersion);
    for (const RootKey hive : kHives) {
        if (!cadKey.isEmpty())
            for (const Setting& setting : perCadSettings())
                if (setting.keys.isEmpty() || setting.keys.contains(cadKey))
                    RegWriteString(hive, global + u'\\' + cadKey, setting.name,
                                   settingText(setting));
        for (const Setting& setting : globalSettings())
            RegWriteString(hive, global, setting.name, settingText(setting));
    }
}

void vkApplyCadSwitchOverrides()
{
    // The switches can only turn a setting off; one that is not given leaves the loaded value
    // alone.
    if (vkCadSwitchOverrides.noOle)
        vkUseOle = false;
    if (vkCadSwitchOverrides.noPreferVba)
        vkPreferVbaMacro = false;
    if (vkCadSwitchOverrides.noUseVba)
        vkUseVbaMacro = false;
}

BridgeSettingsSnapshot::BridgeSettingsSnapshot()
{
    // Copies the values without names, first the per-CAD table and then the global one. The
    // position in the list is the only link to the setting.
    for (const auto* settings : {&perCadSettings(), &globalSettings()})
        for (const Setting& setting : *settings)
            m_values.push_back(
                std::visit([](auto* global) { return std::variant<bool, int, QString>(*global); },
                           setting.global));
}

void BridgeSettingsSnapshot::restore() const
{
    // Has to walk the tables in the constructor's order. One step out of line would put a value
    // into the wrong global, or make std::get throw when the types differ.
    auto value = m_values.begin();
    for (const auto* settings : {&perCadSettings(), &globalSettings()})
        for (const Setting& setting : *settings)
            std::visit(
                [&value](auto* global) {
                    *global = std::get<std::remove_pointer_t<decltype(global)>>(*value++);
                },
                setting.global);
}

void vkShowSettingsDialog(bool allPages)
{
    // The dialog loads and saves the real keys for every sheet; the running program keeps what
    // it has, including what attachment changed and the registry does not hold.
    const BridgeSettingsSnapshot running;
    // The running values are also written under the parked name, apart from the real keys that the
    // dialog works on.
    vkSaveBridgeSettings(kParkedBridgeName);
    if (BridgeWindows::current().runSettingsDialog(allPages)) {
        const QString text =
            LangMsg(QStringLiteral("Vektomsg1"),
                    QStringLiteral("Zmiany w konfiguracji będą uwzględnione podczas ponownego "
                                   "uruchomienia programu %s"))
                .replace(QStringLiteral("%s"), QGuiApplication::applicationDisplayName());
        DialogService::current().showInfoBox(
            {LangMsg(QStringLiteral("Information"), QStringLiteral("Informacja")), text});
    }
    // Done whether the dialog was accepted or not. Accepted changes are in the registry by then
    // and take effect at the next start, as the message tells the user.
    running.restore();
}
