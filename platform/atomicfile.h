#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes the bytes into a temporary file beside the target and renames it over the target, so
// a failed write never leaves a half-written or truncated file. False when anything failed.
bool writeFileAtomically(const QString& fileName, const QByteArray& bytes);

} // namespace platform
