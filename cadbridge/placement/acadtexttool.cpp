/*
 * Places a text in an AutoCAD-family drawing by letting the user insert it as a temporary block.
 * placeAcadText cancels what is running and either starts the CAD's own TEXT command or goes to
 * textTool, which gets the text and hands a TextTool to runTextTool. That builds the block by
 * automation or, failing that, on the command line, repeats insertText as long as copies are
 * wanted and placed, and then removes the block. Without automation a VBA macro can do the placing
 * instead, or an abort program reports the click. Text height, width, underline and justification
 * come from the shared vkSymbologyCache.
 */
#include "cadbridge/placement/textplacementsteps.h"
#include "cadbridge/primitives/textalignment.h"

#include "cadbridge/attach/anglebase.h"
#include "cadbridge/attach/cadwindow.h"
#include "cadbridge/commands/answerlines.h"
#include "cadbridge/commands/cancelhelper.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/entities/automationpoints.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/entities/explodelast.h"
#include "cadbridge/input/pointinput.h"
#include "cadbridge/placement/entitysettings.h"
#include "cadbridge/placement/lastelement.h"
#include "cadbridge/placement/placementcatch.h"
#include "cadbridge/placement/textplacement.h"
#include "cadbridge/state/automationsteps.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/placementstate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/activeangle.h"
#include "cadbridge/symbology/symbologycache.h"
#include "common/answerfile.h"
#include "common/debuglog.h"
#include "common/files.h"
#include "common/inputquery.h"
#include "common/language.h"
#include "common/mtextcontents.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "common/waitforfile.h"
#include "platform/automationerror.h"

#include <QFile>
#include <QRandomGenerator>

using platform::AutomationError;
using platform::AutoValue;

