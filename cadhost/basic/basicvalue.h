#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace cadhost::basic {

class Value;
class HostObject;

// A record of a user-visible type of the CAD (MbePoint ...): named fields in order.
struct Record
{
    QString type;
    std::vector<std::pair<QString, std::shared_ptr<Value>>> fields; // names in lower case
    Value* field(const QString& lowerName) const;
};

// A value of the macro language: Empty (an unassigned Variant, or Nothing), Integer (16 bits),
// Long (32 bits), Double, String, Boolean (True is -1), a record or an object of the CAD.
// Conversions raise the language's errors (type mismatch, overflow).
class Value
{
public:
    enum class Type { Empty, Integer, Long, Double, String, Boolean, Record, Object };

    Value() = default;
    static Value integer(qint64 n); // Overflow outside 16 bits
    static Value longValue(qint64 n); // Overflow outside 32 bits
    static Value real(double d);
    static Value text(QString s);
    static Value boolean(bool b);
    static Value record(std::shared_ptr<Record> r);
    static Value object(std::shared_ptr<HostObject> o);

    Type type() const { return m_type; }
    bool isNumeric() const;
    bool isText() const { return m_type == Type::String; }

    double toDouble() const;   // a numeric text converts; other texts raise type mismatch
    qint64 toLong() const;     // rounded half to even, 32 bits
    int toInteger() const;     // rounded half to even, 16 bits
    bool toBool() const;
    // The text a number converts to when a text is wanted ("42", "0.5", "True").
    QString toText() const;
    const std::shared_ptr<Record>& toRecord() const;
    const std::shared_ptr<HostObject>& toObject() const;
    // A fresh copy of a record (records are values); anything else as it is (objects are
    // references).
    Value copy() const;

private:
    Type m_type = Type::Empty;
    double m_number = 0.0;
    QString m_text;
    std::shared_ptr<Record> m_record;
    std::shared_ptr<HostObject> m_object;
};

// Numbers as the language writes them: the shortest text with ".", no leading blank.
QString numberText(double value);
// A text that reads whole as a number (blanks around, "&H" hexadecimal); nothing otherwise.
bool parseNumber(const QString& text, double* value);

} // namespace cadhost::basic
