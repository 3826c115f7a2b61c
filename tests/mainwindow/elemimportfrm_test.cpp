// The element-import dialog: the controls the import prepares, and the user's ticks read back.

#include "common/scripteddialogservice.h"
#include "definitions/elementimport.h"
#include "mainwindow/elemimportfrm.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

// Exercises the import dialog on its own, without a main window. A filled ElementImportForm goes
// in through load(), the controls are checked and changed, and store() writes them back into the
// same form. The other tests cover the condition for accepting the dialog and the extension given
// to a chosen file. Those that raise a message or file dialog install a scripted service first,
// queue the answer, click, then inspect the recorded request.
TEST(ElemImportFrm, ThePreparedFormIsShownAndTheTicksComeBack)
{
    ElementImportForm form;
    form.types = {"Teksty", "Teksty i linie (odnośniki)"};
    form.typeIndex = 0;
    form.widthCaption = "Szerokość tekstu";
    // Only these flags are raised; the symbol box and the rotation field are expected disabled
    // below because their own flags keep the form's defaults.
    form.textEnabled = form.widthEnabled = true;
    form.scriptEnabled = false;
    form.schemaFile = "C:\\Mapy\\import.sim";
    TElemImportFrm frm;
    frm.load(form);
    frm.show();
    savePicture(frm, "element-import");
    EXPECT_EQ(frm.windowTitle(), "Import elementów");
    EXPECT_EQ(frm.ComboBoxType->count(), 2);
    EXPECT_EQ(frm.CheckBoxTW->text(), "Szerokość tekstu");
    EXPECT_TRUE(frm.CheckBoxTH->isEnabled());
    EXPECT_FALSE(frm.CheckBoxSN->isEnabled()) << "a text has no symbol";
    EXPECT_FALSE(frm.EditRT->isEnabled());
    EXPECT_FALSE(frm.CheckBoxScr->isEnabled()) << "scripts are for the AutoCAD family";
    EXPECT_TRUE(frm.CheckBoxConfirmImport->isChecked());

    frm.ComboBoxType->setCurrentIndex(1);
    frm.CheckBoxTH->setChecked(true);
    frm.CheckBoxLA->setChecked(false);
    frm.CheckBoxSim->setChecked(true);
    frm.EditRT->setValue(90);
    frm.store(form);
    EXPECT_EQ(form.typeIndex, 1);
    EXPECT_TRUE(form.textHeight);
    EXPECT_FALSE(form.layer);
    EXPECT_TRUE(form.appendSchema);
    EXPECT_EQ(form.schemaFile, "C:\\Mapy\\import.sim");
    // The rotation travels as text in the form, so the number 90 set in the field comes back as
    // "90".
    EXPECT_EQ(form.rotation, "90");
    EXPECT_EQ(frm.EditRT->singleStep(), 90);
}

TEST(ElemImportFrm, ImportNeedsAPropertyThatSearchesTheDrawing)
{
    ScriptedDialogService dialogs;
    const ScopedDialogService scoped(dialogs);
    TElemImportFrm frm;
    EXPECT_EQ(frm.BitBtn1->text(), "Importuj");
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowStaysOnTopHint);
    for (QCheckBox* box : {frm.CheckBoxLA, frm.CheckBoxCO, frm.CheckBoxLS, frm.CheckBoxWT})
        box->setChecked(false);
    // This tick alone must not satisfy the check: with the four boxes above cleared, the click
    // still ends in the message.
    frm.CheckBoxFT->setChecked(true);
    frm.show();
    // Queued before the click, because the message is asked and answered inside click().
    dialogs.answerMessage(mrOk);
    frm.BitBtn1->click();
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text,
              "Nie zaznaczono żadnych cech, które mają być uwzględnione podczas przeszukiwania rysunku.");
    EXPECT_TRUE(frm.isVisible()) << "the window stays open";
    // One searching property is enough, and no further answer is queued for this second click.
    frm.CheckBoxWT->setChecked(true);
    frm.BitBtn1->click();
    EXPECT_EQ(frm.result(), QDialog::Accepted);
}

TEST(ElemImportFrm, AChosenFileGetsItsExtensionUnlessItHasItInAnyCase)
{
    EXPECT_EQ(TElemImportFrm::WithExtension("/m/import", ".sim"), "/m/import.sim");
    EXPECT_EQ(TElemImportFrm::WithExtension("/m/import.SIM", ".sim"), "/m/import.SIM");
    // A different extension is kept and the wanted one added after it, not swapped in.
    EXPECT_EQ(TElemImportFrm::WithExtension("/m/import.txt", ".sim"), "/m/import.txt.sim");

    ScriptedDialogService dialogs;
    const ScopedDialogService scoped(dialogs);
    TElemImportFrm frm;
    EXPECT_TRUE(frm.FilenameEditSim->isReadOnly()) << "chosen with the button only";
    // The answer has no extension, so the ".scr" seen in the field must come from the button's
    // handler.
    dialogs.answerFile({"/m/skrypt"});
    frm.FilenameButtonScr->click();
    EXPECT_EQ(frm.FilenameEditScr->text(), "/m/skrypt.scr");
    const FileDialogRequest* asked = dialogs.last<FileDialogRequest>();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->title, "Wskaż plik skryptu");
    EXPECT_EQ(asked->filter, "Skrypt AutoCAD (*.scr)|*.scr");
}
