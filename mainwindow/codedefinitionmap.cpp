/*
 * Turns catalogue definitions into entries keyed by code and kind of drawing.
 * BuildCodeDefinitionMap takes one definition per call and adds at most one entry, so the order of
 * the calls decides the order of the entries. With a K-1 list at hand it first brings number codes
 * to one spelling and may turn a height text into a number text.
 */
#include "mainwindow/codedefinitionmap.h"

#include "common/numbers.h"
#include "definitions/k1codelist.h"

#include <algorithm>
#include <cmath>

namespace {

// K-1 height texts up to this code carry the point's number instead.
constexpr int kLastNumberedCode = 203;

bool isLineKind(int kind)
{
    return kind == TImpElm::Line || kind == TImpElm::Spline;
}

} // namespace

bool ReadsAsNumber(const QString& text, double& value)
{
    QString dotted = text;
    dotted.replace(u',', u'.');
    return TryStrToFloatDot(dotted, &value);
}

int RoundedCode(double value)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The upper bound is applied before
    // the cast, since an int cannot hold more.
    const double rounded = std::nearbyint(value);
    return rounded >= 2147483647.0 ? 2147483647 : int(rounded);
}

CodeDefinitionMap::CodeDefinitionMap(const K1CodeList* k1Codes)
    : m_k1(k1Codes)
{
}

void CodeDefinitionMap::BuildCodeDefinitionMap(const QString& definitionCode, const QString& typeCell,
                                               const DefinitionState& state)
{
    QString code = definitionCode;
    if (code.isEmpty())
        return;
    QString type = typeCell;
    type.remove(u'1');
    int kind = 0;
    if (type == u"Text")
        kind = TImpElm::HeightText;
    else if (type == u"Symbol")
        kind = TImpElm::Symbol;
    else if (type == u"Line")
        kind = TImpElm::Line;
    else if (type == u"Spline")
        kind = TImpElm::Spline;
    else
        return;

    if (m_k1) {
        double number = 0.0;
        // A code "105,0" becomes "105" when the list has a page for 105; otherwise it keeps its
        // spelling.
        if (ReadsAsNumber(code, number) && number > 0) {
            const int rounded = RoundedCode(number);
            if (!m_k1->K1CodeToPage(rounded).isEmpty()) {
                code = QString::number(rounded);
                if (kind == TImpElm::HeightText && rounded <= kLastNumberedCode)
                    kind = TImpElm::NumberText;
            }
        } else {
            double page = 0.0;
            if (kind == TImpElm::HeightText && ReadsAsNumber(m_k1->K1PageToCode(code), page) &&
                page >= 1 && page <= kLastNumberedCode)
                kind = TImpElm::NumberText;
        }
    }

    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->Code != code)
            continue;
        if (it->Kind == kind || (isLineKind(it->Kind) && kind == TImpElm::HeightText))
            return;
    }
    // The reverse case of the check above: the text came first, so it gives way to the line now.
    if (isLineKind(kind))
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const TImpElm& e) {
                                           return e.Code == code && e.Kind == TImpElm::HeightText;
                                       }),
                        m_entries.end());
    TImpElm entry;
    entry.Code = code;
    entry.Kind = kind;
    entry.Path = state.SelectionPath;
    entry.Depth = state.SelectionDepth;
    m_entries.push_back(entry);
}
