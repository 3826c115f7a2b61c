#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <initializer_list>

namespace platform {

// Writes the bytes into a temporary file beside the target and renames it over the target, so
// a failed write never leaves a half-written or truncated file. False when anything failed.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes);
// The same for a file made of parts, written one after the other.
bool writeFileAtomically(const QString& fileName, std::initializer_list<QByteArrayView> parts);

} // namespace platform
