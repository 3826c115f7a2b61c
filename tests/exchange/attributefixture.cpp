#include "tests/exchange/attributefixture.h"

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

QString TestDictionaryLines()
{
    return QStringLiteral("MAT||material\n"
                          "|||1|beton\n"
                          "|||2|drewno|drewno iglaste\n"
                          "|||other|inny\n"
                          "STAN||stan\n"
                          "|||missing|brak danych\n"
                          "|||E|eksploatowany\n"
                          "|||N|nieczynny\n"
                          "PRZ||przebieg;rodzajPrzewodu\n"
                          "|||P|podziemny\n"
                          "|||N|naziemny\n"
                          "|||kabel|kabel\n"
                          "|||rurowy|rurowy\n"
                          "ZRODLO||zrodlo\n"
                          "|||1|pomiar\n"
                          "|||unknown|nieznany\n"
                          "|||missing|brak\n"
                          "|||other|inne\n"
                          "MAIN||MAIN\n"
                          "|||numer|nr\n");
}
