#pragma once

#include "cadbridge/windows/cancelhelperwindow.h"
#include "mainwindow/velmarfrm.h"
#include "platform/processlauncher.h"
#include "tests/cadbridge/cadfixture.h"

#include <QStringList>

class QListWidgetItem;
class QMenu;

#include <memory>

// The program as installed in the sandbox (the template beside it, the sample configurations
// in its "Cfg" folder) with the embedded CAD for the bridge.
class MainWindowTest : public CadBridgeTest
{
protected:
    MainWindowTest();

    QString configsFolder() const { return sandbox.programFolder() + QStringLiteral("/Cfg/"); }
    QString samplePath() const { return configsFolder() + QStringLiteral("Mapa zasadnicza 500.cfg"); }
    // A main window whose chooser answers `chosen` (recording each call).
    TVelmarFrm& makeWindow(const QStringList& arguments, const QString& chosen);
    // Loads a configuration of the configurations folder as the start-up does, without the CAD.
    TVelmarFrm& windowWith(const QString& configName);
    // The program started beside the embedded AutoCAD (its support folder holding the sample's
    // line types) with a configuration of the folder, the sample by default, and shown.
    TVelmarFrm& startedBesideAcad(const QString& configName = QStringLiteral("Mapa zasadnicza 500.cfg"));
    // The embedded AutoCAD whose support folder holds the sample's line types, so that the
    // start-up check of the configuration's libraries asks nothing.
    void startAcadSeeingSampleLineTypes();
    // The program started and shown beside the AutoCAD already running, with the sample
    // configuration.
    TVelmarFrm& startedBesideRunningAcad(const QString& configName = QStringLiteral("Mapa zasadnicza 500.cfg"));
    // The texts of the messages the program showed, in order.
    QStringList shownMessages() const;
    // The last message the program showed, shown again as the real window the person sees and
    // saved as the picture `name`; OK pressed.
    void pictureOfLastMessage(const QString& name) const;
    // The program started beside the embedded AutoCAD as the switch "/cadddde" makes it reach the
    // CAD: without automation, command lines and AutoLISP over DDE only (the warning about it
    // answered).
    TVelmarFrm& startedBesideAcadWithoutAutomation();
    // The element list's pop-up opened by the right button on `item`; null when none shows.
    static QMenu* openElementPopUp(TVelmarFrm& frm, QListWidgetItem* item);
    // An item of the main menu chosen with the mouse, as a person does: a click on the menu
    // bar's entry, then on each entry of the path, the last one running its command.
    static void chooseMenuItem(TVelmarFrm& frm, const QStringList& path);
    // The text typed into the search box and Enter pressed, as a person searches.
    static void searchCatalogue(TVelmarFrm& frm, const QString& text);
    // The element of the list whose caption is `caption` clicked, then the CAD's turn: a CAD the
    // program does not wait for (MicroStation V7) takes the person's points once the program has
    // started its command.
    static void clickCatalogueElement(TVelmarFrm& frm, const QString& caption);
    // The drawing exported through "Plik / Eksport / EwMapa", its window accepted: the lines of
    // the file written; none, and a failure, when no file was written.
    QStringList exportedEwMapaLines(TVelmarFrm& frm);

    std::unique_ptr<TVelmarFrm> window;
    int chooserCalls = 0;
};

// The programs the main window starts: the abort program is started in this process as the
// separate program would be; any other start is recorded (program, then its arguments).
class AbortProgramLauncher : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override;
    QStringList startedWith;
    std::unique_ptr<TCancelActiveCommandFrm> window;
    QList<QStringList> others;
};

// A long batch command of the main window: its abort program runs in this process.
class BatchCommandTest : public MainWindowTest
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The program started beside the embedded MicroStation of that identity with the sample
    // configuration, its libraries checked.
    TVelmarFrm& besideMicroStation(const cadhost::UstnIdentity& identity, int kind);

    AbortProgramLauncher launcher;
};

// Copies a folder tree; false when anything was not copied.
bool copyTree(const QString& from, const QString& to);
