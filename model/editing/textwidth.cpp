/*
 * Makes character width a fixed multiple of character height in the selected MicroStation texts.
 * SetTextWidthFromHeight checks the CAD kind and the factor, then chooses by version. Before
 * CONNECT a macro stretches the text geometrically; on CONNECT the width is written straight into
 * the text's style. Either way the new width follows from the height, so a second run with the
 * same factor aims at the same width.
 */
#include "model/editing/textwidth.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/cadview.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "model/editing/editedentities.h"
#include "model/editing/selectionmacro.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutoValue;
using platform::AutomationError;

namespace {

// Each text is turned to rotation 0, stretched along its own x axis and turned back; the turn
// is read with both parts of the rotation so that a text at 90° has one too.
int ustnMacroWidth(double factor)
{
    SelectionMacroParts parts;
    parts.beforeMain << vkAtn2FunctionLines();
    parts.declarations << QStringLiteral("Dim rot(1 to 3,1 to 3) as Double") << QStringLiteral("Dim angle as Double");
    // The stretch is the wanted width over the present one. With factor 0.8, height 5 and width 2
    // it is 0.8 · 5 / 2 = 2, which makes the width 4, or 0.8 of the height. The zero test comes
    // first because charWidth is the divisor. Rewrite stands inside the innermost If, so a text
    // that refuses the turn or the stretch is not written back half changed.
    parts.body << QStringLiteral("If elem.type=MBE_Text Then")
               << QStringLiteral("If elem.charWidth<>0 And elem.charHeight<>0 Then")
               << QStringLiteral("If elem.getRotation(rot) = MBE_Success Then")
               << QStringLiteral("If elem.getOrigin(point) = MBE_Success Then")
               << QStringLiteral("angle = Atn2(rot(1,1), rot(1,2))")
               << QStringLiteral("If elem.Rotate(angle,0,0,point) = MBE_Success Then")
               << QStringLiteral("If elem.Scale(%1*elem.charHeight/elem.charWidth,1,1,point) = MBE_Success Then")
                      .arg(MacroNumber(factor, 6))
               << QStringLiteral("stat=elem.Rotate(-1*angle,0,0,point)")
               << QStringLiteral("stat=elem.rewrite()");
    // One End If for each of the six If lines above; a test added or removed there changes this
    // count.
    for (int i = 0; i < 6; ++i)
        parts.body << QStringLiteral("End If");
    return RunEditingMacro(SelectionMacro(parts));
}

int ustnObjectWidth(double factor)
{
    const CadOperation link;
    if (!vkConnected)
        return vkFailed;
    std::vector<AutoValue> selected;
    try {
        selected = UstnSelectedElements();
    } catch (const AutomationError&) {
        // A selection that cannot be read fails without a prompt, while an empty one is reported
        // to the user.
        return vkFailed;
    }
    if (selected.empty()) {
        vkShowPrompt(QStringLiteral("Szerokość czcionek"), QStringLiteral("Nie zaznaczono żadnych elementów."));
        return vkFailed;
    }
    for (const AutoValue& element : selected) {
        try {
            if (element.get(QStringLiteral("Type")).toInt() != kUstnText)
                continue;
            const AutoValue style = element.get(QStringLiteral("TextStyle"));
            const double height = style.get(QStringLiteral("Height")).toDouble();
            const double width = style.get(QStringLiteral("Width")).toDouble();
            // Written as negated comparisons so that a value that is not a number is passed over
            // as well.
            if (!(height > 0.0) || !(width > 0.0))
                continue;
            // The width along the text's own axis: its place and rotation stay.
            style.put(QStringLiteral("Width"), factor * height);
            element.call(QStringLiteral("Rewrite"));
        } catch (const AutomationError&) {
        }
    }
    // Elements that are not texts or that refuse do not change the result, so a selection without
    // a single text also ends here.
    return vkDone;
}

} // namespace

int SetTextWidthFromHeight(double factor)
{
    vkEnsureInitialized();
    if (vkCadKind != CadKind::Ustn7 && vkCadKind != CadKind::Ustn)
        return vkNotSupported;
    // Comes after the kind test, so other CADs answer vkNotSupported even for a bad factor.
    if (!std::isfinite(factor) || !(factor > 0.0))
        return vkFailed;
    if (vkCadVersion < kUstnConnectVersion)
        return ustnMacroWidth(factor);
    return ustnObjectWidth(factor);
}
