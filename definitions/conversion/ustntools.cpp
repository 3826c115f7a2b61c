/*
 * Converts drawing elements inside MicroStation by steering its own tools through the automation
 * interface. One ToolSequence makes one run: names are quoted first, then the selection tool is
 * loaded, filtered by the source description and executed. What it selected goes either to
 * replaceCells, for symbols with a target cell name, or to the change tools. Filters and selection
 * live in the CAD and not in this class, so the order of the key-ins matters. Where an expression
 * or a cell method is refused, several steps fall back to key-ins or a macro; an automation error
 * that is not caught on the way becomes a failed result in RunUstnConversionTools.
 */
#include "definitions/conversion/ustntools.h"

#include "cadbridge/commands/escaping.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/windows/vkfrm.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/angles.h"
#include "common/numbers.h"
#include "platform/automationerror.h"

#include <cmath>
#include <numbers>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Used in two places for a source style of "-1": as the value written to the selection tool's
// style variable, and as the number in the key-in when that write is refused.
constexpr qint64 kStyleByLevel = 2147483647;

// The "selectby type" key-ins of each kind word.
QString typeText(const QString& et)
{
    // Words are compared exactly, case included. "TextL", for example, gives "selectby type
    // text;selectby type textnode;selectby type Line;selectby type LineString;", one string of
    // key-ins separated by semicolons.
    static const QList<QPair<QString, QStringList>> kinds = {
        {QStringLiteral("Linear"),
         {"Line", "LineString", "ComplexString", "Shape", "ComplexShape", "Curve", "BSplineCurve",
          "Circle", "Ellipse", "Arc"}},
        {QStringLiteral("Line"), {"Line", "LineString"}},
        {QStringLiteral("Shape"), {"Shape", "ComplexShape"}},
        {QStringLiteral("Symbol"), {"Cell", "SharedCell"}},
        {QStringLiteral("Text"), {"text", "textnode"}},
        {QStringLiteral("TextL"), {"text", "textnode", "Line", "LineString"}},
        {QStringLiteral("Spline"), {"Curve", "BSplineCurve"}},
        {QStringLiteral("Circle"), {"Circle", "Ellipse"}},
        {QStringLiteral("Arc"), {"Arc"}},
    };
    // An empty kind puts no limit on the type, so the other filters alone decide what is selected.
    if (et.isEmpty())
        return QStringLiteral("selectby type all;");
    // A kind missing from the table falls through to the last line. Empty text returned there
    // makes Run stop before the selection is executed.
    for (const auto& [word, types] : kinds) {
        if (word != et)
            continue;
        QString text;
        for (const QString& type : types)
            text += QStringLiteral("selectby type ") + type + u';';
        return text;
    }
    // A number (only a negative one comes here) has no type word; a word was checked to be one.
    return IsPlainNumber(et, false) ? QString() : QStringLiteral("selectby type ") + et + u';';
}

// One run of the tool sequence over the application object.
class ToolSequence
{
public:
    // Source and target are held by reference and must outlive the object; the application object
    // is taken from vkAppIntf once, for the whole run.
    ToolSequence(const SourceDescription& source, const ConversionTarget& target)
        : s(source)
        , t(target)
        , app(vkAppIntf)
    {
    }

    ConversionResult Run();

private:
    // An AutomationError raised here is not caught on the spot: it leaves Run and ends the
    // conversion. That differs from setExpression, which turns a refusal into a return value.
    void command(const QString& text) const
    {
        app.get(QStringLiteral("CadInputQueue")).call(QStringLiteral("SendCommand"), {text, false});
    }
    void keyin(const QString& text) const
    {
        app.get(QStringLiteral("CadInputQueue")).call(QStringLiteral("SendKeyin"), {text});
    }
    void status(const QString& text) const
    {
        app.call(QStringLiteral("ShowStatus"), {text});
    }
    // Sets a C expression of an application; false when the CAD refused it.
    bool setExpression(const QString& expression, const AutoValue& value, const QString& application) const
    {
        // A refusal must not end the run, because callers either have key-ins to use instead or
        // can go on with the setting as it was.
        try {
            app.call(QStringLiteral("SetCExpressionValue"), {expression, value, application});
            return true;
        } catch (const AutomationError&) {
            return false;
        }
    }
    // Asked of the application at each call and not stored.
    AutoValue model() const { return app.get(QStringLiteral("ActiveModelReference")); }
    bool anySelected() const { return model().get(QStringLiteral("AnyElementsSelected")).toBool(); }

