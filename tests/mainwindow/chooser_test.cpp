// The configuration chooser: its list, the default, and new and copied configurations, whose
// names stay inside the configurations folder and never replace one unasked.

#include "tests/mainwindow/mainwindowfixture.h"

#include "common/appinifile.h"
#include "mainwindow/cfgf.h"
#include "platform/processlauncher.h"
#include "platform/profilefile.h"
#include "tests/cadbridge/windowscript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

// Drives the configuration chooser against a sandbox copy of the program's folders and checks both
// what the window shows and what is left on disk. Each test prepares .cfg files or settings,
// builds a chooser from the shared program state, selects a row by its displayed name and calls
// the click handlers directly or through simulated mouse clicks. Questions and messages are
// answered from a queue, so the answers have to be queued before the click that raises them, in
// the order they will be asked. The list shows names without ".cfg", while results and the stored
// default carry it.
class ChooserTest : public MainWindowTest
{
protected:
    // The sandbox belongs to the base fixture, so it already exists when this body runs.
    // ProgramFolder gets a slash added because programFolder() ends without one; ConfigsFolder
    // takes its value as it is, since file names are appended straight to it.
    ChooserTest()
    {
        program.ProgramFolder = sandbox.programFolder() + u'/';
        program.ConfigsFolder = configsFolder();
    }
    // Joins the four columns of each top-level row with " | ", so that one string comparison
    // covers a whole row and the list comparison also covers the order.
    QStringList rows(const TCfgF& chooser) const
    {
        QStringList texts;
        for (int i = 0; i < chooser.LV1->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = chooser.LV1->topLevelItem(i);
            texts << QStringList{row->text(0), row->text(1), row->text(2), row->text(3)}.join(" | ");
        }
        return texts;
    }
    ProgramState program;
};

TEST_F(ChooserTest, ListsTheConfigurationsWithTheDefaultSelected)
{
    // A configuration with no description and no resource folder: both columns must then read
    // "(brak)", while the third comes from EditObjDefFile.
    sandbox.writeFile("program/Cfg/Pusta.cfg", "[TEdit]\r\nEditObjDefFile=pusta.csv\r\n");
    AppIniWriteString("STARTUP", "config", "Mapa zasadnicza 500.cfg");
    // The loaded configuration differs from the default here, which lets the checks below tell
    // which of the two gets selected: it is the default.
    TCfgF chooser(program, "Pusta.cfg");
    EXPECT_EQ(rows(chooser),
              QStringList({"Mapa zasadnicza 500 | Mapa zasadnicza w skali 1:500 (przykładowa) | "
                           "Mapa zasadnicza 500.csv | MZ500",
                           "Pusta | (brak) | pusta.csv | (brak)"}));
    EXPECT_EQ(chooser.LabelDefault->text(), "Domyślna: Mapa zasadnicza 500");
    EXPECT_EQ(chooser.LabelLoaded->text(), "Wczytana: Pusta");
    ASSERT_EQ(chooser.LV1->selectedItems().size(), 1);
    EXPECT_EQ(chooser.LV1->selectedItems().first()->text(0), "Mapa zasadnicza 500");
    EXPECT_TRUE(chooser.BtnCfgInfo->isEnabled());
    EXPECT_TRUE(chooser.infoDocument().endsWith("MZ500/info.txt"));

    // Pusta has no resource folder and so no information document, hence the button must go grey
    // as soon as the selection moves to it.
    chooser.selectConfiguration("Pusta");
    EXPECT_FALSE(chooser.BtnCfgInfo->isEnabled());
    // Button3 makes the selected row the default: the settings file gets the name with its
    // extension, the label the name without it.
    chooser.Button3Click();
    EXPECT_EQ(AppIniReadString("STARTUP", "config", ""), "Pusta.cfg");
    EXPECT_EQ(chooser.LabelDefault->text(), "Domyślna: Pusta");
    // Button1 accepts the selected row, and result() returns its file name rather than the
    // displayed name.
    chooser.Button1Click();
    EXPECT_EQ(chooser.result(), "Pusta.cfg");

    chooser.show();
    savePicture(chooser, "configuration-chooser");
}

TEST_F(ChooserTest, AnInformationDocumentIsTakenInTheOrderOfItsKinds)
{
    // The sample already has an info.txt, as the first test shows, so this puts two documents side
    // by side and the PDF must win.
    sandbox.writeFile("program/Cfg/MZ500/info.pdf", "%PDF");
    TCfgF chooser(program, QString());
    chooser.selectConfiguration("Mapa zasadnicza 500");
    EXPECT_TRUE(chooser.infoDocument().endsWith("MZ500/info.pdf"));
}

