/*
 * Looks up how a justification code is expressed to the AutoCAD family; left baseline is answered
 * ahead of the table, and an unlisted code gets neutral values with known set to false.
 */
#include "cadbridge/primitives/textalignment.h"

#include <array>

namespace {

struct Row
{
    int code;
    int alignment, vertical, horizontal, attachment;
    const char* word;
};

// Searched by code, so the order of rows is free. Code 10 gives alignment 14, vertical 1,
// horizontal 2, attachment 9 and "BR".
constexpr std::array<Row, 11> kRows{{
    {0, 6, 3, 0, 1, "TL"},
    {2, 8, 3, 2, 3, "TR"},
    {6, 7, 3, 1, 2, "TC"},
    {8, 12, 1, 0, 7, "BL"},
    {10, 14, 1, 2, 9, "BR"},
    {14, 13, 1, 1, 8, "BC"},
    {24, 9, 2, 0, 4, "ML"},
    {26, 11, 2, 2, 6, "MR"},
    {27, 2, 0, 2, 9, "R"},
    {30, 10, 2, 1, 5, "MC"},
    {31, 1, 0, 1, 8, "C"},
}};

constexpr int kJustifyLeftBaseline = 25;

} // namespace

AcadTextAlignment vkAcadTextAlignment(int justification)
{
    if (justification == kJustifyLeftBaseline)
        return {false, 0, 0, 0, 1, QStringLiteral("L")};
    for (const Row& row : kRows)
        if (row.code == justification)
            return {true, row.alignment, row.vertical, row.horizontal, row.attachment,
                    QLatin1String(row.word)};
    return {true, 0, 0, 0, 1, QStringLiteral("BL"), false};
}
