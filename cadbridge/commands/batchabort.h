#pragma once

#include <QString>

// The stop files of a long batch command of the main window. While it lives the operation file
// holds "." and the abort window (the bridge's abort program) shows the title with its button
// "Przerwij"; the command asks between its units of work whether the person pressed it, which
// leaves the stop file. Both files are gone when it ends, whichever way the command left.
class BatchAbort
{
public:
    explicit BatchAbort(const QString& title);
    ~BatchAbort();
    BatchAbort(const BatchAbort&) = delete;
    BatchAbort& operator=(const BatchAbort&) = delete;

    bool StopRequested() const;
    // Full paths in the temporary folder.
    const QString& OperationFileName() const { return m_operationFile; }
    const QString& StopFileName() const { return m_stopFile; }

    // The names the abort program is given.
    static const QString OperationFile;
    static const QString StopFile;

private:
    QString m_operationFile;
    QString m_stopFile;
};
