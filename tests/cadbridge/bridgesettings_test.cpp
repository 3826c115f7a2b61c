/*
 * Checks how bridge settings travel between the registry and the global variables. Loading takes
 * defaults, then machine values, then the user's, with global values in the Vekto key and per-CAD
 * values in a subkey chosen by vkCadKind and vkCadSubVersion. Saving writes the same layout to
 * both hives. The last tests run the settings dialog, which works on those same globals and must
 * hand them back as the running program had them.
 */
#include "cadbridge/state/bridgesettings.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/registry.h"
#include "platform/registrystore.h"
#include "tests/cadbridge/bridgefixture.h"

#include <QGuiApplication>

#include <algorithm>

namespace {

const QString kVektoKey = "SOFTWARE\\Ovra\\Vekto";

QString cadKey(const QString& name)
{
    // For example, "ACAD" gives SOFTWARE\Ovra\Vekto\ACAD.
    return kVektoKey + '\\' + name;
}

std::array<int, 8> platforms(std::initializer_list<int> codes)
{
    // Starts as zeros, so a shorter list leaves the tail at 0; the list must not hold more than
    // eight codes, the size of the array.
    std::array<int, 8> result{};
    std::copy(codes.begin(), codes.end(), result.begin());
    return result;
}

QStringList sorted(QStringList names)
{
    // The names are a copy, lower-cased before sorting, so comparing two such lists ignores both
    // the case and the order in which the registry returns them.
    for (QString& name : names)
        name = name.toLower();
    names.sort();
    return names;
}

} // namespace

using BridgeSettings = BridgeTest;

TEST_F(BridgeSettings, AnEmptyRegistryGivesTheDefaultsOfEachKind)
{
    struct Case
    {
        int kind;
        int subVersion;
        bool useOle;
    };
    for (const Case& c : {Case{CadKind::Ustn7, 0, false}, Case{CadKind::Ustn, 0, true},
                          Case{CadKind::Acad, 0, true}, Case{CadKind::Icad, 0, true},
                          Case{CadKind::None, 0, true}}) {
        SCOPED_TRACE(c.kind);
        vkCadKind = c.kind;
        // Begins with the opposite of the expected value, so the check passes only if loading
        // assigns it: USTN7 starts with true and must end with false. The macro flags, the mode 7
        // and the zeroed platforms below serve the same end.
        vkUseOle = !c.useOle;
        vkUseVbaMacro = vkPreferVbaMacro = vklock = false;
        vkGetComObjMode = 7;
        vkPlatform = {};

        vkLoadBridgeSettings();

        EXPECT_EQ(vkUseOle, c.useOle);
        EXPECT_TRUE(vkUseVbaMacro);
        EXPECT_TRUE(vkPreferVbaMacro);
        EXPECT_FALSE(vklock);
        EXPECT_EQ(vkGetComObjMode, 1);
        EXPECT_EQ(vkPlatform, platforms({2, 1, 21, 12, 11, 41, 31, 60}));
        EXPECT_TRUE(vkUseAutoSettings);
        EXPECT_TRUE(icadUseDXF);
        EXPECT_FALSE(icadTestRasterObjBug);
        EXPECT_EQ(vkIcadClassString, "ICAD.Application");
    }
}

TEST_F(BridgeSettings, MachineValuesAreReadFirstAndTheUsersWin)
{
    vkCadKind = CadKind::Acad;
    RegWriteString(HKEY_LOCAL_MACHINE, kVektoKey, "vkPlatform3", "12");
    // Registry names count from 1 and the array from 0, so vkPlatform1 lands in vkPlatform[0].
    // Here the machine's 21 must give way to the user's 12.
    RegWriteString(HKEY_LOCAL_MACHINE, kVektoKey, "vkPlatform1", "21");
    RegWriteString(HKEY_CURRENT_USER, kVektoKey, "vkPlatform1", "12");
    RegWriteString(HKEY_LOCAL_MACHINE, cadKey("ACAD"), "useaxauto", "1");
    RegWriteString(HKEY_CURRENT_USER, cadKey("ACAD"), "useaxauto", "0");
    RegWriteString(HKEY_CURRENT_USER, cadKey("ACAD"), "vkUseVbaMacro", ""); // empty: no value
    // Written as a number rather than text. The value 0 differs from the default 1, so a skipped
    // DWORD would show.
    platform::RegistryStore::write(HKEY_CURRENT_USER, cadKey("ACAD"), "vkGetComObjMode",
                                   platform::RegistryStore::dwordValue(0));

    vkLoadBridgeSettings();

    EXPECT_EQ(vkPlatform[0], 12) << "the user's value";
    EXPECT_EQ(vkPlatform[2], 12) << "a machine-only value";
    EXPECT_EQ(vkPlatform[1], 1) << "in neither hive: the default";
    EXPECT_FALSE(vkUseOle);
    EXPECT_TRUE(vkUseVbaMacro);
    EXPECT_EQ(vkGetComObjMode, 0) << "a DWORD is read as its decimal text";
}

