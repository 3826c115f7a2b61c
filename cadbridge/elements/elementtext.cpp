/*
 * Reads and replaces the string of a text element through one property, Text in MicroStation and
 * TextString in the AutoCAD family. Errors do not reach the caller: reading gives an empty text
 * and writing returns without a result.
 */
#include "cadbridge/elements/elementtext.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kDrawNormal = 0;

void setIcadTextByLisp(const AutoValue& entity, const QString& text)
{
    try {
        // The entity is found again by handle, since Lisp cannot take the automation object. Group
        // 1 holds its string: subst swaps that pair in the entity list, entmod stores the list and
        // entupd refreshes the display.
        const QString handle = entity.get(QStringLiteral("Handle")).toText();
        vkEvalLisp(QStringLiteral("(setq en (handent %1) eg (entget en)) (setq eg (subst (cons 1 "
                                  "%2) (assoc 1 eg) eg)) (entmod eg) (entupd en)\r")
                       .arg(vkLispString(handle), vkLispString(text)));
    } catch (const AutomationError&) {
    }
}

} // namespace

QString vkGetElementText(const AutoValue& element)
{
    if (!vkUseOle)
        return {};
    try {
        switch (vkCadKind) {
        case CadKind::Ustn: return element.get(QStringLiteral("Text")).toText();
        case CadKind::Acad:
        case CadKind::Icad: return element.get(QStringLiteral("TextString")).toText();
        default: return {};
        }
    } catch (const AutomationError&) {
        return {};
    }
}

void vkSetElementText(const AutoValue& element, const QString& text)
{
    if (!vkUseOle)
        return;
    switch (vkCadKind) {
    case CadKind::Ustn:
        try {
            element.put(QStringLiteral("Text"), text);
            // Rewrite comes before Redraw, so that the changed text is stored in the design file
            // and then drawn.
            element.call(QStringLiteral("Rewrite"));
            element.call(QStringLiteral("Redraw"), {kDrawNormal});
        } catch (const AutomationError&) {
        }
        return;
    case CadKind::Acad:
    case CadKind::Icad:
        try {
            element.put(QStringLiteral("TextString"), text);
            element.call(QStringLiteral("Update"));
        } catch (const AutomationError&) {
            // This also runs when the write went through and just Update failed; setting the same
            // text twice does no harm.
            if (vkCadKind == CadKind::Icad)
                setIcadTextByLisp(element, text);
        }
        return;
    default: return;
    }
}