namespace {

constexpr int kIcadSettleMs = 600;
constexpr int kGstarSettleMs = 300;
constexpr int kHelperStartMs = 500;
constexpr int kClickSeconds = 15;
constexpr int kVbaSeconds = 10;
constexpr int kShowAfterQuietPhase = 1;
constexpr int kClicked = 513; // what the abort program writes for a click in the CAD
// Stands for an ANGBASE that could not be read, in which case it is not written back.
constexpr double kAngleBaseUnread = 1.0e20;
constexpr double kDefaultTextHeight = 1.5;

// A random number below 100000000 follows the prefix, as in temptxt4217, to keep clear of block
// names already in the drawing.
QString temporaryBlockName()
{
    return QStringLiteral("temptxt") +
           QString::number(QRandomGenerator::global()->bounded(100000000));
}

// The names are fixed, so a file from an earlier run can still be there; the end file is deleted
// before each wait for it.
QString tempFile(const char* name)
{
    return GetTempDir() + QLatin1String(name);
}

// What one run of the text tool works with.
struct TextTool
{
    QString text;    // T
    QString written; // TT: with the underline codes of a single-line text
    int mode = TextMode::Plain;
    bool multi = false;
    AcadTextAlignment alignment;
    double height = 0; // h
    double width = 0;  // w
    // Width divided by height; 0 leaves the text's own scale factor alone.
    double scaleFactor = 0;
    QString blockName;
};

// The length of the masked text's background.
double backgroundLength(const TextTool& t)
{
    // An estimate from the number of characters: 10 characters of width 2 give 10 * 2 * 0.9 = 18.
    return t.text.size() * t.width * 0.9;
}

void applyStyle(const AutoValue& entity)
{
    vkApplyActiveLayerStyle(entity);
}

void setObliqueAngle(const AutoValue& text)
{
    // A text without the style's slant is still usable, so a failure here does not stop the block
    // from being built.
    vkIgnoringAutomationErrors([&] {
        text.put(
            QStringLiteral("ObliqueAngle"),
            vkDocument.get(QStringLiteral("ActiveTextStyle")).get(QStringLiteral("ObliqueAngle")));
    });
}

AutoValue addText(const AutoValue& block, const TextTool& t)
{
    const AutoValue text = block.call(
        QStringLiteral("AddText"), {t.written, vkMakePoint(0, 0, 0), vkSymbologyCache.TextHeight});
    applyStyle(text);
    setObliqueAngle(text);
    return text;
}

// The mask of a multiline text: its background fill, by automation and AutoLISP.
void maskMultilineText(const AutoValue& mtext)
{
    // The handle links the two sides: automation holds the object, and handent finds the same
    // entity in LISP.
    const QString handle = vkLispString(mtext.get(QStringLiteral("Handle")).toText());
    bool masked = false;
    try {
        mtext.put(QStringLiteral("BackgroundFill"), true);
        // With the fill switched on, groups 45 and 41 are replaced in the entity's list. subst
        // changes a group that is already there and adds none.
        masked =
            vkEvalLisp(QStringLiteral("(setq en (handent %1) eg (entget en) eg (subst (cons 45 "
                                      "1.07) (assoc 45 eg) eg) eg (subst (cons 41 0) (assoc 41 "
                                      "eg) eg)) (entmod eg)\r")
                           .arg(handle)) == vkDone;
    } catch (const AutomationError&) {
    }
    // Where automation could not switch the fill on, the groups of the mask are appended to the
    // entity's list instead.
    if (!masked)
        vkEvalLisp(
            QStringLiteral("(setq en (handent %1) eg (entget en) mask_list (list (cons 63 9) "
                           "(cons 90 3) (cons 421 13158600) (cons 45 1.07) (cons 441 0)) eg "
                           "(subst (cons 41 0) (assoc 41 eg) eg) eg (append eg mask_list)) "
                           "(entmod eg) (entupd en)\r")
                .arg(handle));
}

// Tries the name as a plain and as a wide text and stops at the first that works. It throws when
// none did, which lets removeTemporaryBlock go on to the purge command.
void deleteBlockByAutomation(const QString& name)
{
    for (const AutoValue& key : {AutoValue(name), AutoValue::wideText(name), AutoValue(name)}) {
        try {
            vkDocument.get(QStringLiteral("Blocks")).item(key).call(QStringLiteral("Delete"));
            return;
        } catch (const AutomationError&) {
        }
    }
    throw AutomationError(AutomationError::Kind::Failed, name);
}

// The temporary block through automation; false when it could not be built (nothing left).
bool buildBlockByAutomation(TextTool& t)
{
    AutoValue block;
    // Some automation servers may take the name in one text form and not the other; the first
    // block obtained is used.
    for (const AutoValue& name : {AutoValue(t.blockName), AutoValue::wideText(t.blockName)}) {
        try {
            block = vkDocument.get(QStringLiteral("Blocks"))
                        .call(QStringLiteral("Add"), {vkMakePoint(0, 0, 0), name});
            break;
        } catch (const AutomationError&) {
        }
    }
    if (block.isEmpty())
        return false;
    try {
        AutoValue text;
        AutoValue background;
        if (t.mode == TextMode::On) {
            try {
                text = block.call(QStringLiteral("AddMText"),
                                  {vkMakePoint(0, 0, 0), 0,
                                   MTextContents(t.text, vkSymbologyCache.Underline)});
                applyStyle(text);
                if (vkCadKind == CadKind::Icad)
                    vkIgnoringAutomationErrors(
                        [&] { text.put(QStringLiteral("Height"), vkSymbologyCache.TextHeight); });
                // A left-baseline text sits on its bottom-left corner.
                text.put(QStringLiteral("AttachmentPoint"),
                         t.alignment.setsAlignment ? t.alignment.attachment : 7);
                maskMultilineText(text);
                // Set after the attachment point, so that the chosen corner of the text lies on
                // the block's origin, which is the point the user places.
                text.put(QStringLiteral("InsertionPoint"), vkMakePoint(0, 0, 0));
            } catch (const AutomationError&) {
                // A filled background under a plain text instead.
                const double l = backgroundLength(t);
                const double h = t.height;
                // A solid takes its corners in zigzag order, the third opposite the first; going
                // round the rectangle would give a bow tie.
                background = block.call(QStringLiteral("AddSolid"),
                                        {vkMakePoint(0, 0, 0), vkMakePoint(l, 0, 0),
                                         vkMakePoint(0, h, 0), vkMakePoint(l, h, 0)});
                applyStyle(background);
                vkSetEntityColor(background, 255);
                background.call(QStringLiteral("Update"));
                text = addText(block, t);
            }
        } else {
            text = addText(block, t);
        }
        if (t.scaleFactor > 0)
            text.put(QStringLiteral("ScaleFactor"), t.scaleFactor);
        try {
            text.put(QStringLiteral("Alignment"), t.alignment.alignment);
        } catch (const AutomationError&) {
            // For objects that refuse the combined Alignment, the two separate properties are
            // tried. If these fail too, the text stays as it is and the block is still used.
            vkIgnoringAutomationErrors([&] {
                text.put(QStringLiteral("VerticalAlignment"), t.alignment.vertical);
                text.put(QStringLiteral("HorizontalAlignment"), t.alignment.horizontal);
                text.call(QStringLiteral("Update"));
            });
        }
        if (!background.isEmpty())
            vkIgnoringAutomationErrors([&] {
                // The background was drawn with its lower left corner on the origin, but an
                // aligned text extends from there in other directions. With the alignment point at
                // (0, 0) and the insertion point at (-9, 0), the background moves 9 to the left
                // and lies under the text again.
                background.call(QStringLiteral("Move"),
                                {text.get(QStringLiteral("TextAlignmentPoint")),
                                 text.get(QStringLiteral("InsertionPoint"))});
                background.call(QStringLiteral("Update"));
            });
        return true;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Blok tekstu nie powstał: ") + error.message());
        // A half-built block must go, since the command line route follows and starts from a new
        // one.
        if (vkIcadSendCommand)
            vkSendCommandEx(QStringLiteral("_-PURGE\r_B\r%1\r_N\r").arg(t.blockName), true);
        else
            vkIgnoringAutomationErrors([&] { deleteBlockByAutomation(t.blockName); });
        return false;
    }
}

// The active text style asks the height for each text (its fixed height 0).
void freeTextStyleHeight()
{
    if (vkUseOle) {
        try {
            const AutoValue style = vkDocument.get(QStringLiteral("ActiveTextStyle"));
            vkTextStyleHeight = style.get(QStringLiteral("Height")).toDouble();
            // A fixed height equal to the wanted one can stay, as can any when no height is
            // wanted. With 2.5 in the style and 1.5 wanted, the style's height is set to 0.
            if (vkTextStyleHeight > 0 && vkSymbologyCache.TextHeight > 0 &&
                vkTextStyleHeight != vkSymbologyCache.TextHeight) {
                vkIgnoringAutomationErrors([&] { style.put(QStringLiteral("Height"), 0.0); });
                vkTextStyleHeight = 0;
            }
            return;
        } catch (const AutomationError&) {
        }
    }
    // Without automation, or when the style could not be read, the style command sets the height
    // to 0 and accepts the defaults for the rest.
    vkEvalLisp(QStringLiteral("(command \".style\" \"\" \"\" \"0\" \"\" \"\" \"\" \"\" \"\")\r"));
    vkTextStyleHeight = 0;
}

// The temporary block from a text written on the command line; false when the text cannot
// stand in the command.
bool buildBlockOnCommandLine(TextTool& t)
{
    const std::optional<QString> typed = vkCommandLineText(t.written);
    if (!typed) {
        DebugLog(QStringLiteral("Tekst nie mieści się w wierszu poleceń: ") + t.written);
        return false;
    }
    // A new name, because the automation attempt may already have used the first one, and a known
    // name would make the block command ask about redefining it.
    t.blockName = temporaryBlockName();
    const QString height =
        vkSymbologyCache.TextHeight > 0 ? FloatToStrDec(6, vkSymbologyCache.TextHeight) : QString();
    freeTextStyleHeight();
    QString command = QStringLiteral("_-TEXT");
    // Left is where the text command starts, so it needs no justification option.
    const QString keyword = t.alignment.word; // "BL" for a code outside the table
    if (keyword != QLatin1String("L"))
        command += QStringLiteral(" _J\r_") + keyword;
    command += QStringLiteral("\r0,0,0\r");
    // The CAD asks for a height just when the style has none of its own. An answer sent without
    // the question would be taken as the rotation and shift those after it. An empty height
    // accepts the CAD's default.
    if (vkTextStyleHeight == 0)
        command += height + u'\r';
    command += QStringLiteral("0\r") + *typed + u'\r';
    vkSendCommand(command);
    if (vkUseOle)
        vkSendCommand(
            QStringLiteral("(setq ss (entlast))\r(command \"_-Block\" %1 \"0,0,0\" ss \"\")\r")
                .arg(vkLispString(t.blockName)));
    else
        vkSendCommand(
            QStringLiteral("Zoom c 0,0,0\r\r_-Block\r%1\r0,0,0\r_L\r\rZoom p\r").arg(t.blockName));
    return true;
}

void removeTemporaryBlock(const QString& name)
{
    // Either way the block must no longer be in use, so this runs after the insertions have been
    // exploded.
    if (vkUseOle && !vkIcadSendCommand) {
        try {
            deleteBlockByAutomation(name);
            return;
        } catch (const AutomationError&) {
        }
    }
    vkSendCommandEx(vkCancelPrefix + QStringLiteral("_-purge\r_B\r%1\r_N\r").arg(name), false);
}

// The abort program watches the CAD while the user inserts the text; its end file says what
// happened. Waits as the other waits for a click do: the wait window shows after its time and
// lets the user stop. The integer of the end file, or nothing when it never came.
std::optional<int> waitForHelper()
{
    const QString op = tempFile("Vekto_op.tmp");
    const QString end = tempFile("Vekto_end.tmp");
    // Deleted before the helper starts, or an old end file would be read as this run's answer.
    QFile::remove(end);
    SaveTextToFile(QStringLiteral(".\r\n"), op);
    vkStartCancelHelper(
        LangMsg(QStringLiteral("InsertingText"), QStringLiteral("Kreślenie tekstu")),
        LangMsg(QStringLiteral("Break"), QStringLiteral("Przerwij")), op, end, true);
    SleepMs(kHelperStartMs);
    // The CAD comes to the front again after the helper has started, so that the user's click goes
    // to it.
    vkActivateCadWindow();
    if (WaitForFile(end, 1,
                    LangMsg(QStringLiteral("InsertingText"), QStringLiteral("Kreślenie tekstu")),
                    kShowAfterQuietPhase, kClickSeconds, vkWaitForClickText()) <= 0)
        return std::nullopt;
    const std::optional<QStringList> lines = vkReadAnswerLines(end);
    bool ok = false;
    const int value = lines ? lines->value(0).trimmed().toInt(&ok) : 0;
    // An end file without a number gives 0, which differs from kClicked, so the insertion counts
    // as not placed.
    return ok ? std::optional(value) : std::optional(0);
}

// One insertion of the temporary block; true when it placed the text.
bool insertText(const TextTool& t)
{
    if (vkCadKind == CadKind::Icad)
        SleepMs(kIcadSettleMs);
    // With automation, success is measured by the entity count of model space before and after the
    // command.
    const int before = vkUseOle ? vkModelSpaceCount() : 0;

    std::optional<AutoValue> angleBase;
    // A plain text gets its rotation in the command itself, from vkAngleBaseText. In the other
    // modes the user turns the text, and ANGBASE is held at 0 meanwhile so that the angle is not
    // offset.
    if (t.mode == TextMode::Plain) {
        vkReadAngleBase();
    } else if (vkUseOle) {
        angleBase = AutoValue(kAngleBaseUnread);
        vkIgnoringAutomationErrors(
            [&] { angleBase = vkDocument.call(QStringLiteral("GetVariable"), {"ANGBASE"}); });
        vkIgnoringAutomationErrors([&] {
            vkDocument.call(QStringLiteral("SetVariable"), {"ANGBASE", 0.0});
        });
    }
    // The LISP form starts the insert command with the block's name and leaves it open, so the
    // options below answer it just as they do in the typed form.
    const bool lispForm = vkCadKind == CadKind::Icad && vkCadName != QLatin1String("GStarCAD") &&
                          vkCadName != QLatin1String("Ares");
    QString command =
        lispForm ? QStringLiteral("(command \"_INSERT\" %1)\r").arg(vkLispString(t.blockName))
                 : QStringLiteral("_-INSERT\r%1\r").arg(t.blockName);
    // Both scales are answered ahead, which leaves the user the point and, unless the mode is
    // plain, the rotation.
    command += QStringLiteral("_X\r1\r_Y\r1\r");
    if (t.mode == TextMode::Plain)
        command += QStringLiteral("_ROTATE\r") + vkAngleBaseText + u'\r';

    int placed = 0;
    if (vkUseOle) {
        vkSendCommandEx(command, true);
        if (angleBase && angleBase->toDouble() != kAngleBaseUnread)
            vkIgnoringAutomationErrors([&] {
                vkDocument.call(QStringLiteral("SetVariable"), {"ANGBASE", *angleBase});
            });
        if (vkCadSubVersion == CadSubVersion::GstarCad2010)
            SleepMs(kGstarSettleMs);
        // The insert adds one entity: 120 before and 121 after give 1. A cancelled command gives
        // 0, which also ends the loop in runTextTool.
        placed = vkModelSpaceCount() - before;
    } else {
        // Without automation the text is placed at one click (the mode is plain here).
        vkSendCommandEx(command, lispForm);
        placed = waitForHelper() == kClicked ? 1 : 0;
        // The insert command may still be waiting for its point, so it is cancelled before
        // anything else is sent.
        if (!placed)
            vkSendCommand(vkCancelPrefix);
        QFile::remove(tempFile("Vekto_op.tmp"));
        QFile::remove(tempFile("Vekto_end.tmp"));
    }
    if (placed != 1)
        return false;
    // The insert becomes a text of its own, which also frees the block for removal. The handle is
    // read afterwards, because exploding replaces the entity.
    vkExplodeLastEntity();
    vkGetLastElementHandle(QString());
    return true;
}

// The bridge's VBA macro places the text; nothing is caught on this route.
void placeByVba(const TextTool& t)
{
    const QString in = tempFile("Vekto_in.tmp");
    const QString end = tempFile("Vekto_end.tmp");
    QFile::remove(end);
    // This route has no masked text; that mode is sent as Rotate.
    const int mode = t.mode == TextMode::On ? TextMode::Rotate : t.mode;
    // One value to a line, with the text last; the order is the format of the input file.
    const QStringList lines = {QStringLiteral("PlaceTextUser"),
                               QString::number(mode),
                               t.multi ? QStringLiteral("1") : QStringLiteral("0"),
                               FloatToStrDec(6, vkSymbologyCache.TextHeight),
                               FloatToStrDec(6, vkSymbologyCache.TextWidth),
                               QString::number(t.alignment.alignment),
                               t.written};
    if (!SaveTextToFile(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), in))
        return;
    const CadOperation operation;
    const std::optional<QString> macro =
        vkCommandLineQuoted(vkVbaProject + QStringLiteral("!ThisDrawing.PlaceTextUser"));
    const std::optional<QString> project = vkCommandLineQuoted(vkVbaProject);
    // Both names are checked before anything is sent, so the macro is not started when its project
    // could not be unloaded afterwards.
    if (macro && project) {
        vkSendCommand(vkCancelPrefix + QStringLiteral("_-VBARUN ") + *macro + u'\r');
        WaitForFile(
            end, 1,
            LangMsg(QStringLiteral("msg30a"), QStringLiteral("Komunikacja z %s..."))
                .replace(QStringLiteral("%s"), vkCadName),
            kShowAfterQuietPhase, kVbaSeconds,
            LangMsg(QStringLiteral("msg30b"), QStringLiteral("Program %s nie odpowiedział."))
                .replace(QStringLiteral("%s"), vkCadName));
        QFile::remove(end);
        vkSendCommand(vkCancelPrefix + QStringLiteral("_VBAUNLOAD ") + *project + u'\r');
    }
    QFile::remove(in);
}

