/*
 * Checks the name and value pairs of the attribute grid in one pass and reports the first broken
 * rule with its warning. Rules about a single value are settled inside the loop, while the pipe
 * dimensions only set flags there and are compared once every row has been read. The rows are not
 * changed: values to be emptied are reported by index, and a failure returns a fresh result
 * without those indexes.
 */
#include "exchange/attributes/attributechecks.h"

#include "common/language.h"
#include "common/paramstring.h"
#include "definitions/dictionaries.h"
#include "exchange/shared/idmaterialu.h"

#include <algorithm>

namespace {

// Compares characters instead of converting, so a long number cannot overflow: "007" passes, while
// "000", "+5" and "1.5" do not.
bool isPositiveInteger(const QString& s)
{
    if (s.isEmpty() || !std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return false;
    return std::any_of(s.cbegin(), s.cend(), [](QChar c) { return c != u'0'; });
}

AttributeCheck failed(const QString& message, bool disableSave)
{
    AttributeCheck check;
    check.passed = false;
    check.message = message;
    check.disableSave = disableSave;
    return check;
}

} // namespace

AttributeCheck ValidateAttributes(const QList<CheckedValue>& rows)
{
    AttributeCheck check;
    bool diameter = false;
    bool horizontal = false;
    bool vertical = false;
    QString bundle;
    for (int i = 0; i < rows.size(); ++i) {
        const QString& name = rows[i].name;
        const QString& value = rows[i].value;
        if (name == u"srednica" || name == u"wymiarPoziomy" || name == u"wymiarPionowy") {
            if (isPositiveInteger(value)) {
                (name == u"srednica" ? diameter : name == u"wymiarPoziomy" ? horizontal : vertical) = true;
            } else if (!value.isEmpty() && !IsNilReason(value)) {
                return failed(LangMsg(QStringLiteral("AtrMsgPositiveMm"),
                                      QStringLiteral("Nieprawidłowa wartość atrybutu %1.\rWymagana dodatnia liczba "
                                                     "całkowita [mm]."))
                                  .arg(name),
                              true);
            }
        } else if (name == u"wiazka") {
            // Kept for a later liczbaPrzewodow row, so the bundle rules work only when wiazka
            // comes first in the grid.
            bundle = value;
        } else if (name == u"liczbaPrzewodow") {
            // toInt gives 0 for empty or non-numeric text, so a bundle without a count fails just
            // as "1" does.
            if (bundle == u"true" && value.toInt() < 2) {
                return failed(LangMsg(QStringLiteral("AtrMsgBundle"),
                                      QStringLiteral("Nieprawidłowa wartość atrybutu liczbaPrzewodow. Jeśli "
                                                     "wiazka=true to liczbaPrzewodow>1.")),
                              false);
            }
            if (bundle == u"false" && !value.isEmpty())
                check.emptied << i;
        } else if (name == u"idMaterialu" && !IsNilReason(value)) {
            for (const QString& item : ParamsToStringList(value, QStringLiteral("|"), true)) {
                // Empty parts between the "|" separators are let through, and so is an empty
                // value.
                if (!item.isEmpty() && !IsIdMaterialuItem(item))
                    return failed(LangMsg(QStringLiteral("AtrMsgIdMaterialu"),
                                          QStringLiteral("Nieprawidłowa wartość atrybutu idMaterialu.")),
                                  true);
            }
        }
    }
    // Tested before the pair rule below, which sees two equal flags here and would pass. A
    // diameter with just one dimension, say srednica 200 and wymiarPoziomy 300, is refused by that
    // rule instead.
    if (diameter && horizontal && vertical) {
        return failed(LangMsg(QStringLiteral("AtrMsgAllDimensions"),
                              QStringLiteral("Nie należy jednocześnie wypełniać atrybutów średnica, "
                                             "wymiarPoziomy, wymiarPionowy.")),
                      false);
    }
    if (horizontal != vertical) {
        return failed(LangMsg(QStringLiteral("AtrMsgBothDimensions"),
                              QStringLiteral("Należy jednocześnie wypełnić atrybuty wymiarPoziomy i "
                                             "wymiarPionowy, albo żaden z nich.")),
                      false);
    }
    return check;
}
