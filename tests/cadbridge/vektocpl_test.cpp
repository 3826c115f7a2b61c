/*
 * Drives the bridge's settings dialog and checks which sheets it shows and what it writes to the
 * registry. A test prepares globals and registry values, hands script a function that works the
 * controls, and opens the dialog; the function runs while the dialog is open, so results are
 * carried out in captured variables and checked afterwards. OK must store the changes for the next
 * start without touching the running program's settings, and Cancel must leave the registry as it
 * was. The helpers read the registry directly, so the dialog's own view of it is not relied on.
 */
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/vektocplfrm.h"
#include "common/registry.h"
#include "tests/cadbridge/windowsfixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <vector>

namespace {

const QString kVekto = QStringLiteral("SOFTWARE\\Ovra\\Vekto");
const QString kDialog = QStringLiteral("VektocplFrm");

QStringList tabNames(const QTabWidget& pages)
{
    QStringList names;
    for (int i = 0; i < pages.count(); ++i)
        names << pages.widget(i)->objectName();
    return names;
}

// Every value under the bridge's keys in both hives, without the parking place.
QStringList registryDump(const QString& key = kVekto)
{
    QStringList lines;
    for (const RootKey hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        // A line reads hive, key, name and value, so a value that moves to the other hive shows up
        // as a difference even when its content is the same.
        for (const QString& name : platform::RegistryStore::valueNames(hive, key))
            lines << QString::number(int(hive)) + u' ' + key + u'=' + name + u'=' +
                         RegReadString(hive, key, name);
    }
    for (const RootKey hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        for (const QString& sub : platform::RegistryStore::subKeys(hive, key))
            if (sub.compare(QStringLiteral("Temp"), Qt::CaseInsensitive) != 0)
                lines << registryDump(key + u'\\' + sub);
    // Each recursive call walks both hives itself, so a sub key that exists in both is visited
    // twice and yields its lines twice. Folding them keeps the dump comparable.
    lines.removeDuplicates();
    return lines;
}

QString userValue(const QString& cadKey, const QString& name)
{
    // An empty CAD key means the bridge's root key, where the platform order is kept; "ICAD" reads
    // from the ICAD key below it.
    return RegReadString(HKEY_CURRENT_USER, cadKey.isEmpty() ? kVekto : kVekto + u'\\' + cadKey,
                         name);
}

template <class T>
T* control(QDialog& dialog, const char* name)
{
    // The search goes by class as well as by name, so a control that changes its type is reported
    // as missing here.
    T* found = dialog.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void select(QListWidget* list, const QString& title)
{
    // The title has to be in the list exactly as written, since front() must not be called on an
    // empty result.
    list->findItems(title, Qt::MatchExactly).front()->setSelected(true);
}

} // namespace

using SettingsDialog = BridgeWindowsTest;

TEST_F(SettingsDialog, ShowsTheSheetsOfTheConnectedKindOrOfEveryAllowedOne)
{
    struct Case
    {
        const char* what;
        std::vector<int> allowed;
        int kind;
        int subVersion;
        // True shows the sheets of the allowed kinds whatever is connected; false leaves the main
        // sheet and the one for the connected kind and sub-version.
        bool allPages;
        QStringList sheets;
        QString active;
    };
    // Four kinds give six sheets: the main one, one each for 1, 12 and 21, and two for kind 2, as
    // XM has a sheet of its own.
    const QStringList program = {"TabSheetMain",   "TabSheetUSTN7", "TabSheetUSTN",
                                 "TabSheetUSTNXM", "TabSheetACAD",  "TabSheetICAD"};
    const Case cases[] = {
        {"no kind yet, the program's kinds", {1, 2, 12, 21}, 0, 0, true, program, "TabSheetMain"},
        {"every kind allowed",
         {1, 2, 12, 11, 21, 31, 41, 60},
         0,
         0,
         true,
         program + QStringList{"TabSheetDCAD", "TabSheetTCAD"},
         "TabSheetMain"},
        {"AutoCAD R14 alone keeps the AutoCAD sheet",
         {11},
         0,
         0,
         true,
         {"TabSheetMain", "TabSheetACAD"},
         "TabSheetMain"},
        {"Corel DRAW alone keeps the TurboCAD sheet",
         {60},
         0,
         0,
         true,
         {"TabSheetMain", "TabSheetTCAD"},
         "TabSheetMain"},
        {"IntelliCAD connected, all pages", {1, 2, 12, 21}, 21, 0, true, program, "TabSheetICAD"},
        {"MicroStation XM connected",
         {1, 2, 12, 21},
         2,
         201,
         false,
         {"TabSheetMain", "TabSheetUSTNXM"},
         "TabSheetUSTNXM"},
        {"MicroStation V8 connected",
         {1, 2, 12, 21},
         2,
         0,
         false,
         {"TabSheetMain", "TabSheetUSTN"},
         "TabSheetUSTN"},
        {"AutoCAD connected", {12}, 12, 0, false, {"TabSheetMain", "TabSheetACAD"}, "TabSheetACAD"},
        {"DesignCAD connected",
         {1, 2, 12, 41},
         41,
         0,
         false,
         {"TabSheetMain", "TabSheetDCAD"},
         "TabSheetDCAD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each number has a carriage return on both sides, so kind 12 alone gives "\r12\r". That
        // way 1 can be told from 11 or 12 when the text is searched.
        vkAllowedKinds = u'\r';
        for (const int kind : c.allowed)
            vkAllowedKinds += QString::number(kind) + u'\r';
        // Made after the allowed kinds are set and anew for each case, so sheets hidden for one
        // case cannot be missing in the next.
        TVektocplFrm dialog;
        dialog.ShowSheetByCAD(c.kind, c.subVersion, c.allPages);
        EXPECT_EQ(tabNames(*dialog.PageControl1), c.sheets);
        EXPECT_EQ(dialog.PageControl1->currentWidget()->objectName(), c.active);
    }
}

TEST_F(SettingsDialog, MovingAutoCadToTheTopWritesItFirstAndOkWaitsForAChange)
{
    vkCadKind = CadKind::Acad;
    vkLoadBridgeSettings();
    // The three clicks below take AutoCAD from index 3 to exactly 0; with another starting place
    // the button states and the expected order would not hold.
    ASSERT_EQ(vkPlatform[3], CadKind::Acad);
    struct Buttons
    {
        bool ok, up, down;
    };
    std::vector<Buttons> seen;
    // Registered before the dialog is opened, because vkShowSettingsDialog returns only after this
    // function has closed it again.
    script.expect(kDialog, [&seen](QDialog& dialog) {
        auto* ok = control<QPushButton>(dialog, "BitBtn1");
        auto* up = control<QToolButton>(dialog, "ButtonPrefCADup");
        auto* down = control<QToolButton>(dialog, "ButtonPrefCADdown");
        auto* list = control<QListWidget>(dialog, "ListBoxCads");
        const auto look = [&] {
            seen.push_back({ok->isEnabled(), up->isEnabled(), down->isEnabled()});
        };
        look();
        select(list, "AutoCAD/BricsCAD");
        look(); // a selection is no change
        // The order 2, 1, 21, 12 becomes 12, 2, 1, 21: AutoCAD passes one entry per click and the
        // others keep their order among themselves.
        for (int i = 0; i < 3; ++i)
            up->click();
        look();
        select(list, "Corel DRAW");
        look();
        ok->click();
    });

    vkShowSettingsDialog(false);

    // Guards the indexing below, and also fails if the dialog was not opened or the function did
    // not get to its end.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_FALSE(seen[0].ok || seen[0].up || seen[0].down) << "nothing chosen, nothing changed";
    EXPECT_TRUE(!seen[1].ok && seen[1].up && seen[1].down);
    EXPECT_TRUE(seen[2].ok && !seen[2].up && seen[2].down) << "at the top now";
    EXPECT_TRUE(seen[3].up && !seen[3].down) << "the last one";
    const QStringList expected = {"12", "2", "1", "21", "11", "41", "31", "60"};
    // The registry names count from 1 and the list from 0, so vkPlatform1 holds the first entry,
    // 12.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(userValue({}, QStringLiteral("vkPlatform%1").arg(i + 1)), expected[i]) << i;
    // The order goes to the machine's hive as well as the user's; the first entry stands for the
    // rest here.
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, kVekto, "vkPlatform1"), "12");
    EXPECT_EQ(vkPlatform[0], CadKind::Ustn) << "the running program keeps its order";
    ASSERT_NE(dialogs.last<InfoBoxRequest>(), nullptr) << "changes count from the next start";
}

TEST_F(SettingsDialog, CancelAfterChangesWritesNothingAndSaysNothing)
{
    vkCadKind = CadKind::Icad;
    // Gives the ICAD check box a stored value that the click would change, so an unwanted write
    // would show in the dump.
    RegWriteString(HKEY_CURRENT_USER, kVekto + "\\ICAD", "icadOnlyTFW", "1");
    const QStringList before = registryDump();
    bool okEnabled = false;
    script.expect(kDialog, [&okEnabled](QDialog& dialog) {
        // Changes a check box, a text, a radio button and the platform order, so that different
        // kinds of edits are pending when Cancel is pressed.
        control<QCheckBox>(dialog, "CheckBoxIcadOnlyTFW")->click();
        QTest::keyClicks(control<QLineEdit>(dialog, "EditvkIcadClassString"), "X");
        control<QRadioButton>(dialog, "RadioButtonShowSelectPlatformDialog")->click();
        select(control<QListWidget>(dialog, "ListBoxCads"), "IntelliCAD");
        control<QToolButton>(dialog, "ButtonPrefCADup")->click();
        okEnabled = control<QPushButton>(dialog, "BitBtn1")->isEnabled();
        clickButton(dialog, "BitBtn2");
    });

    vkShowSettingsDialog(true);

    // Shows that the dialog had noticed the edits. Without this, an unchanged registry might just
    // mean that nothing had been changed.
    EXPECT_TRUE(okEnabled);
    EXPECT_EQ(registryDump(), before);
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(userValue({}, "vkPlatform3"), "") << "only the parked copy exists";
}

TEST_F(SettingsDialog, OkWritesEachSheetFromItsControlsAndKeepsWhatNoControlShows)
{
    // MicroStation V8 runs over DDE because the command line said so.
    vkCadKind = CadKind::Ustn;
    // Set before the settings are loaded, so vkUseOle ends up false while the registry still
    // stands for automation. The dialog has to show and store the latter.
    vkCadSwitchOverrides.noOle = true;
    // Stored values for three sheets, to be found again after OK. The one for ICAD has no control,
    // so it survives only if the dialog carries it along.
    RegWriteString(HKEY_CURRENT_USER, kVekto + "\\ACAD", "useaxauto", "0");
    RegWriteString(HKEY_CURRENT_USER, kVekto + "\\USTN", "vkGetComObjMode", "2");
    RegWriteString(HKEY_CURRENT_USER, kVekto + "\\ICAD", "icadTestRasterObjBug", "1");
    vkLoadBridgeSettings();
    ASSERT_FALSE(vkUseOle);

    QString modeInfo;
    // Compared by position: three radio buttons first, then three check boxes, read before any
    // control is clicked.
    std::vector<bool> shown;
    script.expect(kDialog, [&](QDialog& dialog) {
        modeInfo = control<QLabel>(dialog, "LabelModeInfo")->text();
        for (const char* name :
             {"RadioButtonUSTN7usedde", "RadioButtonUSTNuseaxauto", "RadioButtonACADusedde"})
            shown.push_back(control<QRadioButton>(dialog, name)->isChecked());
        for (const char* name : {"CheckBoxUSTNUseCreateOleObject", "CheckBoxIcadUseDXF"})
            shown.push_back(control<QCheckBox>(dialog, name)->isChecked());
        shown.push_back(control<QCheckBox>(dialog, "CheckBoxUseAutoSettings")->isChecked());
        // The box was found checked just above, so this click clears it and "0" is expected in the
        // registry.
        control<QCheckBox>(dialog, "CheckBoxIcadUseDXF")->click();
        auto* classString = control<QLineEdit>(dialog, "EditvkIcadClassString");
        // Selecting the old text first makes the typing replace it; otherwise the new class name
        // would be added to what is there.
        classString->selectAll();
        QTest::keyClicks(classString, "ZWCAD.Application");
        control<QCheckBox>(dialog, "CheckBoxACADvkLock")->click();
        clickButton(dialog, "BitBtn1");
    });

    vkShowSettingsDialog(true);

    EXPECT_EQ(modeInfo, "( 2,0,0,0,1,1,1 )");
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, true, true, true}))
        << "what the registry holds, not the command line";
    EXPECT_EQ(userValue("ICAD", "icadUseDXF"), "0");
    EXPECT_EQ(userValue("ICAD", "vkIcadClassString"), "ZWCAD.Application");
    EXPECT_EQ(userValue("ICAD", "icadTestRasterObjBug"), "1") << "no control edits it";
    EXPECT_EQ(userValue("ACAD", "vklock"), "1");
    EXPECT_EQ(userValue("ACAD", "useaxauto"), "0");
    EXPECT_EQ(userValue("USTN", "useaxauto"), "1") << "the command line's DDE is not stored";
    EXPECT_EQ(userValue("USTN", "vkGetComObjMode"), "2");
    // Nothing on this sheet or the XM sheet was touched or stored beforehand, yet OK writes them
    // too, with their defaults.
    EXPECT_EQ(userValue("USTN7", "useaxauto"), "0") << "kind 1 talks DDE by default";
    EXPECT_EQ(userValue("USTNXM", "vkGetComObjMode"), "1");
    EXPECT_EQ(userValue({}, "vkUseAutoSettings"), "1");
    EXPECT_FALSE(vkUseOle) << "the running program keeps its link";
    EXPECT_TRUE(vkCadSwitchOverrides.noOle);
    // The registry now holds "0" for this setting, but the variable keeps its value until the
    // settings are loaded again.
    EXPECT_TRUE(icadUseDXF);
    ASSERT_NE(dialogs.last<InfoBoxRequest>(), nullptr);
}
