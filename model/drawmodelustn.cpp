/*
 * Creates the model's entities as MicroStation elements through the application's automation
 * object. DrawModelUstn makes the missing levels, resets the active symbology and the text style,
 * and has one UstnModelWriter draw the top members in order. The writer builds an element, gives
 * it symbology and level and adds it to the model, after which the entity learns its handle;
 * circles, arcs and lines with bulges go through DrawEntity instead. Failures travel as
 * AutomationError: one raised while a member is drawn costs that member, one raised elsewhere ends
 * the run. The text style is shared by all texts, and SavedTextStyle puts its mask settings back.
 */
#include "model/drawmodelustn.h"

#include "cadbridge/elements/elementhandles.h"
#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/bridgestate.h"
#include "cadbridge/state/operationframe.h"
#include "cadbridge/symbology/colorsetter.h"
#include "cadbridge/symbology/levelsetter.h"
#include "cadbridge/symbology/linestyles.h"
#include "cadbridge/tables/namelists.h"
#include "cadbridge/xdata/xdata.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/debuglog.h"
#include "common/textjustification.h"
#include "model/attributelinks.h"
#include "model/cadmodel.h"
#include "model/drawmodel.h"
#include "model/entitylayers.h"
#include "model/transferstate.h"
#include "platform/automationerror.h"

#include <QElapsedTimer>

#include <cmath>
#include <numbers>

using platform::AutomationError;
using platform::AutoValue;

namespace {

// Turns the model's clockwise rotation into the counter-clockwise angle the rotation calls take: a
// quarter turn, pi/2, becomes 3*pi/2.
constexpr double kFullTurn = 2 * std::numbers::pi;

bool hasArcs(const CmPolylineEntity& line)
{
    // A polyarc whose bulges are all 0 counts as straight and is drawn from its vertices like a
    // plain polyline.
    const auto* arcs = ExactlyAs<CmPolyarcEntity>(&line);
    if (!arcs)
        return false;
    for (int i = 0; i < arcs->Vertices.Count(); ++i)
        if (arcs->BulgeAt(i) != 0.0)
            return true;
    return false;
}

// The active text style's mask settings, put back when the drawing ends however it ends.
class SavedTextStyle
{
public:
    explicit SavedTextStyle(const AutoValue& style)
        : m_style(style)
    {
        // If one of these reads raises, the destructor does not run; nothing has been changed by
        // then, so nothing needs putting back.
        m_mask = style.get(QStringLiteral("BackgroundFill"));
        m_margin = style.get(QStringLiteral("BackgroundMargin"));
        m_fillColor = style.get(QStringLiteral("BackgroundFillColor"));
        m_borderColor = style.get(QStringLiteral("BackgroundBorderColor"));
        m_borderWidth = style.get(QStringLiteral("BackgroundBorderWidth"));
    }
    ~SavedTextStyle()
    {
        // An exception leaving a destructor would end the program, so a refusal is only logged. It
        // also skips the settings that come after the refused one.
        try {
            m_style.put(QStringLiteral("BackgroundFill"), m_mask);
            m_style.put(QStringLiteral("BackgroundFillColor"), m_fillColor);
            m_style.put(QStringLiteral("BackgroundBorderColor"), m_borderColor);
            m_style.put(QStringLiteral("BackgroundBorderWidth"), m_borderWidth);
            m_style.put(QStringLiteral("BackgroundMargin"), m_margin);
        } catch (const AutomationError&) {
            DebugLog(QStringLiteral("Nie przywrócono ustawień maski aktywnego stylu tekstu."));
        }
    }
    SavedTextStyle(const SavedTextStyle&) = delete;
    SavedTextStyle& operator=(const SavedTextStyle&) = delete;

private:
    AutoValue m_style, m_mask, m_margin, m_fillColor, m_borderColor, m_borderWidth;
};

class UstnModelWriter
{
public:
    // The design file, model and text style are fetched once, so a writer serves one run over the
    // model that was active when it was made.
    explicit UstnModelWriter(const AutoValue& application)
        : m_app(application)
        , m_design(application.get(QStringLiteral("ActiveDesignFile")))
        , m_model(application.get(QStringLiteral("ActiveModelReference")))
        , m_textStyle(application.get(QStringLiteral("ActiveSettings")).get(QStringLiteral("TextStyle")))
    {
    }

    const AutoValue& textStyle() const { return m_textStyle; }

