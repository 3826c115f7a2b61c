// The CAD library check against the embedded AutoCAD: a library the CAD does not see is
// copied into its support folder, an outdated one replaced, through a temporary file.

#include "tests/mainwindow/mainwindowfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "common/appinifile.h"
#include "mainwindow/cadlibrarycheck.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/seltextfrm.h"
#include "tests/cadbridge/windowscript.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>

class CadLibraryCheckTest : public MainWindowTest
{
protected:
    void SetUp() override
    {
        startAcad();
        support = sandbox.root() + "/acad/support";
        QDir().mkpath(support);
        acad->setSupportPath(support + ";" + sandbox.root() + "/brak");
        attachAs(CadKind::Acad);
        windowWith("Mapa zasadnicza 500.cfg");
        source = configsFolder() + "MZ500/AutoCAD/shx/mz500.lin";
    }
    void check()
    {
        CadLibraryCheck(window->program(), *window->options(), window->configurationFiles())
            .CheckCadLibraries();
    }
    qint64 variable(const char* name) const
    {
        return cadhost::groupInteger(*acad->activeDrawing()->variable(name));
    }

    QString support;
    QString source;
};

TEST_F(CadLibraryCheckTest, AMissingLibraryIsCopiedIntoTheOneSupportFolder)
{
    dialogs.answerMessage(mrYes);
    check();
    ASSERT_EQ(dialogs.asked().size(), 1u);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Bieżąca konfiguracja wymaga biblioteki mz500.lin\n"
              "Plik ten jest obecny w folderze zasobów programu Velmar, lecz nie jest widziany przez " +
                  vkCadName + ".\nCzy mam skopiować plik " + QDir::toNativeSeparators(source) +
                  " do folderu " + QDir::toNativeSeparators(support) + " ?");
    EXPECT_EQ(Sandbox::readFile(support + "/mz500.lin"), Sandbox::readFile(source));
    EXPECT_EQ(QDir(support).entryList(QDir::Files), QStringList{"mz500.lin"});
    EXPECT_EQ(vkLinetypeFile, "mz500.lin");
    EXPECT_EQ(variable("POLARMODE"), 1);
    EXPECT_EQ(variable("INSUNITSDEFSOURCE"), 0);

    // Seen now, and not older than the resource copy: nothing more is asked.
    check();
    EXPECT_EQ(dialogs.asked().size(), 1u);
}

// Among several support folders the target is chosen in the text-choice window, the roaming
// one offered first; a folder whose name has " (" in it is still the one chosen.
TEST_F(CadLibraryCheckTest, AmongSeveralFoldersTheTargetIsChosenFromAList)
{
    const QString roaming = sandbox.root() + "/Roaming/support";
    const QString other = sandbox.root() + "/Program Files (x86)/support";
    QDir().mkpath(roaming);
    QDir().mkpath(other);
    acad->setSupportPath(support + ";" + roaming + ";" + other);
    QStringList listed;
    QString preselected;
    WindowScript script;
    script.expect("SelTextFrm", [&](QDialog& window) {
        auto& choice = static_cast<TSelTextFrm&>(window);
        for (int i = 0; i < choice.ListBox1->count(); ++i)
            listed << choice.ListBox1->item(i)->text();
        preselected = choice.ListBox1->currentItem()->text();
        savePicture(window, "library-target-folder-choice");
        choice.ListBox1->setCurrentRow(2);
        clickButton(choice, "BitBtn1");
    });
    dialogs.answerMessage(mrYes);
    check();
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
    EXPECT_EQ(listed, QStringList({support, roaming, other}));
    EXPECT_EQ(preselected, roaming);
    EXPECT_EQ(Sandbox::readFile(other + "/mz500.lin"), Sandbox::readFile(source));
}

TEST_F(CadLibraryCheckTest, DeclinedOrWithoutTheResourceCopyTheUserIsTold)
{
    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrOk);
    check();
    EXPECT_TRUE(dialogs.last<MessageRequest>()->text.startsWith("Wymagana biblioteka nie jest widziana przez "));
    EXPECT_FALSE(QFileInfo::exists(support + "/mz500.lin"));

    window->options()->EditAcSHX->setText("brak.shx");
    dialogs.answerMessage(mrOk);
    check();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Brak biblioteki brak.shx\nNiektóre style linii lub czcionki będą wyświetlane nieprawidłowo.");
}

