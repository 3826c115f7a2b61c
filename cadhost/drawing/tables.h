#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/handle.h"

#include <QString>

#include <algorithm>
#include <vector>

namespace cadhost {

// A name for a layer, style or block of the AutoCAD family: not empty, none of the characters
// <>/\":;?*|,=`.
bool isValidSymbolName(const QString& name);
// A single-line text (TEXT, an attribute) holds no line break; only a paragraph text does.
bool isSingleLineText(const QString& text);

struct Layer
{
    Handle handle = 0;
    QString name;
    int color = 7; // 1..255; never by layer or by block
    bool on = true;
    bool frozen = false;
    bool locked = false;
    bool plot = true;
    QString linetype = QStringLiteral("Continuous");
    int lineweight = Lineweights::Default;
};

struct Linetype
{
    Handle handle = 0;
    QString name;
    QString description;
    // Dash lengths: positive drawn, negative gap, 0 a dot. Empty: continuous.
    std::vector<double> pattern;
    double patternLength() const;
};

struct TextStyle
{
    Handle handle = 0;
    QString name;
    QString font = QStringLiteral("arial.ttf");
    QString bigFont;
    double height = 0.0; // fixed height; 0 = asked for each text
    double widthFactor = 1.0;
    double oblique = 0.0; // radians
    int generation = 0;
    double lastHeight = 2.5;
};

struct MLineStyleElement
{
    double offset = 0.0;
    int color = Colors::ByLayer;
    QString linetype = QStringLiteral("BYLAYER");
};

struct MLineStyle
{
    Handle handle = 0;
    QString name;
    QString description;
    int flags = 0;
    int fillColor = Colors::ByLayer;
    double startAngle = std::numbers::pi / 2;
    double endAngle = std::numbers::pi / 2;
    std::vector<MLineStyleElement> elements{{0.5}, {-0.5}};
};

struct RegisteredApplication
{
    Handle handle = 0;
    QString name;
};

struct EntityGroup
{
    Handle handle = 0;
    QString name; // "*A1", "*A2"... for anonymous groups
    QString description;
    bool selectable = true;
    std::vector<Handle> members;
};

// Records in creation order, found by name without regard to case, as CAD tables are.
template <class T>
class SymbolTable
{
public:
    int indexOf(const QString& name) const
    {
        const auto it = std::find_if(m_records.begin(), m_records.end(), [&](const T& r) {
            return r.name.compare(name, Qt::CaseInsensitive) == 0;
        });
        return it == m_records.end() ? -1 : static_cast<int>(it - m_records.begin());
    }
    const T* find(const QString& name) const
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_records[static_cast<size_t>(i)];
    }
    T* find(const QString& name)
    {
        const int i = indexOf(name);
        return i < 0 ? nullptr : &m_records[static_cast<size_t>(i)];
    }
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    int count() const { return static_cast<int>(m_records.size()); }
    const T& at(int i) const { return m_records[static_cast<size_t>(i)]; }
    auto begin() const { return m_records.begin(); }
    auto end() const { return m_records.end(); }

    void insert(int index, const T& record)
    {
        m_records.insert(m_records.begin() + std::clamp(index, 0, count()), record);
    }
    void append(const T& record) { m_records.push_back(record); }
    void removeAt(int index) { m_records.erase(m_records.begin() + index); }
    void replaceAt(int index, const T& record) { m_records[static_cast<size_t>(index)] = record; }

private:
    std::vector<T> m_records;
};

} // namespace cadhost
