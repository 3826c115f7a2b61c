#pragma once

#include "cadhost/drawing/block.h"
#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/selection.h"
#include "cadhost/drawing/sysvars.h"
#include "cadhost/drawing/tables.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>

namespace cadhost {

// What a handle names: a main entity of a block (sub = -1), a vertex or attribute of it
// (sub = its index) or its SEQEND (sub = the number of vertices or attributes).
struct EntityRef
{
    const Entity* entity = nullptr;
    const Block* block = nullptr;
    int sub = -1;
    explicit operator bool() const { return entity != nullptr; }
};

// The part of the drawing shown: centre and height in drawing units (VIEWCTR, VIEWSIZE).
struct View
{
    Point3 centre{50.0, 50.0, 0.0};
    double height = 100.0;
};

// One drawing: entities in blocks (model space first), the tables, groups, selection sets,
// system variables, the view and an undo journal. Every change goes through its methods, so
// that undo and the change signals follow; readers get const references.
class Drawing : public QObject
{
    Q_OBJECT
public:
    // A new drawing with the standard tables; its handles start at firstHandle (a reader
    // starts them above the handles of its file).
    explicit Drawing(QObject* parent = nullptr, Handle firstHandle = 0x20);
    ~Drawing() override;

    // The file the drawing was opened from or saved to; empty while never saved.
    QString fullName() const { return m_fullName; }
    void setFullName(const QString& fullName);
    // The drawing's name (DWGNAME): the file name, or "RysunekN.dwg" while never saved.
    QString name() const;
    void setUntitledName(const QString& name) { m_untitledName = name; }
    bool isModified() const { return m_modified; }
    void setModified(bool modified) { m_modified = m_contentModified = modified; }
    // Changed beyond its settings (system variables): what the CAD counts when it decides
    // whether an untitled start-up drawing may go when another one is opened.
    bool isContentModified() const { return m_contentModified; }

    // --- handles
    Handle allocateHandle() { return m_handSeed++; }
    // For file readers: while on, a non-zero handle that an added entity, vertex, record or
    // block already carries is kept when no object has it (the seed moves past it).
    void setKeepGivenHandles(bool keep) { m_keepGivenHandles = keep; }
    Handle handSeed() const { return m_handSeed; }
    void raiseHandSeed(Handle seed);       // never lowers it
    EntityRef locate(Handle handle) const; // entities, vertices, attributes, SEQENDs

    // --- entities
    Block& modelSpace() { return *m_blocks.front(); }
    const Block& modelSpace() const { return *m_blocks.front(); }
    // Adds the entity to model space, or to the named block; the entity gets a new handle
    // (and its vertices and attributes theirs). Returns the handle, 0 when no such block.
    Handle add(Entity entity, const QString& blockName = {});
    const Entity* entity(Handle handle) const; // a main entity, not erased
    const Block* ownerOf(Handle handle) const;
    // Changes an entity in place; false when there is no such entity. The change may add
    // vertices or attributes: they get handles.
    bool modify(Handle handle, const std::function<void(Entity&)>& change);
    bool erase(Handle handle);
    // Puts an entity last in its block, keeping its handle (a design file appends an element
    // that no longer fits its place); false when there is no such entity.
    bool moveToEnd(Handle handle);
    // Brings back an erased entity at its place (as entdel does on an erased entity).
    bool unerase(Handle handle);
    const Entity* erasedEntity(Handle handle) const;
    const Entity* newest() const { return modelSpace().last(); } // last in model space
    // The model-space entity after the given one (the first for 0); 0 at the end.
    Handle next(Handle after) const;

    // Copies the current properties (CLAYER, CECOLOR, CELTYPE, CELWEIGHT, CELTSCALE and, by
    // kind, TEXTSTYLE, TEXTSIZE, CMLSTYLE, CMLJUST, CMLSCALE) into a new entity.
    void applyCurrentProperties(Entity& entity) const;
    int currentColor() const; // CECOLOR as an index (256 by layer, 0 by block)

