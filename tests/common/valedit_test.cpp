/*
 * Drives the numeric edit with simulated keys, direct setters and a focus event, then compares its
 * text and value. Typed text is reformatted on Return or on leaving the edit, with a decimal comma
 * whichever separator was typed.
 */
#include "common/valedit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

TEST(ValEdit, TypedTextIsShownInTheEditsFormat)
{
    struct Case
    {
        int precision;
        const char* typed;
        const char* shown;
        double value;
    };
    // The value follows the rounded text, not the typed one: 1,5551 at precision 2 gives 1,56 and
    // 1.56. A negative that rounds to zero loses its sign, and precision -1 keeps the decimals as
    // typed.
    const Case cases[] = {
        {2, "1.5", "1,50", 1.5},
        {2, "1,5551", "1,56", 1.56},
        {0, "12,7", "13", 13.0},
        {3, "-0,0001", "0,000", 0.0},
        {-1, "0.25", "0,25", 0.25},
        {2, "abc", "0,00", 0.0},
        {1, "1 234,5 m", "1234,5", 1234.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TValEdit edit;
        edit.setPrecision(c.precision);
        edit.clear();
        QTest::keyClicks(&edit, QString::fromUtf8(c.typed));
        QTest::keyClick(&edit, Qt::Key_Return);
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.shown));
        EXPECT_DOUBLE_EQ(double(edit.value()), c.value);
    }
}

TEST(ValEdit, ValueAndPrecisionReformatAndLeavingTheEditToo)
{
    TValEdit edit;
    edit.setValue(0.25);
    EXPECT_EQ(edit.text(), "0,25") << "free format";
    edit.setPrecision(3);
    EXPECT_EQ(edit.text(), "0,250");
    // Goes through Qt's property system by name; an undeclared name would only create a dynamic
    // property and leave the text unchanged.
    edit.setProperty("Value", 2.0);
    EXPECT_EQ(edit.text(), "2,000");

    QWidget form;
    auto* value = new TValEdit(&form);
    value->setPrecision(2);
    value->setText("3.14159");
    bool formSawFormatted = false;
    QObject::connect(value, &QLineEdit::editingFinished,
                     [&] { formSawFormatted = value->text() == "3,14"; });
    // Sending the event directly runs the handler at once, so the test needs no shown or focused
    // window.
    QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(value, &leave);
    EXPECT_EQ(value->text(), "3,14");
    EXPECT_TRUE(formSawFormatted) << "the edit reformats before the form's own handler runs";
}
