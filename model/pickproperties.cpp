/*
 * Lets the user pick one element in the CAD and fills an ElementProperties with its kind, text,
 * layer and symbology. The entry point clears part of the last-pick globals and chooses a route by
 * CAD kind and version: a Basic macro whose printed lines are parsed by position, a drawing model
 * read from the pick, or an automation object asked property by property. The routes leave what
 * they learn of the pick, such as its colour, in the vkLastPick globals for later calls. On the
 * automation route most properties are read under their own guard, so one that the entity lacks
 * does not stop the others.
 */
#include "model/pickproperties.h"

#include "cadbridge/commands/cadvariables.h"
#include "cadbridge/commands/escaping.h"
#include "cadbridge/commands/lisp.h"
#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/entities/entitycolors.h"
#include "cadbridge/entities/entitykinds.h"
#include "cadbridge/readback/kindwords.h"
#include "cadbridge/readback/lastpick.h"
#include "cadbridge/readback/locatemacro.h"
#include "cadbridge/readback/pickelement.h"
#include "cadbridge/readback/ustnelementread.h"
#include "cadbridge/readback/ustnlocate.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colortables.h"
#include "cadbridge/symbology/weighttables.h"
#include "common/numbers.h"
#include "common/processes.h"
#include "model/cadmodel.h"
#include "model/readelements.h"
#include "model/ustncomdump.h"
#include "platform/automationerror.h"

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Must equal the value the macro gives i before it reads elem.type: a first line still holding it
// means that no type was read.
constexpr int kNothingLocated = -1000;
constexpr int kCellHeader = 2;
constexpr int kLispVariablePauseMs = 100;

// The macro prints 18 lines, and pickByBasic finds each value by its index: 0 the type, 5 to 9 the
// text's values, 10 the cell name, 11 the colour, 14 the level name, 17 the file number. Both
// branches of an If must therefore print equally many lines, and a print added in the middle
// shifts all indexes after it.
LocateMacro propertiesMacro(bool v8)
{
    LocateMacro macro;
    macro.dims = vkLocateDims();
    macro.dims << QStringLiteral("dim points() as MbePoint")
               << QStringLiteral("dim iPoint as Integer")
               << QStringLiteral("dim i as Integer")
               << QStringLiteral("Dim continueLocate as Integer")
               << QStringLiteral("Dim s as String")
               << QStringLiteral("Dim elemText as String")
               << QStringLiteral("Dim cmdString as String");
    // v8 is captured by value because the body is called after this function has returned.
    macro.body = [v8](const QString& openAnswer) {
        QStringList body = {openAnswer,
                            QStringLiteral("i = -1000"),
                            QStringLiteral("i = elem.type"),
                            QStringLiteral("print #1,i"),
                            QStringLiteral("print #1,Str$(filePos)"),
                            QStringLiteral("print #1,Str$(point.x)"),
                            QStringLiteral("print #1,Str$(point.y)"),
                            QStringLiteral("print #1,Str$(point.z)"),
                            QStringLiteral("If (elem.type=MBE_Text) Then"),
                            QStringLiteral("print #1,elem.charHeight"),
                            QStringLiteral("print #1,elem.charWidth"),
                            QStringLiteral("print #1,elem.justification"),
                            QStringLiteral("print #1,elem.font"),
                            QStringLiteral("status=elem.getString(elemText)"),
                            QStringLiteral("print #1,elemText"),
                            QStringLiteral("Else")};
        for (int i = 0; i < 4; ++i)
            body << QStringLiteral("print #1,\"-1\"");
        // The cell name is printed before nextComponent, since after that step elem stands on a
        // component of the cell. Colour, level, style and weight of a cell header are thus those
        // of its first component, while a shared cell is not stepped into.
        body << QStringLiteral("print #1,\" \"") << QStringLiteral("End If")
             << QStringLiteral("If (elem.type=MBE_CellHeader) or (elem.type=MBE_SharedCell) Then")
             << QStringLiteral("print #1,elem.cellName")
             << QStringLiteral("If elem.type = MBE_CellHeader Then")
             << QStringLiteral("stat=elem.nextComponent") << QStringLiteral("End If")
             << QStringLiteral("Else") << QStringLiteral("print #1,\" \"")
             << QStringLiteral("End If") << QStringLiteral("print #1,elem.color")
             << QStringLiteral("print #1,elem.level") << QStringLiteral("i = 0");
        if (v8)
            body << QStringLiteral("i = elem.levelCode");
        body << QStringLiteral("print #1,i") << QStringLiteral("s = \"\"");
        if (v8)
            body << QStringLiteral("s = elem.levelName");
        body << QStringLiteral("print #1,s") << QStringLiteral("print #1,elem.style")
             << QStringLiteral("print #1,elem.weight")
             << QStringLiteral("If elem.isFromActiveModel Then") << QStringLiteral("print #1,0")
             << QStringLiteral("Else") << QStringLiteral("print #1,elem.fileNum")
             << QStringLiteral("End If") << QStringLiteral("Close #1")
             << QStringLiteral("elem.display MBE_NormalDraw");
        return body;
    };
    return macro;
}

