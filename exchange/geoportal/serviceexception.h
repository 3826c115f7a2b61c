#pragma once

#include <QString>

#include <optional>

struct GmlNode;

// What a web feature service says instead of features when it refuses a request: its
// exception report (ServiceExceptionReport of WFS 1.0.0, or ExceptionReport of the later OGC
// services). The report's messages, one a line, when the element is a report or holds one;
// nothing for any other element. A report without a message gives an empty text.
std::optional<QString> ServiceExceptionMessage(const GmlNode& element);
