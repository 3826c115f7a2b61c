// Menu "Pomoc": the technical instruction in the window "Pomoc K1" with the sample's pages, shown
// by hand or for each element drawn, the program's help, and "O programie...".

#include "tests/mainwindow/mainwindowfixture.h"

#include "common/planepoint.h"
#include "mainwindow/aboutbox.h"
#include "mainwindow/elementhelp.h"
#include "tests/cadbridge/windowscript.h"
#include "tests/support/picture.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

class HelpWindowTest : public MainWindowTest
{
protected:
    void SetUp() override { frm = &windowWith(QStringLiteral("Mapa zasadnicza 500.cfg")); }
    void trigger(const char* name)
    {
        QAction* item = frm->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        ASSERT_TRUE(item->isEnabled()) << name;
        item->trigger();
    }
    TRtfHelpFrm& help() { return frm->elementHelp(); }
    // A code typed into the search box, found with Enter.
    void find(const QString& code)
    {
        help().EditFind->setText(code);
        QTest::keyClick(help().EditFind, Qt::Key_Return);
    }
    QString shownFile() { return QFileInfo(help().WebBrowser1->source().toLocalFile()).fileName(); }

    TVelmarFrm* frm = nullptr;
};

TEST_F(HelpWindowTest, TheInstructionShowsTheSamplesPagesByCodeOverrideAndFormat)
{
    trigger("InstrukcjaK11");
    TRtfHelpFrm& window = help();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna");
    EXPECT_EQ(shownFile(), "index.html");
    EXPECT_TRUE(window.WebBrowser1->toPlainText().contains("Mapa zasadnicza 1:500"));

    find("OP1");
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna - OP1");
    EXPECT_EQ(shownFile(), "OP1.html");
    EXPECT_TRUE(window.WebBrowser1->isVisible());
    EXPECT_TRUE(window.ButtonBack->isEnabled());
    // A code without a page of its own shows the page the overrides name, under its own code.
    find("dg2");
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna - dg2");
    EXPECT_EQ(shownFile(), "DG1.html");
    window.resize(640, 480);
    savePicture(window, "pomoc_k1_strona_html");

    // Back and forth through what was shown.
    QTest::mouseClick(window.ButtonBack, Qt::LeftButton);
    EXPECT_EQ(shownFile(), "OP1.html");
    QTest::mouseClick(window.ButtonForward, Qt::LeftButton);
    EXPECT_EQ(shownFile(), "DG1.html");

    // A page kept as RTF: the rich-text view, nothing to go back to.
    find("SE1");
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna - SE1");
    EXPECT_TRUE(window.RichEdit1->isVisible());
    EXPECT_FALSE(window.WebBrowser1->isVisible());
    EXPECT_FALSE(window.ButtonBack->isEnabled());
    EXPECT_FALSE(window.ButtonForward->isEnabled());
    const QString rtfText = window.RichEdit1->toPlainText();
    EXPECT_TRUE(rtfText.contains("SE1 – kabel elektroenergetyczny")) << rtfText.toStdString();
    EXPECT_TRUE(rtfText.contains("Przewód kreśli się wzdłuż jego osi")) << rtfText.toStdString();
    EXPECT_FALSE(rtfText.contains("\\par")) << "no RTF code is shown";
    savePicture(window, "pomoc_k1_strona_rtf");

    // "Początek", and a code with no page.
    QTest::mouseClick(window.ButtonHome, Qt::LeftButton);
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna");
    EXPECT_TRUE(window.WebBrowser1->isVisible());
    EXPECT_EQ(shownFile(), "index.html");
    find("XY9");
    EXPECT_EQ(window.windowTitle(), "Instrukcja techniczna - XY9 (nie znaleziono)");
    EXPECT_EQ(shownFile(), "index.html");
    window.hide();
}

// What is typed into the search box names a page of the folder, never a file elsewhere.
TEST_F(HelpWindowTest, TheSearchTextCannotLeadOutOfThePagesFolder)
{
    const QString folder = frm->configurationFiles().ElmHelpFolder;
    ASSERT_TRUE(QFileInfo::exists(folder + "/index.html")) << folder.toStdString();
    sandbox.writeFile("program/Cfg/MZ500/poufne.html", "<p>poza instrukcją</p>");
    sandbox.writeFile("program/Cfg/MZ500/ElmHelp/podfolder/strona.html", "<p>w podfolderze</p>");
    trigger("InstrukcjaK11");
    for (const char* typed : {"../poufne", "..\\poufne", "podfolder/strona", "podfolder\\strona", "..", "/etc/passwd"}) {
        SCOPED_TRACE(typed);
        find(QString::fromUtf8(typed));
        EXPECT_EQ(help().windowTitle(), QStringLiteral("Instrukcja techniczna - %1 (nie znaleziono)").arg(typed));
        EXPECT_EQ(shownFile(), "index.html");
    }
    help().hide();
}