    // One entity created as an element, with its dependants; raises on automation errors.
    void DrawEntityUstn(CmEntity& e)
    {
        switch (e.Kind()) {
        case CmKind::Polyline:
        case CmKind::Polyarc: polyline(static_cast<CmPolylineEntity&>(e)); break;
        case CmKind::Symbol: symbol(static_cast<CmSymbolEntity&>(e)); break;
        case CmKind::Text: text(static_cast<CmTextEntity&>(e)); break;
        case CmKind::Group:
            for (const auto& member : static_cast<CmEntities&>(e).EntList()) {
                // The members take the group's string in place of their own, and nested groups
                // pass it further down. A member that raises ends its group: the later ones are
                // not drawn, and the outermost group counts as one failure.
                member->XDataString = e.XDataString;
                DrawEntityUstn(*member);
            }
            break;
        case CmKind::Circle:
        case CmKind::Arc: primitive(e); break;
        }
    }

private:
    AutoValue point(double x, double y, double z) const { return AutoValue::point(x, y, z); }

    // Does not set the level; the callers do. An empty line style leaves the element with the one
    // it was created with.
    void symbology(const AutoValue& element, const CmGraphicEntity& e, bool lineStyle = true)
    {
        element.put(QStringLiteral("Color"), e.Color);
        // The style by the name the bridge sets it with ("DOT" is MicroStation's 1).
        if (lineStyle && !e.LineStyle.isEmpty())
            element.put(QStringLiteral("LineStyle"),
                        named(QStringLiteral("LineStyles"), vkUstnLineStyleName(e.LineStyle)));
        element.put(QStringLiteral("LineWeight"), int(std::trunc(e.Weight)));
    }

    AutoValue named(const QString& collection, const QString& name) const
    {
        // A name that is not found raises instead of leaving a default, so an entity with an
        // unknown level or line style is not added at all.
        const AutoValue found = m_design.get(collection).call(QStringLiteral("Find"), {name});
        if (!found.isObject())
            throw AutomationError(AutomationError::Kind::Failed, collection + u' ' + name);
        return found;
    }

    // Adds the element to the active model and makes it the entity's.
    void add(const AutoValue& element, CmEntity& e)
    {
        // The handle is read and the attribute string written only once the element belongs to the
        // model.
        m_model.call(QStringLiteral("AddElement"), {element});
        e.Handle = vkHandleFromElement(element);
        if (!e.XDataString.isEmpty())
            vkSetXData(element, vkXDataAppName, e.XDataString);
    }

    void polyline(CmPolylineEntity& e)
    {
        if (hasArcs(e)) {
            // Arcs of a polyline have no vertex form here: the bridge draws them as DrawModel does.
            primitive(e);
            return;
        }
        const TPointList& v = e.Vertices;
        // Also catches an empty list, so the reads of vertices 0 and 1 below stay in range.
        if (v.Count() < 2)
            throw AutomationError(AutomationError::Kind::BadArgument, QStringLiteral("Linia ma jeden wierzchołek"));
        AutoValue element = m_app.call(QStringLiteral("CreateLineElement"),
                                       {AutoValue::null(), point(v.GetX(0), v.Gety(0), v.GetZ(0)),
                                        point(v.GetX(1), v.Gety(1), v.GetZ(1))});
        // The line is created with two vertices and i is the position of each further one: four
        // vertices make calls with 2 and 3.
        for (int i = 2; i < v.Count(); ++i)
            element.call(QStringLiteral("AddVertex"), {point(v.GetX(i), v.Gety(i), v.GetZ(i)), i});
        symbology(element, e);
        element.put(QStringLiteral("Level"), named(QStringLiteral("Levels"), e.Layer));
        // The finished line serves as the template of the shape, so its symbology and level must
        // be set before this step. Only the shape is then added to the model.
        if (e.Closed)
            element = m_app.call(QStringLiteral("CreateShapeElement"),
                                 {element, element.get(QStringLiteral("Vertices"))});
        add(element, e);
    }

