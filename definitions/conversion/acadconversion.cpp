/*
 * Turns a source description and a target into AutoLISP texts and has the CAD evaluate them one
 * after another. The texts work together through the LISP variable ss: the selection text fills
 * it, the height and block texts walk it, and the final text applies the properties and clears it,
 * so this order must be kept. A second reference to the set, taken just before the final text,
 * lets Run count the elements that did not take the change. A text that fails is noted and the
 * later ones still run.
 */
#include "definitions/conversion/acadconversion.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/blockdefinitions.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "common/paths.h"
#include "definitions/conversion/sourcedescription.h"
#include "platform/codepage.h"

#include <QFile>
#include <QFileInfo>

#include <numbers>

namespace {

constexpr QChar CR = u'\r';
// Text heights and width factors written with six decimals match within this band.
constexpr double kSizeBand = 0.00001;

// A name as ssget compares it: the name itself, never a pattern.
QString patternOf(const QString& name)
{
    return vkLispString(vkWildcardLiteral(name));
}

// One dotted pair of an ssget filter, such as (62 . 3). The value goes in as it stands, so a
// string must already carry its LISP quotes, as patternOf gives them.
QString pair(int code, const QString& value)
{
    return QStringLiteral("(%1 . %2)").arg(code).arg(value);
}

// A size between its bounds, as the text's own number may differ in its last digits.
QString band(int code, const QString& value)
{
    // ssget applies a -4 operator to the group right after it, so each bound needs its own
    // operator in front. A height of 2.5 is matched from 2.49999 to 2.50001.
    const double v = StrToFloatDot(value);
    return pair(-4, QStringLiteral("\">=\"")) + pair(code, FloatToStrDec(6, v - kSizeBand)) +
           pair(-4, QStringLiteral("\"<=\"")) + pair(code, FloatToStrDec(6, v + kSizeBand));
}

QString joinLines(const QStringList& lines)
{
    return lines.join(CR) + CR;
}

class ScriptFile
{
public:
    explicit ScriptFile(const QString& fileName)
        : m_file(fileName)
    {
        // With an empty name the file stays closed and append does nothing, so Run need not ask
        // whether a script was wanted.
        if (!fileName.isEmpty())
            m_file.open(QIODevice::Append); // created when missing; a failure writes nothing
    }
    void append(const QString& text)
    {
        if (m_file.isOpen()) {
            m_file.write(platform::toCp1250(text));
            m_file.flush();
        }
    }

private:
    QFile m_file;
};

} // namespace

AcadConversion::AcadConversion(const SourceDescription& source, const ConversionTarget& target)
    : m_source(source)
    , m_target(target)
{
}

// Conditions shared by all element types. An empty key adds no pair and so restricts nothing; the
// pairs that are added must all match.
QString AcadConversion::filter() const
{
    const SourceDescription& s = m_source;
    QString f;
    if (!s.LA.isEmpty())
        f += pair(8, patternOf(s.LA));
    if (!s.WT.isEmpty())
        f += pair(370, s.WT);
    if (!s.CO.isEmpty())
        f += pair(62, s.CO == u"-1" ? QStringLiteral("256") : s.CO);
    if (!s.LS.isEmpty()) {
        // The comma separates alternatives in an ssget pattern, so either name of the by-layer
        // line type matches. This string must not go through patternOf, which would take the comma
        // literally.
        f += pair(6, s.LS == u"-1" || s.LS.toUpper() == u"BYLAYER"
                         ? QStringLiteral("\"ByLayer,JakWarstwa\"")
                         : patternOf(s.LS));
    }
    if (!s.SN.isEmpty())
        f += pair(2, patternOf(s.SN));
    return f;
}

// Kept apart from filter() because groups 40, 41 and 7 describe texts: SelectionText leaves these
// conditions out for lines and curves.
QString AcadConversion::textFilter() const
{
    QString t;
    if (!m_source.TH.isEmpty())
        t += band(40, m_source.TH);
    if (!m_source.TP.isEmpty())
        t += band(41, m_source.TP);
    if (!m_source.FT.isEmpty())
        t += pair(7, patternOf(m_source.FT));
    return t;
}