// The object model's colour, weight and line style of the element picked by the macro.
void rereadSymbology(const QString& handle, ElementProperties& p)
{
    AutoValue element;
    element = vkElementFromHandleInModel(handle, vkLastPickModel);
    // The values are assigned one after another, so an error midway keeps those already read and
    // leaves the macro's values in the rest: if LineWeight fails, the new colour stays beside the
    // old weight and line style.
    try {
        p.color = element.get(QStringLiteral("Color")).toInt();
        vkLastPickColor = p.color;
        p.weight = element.get(QStringLiteral("LineWeight")).toInt();
        p.lineStyle =
            element.get(QStringLiteral("LineStyle")).get(QStringLiteral("Name")).toText();
        // The same word that lineStyleOf gives for BYLAYER.
        if (p.lineStyle.compare(QLatin1String("ByLevel"), Qt::CaseInsensitive) == 0)
            p.lineStyle = QStringLiteral("-1");
    } catch (const AutomationError&) {
    }
}

// Returns the wait result of the macro, or 0 when it ended without an answer. p is filled from a
// complete answer only.
int pickByBasic(const QString& prompt, ElementProperties& p)
{
    const bool v8 = vkCadKind == CadKind::Ustn;
    const LocateAnswer answer =
        vkRunLocateMacro(propertiesMacro(v8), prompt,
                         QStringLiteral("Wskaż element, lub kliknij przerwij aby zakończyć."));
    if (answer.waited <= 0)
        return answer.waited;
    if (!answer.lines)
        return 0; // nothing located
    const QStringList& lines = *answer.lines;
    // value() gives an empty string beyond the end of the list, so the first lines can be read
    // before their count is checked.
    auto line = [&lines](qsizetype i) { return lines.value(i).trimmed(); };
    auto number = [&line](qsizetype i) { return StrToFloatTolerant(line(i)); };
    const int type = line(0).toInt();
    vkLastPickFilePos = line(1).toLongLong();
    vkLastPickPoint = {number(3), number(2), number(4)};
    if (type != kNothingLocated && lines.size() >= 18) {
        p.height = number(5);
        p.width = number(6);
        p.justification = int(number(7));
        p.textStyle = line(8);
        // Taken without trimming, so that spaces at either end of the text are kept.
        p.text = lines.value(9); // a blank for other elements
        p.blockName = line(10);
        p.color = int(number(11));
        vkLastPickColor = p.color;
        p.layer = line(12);
        if (v8)
            p.layer = line(14); // the level's name in place of its number
        p.lineStyle = line(15);
        p.weight = number(16);
        vkLastPickModel = vkUstnModelOfFileNumber(lines.value(17));
        p.kindWord = vkUstnKindWord(type);
    }
    if (v8 && vkUseOle) {
        QString handle;
        handle = vkHandleFromFilePos(vkLastPickFilePos, vkLastPickModel.toLongLong());
        vkLastPickHandle = handle;
        // A cell header is left out because the macro took its symbology from the first component,
        // which the header's own values would overwrite.
        if (!handle.isEmpty() && type != kNothingLocated && type != kCellHeader)
            rereadSymbology(handle, p);
    }
    return answer.waited;
}

