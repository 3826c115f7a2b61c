#pragma once

#include <QString>

// The handle an identifier names: "ID-H" + handle, or a GML identifier with "XIDH" + handle,
// cut before a "_" that follows it (the version of the identifier).
QString HandleFromIdentifier(const QString& identifier);
// A text that can be a handle: a hexadecimal entity handle or a decimal 64-bit element ID.
bool IsElementHandleText(const QString& handle);
