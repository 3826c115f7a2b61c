/*
 * Draws a text in the connected CAD and can tell beforehand why a text would be refused as a
 * key-in or command. MicroStation is served by automation or, without it, a key-in; the AutoCAD
 * and Icad kinds by automation and then by the TEXT command; the other programs by automation
 * alone. On the AutoCAD side one AcadText record travels from the making of the entity to its
 * finishing, where size, angle and justification are set. Height, width, underline and
 * justification come from the shared symbology cache, and the new element's handle is left in
 * vkPlacedHandle outside batch mode where it can be had.
 */
#include "cadbridge/primitives/texts.h"

#include "cadbridge/attach/cadversion.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/primitives/newelement.h"
#include "cadbridge/primitives/primitiveroutes.h"
#include "cadbridge/primitives/primitivetexts.h"
#include "cadbridge/primitives/textalignment.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/symbology/symbologycache.h"
#include "common/debuglog.h"
#include "common/mtextcontents.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>
#include <optional>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kPointDecimals = 6;
constexpr int kAngleDecimals = 8;
constexpr int kLeftBaseline = 25;
constexpr double kMaskMargin = 0.2;       // of the text height, around a masked text
constexpr int kMaskColor = 255;
// Has two roles: it marks a text of several lines and it is the Enter key on a command line.
const QChar kCr = u'\r';

// For steps the text can do without: the error is dropped and not logged. An error skips the rest
// of its own step, so settings that must not depend on each other need a call each.
void guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const AutomationError&) {
    }
}

QStringList textLines(const QString& text)
{
    QString t = text;
    // The pair goes first; otherwise "A\r\nB" would come out as three lines with an empty one in
    // the middle.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(kCr, u'\n');
    return t.split(u'\n');
}

// Turns the sense of the active angle: 90 becomes 270 degrees, about 4.712 radians, the same
// direction as the -90 sent on the command line.
double activeAngleRadians()
{
    return (360.0 - vkActiveAngle) * std::numbers::pi / 180.0;
}

// ---- MicroStation

// The active text style's background while a masked text is made, and back afterwards.
class UstnTextMask
{
public:
    // Each property is read before it is changed, in a step of its own. If the reading fails, the
    // property is not touched and its member keeps the default, by which the destructor knows
    // there is nothing to put back.
    UstnTextMask()
    {
        if (!vkTextMask)
            return;
        m_active = true;
        guarded([this] { m_style = vkAppIntf.get(QStringLiteral("ActiveSettings"))
                                      .get(QStringLiteral("TextStyle")); });
        guarded([this] {
            m_fill = m_style.get(QStringLiteral("BackgroundFill")).toBool();
            m_style.put(QStringLiteral("BackgroundFill"), true);
        });
        guarded([this] {
            m_fillColor = m_style.get(QStringLiteral("BackgroundFillColor")).toInt();
            m_style.put(QStringLiteral("BackgroundFillColor"), kMaskColor);
        });
        guarded([this] {
            m_borderColor = m_style.get(QStringLiteral("BackgroundBorderColor")).toInt();
            m_style.put(QStringLiteral("BackgroundBorderColor"), kMaskColor);
        });
        guarded([this] {
            m_borderWidth = m_style.get(QStringLiteral("BackgroundBorderWidth")).toDouble();
            m_style.put(QStringLiteral("BackgroundBorderWidth"), 0.0);
        });
        guarded([this] {
            // The margin follows the style's height: 2.5 gives 0.5 in both directions. Without a
            // readable height the margin stays as it was.
            const double h = m_style.get(QStringLiteral("Height")).toDouble();
            m_margin = m_style.get(QStringLiteral("BackgroundMargin"));
            m_style.put(QStringLiteral("BackgroundMargin"),
                        AutoValue::reals({kMaskMargin * h, kMaskMargin * h}));
        });
    }
    // Runs on every way out of the block, also after a failed draw. A property that already had
    // the mask's value is not written again.
    ~UstnTextMask()
    {
        if (!m_active)
            return;
        if (!m_fill)
            guarded([this] { m_style.put(QStringLiteral("BackgroundFill"), false); });
        if (m_fillColor != kMaskColor)
            guarded([this] { m_style.put(QStringLiteral("BackgroundFillColor"), m_fillColor); });
        if (m_borderColor != kMaskColor)
            guarded(
                [this] { m_style.put(QStringLiteral("BackgroundBorderColor"), m_borderColor); });
        if (m_borderWidth != 0.0)
            guarded(
                [this] { m_style.put(QStringLiteral("BackgroundBorderWidth"), m_borderWidth); });
        if (!m_margin.isEmpty())
            guarded([this] { m_style.put(QStringLiteral("BackgroundMargin"), m_margin); });
    }
    // A copy would put the style back a second time, perhaps in the middle of another's work.
    UstnTextMask(const UstnTextMask&) = delete;
    UstnTextMask& operator=(const UstnTextMask&) = delete;

private:
    bool m_active = false;
    AutoValue m_style;
    // This default and the three below equal what the mask sets, so a value never read counts as
    // needing no restoring.
    bool m_fill = true;
    int m_fillColor = kMaskColor;
    int m_borderColor = kMaskColor;
    double m_borderWidth = 0.0;
    // Empty until the old margin has been read; that is the destructor's sign to leave it alone.
    AutoValue m_margin;
};