    // --- tables (layers, linetypes, text styles, multiline styles, applications, groups)
    const SymbolTable<Layer>& layers() const { return m_layers; }
    const SymbolTable<Linetype>& linetypes() const { return m_linetypes; }
    const SymbolTable<TextStyle>& textStyles() const { return m_textStyles; }
    const SymbolTable<MLineStyle>& mlineStyles() const { return m_mlineStyles; }
    const SymbolTable<RegisteredApplication>& applications() const { return m_applications; }
    const SymbolTable<EntityGroup>& groups() const { return m_groups; }

    // Adds a record (a new handle is given) or returns the existing one of that name.
    const Layer& addLayer(const Layer& layer);
    const Linetype& addLinetype(const Linetype& linetype);
    const TextStyle& addTextStyle(const TextStyle& style);
    const MLineStyle& addMLineStyle(const MLineStyle& style);
    const RegisteredApplication& registerApplication(const QString& name);
    const EntityGroup& addGroup(const EntityGroup& group); // an empty or "*" name makes "*A<n>"
    // Changes a record in place; its name and handle stay (references are by name).
    bool modifyLayer(const QString& name, const std::function<void(Layer&)>& change);
    bool modifyLinetype(const QString& name, const std::function<void(Linetype&)>& change);
    bool modifyTextStyle(const QString& name, const std::function<void(TextStyle&)>& change);
    bool modifyMLineStyle(const QString& name, const std::function<void(MLineStyle&)>& change);
    bool modifyGroup(const QString& name, const std::function<void(EntityGroup&)>& change);
    // Refused for what must stay (layer "0", the current layer, a layer in use, ...).
    bool removeLayer(const QString& name);
    bool removeLinetype(const QString& name);
    bool removeTextStyle(const QString& name);
    bool removeGroup(const QString& name);
    bool isLayerUsed(const QString& name) const;
    // Gives the layer a new name; what lies on it follows, CLAYER too, and undo takes it
    // back. Refused for "0", a layer that is not there, an empty name and a name another layer
    // has; the case of a layer's own name may change. The personalities check their own rules
    // of names first.
    enum class RenameResult { Done, NoSuchLayer, LayerZero, InvalidName, NameExists };
    RenameResult renameLayer(const QString& name, const QString& newName);

    // --- blocks (model space and paper space included, model space first)
    int blockCount() const { return static_cast<int>(m_blocks.size()); }
    const Block& blockAt(int index) const { return *m_blocks[static_cast<size_t>(index)]; }
    const Block* block(const QString& name) const;
    // A new empty definition; the existing one when the name is taken.
    const Block& addBlock(const QString& name, Point3 base = {}, int flags = 0);
    // Changes a definition's base, flags, path, description or data; its name stays.
    bool modifyBlock(const QString& name, const std::function<void(Block&)>& change);
    // Refused for the spaces and for blocks that references use.
    bool removeBlock(const QString& name);
    bool isBlockReferenced(const QString& name) const;

    // --- selection sets (not saved, not undone)
    SelectionSets& selectionSets() { return m_selectionSets; }
    const SelectionSets& selectionSets() const { return m_selectionSets; }
    // Model-space entities inside a window (fully) or touching it (crossing), in order.
    std::vector<Handle> select(Point3 corner1, Point3 corner2, bool crossing) const;
    // The topmost model-space entity within the distance of a point, 0 when none.
    Handle entityAt(Point3 point, double tolerance) const;

    // --- system variables
    std::optional<GroupValue> variable(const QString& name) const;
    SetVariableResult setVariable(const QString& name, const GroupValue& value);
    void setCommandActive(int bits); // CMDACTIVE, kept by the command processor
    // For the host: a read-only variable it keeps (ACADVER, CMDNAMES, ...), type coerced.
    void setHostVariable(const QString& name, const GroupValue& value);
    void setLastPoint(Point3 point);
    // UCS World: the user coordinate system becomes the world one again; undo brings the
    // one before back.
    void setWorldUcs();

