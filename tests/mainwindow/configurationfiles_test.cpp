// Loading and saving configurations: the template's defaults, the change test and the save
// question, and configurations that are missing, damaged or read only.

#include "tests/mainwindow/mainwindowfixture.h"

#include "common/valedit.h"
#include "definitions/definitiontable.h"
#include "mainwindow/configoptions.h"
#include "platform/profilefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSet>

namespace {

// Opens the main window on configurations written into a sandbox and checks three things against
// each other: the option controls, the bytes of the file on disk and the messages shown. Answers
// to messages are queued before the step that asks, since loading and saving wait for them; the
// scripted service also records what was asked, and messageText reads the latest message from that
// record, or gives an empty string when there was none. Most cases load through windowWith, change
// a control if needed and call SaveConfigurationIfChanged, whose result and effect on the file are
// then compared.
QString messageText(const ScriptedDialogService& dialogs)
{
    const MessageRequest* message = dialogs.last<MessageRequest>();
    return message ? message->text : QString();
}

} // namespace

class ConfigurationFilesTest : public MainWindowTest
{
};

TEST_F(ConfigurationFilesTest, TheOptionControlsAreStoredByTheirNamesAndTheTemplateHoldsThem)
{
    TVelmarFrm frm;
    const QList<QObject*>& stored = frm.options()->ConfigOptionControls();
    // One control is listed twice, hence 68 entries but 67 distinct objects. The comparison for
    // changes uses a shorter list of 59, so a control can be stored without counting as a change.
    EXPECT_EQ(stored.size(), 68);
    QSet<QObject*> distinct(stored.begin(), stored.end());
    EXPECT_EQ(distinct.size(), 67);
    EXPECT_EQ(frm.options()->ComparedControls().size(), 59);

    const platform::ProfileFile templ(sandbox.programFolder() + "/_new.cf_");
    for (QObject* control : distinct) {
        const QString name = control->objectName();
        ASSERT_FALSE(name.isEmpty());
        // The memo holds no lines, and the decimal separator follows the K-1 mode when a
        // configuration leaves it out.
        if (name == "MemoRefFiles" || name == "CheckBoxDecimalSeparatorDot")
            continue;
        // The section is named after the kind of control and the key after its object name:
        // ValEditDefScale, a line edit, is looked up in TEdit, a check box in TCheckBox. Renaming
        // a control's object therefore breaks its link with the stored files.
        const QString section = qobject_cast<QCheckBox*>(control) ? "TCheckBox"
                                : control->inherits("QRadioButton") ? "TRadioButton"
                                : control->inherits("QSpinBox")     ? "TSpinEdit"
                                                                    : "TEdit";
        EXPECT_TRUE(templ.valueExists(section, name)) << name.toStdString();
    }
}

TEST_F(ConfigurationFilesTest, TheSampleLoadsOverTheTemplateAndClosesWithoutAQuestion)
{
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    EXPECT_TRUE(frm.configurationFiles().ConfigurationLoaded());
    ConfigOptions& o = *frm.options();
    EXPECT_EQ(o.ValEditDefScale->text(), "500");
    EXPECT_EQ(o.EditObjDefFile->text(), "Mapa zasadnicza 500.csv");
    EXPECT_EQ(o.EditNrLayer->text(), "_numery_pkt");
    EXPECT_TRUE(o.CheckBoxSetLScale->isChecked());
    EXPECT_EQ(frm.definitionTable().state().ScaleIndex, 1);
    EXPECT_EQ(frm.catalogue().categories().size(), 10);
    EXPECT_DOUBLE_EQ(frm.configurationFiles().TextRescale, 1.0);
    EXPECT_TRUE(frm.configurationFiles().RulesCacheValid);
    EXPECT_TRUE(dialogs.asked().empty()) << messageText(dialogs).toStdString();

    // Saving without a change has to leave the file alone, byte for byte, and not merely write
    // equal values back.
    const QByteArray before = Sandbox::readFile(samplePath());
    EXPECT_TRUE(frm.configurationFiles().SaveConfigurationIfChanged());
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(Sandbox::readFile(samplePath()), before);
}

