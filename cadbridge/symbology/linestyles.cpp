/*
 * Sets the active line style, the linetype of the active layer and the line-style scale,
 * translating between MicroStation's style numbers and AutoCAD's linetype names on the way. The
 * active style goes through the symbology cache; the layer's linetype and the scale do not. Where
 * automation is available it is tried before a typed command on the AutoCAD family, while
 * MicroStation uses key-ins through the automation queue as its second step. On the AutoCAD family
 * a linetype that cannot be found or loaded is replaced by CONTINUOUS and reported as 2.
 */
#include "cadbridge/symbology/linestyles.h"

#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/commands.h"
#include "cadbridge/state/connectedkind.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/symbologycache.h"
#include "cadbridge/symbology/tablerecords.h"
#include "common/debuglog.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

const QString kContinuous = QStringLiteral("CONTINUOUS");

// --- MicroStation

QString ustnStyleName(const QString& name)
{
    // The comparisons are exact, so "DASHED" becomes "2" but "Dashed" passes through as a style
    // name.
    if (name.isEmpty() || name == kContinuous)
        return QStringLiteral("0");
    if (name == QLatin1String("DOT"))
        return QStringLiteral("1");
    if (name == QLatin1String("DASHED"))
        return QStringLiteral("2");
    return name;
}

// Uses the automation object and not vkSendCommand, so a refusal arrives as an AutomationError
// that setUstnStyleByAutomation can act on.
void sendKeyinThroughQueue(const QString& keyin)
{
    vkAppIntf.get(QStringLiteral("CadInputQueue")).call(QStringLiteral("SendKeyin"), {keyin});
}

// Turns an answer that is no object into a raise, so that callers handle a missing style and a
// failed call in the same catch.
AutoValue designFileStyle(const QString& name)
{
    const AutoValue style = vkAppIntf.get(QStringLiteral("ActiveDesignFile"))
                                .get(QStringLiteral("LineStyles"))
                                .call(QStringLiteral("Find"), {name});
    if (!style.isObject())
        throw AutomationError(AutomationError::Kind::Failed, QStringLiteral("Brak stylu linii"));
    return style;
}

// The name the design file gives the active standard style; raises when it has none.
QString activeStandardStyleName()
{
    // Asks the CAD itself for the number of its active style, then searches the design file's
    // styles for that number.
    const int number =
        vkAppIntf
            .call(QStringLiteral("GetCExpressionValue"), {QStringLiteral("tcb->symbology.style")})
            .toInt();
    const AutoValue styles =
        vkAppIntf.get(QStringLiteral("ActiveDesignFile")).get(QStringLiteral("LineStyles"));
    const int count = styles.get(QStringLiteral("Count")).toInt();
    // The collection is counted from 1. A negative number matches no standard style, so the loop
    // is not entered and the function raises.
    for (int i = 1; number >= 0 && i <= count; ++i) {
        const AutoValue style = styles.item(i);
        if (style.get(QStringLiteral("Number")).toInt() == number)
            return style.get(QStringLiteral("Name")).toText();
    }
    throw AutomationError(AutomationError::Kind::Failed,
                          QStringLiteral("Styl linii %1 bez nazwy").arg(number));
}

// Through automation; the key-in is nothing when the name cannot be carried by one.
int setUstnStyleByAutomation(const QString& name, const std::optional<QString>& keyin)
{
    // The direct way: find the style in the design file and assign it to the settings. Both the
    // lookup and the assignment can raise, and the steps below need to know which of the two it
    // was.
    try {
        vkAppIntf.get(QStringLiteral("ActiveSettings"))
            .put(QStringLiteral("LineStyle"), designFileStyle(name));
        return vkDone;
    } catch (const AutomationError&) {
    }
    int result = vkFailed;
    bool found = false;
    try {
        // Looked up again for its raise alone: no raise means that the style exists and that the
        // assignment was what failed.
        designFileStyle(name);
        found = true;
    } catch (const AutomationError&) {
    }
    if (found) {
        // A style the design file knows, which the settings did not take: the key-in sets it.
        try {
            // A name that no key-in can carry joins the same catch as a key-in the queue refused.
            if (!keyin)
                throw AutomationError(AutomationError::Kind::BadArgument, name);
            sendKeyinThroughQueue(*keyin);
            result = vkDone;
        } catch (const AutomationError&) {
            // From version 10 on, style "0" counts as set even when its key-in could not be sent;
            // every other style and older versions report a failure.
            result = vkCadVersion >= 10.0f && name == QLatin1String("0") ? vkDone : vkFailed;
        }
    } else if (keyin) {
        // Perhaps a style of a library: the key-in, then what the CAD has active says whether
        // it took the style.
        try {
            // The key-in alone proves nothing for a style the design file does not know, so the
            // active style is read back and compared by name. If it cannot be read, the request
            // counts as failed.
            sendKeyinThroughQueue(*keyin);
            result = activeStandardStyleName().compare(name, Qt::CaseInsensitive) == 0 ? vkDone
                                                                                       : vkFailed;
        } catch (const AutomationError& error) {
            DebugLog(QStringLiteral("Nie sprawdzono stylu linii: ") + error.message());
            result = vkFailed;
        }
    }
    // After a failure the CAD is asked for style 0, so that later elements are drawn with a known
    // style. The result stays vkFailed whether or not this key-in is taken.
    if (result == vkFailed) {
        try {
            sendKeyinThroughQueue(QStringLiteral("lc=0"));
        } catch (const AutomationError&) {
        }
    }
    return result;
}

