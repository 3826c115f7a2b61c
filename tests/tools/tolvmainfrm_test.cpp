// The frame generator's window: its project files keep every control, templates leave the sheet
// list alone, the defaults project tells whether an unnamed project changed, a foreign form
// becomes a template, every table takes what is typed into it; and the pictures of its tabs.

#include "common/appinifile.h"
#include "common/controlstates.h"
#include "common/ovgrid.h"
#include "common/paths.h"
#include "common/scripteddialogservice.h"
#include "common/valedit.h"
#include "platform/profilefile.h"
#include "tests/support/menuclicks.h"
#include "tests/support/picture.h"
#include "tests/support/sandbox.h"
#include "tools/frames/tolvmainfrm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Gives each test its own sandbox folder and a scripted dialog service, so a window can ask its
// questions without a person. Answers are queued before the action that triggers the question, and
// asked() shows afterwards what was really asked.
class FrameWindow : public ::testing::Test
{
protected:
    // The members declared below are already built when this body runs, so the sandbox can be used
    // here. Every window of these tests is given this folder.
    FrameWindow() { QDir().mkpath(sandbox.programFolder()); }

    // Every control away from its default, cells with double quotes among them.
    static void fill(TTolvMainFrm& w)
    {
        // Cells are addressed by column first, then row. Row 0 holds the titles, so three rows
        // mean two sheets.
        TOvGridModel& sheets = w.MLG->gridModel();
        sheets.setRowCount(3);
        sheets.setCell(1, 1, "7.125.24.15.3.1");
        sheets.setCell(1, 2, "\"Osiedle \"Zielone\"\"");
        sheets.setCell(2, 2, "5546000");
        // Equals signs, semicolons and quotes inside a cell are characters an INI-style file could
        // trip over, so the round trip has to bring them back unchanged.
        sheets.setCell(12, 2, "firma=A;b=\"c\"");
        w.OvGridFixTxt->gridModel().setCell(0, 1, "Arkusz $NRSEKCJI");
        w.OvGridFixTxt->gridModel().setCell(3, 1, "LG");
        w.OvGridLines->gridModel().setCell(3, 1, "800");
        w.OvGridDwgIns->gridModel().setCell(0, 1, "podklad.dwg");
        w.OvGridDwgIns->gridModel().setCell(4, 1, "T");
        w.EditSeedFile->setText("/dane/wzor.dwg");
        w.RadioButtonMultiFiles->setChecked(true);
        w.EditWorkDir->setText("/dane/ramki");
        // The boxes are flipped rather than set, so each one differs from its default whatever
        // that is. This works once per window: a second call would flip them back.
        for (QCheckBox* box : {w.CheckBoxMapRect, w.CheckBoxSheetRect, w.CheckBoxPlaceGrid, w.CheckBoxSzUS,
                               w.CheckBoxDraw, w.CheckBoxAttachRef, w.CheckBoxCeateNewFiles})
            box->setChecked(!box->isChecked());
        // One running number gives every field its own value, 1 to 16 here and 17.5 to 24.5 below,
        // so two fields swapped on saving or reading show up as a difference.
        int n = 0;
        for (QLineEdit* edit : {w.EditLayerMapRect, w.EditWeightMapRect, w.EditColorMapRect, w.EditStyleMapRect,
                                w.EditLayerSheetRect, w.EditWeightSheetRect, w.EditColorSheetRect,
                                w.EditStyleSheetRect, w.EditLayerGrid, w.EditWeightGrid, w.EditColorGrid,
                                w.EditStyleGrid, w.EditSzUSLayer, w.EditSzUSWeight, w.EditSzUSColor,
                                w.EditSzUSStyle})
            edit->setText(QString::number(++n));
        for (TValEdit* edit : {w.ValEditXSzUS, w.ValEditYSzUS, w.ValEditWAH, w.ValEditWAW, w.ValEditYLOfs,
                               w.ValEditXTOfs, w.ValEditYROfs, w.ValEditXBOfs})
            edit->setValue(++n + 0.5);
        // The scale is changed too although a project does not store it; other tests rely on that
        // to see that it stays out of the file.
        w.SetScale("2000");
        w.MemoTxtConst->setPlainText("firma1=GEO \"Plus\"\nkierownik=J. Nowak");
    }

