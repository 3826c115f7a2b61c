#pragma once

#include <QSet>
#include <QString>

// The texts that many entities of one read hold alike (layer and line style names), kept once:
// each entity shares the first copy read rather than holding one of its own, which a drawing of
// a million elements on a few dozen layers would otherwise hold a million times.
class SharedTexts
{
public:
    const QString& Shared(const QString& text);

private:
    QSet<QString> m_texts;
};