// A desktop without its opener ("xdg-open" missing) says so instead of doing nothing.
TEST_F(ChooserTest, AnInformationDocumentThatCannotBeOpenedSaysWhy)
{
    struct NoOpener final : platform::ProcessLauncher
    {
        bool start(const QString& program, const QStringList& arguments, const QString&) override
        {
            tried << program + ' ' + arguments.join(' ');
            return false;
        }
        QStringList tried;
    } launcher;
    // The instance is shared by the whole process and points to a local object, so it is reset
    // right after the click. The assertions come after the reset, because a failing ASSERT leaves
    // the test at once and would otherwise leave a dangling pointer behind.
    platform::ProcessLauncher::setInstance(&launcher);
    TCfgF chooser(program, QString());
    chooser.selectConfiguration("Mapa zasadnicza 500");
    dialogs.answerMessage(mrOk);
    chooser.BtnCfgInfoClick();
    platform::ProcessLauncher::setInstance(nullptr);
    ASSERT_EQ(launcher.tried.size(), 1);
    EXPECT_TRUE(launcher.tried.first().startsWith("xdg-open "));
    const auto* message = dialogs.last<MessageRequest>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text.contains("xdg-open")) << message->text.toStdString();
    EXPECT_TRUE(message->text.contains("info.txt")) << message->text.toStdString();
}

TEST_F(ChooserTest, WithoutConfigurationsNothingCanBeLoaded)
{
    // This folder is never created. Accepting with nothing selected must give the same empty
    // result as cancelling, which callers read as no choice.
    program.ConfigsFolder = sandbox.root() + "/pusty/";
    TCfgF chooser(program, QString());
    EXPECT_EQ(chooser.LV1->topLevelItemCount(), 0);
    EXPECT_FALSE(chooser.BtnCfgInfo->isEnabled());
    chooser.Button1Click();
    EXPECT_TRUE(chooser.result().isEmpty());
    chooser.Button2Click();
    EXPECT_TRUE(chooser.result().isEmpty());
}

// With no configuration named in the settings file the chooser offers what start-up loads: the
// sample when the folder has it, otherwise the 1:1000 one.
TEST_F(ChooserTest, TheDefaultWithoutASettingIsTheOneStartUpLoads)
{
    TCfgF withSample(program, QString());
    EXPECT_EQ(withSample.LabelDefault->text(), "Domyślna: Mapa zasadnicza 500");
    ASSERT_EQ(withSample.LV1->selectedItems().size(), 1);
    EXPECT_EQ(withSample.LV1->selectedItems().first()->text(0), "Mapa zasadnicza 500");

    // Removing the sample leaves no configuration in the folder, yet the label still names the
    // 1:1000 one: the fallback is chosen by name, without needing its file.
    ASSERT_TRUE(QFile::remove(samplePath()));
    TCfgF withoutSample(program, QString());
    EXPECT_EQ(withoutSample.LabelDefault->text(), "Domyślna: K1-98-1000");
    EXPECT_EQ(program.FallbackConfigName(), "K1-98-1000.cfg");
}

