#pragma once

#include <QString>

#include <optional>

// What a web feature service says instead of features when it refuses a request: its
// exception report (ServiceExceptionReport of WFS 1.0.0, or ExceptionReport of the later OGC
// services). The report's messages, one a line, when the file holds one, as the whole answer
// or inside a feature collection; nothing for any other file. A report without a message
// gives an empty text.
std::optional<QString> ServiceExceptionMessage(const QString& fileName);
