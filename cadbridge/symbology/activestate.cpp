/*
 * Asks the connected CAD for its active symbology, drawing path and resolution. Each public
 * function opens a CadOperation and branches on the connected kind: MicroStation is read through
 * automation objects or, without automation, through a macro whose answer comes back as lines of
 * text; the AutoCAD and IntelliCAD families are read through the document object. Automation
 * errors are caught here and turned into a failure code, an empty path or 0. An error in the
 * automation branch does not lead on to the macro.
 */
#include "cadbridge/symbology/activestate.h"

#include "cadbridge/commands/answermacro.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "common/textjustification.h"
#include "platform/automationerror.h"

#include <cmath>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Each value is taken as soon as it is read: an error leaves the rest as they were.
void readUstnSymbology(ActiveSymbology& s)
{
    // The order of reading decides what survives an error: if the text style fails, level, colour
    // and line style are already new, while font and weight, read later, keep their old values.
    const AutoValue settings = vkAppIntf.get(QStringLiteral("ActiveSettings"));
    s.Level = settings.get(QStringLiteral("Level")).get(QStringLiteral("Name")).toText();
    s.Color = settings.get(QStringLiteral("Color")).toInt();
    const AutoValue style = settings.get(QStringLiteral("LineStyle"));
    s.LineStyle = style.get(QStringLiteral("Name")).toText();
    // A style without a name is given by its number as text, so number 3 becomes "3".
    if (s.LineStyle.isEmpty())
        s.LineStyle = QString::number(style.get(QStringLiteral("Number")).toInt());
    const AutoValue text = settings.get(QStringLiteral("TextStyle"));
    s.TextHeight = text.get(QStringLiteral("Height")).toDouble();
    s.TextWidth = text.get(QStringLiteral("Width")).toDouble();
    s.Justification = UstnJustificationToCode(text.get(QStringLiteral("Justification")).toInt());
    s.Font =
        QString::number(settings.get(QStringLiteral("Font")).get(QStringLiteral("ID")).toInt());
    s.Weight = settings.get(QStringLiteral("LineWeight")).toInt();
}

// The macro may answer "-" in place of a number, which stands for -1 here; other text is rounded
// to the nearest whole number.
int symbologyNumber(const QString& line)
{
    return line == QLatin1String("-") ? -1 : int(std::lround(StrToFloatTolerant(line)));
}

// Runs one macro that writes eight values, one to a line, and takes them by position. The order of
// the Write statements and the indexes below must therefore change together.
bool readUstnSymbologyByMacro(ActiveSymbology& s)
{
    // V7 is asked for the level itself, the later kind for the level's name; both end up as text
    // in Level.
    const QString level = vkCadKind == CadKind::Ustn7
                              ? QStringLiteral("Write #1,MbeSettings.level")
                              : QStringLiteral("Write #1,MbeSettings.levelname");
    const std::optional<QStringList> answer =
        vkRunAnswerMacro({}, {level, QStringLiteral("Write #1,MbeSettings.color"),
                              QStringLiteral("Write #1,MbeSettings.weight"),
                              QStringLiteral("Write #1,MbeSettings.lineStyle"),
                              QStringLiteral("Write #1,MbeSettings.textHeight"),
                              QStringLiteral("Write #1,MbeSettings.textWidth"),
                              QStringLiteral("Write #1,MbeSettings.font"),
                              QStringLiteral("Write #1,MbeSettings.textJustification")});
    if (!answer)
        return false;
    const QStringList& lines = *answer;
    // QStringList::value gives an empty string for an index past the end, so a short answer cannot
    // read outside the list.
    auto line = [&lines](int i) { return lines.value(i).trimmed(); };
    // The count guards keep the caller's values for lines that did not arrive: with five lines,
    // Level to TextHeight are set and TextWidth, Font and Justification stay.
    const int count = int(lines.size());
    if (count > 0)
        s.Level = vkWrittenText(line(0));
    if (count > 1)
        s.Color = symbologyNumber(line(1));
    if (count > 2)
        s.Weight = symbologyNumber(line(2));
    if (count > 3)
        s.LineStyle = vkWrittenText(line(3)); // a custom style comes as its name
    if (count > 4)
        s.TextHeight = StrToFloatTolerant(line(4));
    if (count > 5)
        s.TextWidth = StrToFloatTolerant(line(5));
    if (count > 6)
        s.Font = line(6);
    if (count > 7)
        s.Justification = UstnJustificationToCode(symbologyNumber(line(7)));
    return true;
}

