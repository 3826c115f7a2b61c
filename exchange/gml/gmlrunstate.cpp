/*
 * Turns an export's start moment into an identifier prefix and version texts, then builds ids from
 * that prefix and two running counters.
 */
#include "exchange/gml/gmlrunstate.h"

#include "exchange/shared/gmlidentifiers.h"

#include <cmath>

GmlRunState::GmlRunState(const QDateTime& now)
    : m_now(now)
{
    // The moment as the CADs' day count: days since 30 December 1899 and the day's fraction.
    const double days = double(QDate(1899, 12, 30).daysTo(now.date())) +
                        double(now.time().msecsSinceStartOfDay()) / 86400000.0;
    // Noon on 1 January 1900 is day 2.5 and gives 250000; one unit is 0.864 seconds.
    m_idPrefix = QString::number(qint64(std::trunc(days * 100000.0)));
    m_versionId = now.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    m_versionStamp = QString(m_versionId).replace(u':', u'-');
}

QString GmlRunState::NextGmlId()
{
    return QStringLiteral("ID-") + m_idPrefix + QString::number(++GmlIdCounter);
}

QString GmlRunState::ObjectGuid(const QString& handle)
{
    // The markers keep the two forms apart: number 1 gives X1, handle 1 gives XIDH1.
    if (handle.isEmpty())
        return HandleToGuid(m_idPrefix + u'X' + QString::number(++LocalIdCounter));
    return HandleToGuid(m_idPrefix + QStringLiteral("XIDH") + handle);
}
