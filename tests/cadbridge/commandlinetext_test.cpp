/*
 * Tests that a name typed into a CAD's command line stays a name and is not read as syntax there.
 * The first test checks the text rules themselves; the others run them through the public setters,
 * by automation, over DDE or in key-ins, and look at the drawing for damage. Each hostile name
 * runs against a freshly attached CAD, with faults and cached symbology cleared afterwards, so
 * that one name cannot affect the next.
 */
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entity.h"
#include "platform/autofaults.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

#include <functional>

namespace {

const QString kEscape(QChar(27));

// Texts that the command line would run as code, or that cancel the command they are part of.
const QStringList& hostileNames()
{
    static const QStringList names = {
        QStringLiteral("(entdel(entlast))"),
        QStringLiteral("x") + kEscape + QStringLiteral("_ERASE _ALL "),
        QStringLiteral("\"x") + kEscape + QStringLiteral("_ERASE _ALL \""),
        QStringLiteral("!kasuj"),
        QStringLiteral("'_ERASE"),
        QStringLiteral("^C_ERASE"),
        QStringLiteral("a") + QChar(3) + QStringLiteral("_ERASE _ALL "),
        QStringLiteral("a\tb"),
        QStringLiteral("a") + QChar(127),
    };
    return names;
}

// A public setter that takes a text from its caller and may put it on the command line.
struct Setter
{
    const char* name;
    std::function<int(const QString&)> call;
    // The table whose failure sends the setter from automation to the command line; none when
    // automation never falls back.
    const char* unansweringTable;
};

const std::vector<Setter>& commandLineSetters()
{
    // The variable row has no table to fail, so the loop over both routes runs it over DDE only.
    static const std::vector<Setter> setters = {
        {"layer", [](const QString& n) { return vkSetActiveLevel(n); }, "Layers"},
        {"linetype", [](const QString& n) { return vkSetActiveLineStyle(n); }, "Linetypes"},
        {"layer linetype", [](const QString& n) { return vkSetLayerLineStyle(n); }, "Linetypes"},
        {"text style", [](const QString& n) { return vkSetTextFont(n); }, "TextStyles"},
        {"variable value",
         [](const QString& n) { return vkSetCadVariable(QStringLiteral("USERS1"), n); },
         nullptr},
    };
    return setters;
}

} // namespace

class CommandLineText : public SymbologyTest
{
protected:
    void drawTwoLines()
    {
        // These two lines are the evidence: code that erases everything or the last entity would
        // change the count of 2.
        drawing().add(cadhost::Entity::line({0, 0, 0}, {10, 0, 0}));
        drawing().add(cadhost::Entity::line({0, 0, 0}, {0, 10, 0}));
        // A LISP variable that "!kasuj" would give to the prompt.
        acad->commandLine().type(QStringLiteral("(setq kasuj \"ZNISZCZONE\")\r"));
        // Drops the setup's own traffic from the transcript.
        seam.transcript().clear();
    }

    int entityCount() const { return drawing().modelSpace().count(); }
};

