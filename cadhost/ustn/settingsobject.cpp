/*
 * Publishes the host's active settings, text styles, fonts and configuration variables as
 * automation objects. The constructors register lambdas; a read or write later fetches the host
 * through liveHost, so a settings object shows the values of that moment and keeps none itself. A
 * text style works either on the host's text settings, where a write takes effect at once, or on
 * an element, where reads use entity() and writes go to edit(). Setters depend on raiseBadArgument
 * not returning: the lines after it use the value as checked.
 */
#include "cadhost/ustn/settingsobject.h"

#include "cadhost/ustn/designfileobject.h"
#include "cadhost/ustn/elementobject.h"
#include "cadhost/ustn/objectvalues.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

namespace cadhost::ustn {

using platform::AutoArgs;
using platform::AutoValue;

namespace {

// The negated comparison also refuses NaN, for which d <= 0.0 would be false. The text in what is
// UTF-8, as it can hold Polish letters, and becomes the start of the message.
double positive(const AutoValue& v, const char* what)
{
    const double d = v.toDouble();
    if (!(d > 0.0)) {
        raiseBadArgument(QStringLiteral("%1 musi być większa od zera").arg(QString::fromUtf8(what)));
    }
    return d;
}

// Lets through only values in the justification table, so that callers may then dereference
// alignmentFromJustification without a test; 14 passes, 15 is refused.
int checkedJustification(const AutoValue& v)
{
    const int j = v.toInt();
    if (!alignmentFromJustification(j)) {
        raiseBadArgument(QStringLiteral("Nieznane wyrównanie tekstu %1").arg(j));
    }
    return j;
}

// Attachment points of a text node (1 top left ... 9 bottom right) as justifications.
int justificationOfAttachment(int attachment)
{
    // Attachments run row by row, three to a row: 6 gives column 2 and row 1, so vertical 2 and
    // justification 13, right centre.
    const int column = (attachment - 1) % 3;
    const int row = (attachment - 1) / 3;
    static const int vertical[] = {3, 2, 1};
    return justificationFromAlignment({column, vertical[std::clamp(row, 0, 2)]});
}

// The justification must be one that checkedJustification accepts, since the optional is
// dereferenced without a test. Bottom and baseline share the last row: 14 and 24 both become 2 * 3
// + 2 + 1 = 9, and 9 reads back as 24.
int attachmentOfJustification(int justification)
{
    const Alignment a = *alignmentFromJustification(justification);
    const int row = a.vertical == 3 ? 0 : a.vertical == 2 ? 1 : 2;
    return row * 3 + a.horizontal + 1;
}

} // namespace

SettingsObject::SettingsObject(UstnHost& host)
    : AutoObject(QStringLiteral("Settings"))
    , m_host(&host)
{
    // The explicit return type keeps the reference; a deduced one would be a copy of the host.
    // Each property takes its own copy of this lambda, which holds only the object's pointer, so
    // the host is looked up anew at each access.
    auto h = [this]() -> UstnHost& {
        UstnHost& host = liveHost(m_host);
        host.drawing(); // the settings are the active design file's
        return host;
    };
    addProperty(
        QStringLiteral("Level"),
        [this, h] {
            UstnHost& host = h();
            return AutoValue(
                std::make_shared<LevelObject>(host, host.activeModel(), host.activeLevel()));
        },
        [h](const AutoValue& v) {
            const QString name = levelNameArgument(v);
            if (!h().setActiveLevel(name)) {
                raiseBadArgument(QStringLiteral("Nie ma poziomu %1").arg(name));
            }
        });
    addProperty(
        QStringLiteral("Color"), [h] { return AutoValue(h().activeColor()); },
        [h](const AutoValue& v) { h().setActiveColor(checkedColor(v.toInt())); });
    addProperty(
        QStringLiteral("LineWeight"), [h] { return AutoValue(h().activeWeight()); },
        [h](const AutoValue& v) { h().setActiveWeight(checkedWeight(v.toInt())); });
    addProperty(
        QStringLiteral("LineStyle"),
        [h] {
            return AutoValue(
                std::make_shared<LineStyleObject>(ustnStyleFromLinetype(h().activeLineStyle())));
        },
        [h](const AutoValue& v) {
            const QString name = lineStyleNameArgument(v);
            if (!h().setActiveLineStyle(name)) {
                raiseBadArgument(QStringLiteral("Nie ma stylu linii %1").arg(name));
            }
        });
    addProperty(QStringLiteral("TextStyle"),
                [h] { return AutoValue(std::make_shared<TextStyleObject>(h())); });
    addProperty(
        QStringLiteral("Font"),
        [h] {
            const int font = h().settings().text.font;
            return AutoValue(std::make_shared<FontObject>(font, fontStyleName(font)));
        },
        [h](const AutoValue& v) {
            const int font = fontArgument(v);
            if (!h().setActiveFont(font)) {
                raiseBadArgument(QStringLiteral("Nie ma czcionki %1").arg(font));
            }
        });
    // The pointer to member lets one lambda make a property of any double setting. The inner
    // lambdas copy h and field, because they outlive this call. The number is stored as given,
    // with no range test.
    auto real = [this, h](const QString& name, double ActiveSettings::*field) {
        addProperty(
            name, [h, field] { return AutoValue(h().settings().*field); },
            [h, field](const AutoValue& v) { h().settings().*field = v.toDouble(); });
    };
    real(QStringLiteral("Angle"), &ActiveSettings::angle);
    addProperty(
        QStringLiteral("LineStyleScale"), [h] { return AutoValue(h().settings().lineStyleScale); },
        [h](const AutoValue& v) { h().settings().lineStyleScale = positive(v, "Skala stylu"); });
    // Both bounds are inclusive: AngleMode takes 0, 1 and 2 and refuses 3. The name is copied into
    // the setter for its message.
    auto ranged = [this, h](const QString& name, int ActiveSettings::*field, int low, int high) {
        addProperty(
            name, [h, field] { return AutoValue(h().settings().*field); },
            [h, field, low, high, name](const AutoValue& v) {
                const int value = v.toInt();
                if (value < low || value > high) {
                    raiseBadArgument(
                        QStringLiteral("%1: wartość %2 poza zakresem").arg(name).arg(value));
                }
                h().settings().*field = value;
            });
    };
    ranged(QStringLiteral("AngleMode"), &ActiveSettings::angleMode, 0, 2);
    ranged(QStringLiteral("AngleFormat"), &ActiveSettings::angleFormat, 0, 3);
    ranged(QStringLiteral("ElementClass"), &ActiveSettings::elementClass, 0, 6);
    addProperty(
        QStringLiteral("Fill"), [h] { return AutoValue(h().settings().fill); },
        [h](const AutoValue& v) { h().settings().fill = v.toBool(); });
    addProperty(
        QStringLiteral("Scale"), [h] { return pointValue(h().settings().scale); },
        [h](const AutoValue& v) {
            const Point3 scale = pointFromValue(v);
            // One zero factor refuses the whole point before anything is stored, so (1, 0, 1)
            // leaves the old scale; negative factors pass, as in (1, -1, 1).
            if (scale.x == 0.0 || scale.y == 0.0 || scale.z == 0.0) {
                raiseBadArgument(QStringLiteral("Skala musi być różna od zera"));
            }
            h().settings().scale = scale;
        });
    addProperty(
        QStringLiteral("CellName"), [h] { return AutoValue(h().settings().cell); },
        [h](const AutoValue& v) { h().settings().cell = v.toText().trimmed(); });
}

TextStyleObject::TextStyleObject(UstnHost& host)
    : AutoObject(QStringLiteral("TextStyle"))
    , m_host(&host)
{
    addActiveMembers();
}

// The element must not be null: the members added here use it without a test. Sharing the pointer
// keeps the element object alive as long as its style is held.
TextStyleObject::TextStyleObject(UstnHost& host, std::shared_ptr<ElementObject> element)
    : AutoObject(QStringLiteral("TextStyle"))
    , m_host(&host)
    , m_element(std::move(element))
{
    addElementMembers();
}

namespace {

// Bit 0 of the flags tells whether there is a mask; without one the stored colour is ignored and 0
// is given. The border's colour and width keep the defaults of the record.
TextData::Background backgroundOfNode(const MTextData& m)
{
    TextData::Background b;
    b.on = (m.backgroundFlags & 1) != 0;
    b.fillColor = b.on ? ustnColorFromEntity(m.backgroundColor) : 0;
    return b;
}

// The flags are replaced as a whole, so any other bit is cleared, and the border fields of b are
// dropped.
void setNodeBackground(MTextData& m, const TextData::Background& b)
{
    m.backgroundFlags = b.on ? 1 : 0;
    m.backgroundColor = entityColorFromUstn(b.fillColor);
}

} // namespace

void TextStyleObject::addActiveMembers()
{
    // Returns a reference, so an assignment through text() changes the host's settings directly
    // and is seen by the next read of any other style object made for the active style.
    auto text = [this]() -> TextSettings& { return liveHost(m_host).settings().text; };
    addProperty(QStringLiteral("Name"), [] { return AutoValue(QStringLiteral("Active")); });
    addProperty(
        QStringLiteral("Height"), [text] { return AutoValue(text().height); },
        [text](const AutoValue& v) { text().height = positive(v, "Wysokość tekstu"); });
    addProperty(
        QStringLiteral("Width"), [text] { return AutoValue(text().width); },
        [text](const AutoValue& v) { text().width = positive(v, "Szerokość tekstu"); });
    addProperty(
        QStringLiteral("Slant"), [text] { return AutoValue(text().slant); },
        [text](const AutoValue& v) { text().slant = v.toDouble(); });
    addProperty(
        QStringLiteral("Justification"), [text] { return AutoValue(text().justification); },
        [text](const AutoValue& v) { text().justification = checkedJustification(v); });
    addProperty(
        QStringLiteral("IsUnderlined"), [text] { return AutoValue(text().underline); },
        [text](const AutoValue& v) { text().underline = v.toBool(); });
    addProperty(
        QStringLiteral("LineSpacing"), [text] { return AutoValue(text().lineSpacing); },
        [text](const AutoValue& v) { text().lineSpacing = v.toDouble(); });
    addProperty(
        QStringLiteral("Font"),
        [text] {
            return AutoValue(std::make_shared<FontObject>(text().font, fontStyleName(text().font)));
        },
        [this](const AutoValue& v) {
            const int font = fontArgument(v);
            if (!liveHost(m_host).setActiveFont(font)) {
                raiseBadArgument(QStringLiteral("Nie ma czcionki %1").arg(font));
            }
        });
    addProperty(
        QStringLiteral("BackgroundFill"), [text] { return AutoValue(text().background); },
        [text](const AutoValue& v) { text().background = v.toBool(); });
    auto color = [this, text](const QString& name, int TextSettings::*field) {
        addProperty(
            name, [text, field] { return AutoValue(text().*field); },
            [text, field](const AutoValue& v) {
                const int c = v.toInt();
                if (c < 0 || c > 255) {
                    raiseBadArgument(QStringLiteral("Kolor %1 poza zakresem 0..255").arg(c));
                }
                text().*field = c;
            });
    };
    color(QStringLiteral("BackgroundFillColor"), &TextSettings::backgroundFillColor);
    color(QStringLiteral("BackgroundBorderColor"), &TextSettings::backgroundBorderColor);
    addProperty(
        QStringLiteral("BackgroundBorderWidth"),
        [text] { return AutoValue(text().backgroundBorderWidth); },
        [text](const AutoValue& v) { text().backgroundBorderWidth = v.toDouble(); });
    addProperty(
        QStringLiteral("BackgroundMargin"),
        [text] {
            return AutoValue::reals({text().backgroundMarginX, text().backgroundMarginY});
        },
        [text](const AutoValue& v) {
            const platform::AutoArray& pair = v.toArray();
            if (pair.size() != 2) {
                raiseBadArgument(QStringLiteral("Margines to dwie liczby"));
            }
            text().backgroundMarginX = pair[0].toDouble();
            text().backgroundMarginY = pair[1].toDouble();
        });
    addMethod(QStringLiteral("SetBackgroundMargin"), [text](AutoArgs& a) {
        text().backgroundMarginX = argument(a, 0).toDouble();
        text().backgroundMarginY = argument(a, 1).toDouble();
        return AutoValue();
    });
}

// Each member handles two kinds of entity: textData() is non-null for a text, and otherwise the
// entity must hold MTextData, so this form may be made only for an element of one of those kinds.
void TextStyleObject::addElementMembers()
{
    auto e = [this]() -> const Entity& { return m_element->entity(); };
    addProperty(QStringLiteral("Name"), [e] {
        const Entity& t = e();
        return AutoValue(t.textData() ? t.textData()->style : t.data<MTextData>().style);
    });
    // In the resolution of the element's model.
    auto factor = [this] {
        // Asked at every access because the model may have gone; the factor is then 1. Sizes are
        // shown as stored size times factor and stored divided by it: with a factor of 1000, a
        // stored 2.5 reads as 2500 and writing 5000 stores 5.
        const auto model = m_element->model();
        return model ? model->resolutionFactor : 1.0;
    };
    addProperty(
        QStringLiteral("Height"),
        [e, factor] {
            const Entity& t = e();
            return AutoValue(factor() *
                             (t.textData() ? t.textData()->height : t.data<MTextData>().height));
        },
        [this, factor](const AutoValue& v) {
            const double height = positive(v, "Wysokość tekstu") / factor();
            Entity& t = m_element->edit();
            (t.textData() ? t.textData()->height : t.data<MTextData>().height) = height;
        });
    addProperty(
        QStringLiteral("Width"),
        [e, factor] {
            const Entity& t = e();
            // A text's width is its height times the width factor; a text node has no width of its
            // own here, so its height is given.
            return AutoValue(factor() * (t.textData() ? t.textData()->height * t.textData()->widthFactor
                                                      : t.data<MTextData>().height));
        },
        [this, factor](const AutoValue& v) {
            const double width = positive(v, "Szerokość tekstu") / factor();
            if (TextData* t = m_element->edit().textData()) {
                // Only the ratio is kept: with a height of 2, a width of 3 stores 1.5. A later
                // change of Height therefore scales the width too, so a caller setting both must
                // set Height first.
                t->widthFactor = width / t->height;
            }
        });
    addProperty(QStringLiteral("Font"), [e] {
        const Entity& t = e();
        const QString style = t.textData() ? t.textData()->style : t.data<MTextData>().style;
        return AutoValue(std::make_shared<FontObject>(fontNumberOfStyle(style), style));
    });
    addProperty(
        QStringLiteral("Justification"),
        [e] {
            const Entity& t = e();
            if (const TextData* d = t.textData()) {
                // Must come before the conversion, which would fold 4 into centre and 3 or 5 into
                // left instead of reporting them as unlisted.
                if (d->horizontal >= 3) {
                    return AutoValue(unlistedJustification);
                }
                return AutoValue(justificationFromAlignment({d->horizontal, d->vertical}));
            }
            return AutoValue(justificationOfAttachment(t.data<MTextData>().attachment));
        },
        [this](const AutoValue& v) {
            const int j = checkedJustification(v);
            Entity& t = m_element->edit();
            if (TextData* d = t.textData()) {
                // The anchor is read while the old alignment still holds, then written to both
                // points, so the text stays tied to the same spot whichever point the new
                // alignment uses.
                const Point3 origin = d->anchor();
                const Alignment a = *alignmentFromJustification(j);
                d->horizontal = a.horizontal;
                d->vertical = a.vertical;
                d->position = origin;
                d->alignmentPoint = origin;
            } else {
                t.data<MTextData>().attachment = attachmentOfJustification(j);
            }
        });

    // The background: a text keeps it in its own record, a text node as a multiline text's
    // mask filled with the colour; neither keeps a border of its own there.
    auto background = [this](const QString& name, auto get, auto set) {
        addProperty(
            name,
            [this, get] {
                // A text hands over its own record; a node gets a temporary one built from its
                // mask, so get must return by value.
                const Entity& t = m_element->entity();
                return t.textData() ? get(t.textData()->background)
                                    : get(backgroundOfNode(t.data<MTextData>()));
            },
            [this, set](const AutoValue& v) {
                Entity& t = m_element->edit();
                if (TextData* d = t.textData()) {
                    set(d->background, v);
                } else {
                    // A node has no such record to change in place: the mask is read into one, set
                    // alters one field, and the result is written back. A refused value raises in
                    // set, before the write.
                    TextData::Background b = backgroundOfNode(t.data<MTextData>());
                    set(b, v);
                    setNodeBackground(t.data<MTextData>(), b);
                }
            });
    };
    using B = TextData::Background;
    background(
        QStringLiteral("BackgroundFill"), [](const B& b) { return AutoValue(b.on); },
        [](B& b, const AutoValue& v) { b.on = v.toBool(); });
    auto colorOf = [](const AutoValue& v) {
        const int c = v.toInt();
        if (c < 0 || c > 255) {
            raiseBadArgument(QStringLiteral("Kolor %1 poza zakresem 0..255").arg(c));
        }
        return c;
    };
    background(
        QStringLiteral("BackgroundFillColor"), [](const B& b) { return AutoValue(b.fillColor); },
        [colorOf](B& b, const AutoValue& v) { b.fillColor = colorOf(v); });
    background(
        QStringLiteral("BackgroundBorderColor"),
        [](const B& b) { return AutoValue(b.borderColor); },
        [colorOf](B& b, const AutoValue& v) { b.borderColor = colorOf(v); });
    background(
        QStringLiteral("BackgroundBorderWidth"),
        [](const B& b) { return AutoValue(b.borderWidth); },
        [](B& b, const AutoValue& v) {
            const double w = v.toDouble();
            // Zero is allowed here, unlike in positive(); the negated form again refuses NaN.
            if (!(w >= 0.0)) {
                raiseBadArgument(QStringLiteral("Nieprawidłowa grubość ramki %1").arg(w));
            }
            b.borderWidth = w;
        });
}

// The properties answer from copies of id and name taken now, so a Font object already handed out
// does not follow a later change of the active font; m_id is the same number for fontArgument.
FontObject::FontObject(int id, const QString& name)
    : AutoObject(QStringLiteral("Font"))
    , m_id(id)
{
    addProperty(QStringLiteral("ID"), [id] { return AutoValue(id); });
    addProperty(QStringLiteral("Name"), [name] { return AutoValue(name); });
}

WorkspaceObject::WorkspaceObject(UstnHost& host)
    : AutoObject(QStringLiteral("Workspace"))
    , m_host(&host)
{
    addMethod(QStringLiteral("ConfigurationVariableValue"), [this](AutoArgs& a) {
        const QString name = argument(a, 0).toText();
        const auto value =
            liveHost(m_host).configurationVariable(name, optionalArgument(a, 1, true).toBool());
        if (!value) {
            raiseFailed(QStringLiteral("Zmienna konfiguracji %1 nie jest określona").arg(name));
        }
        return AutoValue(*value);
    });
    addMethod(QStringLiteral("IsConfigurationVariableDefined"), [this](AutoArgs& a) {
        // Only the presence of a value counts, so it is asked for unexpanded and no error is
        // raised for a missing one.
        return AutoValue(
            liveHost(m_host).configurationVariable(argument(a, 0).toText(), false).has_value());
    });
}

// The number is not checked here; both Font setters leave that to setActiveFont. An object has to
// be a FontObject.
int fontArgument(const AutoValue& value)
{
    return value.isObject() ? value.toObjectOf<FontObject>()->id() : value.toInt();
}

} // namespace cadhost::ustn

