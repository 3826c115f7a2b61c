#pragma once

#include "common/planepoint.h"
#include "model/packedtext.h"
#include "model/pointlist.h"
#include "model/sharedname.h"

#include <QString>

#include <memory>
#include <vector>

// The in-memory model of CAD drawing elements. A model is a group (CmEntities) that owns a flat
// or nested list of entities; each entity carries the layer, colour, handle and attribute string
// of the CAD element it stands for.
//
// Coordinates are the drawing's own x (easting), y (northing) and z, in drawing units. Rotations
// of texts and symbols are radians, clockwise positive (the negative of the CAD's angle). Arcs
// keep the DXF convention: startAngle counter-clockwise from +x, sweepAngle the counter-clockwise
// extent. Freeing an entity frees everything it owns.

// The exact class of an entity. The model's tests by class never take a descendant for its base:
// an arc is not a circle and a polyarc is not a polyline.
enum class CmKind { Group, Polyline, Polyarc, Symbol, Circle, Arc, Text };

class CmEntity
{
public:
    virtual ~CmEntity() = default;
    CmEntity(const CmEntity&) = delete;
    CmEntity& operator=(const CmEntity&) = delete;

    virtual CmKind Kind() const = 0;

    // Entities are kept apart from their strings, packed with one another in the order they
    // are made (entitystorage.cpp): walking a model reads them in turn.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);

    SharedName Layer; // layer (AutoCAD family) or level name (MicroStation)
    PackedText Handle;
    // The element's attribute string (a parameter string); for an attribute text of a symbol,
    // the attribute's tag.
    PackedText XDataString;
    // The small members together, so that those of the derived classes follow them closely.
    int Color = 0;         // CAD colour number
    bool Selected = false; // a caller's mark

protected:
    CmEntity() = default;
};

// The entity as class T when it is exactly of that class, else null.
template <class T>
T* ExactlyAs(CmEntity* e)
{
    return e && e->Kind() == T::ClassKind ? static_cast<T*>(e) : nullptr;
}
template <class T>
const T* ExactlyAs(const CmEntity* e)
{
    return e && e->Kind() == T::ClassKind ? static_cast<const T*>(e) : nullptr;
}
template <class T>
bool IsExactly(const CmEntity* e)
{
    return ExactlyAs<T>(e) != nullptr;
}

// A group: a whole model, the attributes of a symbol, a complex element. Owns its members.
class CmEntities : public CmEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Group;
    CmEntities() = default;
    ~CmEntities() override;
    CmKind Kind() const override { return ClassKind; }

    int Count() const { return int(m_entList.size()); }
    // The member at id (0-based); null outside 0..Count-1.
    CmEntity* GetEntity(int id) const;
    // Appends; the group takes ownership. A null entity is not added.
    void AddEntity(std::unique_ptr<CmEntity> entity);
    // Appends a new entity of class T and gives it back for filling.
    template <class T>
    T& Add()
    {
        auto entity = std::make_unique<T>();
        T& added = *entity;
        m_entList.push_back(std::move(entity));
        return added;
    }
    // Takes the member at id out of the list without freeing it: the caller owns it then. Null
    // outside 0..Count-1.
    std::unique_ptr<CmEntity> TakeEntity(int id);
    // Puts `entity` in the place of the member at id and hands the old member back; null, and
    // nothing changed, outside 0..Count-1 or for a null entity.
    std::unique_ptr<CmEntity> ReplaceEntity(int id, std::unique_ptr<CmEntity> entity);
    // Clears Selected on every direct member; members of nested groups keep theirs.
    void DeselectAll();

    const std::vector<std::unique_ptr<CmEntity>>& EntList() const { return m_entList; }

private:
    std::vector<std::unique_ptr<CmEntity>> m_entList;
};

// An element drawn with a line style and a weight.
class CmGraphicEntity : public CmEntity
{
public:
    SharedName LineStyle; // line type or line style name, or its number as text
    float Weight = 0;  // line weight number

protected:
    CmGraphicEntity() = default;
};

// Line, line string, shape, multiline, straight polyline.
class CmPolylineEntity : public CmGraphicEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Polyline;
    CmPolylineEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    virtual void AddVertex(double x, double y, double z);

    // Half the sum over the vertices, the closing pair (last, first) included, of
    // x[i+1]*y[i] - x[i]*y[i+1]: positive when they run clockwise (x to the right, y up).
    // Bulges and Closed are not used. Raises std::out_of_range without vertices.
    double GetArea() const;

    bool Closed = false;
    TPointList Vertices;
};

// A polyline whose segments may be circular arcs. Bulge i belongs to the segment that starts at
// vertex i: the tangent of a quarter of its included angle, positive counter-clockwise, 0 for a
// straight segment (the DXF bulge). Filled through AddVertex and AddVertexB, Bulges has one value
// per vertex.
class CmPolyarcEntity : public CmPolylineEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Polyarc;
    CmPolyarcEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    // A vertex with bulge 0.
    void AddVertex(double x, double y, double z) override;
    void AddVertexB(double x, double y, double z, double bulge);
    // Bulge i, 0 where the list has none.
    double BulgeAt(int i) const;

    std::vector<double> Bulges;
};

// The polyline or polyarc, null for any other entity.
const CmPolylineEntity* PolylineOrPolyarc(const CmEntity* e);
CmPolylineEntity* PolylineOrPolyarc(CmEntity* e);

class CmTextEntity;

// A block reference, cell or point.
class CmSymbolEntity : public CmGraphicEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Symbol;
    CmSymbolEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    // "tag=value" of each attribute text in order, joined by ";" (neither escaped); with
    // skipEmptyAttr the attributes without a value are left out.
    QString GetAttrString(bool skipEmptyAttr) const;

    QString SymbolName; // block or cell name; empty for a point
    double x = 0.0;     // insertion point
    double y = 0.0;
    double z = 0.0;
    double rotation = 0.0; // radians, clockwise
    double scale = 1.0;
    // The attribute texts: each a CmTextEntity with the tag in XDataString, the value in Text.
    CmEntities Attributes;
};

class CmCircleEntity : public CmGraphicEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Circle;
    CmCircleEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    double x = 0.0; // centre
    double y = 0.0;
    double z = 0.0;
    double radius = 0.0;
};

class CmArcEntity : public CmCircleEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Arc;
    CmArcEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    double startAngle = 0.0; // radians, counter-clockwise from +x
    double sweepAngle = 0.0; // radians, counter-clockwise extent

    PointXYZ StartPoint() const;
    PointXYZ EndPoint() const;
};

// A single text, an attribute text or a multiline text.
class CmTextEntity : public CmEntity
{
public:
    static constexpr CmKind ClassKind = CmKind::Text;
    CmTextEntity() = default;
    CmKind Kind() const override { return ClassKind; }

    // The point the text refers to: its own without a leader of two vertices or more; else the
    // leader's last vertex when the leader's first segment is level within 0.01, its first vertex
    // when not.
    PointXY GetDestinationPoint() const;

    QString Text;
    double x = 0.0; // insertion point
    double y = 0.0;
    double z = 0.0;
    double rotation = 0.0; // radians, clockwise
    double FontHeight = 1.0;
    double FontWidith = 1.0; // the width of one character (a length, not a factor)
    float Weight = 0;
    int alignment = 0; // a TextJustification code
    bool mask = false; // drawn with a background mask
    std::unique_ptr<CmPolylineEntity> Leader;
};
