// What ships: the sample configuration's frame template draws a 1:500 sheet of the 2000 system
// in the embedded AutoCAD, and a fresh window matches the defaults project "_new.tv_".

#include "tests/tools/toolcadfixture.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/dxf/dxffile.h"
#include "common/ovgrid.h"
#include "tests/support/pythonoracle.h"
#include "tools/frames/tolvmainfrm.h"

#include <QPlainTextEdit>

#include <QDir>
#include <QSet>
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

using SampleFrameLayers = ToolCadTest;

// Drawn while a layer of the map's data is active (the parcels', as after a parcel boundary),
// the sample's frames, crosses, sketch and texts go to levels of their own, which every CAD
// has or makes (V7 its numbered ones), and the data layer is active again afterwards.
TEST_P(SampleFrameLayers, FramesLandOnTheirOwnLevelsWhateverLayerIsActive)
{
    // The sample's parcels: the layer by name, V7's level 4 by number.
    const bool v7 = GetParam() == ToolCad::V7;
    if (GetParam() == ToolCad::AutoCad) {
        drawing().addLayer(cadhost::Layer{0, "DZIALKI"});
        drawing().setVariable("CLAYER", QStringLiteral("DZIALKI"));
    } else {
        ustn->keyin(v7 ? "lv=4" : "level create DZIALKI;lv=DZIALKI");
    }
    const QString dataLayer = cadhost::groupText(*drawing().variable("CLAYER"));
    ASSERT_FALSE(dataLayer.isEmpty());
    TTolvMainFrm window(sandbox.programFolder());
    window.ReadTemplate(kSampleTemplate);
    window.MLG->gridModel().setCell(1, 1, "7.125.24.15.3.1");
    EXPECT_EQ(window.BitBtn1Click().sheets, 1);

    const cadhost::Block& model = drawing().modelSpace();
    ASSERT_GT(model.count(), 100);
    QSet<QString> levels;
    for (int i = 0; i < model.count(); ++i)
        levels.insert(model.at(i).layer);
    // V7 names its numbered levels in its table: the drawing's layers by number.
    const auto level = [&](int number) {
        if (!v7)
            return QString::number(number);
        return drawing().layers().count() >= number ? drawing().layers().at(number - 1).name
                                                    : QStringLiteral("no level %1").arg(number);
    };
    EXPECT_EQ(levels, QSet<QString>({level(61), level(62), level(63)}));
    EXPECT_FALSE(levels.contains(dataLayer));
    EXPECT_EQ(cadhost::groupText(*drawing().variable("CLAYER")), dataLayer) << "the data layer is active again";
}

INSTANTIATE_TEST_SUITE_P(Cads, SampleFrameLayers,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8, ToolCad::V7),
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
