#include "exchange/shared/datemacros.h"

void ExpandDateMacros(QString& s, const QDateTime& now)
{
    if (!s.contains(QLatin1String("$gmldate")) && !s.contains(QLatin1String("$datapom")))
        return;
    const QString date = now.date().toString(QStringLiteral("yyyy-MM-dd"));
    // "$gmldate" begins "$gmldatetime": the longer one goes first.
    s.replace(QLatin1String("$gmldatetime"), date + u'T' + now.time().toString(QStringLiteral("hh:mm:ss")));
    s.replace(QLatin1String("$datapom"), date);
    s.replace(QLatin1String("$gmldate"), date);
}
