/*
 * Supplies the dictionary text from which the attribute list tests build their ScopedDictionaries.
 */
#include "tests/exchange/attributefixture.h"

#include "definitions/dictionaries.h"

#include <gtest/gtest.h>

// Expected rows in those tests rest on these entries: "nr=17" is listed as "numer=17" through the
// last one.
QString TestDictionaryLines()
{
    // A line starting with a name opens a dictionary, and the "|||" lines below belong to it, so
    // order matters: code N is "nieczynny" under STAN but "naziemny" under PRZ.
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
