// The frame generator's run in the embedded CADs: sheets framed with their rectangles, crosses
// and sketch, texts with their placeholders filled, into the active drawing or a file per sheet
// made from the seed; read back with ezdxf. And how the run ends: batch mode off, no files of
// the abort window left, whatever stopped it.

#include "tests/tools/toolcadfixture.h"

#include "cadbridge/state/bridgestate.h"
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "common/files.h"
#include "tests/support/pythonoracle.h"
#include "tools/frames/framerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

class FramesInTheCad : public ToolCadTest
{
protected:
    // Two sheets of 1:500 by designation and one area given by its corner at 1:1000.
    FrameProject threeSheets() const
    {
        FrameProject project;
        project.sheets = {
            {"1", "7.125.24.15.3.1"},
            {"2", "7.125.24.15.3.2"},
            {"3", "\"Osiedle\"", "5546000", "7530400", "", "", "", "", "", "", "1000"},
        };
        project.crosses.drawn = true;
        project.constants = {"firma1=GEO-SERWIS", "kierownik="};
        project.texts = {
            {"Arkusz $NRSEKCJI skala 1:$SKALA", "10", "0", "LG", "3", "", "LD"},
            {"$firma1 $NAZWA", "-5", "0", "LD", "2.5"},
            {"$del nie kreślić", "0", "0", "LD"},
        };
        project.lines = {{"-10", "0", "-10", "800"}};
        return project;
    }

    QStringList oracleTexts(const QStringList& areas)
    {
        const QString path = sandbox.root() + QStringLiteral("/ramki.dxf");
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("tools/frame_oracle.py"), QStringList{path} + areas, &output), 0)
            << output.toStdString();
        QStringList texts;
        for (const QString& line : output.split(u'\n'))
            if (line.startsWith(QLatin1String("text: ")))
                texts << line.mid(6);
        return texts;
    }

    void expectRunWoundDown()
    {
        EXPECT_FALSE(vkBatchMode);
        EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kFrameRunControlFile));
        EXPECT_FALSE(QFileInfo::exists(GetTempDir() + kFrameRunStopFile));
    }
};

TEST_P(FramesInTheCad, ThreeSheetsGetTheirFramesTextsAndCrosses)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    FrameProject project = threeSheets();
    // The lines table's line would leave the 1:500 sheets' map areas: not here.
    project.lines.clear();
    const FrameRunReport report = DrawFrames(project, {});
    EXPECT_EQ(report.sheets, 3);
    EXPECT_TRUE(report.error.isEmpty()) << report.error.toStdString();
    const QStringList texts = oracleTexts({"5547250,7530400,250,400", "5547250,7530800,250,400",
                                           "5546000,7530400,500,800"});
    EXPECT_TRUE(texts.contains("Arkusz 7.125.24.15.3.1 skala 1:500")) << texts.join(" | ").toStdString();
    EXPECT_TRUE(texts.contains("Arkusz 7.125.24.15.3.2 skala 1:500"));
    EXPECT_TRUE(texts.contains("GEO-SERWIS Osiedle"));
    // An empty $NAZWA of a designation sheet (MicroStation V7 drops the trailing blank).
    EXPECT_EQ(texts.filter(QRegularExpression("^GEO-SERWIS ?$")).size(), 2);
    EXPECT_TRUE(texts.contains("Arkusz 7.125.24.20.3 skala 1:1000"))
        << "the area at 1:1000 is that sheet; its neighbours only touch it: " << texts.join(" | ").toStdString();
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains("$") || t.contains("nie kreślić")) << t.toStdString();
    // The sketch labels the four neighbours of each designation sheet.
    EXPECT_TRUE(texts.contains("4")) << "the sheet below .2 is .4 of the same 1:1000 sheet";
    expectRunWoundDown();
}

