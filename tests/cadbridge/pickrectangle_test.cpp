#include "cadbridge/selection/pickrectangle.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/acad/commandline.h"
#include "cadhost/drawing/drawing.h"
#include "tests/cadbridge/symbologyfixture.h"
#include "tests/support/qtprinters.h"

// The temporary files left of the bridge's answers; the file through which a LISP text is
// loaded over DDE and the macro file MicroStation runs are the loaders' own and stay.
static QStringList answerFiles(QStringList files)
{
    files.removeIf([](const QString& f) { return f.endsWith(".lsp") || f.endsWith("ovustnc.bas"); });
    return files;
}

// The scripted user clicks the corners from upper right to lower left (CAD coordinates); the
// bridge gives them back in interface coordinates, sorted.
class PickRectangle : public SymbologyTest
{
protected:
    void clickCorners() { user.point({40, 30, 0}).point({10, 20, 0}); }
    static void expectSorted(const PickedRectangle& r)
    {
        EXPECT_EQ(r.X1, 20.0) << "X is the CAD's y";
        EXPECT_EQ(r.X2, 30.0);
        EXPECT_EQ(r.Y1, 10.0);
        EXPECT_EQ(r.Y2, 40.0);
    }
};

TEST_F(PickRectangle, MicroStationTakesBothCornersThroughItsInputQueue)
{
    attachConnect();
    clickCorners();
    PickedRectangle r;

    EXPECT_EQ(vkPickRectangle("Wskaż \"arkusz\"", r), 1);

    expectSorted(r);
    EXPECT_TRUE(ustn->activeTool().isDefault()) << "the fence command is ended";
    EXPECT_EQ(ustn->promptText(), ustn->activeTool().prompt()) << "the bridge's prompt is gone";
    EXPECT_TRUE(user.prompts().contains("Wskaż  arkusz ")) << "quotes became blanks";
    EXPECT_EQ(drawing().modelSpace().count(), 0) << "a fence leaves no element";
}

TEST_F(PickRectangle, AResetAfterTheFirstCornerCancels)
{
    attachConnect();
    user.point({1, 2, 0}).escape();
    PickedRectangle r;
    EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 0);
    EXPECT_EQ(r.X1, 2.0) << "the corners as far as they came";
    EXPECT_TRUE(ustn->activeTool().isDefault());
}

TEST_F(PickRectangle, AutoCadAsksThroughItsUtility)
{
    attachAcad();
    clickCorners();
    PickedRectangle r;
    EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 1);
    expectSorted(r);
    EXPECT_TRUE(user.prompts().contains("Określ przeciwległy narożnik: "));
    EXPECT_TRUE(user.messages().contains("Wskaż arkusz "));

    user.point({1, 1, 0}).escape();
    EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 0);
}

TEST_F(PickRectangle, WithoutAutomationAnAutoLispCommandWritesTheCorners)
{
    for (const bool intelliCad : {true, false}) { // the DDE attach keeps automation off
        SCOPED_TRACE(intelliCad ? "IntelliCAD" : "AutoCAD over DDE");
        if (intelliCad)
            attachAcad(cadhost::AcadIdentity::zwCad(), CadKind::Icad);
        else
            attachAcadDde();
        clickCorners();
        PickedRectangle r;

        EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 1);

        expectSorted(r);
        EXPECT_TRUE(user.prompts().contains("Wskaż arkusz"));
        EXPECT_TRUE(answerFiles(temporaryFiles()).isEmpty()) << answerFiles(temporaryFiles()).join(' ').toStdString();

        // Escape: the command's error handler writes "nil" and gives the handler back.
        user.escape();
        EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 0);
        EXPECT_TRUE(answerFiles(temporaryFiles()).isEmpty()) << answerFiles(temporaryFiles()).join(' ').toStdString();
        const auto handler = acad->commandLine().evaluateLisp("*error*");
        ASSERT_TRUE(handler.has_value());
        EXPECT_TRUE(handler->isEmpty() || handler->isNull() ||
                    handler->toText().compare("nil", Qt::CaseInsensitive) == 0)
            << "the program's handler does not stay in the drawing";

        EXPECT_TRUE(vkLispGetRectLoaded) << "the command is defined once per drawing";
        clickCorners();
        EXPECT_EQ(vkPickRectangle("Drugi", r), 1);
        expectSorted(r);
        forgetCad();
    }
}

// MicroStation below CONNECT and V7 pick through a BASIC macro that waits for the corners.
TEST_F(PickRectangle, MicroStationWithoutItsInputQueuePicksByMacro)
{
    for (const int kind : {CadKind::Ustn7, CadKind::Ustn}) {
        SCOPED_TRACE(kind);
        attachUstnKeyins(kind);
        clickCorners();
        PickedRectangle r;
        EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 1);
        expectSorted(r);
        EXPECT_TRUE(ustn->activeTool().isDefault());

        user.point({1, 2, 0}).escape();
        EXPECT_EQ(vkPickRectangle("Wskaż arkusz", r), 0) << "a reset after the first corner";
        EXPECT_TRUE(answerFiles(temporaryFiles()).isEmpty()) << answerFiles(temporaryFiles()).join(' ').toStdString();
        forgetCad();
    }
}