    std::optional<QString> levelNumber() const;
    std::optional<qint64> styleNumber() const;
    void selectText() const;
    void changeTexts() const;
    void changeAttributes() const;
    ConversionResult replaceCells() const;
    ConversionResult fallBack(const QStringList& lines) const;

    const SourceDescription& s;
    const ConversionTarget& t;
    const AutoValue app;
};

// The level's number: looked up by name, or a number that names one. Nothing when the design
// file has no such level: nothing is selected then.
std::optional<QString> ToolSequence::levelNumber() const
{
    // An error during the lookup is swallowed so that the numeric reading below still gets its
    // chance.
    try {
        const AutoValue level = app.get(QStringLiteral("ActiveDesignFile"))
                                    .get(QStringLiteral("Levels"))
                                    .call(QStringLiteral("Find"), {s.LA});
        if (level.isObject())
            return QString::number(level.get(QStringLiteral("Number")).toInt());
    } catch (const AutomationError&) {
    }
    // Zero and negative numbers name no level here. toInt gives 0 for a number too large for int,
    // so that one ends as "no such level" too.
    if (IsPlainNumber(s.LA.trimmed(), false) && s.LA.trimmed().toInt() > 0)
        return QString::number(s.LA.trimmed().toInt());
    return std::nullopt;
}

// The line style's number for the selection, as the design file names it; by level its own
// number. Nothing for a name the file does not have (or one without a number): the name is
// given to the selection tool as it stands.
std::optional<qint64> ToolSequence::styleNumber() const
{
    // "-1" is settled before the lookup, so it is not searched for as a style name.
    if (s.LS == u"-1")
        return kStyleByLevel;
    // A failed lookup, a missing style and a negative number all end in nullopt, which sends Run
    // to the key-in with the quoted name.
    try {
        const AutoValue style = app.get(QStringLiteral("ActiveDesignFile"))
                                    .get(QStringLiteral("LineStyles"))
                                    .call(QStringLiteral("Find"), {s.LS});
        if (style.isObject()) {
            const qint64 number = style.get(QStringLiteral("Number")).toInt64();
            if (number >= 0)
                return number;
        }
    } catch (const AutomationError&) {
    }
    return std::nullopt;
}

void ToolSequence::selectText() const
{
    // Stays 1.0 when the model cannot tell its units, and the sizes then go to the tool unscaled.
    double uors = 1.0;
    try {
        uors = model().get(QStringLiteral("UORsPerMasterUnit")).toDouble();
    } catch (const AutomationError&) {
    }
    // Height and width are handled alike; the name serves both as the variable's name and as the
    // word in the key-in.
    const struct
    {
        const QString& value;
        const char* name;
    } sizes[] = {{s.TH, "textheight"}, {s.TW, "textwidth"}};
    for (const auto& size : sizes) {
        if (size.value.isEmpty())
            continue;
        // The schema's size is in master units and the tool gets units of resolution: 2.5 with
        // 1000 units per master unit becomes 2500.
        const double value = StrToFloatDot(size.value) * uors;
        const QString global = QStringLiteral("selectorGlobals.") + QLatin1String(size.name);
        // The button variable is written first. If it is refused, the second write is not tried,
        // and if either fails, the key-in carries the size instead.
        if (!setExpression(global + QStringLiteral("Button"), -1, QStringLiteral("SELECTBY")) ||
            !setExpression(global, value, QStringLiteral("SELECTBY")))
            command(QStringLiteral("selectby ") + QLatin1String(size.name) + u' ' +
                    RoundFloatToStr(0, value));
    }
    // The font goes by number and by key-in only, with no expression tried first.
    if (!s.FT.trimmed().isEmpty())
        command(QStringLiteral("selectby textfont ") + QString::number(s.FT.trimmed().toInt()));
}

// Sets the tool to take over height and width and leaves the other text properties switched off.
// The return values are ignored: a setting the CAD refuses stays as it was, and the tool is used
// all the same.
void ToolSequence::changeTexts() const
{
    command(QStringLiteral("MODIFY TEXT"));
    const QString prefix = QStringLiteral("tcb->msToolSettings.changeText.");
    setExpression(prefix + QStringLiteral("height"), 1, QStringLiteral("MODIFY"));
    setExpression(prefix + QStringLiteral("width"), 1, QStringLiteral("MODIFY"));
    for (const char* setting : {"textstyle", "font", "linespace", "linespacetype", "interchar",
                                "slant", "linelength", "underline", "vertical", "viewind", "just"})
        setExpression(prefix + QLatin1String(setting), 0, QStringLiteral("MODIFY"));
    // Comes after the settings, so that the switches are in place before the tool is given the
    // view.
    command(QStringLiteral("selview 1"));
}