// Only builds the element; the caller adds it to the model. The rotation is taken from
// MicroStation's active settings and not from vkActiveAngle.
AutoValue ustnTextElement(const QString& text, double x, double y, double z)
{
    const AutoValue origin = vkUstnPoint(x, y, z);
    const AutoValue rotation =
        vkAppIntf.call(QStringLiteral("RotationAboutZ"),
                       {vkAppIntf.get(QStringLiteral("ActiveSettings"))
                            .get(QStringLiteral("Angle"))});
    // A carriage return calls for a text node, which is given the lines one at a time; any other
    // text becomes a single text element.
    if (text.contains(kCr)) {
        const AutoValue node = vkAppIntf.call(QStringLiteral("CreateTextNodeElement"),
                                              {AutoValue(), origin, rotation});
        for (const QString& line : textLines(text))
            node.call(QStringLiteral("AddTextLine"), {line});
        return node;
    }
    const AutoValue element = vkAppIntf.call(QStringLiteral("CreateTextElement"),
                                             {AutoValue(), text, origin, rotation});
    if (vkCadVersion >= kUstnConnectVersion) {
        // The element may stand by another point of its own: it goes to the requested one.
        const platform::Point3 at = element.get(QStringLiteral("Origin")).toPoint();
        // The shift is taken in CAD axes: for x 100, y 200 and an element standing at (198, 100)
        // it is (2, 0).
        element.call(QStringLiteral("Move"), {AutoValue::point(y - at[0], x - at[1], z - at[2])});
    }
    return element;
}

int ustnText(const QString& text, double x, double y, double z)
{
    const CadOperation operation;
    // Must exist before anything is drawn, as it notes the newest element for the later
    // comparison.
    std::optional<NewElementWatch> watch; // batch mode asks for no handles
    if (!vkBatchMode)
        watch.emplace();
    int result = vkFailed;
    if (vkIsUstnAutomation()) {
        // Lives until the end of this block, so the text style is restored before the new element
        // is looked for.
        const UstnTextMask mask;
        result = vkTryAutomation("vkDrawText", [&] {
            const AutoValue element = ustnTextElement(text, x, y, z);
            vkUstnAddToModel(element);
            if (!vkBatchMode)
                guarded([&] { element.call(QStringLiteral("Redraw")); });
        });
    } else if (const std::optional<QString> t = vkKeyinArgument(text)) {
        // All in one chain: the tool, the text as its argument, the point, and null to leave the
        // tool. The text goes in only in the form returned by vkKeyinArgument.
        result = vkSendCommandEx(QStringLiteral("P,PTEXT;T,") + *t + QStringLiteral(";xy=") +
                                     vkPointText(NumberText::Fixed, kPointDecimals, x, y, z) +
                                     QStringLiteral(";null"),
                                 true);
    } else {
        DebugLog(QStringLiteral("Tekst nie mieści się w poleceniu MicroStation: ") + text);
    }
    // A success is checked against the drawing: when the watch says that nothing new came, the
    // result becomes a failure. In batch mode the result stands unchecked.
    if (result > 0 && watch) {
        const NewElementWatch::Outcome outcome = watch->outcome();
        vkPlacedHandle = outcome.handle;
        if (!outcome.made)
            result = vkFailed;
    }
    return result;
}