    // What each control holds, as a text to compare.
    static QStringList states(const TTolvMainFrm& w)
    {
        // Follows the window's own list of project controls, so a control added there is compared
        // without a change here. The object name in front of each state tells which control
        // differs when a comparison fails.
        QStringList out;
        for (QObject* control : w.ProjectControls()) {
            // A control of a kind not handled below yields only its name, and its content would
            // then compare equal whatever it is. A new kind of control needs its own branch.
            QString state;
            if (auto* grid = qobject_cast<TOvGrid*>(control)) {
                // Starts at row 0, so the titles are part of the comparison as well.
                for (int row = 0; row < grid->gridModel().rowCount(); ++row)
                    state += grid->gridModel().rowCells(row).join('|') + '\n';
            } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
                state = box->isChecked() ? "1" : "0";
            } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
                state = radio->isChecked() ? "1" : "0";
            } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
                state = edit->text();
            } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
                state = memo->toPlainText();
            } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
                state = combo->currentText();
            }
            out << control->objectName() + '=' + state;
        }
        return out;
    }

    // The order of these members matters: the scoped service refers to dialogs, so it must be
    // built after it and is destroyed before it.
    Sandbox sandbox;
    ScriptedDialogService dialogs;
    ScopedDialogService scoped{dialogs};
};

TEST_F(FrameWindow, AProjectReadBackKeepsEveryControl)
{
    TTolvMainFrm saved(sandbox.programFolder());
    fill(saved);
    const QString file = sandbox.root() + "/projekt.tvq";
    ASSERT_TRUE(saved.SaveFile(file));
    // RestoreGridHeaderRow is shared by all callers. Its value is noted before the reading, which
    // must leave it as it was.
    const bool headerRows = RestoreGridHeaderRow;

    TTolvMainFrm read(sandbox.programFolder());
    read.ReadFile(file);
    // The second window starts from defaults while fill moved the first away from them, so equal
    // states mean that the values came through the file.
    EXPECT_EQ(states(read), states(saved));
    EXPECT_EQ(read.MLG->gridModel().cell(1, 0), "t   lNr sekcji lub \"nazwa\"") << "the form's titles stay";
    EXPECT_EQ(RestoreGridHeaderRow, headerRows) << "other callers keep their setting";
    EXPECT_TRUE(read.EditSeedFile->isEnabled()) << "multi-file mode enables the seed";
    EXPECT_TRUE(dialogs.asked().empty());
}

// The file holds the 37 controls of the form and nothing of a run's options: the scale, "Kreśl",
// "Podłączaj pliki odniesienia" and "Twórz nowe pliki" stay as the person set them.
TEST_F(FrameWindow, AProjectFileHoldsTheFormsControlsOnly)
{
    TTolvMainFrm saved(sandbox.programFolder());
    fill(saved);
    const QString file = sandbox.root() + "/projekt.tvq";
    ASSERT_TRUE(saved.SaveFile(file));
    // The file is opened as a plain profile, past the window's own reader, so a mistake made alike
    // in saving and reading cannot hide.
    const platform::ProfileFile ini(file);
    QStringList sections = ini.readSections();
    sections.sort();
    // Each grid and the memo have a section of their own, while the simple controls share one per
    // class. The names are sorted first, so their order in the file does not matter.
    EXPECT_EQ(sections, QStringList({"MLG", "MemoTxtConst", "OvGridDwgIns", "OvGridFixTxt", "OvGridLines", "TCheckBox",
                                     "TEdit", "TRadioButton"}));
    // Only four of the seven boxes that fill flips are stored; the other three are options of a
    // run.
    EXPECT_EQ(ini.readSection("TCheckBox"),
              QStringList({"CheckBoxMapRect", "CheckBoxSheetRect", "CheckBoxPlaceGrid", "CheckBoxSzUS"}));
    EXPECT_EQ(ini.readSection("TRadioButton"), QStringList({"RadioButtonMultiFiles", "RadioButtonActiveFile"}));
    // These are the 16 numbered edits and 8 value edits of fill, plus the seed file and the
    // working folder.
    EXPECT_EQ(ini.readSection("TEdit").size(), 26) << ini.readSection("TEdit").join(' ').toStdString();

    TTolvMainFrm read(sandbox.programFolder());
    // The box is switched off before the reading, so the check below tells a control left alone
    // from one reset to its default.
    read.CheckBoxAttachRef->setChecked(false);
    read.ReadFile(file);
    // The saved window had 2000; 1000 is what a new window shows.
    EXPECT_EQ(read.ComboBoxScale->currentText(), "1000");
    EXPECT_TRUE(read.CheckBoxDraw->isChecked()) << "the saved window had it off";
    EXPECT_FALSE(read.CheckBoxAttachRef->isChecked());
    EXPECT_TRUE(read.CheckBoxCeateNewFiles->isChecked());
}

