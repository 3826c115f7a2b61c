/*
 * Sets the font or text style, size, justification and underline for new texts, and reads the
 * active font. MicroStation gets them through its active settings or as key-ins, the AutoCAD
 * family through text styles and the TEXTSIZE variable. The size, justification and underline
 * setters also write the shared symbology cache, from which the drawing primitives take their text
 * settings, and they do so even when the CAD has no such setting. Batch mode comparisons read that
 * cache, so it must be written after the CAD step.
 */
#include "cadbridge/symbology/textsettings.h"

#include "cadbridge/commands/commands.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/tablerecords.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "common/textjustification.h"
#include "common/tokenizer.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// The same code as the initial Justification of SymbologyCache; vkUstnJustification gives it the
// letters "LB".
constexpr int kDefaultJustification = 25;
const QString kStandardStyle = QStringLiteral("Standard");

AutoValue ustnTextStyle()
{
    return vkAppIntf.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("TextStyle"));
}

struct FontText
{
    QString number; // empty when the text names no font number
    QString name;
};

// Splits a font text into a number and a name. "3 Arial" gives both, "3" a number alone, "Arial
// Narrow" a name alone since its first word is no number. With three or more words the whole text
// is the name. Numbers are written anew, so "007" becomes "7".
FontText parseFontText(const QString& font)
{
    auto integer = [](const QString& word) -> std::optional<QString> {
        bool ok = false;
        const int value = word.toInt(&ok);
        return ok ? std::optional(QString::number(value)) : std::nullopt;
    };
    const int words = TokenCount(font, 0);
    if (words == 2) {
        if (const auto number = integer(GetToken(font, 0, 1)))
            return {*number, GetToken(font, 0, 2)};
        return {QString(), font};
    }
    if (words == 1) {
        if (const auto number = integer(GetToken(font, 0, 1)))
            return {*number, QString()};
        return {QString(), GetToken(font, 0, 1)};
    }
    return {QString(), font};
}

// The style's fixed height goes to 0, so that the texts take the active height.
void clearFixedHeight(const AutoValue& style)
{
    try {
        style.put(QStringLiteral("Height"), 0.0);
    } catch (const AutomationError&) {
    }
}

// Returns vkDone when the named style was found, 2 when it is missing, and vkFailed when the
// caller should use the command line.
int setAcadTextStyleByAutomation(const QString& name)
{
    try {
        const AutoValue styles = vkDocument.get(QStringLiteral("TextStyles"));
        // Finding the active style first shows that the table answers, and gives a style to keep
        // if neither the wanted one nor Standard is there.
        const std::optional<AutoValue> current = vkFindTableRecord(styles, vkGetActiveFont());
        if (!current)
            return vkFailed;
        int result = vkDone;
        AutoValue selected = *current;
        if (const std::optional<AutoValue> named = vkFindTableRecord(styles, name)) {
            selected = *named;
            // The height is cleared for the style that was asked for; a replacement style keeps
            // its own.
            clearFixedHeight(selected);
        } else {
            result = 2;
            if (const std::optional<AutoValue> standard = vkFindTableRecord(styles, kStandardStyle))
                selected = *standard;
        }
        try {
            vkDocument.put(QStringLiteral("ActiveTextStyle"), selected);
        } catch (const AutomationError&) {
        }
        return result;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Styl tekstu przez automatyzację: ") + error.message());
        return vkFailed;
    }
}

int setAcadTextStyle(const QString& name)
{
    // A font text that is just a number, such as "3", has no name and ends here, before an empty
    // style name could be sent.
    if (name.isEmpty())
        return vkFailed;
    // A result of 2 is final as well; just vkFailed leads on to the typed command.
    if (vkUseOle) {
        if (const int result = setAcadTextStyleByAutomation(name); result != vkFailed)
            return result;
    }
    // The style name prompt takes blanks.
    const std::optional<QString> style = vkCommandLineText(name);
    if (!style) {
        DebugLog(QStringLiteral("Nazwy stylu tekstu nie można przesłać poleceniem: ") + name);
        return vkFailed;
    }
    // Name, the font kept, height 0, the other prompts kept.
    return vkSendCommand(vkCancelPrefix + QStringLiteral("_-Style\r") + *style +
                         QStringLiteral("\r\r0\r\r\r\r\r"));
}

