/*
 * Draws the numbers and heights of ticked table points as texts in the connected CAD, and later
 * scales them or switches the display of their two levels. No list of the drawn texts is kept:
 * scaling and switching go by the level names in the options at that moment, so they also reach
 * other texts on those levels and miss texts drawn under earlier names. Scaling chooses between
 * LISP, the object model and a BASIC macro by the kind and version of the CAD. The public
 * operations each open a connect-only CadOperation of their own, so one may run inside another.
 */
#include "mainwindow/workcoordinates.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/batchabort.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/tables/leveldisplay.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/numbers.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/velmarfrm.h"
#include "mainwindow/worktextstyle.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The stop file is looked for at every this many points of a table.
constexpr int kWorkStopTestPoints = 50;
constexpr int kUstnTextType = 17;

// True for "12" or " 12 ", false for "0", an empty text or "12a". No upper limit is checked.
bool isLevelNumber(const QString& text)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    return ok && number != 0;
}

} // namespace

WorkCoordinates::WorkCoordinates(TVelmarFrm& frm)
    : m_frm(frm)
{
}

void WorkCoordinates::DrawWorkCoordinates()
{
    // Without tables there is nothing to place, so the user is not even asked.
    if (!m_frm.coordinateTables().Exists())
        return;
    if (m_frm.ShowMessageDlg(
            LangMsg(QStringLiteral("CoordMsgWorkCoords"),
                    QStringLiteral("Operacja ta spowoduje umieszczenie na mapie roboczych numerów punktów i "
                                   "rzędnych, na podstawie zaznaczonych tabel współrzędnych. Czy chcesz "
                                   "kontynuować?")),
            MsgDlgType::Confirmation, mbOKCancel) != mrOk)
        return;
    const BatchAbort batch(QStringLiteral("Import współrzędnych roboczych"));
    const CadOperation link(CadOperation::Start::ConnectOnly);
    {
        // The inner block ends the style before EnsureConstructionsVisible() runs, so batch mode
        // is off and the font and primary class are set again by the time a question may appear.
        WorkTextStyle style(m_frm, true);
        style.UseNumberLayer();
        // The tables are walked twice, numbers first and heights second, so that level,
        // justification and colour are set once per pass and not for each point.
        drawTexts(false, batch);
        style.UseHeightLayer();
        drawTexts(true, batch);
    }
    EnsureConstructionsVisible();
}

void WorkCoordinates::drawTexts(bool heights, const BatchAbort& batch)
{
    const ConfigOptions& o = *m_frm.options();
    const bool in3D = o.ChB3D->isChecked();
    // Draws at most one text per point. A point lacking X or Y is skipped in both passes; one
    // lacking only its height still gets its number, but no height text.
    const auto draw = [&](const TGeoPnt& p) {
        if (p.X == MissingValue || p.Y == MissingValue)
            return;
        const bool hasHeight = p.H != MissingValue;
        // With 3D ticked, a point of height 12.5 has both its texts at z 12.5. Without the tick,
        // or without a height, z is 0.
        const double z = in3D && hasHeight ? p.H : 0.0;
        if (heights && hasHeight)
            vkDrawText(RoundFloatToStr(2, p.H), p.X, p.Y, z);
        else if (!heights && !p.Number.isEmpty())
            vkDrawText(p.Number, p.X, p.Y, z);
    };
    m_frm.coordinateTables().ForEachTickedPoint(kWorkStopTestPoints, [&] { return batch.StopRequested(); }, draw);
}