TEST_P(FramesInTheCad, ALineOfTheTemplateIsPlacedFromTheMapAreasCorner)
{
    FrameProject project;
    project.sheets = {{"1", "\"A\"", "1000", "2000", "", "", "", "", "", "", "1000"}};
    project.mapArea.drawn = project.sheetFrame.drawn = project.sketch.drawn = false;
    project.lines = {{"10", "20", "30", "40,5"}, {"", "1", "2", "3"}};
    EXPECT_EQ(DrawFrames(project, {}).sheets, 1);
    ASSERT_EQ(lines(), 1) << "a row without all four ends is no line";
    const cadhost::Block& model = drawing().modelSpace();
    const auto& line = model.at(0).data<cadhost::LineData>();
    EXPECT_NEAR(line.start.x, 2020, 1e-6);
    EXPECT_NEAR(line.start.y, 1010, 1e-6);
    EXPECT_NEAR(line.end.x, 2040.5, 1e-6);
    EXPECT_NEAR(line.end.y, 1030, 1e-6);
    expectRunWoundDown();
}

// An offset that is no expression ends the run with a message naming the row; the frames
// drawn so far stay, batch mode is off and the abort window's files are gone.
TEST_P(FramesInTheCad, AnOffsetThatIsNoExpressionEndsTheRunCleanly)
{
    const QString reference = sandbox.root() + QStringLiteral("/podklad.dwg");
    ASSERT_TRUE(cadhost::saveDxf(cadhost::Drawing(), reference).ok);
    FrameProject project;
    project.sheets = {{"1", "7.125.24.15.3.1"}, {"2", "7.125.24.15.3.2"}};
    project.sketch.drawn = false;
    project.references = {{reference, "", "LDX+(", "", "N", "N"}};
    dialogs.answerMessage(mrOk);
    const FrameRunReport report = DrawFrames(project, {});
    EXPECT_EQ(report.sheets, 0);
    EXPECT_TRUE(report.error.contains("1")) << report.error.toStdString();
    const auto* message = dialogs.last<MessageRequest>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->type, MsgDlgType::Error);
    EXPECT_GE(drawing().modelSpace().count(), 2) << "the first sheet's frames stay";
    expectRunWoundDown();
}

INSTANTIATE_TEST_SUITE_P(Cads, FramesInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8,
                                           ToolCad::V7),
                         ToolCadName);

// A file per sheet from the seed: a second run asks before replacing; "No" draws into the
// existing file, Abort ends the run; a sheet that is the seed itself is never replaced.
class FrameFilesInTheCad : public FramesInTheCad
{
protected:
    // The AutoCAD family echoes the saving and closing of each sheet's file: no error besides.
    void TearDown() override
    {
        for (const QString& message : user.messages())
            EXPECT_TRUE(message.startsWith("Polecenie: ")) << message.toStdString();
        EXPECT_EQ(user.pending(), 0);
        EXPECT_TRUE(user.failures().isEmpty()) << user.failures().join(" | ").toStdString();
        SymbologyTest::TearDown();
    }
};

TEST_P(FrameFilesInTheCad, EachSheetGetsAFileFromTheSeed)
{
    const QString seed = sandbox.root() + QStringLiteral("/wzor.dwg");
    ASSERT_TRUE(cadhost::saveDxf(cadhost::Drawing(), seed).ok);
    FrameProject project;
    project.multiFiles = true;
    project.seedFile = seed;
    project.workDir = sandbox.root();
    project.sketch.drawn = false;
    project.sheets = {{"1", "7.125.24.15.3.1"}, {"2", "\"B\"", "1000", "2000", "", "", "", "", "", "", "500", "inny"}};
    const FrameRunReport report = DrawFrames(project, {});
    EXPECT_EQ(report.sheets, 2);
    EXPECT_TRUE(QFileInfo::exists(sandbox.root() + "/7.125.24.15.3.1.dwg"));
    EXPECT_TRUE(QFileInfo::exists(sandbox.root() + "/inny.dwg"));
    EXPECT_TRUE(dialogs.asked().empty()) << "new files are made without a question";

    // Again: the first is kept ("No") and drawn into, the run ends at the second (Abort).
    dialogs.answerMessage(mrNo);
    dialogs.answerMessage(mrAbort);
    const FrameRunReport again = DrawFrames(project, {});
    EXPECT_EQ(again.sheets, 1);
    EXPECT_TRUE(again.stopped);
    const auto* question = dialogs.last<MessageRequest>();
    ASSERT_NE(question, nullptr);
    EXPECT_TRUE(question->text.startsWith("Czy na pewno chcesz zastąpić plik ")) << question->text.toStdString();
    expectRunWoundDown();
}

