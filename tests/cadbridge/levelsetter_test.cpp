/*
 * Activates levels and layers by name through vkSetActiveLevel and checks three things: the result
 * code, the text sent to the CAD, and the level or CLAYER value the simulated CAD ends with. A
 * test attaches one kind of CAD first, because that decides the route: automation, key-ins or a
 * typed command line. The result alone is not enough to go by, since some routes report vkDone for
 * a refused name or vkFailed for a layer that was made.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

using ActiveLevel = SymbologyTest;

TEST_F(ActiveLevel, MicroStationCreatesAndActivatesTheLevelOnEveryRoute)
{
    struct Case
    {
        const char* route;
        const char* name;
        const char* level;  // active afterwards; empty: the level stays as it was
        QStringList keyins; // what reached the CAD as key-ins
    };
    // A V7 has no key-in that creates a level: it only activates a name of its level table
    // ("Budynki 1" there), and refuses one it does not know.
    const std::vector<Case> cases = {
        {"connect", "*A1", "A1", {}},
        {"connect", "Budynki 1", "Budynki 1", {}},
        {"connect", "a.b|c", "a_b_c", {}},
        {"v8", "*A1", "A1", {"lv=A1;level create A1;lv=A1"}},
        {"v7", "Budynki 1", "Budynki 1", {"lv=\"Budynki 1\""}},
        {"v7", "x=y", "", {"lv=x_y"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " " + c.name);
        const bool v7 = QLatin1String(c.route) == QLatin1String("v7");
        if (QLatin1String(c.route) == QLatin1String("connect"))
            attachConnect();
        else
            attachUstnKeyins(v7 ? CadKind::Ustn7 : CadKind::Ustn);
        if (v7)
            ustn->createLevel("Budynki 1");
        const QString before = ustn->activeLevel();
        // Counted after the V7 level has been added, so the later comparison sees only what
        // vkSetActiveLevel does.
        const int levels = drawing().layers().count();

        // For "x=y" on a V7 this is still vkDone although the level does not change: the key-in
        // was sent, and the refusal does not come back.
        EXPECT_EQ(vkSetActiveLevel(QString::fromUtf8(c.name)), vkDone);

        // The V8 creates and activates in one key-in: "*A1" loses its star and becomes three
        // commands joined by semicolons. CONNECT gets no key-in for a name.
        EXPECT_EQ(commands(), c.keyins);
        EXPECT_EQ(ustn->activeLevel(), *c.level ? QString::fromUtf8(c.level) : before);
        if (v7) {
            EXPECT_EQ(drawing().layers().count(), levels) << "a V7 has no level create";
        }
        EXPECT_EQ(vkSymbologyCache.Level, QString::fromUtf8(c.name)) << "as the caller gave it";
        forgetCad();
    }
}

TEST_F(ActiveLevel, MicroStationSelectsALevelByNumberWithTheKeyinAlone)
{
    attachConnect();
    ustn->createLevel("Drogi");
    // The level count serves as the number of the level just created, so no level may be added
    // between this line and the call.
    const QString number = QString::number(ustn->activeDrawing()->layers().count()); // the newest

    EXPECT_EQ(vkSetActiveLevel("*" + number), vkDone);

    EXPECT_EQ(commands(), QStringList({"lv=" + number}));
    EXPECT_EQ(ustn->activeLevel(), "Drogi");
}

TEST_F(ActiveLevel, ANameThatWouldEndTheKeyinIsRefused)
{
    attachUstnKeyins(CadKind::Ustn7);
    const QString before = ustn->activeLevel();

    // A semicolon separates key-ins, so this name would send "delete all" as a second command. It
    // is refused, not changed to an underscore as "=" is.
    EXPECT_EQ(vkSetActiveLevel("A;delete all"), vkFailed);

    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(ustn->activeLevel(), before);
}

TEST_F(ActiveLevel, AutoCadCreatesAMissingLayerAndMakesItActive)
{
    attachAcad();
    cadhost::Layer existing;
    existing.name = "ISTNIEJE";
    drawing().addLayer(existing);

    // The leading star is dropped and the slash becomes an underscore. The result 2 tells a new
    // layer from an existing one, which gives vkDone below.
    EXPECT_EQ(vkSetActiveLevel("*Nowa/warstwa"), 2) << "created";
    EXPECT_TRUE(drawing().layers().find("Nowa_warstwa"));
    EXPECT_EQ(variableText("CLAYER"), "Nowa_warstwa");

    EXPECT_EQ(vkSetActiveLevel("ISTNIEJE"), vkDone);
    EXPECT_EQ(variableText("CLAYER"), "ISTNIEJE");
    EXPECT_TRUE(commands().isEmpty()) << "automation alone";
}

TEST_F(ActiveLevel, TheAutoCadCommandLineQuotesANameWithBlanks)
{
    attachAcadDde();

    EXPECT_EQ(vkSetActiveLevel("Budynki 1"), vkFailed) << "a command line reports nothing";

    // _n makes the layer and _s makes it current. The last two returns enter the name and then end
    // the command.
    EXPECT_EQ(commands(),
              QStringList({vkCancelPrefix + "_-layer\r_n\r\"Budynki 1\"\r_s\r\"Budynki 1\"\r\r"}));
    EXPECT_TRUE(drawing().layers().find("Budynki 1"));
    EXPECT_EQ(variableText("CLAYER"), "Budynki 1");
}

TEST_F(ActiveLevel, WhenTheLayerTableDoesNotAnswerTheCommandLineMakesTheLayer)
{
    attachAcad(cadhost::AcadIdentity::intelliCad(), CadKind::Icad);
    // Raised after attaching, so that only the layer lookup fails and the bridge has to fall back
    // on typed commands.
    seam.faults().raise("Layers", "Item");

    EXPECT_EQ(vkSetActiveLevel("ROWY"), vkFailed);

    EXPECT_EQ(commands(),
              QStringList({vkCancelPrefix + "(command \"_layer\")\r_n\rROWY\r_s\rROWY\r\r"}));
    EXPECT_EQ(variableText("CLAYER"), "ROWY");
}