void WorkCoordinates::EnsureConstructionsVisible()
{
    // DrawWorkCoordinates() already holds a link when it calls this, but the method is public and
    // needs its own when called alone.
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!vkIsUstnAutomation())
        return;
    // An automation error at any step ends the check silently; the texts were placed before it and
    // are not affected.
    try {
        const AutoValue view = vkAppIntf.get(QStringLiteral("CommandState")).get(QStringLiteral("LastView"));
        if (view.get(QStringLiteral("DisplaysConstructions")).toBool())
            return;
        if (m_frm.ShowMessageDlg(
                LangMsg(QStringLiteral("CoordMsgConstructions"),
                        QStringLiteral("W aktywnym widoku nie są wyświetlane elementy konstrukcyjne, więc numery "
                                       "punktów umieszczone na warstwie roboczej są niewidoczne.\nCzy mam włączyć "
                                       "wyświetlanie elementów konstrukcynych?")),
                MsgDlgType::Information, mbYesNo) != mrYes)
            return;
        view.put(QStringLiteral("DisplaysConstructions"), true);
        // Redraws the view so that the changed setting shows at once.
        view.call(QStringLiteral("Redraw"));
    } catch (const AutomationError&) {
    }
}

void WorkCoordinates::ScaleWorkCoordinateTexts(double factor)
{
    const ConfigOptions& o = *m_frm.options();
    const QString numbers = vkLevelNameAsMade(o.EditNrLayer->text());
    const QString heights = vkLevelNameAsMade(o.EditHLayer->text());
    // The factor is rounded once, as text, and each branch uses that same text. Two thirds becomes
    // 0.6667, so enlarging by 1.5 and then reducing gives 1.00005 of the first size, not exactly
    // 1.
    const QString scale = FloatToStrDec(4, factor);
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
        scaleAcadTexts(numbers, scale);
        scaleAcadTexts(heights, scale);
    } else if (vkIsMicroStation()) {
        scaleUstnTexts(numbers, heights, scale);
    }
}

// Works in two steps that share the LISP variable ss: the first command fills it with the layer's
// texts, the second expression changes them, so the order matters. The pattern "*Text" on group
// 100 takes in both single-line and multiline texts. "_ALL" answers the selection prompt of ssget,
// and the return after it ends the selection.
void WorkCoordinates::scaleAcadTexts(const QString& layer, const QString& factor)
{
    // The layer filter is a wildcard pattern: the name is taken literally.
    vkSendCommandEx(QStringLiteral("(setq ss (ssget '((100 . \"*Text\")(8 . ") +
                        vkLispString(vkWildcardLiteral(layer)) + QStringLiteral("))))") +
                        QStringLiteral(" _ALL ") + u'\r',
                    true);
    // ssget gives nil when nothing matches, and the "if" then skips the work. Group 40 is the text
    // height: with factor 1.5 the pair (40 . 2.0) becomes (40 . 3.0). The insertion point is not
    // touched.
    vkEvalLisp(QStringLiteral("(if ss (progn (setq i 0)\r\n"
                              "(repeat (sslength ss)\r\n"
                              "(setq ent_list (entget (ssname ss i)))\r\n"
                              "(setq old_h (assoc 40 ent_list))\r\n"
                              "(setq new_pair (cons (car old_h) (* (cdr old_h) ") +
               factor +
               QStringLiteral(")))\r\n"
                              "(setq new_list (subst new_pair old_h ent_list))\r\n"
                              "(entmod new_list)\r\n"
                              "(setq i (1+ i)))))\r\n"));
}

