#include "mainwindow/workcoordinates.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/placement/elementclass.h"
#include "cadbridge/primitives/texts.h"
#include "cadbridge/state/batchmode.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/symbology/weightsetter.h"
#include "cadbridge/tables/leveldisplay.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/dialogservice.h"
#include "common/language.h"
#include "common/numbers.h"
#include "common/valedit.h"
#include "mainwindow/batchabort.h"
#include "mainwindow/configoptions.h"
#include "mainwindow/velmarfrm.h"
#include "platform/automationerror.h"

#include <QCheckBox>
#include <QLineEdit>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The stop file is looked for at every this many points of a table.
constexpr int kStopTestPoints = 50;
constexpr int kUstnTextType = 17;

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
    const ConfigOptions& o = *m_frm.options();

    QString oldFont;
    if (o.CheckBoxSetPtFont->isChecked()) {
        oldFont = vkGetActiveFont();
        if (!oldFont.isEmpty() && !o.EditPtFont->text().isEmpty())
            vkSetTextFont(o.EditPtFont->text());
        else
            oldFont.clear();
    }
    vkSetBatchMode(true);
    const double height = double(o.ValEditPtTH->value());
    if (height > 0)
        vkSetTextSize(height, height, -1);
    vkSetActiveWeight(0);
    vkSetActiveLineStyle(QStringLiteral("0"));
    vkSetActiveAngle(0);
    if (vkIsMicroStation())
        vkSetConstructionClass();

    drawTexts(false, batch);
    drawTexts(true, batch);

    if (vkIsMicroStation())
        vkSetPrimaryClass();
    vkSetBatchMode(false);
    if (!oldFont.isEmpty())
        vkSetTextFont(oldFont);
    EnsureConstructionsVisible();
}

void WorkCoordinates::drawTexts(bool heights, const BatchAbort& batch)
{
    const ConfigOptions& o = *m_frm.options();
    vkSetTextJustification(heights ? 0 : 25);
    const QString layer = (heights ? o.EditHLayer : o.EditNrLayer)->text();
    const QString color = (heights ? o.EditHColor : o.EditNrColor)->text();
    if (!layer.isEmpty())
        vkSetActiveLevel(layer);
    if (!color.isEmpty() && o.CheckBoxSetColor->isChecked())
        m_frm.engine().ApplyColor(color);
    const bool in3D = o.ChB3D->isChecked();
    const CoordinateTables& tables = m_frm.coordinateTables();
    for (int t = 0; t < tables.Count() && !batch.StopRequested(); ++t) {
        const CoordinateTable& table = tables.Table(t);
        if (!table.Ticked)
            continue;
        for (std::size_t i = 0; i < table.Points.size(); ++i) {
            if (i % kStopTestPoints == 0 && batch.StopRequested())
                break;
            const TGeoPnt& p = table.Points[i];
            if (p.X == MissingValue || p.Y == MissingValue)
                continue;
            const bool hasHeight = p.H != MissingValue;
            const double z = in3D && hasHeight ? p.H : 0.0;
            if (heights && hasHeight)
                vkDrawText(RoundFloatToStr(2, p.H), p.X, p.Y, z);
            else if (!heights && !p.Number.isEmpty())
                vkDrawText(p.Number, p.X, p.Y, z);
        }
    }
}

void WorkCoordinates::EnsureConstructionsVisible()
{
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!vkIsUstnAutomation())
        return;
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
        view.call(QStringLiteral("Redraw"));
    } catch (const AutomationError&) {
    }
}

void WorkCoordinates::ScaleWorkCoordinateTexts(double factor)
{
    const ConfigOptions& o = *m_frm.options();
    const QString numbers = vkLevelNameAsMade(o.EditNrLayer->text());
    const QString heights = vkLevelNameAsMade(o.EditHLayer->text());
    const QString scale = FloatToStrDec(4, factor);
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
        scaleAcadTexts(numbers, scale);
        scaleAcadTexts(heights, scale);
    } else if (vkIsMicroStation()) {
        scaleUstnTexts(numbers, heights, scale);
    }
}

void WorkCoordinates::scaleAcadTexts(const QString& layer, const QString& factor)
{
    // The layer filter is a wildcard pattern: the name is taken literally.
    vkSendCommandEx(QStringLiteral("(setq ss (ssget '((100 . \"*Text\")(8 . ") +
                        vkLispString(vkWildcardLiteral(layer)) + QStringLiteral("))))") +
                        QStringLiteral(" _ALL ") + u'\r',
                    true);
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

void WorkCoordinates::scaleUstnTexts(const QString& numberLayer, const QString& heightLayer,
                                     const QString& factor)
{
    if (vkCadKind == CadKind::Ustn7 && !(isLevelNumber(numberLayer) && isLevelNumber(heightLayer)))
        return;
    if (vkCadVersion >= kUstnConnectVersion) {
        // CONNECT runs no BASIC: the same over its object model.
        try {
            const double f = StrToFloatDot(factor);
            const AutoValue found = vkAppIntf.get(QStringLiteral("ActiveModelReference")).call(QStringLiteral("Scan"));
            while (found.call(QStringLiteral("MoveNext")).toBool()) {
                const AutoValue element = found.get(QStringLiteral("Current"));
                if (element.get(QStringLiteral("Type")).toInt() != kUstnTextType)
                    continue;
                const QString level = element.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText();
                if (level != numberLayer && level != heightLayer)
                    continue;
                element.call(QStringLiteral("ScaleUniformly"), {element.get(QStringLiteral("Origin")), f});
                element.call(QStringLiteral("Rewrite"));
            }
        } catch (const AutomationError&) {
        }
        return;
    }
    if (!vkFrm)
        return;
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
    if (vkCadKind == CadKind::Ustn7) {
        m_workCoordsHidden = !m_workCoordsHidden;
        mode = m_workCoordsHidden ? LevelDisplay::Off : LevelDisplay::On;
    }
    vkSetLevelDisplay(vkLevelNameAsMade(o.EditNrLayer->text()), mode);
    vkSetLevelDisplay(vkLevelNameAsMade(o.EditHLayer->text()), mode);
}
