/*
 * Converts handles to upper-case hexadecimal and back, 47 to "2F"; reading trims whitespace and
 * rejects zero.
 */
#include "cadhost/drawing/handle.h"

namespace cadhost {

QString handleText(Handle handle)
{
    return QString::number(handle, 16).toUpper();
}

std::optional<Handle> parseHandle(const QString& text)
{
    bool ok = false;
    const Handle handle = text.trimmed().toULongLong(&ok, 16);
    if (!ok || handle == 0) {
        return std::nullopt;
    }
    return handle;
}

} // namespace cadhost
