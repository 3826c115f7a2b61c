#pragma once

#include <QDateTime>
#include <QString>

// What one GML export run numbers and stamps: the gml:ids it generates, the prefix that makes
// its identifiers unique, and the version of the objects it writes.
class GmlRunState
{
public:
    explicit GmlRunState(const QDateTime& now);

    // "ID-" + the prefix + the next number (the first is 1).
    QString NextGmlId();
    // The local identifier of an element: from its handle, or without one from the run's next
    // local number.
    QString ObjectGuid(const QString& handle);

    const QDateTime& Now() const { return m_now; }
    // The digits of the moment as a day count times 100000, distinct per run.
    const QString& IdPrefix() const { return m_idPrefix; }
    // "yyyy-mm-ddThh:mm:ss"; the stamp has "-" for every ":".
    const QString& VersionId() const { return m_versionId; }
    const QString& VersionStamp() const { return m_versionStamp; }

private:
    QDateTime m_now;
    QString m_idPrefix;
    QString m_versionId;
    QString m_versionStamp;
    qint64 GmlIdCounter = 0;   // gml:ids generated
    qint64 LocalIdCounter = 0; // local identifiers of elements without a handle
};