// ---- AutoCAD family

struct AcadText
{
    // Is not altered on the way, so the command route can still send every line after automation
    // has failed.
    QString text;          // as the caller gave it
    // Asks for an MTEXT first; if a single-line text has to do, it tells addText to join the
    // lines.
    bool multiLine = false;
    bool fix = false;      // made at 0,0,0 and moved to its point at the end
    // In CAD order, already swapped.
    AutoValue at;          // the insertion point
    AutoValue entity;
    // Decides whether justification is set by attachment point or by alignment.
    bool isMText = false;
};

// A single-line text with the active underline.
QString underlined(const QString& text)
{
    return vkSymbologyCache.Underline ? QStringLiteral("%%u") + text + QStringLiteral("%%u")
                                      : text;
}

// Edits the entity's data list through its handle. subst replaces only a group that exists, so it
// serves when the fill was accepted; otherwise the whole set of mask groups is appended. Group 41
// becomes 0 in both cases.
void maskByLisp(const AutoValue& mtext, bool backgroundFillSet)
{
    const QString handle = vkLispString(mtext.get(QStringLiteral("Handle")).toText());
    if (backgroundFillSet) {
        vkEvalLisp(QStringLiteral("(setq en (handent %1) eg (entget en) eg (subst (cons 45 1.07) "
                                  "(assoc 45 eg) eg) eg (subst (cons 41 0) (assoc 41 eg) eg)) "
                                  "(entmod eg)\r")
                       .arg(handle));
        return;
    }
    vkEvalLisp(QStringLiteral("(setq en (handent %1) eg (entget en) mask_list (list (cons 63 9) "
                              "(cons 90 3) (cons 421 13158600) (cons 45 1.07) (cons 441 0)) eg "
                              "(subst (cons 41 0) (assoc 41 eg) eg) eg (append eg mask_list)) "
                              "(entmod eg) (entupd en)\r")
                   .arg(handle));
}

int addMText(AcadText& t)
{
    return vkTryAutomation("vkDrawText", [&] {
        const AutoValue mtext =
            vkApp.get(QStringLiteral("ActiveDocument"))
                .get(QStringLiteral("ModelSpace"))
                .call(QStringLiteral("AddMText"),
                      {t.fix ? vkMakePoint(0, 0, 0) : t.at, vkSymbologyCache.TextHeight,
                       MTextContents(t.text, vkSymbologyCache.Underline)});
        // Recorded at once, so that later steps know which kind of entity they hold.
        t.entity = mtext;
        t.isMText = true;
        vkApplyActiveLayerStyle(mtext);
        if (vkCadKind == CadKind::Icad)
            guarded([&] { mtext.put(QStringLiteral("Height"), vkSymbologyCache.TextHeight); });
        // Lines break where the caller broke them, never at the box's edge.
        guarded([&] { mtext.put(QStringLiteral("Width"), 0.0); });
        if (vkTextMask) {
            bool fillSet = true;
            // Caught here and not by guarded, because the outcome decides which expression
            // maskByLisp sends.
            try {
                mtext.put(QStringLiteral("BackgroundFill"), true);
            } catch (const AutomationError&) {
                fillSet = false;
            }
            maskByLisp(mtext, fillSet);
        }
        t.multiLine = true;
    });
}

int addText(AcadText& t)
{
    return vkTryAutomation("vkDrawText", [&] {
        QString text = t.text;
        // A single-line text cannot break: "A\rB" is drawn as "A B". The caller's text in the
        // record stays whole.
        if (t.multiLine) {
            text = textLines(text).join(u' ');
            t.multiLine = false;
        }
        const AutoValue entity = vkApp.get(QStringLiteral("ActiveDocument"))
                                     .get(QStringLiteral("ModelSpace"))
                                     .call(QStringLiteral("AddText"),
                                           {underlined(text),
                                            t.fix ? vkMakePoint(0, 0, 0) : t.at,
                                            vkSymbologyCache.TextHeight});
        t.entity = entity;
        t.isMText = false;
        vkApplyActiveLayerStyle(entity);
        // The slant is copied from the active text style; a program without this property still
        // keeps its text.
        guarded([&] {
            entity.put(QStringLiteral("ObliqueAngle"),
                       vkDocument.get(QStringLiteral("ActiveTextStyle"))
                           .get(QStringLiteral("ObliqueAngle")));
        });
    });
}

