#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Which member of a CAD family the bridge is attached to, told from what the program says of
// itself through automation. The rules set vkCadName, vkCadSubVersion and the values that
// differ between the members (cancel prefix, command route, DXF rasters, VBA project).

// The cancel prefix of the CADs that end a running command with the escape key.
inline const QString kEscapePrefix = QString(QChar(27));

// An AutoCAD-family application found by its ProgID: its Name ("BricsCAD", "AutoCAD LT 2019",
// "ZwCAD+") gives the program name and the sub-version of AutoCAD LT.
void vkRefineAcadIdentityByName(const QString& applicationName);

// An attached AutoCAD-family program (kind 12): the VBA project that fits it ("" for none;
// 32-bit AutoCAD, BricsCAD V11 and V12 have one), from the bitness seen and its Path.
QString vkAcadVbaProjectName(bool is64Bit, const QString& applicationPath);
// BricsCAD 17 and later answer as their own sub-version; the version is its Version text.
void vkRefineBricscadVersion(const QString& versionText);

// What an IntelliCAD-family program says of itself.
struct IcadSelfDescription
{
    QString name;    // FullName of the application in upper case (its Name when unreadable)
    QString version; // its Version text ("ZwCAD 2017" when unreadable)
};

// Program name, sub-version, cancel prefix and command route of an IntelliCAD-family program
// (kind 21). ZwCAD+ (version 18 and 19) leaves the family: the kind becomes 12.
void vkRefineIcadIdentity(const IcadSelfDescription& self);
// Commands of an IntelliCAD program built after 1 March 2016 go only through SendCommand.
bool vkIcadProgramTakesSendCommand(const QDateTime& programFileDate);
// The VBA project of an IntelliCAD-family sub-version, "" for none.
QString vkIcadVbaProjectName(int subVersion);
