#include "cadbridge/commands/batchabort.h"

#include "cadbridge/commands/cancelhelper.h"
#include "common/files.h"

#include <QFile>
#include <QFileInfo>

const QString BatchAbort::OperationFile = QStringLiteral("Velmar_op.tmp");
const QString BatchAbort::StopFile = QStringLiteral("Velmar_end.tmp");

BatchAbort::BatchAbort(const QString& title)
    : m_operationFile(GetTempDir() + OperationFile)
    , m_stopFile(GetTempDir() + StopFile)
{
    // A stop file left by an earlier run would end this one at its first step.
    QFile::remove(m_stopFile);
    SaveTextToFile(QStringLiteral(".\r\n"), m_operationFile);
    vkStartCancelHelper(title, QStringLiteral("Przerwij"), OperationFile, StopFile, false);
}

BatchAbort::~BatchAbort()
{
    // The abort window closes when it no longer finds the operation file.
    QFile::remove(m_operationFile);
    QFile::remove(m_stopFile);
}

bool BatchAbort::StopRequested() const
{
    return QFileInfo::exists(m_stopFile);
}
