#pragma once

#include <QString>

// MicroStation CONNECT, the first version that runs no BASIC macros.
inline constexpr float kUstnConnectVersion = 10.0f;

// The connected CAD's version, also kept in vkCadVersion: MicroStation from its Version (or a
// BASIC macro that reads MbeSession), which also sets vkUstnV8 and vkRestrictedProduct; the
// AutoCAD family, TurboCAD and DesignCAD from their version properties as whole numbers; 0 when
// it cannot be read, -100 for kinds and links that cannot be asked.
float vkGetCadVersion();

// A MicroStation version text as a number: "Version 08.11.09.578" is 8.1109578.
double vkUstnVersionFromText(const QString& text);
