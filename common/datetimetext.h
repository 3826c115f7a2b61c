#pragma once

#include <QDateTime>
#include <QString>

// Date and time as the user's settings write them (short date, long time), as in the debug log.
QString UserDateTimeText(const QDateTime& moment);
