/*
 * Joins the system locale's short date to a fixed 24-hour HH:mm:ss time.
 */
#include "common/datetimetext.h"

#include <QLocale>

QString UserDateTimeText(const QDateTime& moment)
{
    const QLocale locale = QLocale::system();
    return locale.toString(moment.date(), QLocale::ShortFormat) + u' '
           + moment.time().toString(QStringLiteral("HH:mm:ss"));
}
