/*
 * Drives the colour button, its drop-down palette and the custom colours kept in the registry.
 * DropDown() hands back the palette, mouse and key events act on its swatches, and the button then
 * shows what was chosen. The colour dialog is answered by a script, so an answer has to be queued
 * before the click that opens it.
 */
#include "common/colorpicker.h"
#include "common/registry.h"
#include "common/scripteddialogservice.h"

#include "../support/sandbox.h"

#include <gtest/gtest.h>

#include <QTest>

namespace {

const QString kKey = QStringLiteral("SoftWare\\Ovra");

// Index 0 to 15 maps to the value names ColorA to ColorP, so customValue(3) reads ColorD.
QString customValue(int index)
{
    return RegReadString(HKEY_CURRENT_USER, kKey,
                         QStringLiteral("Color") + QChar(QLatin1Char(char('A' + index))));
}

} // namespace

TEST(ColorPicker, CustomColoursReadWhiteWhenMissingAndAreWrittenAfterAChoice)
{
    Sandbox sandbox;
    ScriptedDialogService script;
    ScopedDialogService scoped(script);
    // ColorC is index 2. Text that cannot be parsed has to read as white, just like a missing
    // value.
    RegWriteString(HKEY_CURRENT_USER, kKey, "ColorC", "zz"); // not hexadecimal

    TColorBtn button;
    TColPickDlg* palette = button.DropDown();
    ASSERT_NE(palette, nullptr);
    TColorPicker* picker = palette->picker();
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(picker->customSwatch(i)->color(), clWhite) << i;

    // The right button redefines a custom colour in the colour dialog; a click chooses it.
    script.answerColor(0x123456);
    QTest::mouseClick(picker->customSwatch(3), Qt::RightButton);
    EXPECT_EQ(picker->customSwatch(3)->color(), 0x123456u);
    EXPECT_EQ(script.last<ColorRequest>()->color, clWhite);
    QTest::mouseClick(picker->customSwatch(3), Qt::LeftButton);

    EXPECT_EQ(button.activeColor(), 0x123456u);
    EXPECT_EQ(button.targetColor(), 0x123456u);
    EXPECT_FALSE(button.autoClicked());
    EXPECT_EQ(customValue(3), "123456");
    // One choice writes the whole set, so the missing values and the unreadable ColorC are now
    // stored as white.
    for (int i : {0, 2, 15})
        EXPECT_EQ(customValue(i), "FFFFFF") << i;
    EXPECT_EQ(LoadCustomColors("")[3], 0x123456u) << "an empty key means the default one";
}

TEST(ColorPicker, PaletteOpensOnTheTargetAndEscapeChoosesNothing)
{
    Sandbox sandbox;
    ScriptedDialogService script;
    ScopedDialogService scoped(script);
    CustomColors custom;
    custom.fill(clWhite);
    custom[5] = 0x0A0B0C;
    SaveCustomColors("Ovra", custom);

    TColorBtn button;
    struct Case
    {
        TColor target;
        const char* pressed;
    };
    // One target from the standard colours, one from the custom colours saved above, and one found
    // in neither, which the "other" swatch has to show.
    for (const Case& c :
         {Case{0x0000FF, "Standard18"}, Case{0x0A0B0C, "Custom5"}, Case{0x010203, "OtherSwatch"}}) {
        SCOPED_TRACE(c.pressed);
        button.setTargetColor(c.target);
        TColPickDlg* palette = button.DropDown();
        auto* pressed = palette->findChild<TColorSwatch*>(c.pressed);
        ASSERT_NE(pressed, nullptr);
        EXPECT_TRUE(pressed->isChecked());
        EXPECT_EQ(pressed->color(), c.target);
        QTest::keyClick(palette, Qt::Key_Escape);
        EXPECT_FALSE(palette->chose());
    }
    // Setting a target and escaping three times has left the active colour alone.
    EXPECT_EQ(button.activeColor(), clBlack);

    // The automatic button, and the colour dialog of "Więcej kolorów...".
    button.setAutomaticColor(0x00FF00);
    TColPickDlg* palette = button.DropDown();
    palette->picker()->autoButton()->click();
    EXPECT_TRUE(button.autoClicked());
    EXPECT_EQ(button.activeColor(), 0x00FF00u);

    script.answerColor(0x445566);
    palette = button.DropDown();
    palette->picker()->otherButton()->click();
    EXPECT_EQ(button.activeColor(), 0x445566u);
    // Choosing an ordinary colour clears the mark left by the automatic button.
    EXPECT_FALSE(button.autoClicked());
}

TEST(ColorPicker, ButtonLayoutFollowsItsHeightAndArrowWidth)
{
    TColorBtn button;
    // 3 is below the smallest arrow width and is raised to 7; 12 is taken as it stands.
    button.setDDArrowWidth(3);
    EXPECT_EQ(button.DDArrowWidth(), 7);
    EXPECT_EQ(button.width(), 22 + 7);
    button.setDDArrowWidth(12);
    EXPECT_EQ(button.width(), 22 + 12);
    EXPECT_EQ(button.Btn1->geometry(), QRect(0, 0, 22, 22));
    EXPECT_EQ(button.Btn2->geometry(), QRect(22, 0, 12, 22));

    TColorPicker picker;
    const int autoTop = picker.standardSwatch(0)->y();
    picker.setDDIsAuto(false);
    // Without the automatic button the swatches move up by its 22 pixels and the picker shrinks by
    // as much.
    EXPECT_EQ(picker.standardSwatch(0)->y(), autoTop - 22);
    EXPECT_EQ(picker.height(), 210 - 22);
}