// The text tool for one text (and its copies with `multi`): 1 placed, 0 not.
int runTextTool(TextTool& t)
{
    if (!vkUseOle && vkUseVbaMacro) {
        placeByVba(t);
        // The macro's outcome is not reported back, so the text counts as not placed and textTool
        // does not ask for another.
        return 0;
    }
    const CadOperation operation;
    vkActivateCadWindow();
    // Turning the text takes a second click, while the helper reports one.
    if (!vkUseOle)
        t.mode = TextMode::Plain;
    if (vkUseOle) {
        if (vkSymbologyCache.TextHeight <= 0) {
            double size = 0;
            vkIgnoringAutomationErrors([&] {
                size = vkDocument.call(QStringLiteral("GetVariable"), {"TEXTSIZE"}).toDouble();
            });
            // A missing height is taken from the CAD's TEXTSIZE, or the default when that is
            // unread or not positive. It goes into the shared cache, where addText and the command
            // line route read it.
            vkSymbologyCache.TextHeight = size > 0 ? size : kDefaultTextHeight;
            vkSymbologyCache.TextWidth = 0;
        }
        t.height = vkSymbologyCache.TextHeight;
        if (vkSymbologyCache.TextWidth > 0) {
            // A width of 1.2 at a height of 1.5 gives a factor of 0.8. Without a width the factor
            // stays 0 and the height stands in for the width when the background is measured.
            t.scaleFactor = vkSymbologyCache.TextWidth / vkSymbologyCache.TextHeight;
            t.width = vkSymbologyCache.TextWidth;
        } else {
            t.width = vkSymbologyCache.TextHeight;
        }
    } else {
        t.width = vkSymbologyCache.TextWidth;
    }
    t.blockName = temporaryBlockName();
    // The command line is tried when automation is off or could not build the block. If it refuses
    // the text too, nothing was created and there is nothing to remove.
    if (!(vkUseOle && buildBlockByAutomation(t)) && !buildBlockOnCommandLine(t))
        return 0;
    int result = 0;
    // The same block serves each copy. With multi the loop ends when an insertion is cancelled,
    // and the result stays 1 if one was placed before.
    while (insertText(t)) {
        result = 1;
        if (!t.multi || t.text.isEmpty())
            break;
    }
    removeTemporaryBlock(t.blockName);
    return result;
}

