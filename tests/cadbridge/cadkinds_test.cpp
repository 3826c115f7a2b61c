/*
 * Checks the lookups that turn a CAD kind code into its names and settings key, and the list of
 * kinds the user may choose. No CAD is started: the lookups are called with plain codes, and the
 * list is global bridge state that the second test resets at its end.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"

#include <gtest/gtest.h>

TEST(CadKinds, EachKindHasItsNameTitleShortNameAndSettingsKey)
{
    struct Case
    {
        int kind;
        int subVersion;
        QString name, title, shortName, key;
    };
    // The sub-version affects only the key, and only for some kinds: 201 turns USTN into USTNXM
    // for kind 2 but leaves ACAD for kind 12. Unknown codes such as 13 get the general name "CAD".
    const Case cases[] = {
        {1, 0, "MicroStation", "MicroStation 95/V7/SE/J", "Ustn7", "USTN7"},
        {2, 0, "MicroStation", "MicroStation V8/XM", "Ustn", "USTN"},
        {2, 201, "MicroStation", "MicroStation V8/XM", "Ustn", "USTNXM"},
        {11, 0, "AutoCAD", "AutoCAD R14", "Acad", "ACAD"},
        {12, 122, "AutoCAD", "AutoCAD/BricsCAD", "Acad", "ACAD"},
        {12, 201, "AutoCAD", "AutoCAD/BricsCAD", "Acad", "ACAD"},
        {21, 0, "IntelliCAD", "IntelliCAD", "Icad", "ICAD"},
        {31, 0, "TurboCAD", "TurboCAD", "Tcad", "TCAD"},
        {41, 411, "DesignCAD", "DesignCAD", "Dcad", "DCAD"},
        {50, 0, "CAD", "CAD", "CAD", "OVCAD"},
        {60, 0, "Corel DRAW", "Corel DRAW", "CorelD", "CORD"},
        {0, 0, "CAD", "CAD", "CAD", ""},
        {13, 0, "CAD", "CAD", "CAD", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(vkCadKindName(c.kind), c.name);
        EXPECT_EQ(vkCadKindTitle(c.kind), c.title);
        EXPECT_EQ(vkCadKindShortName(c.kind), c.shortName);
        EXPECT_EQ(vkCadRegistryKeyName(c.kind, c.subVersion), c.key);
    }
}

TEST(CadKinds, AllowedKindsMatchWholeCodesOnly)
{
    vkSetAllowedCadKinds({12});
    // The list is a text with \r on both sides of each code, which lets 2 be told from the end of
    // 12.
    EXPECT_EQ(vkAllowedKinds, "\r12\r");
    EXPECT_FALSE(vkIsCadKindAllowed(2));
    EXPECT_FALSE(vkIsCadKindAllowed(1));
    EXPECT_TRUE(vkIsCadKindAllowed(12));

    vkSetAllowedCadKinds({1, 2, 12, 21});
    EXPECT_EQ(vkAllowedKinds, "\r1\r2\r12\r21\r");
    for (const int kind : {1, 2, 12, 21})
        EXPECT_TRUE(vkIsCadKindAllowed(kind)) << kind;
    // 212 is 2 and 12 run together; it must not match although both are allowed.
    for (const int kind : {0, 11, 31, 41, 60, 212})
        EXPECT_FALSE(vkIsCadKindAllowed(kind)) << kind;

    // An empty list allows nothing, rather than everything.
    vkSetAllowedCadKinds({});
    EXPECT_FALSE(vkIsCadKindAllowed(12));
    vkResetBridgeState();
}