// Size, rotation and justification of the text just made, then its handle.
void finishAcadText(const AcadText& t)
{
    // Every setting is optional by itself: a refused one leaves the text in place with the others
    // applied. The order matters, since justification changes which point of the text its position
    // refers to.
    const AutoValue& e = t.entity;
    const SymbologyCache& c = vkSymbologyCache;
    // The factor is width over height: width 2 with height 2.5 gives 0.8. An unset width, stored
    // as 0, leaves the factor alone.
    if (c.TextHeight > 0 && c.TextWidth > 0)
        guarded([&] { e.put(QStringLiteral("ScaleFactor"), c.TextWidth / c.TextHeight); });
    guarded([&] { e.put(QStringLiteral("Rotation"), activeAngleRadians()); });
    const AcadTextAlignment a = vkAcadTextAlignment(c.Justification);
    if (c.Justification != kLeftBaseline) {
        if (t.isMText) {
            guarded([&] { e.put(QStringLiteral("AttachmentPoint"), a.attachment); });
            // Set again after the attachment point, whose change can shift the insertion point.
            if (!t.fix)
                guarded([&] { e.put(QStringLiteral("InsertionPoint"), t.at); });
        } else {
            // One value where the program knows Alignment, otherwise the vertical and horizontal
            // pair for the same position.
            try {
                e.put(QStringLiteral("Alignment"), a.alignment);
            } catch (const AutomationError&) {
                guarded([&] {
                    e.put(QStringLiteral("VerticalAlignment"), a.vertical);
                    e.put(QStringLiteral("HorizontalAlignment"), a.horizontal);
                });
            }
            if (t.fix)
                guarded([&] { e.call(QStringLiteral("Update")); });
            else
                guarded([&] { e.put(QStringLiteral("TextAlignmentPoint"), t.at); });
        }
    }
    // The text was made and justified at the origin, so the vector from there to the insertion
    // point brings it to its place. This must stay behind the justification.
    if (t.fix)
        guarded([&] { e.call(QStringLiteral("Move"), {vkMakePoint(0, 0, 0), t.at}); });
    guarded([&] { e.call(QStringLiteral("Update")); });
    // Batch mode saves this call and leaves vkPlacedHandle empty.
    if (!vkBatchMode)
        guarded([&] { vkPlacedHandle = e.get(QStringLiteral("Handle")).toText(); });
}

int acadTextByAutomation(AcadText& t, double x, double y, double z)
{
    SymbologyCache& c = vkSymbologyCache;
    // Outside batch mode the height is read from the drawing for every text, as the user may have
    // changed it; a batch keeps a cached height above 0. The width is cleared with it, so that no
    // old ratio is applied to a new height.
    if (c.TextHeight <= 0 || !vkBatchMode) {
        guarded([&] {
            c.TextHeight =
                vkDocument.call(QStringLiteral("GetVariable"), {QStringLiteral("TEXTSIZE")})
                    .toDouble();
        });
        c.TextWidth = 0.0;
    }
    // Fails before any entity exists, so the command route can still draw the text once.
    try {
        t.at = vkAcadPoint(x, y, z);
    } catch (const AutomationError&) {
        return vkFailed;
    }
    t.fix = vkCadKind == CadKind::Icad &&
            (vkIcadPointObjects || vkCadName == QLatin1String("GstarCAD"));
    // Clears the shared setting itself, so later texts are drawn without a mask too.
    if (vkCadSubVersion == CadSubVersion::GstarCad2012)
        vkTextMask = false;
    int result = vkFailed;
    // A mask needs an MTEXT even for a single line. If the MTEXT fails, a plain text is tried
    // before automation is given up.
    if (t.multiLine || vkTextMask)
        result = addMText(t);
    if (result == vkFailed)
        result = addText(t);
    if (result == vkDone)
        finishAcadText(t);
    return result;
}