TEST_F(FrameWindow, AProjectWithFewerColumnsStillHasThirteen)
{
    // The file is written by hand with three columns, fewer than the form's grid has.
    const QString file =
        sandbox.writeFile("stary.tvq", "[MLG]\r\nRowCount=2\r\nColCount=3\r\n1_1=7.125.24.15.3.1\r\n");
    TTolvMainFrm w(sandbox.programFolder());
    w.ReadFile(file);
    // The column count in the file must not shrink the grid, and the title of the last column,
    // index 12, must still be there although the file knows nothing of it.
    EXPECT_EQ(w.MLG->gridModel().colCount(), 13);
    EXPECT_EQ(w.MLG->gridModel().cell(1, 1), "7.125.24.15.3.1");
    EXPECT_EQ(w.MLG->gridModel().cell(12, 0), "t   lStałe tekstowe");
}

TEST_F(FrameWindow, ATemplateLeavesTheSheetsSeedFolderAndConstantsAlone)
{
    TTolvMainFrm source(sandbox.programFolder());
    fill(source);
    const QString file = sandbox.root() + "/szablon.tvq";
    ASSERT_TRUE(source.SaveFile(file));

    TTolvMainFrm w(sandbox.programFolder());
    // These four get values different from those in the template, so any overwriting would be
    // visible.
    w.MLG->gridModel().setCell(1, 1, "własny");
    w.EditSeedFile->setText("moj.dwg");
    w.EditWorkDir->setText("/moje");
    w.MemoTxtConst->setPlainText("x=1");
    w.ReadTemplate(file);
    EXPECT_EQ(w.MLG->gridModel().cell(1, 1), "własny");
    EXPECT_EQ(w.EditSeedFile->text(), "moj.dwg");
    EXPECT_EQ(w.EditWorkDir->text(), "/moje");
    EXPECT_EQ(w.MemoTxtConst->toPlainText(), "x=1");
    // The other side of the rule: the texts and the file mode do come from the template.
    EXPECT_EQ(w.OvGridFixTxt->gridModel().cell(0, 1), "Arkusz $NRSEKCJI");
    EXPECT_TRUE(w.RadioButtonMultiFiles->isChecked());
    // The run's options are no part of a template.
    EXPECT_EQ(w.ComboBoxScale->currentText(), "1000");
    EXPECT_TRUE(w.CheckBoxDraw->isChecked());
    EXPECT_TRUE(w.CheckBoxAttachRef->isChecked());
    EXPECT_TRUE(w.CheckBoxCeateNewFiles->isChecked());
}

// The changes of an unnamed project are measured against "_new.tv_", a named one's against its
// file.
TEST_F(FrameWindow, OnlyAChangedProjectAsksToBeSaved)
{
    {
        // This window must be tried before the defaults project is saved below. With no file to
        // measure against, even an edited project passes without a question.
        TTolvMainFrm w(sandbox.programFolder());
        w.MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
        EXPECT_TRUE(w.SaveProject()) << "without a defaults project nothing is asked";
        EXPECT_TRUE(dialogs.asked().empty());
    }
    TTolvMainFrm defaults(sandbox.programFolder());
    // An untouched window is saved as the defaults project, so a new window matches it until
    // something is edited.
    ASSERT_TRUE(defaults.SaveFile(defaults.NewProjectPath()));

    TTolvMainFrm w(sandbox.programFolder());
    EXPECT_TRUE(w.SaveProject()) << "as the defaults project: closes without a question";
    EXPECT_TRUE(dialogs.asked().empty());

    w.MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
    // Cancel makes SaveProject return false, which tells the caller not to go on; the edit stays
    // in the window and is still unsaved for the next step.
    dialogs.answerMessage(mrCancel);
    EXPECT_FALSE(w.SaveProject());
    const auto* question = dialogs.last<MessageRequest>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->text, "Nie zapisano zmian w projekcie. Czy chcesz zapisać zmiany?");
    EXPECT_EQ(question->buttons, mbYesNoCancel);

    // Yes on an unnamed project: saved where the person says, and named after it.
    const QString file = sandbox.root() + "/nowy.tvq";
    // Both answers are queued before the call: first Yes to the question, then the file for the
    // dialog that follows because the project has no name yet.
    dialogs.answerMessage(mrYes);
    dialogs.answerFile({file});
    EXPECT_TRUE(w.SaveProject());
    EXPECT_EQ(w.ProjectPath(), file);
    EXPECT_TRUE(w.windowTitle().endsWith(" [nowy.tvq]")) << w.windowTitle().toStdString();

    // A scale or an option of the run is no change of the project; an edit of the constants is.
    const size_t asked = dialogs.asked().size();
    w.SetScale("2000");
    w.CheckBoxDraw->setChecked(false);
    EXPECT_TRUE(w.SaveProject());
    EXPECT_EQ(dialogs.asked().size(), asked);
    w.MemoTxtConst->appendPlainText("nowa=1");
    // No also returns true: the caller may go on, and the change is given up.
    dialogs.answerMessage(mrNo);
    EXPECT_TRUE(w.SaveProject());
    EXPECT_EQ(dialogs.asked().size(), asked + 1);
}