QString AcadConversion::effectiveKind() const
{
    if (m_source.ET == u"TextL")
        return QStringLiteral("Text");
    if (m_source.ET == u"Symbol")
        return QStringLiteral("BlockReference");
    return m_source.ET;
}

// ET chooses the shape of the filter list, in which the opening and closing -4 operators must stay
// paired. "_X" searches the whole drawing without asking for a pick. When nothing matches, ssget
// returns nil, which is why the later texts test ss before they walk it.
QString AcadConversion::SelectionText() const
{
    const QString& et = m_source.ET;
    const QString F = filter();
    const QString T = textFilter();
    const QString texts = QStringLiteral("(-4 . \"<OR\")(0 . \"TEXT\")(0 . \"MTEXT\")(-4 . \"OR>\")");
    const QString lines = QStringLiteral("(0 . \"LINE\")(0 . \"POLYLINE\")(0 . \"LWPOLYLINE\")");
    const QString head = QStringLiteral("(setq ss (ssget \"_X\" '(");
    const QString tail = QStringLiteral(")))");
    QString list;
    if (et == u"Text") {
        list = QStringLiteral("(-4 . \"<AND\")") + texts + F + T + QStringLiteral("(-4 . \"AND>\")");
    } else if (et == u"TextL") {
        // Two AND groups under one OR: the text conditions stand only in the first, since lines
        // have no text height or style and would be dropped by them.
        list = QStringLiteral("(-4 . \"<OR\")(-4 . \"<AND\")") + texts + F + T +
               QStringLiteral("(-4 . \"AND>\")(-4 . \"<AND\")(-4 . \"<OR\")") + lines +
               QStringLiteral("(-4 . \"OR>\")") + F + QStringLiteral("(-4 . \"AND>\")(-4 . \"OR>\")");
    } else if (et == u"Symbol") {
        list = QStringLiteral("(-4 . \"<AND\")(0 . \"INSERT\")") + F + T + QStringLiteral("(-4 . \"AND>\")");
    } else if (et == u"Circle" || et == u"Ellipse" || et == u"Arc" || et == u"Spline") {
        list = QStringLiteral("(-4 . \"<AND\")(0 . \"") + et.toUpper() + QStringLiteral("\")") + F +
               QStringLiteral("(-4 . \"AND>\")");
    } else if (et == u"Linear" || et == u"Line") {
        QString kinds = lines + QStringLiteral("(0 . \"MLINE\")(0 . \"3DPOLY\")");
        if (et == u"Linear")
            kinds += QStringLiteral("(0 . \"CIRCLE\")(0 . \"ELLIPSE\")(0 . \"ARC\")(0 . \"SPLINE\")");
        list = QStringLiteral("(-4 . \"<AND\")(-4 . \"<OR\")") + kinds + QStringLiteral("(-4 . \"OR>\")") +
               F + QStringLiteral("(-4 . \"AND>\")");
    } else {
        // A type word of the CAD matches its class marker ("Hatch" is AcDbHatch).
        const QString K = et.isEmpty() ? QString() : pair(100, vkLispString(u'*' + vkWildcardLiteral(et)));
        // The star is put in front after the word was made literal, so it alone works as a
        // wildcard. An empty ET gives no type condition, and the other conditions then select
        // elements of any type.
        list = K + F + T;
    }
    return head + list + tail + CR;
}

QString AcadConversion::heightText() const
{
    return FloatToStrDec(6, m_target.textHeight);
}

QString AcadConversion::TextHeightText() const
{
    // No height to give (a zero height is no text), or no texts to give it to.
    if (effectiveKind() != u"Text" || !(m_target.textHeight > 0.0))
        return QString();
    // Only texts: a polyline's group 40 is its width.
    return joinLines({QStringLiteral("(if ss (progn (setq i 0)"),
                      QStringLiteral("(repeat (sslength ss)"),
                      QStringLiteral("(setq ent_list (entget (ssname ss i)))"),
                      QStringLiteral("(if (member (cdr (assoc 0 ent_list)) '(\"TEXT\" \"MTEXT\")) (progn"),
                      QStringLiteral("(setq old_hite (assoc 40 ent_list))"),
                      QStringLiteral("(setq new_pair1 (cons (car old_hite) ") + heightText() + u')' + u')',
                      QStringLiteral("(setq new_list1 (subst new_pair1 old_hite ent_list))"),
                      QStringLiteral("(entmod new_list1)))"),
                      QStringLiteral("(setq i (1+ i)))))")});
}