TEST_F(ConfigurationFilesTest, AChangedConfigurationIsSavedOnlyOnYesAndReplacedWhole)
{
    struct Case
    {
        int answer;
        bool result;
        bool written;
    };
    // The result tells whether the caller may go on, not whether the file was written: Yes gives
    // true and a new file, No gives true with the old file kept, and Cancel gives false.
    for (const Case c : {Case{mrYes, true, true}, Case{mrNo, true, false}, Case{mrCancel, false, false}}) {
        SCOPED_TRACE(c.answer);
        TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
        const QByteArray before = Sandbox::readFile(samplePath());
        frm.options()->ValEditDefScale->setText("1000");
        dialogs.answerMessage(c.answer);
        EXPECT_EQ(frm.configurationFiles().SaveConfigurationIfChanged(), c.result);
        EXPECT_EQ(messageText(dialogs),
                  "Konfiguracja Mapa zasadnicza 500.cfg została zmieniona. Czy mam zapisać zmiany?");
        const platform::ProfileFile saved(samplePath());
        EXPECT_EQ(saved.readString("TEdit", "ValEditDefScale", ""), c.written ? "1000" : "500");
        if (c.written) {
            // No control was changed for the description, so finding it in the new file shows that
            // the save carries over the entries it did not alter.
            EXPECT_EQ(saved.readString("INFO", "description", ""),
                      "Mapa zasadnicza w skali 1:500 (przykładowa)");
            EXPECT_EQ(QDir(configsFolder()).entryList(QDir::Files).size(), 3)
                << "no temporary file is left beside the configuration";
        } else {
            EXPECT_EQ(Sandbox::readFile(samplePath()), before);
        }
        // The next turn has to start from the stored scale 500 again. QFile::copy refuses to
        // overwrite an existing file, so the used one is removed first.
        QFile::remove(samplePath());
        QFile::copy(VELMAR_DATA_DIR "/Cfg/Mapa zasadnicza 500.cfg", samplePath());
    }
}

TEST_F(ConfigurationFilesTest, WorkCoordinatesAndTheDecimalSeparatorCountOnlyWhenTheyDiffer)
{
    // A configuration without those keys: the defaults and the K-1 mode are what it holds.
    const QString name = "Mapa K1 500.cfg";
    // Only the name makes this a K-1 configuration; the file holds nothing but a description. The
    // decimal point is ticked because of that mode, and the check for changes must not take the
    // tick for an edit by the person.
    sandbox.writeFile("program/Cfg/" + name, "[INFO]\r\ndescription=K-1\r\n");
    TVelmarFrm& frm = windowWith(name);
    EXPECT_TRUE(frm.configurationFiles().K1Mode);
    EXPECT_TRUE(frm.options()->CheckBoxDecimalSeparatorDot->isChecked());
    EXPECT_EQ(frm.options()->EditNrLayer->text(), "_numery_pkt");
    // The other controls are not stored: they hold the template's values, which is no change.
    EXPECT_TRUE(frm.configurationFiles().SaveConfigurationIfChanged());
    EXPECT_TRUE(dialogs.asked().empty()) << messageText(dialogs).toStdString();
}

TEST_F(ConfigurationFilesTest, K1ModeFollowsTheConfigurationName)
{
    for (const char* name : {"Mapa K1 500.cfg", "mapa k-1.cfg", "r-edudeva.cfg", "D19.cfg"})
        EXPECT_TRUE(ConfigurationFiles::IsK1Name(name)) << name;
    EXPECT_FALSE(ConfigurationFiles::IsK1Name("Mapa zasadnicza 500.cfg"));
}

