// A sheet of the frame generator from its row, and what its frame is made of: the grid of
// crosses, the sketch with the neighbours' designations, and where a reference file goes.

#include "tools/frames/framecrosses.h"
#include "tools/frames/framereference.h"
#include "tools/frames/framesheet.h"
#include "tools/frames/framesketch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A row of the sheet list, cells by column (column 0 the row number).
QStringList sheetRow(std::initializer_list<const char*> cells)
{
    QStringList row{"1"};
    for (const char* c : cells)
        row.append(QString::fromUtf8(c));
    return row;
}

TEST(FrameSheet, ADesignationRowTakesItsSheetAndOtherRowsTheirCells)
{
    const FrameDefaults defaults;
    // The designation fixes position, size and scale; the coordinate and scale cells are
    // ignored, the margins are the defaults.
    const FrameSheetRow sheet7125 =
        FrameSheetFromRow(sheetRow({"7.125.24.15", "1", "2", "300", "300", "", "", "", "", "250"}), defaults);
    ASSERT_TRUE(sheet7125.sheet);
    EXPECT_TRUE(sheet7125.sheet->designationRow);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->X0, 5'547'000);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->Y0, 7'530'400);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->H, 1000);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->W, 1600);
    EXPECT_EQ(sheet7125.sheet->S, 2000);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->bottom, 130);
    EXPECT_DOUBLE_EQ(sheet7125.sheet->left, 40);
    EXPECT_EQ(sheet7125.sheet->designation, "7.125.24.15");
    EXPECT_EQ(sheet7125.sheet->systemName, "2000");
    EXPECT_TRUE(sheet7125.sheet->name.isEmpty());

    // A named area at the default scale 1000 and its own margins, sizes in millimetres.
    const FrameSheetRow named = FrameSheetFromRow(
        sheetRow({"\"Osiedle\"", "5547000,5", "7530400", "0", "400", "10", "11", "12", "13", ""}), defaults);
    ASSERT_TRUE(named.sheet);
    EXPECT_FALSE(named.sheet->designationRow);
    EXPECT_EQ(named.sheet->name, "Osiedle");
    EXPECT_DOUBLE_EQ(named.sheet->X0, 5'547'000.5);
    EXPECT_EQ(named.sheet->S, 1000);
    EXPECT_DOUBLE_EQ(named.sheet->H, 500);
    EXPECT_DOUBLE_EQ(named.sheet->W, 400);
    EXPECT_DOUBLE_EQ(named.sheet->left, 10);
    EXPECT_DOUBLE_EQ(named.sheet->right, 11);
    EXPECT_DOUBLE_EQ(named.sheet->bottom, 12);
    EXPECT_DOUBLE_EQ(named.sheet->top, 13);
    EXPECT_EQ(named.sheet->designation, "7.125.24.15.3,7.125.24.15.1") << "the area spans two rows of one column";
    EXPECT_EQ(named.sheet->systemName, "2000/7");

    // Without a corner the row is skipped without a word; a scale of no number with one.
    EXPECT_FALSE(FrameSheetFromRow(sheetRow({"\"Bez Y\"", "5547000", ""}), defaults).sheet);
    EXPECT_TRUE(FrameSheetFromRow(sheetRow({"\"Bez Y\"", "5547000", ""}), defaults).problem.isEmpty());
    FrameDefaults noScale;
    noScale.scaleText = "abc";
    const FrameSheetRow refused = FrameSheetFromRow(sheetRow({"\"A\"", "1", "2"}), noScale);
    EXPECT_FALSE(refused.sheet);
    EXPECT_EQ(refused.problem, "Arkusz „\"A\"” pominięto: skala mapy musi być liczbą dodatnią.");

    // An area of a thousand kilometres a side at 1:1000 is refused from the count of its sheets.
    const FrameSheetRow huge = FrameSheetFromRow(
        sheetRow({"\"Kraj\"", "5200000", "7332000", "1000000", "1000000", "", "", "", "", ""}), defaults);
    EXPECT_FALSE(huge.sheet);
    EXPECT_EQ(huge.problem, "Arkusz „Kraj” pominięto: obejmuje zbyt wiele sekcji mapy (najwięcej 10000).");
}

