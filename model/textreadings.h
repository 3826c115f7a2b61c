#pragma once

#include <QString>

#include <utility>

// The readings of a type that stands for a QString member of an entity: each asks its text, as
// Text::toString() gives it, what the QString would have answered.
template <class Text>
class TextReadings
{
public:
    template <class... Args>
    bool contains(Args&&... args) const
    {
        return text().contains(std::forward<Args>(args)...);
    }
    template <class... Args>
    bool startsWith(Args&&... args) const
    {
        return text().startsWith(std::forward<Args>(args)...);
    }
    template <class... Args>
    bool endsWith(Args&&... args) const
    {
        return text().endsWith(std::forward<Args>(args)...);
    }
    template <class... Args>
    QString mid(Args&&... args) const
    {
        return text().mid(std::forward<Args>(args)...);
    }
    QString toUpper() const { return text().toUpper(); }
    QString trimmed() const { return text().trimmed(); }
    qlonglong toLongLong(bool* ok = nullptr, int base = 10) const { return text().toLongLong(ok, base); }
    qulonglong toULongLong(bool* ok = nullptr, int base = 10) const { return text().toULongLong(ok, base); }
    QChar operator[](qsizetype i) const { return text()[i]; }

private:
    decltype(auto) text() const { return static_cast<const Text&>(*this).toString(); }
};