// The active style's fixed height, learnt once per batch: a fixed height other than the wanted
// one is set to 0, so that the command asks for the height and takes TEXTSIZE.
void settleStyleHeight()
{
    // A negative height means not yet learnt. Outside batch mode it is looked up for every text.
    if (vkTextStyleHeight >= 0 && vkBatchMode)
        return;
    if (vkUseOle) {
        try {
            const AutoValue style = vkDocument.get(QStringLiteral("ActiveTextStyle"));
            vkTextStyleHeight = style.get(QStringLiteral("Height")).toDouble();
            const double wanted = vkSymbologyCache.TextHeight;
            // A style fixed at 3.5 with 2.5 wanted is set to 0; one fixed at 2.5 stays, and the
            // command then has no height prompt.
            if (vkTextStyleHeight > 0 && wanted > 0 && vkTextStyleHeight != wanted) {
                guarded([&] { style.put(QStringLiteral("Height"), 0.0); });
                vkTextStyleHeight = 0.0;
            }
            return;
        } catch (const AutomationError&) {
        }
    }
    // Without automation the height cannot be read, so the style command sets it to 0 in any case
    // and accepts the offered value at the other prompts.
    vkEvalLisp(QStringLiteral("(command \".style\" \"\" \"\" \"0\" \"\" \"\" \"\" \"\" \"\")"));
    vkTextStyleHeight = 0.0;
}

int modelSpaceCount(int whenUnknown)
{
    try {
        return vkDocument.get(QStringLiteral("ModelSpace")).get(QStringLiteral("Count")).toInt();
    } catch (const AutomationError&) {
        return whenUnknown;
    }
}

// The lines TEXT is given, each the answer to a prompt: nothing in one may end or leave the
// command. An empty line would end TEXT, and whatever came after it would run as commands.
// `refusal` says why there are none.
QStringList commandLines(const QString& text, QString& refusal)
{
    QStringList lines = textLines(text);
    // "A\r\rB" is therefore drawn as two lines, without the gap.
    lines.removeAll(QString());
    if (lines.isEmpty())
        refusal = QStringLiteral("tekst nie ma żadnego znaku");
    for (QString& line : lines) {
        // Underlined before the check, so what is judged is exactly what would be sent.
        line = underlined(line);
        refusal = vkCommandLineRefusal(line);
        // One refused line refuses the whole text; nothing is drawn in part.
        if (!refusal.isEmpty())
            return {};
    }
    return lines;
}

// Sends the text as answers to the prompts of TEXT: justification, point, height if asked, angle,
// then the lines. With automation at hand the entity count shows whether a text really came.
int acadTextByCommand(const AcadText& t, double x, double y, double z)
{
    QString refusal;
    const QStringList lines = commandLines(t.text, refusal);
    if (lines.isEmpty()) {
        DebugLog(QStringLiteral("Tekst nie mieści się w wierszu poleceń (") + refusal +
                 QStringLiteral("): ") + t.text);
        return vkFailed;
    }
    // TEXT makes one single-line text of every line, one below the other; -TEXT takes one.
    const bool severalLines = lines.size() > 1;
    // Taken ahead of the command; a failed count becomes 0, so that it does not by itself make a
    // successful draw look refused.
    const int before = vkUseOle ? modelSpaceCount(0) : 0;
    settleStyleHeight();
    const AcadTextAlignment a = vkAcadTextAlignment(vkSymbologyCache.Justification);
    // For "Abc" with code 6, X 100, Y 200, style height 0 and angle 90 the answers are "_-TEXT
    // _J", "_TC", "200.000000,100.000000,0.000000", an empty one, "-90.00000000" and "Abc".
    QString command = severalLines ? QStringLiteral("_TEXT") : QStringLiteral("_-TEXT");
    if (a.word != QLatin1String("L"))
        command += QStringLiteral(" _J\r_") + a.word;
    command += kCr + vkPointText(NumberText::Fixed, kPointDecimals, x, y, z) + kCr;
    // Only a style of height 0 prompts for the height, and the empty answer accepts TEXTSIZE. Sent
    // to a style of fixed height, it would answer the angle prompt and shift all that follows.
    if (vkTextStyleHeight == 0.0)
        command += kCr;
    command += vkNumberText(NumberText::Fixed, kAngleDecimals, -vkActiveAngle) + kCr +
               lines.join(kCr) + kCr;
    // TEXT goes on asking for lines until it gets an empty one; -TEXT ends by itself after its
    // line.
    if (severalLines)
        command += kCr;
    int result = vkSendCommand(command);
    if (result == vkDone && vkUseOle) {
        // With 12 entities before, 12 after means that no text came, and 13 lets the handle be
        // fetched. A count of -1 is unknown, and the result of sending stands.
        const int after = modelSpaceCount(-1);
        if (after >= 0 && after <= before)
            return vkFailed; // the CAD made no text
        if (after > before && vkPlacedHandle.isEmpty())
            vkPlacedHandle = vkGetNewestElementHandle();
    }
    return result;
}