// The picked element read into a drawing model; the element itself gives its kind and weight.
int pickConnect(const QString& prompt, ElementProperties& p)
{
    double x = 0.0, y = 0.0, z = 0.0;
    const std::unique_ptr<CmEntities> model = ReadElements(3, prompt, x, y, z, QString());
    if (!model || model->Count() == 0)
        return 0;
    // The first entity stands for the pick; any others in the model are ignored.
    const CmEntity* entity = model->GetEntity(0);
    if (const auto* text = ExactlyAs<CmTextEntity>(entity)) {
        p.height = text->FontHeight;
        p.width = text->FontWidith;
        p.justification = text->alignment;
        p.textStyle.clear();
        p.text = text->Text;
    }
    if (const auto* symbol = ExactlyAs<CmSymbolEntity>(entity))
        p.blockName = symbol->SymbolName;
    p.color = entity->Color;
    p.layer = entity->Layer;
    // An entity that is not graphic has no LineStyle member to read and gets "0", the word
    // lineStyleOf uses for a continuous line.
    const auto* graphic = dynamic_cast<const CmGraphicEntity*>(entity);
    p.lineStyle = graphic ? graphic->LineStyle.toString() : QStringLiteral("0");
    AutoValue element;
    element = vkElementFromHandleInModel(entity->Handle.toString(), vkLastPickModel);
    // When the element cannot be read, kindWord and weight keep what they held on entry.
    if (const std::optional<UstnElementReading> read = vkReadUstnElement(element)) {
        p.kindWord = vkUstnKindWord(UstnElementType(element));
        p.weight = read->weight; // of the first component of a complex element
    }
    vkLastPickColor = p.color;
    vkLastPickHandle = entity->Handle;
    return 1;
}

// Returns 1 when the element was read, 0 both when nothing was picked and when reading it failed,
// and vkNotSupported without OLE, as the properties come from the automation object.
int pickAcad(const QString& prompt, ElementProperties& p)
{
    if (!vkUseOle)
        return vkNotSupported;
    QString handle;
    vkPickElement(prompt, vkLastPickPoint.X, vkLastPickPoint.Y, handle);
    if (handle.isEmpty())
        return 0;
    try {
        const AutoValue entity = vkDocument.call(QStringLiteral("HandleToObject"), {handle});
        vkGetEntityProperties(entity, p);
        // Kept as the CAD's own colour, whereas p.color may have been converted to MicroStation
        // terms.
        vkLastPickColor = vkGetEntityColor(entity);
        return 1;
    } catch (const AutomationError&) {
        return 0;
    }
}

// Runs the read and tells whether it went through. An AutomationError is thrown before the
// assignment inside the lambda takes place, so the variable keeps its earlier value; callers set
// their default first and often ignore the result. Other exceptions pass through.
template <class Read>
bool tryRead(Read read)
{
    try {
        read();
        return true;
    } catch (const AutomationError&) {
        return false;
    }
}

QString handleOf(const AutoValue& entity)
{
    QString handle;
    tryRead([&] { handle = entity.get(QStringLiteral("Handle")).toText(); });
    return handle;
}

// Tries EntityName, then ObjectName if the first fails or is empty. The result is empty when
// neither can be read.
QString entityName(const AutoValue& entity)
{
    QString name;
    for (const char* member : {"EntityName", "ObjectName"}) {
        tryRead([&] { name = entity.get(QLatin1String(member)).toText(); });
        if (!name.isEmpty())
            break;
    }
    int type = -1;
    // type starts at -1 so that a failed read is not mistaken for type 0.
    if (name == QLatin1String("UnknownType") &&
        tryRead([&] { type = entity.get(QStringLiteral("EntityType")).toInt(); }) && type == 0) {
        // Group 0 of the entity's data is its type name, such as LINE. The expression stores it in
        // a LISP variable, and the pause gives the CAD time to run it before the variable is
        // fetched; if that fetch fails, name stays "UnknownType".
        const QString lisp = QStringLiteral("(setq ovtmpstr (cdr(assoc 0 (entget(handent %1)))))")
                                 .arg(vkLispString(handleOf(entity)));
        vkEvalLisp(lisp);
        SleepMs(kLispVariablePauseMs);
        tryRead([&] {
            name = vkDocument.call(QStringLiteral("GetLispVariable"), {QStringLiteral("ovtmpstr")})
                       .toText();
        });
    }
    return name;
}

QString layerOf(const AutoValue& entity)
{
    QString layer;
    // An empty layer name that was read without an error is returned as it is; LISP is asked only
    // when the property fails.
    if (tryRead([&] { layer = entity.get(QStringLiteral("Layer")).toText(); }))
        return layer;
    // Group 8 of the entity's data holds the layer name.
    const QString lisp = QStringLiteral("(setq $USERSI1 (cdr(assoc 8 (entget(handent %1)))))\r")
                             .arg(vkLispString(handleOf(entity)));
    if (vkEvalLisp(lisp) == vkDone) {
        const AutoValue value = vkReadCadVariable(QStringLiteral("$USERSI1"));
        if (!value.isNull() && !value.isEmpty())
            layer = value.toText();
    }
    return layer;
}

