/*
 * Drives the main window in tests the way a user would, against a sandbox folder holding copies of
 * the sample configurations. The constructor fills that folder, a window is then built on it
 * either with a configuration loaded directly or through the start-up path beside a CAD host, and
 * the remaining helpers click, type and choose menus in it. Dialog answers come from a scripted
 * service and must be queued before the action that asks for them. The window belongs to the
 * fixture, so the returned references last only until the next one is made.
 */
#include "tests/mainwindow/mainwindowfixture.h"

#include "mainwindow/cadlibrarycheck.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "common/qtdialogservice.h"
#include "platform/codepage.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/common/modalhelper.h"
#include "tests/support/menuclicks.h"
#include "tests/support/picture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QTest>

// Nothing is executed: a call for CancelActiveCommand with exactly four arguments opens that form
// inside the test process, and any other call is recorded with the program first, then its
// arguments. Both cases report success to the caller.
bool AbortProgramLauncher::start(const QString& program, const QStringList& arguments, const QString&)
{
    if (QFileInfo(program).fileName() != QLatin1String("CancelActiveCommand") || arguments.size() != 4) {
        others.append(QStringList{program} + arguments);
        return true;
    }
    startedWith = arguments;
    window = std::make_unique<TCancelActiveCommandFrm>(arguments[0], arguments[1], arguments[2], arguments[3], false);
    window->show();
    return true;
}