TEST_F(FrameWindow, CancelKeepsAChangedProjectOpenWhicheverWayItIsClosed)
{
    TTolvMainFrm defaults(sandbox.programFolder());
    ASSERT_TRUE(defaults.SaveFile(defaults.NewProjectPath()));
    TTolvMainFrm w(sandbox.programFolder());
    // The window has to be shown, since its visibility is what tells an accepted close from a
    // refused one.
    w.show();
    w.MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
    dialogs.answerMessage(mrCancel);
    w.BitBtn2->click();
    EXPECT_TRUE(w.isVisible());
    dialogs.answerMessage(mrCancel);
    w.reject(); // Esc
    EXPECT_TRUE(w.isVisible());
    // The edit is still unsaved after two cancelled attempts, so the question comes a third time,
    // and No lets the window close.
    dialogs.answerMessage(mrNo);
    w.BitBtn2->click();
    EXPECT_FALSE(w.isVisible());
    // One question per attempt: neither way of closing asks twice.
    EXPECT_EQ(dialogs.asked().size(), 3u);
}

// Whichever folder a template came from last, the dialog opens in the frames folder; the last
// one is only noted in the settings.
TEST_F(FrameWindow, TheTemplateDialogOpensInTheFramesFolder)
{
    TTolvMainFrm source(sandbox.programFolder());
    const QString elsewhere = sandbox.root() + "/inne";
    QDir().mkpath(elsewhere);
    const QString file = elsewhere + "/szablon.tvq";
    ASSERT_TRUE(source.SaveFile(file));

    TTolvMainFrm w(sandbox.programFolder());
    // The first run notes the template's folder in the settings; the second shows that the dialog
    // does not start from that note.
    for (int run = 0; run < 2; ++run) {
        dialogs.answerFile({file});
        w.Wczytajszablon1Click();
        const auto* request = dialogs.last<FileDialogRequest>();
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->initialDir, w.RamkiFolder()) << "run " << run;
    }
    // Both paths get a trailing delimiter, so the comparison does not depend on whether the
    // setting was stored with one.
    EXPECT_EQ(IncludeTrailingPathDelimiter(AppIniReadString("Setup", "LastTemplatePath", "")),
              IncludeTrailingPathDelimiter(elsewhere));
}

TEST_F(FrameWindow, AForeignFormBecomesTheTemplatesLinesAndTexts)
{
    TTolvMainFrm defaults(sandbox.programFolder());
    ASSERT_TRUE(defaults.SaveFile(defaults.NewProjectPath()));
    // The first working field spans 10 to 510 and 20 to 820, which gives the sizes 500 and 800 and
    // the offsets 10 and 20 checked below.
    const QString form = sandbox.writeFile(
        "forma.frm", "POLE_ROBOCZE 10 20 510 820\r\nPOLE_ROBOCZE 0 0 5 5\r\n"
                     "LINIA 10 20 10 820 3 0 0.5\r\nTEKST 500 30 505 60 6 5 0 3.0 Mapa zasadnicza\r\n");
    TTolvMainFrm w(sandbox.programFolder());
    w.MLG->gridModel().setCell(1, 1, "zostaje");
    dialogs.answerFile({form});
    w.Wczytajszablon1Click();
    EXPECT_DOUBLE_EQ(double(w.ValEditWAH->value()), 500);
    EXPECT_DOUBLE_EQ(double(w.ValEditWAW->value()), 800);
    EXPECT_DOUBLE_EQ(double(w.ValEditXBOfs->value()), 10);
    EXPECT_DOUBLE_EQ(double(w.ValEditYLOfs->value()), 20);
    EXPECT_FALSE(w.CheckBoxSheetRect->isChecked());
    EXPECT_FALSE(w.CheckBoxSzUS->isChecked());
    EXPECT_EQ(w.MLG->gridModel().cell(1, 1), "zostaje");
    const TOvGridModel& lines = w.OvGridLines->gridModel();
    QStringList drawn;
    // Row 0 holds the titles, and rows with an empty first cell are unused, so neither is counted.
    for (int row = 1; row < lines.rowCount(); ++row)
        if (!lines.cell(0, row).isEmpty())
            drawn << lines.rowCells(row).mid(0, 4).join(' ');
    // Four lines of each working field with an area, then the form's own line.
    EXPECT_EQ(drawn.size(), 9) << drawn.join(" | ").toStdString();
    // The form's line from (10,20) to (10,820) is expressed relative to the field's corner
    // (10,20), which makes it 0 0 to 0 800.
    EXPECT_EQ(drawn.value(8), "0.0 0.0 0.0 800.0");
    EXPECT_EQ(w.OvGridFixTxt->gridModel().cell(0, 1), "Mapa zasadnicza");
}

