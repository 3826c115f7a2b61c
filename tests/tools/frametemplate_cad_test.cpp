// What ships: the sample configuration's frame template draws a 1:500 sheet of the 2000 system
// in the embedded AutoCAD, and a fresh window matches the defaults project "_new.tv_".

#include "tests/tools/toolcadfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "common/ovgrid.h"
#include "tests/support/pythonoracle.h"
#include "tools/frames/tolvmainfrm.h"

#include <QPlainTextEdit>

#include <QDir>
#include <QFile>

namespace {

const QString kSampleTemplate = QStringLiteral(VELMAR_DATA_DIR "/Cfg/MZ500/Ramki/Arkusz 1-500.tvq");

using SampleFrameTemplate = ToolCadTest;

TEST_P(SampleFrameTemplate, DrawsASheetOfScale500)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    TTolvMainFrm window(sandbox.programFolder());
    window.ReadTemplate(kSampleTemplate);
    window.MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
    const FrameRunReport report = window.BitBtn1Click();
    EXPECT_EQ(report.sheets, 1);
    const QString path = sandbox.root() + QStringLiteral("/arkusz.dxf");
    ASSERT_TRUE(cadhost::saveDxf(drawing(), path).ok);
    QString output;
    EXPECT_EQ(runOracle(QStringLiteral("tools/frame_oracle.py"), {path, "5547250,7530400,250,400"}, &output), 0)
        << output.toStdString();
    for (const char* text : {"text: MAPA ZASADNICZA", "text: Skala 1:500", "text: Godło arkusza: 7.125.24.15.3.1",
                             "text: Układ współrzędnych: PL-2000", "text: X=5547500  Y=7530400",
                             "text: X=5547250  Y=7530800"})
        EXPECT_TRUE(output.contains(QString::fromUtf8(text))) << text << "\n" << output.toStdString();
    EXPECT_TRUE(output.contains("lines: 134")) << "the crosses of a 1:500 sheet: " << output.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Cads, SampleFrameTemplate, ::testing::Values(ToolCad::AutoCad, ToolCad::V8),
                         ToolCadName);

TEST(SampleDefaultsProject, AFreshWindowIsUnchanged)
{
    Sandbox sandbox;
    ScriptedDialogService dialogs;
    const ScopedDialogService scoped{dialogs};
    QDir().mkpath(sandbox.programFolder());
    ASSERT_TRUE(QFile::copy(VELMAR_DATA_DIR "/_new.tv_", sandbox.programFolder() + "/_new.tv_"));
    TTolvMainFrm window(sandbox.programFolder());
    EXPECT_TRUE(window.SaveProject());
    EXPECT_TRUE(dialogs.asked().empty()) << "a fresh window is the defaults project";
    window.Nowy1Click();
    EXPECT_TRUE(dialogs.asked().empty());
    EXPECT_EQ(window.MemoTxtConst->toPlainText().split('\n').size(), 5);
}

} // namespace