    void symbol(CmSymbolEntity& e)
    {
        const AutoValue at = point(e.x, e.y, e.z);
        if (e.SymbolName.isEmpty()) {
            // A point is a line whose two ends coincide. symbology() is told to leave the line
            // style alone because style "0" is set next.
            const AutoValue element = m_app.call(QStringLiteral("CreateLineElement"), {AutoValue::null(), at, at});
            symbology(element, e, false);
            element.put(QStringLiteral("LineStyle"), named(QStringLiteral("LineStyles"), QStringLiteral("0")));
            element.put(QStringLiteral("Level"), named(QStringLiteral("Levels"), e.Layer));
            add(element, e);
            return;
        }
        const AutoValue cell = m_app.call(QStringLiteral("CreateCellElement"), {e.SymbolName, at, true});
        // Scaling and rotation are both about the insertion point, which therefore stays where it
        // is.
        if (SymbolScale != 1.0)
            cell.call(QStringLiteral("ScaleUniformly"), {at, SymbolScale});
        cell.call(QStringLiteral("RotateAboutZ"), {at, kFullTurn - e.rotation});
        // A cell the program places takes the active symbology: the model's takes its entity's.
        if (cell.get(QStringLiteral("IsGraphical")).toBool())
            symbology(cell, e);
        cell.put(QStringLiteral("Level"), named(QStringLiteral("Levels"), e.Layer));
        // add() is not used here: it would write the attribute string at once, before the loop
        // below has put the links into it. The handle, however, is needed already, for the texts'
        // LINK.
        m_model.call(QStringLiteral("AddElement"), {cell});
        e.Handle = vkHandleFromElement(cell);
        for (const auto& member : e.Attributes.EntList()) {
            auto* attribute = ExactlyAs<CmTextEntity>(member.get());
            if (!attribute || attribute->Text.isEmpty())
                continue;
            // The text names its cell; the cell's value names the text that shows it.
            PackedText own = QStringLiteral("LINK=") + e.Handle;
            // Sets the attribute's own items aside, so that the text element is given LINK with
            // the cell's handle as its string.
            std::swap(own, attribute->XDataString);
            DrawEntityUstn(*attribute);
            // Brings the original string back, because LinkAttributeText reads the key from its
            // "AL" item.
            std::swap(own, attribute->XDataString);
            LinkAttributeText(e.XDataString, *attribute, attribute->Handle);
            // The entity ends with the LINK string, the same one its element carries.
            attribute->XDataString = own;
        }
        // Written after the loop, so that one write carries all the links.
        if (!e.XDataString.isEmpty())
            vkSetXData(cell, vkXDataAppName, e.XDataString);
    }

    void text(CmTextEntity& e)
    {
        // m_maskOn mirrors the style's BackgroundFill, which is put only when it changes from one
        // text to the next. It starts false, and DrawModelUstn switches the fill off before the
        // first text to match.
        if (e.mask) {
            if (!m_maskOn) {
                m_textStyle.put(QStringLiteral("BackgroundFill"), true);
                m_maskOn = true;
            }
            // The margin follows the letter height: a text 2.5 high gets 0.5 both ways.
            m_textStyle.call(QStringLiteral("SetBackgroundMargin"), {0.2 * e.FontHeight, 0.2 * e.FontHeight});
            // A masked text gets its colour from the active colour, since Color is not put on its
            // element further down.
            vkSetActiveColorUstn(e.Color);
        } else if (m_maskOn) {
            m_textStyle.put(QStringLiteral("BackgroundFill"), false);
            m_maskOn = false;
        }
        const AutoValue at = point(e.x, e.y, e.z);
        const AutoValue rotation = m_app.call(QStringLiteral("RotationAboutZ"), {kFullTurn - e.rotation});
        QString shown = e.Text;
        // Only the shown copy changes: "a_b;c" appears as "a b" with "c" on the next line. Text
        // keeps its spelling, which LinkAttributeText later compares with the symbol's value.
        shown.replace(u';', u'\r').replace(u'_', u' ');
        if (const int justification = CodeToUstnJustification(e.alignment); justification >= 0)
            m_textStyle.put(QStringLiteral("Justification"), justification);
        m_textStyle.put(QStringLiteral("Height"), e.FontHeight);
        m_textStyle.put(QStringLiteral("Width"), e.FontWidith);
        // The text takes its look from the style at the moment it is created, so the settings
        // above must come before this call.
        const AutoValue element =
            m_app.call(QStringLiteral("CreateTextElement"), {AutoValue::null(), shown, at, rotation});
        if (vkCadVersion >= 10.0f) {
            // CONNECT places a text by its justification: it is moved back onto its point.
            const AutoValue origin = element.get(QStringLiteral("Origin"));
            const platform::AutoArray& o = origin.toArray();
            // The move is the wanted point less the actual origin: x 100 with an origin at 98.5
            // moves the text by 1.5.
            element.call(QStringLiteral("Move"), {point(e.x - o.at(0).toDouble(), e.y - o.at(1).toDouble(),
                                                        e.z - o.at(2).toDouble())});
        }
        element.put(QStringLiteral("LineWeight"), int(std::trunc(e.Weight)));
        element.put(QStringLiteral("Level"), named(QStringLiteral("Levels"), e.Layer));
        if (!m_maskOn)
            element.put(QStringLiteral("Color"), e.Color);
        add(element, e);
        if (e.Leader)
            DrawEntityUstn(*e.Leader);
    }

