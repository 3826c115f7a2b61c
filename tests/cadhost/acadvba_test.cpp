/*
 * Takes a VBA project through loading, running a macro and unloading by automation calls, with the
 * calls that must fail placed around them.
 */
#include "acadfixture.h"

#include "cadhost/acad/acadapplication.h"

#include <QTemporaryDir>

using platform::AutomationError;

TEST_F(AcadTest, VbaProjectsLoadFromFilesAndRecordTheMacrosRun)
{
    QTemporaryDir folder;
    const QString project = folder.filePath("Vekto_1_2.dvb");
    // The file stays empty, so loading needs only that it exists, and a run leaves its name and no
    // other effect to check.
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    EXPECT_THROW(application().call("RunMacro", {"Start"}), AutomationError) << "nothing loaded";
    EXPECT_THROW(application().call("LoadDVB", {folder.filePath("missing.dvb")}), AutomationError);

    application().call("LoadDVB", {project});
    application().call("RunMacro", {"ThisDrawing.Start"});
    application().call("UnloadDVB", {project});
    EXPECT_THROW(application().call("UnloadDVB", {project}), AutomationError) << "already gone";
    // ZwCAD's and GstarCAD's names reach the same projects.
    application().call("LoadZvb", {project});
    application().call("RunMacro", {"ThisDocument.Start"});
    application().call("UnloadZVB", {project});

    // The record outlives the unloading and keeps the order of the calls.
    EXPECT_EQ(cad->application()->vba().runs(),
              QStringList({project + "!ThisDrawing.Start", project + "!ThisDocument.Start"}));
    EXPECT_TRUE(cad->application()->vba().loaded().isEmpty());
}
