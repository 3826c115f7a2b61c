/*
 * Checks single values the bridge reads from a running CAD: the text of the angle base, the first
 * index of model space and the program version. Most tests start a host, attach and then call one
 * reading function, comparing the global or the number it leaves. The parsing of MicroStation
 * version texts needs no CAD and is checked on plain strings.
 */
#include "cadbridge/attach/anglebase.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/attach/cadversion.h"
#include "cadbridge/attach/indexbase.h"
#include "cadbridge/state/operationframe.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/cadfixture.h"

#include <numbers>

using CadValues = CadBridgeTest;

TEST_F(CadValues, TheAngleBaseIsTypedInTheDrawingsAngleUnits)
{
    struct Case
    {
        qint64 units;
        double base;
        qint64 clockwise;
        const char* text;
    };
    const double quarter = std::numbers::pi / 2;
    // ANGBASE is in radians: pi/2 becomes 90 degrees, 100 grads (units 2) or 1.570796 radians
    // (units 3). Units 1 and 4 are still written as decimal degrees. A clockwise drawing turns the
    // sign, so pi/4 gives -45, but zero stays without a minus.
    const std::vector<Case> cases = {
        {0, quarter, 0, "90.000000"},  {0, quarter, 1, "-90.000000"},
        {2, quarter, 0, "100.000000"}, {3, quarter, 0, "1.570796"},
        {1, quarter, 0, "90.000000"},  {4, quarter / 2, 1, "-45.000000"},
        {0, 0.0, 1, "0.000000"},
    };
    startAcad(cadhost::AcadIdentity::autoCad(19));
    attachAs(CadKind::Acad);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        cadhost::Drawing& drawing = *acad->activeDrawing();
        drawing.setVariable("AUNITS", c.units);
        drawing.setVariable("ANGBASE", c.base);
        drawing.setVariable("ANGDIR", c.clockwise);
        vkAngleBaseText.clear();

        vkReadAngleBase();

        EXPECT_EQ(vkAngleBaseText, QString::fromLatin1(c.text));
    }
    // With the read failing, the text must become "0" and not keep the "0.000000" of the last row.
    seam.faults().raise("Document", "GetVariable");
    vkReadAngleBase();
    EXPECT_EQ(vkAngleBaseText, "0") << "unreadable";
}

TEST_F(CadValues, TheIndexBaseIsOneOnlyForIntelliCadProgramsWithoutAnItemZero)
{
    struct Case
    {
        const char* name;
        cadhost::AcadIdentity identity;
        int kind;
        bool withEntity;
        int base;
    };
    // The two ZwCAD rows differ only in the drawn line: with it the base is 1, in an empty model
    // space it stays 0.
    const std::vector<Case> cases = {
        {"ZwCAD", cadhost::AcadIdentity::zwCad(2020), CadKind::Icad, true, 1},
        {"ZwCAD, nothing drawn", cadhost::AcadIdentity::zwCad(2020), CadKind::Icad, false, 0},
        {"GstarCAD", cadhost::AcadIdentity::gstarCad(2012), CadKind::Icad, true, 0},
        {"AutoCAD", cadhost::AcadIdentity::autoCad(19), CadKind::Acad, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startAcad(c.identity);
        if (c.withEntity)
            acad->activeDrawing()->add(cadhost::Entity::line({0, 0, 0}, {1, 1, 0}));
        attachAs(c.kind);
        // attachAs leaves the link closed, and the detection looks into the open drawing.
        vkConnect();

        vkDetectModelSpaceIndexBase();

        EXPECT_EQ(vkIndexBase, c.base);
        vkDisconnect();
        vkCadKind = CadKind::None;
        vkCadSubVersion = CadSubVersion::None;
        acad.reset();
    }
}

TEST_F(CadValues, MicroStationVersionTextsReadAsNumbers)
{
    struct Case
    {
        const char* text;
        double version;
    };
    for (const Case& c : {Case{"Version 08.11.09.578", 8.1109578}, Case{"10.00.00.25", 10.000025},
                          Case{"Wersja 08.05.02.70 x86", 8.050270},
                          Case{"08.11.07.443-e", 8.1107443}, Case{"7", 7.0}, Case{"", 0.0}})
        EXPECT_NEAR(vkUstnVersionFromText(QString::fromLatin1(c.text)), c.version, 1e-9) << c.text;
}

TEST_F(CadValues, TheVersionIsReadByKind)
{
    startAcad(cadhost::AcadIdentity::autoCad(22));
    attachAs(CadKind::Acad);
    EXPECT_EQ(vkGetCadVersion(), 22.0f) << "the first two characters, whole";
    // AutoCAD 22 is still running here, so -100 comes from the kind alone.
    vkCadKind = CadKind::AcadR14;
    EXPECT_EQ(vkGetCadVersion(), -100.0f);
    EXPECT_EQ(vkCadVersion, -100.0f);
    acad.reset();

    vkCadKind = CadKind::None;
    startUstn();
    attachAs(CadKind::Ustn);
    EXPECT_NEAR(vkGetCadVersion(), 10.000025, 1e-5);
    EXPECT_TRUE(vkUstnV8);
    EXPECT_FALSE(vkRestrictedProduct);
}
