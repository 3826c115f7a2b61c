#include "cadhost/ustn/macroelement.h"

#include "cadhost/basic/basicerror.h"
#include "cadhost/ustn/elementtypes.h"
#include "cadhost/ustn/ustnhost.h"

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

const Argument& argument(const Arguments& a, size_t i)
{
    if (i >= a.size()) {
        throw BasicError(basic::IllegalCall, QStringLiteral("Brak argumentu"));
    }
    return a[i];
}

Value status(bool success)
{
    return Value::integer(success ? macroSuccess : macroFailure);
}

} // namespace

Value macroPoint(Point3 point)
{
    auto r = std::make_shared<basic::Record>();
    r->type = QStringLiteral("mbepoint");
    r->fields.emplace_back(QStringLiteral("x"), std::make_shared<Value>(Value::real(point.x)));
    r->fields.emplace_back(QStringLiteral("y"), std::make_shared<Value>(Value::real(point.y)));
    r->fields.emplace_back(QStringLiteral("z"), std::make_shared<Value>(Value::real(point.z)));
    return Value::record(std::move(r));
}

Point3 pointOfMacroValue(const Value& value)
{
    if (value.type() != Value::Type::Record || value.toRecord()->type != QLatin1String("mbepoint")) {
        throw BasicError(basic::TypeMismatch, QStringLiteral("Niezgodność typów"));
    }
    const basic::Record& p = *value.toRecord();
    return {p.field(QStringLiteral("x"))->toDouble(), p.field(QStringLiteral("y"))->toDouble(),
            p.field(QStringLiteral("z"))->toDouble()};
}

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

MacroElement::MacroElement(UstnHost& host)
    : m_host(&host)
{
}

const QStringList& MacroElement::memberNames()
{
    static const QStringList names{
        QStringLiteral("type"),     QStringLiteral("filepos"),   QStringLiteral("filenum"),
        QStringLiteral("filesize"), QStringLiteral("componentfilepos"),
        QStringLiteral("fromfile"), QStringLiteral("getpoints"), QStringLiteral("getstring"),
        QStringLiteral("getorigin"), QStringLiteral("display")};
    return names;
}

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

qint64 MacroElement::fromFile(qint64 filePosition, int fileNumber)
{
    m_element.reset();
    m_model = modelOfFileNumber(host(), fileNumber);
    const Drawing* drawing = m_model ? m_model->drawing() : nullptr;
    if (!drawing || filePosition < 0 || filePosition >= drawing->modelSpace().count()) {
        m_model.reset();
        m_filePosition = -1;
        return macroFailure; // past the end of the file
    }
    m_element = drawing->modelSpace().at(static_cast<int>(filePosition));
    m_filePosition = filePosition;
    m_fileNumber = fileNumber;
    return filePosition;
}

Value MacroElement::member(const QString& name)
{
    if (name == QLatin1String("type")) {
        const Drawing* drawing = m_model ? m_model->drawing() : nullptr;
        if (!drawing) {
            throw BasicError(basic::CadFailed, QStringLiteral("Element nie został wczytany"));
        }
        return Value::integer(elementType(element(), *drawing));
    }
    if (name == QLatin1String("filepos") || name == QLatin1String("componentfilepos")) {
        return Value::longValue(m_filePosition);
    }
    if (name == QLatin1String("filenum")) {
        return Value::integer(m_fileNumber);
    }
    if (name == QLatin1String("filesize")) {
        element();
        return Value::longValue(1);
    }
    if (memberNames().contains(name)) {
        Arguments none;
        return callMethod(name, none);
    }
    throw noMember(QStringLiteral("MbeElement"), name);
}

void MacroElement::setMember(const QString& name, const Value&)
{
    throw BasicError(basic::UnknownMember,
                     QStringLiteral("Składowej MbeElement.%1 nie można zmienić").arg(name));
}

Value MacroElement::callMethod(const QString& name, Arguments& a)
{
    if (name == QLatin1String("fromfile")) {
        const qint64 position = argument(a, 0).value().toLong();
        const int fileNumber = a.size() > 1 ? a[1].value().toInteger() : 0;
        return Value::longValue(fromFile(position, fileNumber));
    }
    if (name == QLatin1String("getpoints")) {
        const auto vertices = elementVertices(element());
        if (!vertices) {
            return status(false);
        }
        std::vector<Value> points;
        for (const Point3& p : *vertices) {
            points.push_back(macroPoint(p));
        }
        argument(a, 0).assignArray(std::move(points));
        return status(true);
    }
    if (name == QLatin1String("getstring")) {
        const auto text = elementText(element());
        if (!text) {
            return status(false);
        }
        argument(a, 0).assign(Value::text(*text));
        return status(true);
    }
    if (name == QLatin1String("getorigin")) {
        const auto origin = elementOrigin(element());
        if (!origin) {
            return status(false);
        }
        argument(a, 0).assign(macroPoint(*origin));
        return status(true);
    }
    if (name == QLatin1String("display")) {
        element(); // the window follows the drawing by itself
        argument(a, 0).value().toInteger();
        return status(true);
    }
    throw noMember(QStringLiteral("MbeElement"), name);
}

// --- MbeElementSet

MacroElementSet::MacroElementSet(UstnHost& host)
    : m_host(&host)
{
}

const QStringList& MacroElementSet::memberNames()
{
    static const QStringList names{QStringLiteral("fromselectionset"), QStringLiteral("getfirst"),
                                   QStringLiteral("getnext"), QStringLiteral("clear")};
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

Value MacroElementSet::giveMember(Arguments& a, size_t index)
{
    if (index >= m_members.size()) {
        return status(false);
    }
    auto r = std::make_shared<basic::Record>();
    r->type = QStringLiteral("mbesetmember");
    r->fields.emplace_back(QStringLiteral("filepos"),
                           std::make_shared<Value>(Value::real(
                               static_cast<double>(m_members[index].filePosition))));
    r->fields.emplace_back(QStringLiteral("filenum"), std::make_shared<Value>(Value::real(
                                                          m_members[index].fileNumber)));
    argument(a, 0).assign(Value::record(std::move(r)));
    m_next = index + 1;
    return status(true);
}

Value MacroElementSet::callMethod(const QString& name, Arguments& a)
{
    if (!m_host) {
        throw BasicError(basic::CadFailed, QStringLiteral("Program CAD został zamknięty"));
    }
    if (name == QLatin1String("fromselectionset")) {
        m_members.clear();
        m_next = 0;
        for (const UstnHost::ElementRef& ref : m_host->selection()) {
            const Drawing* drawing = ref.model->drawing();
            const int fileNumber = fileNumberOfModel(*m_host, ref.model);
            const int position = drawing ? drawing->modelSpace().indexOf(ref.handle) : -1;
            if (fileNumber >= 0 && position >= 0) {
                m_members.push_back({position, fileNumber});
            }
        }
        return status(!m_members.empty());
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
        return status(true);
    }
    throw noMember(QStringLiteral("MbeElementSet"), name);
}

} // namespace cadhost::ustn