// Names typed for "Nowa" and "Kopiuj": a path or ".." is refused, an existing configuration is
// replaced only after Yes.
TEST_F(ChooserTest, NewAndCopiedConfigurationsStayInTheFolderAndAskBeforeReplacing)
{
    // Both files are read before the loop, because the last case overwrites the sample with the
    // template.
    const QByteArray sample = Sandbox::readFile(samplePath());
    const QByteArray templ = Sandbox::readFile(sandbox.programFolder() + "/_new.cf_");
    struct Case
    {
        const char* typed;
        int replaceAnswer; // mrNone: no question expected
        const char* created; // file expected afterwards; nullptr: nothing written
    };
    // The cases share one folder, so their order matters. "Nowa mapa" stays for the copy made
    // after the loop, and the case answered Yes comes last because the ones answered No still
    // compare the sample with its first content.
    const Case cases[] = {
        {"Nowa mapa", mrNone, "Nowa mapa.cfg"},
        {"../poza", mrNone, nullptr},
        {"a/b", mrNone, nullptr},
        {"..\\..\\poza", mrNone, nullptr},
        {"..", mrNone, nullptr},
        {"  ", mrNone, nullptr},
        {"Mapa zasadnicza 500", mrNo, nullptr},
        {"MAPA ZASADNICZA 500", mrNo, nullptr}, // the same configuration in other letters
        {"Mapa zasadnicza 500.cfg", mrYes, "Mapa zasadnicza 500.cfg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TCfgF chooser(program, QString());
        // The dialog record keeps growing over the cases, so its size now is the index of the name
        // question this case is about to raise.
        const size_t asked = dialogs.asked().size();
        dialogs.answerInput(c.typed);
        // A refused name writes nothing and raises no replace question. "a/b" is refused, but
        // "Mapa zasadnicza 500" answered No is not: it also writes nothing, yet the name itself is
        // valid.
        const bool refused = c.created == nullptr && c.replaceAnswer == mrNone;
        if (refused)
            dialogs.answerMessage(mrOk);
        if (c.replaceAnswer != mrNone)
            dialogs.answerMessage(c.replaceAnswer);
        chooser.Nowa1Click();
        // An answer left over would mean that an expected question or message never appeared.
        EXPECT_EQ(dialogs.unusedAnswers(), 0);
        const auto* input = std::get_if<InputQueryRequest>(&dialogs.asked()[asked]);
        ASSERT_NE(input, nullptr);
        EXPECT_EQ(input->caption, "Tworzenie konfiguracji");
        if (refused) {
            EXPECT_TRUE(dialogs.last<MessageRequest>()->text.contains("nie może być nazwą konfiguracji"));
        }
        if (c.replaceAnswer != mrNone) {
            // The question shows the name of the existing configuration, not the typed one, so
            // "MAPA ZASADNICZA 500" and the name typed with ".cfg" give the same text.
            EXPECT_EQ(dialogs.last<MessageRequest>()->text,
                      "Konfiguracja Mapa zasadnicza 500 już istnieje. Czy chcesz ją zastąpić?");
        }
        if (c.created) {
            EXPECT_EQ(Sandbox::readFile(configsFolder() + c.created), templ);
        }
        // One step up from the configurations folder is the program folder and two steps up is the
        // sandbox root, which is where "../poza" and "..\\..\\poza" would have landed.
        EXPECT_FALSE(QFileInfo::exists(sandbox.programFolder() + "/poza.cfg"));
        EXPECT_FALSE(QFileInfo::exists(sandbox.root() + "/poza.cfg"));
        if (c.replaceAnswer == mrNo) {
            EXPECT_EQ(Sandbox::readFile(samplePath()), sample);
        }
        EXPECT_FALSE(QFileInfo::exists(configsFolder() + "MAPA ZASADNICZA 500.cfg"));
    }

    // A copy of the selected configuration.
    TCfgF chooser(program, QString());
    // "Nowa mapa" was made from the template, so its copy must equal the template too. The list
    // then holds three rows: the sample, "Nowa mapa" and "Kopia".
    chooser.selectConfiguration("Nowa mapa");
    dialogs.answerInput("Kopia");
    chooser.Kopiuj1Click();
    EXPECT_EQ(Sandbox::readFile(configsFolder() + "Kopia.cfg"), templ);
    EXPECT_EQ(chooser.LV1->topLevelItemCount(), 3);
}

TEST_F(ChooserTest, DeletingAndDescribingAskFirst)
{
    sandbox.writeFile("program/Cfg/Stara.cfg", "[INFO]\r\ndescription=stara\r\n");
    TCfgF chooser(program, QString());
    chooser.selectConfiguration("Stara");
    dialogs.answerInput("Nowy opis");
    chooser.Zmienazw1Click();
    // The input window opens with the current description, so the person edits it instead of
    // typing it anew.
    EXPECT_EQ(dialogs.last<InputQueryRequest>()->value, "stara");
    EXPECT_EQ(platform::ProfileFile(configsFolder() + "Stara.cfg").readString("INFO", "description", ""),
              "Nowy opis");

    chooser.selectConfiguration("Stara");
    dialogs.answerMessage(mrNo);
    chooser.Usu1Click();
    EXPECT_TRUE(QFileInfo::exists(configsFolder() + "Stara.cfg"));
    chooser.selectConfiguration("Stara");
    dialogs.answerMessage(mrYes);
    chooser.Usu1Click();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Wybrana konfiguracja zostanie usunięta. Czy chcesz kontynuować?");
    EXPECT_FALSE(QFileInfo::exists(configsFolder() + "Stara.cfg"));
}

// Only files are configurations: a folder named as one is not listed. A configuration that
// cannot be read when it is chosen is told, and the person chooses again.
TEST_F(ChooserTest, AConfigurationThatCannotBeReadIsToldAndAFolderIsNone)
{
    ASSERT_TRUE(QDir().mkpath(configsFolder() + "x.cfg"));
    WindowScript script;
    // The chooser runs modally inside ChooseConfiguration, so its steps are registered beforehand
    // and carried out while that call waits.
    script.expect("CfgF", [this](QDialog& window) {
        auto& chooser = static_cast<TCfgF&>(window);
        EXPECT_EQ(rows(chooser).size(), 1) << rows(chooser).join('\n').toStdString();
        const QList<QTreeWidgetItem*> sample =
            chooser.LV1->findItems("Mapa zasadnicza 500", Qt::MatchExactly);
        ASSERT_EQ(sample.size(), 1);
        QTest::mouseClick(chooser.LV1->viewport(), Qt::LeftButton, {},
                          chooser.LV1->visualItemRect(sample.front()).center());
        // The file goes after the list was built, so the row is stale and the failure only shows
        // when Button1 tries to use it.
        QFile::remove(samplePath());
        dialogs.answerMessage(mrOk);
        QTest::mouseClick(chooser.Button1, Qt::LeftButton);
        EXPECT_TRUE(chooser.isVisible());
        EXPECT_TRUE(rows(chooser).isEmpty()) << "the list shows what is there now";
        // After the failed choice the window is still open; cancelling it lets ChooseConfiguration
        // return, with an empty name.
        QTest::mouseClick(chooser.Button2, Qt::LeftButton);
    });
    EXPECT_TRUE(ChooseConfiguration(program, QString(), nullptr).isEmpty());
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Nie można wczytać konfiguracji Mapa zasadnicza 500: nie ma takiego pliku ani folderu.");
    EXPECT_EQ(dialogs.last<MessageRequest>()->type, MsgDlgType::Error);
}

// A configuration that cannot be removed or copied says why; the default is the name written
// exactly so, among names that differ only in case.
TEST_F(ChooserTest, RemovingOrCopyingThatFailsSaysWhy)
{
    sandbox.writeFile("program/Cfg/Zablokowana.cfg", "[INFO]\r\ndescription=tylko do odczytu\r\n");
    // On Unix-like systems deleting a file depends on the permissions of its folder, not of the
    // file, so a plain removal would succeed here; the refusal has to come from looking at the
    // file itself.
    QFile::setPermissions(configsFolder() + "Zablokowana.cfg", QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    TCfgF chooser(program, QString());
    chooser.selectConfiguration("Zablokowana");
    // Yes confirms the deletion, and OK then closes the message saying that it failed.
    dialogs.answerMessage(mrYes);
    dialogs.answerMessage(mrOk);
    chooser.Usu1Click();
    EXPECT_TRUE(QFileInfo::exists(configsFolder() + "Zablokowana.cfg"));
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Nie można usunąć konfiguracji Zablokowana: plik jest tylko do odczytu.");

    // A copy into a file that cannot be written.
    QDir().mkpath(configsFolder() + "Kopia.cfg"); // a folder of that name stands in the way
    chooser.selectConfiguration("Mapa zasadnicza 500");
    dialogs.answerInput("Kopia");
    dialogs.answerMessage(mrYes); // it "exists"
    dialogs.answerMessage(mrOk);
    chooser.Kopiuj1Click();
    const QString said = dialogs.last<MessageRequest>()->text;
    EXPECT_TRUE(said.startsWith("Skopiowanie konfiguracji nie powiodło się.\nNie można zapisać pliku "))
        << said.toStdString();
    // Everything after the first ": " is the reason, so more than three characters there shows
    // that the message does not stop at the path.
    EXPECT_GT(said.section(": ", 1).size(), 3) << "with the reason";
    QFile::setPermissions(configsFolder() + "Zablokowana.cfg", QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    // This needs a file system that tells letter case apart; on another one the write would
    // replace the sample instead of adding a second configuration.
    sandbox.writeFile("program/Cfg/MAPA ZASADNICZA 500.cfg", "[INFO]\r\ndescription=inna\r\n");
    AppIniWriteString("STARTUP", "config", "Mapa zasadnicza 500.cfg");
    TCfgF both(program, QString());
    ASSERT_EQ(both.LV1->selectedItems().size(), 1);
    EXPECT_EQ(both.LV1->selectedItems().first()->text(0), "Mapa zasadnicza 500");
}