// Reads the document's variables and active objects into s. An error leaves the function at once,
// so fields set before it keep their new values.
void readAcadSymbology(ActiveSymbology& s)
{
    auto variable = [](const char* name) {
        return vkDocument.call(QStringLiteral("GetVariable"), {QString::fromLatin1(name)});
    };
    s.TextHeight = variable("TEXTSIZE").toDouble();
    // TEXTSIZE gives one size, which serves as height and width alike.
    s.TextWidth = s.TextHeight;
    QString colorText = variable("CECOLOR").toText();
    // CECOLOR is text. "BYLAYER" in any case becomes -1, and text that counts as zero becomes 0.
    // With vkUstnTermsReadBack on, -1 stays -1, 0 becomes -2 and "7" becomes 0; with it off the
    // numbers pass unchanged.
    if (colorText.compare(QLatin1String("BYLAYER"), Qt::CaseInsensitive) == 0)
        colorText = QStringLiteral("-1");
    else if (StrToFloatTolerant(colorText) == 0.0)
        colorText = QStringLiteral("0");
    const int color = StrToIntTolerant(colorText);
    const int lineWeight = variable("CELWEIGHT").toInt();
    s.Color = vkUstnTermsReadBack ? vkUstnColorFromAcadColor(color) : color;
    s.Weight = vkUstnTermsReadBack ? vkUstnWeightFromLineWeight(lineWeight) : lineWeight;
    auto activeName = [](const char* active) {
        return vkDocument.get(QLatin1String(active)).get(QStringLiteral("Name")).toText();
    };
    s.Level = activeName("ActiveLayer");
    s.LineStyle = activeName("ActiveLinetype");
    s.Font = activeName("ActiveTextStyle");
}

} // namespace

int vkGetActiveSymbology(ActiveSymbology& symbology)
{
    const CadOperation operation;
    // A V7 link, or a later one without automation, goes to the macro. AutoCAD R14 matches neither
    // this branch nor the next and gets vkNotSupported.
    if (vkIsMicroStation()) {
        if (vkIsUstnAutomation()) {
            try {
                readUstnSymbology(symbology);
                return vkDone;
            } catch (const AutomationError&) {
                return vkFailed;
            }
        }
        return readUstnSymbologyByMacro(symbology) ? vkDone : vkFailed;
    }
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad) {
        // Without automation there is no document object to ask: the kind is supported but cannot
        // be read, hence vkFailed and not vkNotSupported.
        if (!vkUseOle)
            return vkFailed;
        try {
            readAcadSymbology(symbology);
            return vkDone;
        } catch (const AutomationError&) {
            return vkFailed; // never raised past the bridge
        }
    }
    return vkNotSupported;
}

QString vkGetActiveFileName()
{
    const CadOperation operation;
    // This case goes first because it needs the macro; the automation kinds follow in one try
    // block, and a kind that matches neither gets an empty string.
    if (vkIsMicroStation() && !vkIsUstnAutomation()) {
        // If the file name cannot be read, the macro jumps to lab1 and writes an empty string, so
        // the answer still has a line; after a normal write, Goto lab2 passes over that second
        // write.
        const std::optional<QStringList> answer =
            vkRunAnswerMacro({}, {QStringLiteral("On Error Goto lab1"),
                                  QStringLiteral("Write #1,MbeDgnInfo.dgnFileName"),
                                  QStringLiteral("Goto lab2"), QStringLiteral("lab1:"),
                                  QStringLiteral("Write #1,\"\""), QStringLiteral("lab2:")});
        // BASIC's Write puts text in quotes; they are removed, which turns the empty answer ""
        // into an empty string.
        return answer && !answer->isEmpty() ? QString(answer->front()).remove(u'"') : QString();
    }
    try {
        if (vkIsUstnAutomation())
            return vkApp.get(QStringLiteral("ActiveDesignFile"))
                .get(QStringLiteral("FullName"))
                .toText();
        if (vkIsAcadAutomation())
            return vkDocument.get(QStringLiteral("FullName")).toText();
    } catch (const AutomationError&) {
    }
    return {};
}

int vkGetUorsPerMasterUnit()
{
    const CadOperation operation;
    // An automation error answers 0 at once; the macro below serves MicroStation without
    // automation.
    if (vkIsUstnAutomation()) {
        try {
            return int(std::lround(vkApp.get(QStringLiteral("ActiveModelReference"))
                                       .get(QStringLiteral("UORsPerMasterUnit"))
                                       .toDouble()));
        } catch (const AutomationError&) {
            return 0;
        }
    }
    if (!vkIsMicroStation())
        return 0;
    // The macro multiplies the two steps of the resolution: 100 units per subunit and 1000
    // subunits per master unit give 100000.
    const std::optional<QStringList> answer = vkRunAnswerMacro(
        {}, {QStringLiteral("Write #1,MbeDgnInfo.uorPerSub*MbeDgnInfo.subPerMaster")});
    // A blank line means that nothing was read, so it gives the 0 for "not known" before any
    // conversion.
    if (!answer || answer->isEmpty() || answer->front().trimmed().isEmpty())
        return 0;
    return int(std::lround(StrToFloatTolerant(answer->front())));
}
