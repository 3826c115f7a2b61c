/*
 * Gives macros a working copy of one drawing element, and a set of element positions, both reached
 * through lower-case member names. fromFile() or fromLocate() copies an element out of the model a
 * file number selects; property() and the get methods read the copy, while setMember(), scale and
 * rotate change it, and rewrite() puts it back into the drawing. nextComponent() swaps the copy
 * for the parts of a complex element in turn, after which rewrite() refuses until an element is
 * read afresh. MacroElementSet hands out its members as records, one per call, and remembers where
 * the next call goes on.
 */
#include "cadhost/ustn/macroelement.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/ustn/activesettings.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/filepositions.h"
#include "cadhost/ustn/symbology.h"
#include "cadhost/ustn/ustnhost.h"

#include "platform/automationerror.h"

#include <algorithm>

namespace cadhost::ustn {

using basic::Argument;
using basic::Arguments;
using basic::BasicError;
using basic::Value;

namespace {

BasicError noMember(const QString& type, const QString& name)
{
    return BasicError(basic::UnknownMember,
                      QStringLiteral("Klasa %1 nie ma składowej %2").arg(type, name));
}

// Fetches an argument by index and turns a missing one into a macro error instead of a read past
// the end. member() runs methods with an empty list, so "move" written without arguments ends
// here.
const Argument& elementArgument(const Arguments& a, size_t i)
{
    if (i >= a.size()) {
        throw BasicError(basic::IllegalCall, QStringLiteral("Brak argumentu"));
    }
    return a[i];
}

// The low four bits of the properties word are the class, 0 to 15. The attribute-data bit is
// worked out from the element's xdata when the word is read and masked out when it is set, so a
// word of 0x0804 is stored as 0x0004 and its class is 4.
constexpr int classBits = 0x000f;
constexpr int attributeDataBit = 0x0800;

Value elementStatus(bool success)
{
    return Value::integer(success ? macroSuccess : macroFailure);
}

} // namespace

Value macroPoint(Point3 point)
{
    auto r = std::make_shared<basic::Record>();
    // The type name must match the one pointOfMacroValue() compares with, letter for letter, or a
    // point handed out here could not be passed back in.
    r->type = QStringLiteral("mbepoint");
    r->fields.emplace_back(QStringLiteral("x"), std::make_shared<Value>(Value::real(point.x)));
    r->fields.emplace_back(QStringLiteral("y"), std::make_shared<Value>(Value::real(point.y)));
    r->fields.emplace_back(QStringLiteral("z"), std::make_shared<Value>(Value::real(point.z)));
    return Value::record(std::move(r));
}

// Also called with its result dropped, as a type check on an argument that is about to be
// assigned. The fields are followed without a test, so the check of the record type has to come
// first.
Point3 pointOfMacroValue(const Value& value)
{
    if (value.type() != Value::Type::Record || value.toRecord()->type != QLatin1String("mbepoint")) {
        throw BasicError(basic::TypeMismatch, QStringLiteral("Niezgodność typów"));
    }
    const basic::Record& p = *value.toRecord();
    return {p.field(QStringLiteral("x"))->toDouble(), p.field(QStringLiteral("y"))->toDouble(),
            p.field(QStringLiteral("z"))->toDouble()};
}

// File number 0 is the active model and n is its attachment n - 1 in the list. With two
// attachments 1 and 2 are valid, while 3, a negative number or no active model gives null.
std::shared_ptr<DesignModel> modelOfFileNumber(const UstnHost& host, int fileNumber)
{
    const std::shared_ptr<DesignModel>& active = host.activeModel();
    if (!active || fileNumber < 0) {
        return nullptr;
    }
    if (fileNumber == 0) {
        return active;
    }
    if (fileNumber > static_cast<int>(active->attachments.size())) {
        return nullptr;
    }
    return active->attachments[static_cast<size_t>(fileNumber - 1)];
}

// The way back from modelOfFileNumber(): the first attachment gives 1. A model that is neither
// active nor attached to the active one gives -1, which callers take as not reachable; without an
// active model the answer is 0.
int fileNumberOfModel(const UstnHost& host, const std::shared_ptr<DesignModel>& model)
{
    const std::shared_ptr<DesignModel>& active = host.activeModel();
    if (!active || model == active) {
        return 0;
    }
    for (size_t i = 0; i < active->attachments.size(); ++i) {
        if (active->attachments[i] == model) {
            return static_cast<int>(i) + 1;
        }
    }
    return -1;
}

// --- MbeElement

namespace {

// hasMember() compares names exactly, so they are kept in lower case. A new property needs an
// entry here as well as its branch in property(), and one in setMember() if macros may change it.
const QStringList& elementProperties()
{
    static const QStringList names{
        QStringLiteral("type"),          QStringLiteral("filepos"),
        QStringLiteral("filenum"),       QStringLiteral("filesize"),
        QStringLiteral("componentfilepos"), QStringLiteral("isfromactivemodel"),
        QStringLiteral("color"),         QStringLiteral("weight"),
        QStringLiteral("style"),         QStringLiteral("level"),
        QStringLiteral("levelcode"),     QStringLiteral("levelname"),
        QStringLiteral("cellname"),      QStringLiteral("charheight"),
        QStringLiteral("charwidth"),     QStringLiteral("justification"),
        QStringLiteral("font"),          QStringLiteral("properties"),
        QStringLiteral("class"),         QStringLiteral("graphicgroup"),
        QStringLiteral("iscomplex"),     QStringLiteral("isheader"),
        QStringLiteral("isgraphics"),    QStringLiteral("primaryaxis"),
        QStringLiteral("secondaryaxis"), QStringLiteral("startangle"),
        QStringLiteral("sweepangle"),    QStringLiteral("changeall")};
    return names;
}

// member() looks here to tell a method from a property, so a method left out of this list would
// not run when its name is written without arguments.
const QStringList& elementMethods()
{
    static const QStringList names{
        QStringLiteral("fromfile"),    QStringLiteral("fromlocate"),
        QStringLiteral("nextcomponent"), QStringLiteral("getpoints"),
        QStringLiteral("getstring"),   QStringLiteral("getorigin"),
        QStringLiteral("getcentroid"), QStringLiteral("getrange"),
        QStringLiteral("getrotation"), QStringLiteral("getendpoints"),
        QStringLiteral("display"),     QStringLiteral("rewrite"),
        QStringLiteral("scale"),       QStringLiteral("rotate"),
        QStringLiteral("setstring"),   QStringLiteral("move")};
    return names;
}

Value rangeRecord(const BoundingBox& box)
{
    const Point3 low = box.min();
    const Point3 high = box.max();
    auto r = std::make_shared<basic::Record>();
    r->type = QStringLiteral("mberange");
    const std::pair<const char*, double> fields[] = {{"xlow", low.x},   {"ylow", low.y},
                                                     {"zlow", low.z},   {"xhigh", high.x},
                                                     {"yhigh", high.y}, {"zhigh", high.z}};
    for (const auto& [name, value] : fields) {
        r->fields.emplace_back(QString::fromLatin1(name), std::make_shared<Value>(Value::real(value)));
    }
    return Value::record(std::move(r));
}

// Headers of complex elements: their components follow them.
bool isHeaderType(int type)
{
    return type == ElementType::CellHeader || type == ElementType::TextNode ||
           type == ElementType::ComplexChain || type == ElementType::ComplexShape;
}

} // namespace

// The locate result is shared, not copied: fromLocate() reads what it holds at the time of that
// call.
MacroElement::MacroElement(UstnHost& host, std::shared_ptr<const MacroLocate> locate)
    : m_host(&host)
    , m_locate(std::move(locate))
{
}

bool MacroElement::hasMember(const UstnHost& host, const QString& name)
{
    // V7 has no level names. property() and setMember() ask here again for this name, so there it
    // ends as an unknown member even when they are called directly.
    if (name == QLatin1String("levelname") && host.identity().isV7()) {
        return false;
    }
    return elementProperties().contains(name) || elementMethods().contains(name);
}

// An object a macro still holds after the host is gone gets an error here instead of following a
// null pointer.
UstnHost& MacroElement::host() const
{
    if (!m_host) {
        throw BasicError(basic::CadFailed, QStringLiteral("Program CAD został zamknięty"));
    }
    return *m_host;
}

const Entity& MacroElement::element() const
{
    if (!m_element) {
        throw BasicError(basic::CadFailed, QStringLiteral("Element nie został wczytany"));
    }
    return *m_element;
}

// Needs both the model and an element read from it. Some callers use it for the error alone and
// drop the result.
const Drawing& MacroElement::drawing() const
{
    const Drawing* drawing = m_model ? m_model->drawing() : nullptr;
    if (!drawing || !m_element) {
        throw BasicError(basic::CadFailed, QStringLiteral("Element nie został wczytany"));
    }
    return *drawing;
}

const TextData& MacroElement::text() const
{
    const TextData* t = element().textData();
    if (!t) {
        throw BasicError(basic::CadFailed, QStringLiteral("Element nie jest tekstem"));
    }
    return *t;
}

// Forgets the element and components held before it looks, so a failed read leaves nothing loaded.
// The position returned can lie beyond the one asked for: with place 5 empty and 6 live, asking
// for 5 returns 6, and a scan has to go on from 7. A negative position fails here, though
// liveFrom() by itself would start at 0.
qint64 MacroElement::fromFile(qint64 filePosition, int fileNumber)
{
    m_element.reset();
    m_components.clear();
    m_clockwise.clear();
    m_nextComponent = 0;
    m_model = modelOfFileNumber(host(), fileNumber);
    const Drawing* drawing = m_model ? m_model->drawing() : nullptr;
    // Deleted elements are passed over: the element read is the first live one from there.
    const qint64 position =
        drawing && filePosition >= 0 ? FilePositions::of(*drawing).liveFrom(filePosition) : -1;
    if (position < 0) {
        m_model.reset();
        m_filePosition = -1;
        return macroFailure; // past the end of the file
    }
    // The element is copied, so changes stay out of the drawing until rewrite(). liveFrom() has
    // just found this place live, so handleAt() cannot give 0 here.
    m_element = *drawing->entity(FilePositions::of(*drawing).handleAt(position));
    m_filePosition = position;
    m_fileNumber = fileNumber;
    return position;
}

// Turns the located model and handle into a file number and position and leaves the reading to
// fromFile(), so that both ways of loading set the same state. positionOf() gives live places
// only, so fromFile() stops at exactly this element.
qint64 MacroElement::fromLocate()
{
    const UstnHost& h = host();
    if (!m_locate || !m_locate->found) {
        m_element.reset();
        m_model.reset();
        m_filePosition = -1;
        return macroFailure; // the locate found nothing
    }
    const UstnHost::ElementRef& found = *m_locate->found;
    const Drawing* drawing = found.model ? found.model->drawing() : nullptr;
    const int fileNumber = fileNumberOfModel(h, found.model);
    const qint64 position = drawing ? FilePositions::of(*drawing).positionOf(found.handle) : -1;
    if (fileNumber < 0 || position < 0) {
        m_element.reset();
        m_model.reset();
        m_filePosition = -1;
        return macroFailure; // erased or detached since
    }
    return fromFile(position, fileNumber);
}

// The first call on a header lists its components and puts the first in place of the header; the
// header's copy is gone then and has to be read again. A header with three components gives true
// three times, then false, and the copy stays on the third. An element that is no header gives
// false and stays as it is.
bool MacroElement::nextComponent()
{
    if (m_components.empty()) {
        if (!isHeaderType(elementType(element(), drawing()))) {
            return false;
        }
        m_components = elementComponents(element(), drawing());
        // The directions are worked out while the copy is still the header; further down it
        // becomes a component.
        m_clockwise = clockwiseComponents(element(), drawing(), m_components);
        m_nextComponent = 0;
    }
    if (m_nextComponent >= m_components.size()) {
        return false;
    }
    m_element = m_components[m_nextComponent++];
    return true;
}

// m_nextComponent already points past the current component, so its flag is one place back: after
// the first call the count is 1 and flag 0 is read. A count of 0 means the header or a plain
// element, which is never reversed.
bool MacroElement::currentRunsClockwise() const
{
    return m_nextComponent > 0 && m_nextComponent <= m_clockwise.size() &&
           m_clockwise[m_nextComponent - 1];
}

Value MacroElement::property(const QString& name) const
{
    if (name == QLatin1String("type")) {
        return Value::integer(elementType(element(), drawing()));
    }
    if (name == QLatin1String("filepos") || name == QLatin1String("componentfilepos")) {
        // A component gives the place of its header, since nextComponent() leaves m_filePosition
        // alone. No element is asked for here, so after a failed read this is -1 and not an error.
        return Value::longValue(m_filePosition);
    }
    if (name == QLatin1String("filenum")) {
        return Value::integer(m_fileNumber);
    }
    if (name == QLatin1String("filesize")) {
        // Called for its error when nothing has been read.
        element();
        // An element takes one position, so filepos plus filesize is the next place to read from.
        return Value::longValue(1);
    }
    if (name == QLatin1String("changeall")) {
        element();
        return Value::boolean(m_changeAll);
    }
    if (name == QLatin1String("isfromactivemodel")) {
        drawing();
        return Value::boolean(m_model == host().activeModel());
    }
    // From here on the properties need an element; without one this line raises the error.
    const Entity& e = element();
    if (name == QLatin1String("properties")) {
        // The class in the low bits and the flags kept; the attribute-data bit when the
        // element has any.
        return Value::integer((e.ustnProperties & ~attributeDataBit) |
                              (e.xdata.empty() ? 0 : attributeDataBit));
    }
    if (name == QLatin1String("class")) {
        return Value::integer(e.ustnProperties & classBits);
    }
    if (name == QLatin1String("graphicgroup")) {
        return Value::longValue(0); // no element of this CAD is in a graphic group
    }
    if (name == QLatin1String("iscomplex")) {
        return Value::boolean(!m_components.empty()); // a component of the header read
    }
    if (name == QLatin1String("isheader")) {
        // A component that is itself of a header type gives false: once the component list is
        // filled, the copy counts as a part.
        return Value::boolean(m_components.empty() && isHeaderType(elementType(e, drawing())));
    }
    if (name == QLatin1String("isgraphics")) {
        return Value::boolean(true);
    }
    if (name == QLatin1String("primaryaxis") || name == QLatin1String("secondaryaxis") ||
        name == QLatin1String("startangle") || name == QLatin1String("sweepangle")) {
        auto conic = conicOf(e);
        if (!conic) {
            throw BasicError(basic::CadFailed, QStringLiteral("Element nie jest łukiem ani elipsą"));
        }
        if (currentRunsClockwise()) {
            conic = reversedConic(*conic); // as the chain runs along it
        }
        const double value = name == QLatin1String("primaryaxis")     ? conic->primary
                             : name == QLatin1String("secondaryaxis") ? conic->secondary
                             : name == QLatin1String("startangle")    ? conic->start
                                                                       : conic->sweep;
        return Value::real(value);
    }
    if (name == QLatin1String("color")) {
        return Value::longValue(ustnColorFromEntity(e.color));
    }
    if (name == QLatin1String("weight")) {
        return Value::longValue(ustnWeightFromLineweight(e.lineweight));
    }
    if (name == QLatin1String("style")) {
        // The value has two types: a number for a standard style and text with the name for one of
        // the drawing's own.
        const QString style = ustnStyleFromLinetype(e.linetype);
        if (const auto number = standardStyleNumber(style)) {
            return Value::longValue(*number);
        }
        return Value::text(style);
    }
    if (name == QLatin1String("level") || name == QLatin1String("levelcode")) {
        // Levels count from 1 in the order of the layer table: the layer at index 0 is level 1.
        // setMember() takes the same 1 off again.
        return Value::longValue(drawing().layers().indexOf(e.layer) + 1);
    }
    if (name == QLatin1String("levelname") && hasMember(host(), name)) {
        return Value::text(e.layer);
    }
    if (name == QLatin1String("cellname")) {
        if (e.kind() != EntityKind::Insert) {
            throw BasicError(basic::CadFailed, QStringLiteral("Element nie jest komórką"));
        }
        return Value::text(e.data<InsertData>().block);
    }
    if (name == QLatin1String("charheight")) {
        // MText keeps its height in its own data; other kinds go through text(), which raises an
        // error when the element is no text.
        return Value::real(e.kind() == EntityKind::MText ? e.data<MTextData>().height
                                                         : text().height);
    }
    if (name == QLatin1String("charwidth")) {
        if (e.kind() == EntityKind::MText) {
            return Value::real(e.data<MTextData>().height);
        }
        // Text of height 2.5 with a width factor of 0.8 gives 2.0. MText above gives its height,
        // as with a factor of 1.
        return Value::real(text().height * text().widthFactor);
    }
    if (name == QLatin1String("justification")) {
        return Value::integer(justificationFromAlignment({text().horizontal, text().vertical}));
    }
    if (name == QLatin1String("font")) {
        const QString style = e.kind() == EntityKind::MText ? e.data<MTextData>().style
                                                            : text().style;
        // A negative font number is given to the macro as 0.
        return Value::integer(std::max(fontNumberOfStyle(style), 0));
    }
    throw noMember(QStringLiteral("MbeElement"), name);
}

// A method named without arguments runs at once, so "nextcomponent" or "rewrite" works as a plain
// name. callMethod() does the opposite and reads a property when the name comes with an empty
// argument list.
Value MacroElement::member(const QString& name)
{
    if (elementMethods().contains(name)) {
        Arguments none;
        return callMethod(name, none);
    }
    return property(name);
}

void MacroElement::setMember(const QString& name, const Value& value)
{
    // The copy changes; rewrite writes it into the file.
    Entity& e = mutableElement();
    // The checks shared with the object model throw its own kind of error; it is passed on as a
    // BasicError with the same message. This happens before the assignment, so a refused value
    // leaves the copy as it was.
    auto checked = [](auto check, qint64 number) {
        try {
            return check(number);
        } catch (const platform::AutomationError& error) {
            throw BasicError(basic::CadFailed, error.message());
        }
    };
    if (name == QLatin1String("color")) {
        e.color = entityColorFromUstn(checked(checkedColor, value.toLong()));
    } else if (name == QLatin1String("weight")) {
        e.lineweight = lineweightFromUstnWeight(checked(checkedWeight, value.toLong()));
    } else if (name == QLatin1String("style")) {
        const QString style = value.toText().trimmed();
        const QString linetype = linetypeFromUstnStyle(style);
        // The style must already be among the drawing's linetypes, or the copy would name one that
        // rewrite() then carries into the drawing.
        if (!drawing().linetypes().contains(linetype)) {
            throw BasicError(basic::CadFailed, QStringLiteral("Nie ma stylu linii %1").arg(style));
        }
        e.linetype = linetype;
    } else if (name == QLatin1String("level") || name == QLatin1String("levelcode")) {
        const qint64 level = value.toLong();
        // Checked before 1 is taken off, so the index stays between 0 and count - 1.
        if (level < 1 || level > drawing().layers().count()) {
            throw BasicError(basic::CadFailed, QStringLiteral("Nie ma poziomu %1").arg(level));
        }
        e.layer = drawing().layers().at(int(level - 1)).name;
    } else if (name == QLatin1String("levelname") && hasMember(host(), name)) {
        const Layer* layer = drawing().layers().find(value.toText());
        if (!layer) {
            throw BasicError(basic::CadFailed, QStringLiteral("Nie ma poziomu %1").arg(value.toText()));
        }
        e.layer = layer->name;
    } else if (name == QLatin1String("properties")) {
        // The attribute-data bit follows the element's attributes; the rest is kept as given.
        const qint64 word = value.toLong();
        // The word has 16 bits: 65535 is taken and 65536 refused.
        if (word < 0 || word > 0xffff) {
            throw BasicError(basic::CadFailed,
                             QStringLiteral("Nieprawidłowe właściwości elementu %1").arg(word));
        }
        e.ustnProperties = int(word) & ~attributeDataBit;
    } else if (name == QLatin1String("changeall")) {
        m_changeAll = value.toBool();
    } else {
        throw BasicError(basic::UnknownMember,
                         QStringLiteral("Składowej MbeElement.%1 nie można zmienić").arg(name));
    }
}

Entity& MacroElement::mutableElement()
{
    // Throws when nothing has been read, so the pointer is followed only when there is an element.
    // setMember() comes here first, so even changeall needs one.
    element();
    return *m_element;
}

bool MacroElement::rewrite()
{
    // Only the header of an element of the active design file: references are read only, and
    // a component is written with its header.
    Drawing* d = m_model ? m_model->drawing() : nullptr;
    if (!d || !m_element || m_model != host().activeModel() || !m_components.empty()) {
        return false;
    }
    // The element is found again by its position, as it may have been erased since it was read.
    const Handle handle = FilePositions::of(*d).handleAt(m_filePosition);
    if (handle == 0) {
        return false; // deleted meanwhile
    }
    const Entity written = *m_element;
    return d->modify(handle, [&written](Entity& e) {
        // The assignment replaces the whole element, its handle included, so its own handle is put
        // back; FilePositions and the drawing know it by that. Anything changed in the drawing
        // since the read is overwritten by the copy.
        const Handle own = e.handle;
        e = written;
        e.handle = own;
    });
}

// Runs a method by its lower-case name. Results go back through the arguments and the return value
// is a status, except that fromfile and fromlocate return the position found. When a get method
// fails, its argument keeps its old value.
Value MacroElement::callMethod(const QString& name, Arguments& a)
{
    if (name == QLatin1String("fromfile")) {
        const qint64 position = elementArgument(a, 0).value().toLong();
        // A file number left out means 0, the active model.
        const int fileNumber = a.size() > 1 ? a[1].value().toInteger() : 0;
        return Value::longValue(fromFile(position, fileNumber));
    }
    if (name == QLatin1String("fromlocate")) {
        return Value::longValue(fromLocate());
    }
    if (name == QLatin1String("nextcomponent")) {
        return elementStatus(nextComponent());
    }
    if (name == QLatin1String("getpoints")) {
        const auto vertices = elementVertices(element());
        if (!vertices) {
            return elementStatus(false);
        }
        std::vector<Value> points;
        for (const Point3& p : *vertices) {
            points.push_back(macroPoint(p));
        }
        elementArgument(a, 0).assignArray(std::move(points));
        return elementStatus(true);
    }
    if (name == QLatin1String("getstring")) {
        const auto text = elementText(element());
        if (!text) {
            return elementStatus(false);
        }
        elementArgument(a, 0).assign(Value::text(*text));
        return elementStatus(true);
    }
    if (name == QLatin1String("getorigin")) {
        const auto origin = elementOrigin(element());
        if (!origin) {
            return elementStatus(false);
        }
        elementArgument(a, 0).assign(macroPoint(*origin));
        return elementStatus(true);
    }
    if (name == QLatin1String("getendpoints")) {
        const Argument& start = elementArgument(a, 0);
        const Argument& end = elementArgument(a, 1);
        // Both arguments are checked before either is assigned, so a wrong second one leaves the
        // first unchanged.
        pointOfMacroValue(start.value());
        pointOfMacroValue(end.value());
        const auto ends = elementEndPoints(element(), drawing());
        if (!ends) {
            return elementStatus(false);
        }
        // A component the chain runs through clockwise gives its ends swapped, in step with the
        // reversed angles property() gives for it.
        const bool clockwise = currentRunsClockwise();
        start.assign(macroPoint(clockwise ? ends->second : ends->first));
        end.assign(macroPoint(clockwise ? ends->first : ends->second));
        return elementStatus(true);
    }
    if (name == QLatin1String("getcentroid")) {
        const Argument& centroid = elementArgument(a, 0);
        pointOfMacroValue(centroid.value());
        if (elementType(element(), drawing()) != ElementType::Ellipse) {
            return elementStatus(false); // the centroid of a closed curve only
        }
        // An ellipse is symmetric about its centre, so the middle of its bounding box is the
        // centroid.
        centroid.assign(macroPoint(entityBounds(element(), &drawing()).centre()));
        return elementStatus(true);
    }
    if (name == QLatin1String("getrange")) {
        const Argument& range = elementArgument(a, 0);
        // The variable must already be an mberange record; its value is then replaced whole.
        const Value v = range.value();
        if (v.type() != Value::Type::Record || v.toRecord()->type != QLatin1String("mberange")) {
            throw BasicError(basic::TypeMismatch, QStringLiteral("Niezgodność typów"));
        }
        range.assign(rangeRecord(entityBounds(element(), &drawing())));
        return elementStatus(true);
    }
    if (name == QLatin1String("getrotation")) {
        // The matrix the object model's RotationMatrix gives, row by row: the macros and the
        // object model read one element. Its first column is the element's x direction.
        std::vector<Value> rows;
        // Nine values in three rows: an element turned by 90 degrees gives 0, -1, 0, then 1, 0, 0,
        // then 0, 0, 1, and the first column 0, 1, 0 is its x direction.
        for (const double value : rotationMatrixAboutZ(elementRotation(element()))) {
            rows.push_back(Value::real(value));
        }
        elementArgument(a, 0).assignMatrix(std::move(rows), {3, 3});
        return elementStatus(true);
    }
    if (name == QLatin1String("rewrite")) {
        element();
        return elementStatus(rewrite());
    }
    if (name == QLatin1String("scale")) {
        // scale(x, y, z, origin): the copy scaled about the point.
        const double sx = elementArgument(a, 0).value().toDouble();
        const double sy = elementArgument(a, 1).value().toDouble();
        const double sz = elementArgument(a, 2).value().toDouble();
        const Point3 origin = pointOfMacroValue(elementArgument(a, 3).value());
        // A factor of 0 would flatten the element, and no later scaling could bring it back, so
        // the copy is left alone. Negative factors pass and mirror it.
        if (sx == 0.0 || sy == 0.0 || sz == 0.0) {
            return elementStatus(false);
        }
        transformEntity(mutableElement(), Transform::scaling(sx, sy, sz, origin));
        return elementStatus(true);
    }
    if (name == QLatin1String("rotate")) {
        // rotate(angle, 0, 0, origin): the copy turned in the plane of the design about the
        // point, radians counter-clockwise; a design file here has no third dimension to turn in.
        const double angle = elementArgument(a, 0).value().toDouble();
        const double other1 = elementArgument(a, 1).value().toDouble();
        const double other2 = elementArgument(a, 2).value().toDouble();
        const Point3 origin = pointOfMacroValue(elementArgument(a, 3).value());
        if (other1 != 0.0 || other2 != 0.0) {
            return elementStatus(false);
        }
        // With an angle of pi/2 about the point 0,0 a vertex at 1,0 goes to 0,1.
        transformEntity(mutableElement(), Transform::rotationZ(angle, origin));
        return elementStatus(true);
    }
    if (name == QLatin1String("setstring")) {
        return elementStatus(setString(elementArgument(a, 0).value().toText()));
    }
    if (name == QLatin1String("move")) {
        return elementStatus(move(pointOfMacroValue(elementArgument(a, 0).value())));
    }
    if (name == QLatin1String("display")) {
        element(); // the window follows the drawing by itself
        // The argument has to be given, but its value changes nothing.
        elementArgument(a, 0).value().toInteger();
        return elementStatus(true);
    }
    // Tested after the methods, so a property written with empty parentheses is read like one
    // without them.
    if (a.empty()) {
        return property(name);
    }
    throw noMember(QStringLiteral("MbeElement"), name);
}

// --- MbeElementSet

MacroElementSet::MacroElementSet(UstnHost& host)
    : m_host(&host)
{
}

// These are all methods; the set has no properties, so any other name is an error and setMember()
// refuses every name.
const QStringList& MacroElementSet::memberNames()
{
    static const QStringList names{QStringLiteral("fromselectionset"), QStringLiteral("fromfence"),
                                   QStringLiteral("getfirst"), QStringLiteral("getnext"),
                                   QStringLiteral("clear")};
    return names;
}

Value MacroElementSet::member(const QString& name)
{
    if (memberNames().contains(name)) {
        Arguments none;
        return callMethod(name, none);
    }
    throw noMember(QStringLiteral("MbeElementSet"), name);
}

void MacroElementSet::setMember(const QString& name, const Value&)
{
    throw BasicError(basic::UnknownMember,
                     QStringLiteral("Składowej MbeElementSet.%1 nie można zmienić").arg(name));
}

// Past the end it returns a failure and leaves m_next alone, so further getnext calls keep
// failing. Right after the set is filled m_next is 0, so getnext then gives the first member just
// as getfirst does.
Value MacroElementSet::giveMember(Arguments& a, size_t index)
{
    if (index >= m_members.size()) {
        return elementStatus(false);
    }
    auto r = std::make_shared<basic::Record>();
    r->type = QStringLiteral("mbesetmember");
    // The numbers go out as reals; a double holds whole numbers exactly up to 2^53.
    r->fields.emplace_back(QStringLiteral("filepos"),
                           std::make_shared<Value>(Value::real(
                               static_cast<double>(m_members[index].filePosition))));
    r->fields.emplace_back(QStringLiteral("filenum"), std::make_shared<Value>(Value::real(
                                                          m_members[index].fileNumber)));
    elementArgument(a, 0).assign(Value::record(std::move(r)));
    // Moved on after the assignment, so a missing argument raises its error without skipping a
    // member.
    m_next = index + 1;
    return elementStatus(true);
}

Value MacroElementSet::callMethod(const QString& name, Arguments& a)
{
    if (!m_host) {
        throw BasicError(basic::CadFailed, QStringLiteral("Program CAD został zamknięty"));
    }
    // Takes positions as the selection stands now; selecting something else later does not change
    // the set.
    if (name == QLatin1String("fromselectionset")) {
        m_members.clear();
        m_next = 0;
        // Makes clear empty the user's selection as well as this list.
        m_fromSelection = true;
        for (const UstnHost::ElementRef& ref : m_host->selection()) {
            const Drawing* drawing = ref.model->drawing();
            const int fileNumber = fileNumberOfModel(*m_host, ref.model);
            const qint64 position = drawing ? FilePositions::of(*drawing).positionOf(ref.handle) : -1;
            // Erased elements, those inside blocks and those of a model not attached to the active
            // one are left out. If nothing remains, the status is a failure.
            if (fileNumber >= 0 && position >= 0) {
                m_members.push_back({position, fileNumber});
            }
        }
        return elementStatus(!m_members.empty());
    }
    if (name == QLatin1String("fromfence")) {
        // The elements of the active model inside the fence; no fence, no set.
        m_members.clear();
        m_next = 0;
        m_fromSelection = false;
        const auto& fence = m_host->fence();
        const Drawing* drawing = m_host->activeModel() ? m_host->activeModel()->drawing() : nullptr;
        if (!fence || !drawing) {
            return elementStatus(false);
        }
        const Block& space = drawing->modelSpace();
        for (int i = 0; i < space.count(); ++i) {
            const BoundingBox bounds = entityBounds(space.at(i), drawing);
            // The bounding box is tested, not the outline itself, and an element without bounds is
            // left out.
            if (!bounds.isEmpty() && fence->contains2d(bounds)) {
                m_members.push_back({i, 0});
            }
        }
        // Success even when no element lies inside the fence, unlike fromselectionset; getfirst
        // then gives the failure.
        return elementStatus(true);
    }
    if (name == QLatin1String("getfirst")) {
        return giveMember(a, 0);
    }
    if (name == QLatin1String("getnext")) {
        return giveMember(a, m_next);
    }
    if (name == QLatin1String("clear")) {
        m_members.clear();
        m_next = 0;
        // After fromfence the flag is false, so clearing the set leaves the selection as it is.
        if (m_fromSelection) {
            m_host->clearSelection(); // the set is the selection set
        }
        return elementStatus(true);
    }
    throw noMember(QStringLiteral("MbeElementSet"), name);
}

} // namespace cadhost::ustn

