#pragma once

#include <QString>

// What the attribute window shows in place of a structured value (a group in parentheses).
inline const QString GroupPlaceholder = QStringLiteral("( ... )");

// The person and organisation attributes, edited in a window of their own.
inline bool HasPersonEditor(const QString& name)
{
    return name == u"przedstawiciel" || name == u"wladajacy";
}

// Dates get the date picker: names beginning with "data" (and longer), "waznyOd", "waznoscOd",
// "waznoscDo".
inline bool IsDateAttribute(const QString& name)
{
    return (name.startsWith(QLatin1String("data")) && name.size() > 4) || name == u"waznyOd" ||
           name == u"waznoscOd" || name == u"waznoscDo";
}