int textTool(const QString& given, bool askText, int mode, bool multi)
{
    // Texts start unrotated, whatever angle was active before.
    vkSetActiveAngle(0.0);
    int result = 0;
    for (;;) {
        QString text = given;
        // A given text with askText set is offered for editing; an empty one has to be typed.
        // Cancelling keeps the result of the texts placed so far.
        if ((text.isEmpty() || askText) &&
            !OvInputQuery(
                LangMsg(QStringLiteral("PlaceTextCaption"), QStringLiteral("Wstawianie tekstu")),
                LangMsg(QStringLiteral("PlaceTextPrompt"), QStringLiteral("Wpisz tekst:")), text))
            return result;
        if (text.isEmpty())
            return result;
        TextTool t;
        t.text = text;
        // In AutoCAD texts %%u switches underlining on and off, so it stands on both sides. The
        // bare text is kept for multiline contents and for measuring the background.
        t.written = vkSymbologyCache.Underline
                        ? QStringLiteral("%%u") + text + QStringLiteral("%%u")
                        : text;
        t.mode = mode;
        // Two kinds of repetition are kept apart: a given text is repeated inside runTextTool with
        // one block, while typed texts go round this loop and get a block each.
        t.multi = multi && !given.isEmpty(); // the same text again after each one placed
        t.alignment = vkAcadTextAlignment(vkSymbologyCache.Justification);
        const int placed = runTextTool(t);
        result = std::max(result, placed);
        // Several texts the user types: ask for the next one after each placed text.
        if (!multi || placed != 1 || !given.isEmpty())
            return result;
    }
}

// The CAD's TEXT command: the user types the text in the CAD.
int textCommand(int mode, int justification)
{
    const AcadTextAlignment a = vkAcadTextAlignment(justification);
    // A justification outside the table is treated as left here, although its word would be "BL".
    const QString keyword = a.known ? a.word : QStringLiteral("L");
    // The command ends with its justification: the CAD then asks for the text's point, which
    // a further "_TEXT" would only be refused as.
    QString command = mode == TextMode::Plain ? QStringLiteral("_TEXTANGLE 0\r") : QString();
    if (keyword == QLatin1String("L"))
        command += QStringLiteral("_TEXT\r");
    else
        command += QStringLiteral("_TEXT _J\r_%1\r").arg(keyword);
    vkSendCommandEx(command, vkLockWhileDrawing);
    // The result is 0 because the user finishes the command in the CAD and nothing here learns
    // whether a text was placed.
    return 0;
}

} // namespace

int placeAcadText(const QString& text, bool askText, int mode, bool multi)
{
    vkSendCommand(vkCancelPrefix);
    // On this branch the given text, askText and multi play no part, since the user types in the
    // CAD.
    if (!vkSmartText)
        return textCommand(mode, vkSymbologyCache.Justification);
    return textTool(text, askText, mode, multi);
}