// Finds the block's name and, when the drawing lacks it, loads its definition, so a call can
// change the drawing although the method is const. Run calls it before BlockText because an insert
// can be pointed only at a block the drawing has.
QString AcadConversion::presentBlock() const
{
    if (effectiveKind() != u"BlockReference" || m_target.symbolName.isEmpty())
        return QString();
    const QString block = FileNameNoExt(vkBlockFolder + m_target.symbolName);
    // Without OLE the name is returned with no check that the block exists.
    if (!vkUseOle || vkBlockExists(block))
        return block;
    QString file = vkBlockFolder + m_target.symbolName + QStringLiteral(".dwg");
    if (!QFileInfo::exists(file))
        file = vkBlockFolder + m_target.symbolName + QStringLiteral(".dxf");
    if (QFileInfo::exists(file)) {
        vkLoadBlockDefinition(file, false);
        return block;
    }
    return QString(); // the inserts keep their block
}

QString AcadConversion::BlockText(const QString& block) const
{
    const QString B = vkLispString(block);
    const QString Z = FloatToStrDec(6, m_target.symbolScale);
    // subst replaces the pair that is there; cons then puts the same pair in front, which serves
    // an entity list that had no such group. setq works from left to right, so the cons sees the
    // list already replaced.
    auto redirect = [](int code, const QString& value) {
        const QString p = QStringLiteral("(cons %1 %2)").arg(code).arg(value);
        return QStringLiteral("(setq eg (subst %1 (assoc %2 eg) eg) eg (cons %1 eg))").arg(p).arg(code);
    };
    return joinLines({QStringLiteral("(if ss (progn (setq i 0)"), QStringLiteral("(repeat (sslength ss)"),
                      QStringLiteral("(setq en (ssname ss i))"), QStringLiteral("(setq eg (entget en))"),
                      redirect(2, B), redirect(41, Z), redirect(42, Z), QStringLiteral("(entmod eg)"),
                      QStringLiteral("(entupd en)"), QStringLiteral("(setq i (1+ i)))))")});
}

