#pragma once

#include "platform/registrystore.h"

#include <QByteArray>
#include <QString>

// Registry access of the program over the registry store of this machine.

using RootKey = platform::RegistryHive;
inline constexpr RootKey HKEY_LOCAL_MACHINE = platform::RegistryHive::LocalMachine;
inline constexpr RootKey HKEY_CURRENT_USER = platform::RegistryHive::CurrentUser;

inline constexpr int REG_SZ = 1;
inline constexpr int REG_BINARY = 3;
inline constexpr int REG_DWORD = 4;

// False (Data untouched) when the key or value is missing or empty.
bool RegReadValue(RootKey root, const QString& subKey, const QString& valueName, int& size,
                  QByteArray& data, int& type);
// A REG_DWORD gives its decimal text; other values are read as text; empty when missing.
QString RegReadString(RootKey root, const QString& subKey, const QString& valueName);
bool RegWriteValue(RootKey root, const QString& subKey, const QString& valueName, int size,
                   const QByteArray& data, int type);
void RegWriteString(RootKey root, const QString& subKey, const QString& valueName,
                    const QString& text);

// A setting kept under both hives: the machine-wide value is read first, the user's wins.
// `found` tells whether either hive holds it.
QString RegReadSetting(const QString& subKey, const QString& valueName, bool* found = nullptr);
