// The element-import dialog: the controls the import prepares, and the user's ticks read back.

#include "definitions/elementimport.h"
#include "mainwindow/elemimportfrm.h"
#include "tests/support/picture.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

TEST(ElemImportFrm, ThePreparedFormIsShownAndTheTicksComeBack)
{
    ElementImportForm form;
    form.types = {"Teksty", "Teksty i linie (odnośniki)"};
    form.typeIndex = 0;
    form.widthCaption = "Szerokość tekstu";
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
    EXPECT_EQ(form.rotation, "90");
    EXPECT_EQ(frm.EditRT->singleStep(), 90);
}