// A configuration that could not be read keeps the template's values in the controls, says so
// in Polish and is never offered for saving: nothing is written over it.
TEST_F(ConfigurationFilesTest, AMissingDamagedOrReadOnlyConfigurationIsNeverOverwritten)
{
    struct Case
    {
        const char* name;
        QByteArray content; // empty: no file
        bool readOnly;
        const char* loadMessage;
        const char* saveMessage;
    };
    // The length is given because the first byte is zero: built from the pointer alone, the array
    // would end there and be empty, which in this table means that no file is written.
    const QByteArray damaged("\x00\x01PK\x03\x04 binary", 14);
    const QByteArray valid = Sandbox::readFile(samplePath());
    const Case cases[] = {
        {"Brak.cfg", {}, false, "Nie znaleziono pliku konfiguracji", nullptr},
        {"Uszkodzona.cfg", damaged, false, "jest uszkodzony", nullptr},
        {"Bez sekcji.cfg", "to nie jest plik ini\r\n", false, "jest uszkodzony", nullptr},
        {"Tylko do odczytu.cfg", valid, true, nullptr, "Plik jest tylko do odczytu."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = configsFolder() + c.name;
        if (!c.content.isEmpty())
            sandbox.writeFile(QString("program/Cfg/") + c.name, c.content);
        if (c.readOnly)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The record of messages grows over the turns, so a load that should be silent is checked
        // by an unchanged count; the latest message alone could stem from an earlier case.
        const size_t asked = dialogs.asked().size();
        if (c.loadMessage)
            dialogs.answerMessage(mrOk);
        TVelmarFrm& frm = windowWith(c.name);
        if (c.loadMessage) {
            EXPECT_FALSE(frm.configurationFiles().ConfigurationLoaded());
            EXPECT_TRUE(messageText(dialogs).contains(c.loadMessage)) << messageText(dialogs).toStdString();
            EXPECT_TRUE(messageText(dialogs).contains("plik konfiguracji nie zostanie zmieniony"));
            EXPECT_EQ(frm.options()->ValEditDefScale->text(), "1000") << "the template's scale";
        } else {
            EXPECT_EQ(dialogs.asked().size(), asked);
        }
        // The edit gives every case something to save. For the three files that could not be read
        // no answer is queued, and the call still returns true; the read-only one gets Yes to the
        // question, OK to the refusal, and returns false.
        frm.options()->ValEditDefScale->setText("2000");
        if (c.saveMessage) {
            dialogs.answerMessage(mrYes);
            dialogs.answerMessage(mrOk);
        }
        EXPECT_EQ(frm.configurationFiles().SaveConfigurationIfChanged(), c.saveMessage == nullptr);
        if (c.saveMessage)
            EXPECT_TRUE(messageText(dialogs).contains(c.saveMessage)) << messageText(dialogs).toStdString();
        // A missing file reads as empty content here, the same as an empty file would, so its
        // existence is checked separately to show that the save did not create it.
        EXPECT_EQ(Sandbox::readFile(path), c.content);
        EXPECT_EQ(QFileInfo::exists(path), !c.content.isEmpty());
    }
}

TEST_F(ConfigurationFilesTest, AnUnknownDefinitionsFileGivesTheEmptyTableThatBelongsToNoFile)
{
    sandbox.writeFile("program/Cfg/Obca.cfg", "[TEdit]\r\nEditObjDefFile=baza.xyz\r\n");
    sandbox.writeFile("program/Cfg/baza.xyz", "?");
    // The sample is loaded first so that the catalogue holds ten categories. Loading the other
    // configuration into the same window then shows that the old definitions are dropped when the
    // new file fails, leaving only the rows before DefinitionRows::First.
    TVelmarFrm& frm = windowWith("Mapa zasadnicza 500.cfg");
    ASSERT_EQ(frm.catalogue().categories().size(), 10);
    frm.program().ConfigName = "Obca.cfg";
    dialogs.answerMessage(mrOk);
    frm.configurationFiles().LoadConfiguration();
    EXPECT_EQ(messageText(dialogs), "Nie wczytano pliku definicji baza.xyz.\nNieznany format pliku definicji");
    EXPECT_TRUE(frm.catalogue().categories().isEmpty());
    EXPECT_EQ(frm.definitionTable().rowCount(), DefinitionRows::First);
}

// What a configuration names that cannot be used is said once, with the file and the reason,
// never under the wait notice; the catalogue then is empty and the scale the one used.
TEST_F(ConfigurationFilesTest, AnUnusableDefinitionsFileOrScaleIsSaidWithItsReason)
{
    // The wait notice is gone when a message shows.
    struct NoticeWatch final : ScriptedDialogService
    {
        // Looks at the top-level windows at the very moment a message is asked for, then hands the
        // request on so that the queued answers still work. The flag is only ever switched on, so
        // one overlap in any turn is enough to fail the later check.
        int showMessage(const MessageRequest& request) override
        {
            for (QWidget* window : QApplication::topLevelWidgets())
                noticeShown |= window->inherits("TSmallMessageFrm") && window->isVisible();
            return ScriptedDialogService::showMessage(request);
        }
        bool noticeShown = false;
    } watch;
    // From here to the end of the test the messages go to watch, so answers are queued there and
    // messageText is given watch instead of the fixture's dialogs.
    const ScopedDialogService scoped(watch);
    sandbox.writeFile("program/Cfg/smieci.csv", "\x01\x02 to nie jest tabela\r\nani to\r\n");
    const struct
    {
        const char* definitions;
        const char* said;
    } files[] = {{"smieci.csv", "nie jest plikiem definicji: brak kolumn \"id\" i \"obiekt nadrzędny\"."},
                 {"brak.csv", "Nie znaleziono pliku brak.csv."}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.definitions);
        sandbox.writeFile("program/Cfg/Zla.cfg", QByteArray("[TEdit]\r\nEditObjDefFile=") + f.definitions + "\r\n");
        const size_t before = watch.asked().size();
        watch.answerMessage(mrOk);
        TVelmarFrm& frm = windowWith("Zla.cfg");
        ASSERT_EQ(watch.asked().size(), before + 1) << "said once";
        // Start and end are compared apart because the reason between them may name the file in
        // more detail than the table of cases does.
        EXPECT_TRUE(messageText(watch).startsWith(QString("Nie wczytano pliku definicji %1.\n").arg(f.definitions)))
            << messageText(watch).toStdString();
        EXPECT_TRUE(messageText(watch).endsWith(QString::fromUtf8(f.said))) << messageText(watch).toStdString();
        EXPECT_TRUE(frm.catalogue().categories().isEmpty());
        EXPECT_FALSE(watch.noticeShown);
        // The window goes at the end of each turn, while the local watch is still there to answer
        // it.
        window.reset();
    }

    // One text that is no number and two numbers that are not positive. Each falls back to 1000,
    // and both the control and the table's MapScale have to show it, so that what is displayed and
    // what is used agree.
    for (const char* scale : {"abc", "0", "-5"}) {
        SCOPED_TRACE(scale);
        sandbox.writeFile("program/Cfg/Skala.cfg", QByteArray("[TEdit]\r\nValEditDefScale=") + scale +
                                                       "\r\nEditObjDefFile=Mapa zasadnicza 500.csv\r\n");
        watch.answerMessage(mrOk);
        TVelmarFrm& frm = windowWith("Skala.cfg");
        EXPECT_EQ(messageText(watch),
                  QString("Nieprawidłowa skala mapy „%1” w konfiguracji Skala.cfg; użyto skali 1:1000.").arg(scale));
        EXPECT_EQ(frm.options()->ValEditDefScale->text(), "1000");
        EXPECT_EQ(frm.definitionTable().state().MapScale, 1000.0);
        window.reset();
    }
}