// A negative height, width or slant means that this value stays as it is.
int setUstnTextSize(double height, double width, double slant)
{
    if (vkIsUstnAutomation()) {
        try {
            const AutoValue style = ustnTextStyle();
            if (height >= 0)
                style.put(QStringLiteral("Height"), height);
            if (width >= 0)
                style.put(QStringLiteral("Width"), width);
            if (slant >= 0)
                style.put(QStringLiteral("Slant"), slant);
            // If one assignment raises, the key-ins below send every requested value, including
            // those already assigned.
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    // The requested values travel as one key-in joined by ";". Height 2.5 with width -1 and slant
    // 10 gives a "th=" part and an "active txslant" part. With nothing requested, nothing is sent.
    QStringList parts;
    if (height >= 0)
        parts << QStringLiteral("th=") + FloatToStrDec(7, height);
    if (width >= 0)
        parts << QStringLiteral("tw=") + FloatToStrDec(7, width);
    if (slant >= 0)
        parts << QStringLiteral("active txslant ") + FloatToStrDec(7, slant);
    if (!parts.isEmpty())
        vkSendCommand(parts.join(u';'));
    return vkDone;
}

void setAcadTextSize(double height)
{
    // Compares with the height of the previous request, as vkSetTextSize updates the cache after
    // this call. If it did so before, every height in batch mode would look repeated and none
    // would reach the CAD.
    if (height < 0 || (vkBatchMode && height == vkSymbologyCache.TextHeight))
        return;
    // SetVariable is tried without looking at vkUseOle; when it raises, TEXTSIZE is typed instead.
    try {
        vkDocument.call(QStringLiteral("SetVariable"), {QStringLiteral("TEXTSIZE"), height});
    } catch (const AutomationError&) {
        vkSendCommand(vkCancelPrefix + QStringLiteral("_TEXTSIZE ") + FloatToStrDec(6, height) +
                      u'\r');
    }
}

int setUstnJustification(int code)
{
    const std::optional<UstnJustification> entry = vkUstnJustification(code);
    // A code without an entry leaves the CAD's justification as it is and still returns vkDone, on
    // both paths.
    if (vkIsUstnAutomation()) {
        try {
            if (entry)
                ustnTextStyle().put(QStringLiteral("Justification"), entry->automationValue);
            return vkDone;
        } catch (const AutomationError&) {
        }
    }
    // A code without letters would send a bare "active txj=".
    if (entry)
        vkSendCommand(QStringLiteral("active txj=") + entry->keyin);
    return vkDone;
}

} // namespace

std::optional<UstnJustification> vkUstnJustification(int code)
{
    // A code needs both a value from CodeToUstnJustification and a pair of letters below, or there
    // is no entry. The entry carries both because setUstnJustification uses the value for
    // automation and the letters for the key-in. Code 14, for example, gives "CB" together with
    // its converted value.
    const int value = CodeToUstnJustification(code);
    if (value < 0)
        return std::nullopt;
    // The key-in has no letters for the baselines: they go as the bottom of their side.
    switch (code) {
    case 0: return UstnJustification{QStringLiteral("LT"), value};
    case 2: return UstnJustification{QStringLiteral("RT"), value};
    case 6: return UstnJustification{QStringLiteral("CT"), value};
    case 8:
    case 25: return UstnJustification{QStringLiteral("LB"), value};
    case 10:
    case 27: return UstnJustification{QStringLiteral("RB"), value};
    case 14:
    case 31: return UstnJustification{QStringLiteral("CB"), value};
    case 24: return UstnJustification{QStringLiteral("LC"), value};
    case 26: return UstnJustification{QStringLiteral("RC"), value};
    case 30: return UstnJustification{QStringLiteral("CC"), value};
    default: return std::nullopt;
    }
}

// On MicroStation the answer is the number, a blank and the name, as in "3 Arial", the form that
// parseFontText splits. On the AutoCAD family it is the name of the active text style, which
// setAcadTextStyleByAutomation looks up in the table. It is empty without automation or when a
// read raises.
QString vkGetActiveFont()
{
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    try {
        if (vkIsUstnAutomation()) {
            const AutoValue font =
                vkAppIntf.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("Font"));
            return QString::number(font.get(QStringLiteral("ID")).toInt()) + u' ' +
                   font.get(QStringLiteral("Name")).toText();
        }
        if (vkIsAcadAutomation())
            return vkDocument.get(QStringLiteral("ActiveTextStyle"))
                .get(QStringLiteral("Name"))
                .toText();
    } catch (const AutomationError&) {
    }
    return {};
}

int vkSetTextFont(const QString& font)
{
    if (font.isEmpty())
        return vkDone;
    // MicroStation uses the number alone and the AutoCAD branch the name alone, so one text such
    // as "3 Arial" can serve both.
    const FontText text = parseFontText(font);
    const CadOperation operation;
    if (vkIsMicroStation()) {
        if (text.number.isEmpty())
            return vkFailed;
        vkSendCommand(QStringLiteral("ft=") + text.number);
        return vkDone;
    }
    // AutoCAD R14 has its own kind and is not listed here, so it gets vkNotSupported.
    if (vkCadKind == CadKind::Acad || vkCadKind == CadKind::Icad)
        return setAcadTextStyle(text.name);
    return vkNotSupported;
}

// Width and slant reach MicroStation alone; the AutoCAD family takes the height. setAcadTextSize
// reports nothing, so the result stays vkFailed there.
int vkSetTextSize(double height, double width, double slant)
{
    int result = vkFailed;
    {
        const CadOperation operation;
        if (vkIsMicroStation())
            result = setUstnTextSize(height, width, slant);
        else if (vkIsAcadFamily())
            setAcadTextSize(height);
    }
    // A negative height leaves the height as it was, also for the text primitives.
    if (height >= 0)
        vkSymbologyCache.TextHeight = height;
    // Unlike the height, the width is stored even when it is negative.
    vkSymbologyCache.TextWidth = width;
    return result;
}

int vkSetTextJustification(int code)
{
    // -1 asks for the default and is replaced before both the CAD and the cache see it.
    if (code == -1)
        code = kDefaultJustification;
    int result = vkFailed;
    {
        const CadOperation operation;
        if (vkIsMicroStation())
            result = setUstnJustification(code);
    }
    // Stored for every kind, also where no command was sent, because the text primitives read it
    // from here.
    vkSymbologyCache.Justification = qint16(code);
    return result;
}

int vkSetTextUnderline(bool on)
{
    int result = vkNotSupported;
    {
        const CadOperation operation;
        if (vkIsMicroStation()) {
            // The cache still holds the previous state here, as it is written at the end. In batch
            // mode a repeated state sends nothing and counts as done.
            result = vkBatchMode && on == vkSymbologyCache.Underline
                         ? vkDone
                         : vkSendCommand(on ? QStringLiteral("active txunderline on")
                                            : QStringLiteral("active txunderline off"));
        } else if (vkIsAcadFamily()) {
            // No command is needed on the AutoCAD family: the flag in the cache is the whole
            // setting.
            result = vkDone;
        }
    }
    vkSymbologyCache.Underline = on;
    return result;
}