void BatchCommandTest::SetUp()
{
    platform::ProcessLauncher::setInstance(&launcher);
    QFile::setPermissions(writeSupportFile(QStringLiteral("CancelActiveCommand")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void BatchCommandTest::TearDown()
{
    // The form goes first, while the rest of the fixture still exists. The launcher is a member of
    // this fixture, so the global pointer to it must be cleared before the fixture dies.
    launcher.window.reset();
    platform::ProcessLauncher::setInstance(nullptr);
    MainWindowTest::TearDown();
}

// The host must be running and attached before the window is built, and windowWith loads the
// configuration that the library check then reads.
TVelmarFrm& BatchCommandTest::besideMicroStation(const cadhost::UstnIdentity& identity, int kind)
{
    startUstn(identity);
    attachAs(kind);
    TVelmarFrm& frm = windowWith(QStringLiteral("Mapa zasadnicza 500.cfg"));
    CadLibraryCheck(frm.program(), *frm.options(), frm.configurationFiles()).CheckCadLibraries();
    return frm;
}

bool copyTree(const QString& from, const QString& to)
{
    bool ok = QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // With from "/a" and path "/a/x/y.cfg", the relative part "x/y.cfg" becomes "/x/y.cfg" and
        // is appended to the target folder.
        const QString target = to + QDir(from).relativeFilePath(path).prepend(u'/');
        if (it.fileInfo().isDir())
            ok = QDir().mkpath(target) && ok;
        else
            ok = QFile::copy(path, target) && ok;
    }
    return ok;
}

QMenu* MainWindowTest::openElementPopUp(TVelmarFrm& frm, QListWidgetItem* item)
{
    if (!item)
        return nullptr;
    const QPoint at = frm.LVe3->visualItemRect(item).center();
    QTest::mousePress(frm.LVe3->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(frm.LVe3->viewport(), Qt::RightButton, {}, at);
    // The context menu event is sent explicitly after the click. sendEvent is synchronous, so the
    // menu's visibility can be read straight afterwards.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, at, frm.LVe3->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(frm.LVe3->viewport(), &menuEvent);
    return frm.PopupMenuObj->isVisible() ? frm.PopupMenuObj : nullptr;
}

QStringList MainWindowTest::exportedEwMapaLines(TVelmarFrm& frm)
{
    const QString path = sandbox.root() + "/mapa.war";
    WindowScript window;
    // Both the form's handler and the file answer are set up before the menu choice, which runs
    // the export.
    window.expect("EwMapa_ExportFrm", [](QDialog& operat) { clickButton(operat, "BtnOK"); });
    dialogs.answerFile({path});
    chooseMenuItem(frm, {"Plik", "Eksport", "EwMapa"});
    EXPECT_TRUE(window.problems().isEmpty()) << window.problems().join('\n').toStdString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const MessageRequest* shown = dialogs.last<MessageRequest>();
        ADD_FAILURE() << "no EwMapa file: " << (shown ? shown->text.toStdString() : "nothing shown");
        return {};
    }
    // Text ending in a line break yields a last empty entry: "a\r\nb\r\n" gives three items.
    return platform::fromCp1250(file.readAll()).split("\r\n");
}

void MainWindowTest::searchCatalogue(TVelmarFrm& frm, const QString& text)
{
    frm.EditFind->setFocus();
    // Selecting the old text lets the typed text replace it; with an empty text nothing is typed
    // and the old entry stays.
    frm.EditFind->lineEdit()->selectAll();
    QTest::keyClicks(frm.EditFind, text);
    QTest::keyClick(frm.EditFind, Qt::Key_Return);
}

void MainWindowTest::clickCatalogueElement(TVelmarFrm& frm, const QString& caption)
{
    const QList<QListWidgetItem*> found = frm.LVe3->findItems(caption, Qt::MatchExactly);
    // Demands a single exact match. A failure here leaves only this helper, so the calling test
    // goes on.
    ASSERT_EQ(found.size(), 1) << caption.toStdString();
    QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {}, frm.LVe3->visualItemRect(found.first()).center());
    QCoreApplication::processEvents();
}

void MainWindowTest::chooseMenuItem(TVelmarFrm& frm, const QStringList& path)
{
    ChooseMenuItem(frm.menuBar(), path);
}

MainWindowTest::MainWindowTest()
{
    // EXPECT is used because GoogleTest's ASSERT macros cannot be used in a constructor.
    EXPECT_TRUE(copyTree(QStringLiteral(VELMAR_DATA_DIR "/Cfg"), configsFolder()));
    EXPECT_TRUE(QFile::copy(QStringLiteral(VELMAR_DATA_DIR "/_new.cf_"),
                            sandbox.programFolder() + QStringLiteral("/_new.cf_")));
}

TVelmarFrm& MainWindowTest::makeWindow(const QStringList& arguments, const QString& chosen)
{
    window = std::make_unique<TVelmarFrm>();
    // As the program's start wires it: the attribute window and the exchange's commands.
    window->WireExchangeCommands();
    window->setArguments(arguments);
    // The chooser answers with the fixed name, captured by value, and counts how often it was
    // asked.
    window->setChooser([this, chosen](ProgramState&, const QString&) {
        ++chooserCalls;
        return chosen;
    });
    return *window;
}

TVelmarFrm& MainWindowTest::windowWith(const QString& configName)
{
    makeWindow({}, configName);
    ProgramState& program = window->program();
    program.ProgramFolder = sandbox.programFolder() + u'/';
    program.ConfigsFolder = configsFolder();
    program.ConfigName = configName;
    // Loading comes last because it relies on the folders and name set above.
    window->configurationFiles().LoadConfiguration();
    return *window;
}

TVelmarFrm& MainWindowTest::startedBesideAcad(const QString& configName)
{
    startAcadSeeingSampleLineTypes();
    TVelmarFrm& frm = startedBesideRunningAcad(configName);
    EXPECT_FALSE(frm.program().StartupAborted);
    return frm;
}

void MainWindowTest::startAcadSeeingSampleLineTypes()
{
    startAcad();
    const QString support = sandbox.root() + QStringLiteral("/acad/support");
    acad->setSupportPath(support);
    // The folder must exist first, as QFile::copy does not create it.
    QDir().mkpath(support);
    QFile::copy(configsFolder() + QStringLiteral("MZ500/AutoCAD/shx/mz500.lin"), support + QStringLiteral("/mz500.lin"));
}

// Expects the caller to have started AutoCAD already.
TVelmarFrm& MainWindowTest::startedBesideRunningAcad(const QString& configName)
{
    TVelmarFrm& frm = makeWindow({QStringLiteral("/cad:12")}, configName);
    frm.FormShow();
    frm.show();
    QCoreApplication::processEvents();
    return frm;
}

QStringList MainWindowTest::shownMessages() const
{
    QStringList shown;
    for (const auto& asked : dialogs.asked())
        if (const auto* m = std::get_if<MessageRequest>(&asked))
            shown << m->text;
    return shown;
}

void MainWindowTest::pictureOfLastMessage(const QString& name) const
{
    const MessageRequest* shown = dialogs.last<MessageRequest>();
    ASSERT_NE(shown, nullptr);
    QtDialogService real;
    const ScopedDialogService scoped(real);
    bool pictured = false;
    // Registered before showMessage, which blocks until the box closes; the click on the first
    // button ends it. If the callback stops early, pictured stays false and the final check fails.
    WhenModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        savePicture(*box, name);
        pictured = true;
        box->buttons().front()->click();
    });
    DialogService::current().showMessage(*shown);
    EXPECT_TRUE(pictured) << name.toStdString();
}

TVelmarFrm& MainWindowTest::startedBesideAcadWithoutAutomation()
{
    startAcadSeeingSampleLineTypes();
    TVelmarFrm& frm = makeWindow({QStringLiteral("/cad:12"), QStringLiteral("/cadddde")},
                                 QStringLiteral("Mapa zasadnicza 500.cfg"));
    // Queued before FormShow, during which the message is asked.
    dialogs.answerMessage(mrOk); // the program does less without automation
    frm.FormShow();
    frm.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(vkUseOle);
    return frm;
}