// Gives "0" for a continuous line and "-1" for one that follows its layer or whose Linetype cannot
// be read; any other name is returned unchanged, so "Continuous" becomes "0" and "DASHED" stays. A
// multiline answers with its style name instead, if it has one.
QString lineStyleOf(const AutoValue& entity, const QString& name)
{
    QString style;
    if (vkAcadEntityClass(name) == QLatin1String("MLINE"))
        tryRead([&] { style = entity.get(QStringLiteral("StyleName")).toText(); });
    if (!style.isEmpty())
        return style;
    if (!tryRead([&] { style = entity.get(QStringLiteral("Linetype")).toText(); }))
        return QStringLiteral("-1");
    if (style.toUpper() == QLatin1String("CONTINUOUS"))
        return QStringLiteral("0");
    if (style.toUpper() == QLatin1String("BYLAYER"))
        return QStringLiteral("-1");
    return style;
}

} // namespace

// Fills p from an automation entity, replacing what the fields set here held before. The kind word
// is settled in steps: first from the entity's name or type number, then overruled by the
// properties the entity turns out to have.
void vkGetEntityProperties(const AutoValue& entity, ElementProperties& p)
{
    const QString name = entityName(entity);
    if (!name.isEmpty()) {
        p.kindWord = vkAcadKindWord(name);
    } else {
        int type = -1;
        tryRead([&] { type = entity.get(QStringLiteral("EntityType")).toInt(); });
        p.kindWord = vkAcadKindWordOfType(type);
    }
    // The order of this test and the next matters: an entity with a Name counts as a Symbol, but
    // one that also has a TextString ends as Text.
    if (tryRead([&] { p.blockName = entity.get(QStringLiteral("Name")).toText(); }))
        p.kindWord = QStringLiteral("Symbol");
    else
        p.blockName.clear();
    if (tryRead([&] { p.text = entity.get(QStringLiteral("TextString")).toText(); }))
        p.kindWord = QStringLiteral("Text");
    else
        p.text.clear();
    // Stays -1 when the entity gives no line weight.
    p.weight = -1;
    tryRead([&] {
        const int lineWeight = entity.get(QStringLiteral("Lineweight")).toInt();
        p.weight = vkUstnTermsReadBack ? vkUstnWeightFromLineWeight(lineWeight) : lineWeight;
    });
    // Colours and weights in MicroStation terms unless the caller asked for the CAD's own.
    const int color = vkGetEntityColor(entity);
    // A negative colour is not looked up in the table but reported as -1: with vkUstnTermsReadBack
    // set, -3 gives -1, and without it -3 is kept.
    if (vkUstnTermsReadBack)
        p.color = color < 0 ? -1 : vkUstnColorFromAcadColor(color);
    else
        p.color = color;
    p.height = 0;
    tryRead([&] { p.height = entity.get(QStringLiteral("Height")).toDouble(); });
    p.width = 0;
    // ScaleFactor is the width relative to the height: height 2.5 with factor 0.8 gives width 2.0.
    // The height is assigned first so that it remains the width when there is no such property;
    // without a height the width is 0.
    if (p.height > 0) {
        p.width = p.height;
        tryRead([&] {
            p.width = entity.get(QStringLiteral("ScaleFactor")).toDouble() * p.height;
        });
    }
    p.justification = 25;
    p.layer = layerOf(entity);
    // The name found above is passed on rather than asked for again, as entityName may run LISP
    // and wait.
    p.lineStyle = lineStyleOf(entity, name);
    p.textStyle.clear();
    tryRead([&] { p.textStyle = entity.get(QStringLiteral("StyleName")).toText(); });
}

// The result is 0 when nothing was picked and vkNotSupported for a CAD kind without a route.
// Handle, model and colour of the last pick are reset first, so a pick that fails does not leave
// those of the one before.
int vkPickElementProperties(const QString& prompt, ElementProperties& properties)
{
    vkLastPickHandle.clear();
    vkLastPickModel.clear();
    vkLastPickColor = 0;
    // Named so that it lives until the chosen route has returned; a temporary would end at once.
    const CadOperation operation;
    switch (vkCadKind) {
    case CadKind::Ustn7: return pickByBasic(prompt, properties);
    case CadKind::Ustn:
        // From version 10 on the element is read through the model; earlier versions share the
        // Basic macro with Ustn7, there with v8 true.
        return vkCadVersion >= 10.0f ? pickConnect(prompt, properties)
                                     : pickByBasic(prompt, properties);
    case CadKind::AcadR14:
    case CadKind::Acad:
    case CadKind::Icad: return pickAcad(prompt, properties);
    default: return vkNotSupported;
    }
}
