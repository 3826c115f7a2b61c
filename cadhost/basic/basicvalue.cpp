#include "cadhost/basic/basicvalue.h"

#include "cadhost/basic/basicerror.h"

#include <cmath>
#include <limits>

namespace cadhost::basic {

namespace {

BasicError valueTypeMismatch()
{
    return BasicError(TypeMismatch, QStringLiteral("Niezgodność typów"));
}

BasicError overflow()
{
    return BasicError(Overflow, QStringLiteral("Przepełnienie"));
}

// Rounds first and tests the range afterwards, so 32767.4 still fits an Integer as 32767, while
// 32767.5 goes to the even 32768 and overflows. Both bounds are allowed values.
qint64 rounded(double d, double low, double high)
{
    // NaN has to be caught here: both comparisons below are false for it, and it would reach the
    // integer cast.
    if (!std::isfinite(d)) {
        throw overflow();
    }
    const double r = std::nearbyint(d); // the default rounding: half to even
    if (r < low || r > high) {
        throw overflow();
    }
    return static_cast<qint64>(r);
}

} // namespace

// Compares exactly, so the name must already be in lower case. The record keeps owning the value
// returned; null means there is no such field.
Value* Record::field(const QString& lowerName) const
{
    for (const auto& [name, value] : fields) {
        if (name == lowerName) {
            return value.get();
        }
    }
    return nullptr;
}

Value Value::integer(qint64 n)
{
    if (n < -32768 || n > 32767) {
        throw overflow();
    }
    Value v;
    v.m_type = Type::Integer;
    v.m_number = static_cast<double>(n);
    return v;
}

Value Value::longValue(qint64 n)
{
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max()) {
        throw overflow();
    }
    Value v;
    v.m_type = Type::Long;
    v.m_number = static_cast<double>(n);
    return v;
}

Value Value::real(double d)
{
    if (!std::isfinite(d)) {
        throw overflow();
    }
    Value v;
    v.m_type = Type::Double;
    v.m_number = d;
    return v;
}

Value Value::text(QString s)
{
    Value v;
    v.m_type = Type::String;
    v.m_text = std::move(s);
    return v;
}

Value Value::boolean(bool b)
{
    Value v;
    v.m_type = Type::Boolean;
    v.m_number = b ? -1.0 : 0.0;
    return v;
}

Value Value::record(std::shared_ptr<Record> r)
{
    Value v;
    v.m_type = Type::Record;
    v.m_record = std::move(r);
    return v;
}

Value Value::object(std::shared_ptr<HostObject> o)
{
    Value v;
    v.m_type = Type::Object;
    v.m_object = std::move(o);
    return v;
}

bool Value::isNumeric() const
{
    return m_type == Type::Integer || m_type == Type::Long || m_type == Type::Double ||
           m_type == Type::Boolean;
}

double Value::toDouble() const
{
    switch (m_type) {
    case Type::Empty: return 0.0;
    case Type::String: {
        double d = 0.0;
        if (!parseNumber(m_text, &d)) {
            throw valueTypeMismatch();
        }
        return d;
    }
    case Type::Record:
    case Type::Object: throw valueTypeMismatch();
    default: return m_number;
    }
}

qint64 Value::toLong() const
{
    return rounded(toDouble(), std::numeric_limits<qint32>::min(),
                   std::numeric_limits<qint32>::max());
}

int Value::toInteger() const
{
    return static_cast<int>(rounded(toDouble(), -32768, 32767));
}

// The words True and False are tried first, in any case and with blanks around. Other texts must
// read as numbers: "2" is true, "0" is false and "abc" raises a type mismatch.
bool Value::toBool() const
{
    if (m_type == Type::String) {
        if (m_text.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            return true;
        }
        if (m_text.trimmed().compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return toDouble() != 0.0;
}

QString Value::toText() const
{
    switch (m_type) {
    case Type::Empty: return {};
    case Type::String: return m_text;
    // Must come before the default branch, which would write True as "-1".
    case Type::Boolean: return m_number != 0.0 ? QStringLiteral("True") : QStringLiteral("False");
    case Type::Record:
    case Type::Object: throw valueTypeMismatch();
    default: return numberText(m_number);
    }
}

const std::shared_ptr<Record>& Value::toRecord() const
{
    if (m_type != Type::Record) {
        throw valueTypeMismatch();
    }
    return m_record;
}

const std::shared_ptr<HostObject>& Value::toObject() const
{
    if (m_type != Type::Object) {
        throw valueTypeMismatch();
    }
    return m_object;
}

Value Value::copy() const
{
    if (m_type != Type::Record) {
        return *this;
    }
    auto r = std::make_shared<Record>();
    r->type = m_record->type;
    for (const auto& [name, value] : m_record->fields) {
        // Copying each field through copy makes nested records separate too, while objects held in
        // fields stay shared.
        r->fields.emplace_back(name, std::make_shared<Value>(value->copy()));
    }
    return record(std::move(r));
}

QString numberText(double value)
{
    if (value == 0.0) {
        return QStringLiteral("0");
    }
    // The limit keeps the cast within 64 bits: 42.0 gives "42", while 1e15 goes on to the general
    // form and gives "1E+15".
    if (std::fabs(value) < 1e15 && value == std::trunc(value)) {
        return QString::number(static_cast<qint64>(value));
    }
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) {
        text = text.toUpper();
    }
    return text;
}

bool parseNumber(const QString& text, double* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        return false;
    }
    bool ok = false;
    if (t.startsWith(QLatin1String("&H"), Qt::CaseInsensitive)) {
        // "&HFF" gives 255. The target is written even when reading fails, so a caller must look
        // at the result first.
        const qint64 n = t.mid(2).toLongLong(&ok, 16);
        *value = static_cast<double>(n);
        return ok;
    }
    for (const QChar c : t) {
        // toDouble also reads "inf" and "nan", which are no numbers of the language
        if (!c.isDigit() && !QStringLiteral("+-.eEdD").contains(c)) {
            return false;
        }
    }
    QString normal = t;
    // The language also writes exponents with D, which Qt does not read: "1D3" becomes "1e3", that
    // is 1000.
    normal.replace(QLatin1Char('d'), QLatin1Char('e')).replace(QLatin1Char('D'), QLatin1Char('e'));
    const double d = normal.toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        return false;
    }
    *value = d;
    return true;
}

} // namespace cadhost::basic
