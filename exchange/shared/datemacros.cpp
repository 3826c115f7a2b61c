/*
 * Replaces date macros in a text by one given moment, so all macros of that text agree even around
 * midnight.
 */
#include "exchange/shared/datemacros.h"

namespace {

bool holdsDateMacro(const QString& s)
{
    // Looking for "$gmldate" also finds "$gmldatetime", which begins with it.
    return s.contains(QLatin1String("$gmldate")) || s.contains(QLatin1String("$datapom"));
}

} // namespace

void ExpandDateMacros(QString& s)
{
    if (holdsDateMacro(s))
        ExpandDateMacros(s, QDateTime::currentDateTime());
}

void ExpandDateMacros(QString& s, const QDateTime& now)
{
    if (!holdsDateMacro(s))
        return;
    const QString date = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    // "$gmldate" begins "$gmldatetime": the longer one goes first.
    s.replace(QLatin1String("$gmldatetime"), date + u'T' + now.time().toString(QStringLiteral("hh:mm:ss")));
    s.replace(QLatin1String("$datapom"), date);
    s.replace(QLatin1String("$gmldate"), date);
}
