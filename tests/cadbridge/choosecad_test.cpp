/*
 * Opens the window in which a person chooses the CAD kind and checks what vkChooseCadKind leaves
 * in vkCadKind, vkCadName and the kind's settings. The handler given to script.expect has to be
 * registered before the call, as it works the window while the call is still running. What it sees
 * is kept in locals and compared after the call returns.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "common/registry.h"
#include "tests/cadbridge/windowsfixture.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>

class ChoiceWindow : public BridgeWindowsTest
{
protected:
    void SetUp() override
    {
        vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
        // The order of preference. It has eight entries, but only the four kinds allowed above
        // turn up as rows.
        vkPlatform = {2, 60, 1, 21, 41, 12, 11, 31};
    }

    static QListWidget* list(QDialog& window)
    {
        return window.findChild<QListWidget*>(QStringLiteral("ListBox1"));
    }
    static QPushButton* ok(QDialog& window)
    {
        return window.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    }
    // Clicks on the row with exactly this title, which must exist, as front() is taken unchecked.
    // The events go to the viewport because visualItemRect gives its coordinates.
    static void click(QListWidget* list, const QString& title, bool twice = false)
    {
        const QListWidgetItem* item = list->findItems(title, Qt::MatchExactly).front();
        const QPoint at = list->visualItemRect(item).center();
        if (twice)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_F(ChoiceWindow, ListsTheAllowedKindsInPreferredOrderAndADoubleClickChooses)
{
    // Written before the call, because the settings are read once the kind is chosen; "0" has to
    // arrive as false.
    RegWriteString(HKEY_CURRENT_USER, "SOFTWARE\\Ovra\\Vekto\\ICAD", "icadUseDXF", "0");
    QStringList titles;
    bool okAtFirst = true;
    bool okAfterClick = false;
    script.expect("VektoselectFrm", [&](QDialog& window) {
        for (int row = 0; row < list(window)->count(); ++row)
            titles << list(window)->item(row)->text();
        okAtFirst = ok(window)->isEnabled();
        // A single click only selects the row and enables OK; the double click below makes the
        // choice.
        click(list(window), "IntelliCAD");
        okAfterClick = ok(window)->isEnabled();
        click(list(window), "IntelliCAD", true);
    });

    EXPECT_TRUE(vkChooseCadKind());

    EXPECT_EQ(titles, QStringList({"MicroStation V8/XM", "MicroStation 95/V7/SE/J", "IntelliCAD",
                                   "AutoCAD/BricsCAD"}));
    EXPECT_FALSE(okAtFirst) << "nothing chosen yet";
    EXPECT_TRUE(okAfterClick);
    EXPECT_EQ(vkCadKind, CadKind::Icad);
    EXPECT_EQ(vkCadName, "IntelliCAD");
    EXPECT_FALSE(icadUseDXF) << "the settings of the kind chosen are read";
}

TEST_F(ChoiceWindow, OkTakesTheSelectedKindAndCancelLeavesNone)
{
    struct Case
    {
        const char* button;
        int kind;
    };
    for (const Case& c : {Case{"BitBtn1", CadKind::Acad}, Case{"BitBtn2", CadKind::None}}) {
        SCOPED_TRACE(c.button);
        // The Cancel pass comes after one that chose AutoCAD, so an old value left here would look
        // like a choice.
        vkCadKind = CadKind::None;
        vkCadName.clear();
        script.expect("VektoselectFrm", [&c](QDialog& window) {
            click(list(window), "AutoCAD/BricsCAD");
            clickButton(window, c.button);
        });

        EXPECT_EQ(vkChooseCadKind(), c.kind != CadKind::None);

        EXPECT_EQ(vkCadKind, c.kind);
        // The stored name is shorter than the row's title: AutoCAD/BricsCAD in the list gives
        // AutoCAD.
        EXPECT_EQ(vkCadName, c.kind ? "AutoCAD" : "");
    }
}