// A person types into every table of the window: a key typed into the current cell, or a double
// click on another, opens the cell's editor; Enter keeps the text, and "Start" draws from it.
TEST_F(FrameWindow, EveryTableTakesWhatIsTypedIntoIt)
{
    TTolvMainFrm w(sandbox.programFolder());
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // One table with the column to edit, the text to enter and a function that finds this text in
    // the project the window hands over. The column is counted as in gridModel(), fixed columns
    // included.
    struct Case
    {
        TOvGrid* grid;
        int col;
        QString text;
        std::function<QString(const FrameProject&)> drawn;
    };
    const Case cases[] = {
        {w.MLG, 1, "7.125.24.15.3.3", [](const FrameProject& p) { return p.sheets.value(0).value(1); }},
        {w.OvGridFixTxt, 0, "Arkusz $NRSEKCJI", [](const FrameProject& p) { return p.texts.value(0).value(0); }},
        {w.OvGridLines, 2, "40,5", [](const FrameProject& p) { return p.lines.value(0).value(2); }},
        {w.OvGridDwgIns, 0, "podklad.dwg", [](const FrameProject& p) { return p.references.value(0).value(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->objectName().toStdString());
        for (const bool doubleClick : {false, true}) {
            // setCurrentWidget needs the tab page itself. Some grids are the page, others lie
            // inside one, so the parent is used when the grid has no index of its own.
            w.PageControl1->setCurrentWidget(w.PageControl1->indexOf(c.grid) >= 0 ? c.grid : c.grid->parentWidget());
            c.grid->gridModel().ClearRow();
            // Typing goes into the current cell; the double click is on a cell beside it.
            c.grid->gridModel().SelectCell(doubleClick ? c.col + 1 : c.col, 1);
            c.grid->setFocus();
            // The Qt model leaves out the title row and the fixed columns, so grid row 1 is index
            // row 0 and the column is shifted by fixedCols().
            const QModelIndex cell = c.grid->model()->index(0, c.col - c.grid->fixedCols());
            if (doubleClick)
                DoubleClick(c.grid->viewport(), c.grid->visualRect(cell).center());
            else
                QTest::keyClick(c.grid, c.text.at(0).toLatin1());
            auto* editor = c.grid->viewport()->findChild<QLineEdit*>();
            ASSERT_NE(editor, nullptr) << (doubleClick ? "a double click" : "typing") << " opens no editor";
            if (doubleClick)
                editor->selectAll();
            // When typing, the first character has already gone to the grid and opened the editor,
            // so only the rest follows. After a double click the whole text is typed over the
            // selected old content.
            QTest::keyClicks(editor, doubleClick ? c.text : c.text.mid(1));
            QTest::keyClick(editor, Qt::Key_Return);
            // Qt views dispose of a closed editor through a deferred delete. Running it now keeps
            // findChild in the next round from returning the old editor.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(c.drawn(w.Project()), c.text) << (doubleClick ? "double click" : "typed");
        }
    }
}

TEST_F(FrameWindow, PicturesOfEveryTab)
{
    TTolvMainFrm w(sandbox.programFolder());
    fill(w);
    w.show();
    // The names are matched to the tabs by index, so they must follow the tab order. A tab added
    // or moved needs a change here, and the count below guards the length.
    const QStringList names{"lista_arkuszy", "napisy", "linie", "pliki_odn", "elementy_dodatkowe", "opcje",
                            "stale_tekstowe"};
    ASSERT_EQ(w.PageControl1->count(), 7);
    for (int i = 0; i < w.PageControl1->count(); ++i) {
        w.PageControl1->setCurrentIndex(i);
        // Only the saving of each picture is checked; its content is compared with nothing.
        EXPECT_FALSE(savePicture(w, "ramki_" + names.value(i)).isEmpty());
    }
}

} // namespace