// A configuration that only lacks keys took them from the template: closing asks nothing.
TEST_F(ConfigurationFilesTest, AConfigurationLackingKeysIsNotChangedByLoadingIt)
{
    sandbox.writeFile("program/Cfg/Krotka.cfg", "[TEdit]\r\nEditObjDefFile=Mapa zasadnicza 500.csv\r\n");
    TVelmarFrm& frm = windowWith("Krotka.cfg");
    ASSERT_TRUE(frm.configurationFiles().ConfigurationLoaded());
    const QByteArray before = Sandbox::readFile(configsFolder() + "Krotka.cfg");
    EXPECT_TRUE(frm.configurationFiles().SaveConfigurationIfChanged());
    EXPECT_TRUE(dialogs.asked().empty()) << messageText(dialogs).toStdString();
    EXPECT_EQ(Sandbox::readFile(configsFolder() + "Krotka.cfg"), before);

    // A control changed after all is a change.
    frm.options()->CheckBoxSetLScale->setChecked(!frm.options()->CheckBoxSetLScale->isChecked());
    // The tick was flipped from whatever the template gave, so it differs in either case. No lets
    // the caller go on, hence the true result, although a question was asked this time.
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(frm.configurationFiles().SaveConfigurationIfChanged());
    EXPECT_EQ(messageText(dialogs), "Konfiguracja Krotka.cfg została zmieniona. Czy mam zapisać zmiany?");
}