// Translates the name, then builds the key-in: "DASHED" gives "2" and "lc=2". A name that cannot
// be put into a key-in is still worth trying through automation, so the missing key-in is only
// fatal without it.
int setUstnStyle(const QString& given)
{
    const QString name = ustnStyleName(given);
    // A ";" would end the key-in and start another one.
    const std::optional<QString> style = vkKeyinArgument(name);
    const std::optional<QString> keyin =
        style ? std::optional(QStringLiteral("lc=") + *style) : std::nullopt;
    if (!keyin)
        DebugLog(QStringLiteral("Nazwy stylu linii nie można przesłać poleceniem: ") + name);
    if (vkIsUstnAutomation())
        return setUstnStyleByAutomation(name, keyin);
    return keyin ? vkSendCommand(*keyin) : vkFailed;
}

// --- AutoCAD family

QString acadLinetypeName(const QString& name)
{
    // An empty style and "0" both mean CONTINUOUS here, the counterpart of ustnStyleName. Any
    // other name gets its "/" turned into blanks: "A/B" looks for "A B".
    if (name.isEmpty() || name == QLatin1String("0"))
        return kContinuous;
    return QString(name).replace(u'/', u' ');
}

// Carries both the record and its name because the two users differ: the active linetype is
// assigned as an object, the layer's linetype as a text. When missing is set, both describe
// CONTINUOUS and the setters return 2.
struct LinetypeChoice
{
    AutoValue linetype;
    QString name;
    bool missing = false;
};

// The linetype of that name, loaded from the configuration's file when the drawing lacks it,
// else CONTINUOUS. Nothing when the table does not answer.
std::optional<LinetypeChoice> chooseLinetype(const QString& name)
{
    const AutoValue linetypes = vkDocument.get(QStringLiteral("Linetypes"));
    // CONTINUOUS serves twice: finding it shows that the table answers, and it is the replacement
    // if the wanted linetype cannot be had.
    const std::optional<AutoValue> continuous = vkFindTableRecord(linetypes, kContinuous);
    if (!continuous)
        return std::nullopt;
    std::optional<AutoValue> linetype = vkFindTableRecord(linetypes, name);
    // Load is tried only with a configured file. Its own error is ignored, because the second
    // lookup decides whether the linetype is there now.
    if (!linetype && !vkLinetypeFile.isEmpty()) {
        try {
            linetypes.call(QStringLiteral("Load"), {name, vkLinetypeFile});
        } catch (const AutomationError&) {
        }
        linetype = vkFindTableRecord(linetypes, name);
    }
    if (!linetype)
        return LinetypeChoice{*continuous, kContinuous, true};
    return LinetypeChoice{*linetype, name, false};
}

int setAcadLinetypeByAutomation(const QString& name)
{
    try {
        const std::optional<LinetypeChoice> choice = chooseLinetype(name);
        if (!choice)
            return vkFailed;
        // The linetype is assigned before the update, which would otherwise show the old state.
        vkDocument.put(QStringLiteral("ActiveLinetype"), choice->linetype);
        vkUpdateAfterActiveRecord();
        return choice->missing ? 2 : vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Rodzaj linii przez automatyzację: ") + error.message());
        return vkFailed;
    }
}

int setAcadLinetype(const QString& given)
{
    const QString name = acadLinetypeName(given);
    // For "#aDASHED" the first two characters are cut and DASHED is set by a nested call; the
    // length test makes sure that something is left. The nested call puts the short name in the
    // cache, so the full one is written back afterwards. Without that a repeated "#aDASHED" would
    // not be recognised in batch mode.
    if (name.size() > 2 && name.startsWith(u'#')) {
        const int result = vkSetActiveLineStyle(name.mid(2));
        vkSymbologyCache.LineStyle = given;
        return result;
    }
    // A result of 2 also ends here: CONTINUOUS is active then, and the command line must not try
    // the missing name again.
    if (vkUseOle) {
        if (const int result = setAcadLinetypeByAutomation(name); result != vkFailed)
            return result;
    }
    const std::optional<QString> linetype = vkCommandLineName(name);
    if (!linetype) {
        DebugLog(QStringLiteral("Nazwy rodzaju linii nie można przesłać poleceniem: ") + name);
        return vkFailed;
    }
    // CELTYPE is typed as a variable with its new value; the result is what vkSendCommand reports,
    // not what the CAD accepted.
    return vkSendCommand(vkCancelPrefix + QStringLiteral("CELTYPE\r") + *linetype + u'\r');
}