TEST_F(BridgeSettings, EveryPerCadValueIsReadFromTheCurrentKindsKey)
{
    vkCadKind = CadKind::Icad;
    // Loading honours useaxauto for this kind although saving never writes it there, as the table
    // of saved values further down shows.
    RegWriteString(HKEY_CURRENT_USER, cadKey("ICAD"), "useaxauto", "0"); // another program's
    RegWriteString(HKEY_CURRENT_USER, cadKey("ICAD"), "vkIcadClassString", "ZWCAD.Application");
    RegWriteString(HKEY_CURRENT_USER, cadKey("ACAD"), "vkUseVbaMacro", "0");

    vkLoadBridgeSettings();

    EXPECT_FALSE(vkUseOle);
    EXPECT_EQ(vkIcadClassString, "ZWCAD.Application");
    EXPECT_TRUE(vkUseVbaMacro) << "another kind's key is not read";
}

TEST_F(BridgeSettings, MicroStationXmUsesComWhateverTheSetting)
{
    vkCadKind = CadKind::Ustn;
    vkCadSubVersion = CadSubVersion::UstnXM;
    // This 0 must have no effect, while the 0 for vkPreferVbaMacro in the same key must be taken;
    // together they show that the key is read and only the COM choice is fixed.
    RegWriteString(HKEY_CURRENT_USER, cadKey("USTNXM"), "useaxauto", "0");
    RegWriteString(HKEY_CURRENT_USER, cadKey("USTNXM"), "vkPreferVbaMacro", "0");

    vkLoadBridgeSettings();

    EXPECT_TRUE(vkUseOle);
    EXPECT_FALSE(vkPreferVbaMacro);
}

TEST_F(BridgeSettings, AnUnreadableValueDoesNotStopTheValuesAfterIt)
{
    vkCadKind = CadKind::Ustn;
    // Not a number, so the default 1 has to survive, and the two values after it must still be
    // loaded.
    RegWriteString(HKEY_LOCAL_MACHINE, cadKey("USTN"), "vkGetComObjMode", "abc");
    RegWriteString(HKEY_CURRENT_USER, cadKey("USTN"), "vkUseVbaMacro", "0");
    RegWriteString(HKEY_CURRENT_USER, cadKey("USTN"), "vklock", "1");
    RegWriteString(HKEY_LOCAL_MACHINE, kVektoKey, "vkPlatform2", "x");
    RegWriteString(HKEY_LOCAL_MACHINE, kVektoKey, "vkPlatform3", "41");
    RegWriteString(HKEY_CURRENT_USER, kVektoKey, "vkPlatform8", "2");

    vkLoadBridgeSettings();

    EXPECT_EQ(vkGetComObjMode, 1) << "the default stays";
    EXPECT_FALSE(vkUseVbaMacro);
    EXPECT_TRUE(vklock);
    // Against the defaults, slot 2 keeps its 1 because "x" cannot be read, slot 3 goes from 21 to
    // the machine's 41, and slot 8 goes from 60 to the user's 2.
    EXPECT_EQ(vkPlatform, platforms({2, 1, 41, 12, 11, 41, 31, 2}));
}

