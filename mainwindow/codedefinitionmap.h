#pragma once

#include "definitions/definitionstate.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class K1CodeList;

// What a field code of the coordinate tables draws.
struct TImpElm
{
    enum Kind {
        HeightText = 1, // the point's height as a text
        Symbol = 2,
        Line = 3,
        Spline = 4,
        NumberText = 5, // the point's number as a text (K-1 instruction)
    };
    QString Code;
    int Kind = HeightText;
    // The catalogue path of the definition, as SelectionPath holds it, and its depth.
    std::array<int, SelectionPathCapacity> Path{};
    int Depth = 0;
};

// The codes of the catalogue's definitions that draw from the tables, in catalogue order, one
// entry per code and kind; a line or spline of a code is preferred to a text of the same code.
class CodeDefinitionMap
{
public:
    // The K-1 code list of a K-1 configuration, else null.
    explicit CodeDefinitionMap(const K1CodeList* k1Codes);

    // One definition of the walk: its code (the working row's "kod"), its type ("typ") and its
    // catalogue path. Types other than Text, Symbol, Line and Spline ("1" variants alike), and
    // definitions without a code, give no entry.
    void BuildCodeDefinitionMap(const QString& code, const QString& type, const DefinitionState& state);

    const std::vector<TImpElm>& Entries() const { return m_entries; }

private:
    const K1CodeList* m_k1;
    std::vector<TImpElm> m_entries;
};

// The text read as a number ("," or "."), when it is one.
bool ReadsAsNumber(const QString& text, double& value);
// Delphi's Round: halves to the even neighbour.
int RoundedCode(double value);
