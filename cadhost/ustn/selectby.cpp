/*
 * Holds the criteria of a select-by search and applies them to the elements of the working model.
 * Criteria arrive as key-ins through keyin, or by name through setExpression, and stay in the
 * members until changed, so several key-ins build up one search. "execute" then replaces the
 * host's selection with the elements that pass every active test in matches. Key-ins are checked
 * before they are stored, and a refused one shows an error and leaves the earlier criteria as they
 * were.
 */
#include "cadhost/ustn/selectby.h"

#include "cadhost/drawing/drawing.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/keyintext.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include <cmath>

namespace cadhost::ustn {

using platform::AutoValue;

namespace {

// The style number select-by gives "by level".
constexpr qint64 styleByLevel = 2147483647;

// The type words of the dialog's list and the element types each stands for.
const std::vector<std::pair<QString, std::vector<int>>>& typeNames()
{
    using namespace ElementType;
    // ELLIPSE and CIRCLE stand for the same element type, so either word finds both.
    static const std::vector<std::pair<QString, std::vector<int>>> names = {
        {QStringLiteral("CELL"), {CellHeader}},
        {QStringLiteral("LINE"), {Line}},
        {QStringLiteral("LINESTRING"), {LineString}},
        {QStringLiteral("SHAPE"), {Shape}},
        {QStringLiteral("TEXTNODE"), {TextNode}},
        {QStringLiteral("CURVE"), {Curve}},
        {QStringLiteral("COMPLEXSTRING"), {ComplexChain}},
        {QStringLiteral("COMPLEXSHAPE"), {ComplexShape}},
        {QStringLiteral("ELLIPSE"), {Ellipse}},
        {QStringLiteral("CIRCLE"), {Ellipse}},
        {QStringLiteral("ARC"), {Arc}},
        {QStringLiteral("TEXT"), {Text}},
        {QStringLiteral("BSPLINECURVE"), {BsplineCurve}},
        {QStringLiteral("SHAREDCELL"), {SharedCell}},
        {QStringLiteral("MULTILINE"), {Multiline}},
    };
    return names;
}

// Empty for anything that is not a whole number as it stands, such as "3.5" or no text; the
// callers use this to tell numbers from names.
std::optional<qint64> wholeNumber(const QString& text)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<double> realNumber(const QString& text)
{
    bool ok = false;
    const double n = text.trimmed().toDouble(&ok);
    // Qt also reads "inf" and "nan" as numbers; neither makes a usable size, so they are refused.
    return ok && std::isfinite(n) ? std::optional(n) : std::nullopt;
}

// Names of a list: blanks and commas separate them outside double quotes.
QStringList namesOf(const QString& words)
{
    QStringList names;
    // A comma followed by a blank leaves an empty piece between them, which is dropped: "1, 2"
    // gives two names.
    for (const QString& name : splitOutsideQuotes(words, QStringLiteral(" ,"), true)) {
        if (!name.isEmpty()) {
            names << name;
        }
    }
    return names;
}

double textHeightOf(const Entity& e)
{
    if (const TextData* t = e.textData()) {
        return t->height;
    }
    return e.kind() == EntityKind::MText ? e.data<MTextData>().height : 0.0;
}

double textWidthOf(const Entity& e)
{
    if (const TextData* t = e.textData()) {
        return t->height * t->widthFactor;
    }
    // Multi-line text has no width factor here, so its height serves as its width. Entities that
    // are not text give 0, but matches tests the type as well.
    return e.kind() == EntityKind::MText ? e.data<MTextData>().height : 0.0;
}

QString textStyleOf(const Entity& e)
{
    if (const TextData* t = e.textData()) {
        return t->style;
    }
    return e.kind() == EntityKind::MText ? e.data<MTextData>().style : QString();
}

} // namespace

SelectBy::SelectBy(UstnHost& host)
    : m_host(host)
{
}

// Splits off the first word as the command, in any case of letters, and treats what follows as its
// value. The value is kept in two forms: upper case for comparing with fixed words, and as typed
// for names and messages. For "color bylevel" the command is COLOR and the value is compared as
// BYLEVEL.
void SelectBy::keyin(const QString& arguments)
{
    const QString text = arguments.trimmed();
    const QString what = text.section(QLatin1Char(' '), 0, 0).toUpper();
    const QString rest = text.section(QLatin1Char(' '), 1, -1, QString::SectionSkipEmpty).trimmed();
    const QString restUpper = rest.toUpper();
    auto refuse = [&] {
        m_host.showError(QStringLiteral("Nieprawidłowe polecenie selectby %1").arg(text));
    };
    // "on" and "off" switch a test; a value sets it and leaves the switch as it is.
    auto onOffOrNumber = [&](bool& on, auto set) {
        // The words are looked at before the setter runs, so "off" keeps the stored value and a
        // later "on" brings the same test back.
        if (restUpper == QLatin1String("ON") || restUpper == QLatin1String("OFF")) {
            on = restUpper == QLatin1String("ON");
        } else if (!set()) {
            refuse();
        }
    };
    if (what == QLatin1String("EXECUTE") && rest.isEmpty()) {
        execute();
    } else if (what == QLatin1String("TYPE")) {
        if (!typeWords(restUpper)) {
            refuse();
        }
    } else if (what == QLatin1String("LEVEL")) {
        if (!levelWords(rest)) {
            refuse();
        }
    } else if (what == QLatin1String("CELLNAME") || what == QLatin1String("SHAREDCELLNAME")) {
        (what == QLatin1String("CELLNAME") ? m_cellNames : m_sharedCellNames) = namesOf(rest);
    } else if (what == QLatin1String("COLOR")) {
        onOffOrNumber(m_colorOn, [&] {
            const auto n = restUpper == QLatin1String("BYLEVEL") ? std::optional<qint64>(ByLevel)
                                                                 : wholeNumber(rest);
            // The range runs from ByLevel itself up to 255; a value outside it, such as 300,
            // leaves m_color alone and is refused.
            if (!n || *n < ByLevel || *n > 255) {
                return false;
            }
            m_color = int(*n);
            return true;
        });
    } else if (what == QLatin1String("WEIGHT")) {
        onOffOrNumber(m_weightOn, [&] {
            const auto n = restUpper == QLatin1String("BYLEVEL") ? std::optional<qint64>(ByLevel)
                                                                 : wholeNumber(rest);
            if (!n || *n < ByLevel || *n > 31) {
                return false;
            }
            m_weight = int(*n);
            return true;
        });
    } else if (what == QLatin1String("STYLE")) {
        // A style number, or the name of a custom line style (in double quotes when it has
        // blanks).
        onOffOrNumber(m_styleOn, [&] {
            // A number is tried before a name, so a style name made of digits has to be quoted.
            // Quotes also keep a name such as "on" from being taken as the switch.
            if (const auto n = wholeNumber(rest)) {
                if (*n < 0) {
                    return false;
                }
                m_style = *n;
                // A stored name takes precedence in matches, so it must go for the number to
                // count.
                m_styleName.clear();
                return true;
            }
            const QString name = unquoted(rest);
            if (name.isEmpty()) {
                return false;
            }
            m_styleName = name;
            return true;
        });
    } else if (what == QLatin1String("TEXTHEIGHT") || what == QLatin1String("TEXTWIDTH")) {
        const auto n = realNumber(rest);
        if (!n || *n <= 0) {
            refuse();
        } else {
            // Unlike colour, weight and style, a size turns its own test on. "off" is no number
            // and is refused here; the test is switched off through setExpression.
            const bool height = what == QLatin1String("TEXTHEIGHT");
            (height ? m_heightOn : m_widthOn) = true;
            (height ? m_height : m_width) = *n;
        }
    } else if (what == QLatin1String("TEXTFONT")) {
        const auto n = wholeNumber(rest);
        if (!n || *n < 0 || *n > 255) {
            refuse();
        } else {
            // The font has no switch: the test applies from the first accepted number on.
            m_font = int(*n);
        }
    } else {
        m_host.showError(QStringLiteral("Nieznane polecenie selectby %1").arg(text));
    }
}

// Expects upper-case words, as keyin passes them. Returns false for an unknown word, leaving the
// types as they were.
bool SelectBy::typeWords(const QString& words)
{
    if (words == QLatin1String("ALL") || words == QLatin1String("NONE")) {
        // Both words empty the set. After NONE no element matches until a type is added; after ALL
        // the set is not consulted.
        m_allTypes = words == QLatin1String("ALL");
        m_types.clear();
        return true;
    }
    const auto& names = typeNames();
    const auto it = std::find_if(names.begin(), names.end(),
                                 [&](const auto& entry) { return entry.first == words; });
    if (it == names.end()) {
        return false;
    }
    m_allTypes = false;
    // Types add up over key-ins: "type line" and then "type arc" search for both. The first type
    // after ALL starts from an empty set, so it narrows the search to that type.
    m_types.insert(it->second.begin(), it->second.end());
    return true;
}

// Reads the value in its typed form. False means that no level was named and keyin shows the
// refusal; an unknown level shows its own message here and returns true, so that a second one does
// not follow.
bool SelectBy::levelWords(const QString& words)
{
    if (words.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) {
        m_allLevels = true;
        m_levels.clear();
        return true;
    }
    // A list of level numbers or names: each a level of the design file.
    const Drawing& d = m_host.drawing();
    // Gathered apart from m_levels, so one bad name leaves the earlier list whole. A good list
    // replaces the earlier one, where types add to it.
    std::set<int> levels;
    const QStringList names = namesOf(words);
    for (const QString& name : names) {
        const auto number = wholeNumber(name);
        // Level numbers start at 1 and layer indexes at 0: level 3 is index 2 and is stored as 3
        // again below. A name made of digits is read as a number.
        const int index = number ? int(*number) - 1 : d.layers().indexOf(name);
        if (index < 0 || index >= d.layers().count()) {
            m_host.showError(QStringLiteral("Nie ma poziomu %1").arg(name));
            return true;
        }
        levels.insert(index + 1);
    }
    if (levels.empty()) {
        return false;
    }
    m_allLevels = false;
    m_levels = std::move(levels);
    return true;
}

// True when the element passes each test that is set. The tests run one after another and the
// first that fails ends the check; a criterion that is not set lets everything through.
bool SelectBy::matches(const Entity& e, const Drawing& d) const
{
    const int type = elementType(e, d);
    if (!m_allTypes && !m_types.count(type)) {
        return false;
    }
    // Same numbering as in levelWords. A layer that is not found comes out as 0, which is never in
    // the list.
    if (!m_allLevels && !m_levels.count(d.layers().indexOf(e.layer) + 1)) {
        return false;
    }
    const bool cell = type == ElementType::CellHeader || type == ElementType::SharedCell;
    const QStringList& names = type == ElementType::SharedCell ? m_sharedCellNames : m_cellNames;
    // One name list is enough to limit the search to cells. Each kind of cell is then held against
    // its own list, so with just "cellname" given, shared cells face an empty list and fail. The
    // type test comes first because the block name is read from insert data.
    if (!m_cellNames.isEmpty() || !m_sharedCellNames.isEmpty()) {
        if (!cell || !names.contains(e.data<InsertData>().block, Qt::CaseInsensitive)) {
            return false;
        }
    }
    if (m_colorOn && ustnColorFromEntity(e.color) != m_color) {
        return false;
    }
    if (m_weightOn && ustnWeightFromLineweight(e.lineweight) != m_weight) {
        return false;
    }
    if (m_styleOn && !m_styleName.isEmpty()) {
        if (ustnStyleFromLinetype(e.linetype).compare(m_styleName, Qt::CaseInsensitive) != 0) {
            return false;
        }
    } else if (m_styleOn) {
        const QString style = ustnStyleFromLinetype(e.linetype);
        // "ByLevel" is no standard style number and gets the large constant. A custom style
        // without a number becomes -1, which keyin never stores, as it refuses negative numbers.
        const qint64 number = style == QLatin1String("ByLevel")
                                  ? styleByLevel
                                  : standardStyleNumber(style).value_or(-1);
        if (number != m_style) {
            return false;
        }
    }
    const bool text = type == ElementType::Text || type == ElementType::TextNode;
    // The wanted sizes are in units of resolution, the entity's in master units, so the latter are
    // scaled up. At 1000 units per master unit a height of 2.5 becomes 2500 and matches a wanted
    // 2500 or 2500.4, but not 2500.5.
    const double uors = m_host.identity().uorsPerMasterUnit;
    // Sizes are whole units of resolution in the file.
    if (m_heightOn && (!text || std::abs(textHeightOf(e) * uors - m_height) >= 0.5)) {
        return false;
    }
    if (m_widthOn && (!text || std::abs(textWidthOf(e) * uors - m_width) >= 0.5)) {
        return false;
    }
    // A negative font number counts as 0, so "textfont 0" also finds texts whose style gives no
    // font number of its own.
    if (m_font && (!text || std::max(fontNumberOfStyle(textStyleOf(e)), 0) != *m_font)) {
        return false;
    }
    return true;
}

// Replaces the selection instead of adding to it. It is cleared before the drawing is checked, so
// a search without a working model still leaves nothing selected.
void SelectBy::execute()
{
    const auto model = m_host.workingModel();
    const Drawing* d = model ? model->drawing() : nullptr;
    m_host.clearSelection();
    if (!d) {
        return;
    }
    for (const Handle handle : m_host.workingElements()) {
        const Entity* e = d->entity(handle);
        // A handle may have no entity behind it in the drawing; it is passed over.
        if (e && matches(*e, *d)) {
            m_host.select({model, handle});
        }
    }
}

// Looks a setting up by its exact lower-case name; an empty result means the name is not one of
// these. The switches read as -1 for on and 0 for off. "style" gives the stored number even while
// a style name is in force.
std::optional<AutoValue> SelectBy::expression(const QString& name) const
{
    if (name == QLatin1String("style")) {
        return AutoValue(m_style);
    }
    if (name == QLatin1String("textheightbutton") || name == QLatin1String("textwidthbutton")) {
        return AutoValue((name == QLatin1String("textheightbutton") ? m_heightOn : m_widthOn) ? -1 : 0);
    }
    if (name == QLatin1String("textheight") || name == QLatin1String("textwidth")) {
        return AutoValue(name == QLatin1String("textheight") ? m_height : m_width);
    }
    return std::nullopt;
}

// The writing side of expression, with the same names; false means an unknown name and nothing
// changed. Values are stored without the range checks of keyin.
bool SelectBy::setExpression(const QString& name, const AutoValue& value)
{
    if (name == QLatin1String("style")) {
        m_style = value.toInt64();
        m_styleName.clear();
    } else if (name == QLatin1String("textheightbutton")) {
        // Any number but 0 turns the test on, so the -1 that expression returns can be written
        // back.
        m_heightOn = value.toInt() != 0;
    } else if (name == QLatin1String("textwidthbutton")) {
        m_widthOn = value.toInt() != 0;
    } else if (name == QLatin1String("textheight")) {
        // Sets the size alone: here the test has to be turned on by its button, whereas the
        // "textheight" key-in does both.
        m_height = value.toDouble();
    } else if (name == QLatin1String("textwidth")) {
        m_width = value.toDouble();
    } else {
        return false;
    }
    return true;
}

} // namespace cadhost::ustn