int acadText(const QString& text, double x, double y, double z)
{
    const CadOperation operation;
    AcadText t;
    t.text = text;
    t.multiLine = text.contains(kCr);
    // Automation that fails falls through to the command, which starts again from the caller's
    // text.
    if (vkIsAcadAutomation() && acadTextByAutomation(t, x, y, z) == vkDone)
        return vkDone;
    return acadTextByCommand(t, x, y, z);
}

// ---- others

int otherText(const QString& text, double x, double y, double z)
{
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::DesignCad:
        vkTryAutomation("vkDrawText", [&] {
            vkDocument.put(QStringLiteral("SilentMode"), true);
            const AutoValue command = vkDocument.get(QStringLiteral("Text"));
            const AutoValue points = command.get(QStringLiteral("CmdPoints"));
            // The old object model takes two coordinates, and z is then left out.
            if (vkDcadOldObjectModel)
                points.call(QStringLiteral("SetCommandPoint"), {y, x});
            else
                points.call(QStringLiteral("SetCommandPoint"), {y, x, z});
            command.put(QStringLiteral("Text"), text);
            command.call(QStringLiteral("Draw"));
            vkDocument.put(QStringLiteral("SilentMode"), false);
        });
        return vkFailed;
    case CadKind::CorelDraw:
        vkTryAutomation("vkDrawText", [&] {
            vkDocument.get(QStringLiteral("ActiveLayer"))
                .call(QStringLiteral("CreateArtisticText"), {y, x, text});
            guarded([&] {
                vkDocument.get(QStringLiteral("ActiveShape"))
                    .put(QStringLiteral("Selected"), false);
            });
        });
        return vkFailed;
    case CadKind::TurboCad:
        vkTryAutomation("vkDrawText", [&] {
            // A cached height of 0 stands for none, and the drawing's own property supplies it.
            const double height =
                vkSymbologyCache.TextHeight != 0.0
                    ? vkSymbologyCache.TextHeight
                    : vkDocument.get(QStringLiteral("Properties"))
                          .call(QStringLiteral("Item"), {283})
                          .get(QStringLiteral("Value"))
                          .toDouble();
            vkDocument.get(QStringLiteral("Graphics"))
                .call(QStringLiteral("AddText"),
                      {text, y, x, z, height, vkActiveAngle, AutoValue(), AutoValue(), 0});
        });
        return vkFailed;
    default: return vkNotSupported;
    }
}

} // namespace

// Sends nothing to the CAD; an empty answer means no objection. With automation the text does not
// have to fit a command line and is not examined.
QString vkDrawTextRefusal(const QString& text)
{
    if (vkIsMicroStation())
        return vkIsUstnAutomation() ? QString() : vkKeyinRefusal(text);
    if (vkIsAcadOrIcad() && !vkIsAcadAutomation()) {
        QString refusal;
        // The lines are dropped, only the reason is wanted. This is the check acadTextByCommand
        // makes, so both agree on what is refused.
        commandLines(text, refusal);
        return refusal.isEmpty() ? vkCodePageRefusal(text) : refusal; // over DDE
    }
    return QString();
}

int vkDrawText(const QString& text, double x, double y, double z)
{
    // Cleared first, so that after a failed draw the handle of an earlier text is not taken for
    // this one's.
    vkPlacedHandle.clear();
    vkEnsureInitialized();
    if (vkIsMicroStation())
        return ustnText(text, x, y, z);
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        return acadText(text, x, y, z);
    return otherText(text, x, y, z);
}
