// The code map of the drawing from tables: which definition each field code draws, and how.

#include "mainwindow/codedefinitionmap.h"

#include "definitions/k1codelist.h"
#include "tests/support/sandbox.h"

#include <gtest/gtest.h>

namespace {

struct Definition
{
    const char* code;
    const char* type;
    int row;
};

std::vector<TImpElm> build(const std::vector<Definition>& definitions, const K1CodeList* k1 = nullptr)
{
    CodeDefinitionMap map(k1);
    DefinitionState state;
    for (const Definition& d : definitions) {
        state.SelectionPath[1] = 10;
        state.SelectionPath[2] = d.row;
        state.SelectionDepth = 2;
        map.BuildCodeDefinitionMap(QString::fromUtf8(d.code), QString::fromUtf8(d.type), state);
    }
    return map.Entries();
}

QStringList summary(const std::vector<TImpElm>& entries)
{
    QStringList out;
    for (const TImpElm& e : entries)
        out << QStringLiteral("%1:%2@%3").arg(e.Code).arg(e.Kind).arg(e.Path[std::size_t(e.Depth)]);
    return out;
}

} // namespace

TEST(CodeDefinitionMap, OneEntryPerCodeAndKindLinesBeforeTexts)
{
    const std::vector<TImpElm> entries = build({
        {"", "Line", 1},        // no code
        {"A", "Shape", 2},      // a type that draws nothing from tables
        {"A", "Text1", 3},      // a text ...
        {"A", "Line", 4},       // ... gives way to a line of its code
        {"A", "Text", 5},       // and none comes after it
        {"A", "Line1", 6},      // one line per code
        {"A", "Symbol1", 7},    // a symbol of the same code stands beside the line
        {"B", "Spline", 8},
        {"C", "Text", 9},
        {"C", "Symbol", 10},
        {"D11", "Text11", 11},  // every "1" of the type goes: "Text"
    });
    EXPECT_EQ(summary(entries), QStringList({"A:3@4", "A:2@7", "B:4@8", "C:1@9", "C:2@10", "D11:1@11"}));
}

TEST(CodeDefinitionMap, K1NumberedTextsCarryThePointNumber)
{
    Sandbox sandbox;
    const K1CodeList k1(sandbox.writeFile("K1_wykaz.txt", "105 A12\r\n204 B01\r\n"));
    const std::vector<TImpElm> entries = build({
        {"105", "Text", 1},   // a code with a page, at most 203: numbered text
        {"104,6", "Line", 2}, // read as a number and rounded: "105"
        {"204", "Text", 3},   // beyond 203: a height text
        {"A12", "Text", 4},   // a page whose code is 105: numbered
        {"777", "Text", 5},   // no page: as it stands
    }, &k1);
    EXPECT_EQ(summary(entries), QStringList({"105:5@1", "105:3@2", "204:1@3", "A12:5@4", "777:1@5"}));
    // Outside K-1 mode codes stay as they are.
    EXPECT_EQ(summary(build({{"105", "Text", 1}, {"104,6", "Line", 2}})),
              QStringList({"105:1@1", "104,6:3@2"}));
}