// Applies the active level, colour, style and weight to the selection. The settings are tried as
// expressions first, and the key-ins are the second way.
void ToolSequence::changeAttributes() const
{
    command(QStringLiteral("change icon;change element extended;change attributes"));
    const QString prefix = QStringLiteral("tcb->msToolSettings.changeElement.");
    bool set = true;
    // The call stands before "&& set" so that it is made even after an earlier refusal. If "color"
    // is refused, "style" and "weight" are still written, and set stays false to the end.
    for (const char* attribute : {"level", "color", "style", "weight"})
        set = setExpression(prefix + QLatin1String(attribute), 1, QStringLiteral("CHANGEBY")) && set;
    set = setExpression(QStringLiteral("changeElementInfo.prefs.attributesMode"), 1,
                        QStringLiteral("CHANGEBY")) && set;
    // One refused expression is enough to send the whole list of key-ins, including those for
    // attributes already set.
    if (!set) {
        for (const char* k : {"USEACTIVE ON", "ENABLE LEVEL", "ENABLE COLOR", "ENABLE LINESTYLE",
                              "ENABLE WEIGHT"})
            keyin(QStringLiteral("CHANGE ATTRIBUTES ") + QLatin1String(k));
        // The fence switch is set by expression with its result ignored, so a refusal here does
        // not hold back the key-ins that follow.
        setExpression(QStringLiteral("tcb->msToolSettings.general.useFence"), 0,
                      QStringLiteral("CHANGEATTRIBS"));
        for (const char* k : {"DISABLE TRANSPARENCY", "DISABLE PRIORITY", "DISABLE ELEMENTCLASS",
                              "DISABLE TEMPLATE", "MAKECOPY OFF", "ENTIREELEMENT OFF"})
            keyin(QStringLiteral("CHANGE ATTRIBUTES ") + QLatin1String(k));
    }
    command(QStringLiteral("selview 1"));
}

// Every selected cell becomes the target's cell at its origin, turned as it was less the
// rotation offset, with its extended data.
ConversionResult ToolSequence::replaceCells() const
{
    // Decides between shared and ordinary cells for the new elements. When the lock cannot be
    // read, ordinary cells are made.
    bool sharedLock = false;
    try {
        sharedLock = app.call(QStringLiteral("GetCExpressionValue"),
                              {QStringLiteral("tcb->ext_locks.sharedCells")})
                         .toInt() != 0;
    } catch (const AutomationError&) {
    }
    const AutoValue active = model();
    // The selection is copied into a list before anything is replaced, so the enumeration is
    // finished by the time the model starts to change.
    std::vector<AutoValue> selected;
    const AutoValue e = active.call(QStringLiteral("GetSelectedElements"));
    while (e.call(QStringLiteral("MoveNext")).toBool())
        selected.push_back(e.get(QStringLiteral("Current")));

    const double scale = t.symbolScale;
    QStringList fallback; // per element, for a new cell the automation could not scale or turn
    for (const AutoValue& old : selected) {
        const AutoValue origin = old.get(QStringLiteral("Origin"));
        // The first two entries of the matrix's first row.
        const AutoValue matrix = old.get(QStringLiteral("RotationMatrix"));
        const platform::AutoArray& m = matrix.toArray();
        // A matrix with fewer than two entries counts as not turned.
        const double turned = m.size() >= 2 ? double(ArcTan2Ext(m[1].toDouble(), m[0].toDouble())) : 0.0;
        // The sign is reversed because the second entry of a rotation's first row is minus the
        // sine. A cell turned by 90 degrees has the row 0, -1, so turned is -π/2; with a rotation
        // offset of π/6 the new angle is π/2 - π/6 = π/3. The offset must be in radians.
        const double angle = FloatMod(false, -turned - s.rotation, 2 * std::numbers::pi);
        // The new cell is placed at the old origin, and scaling and turning below use the same
        // point, so neither moves it away from there.
        const AutoValue cell = app.call(sharedLock ? QStringLiteral("CreateSharedCellElement")
                                                   : QStringLiteral("CreateCellElement"),
                                        {t.symbolName, origin, false});
        // Both flags also stay true when no scaling or turning is needed; only a refused call
        // clears them and brings the cell into the macro.
        bool scaled = true;
        bool rotated = true;
        if (scale != 1.0) {
            try {
                cell.call(QStringLiteral("ScaleUniformly"), {origin, scale});
            } catch (const AutomationError&) {
                scaled = false;
            }
        }
        // The new cell takes the active level. If that is refused, it keeps the level it was
        // created with and is still used.
        try {
            cell.put(QStringLiteral("Level"),
                     app.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("Level")));
        } catch (const AutomationError&) {
        }
        if (angle != 0.0) {
            try {
                cell.call(QStringLiteral("RotateAboutZ"), {origin, angle});
            } catch (const AutomationError&) {
                rotated = false;
            }
        }
        // Extended data is copied before the old element is replaced. A failure here costs the
        // data but not the replacement.
        try {
            if (old.call(QStringLiteral("HasXData"), {vkXDataAppName}).toBool())
                cell.call(QStringLiteral("SetXData"),
                          {vkXDataAppName, old.call(QStringLiteral("GetXData"), {vkXDataAppName})});
        } catch (const AutomationError&) {
        }
        // Must come before the file position is read below, since the macro finds the cell in the
        // design file by that position.
        active.call(QStringLiteral("ReplaceElement"), {old, cell});
        if (!scaled || !rotated) {
            const qint64 position = cell.get(QStringLiteral("FilePosition")).toInt64();
            fallback << QStringLiteral("filePos=elem.fromFile(%1)").arg(position)
                     << QStringLiteral("If elem.getOrigin(point)=MBE_Success Then");
            // A cell that could neither be scaled nor turned gets both steps within one block,
            // scaling first, and is rewritten after each step that succeeds.
            if (!scaled)
                fallback << QStringLiteral("sc = ") + RoundFloatToStr(8, scale)
                         << QStringLiteral("If elem.Scale(sc,sc,sc,point) = MBE_Success Then")
                         << QStringLiteral("stat=elem.rewrite()") << QStringLiteral("End If");
            if (!rotated)
                fallback << QStringLiteral("If elem.rotate(") + RoundFloatToStr(8, angle) +
                                QStringLiteral(", 0.0, 0.0, point) = MBE_Success Then")
                         << QStringLiteral("stat=elem.rewrite()") << QStringLiteral("End If");
            fallback << QStringLiteral("End If");
        }
    }
    // Runs once, after the last replacement, with the blocks of all cells that need it; with no
    // such cell the result is plain success.
    const ConversionResult result = fallback.isEmpty() ? ConversionResult{} : fallBack(fallback);
    // The result is stored first so that the default command is started even when the macro
    // reported a failure.
    app.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
    return result;
}

