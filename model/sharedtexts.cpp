/*
 * Returns a text's cached SharedName, making it when first met.
 */
#include "model/sharedtexts.h"

const SharedName& SharedTexts::Shared(const QString& text)
{
    auto it = m_texts.constFind(text);
    if (it == m_texts.constEnd())
        it = m_texts.insert(text, SharedName(text));
    return *it;
}
