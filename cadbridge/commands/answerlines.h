#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The lines of an answer file the CAD wrote (in its 8-bit code page), without the end of the
// last line; nothing when the file cannot be read.
std::optional<QStringList> vkReadAnswerLines(const QString& fileName);
