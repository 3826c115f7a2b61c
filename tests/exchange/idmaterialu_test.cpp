/*
 * Runs tables of identifier texts through the formatter and the item check, and expands date
 * macros in place from a fixed moment, so the results don't depend on the clock.
 */
#include "exchange/shared/datemacros.h"
#include "exchange/shared/idmaterialu.h"

#include <gtest/gtest.h>

namespace {

TEST(IdMaterialu, ValidIdentifiersBecomeGroupsAndInvalidOnesAreDropped)
{
    // Third parts 1901 and 2998 pass while 1900 and 2999 fail. A refused item in a | list takes
    // its separator with it: three items give two groups. A ready group passes unchanged.
    const struct
    {
        const char* text;
        const char* groups;
    } cases[] = {
        {"P.0.1901.0",
         "(bt:BT_IdMaterialu=(bt:pierwszyCzlon=P;bt:drugiCzlon=0;bt:trzeciCzlon=1901;bt:czwartyCzlon=0))"},
        {"P.0.1900.0", ""},
        {"C.abc.2020.1",
         "(bt:BT_IdMaterialu=(bt:pierwszyCzlon=C;bt:drugiCzlon=abc;bt:trzeciCzlon=2020;bt:czwartyCzlon=1))"},
        {"W.1.2998.7|X.1.2000.1|P.2.1999.0",
         "(bt:BT_IdMaterialu=(bt:pierwszyCzlon=W;bt:drugiCzlon=1;bt:trzeciCzlon=2998;bt:czwartyCzlon=7))|"
         "(bt:BT_IdMaterialu=(bt:pierwszyCzlon=P;bt:drugiCzlon=2;bt:trzeciCzlon=1999;bt:czwartyCzlon=0))"},
        {"P.0.2999.0", ""},
        {"P..2000.0", ""},
        {"P.1.2000.-1", ""},
        {"P.1.2000", ""},
        {"P.1.2000.1.5", ""},
        {"p.1.2000.1", ""},
        {"(bt:BT_IdMaterialu=(x=1))", "(bt:BT_IdMaterialu=(x=1))"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatIdMaterialu(QString::fromUtf8(c.text)), QString::fromUtf8(c.groups)) << c.text;
        const QString text = QString::fromUtf8(c.text);
        // The item check takes one item, so lists are skipped; an empty expected text means
        // refusal.
        if (!text.contains(u'|'))
            EXPECT_EQ(IsIdMaterialuItem(text), *c.groups != 0) << c.text;
    }
}

TEST(DateMacros, DateAndTimeReplaceTheirMacrosAndTheLongerNameWins)
{
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 2));
    // $gmldate begins $gmldatetime: replaced first, it would leave "2024-03-07time".
    QString s = QStringLiteral("a=$gmldatetime;b=$gmldate;c=$datapom;d=$gml");
    ExpandDateMacros(s, now);
    EXPECT_EQ(s, "a=2024-03-07T09:05:02;b=2024-03-07;c=2024-03-07;d=$gml");
}

} // namespace
