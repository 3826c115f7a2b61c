/*
 * Converts the matching elements of a MicroStation design file to the target's symbology, or
 * replaces matching cells by another cell. Run picks the technique: a BASIC macro generated from
 * the source's conditions and the target, or the CAD's own tools. For the macro, runMacro first
 * settles the angle mode, then has MacroLines write the text, then loads and runs it. The macro is
 * a scan loop with nested If blocks, so each If written must be matched by its End If in every
 * combination of options.
 */
#include "definitions/conversion/ustnconversion.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/windows/vkfrm.h"
#include "common/numbers.h"
#include "definitions/conversion/ustntools.h"

namespace {

// Empty text, "12a" and values beyond int all give the fallback, so callers pass one that reads as
// "no number" in their case.
int intDef(const QString& text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

UstnConversion::UstnConversion(const SourceDescription& source, const ConversionTarget& target)
    : m_source(source)
    , m_target(target)
{
}

// Cells are swapped only when the source asks for symbols and the target names one; a symbol
// source without a target name is re-symbolised. The comparison is exact, so ET must already have
// its normal spelling.
bool UstnConversion::replacing() const
{
    return m_source.ET == u"Symbol" && !m_target.symbolName.isEmpty();
}

// ET "17" is a type number and goes to the macro even where automation is available; the kind
// words leave the choice to the CAD and the automation switch.
bool UstnConversion::basicTechnique() const
{
    return vkCadKind == CadKind::Ustn7 || !vkUseOle || intDef(m_source.ET, -1) >= 0;
}

ConversionResult UstnConversion::Run()
{
    return basicTechnique() ? runMacro() : runTools();
}

// Completes the "If _" written before it, so each form ends in "Then": "Text" gives "(elem.type =
// 17) Then". Words are tried first, then a type number, and the rest becomes a constant name.
// "Ellipse" has no entry in the table and so turns into "MBE_Ellipse".
QString UstnConversion::kindCondition() const
{
    const QString& et = m_source.ET;
    static const QList<QPair<QString, QList<int>>> kinds = {
        {QStringLiteral("Linear"), {3, 4, 6, 14, 15, 16, 11, 27}},
        {QStringLiteral("Line"), {3, 4}},
        {QStringLiteral("Shape"), {6, 14}},
        {QStringLiteral("Symbol"), {2, 35}},
        {QStringLiteral("Circle"), {15}},
        {QStringLiteral("Arc"), {16}},
        {QStringLiteral("Spline"), {11, 27}},
        {QStringLiteral("Text"), {17}},
        {QStringLiteral("TextL"), {17, 3, 4}},
    };
    if (et.isEmpty())
        return QStringLiteral("1=1 Then");
    for (const auto& [word, types] : kinds) {
        if (et != word)
            continue;
        QStringList tests;
        for (const int type : types)
            tests << QStringLiteral("elem.type = %1").arg(type);
        return u'(' + tests.join(QStringLiteral(" OR ")) + QStringLiteral(") Then");
    }
    if (intDef(et, -1000) != -1000)
        return QStringLiteral("elem.type = ") + et + QStringLiteral(" Then");
    return QStringLiteral("elem.type = MBE_") + et + QStringLiteral(" Then");
}

// Writes the line that sets the active angle from the old cell's rotation matrix. Mode 0 turns the
// sign round, mode 1 adds a quarter turn (1.570796327), other modes take the angle as it is. The
// RT offset is already in radians and is subtracted: 90 degrees appends about "-1.570796327", zero
// appends nothing.
QString UstnConversion::angleLine() const
{
    const QString offset = m_source.rotation != 0.0
                               ? u'-' + FloatToStrDec(9, m_source.rotation)
                               : QString();
    if (vkAngleMode == 0)
        return QStringLiteral("  MbeSettings.angle=-atn2(rotation(1,1),rotation(1,2))") + offset;
    if (vkAngleMode == 1)
        return QStringLiteral("  MbeSettings.angle=atn2(rotation(1,1),rotation(1,2))+1.570796327") +
               offset;
    return QStringLiteral("  MbeSettings.angle=atn2(rotation(1,1),rotation(1,2))") + offset;
}

// Values that cannot be written are refused before the first line is made, so no partial macro is
// returned. refused must point to a string: it is written without a test.
std::optional<QStringList> UstnConversion::MacroLines(QString* refused) const
{
    const SourceDescription& s = m_source;
    const bool replace = replacing();
    const bool v7 = vkCadKind == CadKind::Ustn7;
    // A V7 knows its levels by number only.
    const bool levelNumber = v7 || intDef(s.LA, 0) > 0;
    if (!s.LA.isEmpty() && v7 && intDef(s.LA, 0) <= 0) {
        *refused = QStringLiteral("LA");
        return std::nullopt;
    }
    std::optional<QString> cellKeyin;
    // Set whenever replace is true, which is what allows the placing step further down to
    // dereference it without a test.
    if (replace) {
        cellKeyin = vkKeyinArgument(m_target.symbolName);
        if (!cellKeyin) {
            *refused = QStringLiteral("nazwa symbolu");
            return std::nullopt;
        }
    }

    QStringList m;
    // Only the angle line calls atn2, and it is written only when replacing; the function stands
    // ahead of Sub Main.
    if (replace) {
        m << vkAtn2FunctionLines();
    }
    m << QStringLiteral("Sub Main") << QStringLiteral("Dim elem as New MbeElement")
      << QStringLiteral("Dim filePos as Long") << QStringLiteral("Dim origin as MbePoint")
      << QStringLiteral("Dim sc as Double");
    if (replace) {
        m << QStringLiteral("Dim pt0 as MbePoint") << QStringLiteral("Dim rotation(1 to 3,1 to 3) as Double")
          << QStringLiteral("Dim EndofFilePos as Long") << QStringLiteral("EndofFilePos = MbeDgnInfo.endoffile")
          << QStringLiteral("pt0.x=1e20") << QStringLiteral("pt0.y=1e20") << QStringLiteral("pt0.z=0")
          << QStringLiteral("MbeSendCommand \"as=") + FloatToStrDec(8, m_target.symbolScale) + u'"';
    }
    // With "on error resume next" a call that fails on one element does not end the scan.
    m << QStringLiteral("on error resume next") << QStringLiteral("MbeWriteStatus \"Przetwarzam rysunek...\"")
      << QStringLiteral("MbeSendCommand \"CHOOSE NONE \"") << QStringLiteral("filePos = elem.fromFile(0)");
    // The cells the macro places lie from the old end of the file on: they are not visited.
    m << (replace ? QStringLiteral("Do While filepos >= 0 and filepos < EndofFilePos")
                  : QStringLiteral("Do While filePos >= 0"));
    // The trailing "_" continues the statement, so the next line supplies its condition. The
    // second If is completed by the cell name test for symbols and by the attribute tests for
    // other kinds.
    m << QStringLiteral("If _") << kindCondition() << QStringLiteral("If _");
    const bool symbols = s.ET == u"Symbol";
    if (symbols) {
        m << (s.SN.isEmpty() ? QStringLiteral("1=1 Then")
                             : QStringLiteral("elem.cellName =") + vkBasicString(s.SN) + QStringLiteral(" Then"));
        // Origin and rotation must be read while elem is still the cell itself, before
        // nextComponent moves it on. When the rotation cannot be read the angle is set to 0, so
        // the previous cell's angle is not carried over.
        if (replace) {
            m << QStringLiteral(" stat=elem.getOrigin(origin)")
              << QStringLiteral(" If (elem.getRotation(rotation)= MBE_Success) Then") << angleLine()
              << QStringLiteral(" Else") << QStringLiteral("  MbeSettings.angle=0") << QStringLiteral(" End If");
        }
        // A cell's symbology is that of its first component.
        m << QStringLiteral("If elem.type = 2 Then") << QStringLiteral("stat=elem.nextComponent")
          << QStringLiteral("End If") << QStringLiteral("If _");
    }
    // Each condition ends in "and _", so any subset may be present, and the font test or "1=1"
    // closes the chain with "Then". With only CO "3" given the macro reads "If _", "elem.color = 3
    // and _", "1=1 Then".
    if (!s.LA.isEmpty())
        m << (levelNumber ? QStringLiteral("elem.level = ") + QString::number(intDef(s.LA, 0))
                          : QStringLiteral("elem.levelName = ") + vkBasicString(s.LA)) +
                 QStringLiteral(" and _");
    if (!s.CO.isEmpty())
        m << QStringLiteral("elem.color = ") + s.CO + QStringLiteral(" and _");
    if (!s.WT.isEmpty())
        m << QStringLiteral("elem.weight = ") + s.WT + QStringLiteral(" and _");
    if (!s.LS.isEmpty())
        m << QStringLiteral("elem.style = ") + vkBasicString(s.LS) + QStringLiteral(" and _");
    // Heights are compared with a tolerance because they are floating-point: for TH "2.5" a height
    // of 2.500004 matches and 2.50002 does not.
    if (!s.TH.isEmpty())
        m << QStringLiteral("Abs(elem.charHeight - ") + s.TH + QStringLiteral(")<0.00001 and _");
    if (!s.TW.isEmpty())
        m << QStringLiteral("Abs(elem.charWidth - ") + s.TW + QStringLiteral(")<0.00001 and _");
    m << (s.FT.isEmpty() ? QStringLiteral("1=1 Then")
                         : QStringLiteral("elem.font = ") + QString::number(intDef(s.FT, 0)) + QStringLiteral(" Then"));
    // Scaling about the text's own origin keeps it in place: active height 5 and old height 2.5
    // give sc = 2. The change reaches the file only with the rewrite below. "TextL" also matches
    // lines, so there the step is wrapped in a type test.
    if (s.ET == u"Text" || s.ET == u"TextL") {
        if (s.ET == u"TextL")
            m << QStringLiteral("If elem.type = MBE_Text Then");
        // A text of no height keeps it: there is nothing to scale from.
        m << QStringLiteral("If elem.getOrigin(origin) = MBE_Success Then")
          << QStringLiteral("If elem.charHeight > 0 Then")
          << QStringLiteral("sc = MbeSettings.textHeight/elem.charHeight")
          << QStringLiteral("stat = elem.Scale(sc,sc,sc,origin)") << QStringLiteral("End If")
          << QStringLiteral("End If");
        if (s.ET == u"TextL")
            m << QStringLiteral("End If");
    }
    // The new cell is placed before the old one is deleted, at the origin and active angle read
    // above. The old cell is then located by its file position, and the point pt0, far outside the
    // drawing, accepts the deletion.
    if (symbols && replace) {
        m << QStringLiteral("MbeSendCommand ") + vkBasicString(QStringLiteral("ar=") + *cellKeyin)
          << QStringLiteral("MbeSendDataPoint origin") << QStringLiteral("MbeSendCommand \"DELETE ELEMENT\"")
          << QStringLiteral("MbeLocateElement filePos") << QStringLiteral("MbeSendDataPoint pt0");
    } else {
        // nextComponent has left elem on a component, so the cell is read again from its position.
        // Otherwise the settings would go to that component and not, through changeAll, to the
        // whole cell.
        if (symbols)
            m << QStringLiteral("filePos = elem.fromFile (filePos)") << QStringLiteral("elem.changeAll = True");
        // V7 takes the line style name from the active settings; otherwise the target's own style
        // is converted to a name and written in as a string.
        m << QStringLiteral("elem.color = MbeSettings.color")
          << (v7 ? QStringLiteral("elem.style = MbeSettings.lineStyleName")
                 : QStringLiteral("elem.style = ") + vkBasicString(vkUstnLineStyleName(m_target.lineStyle)))
          << QStringLiteral("elem.weight = MbeSettings.weight") << QStringLiteral("elem.level = MbeSettings.level")
          << QStringLiteral("stat = elem.rewrite()");
    }
    // Closes the extra If opened for the cell name; the two End If lines after it close the
    // attribute and kind tests.
    if (symbols)
        m << QStringLiteral("End If");
    // Steps on by the element's size; the position fromFile returns feeds the loop test, and a
    // negative one ends the scan.
    m << QStringLiteral("End If") << QStringLiteral("End If")
      << QStringLiteral("filePos = elem.fromFile (filePos + elem.fileSize)") << QStringLiteral("Loop");
    // Undoes the angle left by the last replaced cell; runMacro records the same 0 on this side.
    if (replace)
        m << QStringLiteral("MbeSettings.angle=0") << QStringLiteral("MbeStartDefaultCommand");
    m << QStringLiteral("MbeWriteStatus \"Zakończono\"") << QStringLiteral("End Sub");
    return m;
}

ConversionResult UstnConversion::runMacro()
{
    // The angle first: it learns how the design file counts angles, which the macro's angle
    // line follows.
    if (replacing())
        vkSetActiveAngle(0);
    QString refused;
    const std::optional<QStringList> lines = MacroLines(&refused);
    // A refusal returns here, before any macro is loaded, so the drawing's elements are untouched.
    if (!lines)
        return ConversionResult::refused(refused);
    vkFrm->SetMacroLines(*lines);
    const int ran = vkFrm->RunMacro();
    // Done before the result is judged, so the stored angle is reset whatever RunMacro returned.
    if (replacing())
        vkActiveAngle = 0.0; // the macro left the CAD's angle at 0
    return ran > 0 ? ConversionResult{} : ConversionResult::failed(QStringLiteral("makro"));
}

ConversionResult UstnConversion::runTools()
{
    return RunUstnConversionTools(m_source, m_target);
}
