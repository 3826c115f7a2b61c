#pragma once

#include "model/textreadings.h"

#include <QString>

#include <string>
#include <utility>

// A name that many entities hold alike (a layer, a line style), kept once for the whole program
// and shared by everyone who holds it: an entity holds one word for it, where a drawing of a
// million elements on a few dozen layers would otherwise hold a million QStrings. A name is
// forgotten when its last holder lets it go.
//
// It reads as the QString it stands for, at no cost; two shared names are equal exactly when
// they are the same name.
class SharedName : public TextReadings<SharedName>
{
public:
    SharedName() = default;
    SharedName(const QString& name); // NOLINT: it stands for a QString member
    SharedName(QStringView name)
        : SharedName(name.toString())
    {
    }
    SharedName(QLatin1StringView name)
        : SharedName(QString(name))
    {
    }
    SharedName(const char* utf8)
        : SharedName(QString::fromUtf8(utf8))
    {
    }
    SharedName(const SharedName& other);
    SharedName(SharedName&& other) noexcept
        : m_entry(std::exchange(other.m_entry, nullptr))
    {
    }
    SharedName& operator=(const SharedName& other);
    SharedName& operator=(SharedName&& other) noexcept
    {
        std::swap(m_entry, other.m_entry);
        return *this;
    }
    ~SharedName();

    const QString& toString() const;
    operator const QString&() const { return toString(); }
    std::string toStdString() const { return toString().toStdString(); }

    bool isEmpty() const { return m_entry == nullptr; }
    qsizetype size() const { return toString().size(); }
    void clear() { *this = SharedName(); }

    friend bool operator==(const SharedName& a, const SharedName& b) { return a.m_entry == b.m_entry; }
    friend bool operator==(const SharedName& a, const QString& b) { return a.toString() == b; }
    friend bool operator==(const SharedName& a, QStringView b) { return QStringView(a.toString()) == b; }
    friend bool operator==(const SharedName& a, QLatin1StringView b) { return a.toString() == b; }
    friend bool operator==(const SharedName& a, const char16_t* b) { return a == QStringView(b); }
    friend bool operator==(const SharedName& a, const char* b) { return a.toString() == QString::fromUtf8(b); }

    struct Entry;

private:
    Entry* m_entry = nullptr; // null for the empty name
};