// The cells the automation could not scale or turn, each by its own file position, in one
// macro that is waited for; CONNECT runs no macros, so there they are reported.
ConversionResult ToolSequence::fallBack(const QStringList& lines) const
{
    // The cells have already been replaced at this point, so the failure means that some lack
    // their scale or angle, not that nothing was done.
    if (vkCadVersion >= 10.0f)
        return ConversionResult::failed(QStringLiteral("skalowanie lub obrót symboli"));
    // The macro stores the graphic group lock and the message setting, sets both to 0 while the
    // elements are changed and puts them back at the end. The lines passed in rely on the
    // variables declared here: elem, point, filePos and sc.
    QStringList macro = {QStringLiteral("Sub main"),
                         QStringLiteral("Dim elem as New MbeElement"),
                         QStringLiteral("Dim point as MbePoint"),
                         QStringLiteral("Dim filePos as Long"),
                         QStringLiteral("Dim saveGGLk as Integer"),
                         QStringLiteral("Dim saveMsgs as Integer"),
                         QStringLiteral("Dim sc as Double"),
                         QStringLiteral("saveGGLk=MbeSettings.graphGroupLock"),
                         QStringLiteral("MbeSettings.graphGroupLock=0"),
                         QStringLiteral("saveMsgs=MbeState.messages"),
                         QStringLiteral("MbeState.messages=0")};
    macro << lines
          << QStringLiteral("MbeSettings.graphGroupLock=saveGGLk")
          << QStringLiteral("MbeState.messages=saveMsgs")
          << QStringLiteral("MbeWriteStatus \"Zakończono przetwarzanie\"")
          << QStringLiteral("End Sub");
    vkFrm->SetMacroLines(macro);
    // A result of zero or below from RunMacro counts as failure.
    return vkFrm->RunMacro() > 0 ? ConversionResult{}
                                 : ConversionResult::failed(QStringLiteral("makro symboli"));
}