    // DrawEntity records the handle and the attribute string itself, so add() is not called. Its
    // count of misses becomes an exception, and the loop in DrawModelUstn treats it like any other
    // failure.
    void primitive(CmEntity& e)
    {
        if (DrawEntity(e) > 0)
            throw AutomationError(AutomationError::Kind::Failed, QStringLiteral("Nie narysowano elementu"));
    }

    AutoValue m_app, m_design, m_model, m_textStyle;
    bool m_maskOn = false;
};

void makeMissingLevels(const CmEntities& model)
{
    const QStringList existing = vkGetLevelNames().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    for (const QString& layer : GetEntityLayers(model)) {
        // Case is ignored: a layer "Drogi" needs no new level where "DROGI" exists.
        if (existing.contains(layer, Qt::CaseInsensitive))
            continue;
        // Setting the name active is the only step taken to make the level. It changes the active
        // level, which DrawModelUstn sets to "0" afterwards.
        vkSetActiveLevel(layer);
        vkUstnApplication.call(QStringLiteral("ShowStatus"), {QString()});
    }
}

void showProgress(const QString& prompt)
{
    vkUstnApplication.call(QStringLiteral("ShowCommand"), {QStringLiteral("Import GML")});
    vkUstnApplication.call(QStringLiteral("ShowPrompt"), {prompt});
}

} // namespace

UstnDrawResult DrawModelUstn(CmEntities& model)
{
    UstnDrawResult result;
    const CadOperation link(CadOperation::Start::ConnectOnly);
    if (!vkConnected || vkUstnApplication.isEmpty())
        return result;
    try {
        // Comes before any drawing, because the writer raises for a level it cannot find.
        makeMissingLevels(model);
        vkSetActiveLevel(QStringLiteral("0"));
        vkSetActiveLineStyle(QStringLiteral("0"));
        vkSetActiveColorUstn(0);
        vkUstnApplication.get(QStringLiteral("CommandState")).call(QStringLiteral("StartDefaultCommand"));
        showProgress(QStringLiteral("Tworzę obiekty..."));
        vkUstnApplication.call(QStringLiteral("ShowStatus"), {QString()});

        UstnModelWriter writer(vkUstnApplication);
        // Must be made before the puts below, or it would save the changed values as the old ones.
        // Declared after the writer, it is destroyed first.
        const SavedTextStyle saved(writer.textStyle());
        writer.textStyle().put(QStringLiteral("BackgroundFill"), false);
        writer.textStyle().put(QStringLiteral("BackgroundFillColor"), 255);
        writer.textStyle().put(QStringLiteral("BackgroundBorderColor"), 255);
        writer.textStyle().put(QStringLiteral("BackgroundBorderWidth"), 0.0);
        writer.textStyle().call(QStringLiteral("SetBackgroundMargin"), {0.0, 0.0});

        QElapsedTimer shown;
        shown.start();
        const int count = model.Count();
        for (int i = 0; i < count; ++i) {
            CmEntity& e = *model.GetEntity(i);
            try {
                writer.DrawEntityUstn(e);
                // Counts top members: a group of ten lines adds 1.
                ++result.drawn;
            } catch (const AutomationError& error) {
                // One refused member does not cost the others: it is counted and left out.
                e.Handle.clear();
                ++result.failed;
                DebugLog(QStringLiteral("ERROR %1: %2").arg(i).arg(error.message()));
            }
            // Progress is shown at most about every two seconds, as each message costs automation
            // calls. With i = 149 of 300 it reads 14900 / 300 = 49%.
            if (shown.elapsed() > 2000) {
                showProgress(QStringLiteral("Tworzę obiekty  [wykonano %1%]").arg(i * 100 / count));
                shown.restart();
            }
        }
    } catch (const AutomationError& error) {
        // Reached by errors from the preparation or the progress messages. The text style has been
        // put back by then, and the counts so far are still returned.
        DebugLog(QStringLiteral("Rysowanie modelu w MicroStation przerwane: %1").arg(error.message()));
    }
    // How many members were left out; the drawn ones stay.
    if (result.failed > 0) {
        // The message is only information; an error in showing it must not cost the caller the
        // result.
        try {
            vkUstnApplication.call(QStringLiteral("ShowStatus"),
                                   {QStringLiteral("Pominięto elementów: %1").arg(result.failed)});
        } catch (const AutomationError&) {
        }
    }
    return result;
}
