/*
 * Translates text justification codes to and from names and MicroStation numbers through a single
 * table. The four public functions search it with findJustification(), which returns the first
 * matching row, and each supplies its own substitute when no row matches.
 */
#include "common/textjustification.h"

#include <algorithm>
#include <array>

namespace {

struct JustificationCode
{
    int code;
    const char* polish;
    const char* english;
    std::array<int, 2> ustn; // MicroStation's numbers read as the position; -1 none
    int ustnSet;             // the number MicroStation is given for it
};

// Left baseline is also what MicroStation numbers outside this table become.
constexpr int bottomLeft = 8;
constexpr int baselineLeft = 25;

// Several MicroStation numbers can read as one code, so a round trip may change the number: 9
// reads as code 2, which is written back as 12.
const std::array<JustificationCode, 12> justifications{{
    {0, "LG", "LT", {0, 3}, 0},
    {2, "PG", "RT", {9, 12}, 12},
    {6, "SG", "CT", {6, -1}, 6},
    {8, "LD", "LB", {16, -1}, 16},
    {10, "PD", "RB", {24, -1}, 24},
    {14, "SD", "CB", {20, -1}, 20},
    {24, "LS", "LC", {1, 4}, 1},
    {baselineLeft, "L", "L", {-1, -1}, 2},
    {26, "PS", "RC", {10, 13}, 13},
    {27, "P", "R", {11, 14}, 14},
    {30, "SS", "CC", {7, -1}, 7},
    {31, "S", "C", {8, -1}, 8},
}};

template <class Matches>
const JustificationCode* findJustification(Matches matches)
{
    const auto it = std::find_if(justifications.begin(), justifications.end(), matches);
    return it == justifications.end() ? nullptr : &*it;
}

} // namespace

int JustificationFromText(const QString& text)
{
    const JustificationCode* j = findJustification([&](const JustificationCode& j) {
        return text == QLatin1String(j.polish) || text == QLatin1String(j.english);
    });
    return j ? j->code : UnknownJustification;
}

QString JustificationToText(int code)
{
    const JustificationCode* j =
        findJustification([&](const JustificationCode& j) { return j.code == code; });
    // This second search relies on the table keeping a row for bottomLeft, as its result is used
    // without a further check.
    if (!j)
        j = findJustification([](const JustificationCode& j) { return j.code == bottomLeft; });
    return QLatin1String(j->polish);
}

int UstnJustificationToCode(int ustnJustification)
{
    const JustificationCode* j = findJustification([&](const JustificationCode& j) {
        // Negative numbers are kept out because -1 marks an unused slot in ustn: an input of -1
        // would otherwise match the row of code 6.
        return ustnJustification >= 0 &&
               std::find(j.ustn.begin(), j.ustn.end(), ustnJustification) != j.ustn.end();
    });
    // Number 2 also arrives here, since it is not listed in any ustn pair; code 25 is written back
    // as 2.
    return j ? j->code : baselineLeft;
}

int CodeToUstnJustification(int code)
{
    const JustificationCode* j =
        findJustification([&](const JustificationCode& j) { return j.code == code; });
    return j ? j->ustnSet : -1;
}
