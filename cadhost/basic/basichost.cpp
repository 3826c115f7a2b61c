/*
 * Carries values between a macro and the CAD. An Argument holds a plain value, a read and write
 * pair, or an array writer; the array writer is tested first, so scalar access to a whole array
 * and array access to anything else both end in a type mismatch. The MacroHost defaults refuse
 * with trappable errors.
 */
#include "cadhost/basic/basichost.h"

#include "cadhost/basic/basicerror.h"

namespace cadhost::basic {

namespace {

BasicError hostTypeMismatch()
{
    return BasicError(TypeMismatch, QStringLiteral("Niezgodność typów"));
}

} // namespace

Argument::Argument(Value value)
    : m_value(std::move(value))
{
}

Argument::Argument(std::function<Value()> read, Write write)
    : m_read(std::move(read))
    , m_write(std::move(write))
{
}

Argument::Argument(WriteArray writeArray)
    : m_writeArray(std::move(writeArray))
{
}

Value Argument::value() const
{
    if (m_writeArray) {
        throw hostTypeMismatch();
    }
    return m_read ? m_read() : m_value;
}

void Argument::assign(const Value& value) const
{
    if (m_writeArray) {
        throw hostTypeMismatch();
    }
    if (m_write) {
        m_write(value);
    }
}

void Argument::assignArray(std::vector<Value> elements) const
{
    if (!m_writeArray) {
        throw hostTypeMismatch();
    }
    m_writeArray(std::move(elements), {});
}

void Argument::assignMatrix(std::vector<Value> elements, const std::vector<int>& extents) const
{
    // Empty extents mean one dimension to the writer, so a matrix without extents is refused
    // rather than taken for a plain array.
    if (!m_writeArray || extents.empty()) {
        throw hostTypeMismatch();
    }
    m_writeArray(std::move(elements), extents);
}

Value MacroHost::callMethod(const QString& object, const QString& method, Arguments&)
{
    throw BasicError(UnknownMember,
                     QStringLiteral("Obiekt %1 nie ma metody %2").arg(object, method));
}

std::shared_ptr<HostObject> MacroHost::newObject(const QString& type)
{
    throw BasicError(TypeMismatch, QStringLiteral("Nieznana klasa %1").arg(type));
}

} // namespace cadhost::basic