// Up to three parts in a fixed order: the rotation of inserts, the property change, and the height
// of attributes. The first two use the selection made earlier; the third makes its own in ss, and
// so has to come after them.
QString AcadConversion::FinalText() const
{
    QString text;
    const bool blocks = effectiveKind() == u"BlockReference";
    if (blocks && m_source.rotation != 0.0) {
        // The source rotation is taken off by adding the rest of a full turn. For a source at pi/2
        // this is about 4.712389, and an insert standing at pi/2 ends at 2 pi, which is no
        // rotation.
        const QString R = RoundFloatToStr(6, 2 * std::numbers::pi - m_source.rotation);
        // The index starts at -1, so the first (1+ i) gives element 0; ssname returns nil past the
        // last element and ends the loop.
        text += joinLines({QStringLiteral("(vl-load-com)"), QStringLiteral("(if ss ("),
                           QStringLiteral("(lambda ( i / e o )"),
                           QStringLiteral("(while (setq e (ssname ss (setq i (1+ i))))"),
                           QStringLiteral("(vla-put-rotation (setq o (vlax-ename->vla-object e))"),
                           QStringLiteral("(+ (vla-get-rotation o) ") + R + u')',
                           QStringLiteral(")))"), QStringLiteral("-1))")});
    }
    QString lineType = m_target.lineStyle == u"0" ? QStringLiteral("CONTINUOUS") : m_target.lineStyle;
    lineType.replace(u'/', u' ');
    // The first empty string ends the selection prompt and "_P" asks for properties. Option words
    // and values must then alternate until the last empty string closes the command.
    text += QStringLiteral("(if ss (command \"_.change\" ss \"\" \"_P\" \"_LA\" ") +
            vkLispString(m_target.layerName) + QStringLiteral(" \"_LT\" ") + vkLispString(lineType);
    text += m_target.color != -1 ? QStringLiteral(" \"_C\" ") + QString::number(m_target.color)
                                 : QStringLiteral(" \"_C\" \"_BYLAYER\"");
    // The weight goes out in one of two units: a converted value of 25 is sent as 25 here and as
    // 0.25 in the next branch. Here -1 is converted as well, with no by-layer word.
    if (hundredthsOfWeight())
        text += QStringLiteral(" \"_LW\" ") + QString::number(vkLineWeightFromUstnWeight(m_target.weight));
    else if (m_target.weight != -1)
        text += QStringLiteral(" \"_LW\" ") +
                FloatToStrDec(2, vkLineWeightFromUstnWeight(m_target.weight) / 100.0);
    else
        text += QStringLiteral(" \"_LW\" \"_BYLAYER\"");
    text += QStringLiteral(" \"\"))") + CR + QStringLiteral("(setq ss nil)") + CR;
    // The walk goes from an insert through the entities after it and stops at SEQEND, at the next
    // INSERT or at the end of the drawing. For INSERT, ATTRIB, ATTRIB, SEQEND it visits the two
    // attributes.
    if (effectiveKind() == u"Text" && m_target.textHeight > 0.0) {
        // Attributes of inserts on the source layer take the text height too.
        text += joinLines(
            {QStringLiteral("(setq ss (ssget \"_X\" '((0 . \"INSERT\"))))"), QStringLiteral("(if ss"),
             QStringLiteral("(progn"), QStringLiteral("(setq slen (sslength ss))"),
             QStringLiteral("(setq ix 0)"), QStringLiteral("(while (< ix slen)"),
             QStringLiteral("(setq blk_ent (ssname ss ix))"), QStringLiteral("(setq ix (1+ ix))"),
             // The drawing's last insert has nothing after it: entget of nil would end the text.
             QStringLiteral("(setq enn (entnext blk_ent))"), QStringLiteral("(if enn (setq edd (entget enn)))"),
             QStringLiteral("(while (AND enn (/= (cdr (assoc 0 edd)) \"SEQEND\")"),
             QStringLiteral("(/= (cdr (assoc 0 edd)) \"INSERT\") )"),
             QStringLiteral("(if (AND (= (cdr (assoc 0 edd)) \"ATTRIB\")"),
             QStringLiteral("(= (cdr (assoc 8 edd)) ") + vkLispString(m_source.LA) + QStringLiteral("))"),
             QStringLiteral("(progn"),
             QStringLiteral("(setq edd (subst (cons 40 ") + heightText() + QStringLiteral(") (assoc 40 edd) edd))"),
             QStringLiteral("(entmod edd)"), QStringLiteral("(entupd enn)"), QStringLiteral("))"),
             QStringLiteral("(if (setq enn (entnext enn)) (setq edd (entget enn)))"), QStringLiteral(")))"),
             QStringLiteral("(setq ss nil)"), QStringLiteral(")"), QStringLiteral("(princ)")});
    }
    return text;
}

