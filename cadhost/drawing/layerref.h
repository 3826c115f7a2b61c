#pragma once

#include <QString>

#include <memory>
#include <string>

namespace cadhost {

// The layer an entity lies on. Read as its name; the entities of a drawing share one name per
// layer, held by the drawing, so that renaming a layer renames what lies on it at once rather
// than entity by entity. Setting a name gives the entity a name of its own until the drawing
// takes it in (add, modify) and binds it to the layer of that name.
class LayerRef
{
public:
    LayerRef()
        : LayerRef(QStringLiteral("0"))
    {
    }
    LayerRef(const QString& name) // NOLINT: an entity's layer is set and read as its name
        : m_name(std::make_shared<QString>(name))
    {
    }
    LayerRef(const char* name)
        : LayerRef(QString::fromUtf8(name))
    {
    }
    LayerRef& operator=(const QString& name)
    {
        m_name = std::make_shared<QString>(name);
        return *this;
    }

    LayerRef& operator=(const char* name) { return *this = QString::fromUtf8(name); }

    const QString& name() const { return *m_name; }
    operator const QString&() const { return *m_name; } // NOLINT
    bool isEmpty() const { return m_name->isEmpty(); }
    int compare(const QString& other, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_name->compare(other, cs);
    }
    // The name's own readings, so that a layer reads as its name does.
    QString toUpper() const { return m_name->toUpper(); }
    QString toLower() const { return m_name->toLower(); }
    std::string toStdString() const { return m_name->toStdString(); }
    bool startsWith(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_name->startsWith(s, cs);
    }
    bool contains(const QString& s, Qt::CaseSensitivity cs = Qt::CaseSensitive) const
    {
        return m_name->contains(s, cs);
    }
    // The same shared name: both lie on one layer of one drawing.
    bool sharesNameWith(const LayerRef& other) const { return m_name == other.m_name; }

    friend bool operator==(const LayerRef& a, const QString& b) { return a.name() == b; }
    friend bool operator==(const LayerRef& a, const LayerRef& b) { return a.name() == b.name(); }
    friend bool operator==(const LayerRef& a, const char16_t* b) { return a.name() == b; }
    friend bool operator==(const LayerRef& a, const char* b)
    {
        return a.name() == QString::fromUtf8(b);
    }

private:
    friend class Drawing;
    explicit LayerRef(std::shared_ptr<QString> shared)
        : m_name(std::move(shared))
    {
    }
    std::shared_ptr<QString> m_name;
};

} // namespace cadhost