// "Automatycznie wyświetlaj instr. techn. dla kreślonego elementu": while it is ticked and the
// instruction is open, each element drawn from the catalogue shows its own page.
TEST_F(MainWindowTest, TheOpenInstructionFollowsTheDrawnElementWhileAutomaticHelpIsTicked)
{
    TVelmarFrm& frm = startedBesideAcad();
    // The residential building's outline (BM1), found once.
    frm.EditFind->setCurrentText(QStringLiteral("budynek"));
    frm.ToolbarButton971Click();
    ASSERT_GE(frm.LVe3->count(), 1);
    ASSERT_EQ(frm.LVe3->item(0)->text(), "Obrys budynku mieszkalnego");
    const auto drawOutline = [&] {
        for (const PointXY p : {PointXY{10, 10}, PointXY{30, 10}, PointXY{30, 30}})
            user.point({p.x, p.y, 0});
        user.type("_C");
        const QListWidgetItem* item = frm.LVe3->item(0);
        QTest::mouseClick(frm.LVe3->viewport(), Qt::LeftButton, {}, frm.LVe3->visualItemRect(item).center());
        EXPECT_EQ(user.pending(), 0);
    };
    frm.findChild<QAction*>(QStringLiteral("InstrukcjaK11"))->trigger();
    ASSERT_TRUE(frm.TechnicalInstructionOpen());
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna");

    // Unticked: drawing leaves the page as it was.
    ASSERT_FALSE(frm.MenuAutoHelpK1->isChecked());
    drawOutline();
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna");

    frm.MenuAutoHelpK1->trigger();
    ASSERT_TRUE(frm.MenuAutoHelpK1->isChecked());
    drawOutline();
    EXPECT_EQ(frm.elementHelp().windowTitle(), "Instrukcja techniczna - BM1");
    EXPECT_EQ(QFileInfo(frm.elementHelp().WebBrowser1->source().toLocalFile()).fileName(), "BM1.html");

    // A closed instruction is not opened by drawing.
    frm.elementHelp().hide();
    drawOutline();
    EXPECT_FALSE(frm.TechnicalInstructionOpen());
    EXPECT_TRUE(dialogs.problems().isEmpty()) << dialogs.problems().join('\n').toStdString();
}

TEST_F(HelpWindowTest, AnyDocumentCanBeOpenedInTheWindow)
{
    const QString text = sandbox.writeFile("notatki.txt", "Uwagi do mapy: <b>nie</b> HTML\n");
    trigger("InstrukcjaK11");
    dialogs.answerFile({text});
    QTest::mouseClick(help().ButtonOpen, Qt::LeftButton);
    const FileDialogRequest* request = dialogs.last<FileDialogRequest>();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->filter, "Pliki HTML (*.htm;*.html)|*.htm;*.html|Pliki RTF (*.rtf)|*.rtf|"
                               "Pliki tekstowe (*.txt)|*.txt|Wszystkie pliki|*.*");
    EXPECT_EQ(QFileInfo(request->initialDir).canonicalFilePath(),
              QFileInfo(frm->configurationFiles().ElmHelpFolder).canonicalFilePath());
    EXPECT_TRUE(help().WebBrowser1->toPlainText().contains("Uwagi do mapy: <b>nie</b> HTML"))
        << help().WebBrowser1->toPlainText().toStdString();
    help().hide();
}

TEST_F(HelpWindowTest, TheProgramsHelpSaysWhyItCannotBeShownAndAboutShowsTheVersion)
{
    dialogs.answerMessage(mrOk);
    trigger("Pomoc2");
    const MessageRequest* message = dialogs.last<MessageRequest>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->text.contains("Velmar.chm")) << message->text.toStdString();
    EXPECT_TRUE(message->text.contains("w systemie Linux nie ma")) << message->text.toStdString();
    EXPECT_EQ(message->type, MsgDlgType::Information);

    WindowScript script;
    script.expect("AboutBox", [](QDialog& window) {
        auto& about = static_cast<TAboutBox&>(window);
        EXPECT_EQ(about.windowTitle(), "O programie");
        EXPECT_EQ(about.ProductName->text(), "Velmar v2.5.6");
        EXPECT_EQ(about.Version->text(), "Wersja 2.5.6 dla systemu Linux");
        savePicture(about, "o_programie");
        clickButton(about, "OKButton");
    });
    trigger("Oprogramie1");
    EXPECT_TRUE(script.problems().isEmpty()) << script.problems().join('\n').toStdString();
}

} // namespace
