#pragma once

#include "model/sharedname.h"

#include <QHash>
#include <QString>

// The layer and line style names of one read, each taken once from the program's shared names:
// a read meets the same few dozen names a million times, and finds them here without the
// shared table's lock.
class SharedTexts
{
public:
    const SharedName& Shared(const QString& text);

private:
    QHash<QString, SharedName> m_texts;
};