// Tries a plain text first and an OLE wide string second. An error of the second attempt is not
// caught here; it reaches setLayerLinetypeByAutomation, which returns vkFailed.
void putLayerLinetype(const AutoValue& layer, const QString& name)
{
    try {
        layer.put(QStringLiteral("Linetype"), name);
    } catch (const AutomationError&) {
        layer.put(QStringLiteral("Linetype"), AutoValue::wideText(name));
    }
}

int setLayerLinetypeByAutomation(const QString& name)
{
    try {
        const std::optional<LinetypeChoice> choice = chooseLinetype(name);
        if (!choice)
            return vkFailed;
        // Uses the chosen name and not the requested one, so a missing linetype puts CONTINUOUS on
        // the layer.
        putLayerLinetype(vkDocument.get(QStringLiteral("ActiveLayer")), choice->name);
        return choice->missing ? 2 : vkDone;
    } catch (const AutomationError& error) {
        DebugLog(QStringLiteral("Rodzaj linii warstwy przez automatyzację: ") + error.message());
        return vkFailed;
    }
}

} // namespace

QString vkUstnLineStyleName(const QString& name)
{
    return ustnStyleName(name);
}

QString vkLineStyleAsPicked(const QString& name)
{
    // MicroStation names follow the same translation as drawing, so "DOT" is "1" here too. For the
    // other kinds CONTINUOUS is matched in any case, unlike in ustnStyleName.
    if (vkCadKind == CadKind::Ustn7 || vkCadKind == CadKind::Ustn)
        return ustnStyleName(name);
    // The AutoCAD family draws "0" and an empty style CONTINUOUS, and its pick reads that "0".
    if (name.isEmpty() || name.compare(kContinuous, Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    return name;
}

int vkSetActiveLineStyle(const QString& name)
{
    // Stores the name as given, before translation and before the CAD is asked. An empty name is
    // not dropped here, since it stands for the continuous style.
    if (vkSkipCachedValue(vkSymbologyCache.LineStyle, name))
        return vkDone;
    const CadOperation operation(CadOperation::Start::ConnectOnly);
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return setUstnStyle(name);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return setAcadLinetype(name);
    default: return vkNotSupported;
    }
}

// Leaves vkSymbologyCache alone, because that records the active line style and not the layer's.
int vkSetLayerLineStyle(const QString& given)
{
    const CadOperation operation;
    if (!vkIsAcadFamily())
        return vkNotSupported;
    const QString name = acadLinetypeName(given);
    if (vkUseOle) {
        if (const int result = setLayerLinetypeByAutomation(name); result != vkFailed)
            return result;
    }
    // BricsCAD takes the rest of the line as the name: quotes would become part of it.
    const std::optional<QString> linetype = vkCadSubVersion == CadSubVersion::Bricscad17
                                                ? vkCommandLineText(name)
                                                : vkCommandLineName(name);
    if (!linetype) {
        DebugLog(QStringLiteral("Nazwy rodzaju linii nie można przesłać poleceniem: ") + name);
        return vkFailed;
    }
    const QString command = vkCadKind == CadKind::Icad ? QStringLiteral("(command \"_LAYER\")")
                                                       : QStringLiteral("_-LAYER");
    // After "_LT" come the linetype, an empty answer for the current layer and one more Enter to
    // end the command. The outcome is not read back, hence vkFailed.
    vkSendCommand(vkCancelPrefix + command + QStringLiteral("\r_LT\r") + *linetype +
                  QStringLiteral("\r\r\r"));
    return vkFailed;
}

int vkSetLineStyleScale(double scale)
{
    vkEnsureInitialized();
    // The key-in carries the scale as this text with 8 decimals; the variable setter gets both the
    // number and the text.
    const QString text = FloatToStrDec(8, scale);
    switch (vkCadKind) {
    case CadKind::Ustn7:
    case CadKind::Ustn: return vkSendCommand(QStringLiteral("active linestylescale ") + text);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return vkSetCadVariable(QStringLiteral("LTSCALE"), scale, text);
    default: return vkNotSupported;
    }
}