TEST_F(BridgeSettings, EachKindsKeyReceivesOnlyItsValuesAndEveryKeyTheGlobalOnes)
{
    struct Case
    {
        int kind;
        int subVersion;
        QString key;
        QStringList values;
    };
    const QStringList icad = {"vklock", "icadUseDXF", "icadTestRasterObjBug", "icadOnlyTFW",
                              "vkIcadClassString"};
    // Each row pairs a kind and sub-version with its subkey and the exact set of values saved
    // there. MicroStation XM has no useaxauto, in line with its fixed use of COM, and both AutoCAD
    // kinds share one key. A new per-CAD setting needs its name added to the rows of the kinds
    // that save it.
    const Case cases[] = {
        {CadKind::Ustn7, 0, "USTN7", {"useaxauto", "vkGetComObjMode", "vklock"}},
        {CadKind::Ustn,
         0,
         "USTN",
         {"useaxauto", "vkGetComObjMode", "vkUseVbaMacro", "vkPreferVbaMacro", "vklock"}},
        {CadKind::Ustn,
         CadSubVersion::UstnXM,
         "USTNXM",
         {"vkGetComObjMode", "vkUseVbaMacro", "vkPreferVbaMacro", "vklock"}},
        {CadKind::Acad, 0, "ACAD", {"useaxauto", "vkUseVbaMacro", "vkPreferVbaMacro", "vklock"}},
        {CadKind::AcadR14, 0, "ACAD", {"useaxauto", "vkUseVbaMacro", "vkPreferVbaMacro", "vklock"}},
        {CadKind::Icad, 0, "ICAD", icad},
        {CadKind::TurboCad, 0, "TCAD", {"vklock"}},
        {CadKind::DesignCad, 0, "DCAD", {"vklock", "vkDcadEx17DisableMacros"}},
        {CadKind::OvCad, 0, "OVCAD", {"vklock"}},
        {CadKind::CorelDraw, 0, "CORD", {"vklock"}},
    };
    QStringList global = {"vkUseAutoSettings", "vkAutoDetectPlatform"};
    // Adds vkPlatform1 to vkPlatform8, which with the two flags makes ten names in the Vekto key.
    for (int i = 1; i <= 8; ++i)
        global << QString("vkPlatform%1").arg(i);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // Both hives are emptied for each case; otherwise the previous kind's subkey would remain
        // and the count of one subkey below would fail.
        platform::RegistryStore::deleteKey(HKEY_LOCAL_MACHINE, "SOFTWARE");
        platform::RegistryStore::deleteKey(HKEY_CURRENT_USER, "SOFTWARE");
        vkCadKind = c.kind;
        vkCadSubVersion = c.subVersion;

        vkSaveBridgeSettings();

        // Saving fills the machine's hive and the user's alike, so each must hold the full set.
        for (const RootKey hive : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
            EXPECT_EQ(sorted(platform::RegistryStore::valueNames(hive, cadKey(c.key))),
                      sorted(c.values));
            EXPECT_EQ(sorted(platform::RegistryStore::valueNames(hive, kVektoKey)), sorted(global));
            // A single subkey proves that saving one kind leaves the keys of the others alone.
            EXPECT_EQ(platform::RegistryStore::subKeys(hive, kVektoKey).size(), 1);
        }
    }
}

TEST_F(BridgeSettings, SavedSettingsAreReadBackAsTheyWere)
{
    vkCadKind = CadKind::Icad;
    vkUseAutoSettings = false;
    vkAutoDetectPlatform = false;
    // The first four codes differ from the default order 2, 1, 21, 12, so defaults cannot pass for
    // values read back.
    vkPlatform = {21, 12, 2, 1, 11, 41, 31, 60};
    vklock = true;
    icadUseDXF = false;
    icadOnlyTFW = true;
    vkIcadClassString = "GStarCAD.Application";
    vkSaveBridgeSettings();
    // Booleans are stored as the text 0 or 1, and the first platform under number 1.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, cadKey("ICAD"), "icadUseDXF"), "0");
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kVektoKey, "vkPlatform1"), "21");

    vkResetBridgeState();
    // The kind is set again after the reset because loading picks the subkey from it; with another
    // kind the ICAD values would not be found.
    vkCadKind = CadKind::Icad;
    vkLoadBridgeSettings();

    EXPECT_FALSE(vkUseAutoSettings);
    EXPECT_FALSE(vkAutoDetectPlatform);
    EXPECT_EQ(vkPlatform, platforms({21, 12, 2, 1, 11, 41, 31, 60}));
    EXPECT_TRUE(vklock);
    EXPECT_FALSE(icadUseDXF);
    EXPECT_TRUE(icadOnlyTFW);
    EXPECT_EQ(vkIcadClassString, "GStarCAD.Application");
}