// The CAD's copy written 1 hour before the resource copy is current, 3 hours before outdated;
// the outdated one is replaced in one step.
TEST_F(CadLibraryCheckTest, AnOutdatedLibraryIsReplacedThroughATemporaryFile)
{
    EXPECT_FALSE(CadLibraryCheck::IsOutdated(QDateTime::currentDateTime().addSecs(-3600),
                                             QDateTime::currentDateTime()));
    EXPECT_TRUE(CadLibraryCheck::IsOutdated(QDateTime::currentDateTime().addSecs(-3 * 3600),
                                            QDateTime::currentDateTime()));

    const QString copy = sandbox.writeFile("acad/support/mz500.lin", "*STARY,stary\nA,1,-1\n");
    QFile old(copy);
    ASSERT_TRUE(old.open(QIODevice::ReadWrite));
    ASSERT_TRUE(old.setFileTime(QFileInfo(source).lastModified().addSecs(-3 * 3600),
                                QFileDevice::FileModificationTime));
    old.close();
    dialogs.answerMessage(mrYes);
    check();
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Biblioteka " + QDir::toNativeSeparators(copy) + " jest nieaktualna. Czy chcesz ją zaktualizować?");
    EXPECT_EQ(Sandbox::readFile(copy), Sandbox::readFile(source));
    EXPECT_EQ(QDir(support).entryList(QDir::Files), QStringList{"mz500.lin"});
}

TEST_F(CadLibraryCheckTest, TheStartVariablesStayWhenTheSettingsSaySo)
{
    AppIniWriteString("Misc", "AcadNoSetInitialVariables", "1");
    sandbox.writeFile("acad/support/mz500.lin", Sandbox::readFile(source));
    check();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(variable("POLARMODE"), 0);
    EXPECT_EQ(variable("INSUNITSDEFSOURCE"), 4);
}

TEST_F(CadLibraryCheckTest, SearchFoldersAreTheExistingOnesEachOnce)
{
    const QString other = sandbox.root() + "/Inny";
    QDir().mkpath(other);
    EXPECT_EQ(CadLibraryCheck::ExistingFolders({support, support + "/", sandbox.root() + "/brak", other,
                                                sandbox.root() + "/inny"}),
              QStringList({support, other}));
    // A required library is a file name, never a way out of the folders.
    for (const char* name : {"../mz500.lin", "a/b.lin", "..\\b.shx", "c:x.shx"})
        EXPECT_FALSE(IsSafeLibraryName(name)) << name;
    EXPECT_TRUE(IsSafeLibraryName("mz500.lin"));
}

// The configuration's symbols: the AutoCAD family's blocks from the resources' block folder,
// MicroStation's cell library from the resources when the CAD's cell folders lack it.
TEST_F(CadLibraryCheckTest, TheSymbolLibrariesOfTheConfigurationAreTheCads)
{
    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrOk);
    check();
    EXPECT_TRUE(QFileInfo::exists(vkBlockFolder + "STUDNIA.dxf") ||
                QFileInfo::exists(vkBlockFolder + "STUDNIA.dwg"))
        << vkBlockFolder.toStdString();

    vkCadKind = CadKind::None;
    acad.reset();
    startUstn(cadhost::UstnIdentity::connect());
    attachAs(CadKind::Ustn);
    check();
    EXPECT_EQ(QFileInfo(vkCellLibrary).absoluteFilePath(),
              QFileInfo(configsFolder() + "MZ500/MicroStation8/cell/mz500.cel").absoluteFilePath());
    EXPECT_EQ(QFileInfo(ustn->cellLibrary().fileName()).fileName(), "mz500.cel");

    // MicroStation V7 has its own copy, which it attaches without a word.
    vkCadKind = CadKind::None;
    ustn.reset();
    startUstn(cadhost::UstnIdentity::v7());
    attachAs(CadKind::Ustn7);
    check();
    EXPECT_EQ(QFileInfo(vkCellLibrary).absoluteFilePath(),
              QFileInfo(configsFolder() + "MZ500/MicroStation7/cell/mz500.cel").absoluteFilePath());
    EXPECT_TRUE(ustn->cellLibrary().isAttached());
    EXPECT_TRUE(ustn->cellLibrary().cellNames().contains("STUDNIA", Qt::CaseInsensitive));
}