TEST_F(CommandLineText, TextsTheCommandLineReadsAsSyntaxAreRefused)
{
    struct Case
    {
        const char* text;
        bool plain;
    };
    // Position decides for some characters: "(", "!" and "'" are refused at the start but pass
    // inside, as in "a(b)". A double quote or a control character is refused inside too, since it
    // would end the quoted text or act as a key. One literal is split because "\x1bb" would take
    // the b as another hex digit.
    const std::vector<Case> cases = {
        {"Budynki", true},     {"Budynki mieszkalne", true}, {"_x", true},
        {"a(b)", true},        {"a!b", true},                {"x'y", true},
        {"(a)", false},        {"!a", false},                {"'ZOOM", false},
        {"^Cx", false},        {"a\"b", false},              {"a\rb", false},
        {"a\nb", false},       {"a\tb", false},              {"a\x1b" "b", false},
        {"a\x7f", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(vkIsPlainCommandLineText(QString::fromUtf8(c.text)), c.plain);
        EXPECT_EQ(vkCommandLineName(QString::fromUtf8(c.text)).has_value(), c.plain);
        EXPECT_EQ(vkCommandLineQuoted(QString::fromUtf8(c.text)).has_value(), c.plain);
    }
    EXPECT_EQ(vkCommandLineName("Budynki mieszkalne"), QString("\"Budynki mieszkalne\""));
}

// Each setter that ends on the command line, over DDE and through automation when its table
// does not answer, refuses a hostile name: the drawing keeps its entities and gets no record
// of the name, and the setter reports failure.
TEST_F(CommandLineText, EverySetterRefusesAHostileNameOnEveryRoute)
{
    for (const bool automation : {true, false}) {
        for (const Setter& setter : commandLineSetters()) {
            if (automation && !setter.unansweringTable)
                continue;
            for (const QString& name : hostileNames()) {
                SCOPED_TRACE(std::string(automation ? "automation, " : "DDE, ") + setter.name +
                             ": " + name.toStdString());
                attachAcadBy(automation);
                drawTwoLines();
                // The fault comes after the attachment, which has to succeed, and forces the
                // setter off automation and onto the command line.
                if (automation)
                    platform::AutoFaults::instance().raise(
                        QString(), QString::fromLatin1(setter.unansweringTable));
                const int layers = drawing().layers().count();
                const QString users1 = variableText("USERS1");

                EXPECT_EQ(setter.call(name), vkFailed);

                // Cleared before the checks, so that reading the drawing and USERS1 does not meet
                // the fault.
                platform::AutoFaults::instance().clear();
                EXPECT_EQ(entityCount(), 2);
                EXPECT_EQ(drawing().layers().count(), layers);
                EXPECT_EQ(variableText("USERS1"), users1);
                // A command left waiting would take the next text as its answer.
                EXPECT_TRUE(acad->commandLine().activeCommand().isEmpty());
                // The cache is not part of the attachment; a value kept from this name could keep
                // the next setter from sending anything.
                vkSymbologyCache = {};
                forgetCad();
            }
        }
    }
}

TEST_F(CommandLineText, APlainNameStillReachesTheCommandLine)
{
    attachAcadDde();
    drawTwoLines();

    EXPECT_EQ(vkSetCadVariable(QStringLiteral("USERS1"), QStringLiteral("Łąka nad rzeką")),
              vkDone);
    // The result is not checked here; CLAYER below shows whether the name arrived whole.
    vkSetActiveLevel(QStringLiteral("Łąka nad rzeką"));

    EXPECT_EQ(variableText("USERS1"), QStringLiteral("Łąka nad rzeką"));
    EXPECT_EQ(variableText("CLAYER"), QStringLiteral("Łąka nad rzeką"));
    EXPECT_EQ(entityCount(), 2);
}

// Over DDE and in key-ins texts travel in code page 1250: a letter it has no byte for would
// reach the CAD as "?".
TEST_F(CommandLineText, LettersOutsideTheCodePageAreRefusedOverDdeAndInKeyins)
{
    // Only the first letter has no byte in code page 1250, and that one letter is enough to refuse
    // the whole text.
    const QString name = QStringLiteral("Ωmega");

    attachAcadDde();
    EXPECT_EQ(vkSetCadVariable(QStringLiteral("USERS1"), name), vkFailed);
    EXPECT_EQ(vkSetActiveLevel(name), vkFailed);
    EXPECT_TRUE(commands().isEmpty());
    // A substituted letter would have left this layer behind.
    EXPECT_FALSE(drawing().layers().find(QStringLiteral("?mega")));
    forgetCad();

    attachUstnKeyins(CadKind::Ustn7);
    const QString before = ustn->activeLevel();
    EXPECT_EQ(vkSetActiveLevel(name), vkFailed);
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(ustn->activeLevel(), before);
}