TEST_P(FrameFilesInTheCad, WithoutASeedNothingIsDrawn)
{
    FrameProject project;
    project.multiFiles = true;
    project.seedFile = sandbox.root() + QStringLiteral("/brak.dwg");
    project.sheets = {{"1", "7.125.24.15.3.1"}};
    dialogs.answerMessage(mrOk);
    const FrameRunReport report = DrawFrames(project, {});
    EXPECT_FALSE(report.started);
    ASSERT_NE(dialogs.last<MessageRequest>(), nullptr);
    EXPECT_EQ(dialogs.last<MessageRequest>()->text, "Nie określono pliku prototypowego lub nie znaleziono ścieżki");
    EXPECT_EQ(drawing().modelSpace().count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cads, FrameFilesInTheCad, ::testing::Values(ToolCad::AutoCad, ToolCad::V8),
                         ToolCadName);

// A reference file on a sheet: attached, moved up by a tenth of the map area's height, scaled
// by its factor per thousand of the scale (2 at 1:1000) about the moved corner, clipped to the
// map area grown by the factor and, when its row says so, merged into the drawing.
//
// In the CAD's x (the easting) and y: attached at 0,0, moved by (0, 50), scaled by 2 about
// (2000, 1050), a point p of the reference lands at 2p + (-2000, -950); the clip boundary is
// (2000, 1050)-(3600, 2050). The reference's line (2100,1100)-(2200,1200) lands inside it, its
// line at the origin outside.
class FrameReferencesInTheCad : public FramesInTheCad
{
protected:
    FrameProject referenceOnASheet(bool merged)
    {
        cadhost::Drawing base;
        base.add(cadhost::Entity::line({2100, 1100, 0}, {2200, 1200, 0}));
        base.add(cadhost::Entity::line({0, 0, 0}, {10, 10, 0}));
        const QString reference =
            sandbox.root() + (GetParam() == ToolCad::AutoCad ? QStringLiteral("/podklad.dxf") : QStringLiteral("/podklad.dgn"));
        EXPECT_TRUE(cadhost::saveDxf(base, reference).ok);
        FrameProject project;
        project.sheets = {{"1", "\"A\"", "1000", "2000", "", "", "", "", "", "", "1000"}};
        project.draw = false;
        project.references = {{reference, "$2", "(LGX-LDX)/10", "", "T", merged ? "T" : "N"}};
        // The AutoCAD family echoes the commands the LISP and the command line start.
        expectedMessages << "Polecenie: _XCLIP" << "Polecenie: _XREF";
        return project;
    }

    // The drawing as ezdxf reads it (reference_oracle.py).
    QStringList readBack()
    {
        const QString path = sandbox.root() + QStringLiteral("/arkusz.dxf");
        EXPECT_TRUE(cadhost::saveDxf(drawing(), path).ok);
        QString output;
        EXPECT_EQ(runOracle(QStringLiteral("tools/reference_oracle.py"), {path}, &output), 0)
            << output.toStdString();
        return output.split(u'\n', Qt::SkipEmptyParts);
    }

    const cadhost::ustn::DesignModel* onlyAttachment() const
    {
        const auto& attached = ustn->activeModel()->attachments;
        return attached.size() == 1 ? attached.front().get() : nullptr;
    }
};

TEST_P(FrameReferencesInTheCad, AReferenceIsAttachedMovedScaledAndClipped)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const FrameRunReport report = DrawFrames(referenceOnASheet(false), {});
    EXPECT_EQ(report.references, 1) << report.error.toStdString();
    EXPECT_TRUE(report.error.isEmpty()) << report.error.toStdString();
    if (GetParam() == ToolCad::AutoCad) {
        // The clip boundary is kept in the block's units: the reference's own coordinates.
        const QStringList lines = readBack();
        EXPECT_TRUE(lines.contains("insert: podklad -2000.000,-950.000 2.000000")) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains("clip: 2000.000,1000.000 2800.000,1500.000")) << lines.join(" | ").toStdString();
        EXPECT_TRUE(lines.contains("inverse: 0.500000 0.000000 0.000000 0.000000 0.500000 0.000000 0.000000 "
                                   "0.000000 0.500000 1000.000000 475.000000 0.000000"))
            << lines.join(" | ").toStdString();
        return;
    }
    const cadhost::ustn::DesignModel* attached = onlyAttachment();
    ASSERT_NE(attached, nullptr);
    const cadhost::ustn::ReferencePlacement& placement = attached->placement;
    EXPECT_NEAR(placement.scale, 2, 1e-9);
    EXPECT_NEAR(placement.offset.x, -2000, 1e-6);
    EXPECT_NEAR(placement.offset.y, -950, 1e-6);
    ASSERT_EQ(placement.clip.size(), 4u);
    EXPECT_NEAR(placement.clip[0].x, 2000, 1e-6);
    EXPECT_NEAR(placement.clip[0].y, 1050, 1e-6);
    EXPECT_NEAR(placement.clip[2].x, 3600, 1e-6);
    EXPECT_NEAR(placement.clip[2].y, 2050, 1e-6);
    // The person finds the reference's line where it now stands, and nothing of it outside the clip.
    const auto found = ustn->locate({2300, 1350, 0});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->model.get(), attached);
    EXPECT_FALSE(ustn->locate({-1990, -940, 0}).has_value()) << "the line at the origin is clipped away";
    EXPECT_FALSE(ustn->referenceDialogOpen()) << "the References dialog is closed again";
}