TEST(FrameSheet, CrossesAreAHundredMillimetresApartWithArmsOfFive)
{
    const std::vector<FrameStroke> strokes = FrameCrossStrokes(1000, 2000, 1000);
    ASSERT_EQ(strokes.size(), 2u * (4 * 8 + 7 * 5));
    for (const FrameStroke& s : strokes) {
        EXPECT_NEAR(std::hypot(s.X2 - s.X1, s.Y2 - s.Y1), 5, 1e-9);
        EXPECT_GE(std::min(s.X1, s.X2), 1000);
        EXPECT_LE(std::max(s.X1, s.X2), 1500);
        EXPECT_GE(std::min(s.Y1, s.Y2), 2000);
        EXPECT_LE(std::max(s.Y1, s.Y2), 2800);
    }
    // The inner node (1100, 2100) has four arms.
    int arms = 0;
    for (const FrameStroke& s : strokes)
        arms += (s.X1 == 1100 && s.Y1 == 2100) || (s.X2 == 1100 && s.Y2 == 2100);
    EXPECT_EQ(arms, 4);
}

TEST(FrameSheet, TheSketchNamesTheFourNeighboursShort)
{
    const FrameSheet sheet = *FrameSheetFromRow(sheetRow({"7.125.24.15"}), FrameDefaults()).sheet;
    const FrameSketch sketch = FrameSheetSketch(sheet, -20, 400);
    EXPECT_DOUBLE_EQ(sketch.X1, 5'547'000 - 40);
    EXPECT_DOUBLE_EQ(sketch.Y1, 7'530'400 + 800);
    EXPECT_DOUBLE_EQ(sketch.X2 - sketch.X1, 50);
    EXPECT_DOUBLE_EQ(sketch.Y2 - sketch.Y1, 80);
    ASSERT_EQ(sketch.neighbours.size(), 4u);
    // East lies on the next 1:10 000 sheet: its designation stays whole.
    const char* names[] = {"10", "20", "14", "7.125.25.11"};
    const int justifications[] = {14, 6, 26, 24};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sketch.neighbours[std::size_t(i)].text, names[i]);
        EXPECT_EQ(sketch.neighbours[std::size_t(i)].justification, justifications[i]);
    }
    EXPECT_DOUBLE_EQ(sketch.neighbours[0].X, 5'547'000 - 36 + 50);
    EXPECT_DOUBLE_EQ(sketch.neighbours[3].Y, 7'530'400 + 804 + 80);
    // A named area has the sketch and no neighbours.
    FrameSheet named = sheet;
    named.designationRow = false;
    EXPECT_TRUE(FrameSheetSketch(named, -20, 400).neighbours.empty());
}

TEST(FrameSheet, AReferenceIsMovedScaledAndClippedByItsRow)
{
    const FrameSheet sheet = *FrameSheetFromRow(sheetRow({"7.125.24.15.3.2"}), FrameDefaults()).sheet;
    ASSERT_EQ(sheet.S, 500);
    // LGX - LDX is the height: the corner moves by H × S / 1000.
    const FrameReferenceResult up = PlaceFrameReference({"", "LGX - LDX", ""}, 1, sheet);
    ASSERT_TRUE(up.placement) << up.error.toStdString();
    EXPECT_TRUE(up.placement->moved);
    EXPECT_EQ(up.placement->fromX, "5547250.000");
    EXPECT_EQ(up.placement->toX, "5547375.000");
    EXPECT_EQ(up.placement->toY, up.placement->fromY);
    EXPECT_FALSE(up.placement->scaled);

    // "$2" at 1:500 is the factor 1: not scaled; "$4" doubles the area to clip.
    const FrameReferenceResult same = PlaceFrameReference({"$2", "", ""}, 2, sheet);
    ASSERT_TRUE(same.placement);
    EXPECT_FALSE(same.placement->moved);
    EXPECT_FALSE(same.placement->scaled);
    EXPECT_EQ(same.placement->factor, "1.00000000");
    const FrameReferenceResult doubled = PlaceFrameReference({"$4", "(LGX - LDX) / 2.5", "10,5"}, 3, sheet);
    ASSERT_TRUE(doubled.placement);
    EXPECT_TRUE(doubled.placement->scaled);
    EXPECT_EQ(doubled.placement->factor, "2.00000000");
    EXPECT_DOUBLE_EQ(doubled.placement->H, 500);
    EXPECT_DOUBLE_EQ(doubled.placement->W, 800);
    EXPECT_DOUBLE_EQ(doubled.placement->X, 5'547'250 + 50);
    EXPECT_DOUBLE_EQ(doubled.placement->Y, 7'530'800 + 5.25);
    EXPECT_EQ(FrameCadPoint(doubled.placement->X, doubled.placement->Y), "7530805.250,5547300.000,0.0");

    // An offset that is no expression names its row and stops there.
    const FrameReferenceResult wrong = PlaceFrameReference({"", "LGX - LDZ", ""}, 4, sheet);
    EXPECT_FALSE(wrong.placement);
    EXPECT_EQ(wrong.error, "Błędne wyrażenie w wierszu 4 plików odniesienia: „5547500 - LDZ” "
                           "(znak 11: oczekiwano liczby, jest „L”).");
}

} // namespace
