#pragma once

#include <QString>

#include <optional>

namespace cadhost {

// Every object of a drawing has a handle: a number that only grows and is never reused.
// It is shown as upper-case hexadecimal without leading zeros ("2F"). The same number is the
// object's 64-bit element ID, which the MicroStation personality shows in decimal.
using Handle = quint64; // 0 is no object

QString handleText(Handle handle);
std::optional<Handle> parseHandle(const QString& text); // hex, any case; nothing for 0 or junk

} // namespace cadhost