TEST_P(FrameReferencesInTheCad, AMergedReferenceBecomesPartOfTheSheet)
{
    if (pythonWithEzdxf().isEmpty())
        GTEST_SKIP() << "python3 with ezdxf is missing (scripts/deps.sh installs python3-ezdxf)";
    const FrameRunReport report = DrawFrames(referenceOnASheet(true), {});
    EXPECT_EQ(report.references, 1) << report.error.toStdString();
    EXPECT_TRUE(report.error.isEmpty()) << report.error.toStdString();
    const QStringList lines = readBack();
    if (GetParam() == ToolCad::AutoCad) {
        // Bound: a block of the drawing's own, still clipped.
        ASSERT_EQ(drawing().modelSpace().count(), 1);
        const auto& insert = drawing().modelSpace().at(0).data<cadhost::InsertData>();
        const cadhost::Block* block = drawing().block(insert.block);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(block->isXref()) << "merged into the drawing";
        EXPECT_TRUE(lines.contains("clip: 2000.000,1000.000 2800.000,1500.000")) << lines.join(" | ").toStdString();
        return;
    }
    // Merged: the line inside the clip in the sheet's coordinates, the one outside left behind.
    EXPECT_EQ(lines.filter("line: ").size(), 1) << lines.join(" | ").toStdString();
    EXPECT_TRUE(lines.contains("line: 2200.000,1250.000,2400.000,1450.000")) << lines.join(" | ").toStdString();
    EXPECT_EQ(onlyAttachment(), nullptr) << "a merged reference is detached";
}

// CONNECT runs no BASIC: the reference is attached by key-in and placed through its input queue.
INSTANTIATE_TEST_SUITE_P(Cads, FrameReferencesInTheCad,
                         ::testing::Values(ToolCad::AutoCad, ToolCad::Connect, ToolCad::V8, ToolCad::V7),
                         ToolCadName);

} // namespace
