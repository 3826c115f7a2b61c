/*
 * Drives the window shown when no CAD is running, and the settings dialog it can open. The first
 * test scripts the answers to both dialogs in advance, calls the bridge once for each row and
 * compares what the handlers saw. The second clicks the support link with a recording launcher in
 * place of the real one, so no browser starts.
 */
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/bridgewindows.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/windows/cadnotrunningfrm.h"
#include "platform/processlauncher.h"
#include "tests/cadbridge/windowsfixture.h"

#include <QLabel>
#include <QTabWidget>
#include <QTest>

using CadNotRunningWindow = BridgeWindowsTest;

namespace {

// Gives the object names of the pages in tab order, not their visible titles. The dialog must hold
// a QTabWidget named PageControl1.
QStringList sheetNames(QDialog& dialog)
{
    QStringList names;
    const auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
    for (int i = 0; i < pages->count(); ++i)
        names << pages->widget(i)->objectName();
    return names;
}

// Stands in for the process launcher: it notes each program with its arguments as one line and
// reports success, so the caller goes on as if the program had started.
class RecordingLauncher : public platform::ProcessLauncher
{
public:
    bool start(const QString& program, const QStringList& arguments, const QString&) override
    {
        started << program + u' ' + arguments.join(u' ');
        return true;
    }
    QStringList started;
};

} // namespace

TEST_F(CadNotRunningWindow, QuitsOrOpensTheSettingsOfTheKindsThatCouldRun)
{
    struct Case
    {
        const char* what;
        int kind;
        QString cadName;
        const char* button;
        QStringList sheets; // of the settings dialog; empty: not opened
    };
    const Case cases[] = {
        {"Zakończ only closes it", CadKind::None, "CAD", "BitBtn1", {}},
        {"no kind chosen: the settings of every allowed kind",
         CadKind::None,
         "CAD",
         "BitBtn2",
         {"TabSheetMain", "TabSheetUSTN7", "TabSheetUSTN", "TabSheetUSTNXM", "TabSheetACAD",
          "TabSheetICAD"}},
        {"AutoCAD chosen but not reached: its settings",
         CadKind::Acad,
         "AutoCAD",
         "BitBtn2",
         {"TabSheetMain", "TabSheetACAD"}},
    };
    // Decides the sheets of the row with no kind chosen, which lists all allowed kinds; with Acad
    // chosen only its own sheet joins the main one.
    vkSetAllowedCadKinds({CadKind::Ustn7, CadKind::Ustn, CadKind::Acad, CadKind::Icad});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vkCadKind = c.kind;
        vkCadName = c.cadName;
        QString text;
        // Scripted before the call, because the dialogs are answered while vkShowCadNotRunning is
        // still running.
        script.expect("VektorunerrFrm", [&](QDialog& window) {
            text = window.findChild<QLabel*>(QStringLiteral("Label1"))->text();
            clickButton(window, c.button);
        });
        QStringList sheets;
        // Expected only in rows that list sheets; otherwise the local list stays empty and equals
        // the row's.
        if (!c.sheets.isEmpty())
            script.expect("VektocplFrm", [&sheets](QDialog& dialog) {
                sheets = sheetNames(dialog);
                // In this dialog BitBtn2 cancels, while in the window before it BitBtn2 opens the
                // settings.
                clickButton(dialog, "BitBtn2");
            });

        vkShowCadNotRunning();

        EXPECT_TRUE(text.startsWith("Program " + c.cadName +
                                    " w tej chwili nie jest uruchomiony\nlub nie jest otwarty "
                                    "żaden plik rysunkowy (projekt).\nUruchom " +
                                    c.cadName + ", otwórz plik rysunkowy"))
            << text.toStdString();
        EXPECT_EQ(sheets, c.sheets);
        EXPECT_TRUE(dialogs.asked().empty()) << "a cancelled dialog tells of no change";
    }
}

TEST_F(CadNotRunningWindow, TheSupportLinkOpensTheSupportPage)
{
    RecordingLauncher launcher;
    platform::ProcessLauncher::setInstance(&launcher);
    TVektorunerrFrm window;
    window.show();

    QTest::mouseClick(window.UrllabelSupport, Qt::LeftButton);

    // The launcher is a local object held by a global pointer, so the pointer must be cleared
    // before the test returns.
    platform::ProcessLauncher::setInstance(nullptr);
    EXPECT_EQ(launcher.started, QStringList{"xdg-open " + kSupportPage});
}