    // --- view and extents
    View view() const { return m_view; }
    void setView(const View& view);
    // The view came with the drawing's file: it opens there rather than at its extents.
    bool viewSaved() const { return m_viewSaved; }
    void setViewSaved(bool saved) { m_viewSaved = saved; }
    double viewAspect() const { return m_viewAspect; } // width / height of the window
    void setViewAspect(double aspect);
    void zoomWindow(Point3 corner1, Point3 corner2);
    void zoomExtents();
    BoundingBox extents() const; // of model space

    // --- undo
    void undoBeginGroup();
    void undoEndGroup();
    void undoMark();
    // Takes back everything since the last mark (all when there is none); false when
    // there was nothing to take back.
    bool undoBack();
    int undo(int steps); // takes back that many steps (a group is one); returns how many
    bool canUndo() const;
    void clearUndo();

signals:
    void entityAdded(cadhost::Handle handle);
    void entityChanged(cadhost::Handle handle);
    void entityErased(cadhost::Handle handle);
    void tablesChanged();
    void variableChanged(const QString& name);
    void viewChanged();
    void nameChanged();

private:
    struct ErasedEntity
    {
        std::unique_ptr<Entity> entity;
        Block* block = nullptr;
        int index = 0;
    };
    struct UndoRecord
    {
        int step = 0;
        bool mark = false;
        std::function<void()> revert;
    };

    Block* mutableBlock(const QString& name);
    // Makes the entity (and its attributes) share the name of its layer.
    void bindLayer(Entity& entity);
    LayerRef sharedLayer(const QString& name);
    void indexSubHandles(const Entity& entity);
    void unindexSubHandles(const Entity& entity);
    void giveSubHandles(Entity& entity, const QSet<Handle>& own);
    Handle takeHandle(Handle given);
    void record(std::function<void()> revert);
    void changed();
    void settingChanged();
    template <class T>
    const T& addRecord(SymbolTable<T>& table, T item);
    template <class T>
    bool modifyRecord(SymbolTable<T>& table, const QString& name,
                      const std::function<void(T&)>& change);
    template <class T>
    bool removeRecord(SymbolTable<T>& table, const QString& name);
    bool removeEntityRaw(Handle handle, bool keepErased);
    void restoreEntity(const Entity& before);
    std::optional<SetVariableResult> checkTableVariable(const QString& name,
                                                        GroupValue& value) const;

    QString m_fullName;
    QString m_untitledName = QStringLiteral("Rysunek1.dwg");
    bool m_modified = false;
    bool m_contentModified = false;
    Handle m_handSeed = 0x20;
    std::vector<std::unique_ptr<Block>> m_blocks;
    // Where a main entity stands: its block, and the entity, which keeps its place in memory
    // while a block or the erased hold it. Handles are given out in turn and hashed as they
    // are, so that entities made one after another are looked up one after another in the
    // table too: a drawing of millions is walked without a miss of the caches at each.
    struct EntityPlace
    {
        Block* block = nullptr;
        Entity* entity = nullptr;
    };
    std::unordered_map<Handle, EntityPlace> m_owners; // main entity -> its place
    const EntityPlace* placeOf(Handle handle) const;
    QHash<Handle, Handle> m_subOwners; // vertex, attribute or SEQEND -> main entity
    std::map<Handle, ErasedEntity> m_erased;
    SymbolTable<Layer> m_layers;
    QHash<QString, LayerRef> m_layerNames; // upper-cased name -> the name entities share
    SymbolTable<Linetype> m_linetypes;
    SymbolTable<TextStyle> m_textStyles;
    SymbolTable<MLineStyle> m_mlineStyles;
    SymbolTable<RegisteredApplication> m_applications;
    SymbolTable<EntityGroup> m_groups;
    SelectionSets m_selectionSets;
    SystemVariables m_variables;
    View m_view;
    double m_viewAspect = 4.0 / 3.0;
    bool m_viewSaved = false;
    int m_anonymousGroups = 0;

    std::vector<UndoRecord> m_undo;
    int m_undoStep = 0;
    int m_undoGroupDepth = 0;
    bool m_reverting = false;
    bool m_keepGivenHandles = false;
    QSet<Handle> m_used; // every handle given out or kept
};

} // namespace cadhost