// Builds one expression that walks the set, adds one to vkconv_n for an element that fails any of
// the four tests, and returns the total. The selection must not be nil, since sslength fails on
// it; Run wraps the expression in a test for that.
QString AcadConversion::UnchangedCountExpression(const QString& selection) const
{
    const QString e = QStringLiteral("vkconv_e");
    const auto group = [&e](int code) { return QStringLiteral("(cdr (assoc %1 %2))").arg(code).arg(e); };
    // An entity list may leave out the group when the property is by layer, so a missing group
    // matches just as the by-layer number does.
    const auto byLayer = [&](int code, const QString& value) {
        return QStringLiteral("(or (null (assoc %1 %2)) (= %3 %4))").arg(code).arg(e, group(code), value);
    };
    // The name needs the same replacements as in FinalText, or a style sent as CONTINUOUS would be
    // compared with "0" and its elements counted as unchanged.
    QString lineType = m_target.lineStyle == u"0" ? QStringLiteral("CONTINUOUS") : m_target.lineStyle;
    lineType.replace(u'/', u' ');
    const QString layer = QStringLiteral("(= (strcase %1) (strcase %2))").arg(group(8), vkLispString(m_target.layerName));
    const QString type = QStringLiteral("(= (strcase (if (assoc 6 %1) %2 \"BYLAYER\")) (strcase %3))")
                             .arg(e, group(6), vkLispString(lineType));
    const QString color = m_target.color == -1 || m_target.color == 256
                              ? byLayer(62, QStringLiteral("256"))
                              : QStringLiteral("(= %1 %2)").arg(group(62)).arg(m_target.color);
    // Group 370 holds hundredths of a millimetre whichever unit the command took, so the converted
    // value is compared as it is. -1 skips the conversion exactly where FinalText sends the
    // by-layer word.
    const int weight = m_target.weight == -1 && !hundredthsOfWeight() ? -1 : vkLineWeightFromUstnWeight(m_target.weight);
    const QString lineWeight =
        weight == -1 ? byLayer(370, QStringLiteral("-1")) : QStringLiteral("(= %1 %2)").arg(group(370)).arg(weight);
    // One arg call with all the values fills the places in a single pass, so a percent sign in a
    // layer name is not read as another place.
    return QStringLiteral("(progn (setq vkconv_n 0 vkconv_i 0) (repeat (sslength %1) "
                          "(setq %2 (entget (ssname %1 vkconv_i)) vkconv_i (1+ vkconv_i)) "
                          "(if (not (and %3 %4 %5 %6)) (setq vkconv_n (1+ vkconv_n)))) vkconv_n)")
        .arg(selection, e, layer, type, color, lineWeight);
}

bool AcadConversion::hundredthsOfWeight()
{
    return (vkCadName == u"IntelliCAD" || vkCadName == u"progeCAD") && !vkIcadSendCommand &&
           vkCadSubVersion != CadSubVersion::ProgeCad2017;
}

ConversionResult AcadConversion::Run(const QString& scriptFile)
{
    ScriptFile script(scriptFile);
    QStringList failed;
    // An empty text means the step does not apply: it is neither sent nor written. A text the CAD
    // refuses is noted by its step name and still goes to the script file.
    auto send = [&](const QString& what, const QString& text) {
        if (text.isEmpty())
            return;
        if (vkEvalLisp(text) != 1)
            failed << what;
        script.append(text);
    };
    send(QStringLiteral("wybór elementów"), SelectionText());
    send(QStringLiteral("wysokość tekstów"), TextHeightText());
    const QString block = presentBlock();
    if (!block.isEmpty())
        send(QStringLiteral("zamiana bloków"), BlockText(block));
    // The change command takes what it refuses without an error of the LISP: what it did is
    // read back from the elements it was given.
    const QString kept = QStringLiteral("vkconv_ss");
    // This must come before the final text, which sets ss to nil. If the CAD does not take the
    // assignment, the count is skipped.
    const bool checked = vkEvalLisp(QStringLiteral("(setq %1 ss)\r").arg(kept)) == 1;
    send(QStringLiteral("zmiana cech"), FinalText());
    if (checked) {
        const std::optional<QString> unchanged =
            vkLispValue(QStringLiteral("(if %1 %2 0)").arg(kept, UnchangedCountExpression(kept)));
        // Dropping the reference lets the CAD release the selection set, of which it can hold only
        // a limited number.
        vkEvalLisp(QStringLiteral("(setq %1 nil)\r").arg(kept));
        // A missing answer, or one that is not a whole number, gives 0 and is not reported as a
        // failure.
        const int count = unchanged ? unchanged->trimmed().toInt() : 0;
        if (count > 0)
            failed << QStringLiteral("zmiana cech (bez zmian: %1 el.)").arg(count);
    }
    if (!failed.isEmpty())
        return ConversionResult::failed(failed.join(QStringLiteral(", ")));
    return {};
}