TEST_F(BridgeSettings, TheDesignCadMacroSettingIsReadBack)
{
    vkCadKind = CadKind::DesignCad;
    vkDcadEx17DisableMacros = false;
    vkSaveBridgeSettings();
    // Turned round after saving, so the false expected below can only come from the registry.
    vkDcadEx17DisableMacros = true;

    vkLoadBridgeSettings();

    EXPECT_FALSE(vkDcadEx17DisableMacros);
}

TEST_F(BridgeSettings, TheSettingsDialogLeavesTheRunningProgramsSettingsAsTheyWere)
{
    // IntelliCAD attached: attachment switched VBA off and DXF rasters off.
    vkCadKind = CadKind::Icad;
    vkCadSubVersion = CadSubVersion::ZwCad2007;
    vkLoadBridgeSettings();
    // These changes live only in memory and differ from the loaded defaults, so a plain reload
    // after the dialog would lose them. They stand for what must be put back.
    vkUseVbaMacro = false;
    vkPreferVbaMacro = false;
    icadUseDXF = false;
    vkUseAutoSettings = false; // detection found the CAD

    // Called from within vkShowSettingsDialog by the fake windows. Returning true reports a
    // change, which leads to the message checked at the end.
    windows.settingsDialog = [] {
        // What the dialog does: load and save the real keys of every sheet.
        vkCadKind = CadKind::Acad;
        // Overwrites the globals the running program is using, since the dialog has no separate
        // copy; the changes after it are then saved under ACAD and in the Vekto key.
        vkLoadBridgeSettings();
        vkUseOle = false;
        vkUseAutoSettings = true;
        vkPlatform[0] = 12;
        vkSaveBridgeSettings();
        vkCadKind = CadKind::Icad;
        // Loads ICAD from the registry, which leaves the VBA flags and icadUseDXF at their stored
        // or default values rather than those set at the attach.
        vkLoadBridgeSettings();
        return true;
    };

    vkShowSettingsDialog(false);

    EXPECT_EQ(windows.settingsDialogs, 1);
    EXPECT_FALSE(windows.lastAllPages);
    EXPECT_FALSE(vkUseVbaMacro);
    EXPECT_FALSE(vkPreferVbaMacro);
    EXPECT_FALSE(icadUseDXF);
    EXPECT_FALSE(vkUseAutoSettings);
    EXPECT_TRUE(vkUseOle);
    // The dialog stored 12 as the first platform, yet the running program gets its 2 back, just as
    // vkUseOle returns to true after the dialog's false.
    EXPECT_EQ(vkPlatform[0], 2);
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, cadKey("ACAD"), "useaxauto"), "0")
        << "the dialog's changes are kept for the next start";
    // The 0 is the in-memory icadUseDXF from before the dialog, written to a separate Temp branch
    // so that the real ICAD key is not changed by it.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, kVektoKey + "\\Temp\\ICAD", "icadUseDXF"), "0")
        << "parked while the dialog was open";

    // Asserted rather than expected, because the lines below dereference the pointer.
    ASSERT_NE(dialogs.last<InfoBoxRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<InfoBoxRequest>()->caption, "Informacja");
    EXPECT_EQ(dialogs.last<InfoBoxRequest>()->text,
              "Zmiany w konfiguracji będą uwzględnione podczas ponownego uruchomienia programu " +
                  QGuiApplication::applicationDisplayName());
}

TEST_F(BridgeSettings, AnUnchangedDialogSaysNothing)
{
    vkCadKind = CadKind::Acad;
    // No settingsDialog function is set, so the fake returns false, meaning nothing changed.
    vkShowSettingsDialog(true);

    EXPECT_TRUE(windows.lastAllPages);
    EXPECT_TRUE(dialogs.asked().empty());
}
