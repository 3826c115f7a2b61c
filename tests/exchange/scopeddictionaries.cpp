/*
 * Turns bars into tabs, writes the text into a sandbox file and loads from it dictionaries that
 * the destructor frees without a handle.
 */
#include "tests/exchange/scopeddictionaries.h"

#include "definitions/dictionaries.h"

#include <gtest/gtest.h>

ScopedDictionaries::ScopedDictionaries(const QString& lines)
{
    QString text = lines;
    text.replace(u'|', u'\t');
    const QString file = m_sandbox.writeFile(QStringLiteral("dictionaries.csv"), text.toUtf8());
    QString error;
    EXPECT_TRUE(LoadDictionaries(file, &error)) << error.toStdString();
}

ScopedDictionaries::~ScopedDictionaries()
{
    FreeDictionaries();
}
