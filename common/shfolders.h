#pragma once

#include <QString>

// Special folders by their Windows CSIDL numbers.
inline constexpr int CSIDL_PERSONAL = 0x0005;
inline constexpr int CSIDL_APPDATA = 0x001a;
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;
inline constexpr int CSIDL_WINDOWS = 0x0024;
inline constexpr int CSIDL_SYSTEM = 0x0025;
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x002b;
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002e;

// The folder's path without a trailing separator; the registry's shell-folder values answer
// when the system knows none; empty for an unknown folder.
QString GetSpecialFolder(int csidl);
