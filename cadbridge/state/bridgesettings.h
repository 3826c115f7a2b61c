#pragma once

#include <QString>

#include <variant>
#include <vector>

// The bridge's settings in the registry: per CAD kind under "SOFTWARE\Ovra\<bridge>\<CAD key>"
// and global under "SOFTWARE\Ovra\<bridge>", in both hives; machine-wide values are read first,
// the user's win. The bridge name is "Vekto" when none is given.

inline const QString kBridgeName = QStringLiteral("Vekto");
// Where the running program's settings are parked while the settings dialog is open.
inline const QString kParkedBridgeName = QStringLiteral("Vekto\\Temp");

// Sets the defaults, then reads both hives for the current kind and sub-version. A value that
// cannot be read (a number that is none) keeps what was there; the values after it are read.
// The command line's switches are applied again afterwards.
void vkLoadBridgeSettings(const QString& bridgeName = QString());
// Writes the current kind's values (only those kept under its key) and the global values to
// both hives; a hive that refuses is skipped.
void vkSaveBridgeSettings(const QString& bridgeName = QString());

QString vkBoolToText(bool flag);        // "1" or "0"
bool vkTextToBool(const QString& text); // exactly "1"

// The command line's switches over the loaded settings (vkCadSwitchOverrides).
void vkApplyCadSwitchOverrides();

// Every setting the registry holds, as the running program has them.
class BridgeSettingsSnapshot
{
public:
    BridgeSettingsSnapshot(); // takes the current values
    void restore() const;

private:
    std::vector<std::variant<bool, int, QString>> m_values;
};

// The settings dialog, with the running program's settings kept meanwhile: changes count from
// the next start. With allPages the sheets of every allowed kind are shown.
void vkShowSettingsDialog(bool allPages);