// Scales each text on either level once, about its own origin. In the macro, nextPos is set to -1
// before each read because "on error resume next" would otherwise leave the previous value after a
// failed read; -1 is never above filePos, so the loop ends.
void WorkCoordinates::scaleUstnTexts(const QString& numberLayer, const QString& heightLayer,
                                     const QString& factor)
{
    // On Ustn7 the names are put unquoted into the macro as numbers, so both must be numeric; if
    // either is not, neither level is scaled.
    if (vkCadKind == CadKind::Ustn7 && !(isLevelNumber(numberLayer) && isLevelNumber(heightLayer)))
        return;
    if (vkCadVersion >= kUstnConnectVersion) {
        // CONNECT runs no BASIC: the same over its object model.
        try {
            const double f = StrToFloatDot(factor);
            const AutoValue found = vkAppIntf.get(QStringLiteral("ActiveModelReference")).call(QStringLiteral("Scan"));
            while (found.call(QStringLiteral("MoveNext")).toBool()) {
                const AutoValue element = found.get(QStringLiteral("Current"));
                // The type is tested first, so Level is read only from text elements.
                if (element.get(QStringLiteral("Type")).toInt() != kUstnTextType)
                    continue;
                const QString level = element.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText();
                if (level != numberLayer && level != heightLayer)
                    continue;
                element.call(QStringLiteral("ScaleUniformly"), {element.get(QStringLiteral("Origin")), f});
                // Rewrite stores the scaled element in the model. If a later call fails, the scan
                // stops and the texts rewritten so far keep their new size.
                element.call(QStringLiteral("Rewrite"));
            }
        } catch (const AutomationError&) {
        }
        return;
    }
    // The macro is run through vkFrm; without it nothing is scaled.
    if (!vkFrm)
        return;
    // Levels 5 and 6 give "If (elem.level = 5) or (elem.level = 6) Then"; other kinds compare
    // names as quoted BASIC strings. The two-argument arg() fills both places in one pass, so a
    // "%2" inside a level name is left alone.
    const QString onLevel =
        vkCadKind == CadKind::Ustn7
            ? QStringLiteral("If (elem.level = %1) or (elem.level = %2) Then").arg(numberLayer.trimmed(), heightLayer.trimmed())
            : QStringLiteral("If (elem.levelName = %1) or (elem.levelName = %2) Then")
                  .arg(vkBasicString(numberLayer), vkBasicString(heightLayer));
    // A file position that does not grow (an element the macro cannot size) would read the same
    // element for ever.
    vkFrm->SetMacroLines({QStringLiteral("Sub Main"),
                          QStringLiteral("Dim elem as New MbeElement"),
                          QStringLiteral("Dim filePos as Long"),
                          QStringLiteral("Dim nextPos as Long"),
                          QStringLiteral("Dim origin as MbePoint"),
                          QStringLiteral("on error resume next"),
                          QStringLiteral("filePos = elem.fromFile(0)"),
                          QStringLiteral("Do While filePos >= 0"),
                          QStringLiteral("If (elem.type = MBE_Text) Then"),
                          onLevel,
                          QStringLiteral("If elem.getOrigin(origin) = MBE_Success Then"),
                          QStringLiteral("stat = elem.Scale(%1,%1,%1,origin)").arg(factor),
                          QStringLiteral("stat = elem.rewrite()"),
                          QStringLiteral("End If"),
                          QStringLiteral("End If"),
                          QStringLiteral("End If"),
                          QStringLiteral("nextPos = -1"),
                          QStringLiteral("nextPos = elem.fromFile (filePos + elem.fileSize)"),
                          QStringLiteral("If nextPos <= filePos Then Exit Do"),
                          QStringLiteral("filePos = nextPos"),
                          QStringLiteral("Loop"),
                          QStringLiteral("End Sub")});
    vkFrm->RunMacro();
}

void WorkCoordinates::ToggleWorkCoordinateDisplay()
{
    const ConfigOptions& o = *m_frm.options();
    const CadOperation link(CadOperation::Start::ConnectOnly);
    LevelDisplay mode = LevelDisplay::Toggle;
    // The flag counts presses and is not read from the CAD, so a level switched there by hand does
    // not change it. Other kinds leave it untouched.
    if (vkCadKind == CadKind::Ustn7) {
        m_workCoordsHidden = !m_workCoordsHidden;
        mode = m_workCoordsHidden ? LevelDisplay::Off : LevelDisplay::On;
    }
    vkSetLevelDisplay(vkLevelNameAsMade(o.EditNrLayer->text()), mode);
    vkSetLevelDisplay(vkLevelNameAsMade(o.EditHLayer->text()), mode);
}