ConversionResult ToolSequence::Run()
{
    const bool symbols = s.ET == u"Symbol";
    const bool texts = s.ET == u"Text" || s.ET == u"TextL";
    // What goes into key-ins is settled first: each name as one quoted argument.
    const auto quoted = [](const QString& name) { return vkKeyinQuotedText(name); };
    // A name that cannot be quoted refuses the conversion with the field's code, before any
    // command has gone to the CAD. The cell name matters for symbols only, and a style of "-1" is
    // left out because it is no name.
    std::optional<QString> cellName, levelName, styleName;
    if (symbols && !s.SN.isEmpty() && !(cellName = quoted(s.SN)))
        return ConversionResult::refused(QStringLiteral("SN"));
    if (!s.LA.isEmpty() && !(levelName = quoted(s.LA)))
        return ConversionResult::refused(QStringLiteral("LA"));
    if (!s.LS.isEmpty() && s.LS != u"-1" && !(styleName = quoted(s.LS)))
        return ConversionResult::refused(QStringLiteral("LS"));
    status(QStringLiteral("Przetwarzam rysunek..."));
    // The tool is unloaded before it is loaded so that it starts with fresh variables. It has to
    // be loaded before the selectorGlobals expressions further down can reach it.
    command(QStringLiteral("mdl unload selectby"));
    command(QStringLiteral("mdl silentload selectby"));
    // Types are switched off first, because the later type key-ins add to what is already chosen.
    command(QStringLiteral("selectby type none"));
    QString types = typeText(s.ET);
    if (s.LA.isEmpty()) {
        command(QStringLiteral("selectby level all"));
    } else {
        // For a level that was found, both the number and the quoted name are sent, in that order.
        if (const std::optional<QString> number = levelNumber())
            command(QStringLiteral("selectby level ") + *number);
        else
            types.clear(); // no such level: nothing to convert
        command(QStringLiteral("selectby level ") + *levelName);
    }
    // Reached for an unknown level and for a kind without a type word. Nothing to convert counts
    // as success, not as failure.
    if (types.isEmpty()) {
        status(QStringLiteral("Zakończono"));
        return {}; // the selection tool stays loaded
    }
    command(types);
    // Ordinary and shared cells have separate filters, so the name is given to both.
    if (cellName)
        command(QStringLiteral("selectby cellname ") + *cellName +
                QStringLiteral(";selectby sharedcellname ") + *cellName);
    if (!s.CO.isEmpty())
        command(QStringLiteral("selectby color on;selectby color ") + s.CO);
    if (!s.WT.isEmpty())
        command(QStringLiteral("selectby weight on;selectby weight ") + s.WT);
    if (!s.LS.isEmpty()) {
        command(QStringLiteral("selectby style on"));
        // The number is written as an expression when there is one. Otherwise, or when the write
        // is refused, the key-in follows; styleName holds a value there, since a style other than
        // "-1" that could not be quoted has already ended the run.
        const std::optional<qint64> style = styleNumber();
        if (!style || !setExpression(QStringLiteral("selectorGlobals.style"), *style, QStringLiteral("SELECTBY"))) {
            // By level the tool's own number; any other style by what the schema names.
            command(QStringLiteral("selectby style ") +
                    (s.LS == u"-1" ? QString::number(kStyleByLevel) : *styleName));
        }
    }
    if (texts)
        selectText();
    // The filters sent so far take effect only here, so each of them has to come before this line.
    command(QStringLiteral("selectby execute"));
    // Cells drawn in another colour, weight or style than the schema says are still the cells
    // it names.
    if (symbols && !anySelected()) {
        // The type, level and cell name filters stay in force for the second try; it has to happen
        // while the tool is still loaded.
        for (const char* off : {"selectby color off", "selectby weight off", "selectby style off", "selectby execute"})
            command(QString::fromLatin1(off));
    }
    // The selection itself is kept by the model, so the tool can go before the selected elements
    // are worked on.
    command(QStringLiteral("mdl unload selectby"));
    if (!anySelected()) {
        status(QStringLiteral("Zakończono"));
        return {};
    }
    // Texts pass through two tools: their size is changed here, and as they are no symbols they
    // also reach changeAttributes below.
    if (texts)
        changeTexts();
    // Only the cell replacement can report a failure; after changeAttributes the result stays
    // plain success.
    ConversionResult result;
    if (symbols && !t.symbolName.isEmpty())
        result = replaceCells();
    else
        changeAttributes();
    model().call(QStringLiteral("UnselectAllElements"));
    status(QStringLiteral("Zakończono"));
    return result;
}

} // namespace

// Other kinds of exception pass through to the caller. When an automation error breaks off the run
// midway, changes already made in the drawing stay, and the remaining steps, such as clearing the
// selection, are skipped.
ConversionResult RunUstnConversionTools(const SourceDescription& source, const ConversionTarget& target)
{
    try {
        return ToolSequence(source, target).Run();
    } catch (const AutomationError& error) {
        return ConversionResult::failed(QStringLiteral("automatyzacja MicroStation: ") + error.message());
    }
}
