/*
 * Turns a drawing into the text of a DXF file in the AutoCAD 2000 format and saves it. The work
 * has two phases: first the blocks are searched for used names and clipped references and all
 * handles that only the file needs are taken, then the sections are written from HEADER to
 * OBJECTS. The split is needed because the header prints the handle seed, which must lie above
 * each handle written after it. The sections share one tag writer, one handle counter and the maps
 * filled in the first phase. Entities come as group lists from entityToGroups() and get their
 * owner, extended data, vertices and attributes here.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/drawing/entitygeometry.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/dxf/dxftags.h"
#include "cadhost/dxf/entitycodes.h"
#include "platform/atomicfile.h"

#include <QSet>

#include <cmath>
#include <numbers>

namespace cadhost {

namespace {

constexpr double kWriterDegrees = 180.0 / std::numbers::pi;

// Upper-cases a name, so that the handles of extra records are stored and found without regard to
// case, as DXF compares symbol names.
QString key(const QString& name)
{
    return name.toUpper();
}

// Writes one drawing. Handles of what only the file has (table heads, dictionaries) are
// taken above the drawing's seed, so they never meet an object's handle.
class Writer
{
public:
    // Keeps a reference to the drawing, which must outlive the writer and stay unchanged while it
    // runs. The counter starts at the drawing's seed, and each handle taken moves it up.
    explicit Writer(const Drawing& drawing)
        : d(drawing)
        , m_next(drawing.handSeed())
    {
    }

    // Names, handles and text pile up in the members, so one Writer serves for one call.
    QByteArray write()
    {
        collectNames();
        // Handles of the file's own objects first: the header needs the seed after them.
        m_vportTable = take();
        // With a seed of hex 100 and no extra names or clips, the fourteen fixed calls of take()
        // give 100 to 10D, and HANDSEED becomes 10E. Each extra name adds one handle and each
        // clipped reference three.
        m_ltypeTable = take();
        m_layerTable = take();
        m_styleTable = take();
        m_viewTable = take();
        m_ucsTable = take();
        m_appidTable = take();
        m_dimstyleTable = take();
        m_blockRecordTable = take();
        m_vport = take();
        m_dimstyle = take();
        m_rootDictionary = take();
        m_groupDictionary = take();
        m_mlineDictionary = take();
        // The four kinds of name share one map, so their keys carry a prefix: a linetype and a
        // text style both called Axis are kept as LT:AXIS and ST:AXIS, while layers go without
        // one. withExtras() must be given the same prefixes, or its lookup gives handle 0.
        for (const QString& name : m_extraLayers) {
            m_extraHandles.insert(key(name), take());
        }
        for (const QString& name : m_extraLinetypes) {
            m_extraHandles.insert(QLatin1String("LT:") + key(name), take());
        }
        for (const QString& name : m_extraStyles) {
            m_extraHandles.insert(QLatin1String("ST:") + key(name), take());
        }
        for (const QString& name : m_extraApps) {
            m_extraHandles.insert(QLatin1String("AP:") + key(name), take());
        }
        // A clipped reference needs three objects of its own, each pointing to the next. Their
        // handles are taken now although the objects stand in the OBJECTS section, because
        // entity() names the first one among the reference's groups.
        for (const Entity* insert : m_clippedInserts) {
            const Handle dictionary = take(), filterDictionary = take(), filter = take();
            m_clipHandles.insert(insert->handle, {dictionary, filterDictionary, filter});
        }
        header();
        section(QStringLiteral("CLASSES"));
        if (!m_clippedInserts.empty()) {
            w.text(0, QStringLiteral("CLASS"));
            w.text(1, QStringLiteral("SPATIAL_FILTER"));
            w.text(2, QStringLiteral("AcDbSpatialFilter"));
            w.text(3, QStringLiteral("ObjectDBX Classes"));
            w.integer(90, 0);
            w.integer(280, 0);
            w.integer(281, 0);
        }
        endSection();
        tables();
        blocks();
        entities();
        objects();
        w.text(0, QStringLiteral("EOF"));
        return w.bytes();
    }

private:
    struct ClipHandles
    {
        Handle extensionDictionary = 0, filterDictionary = 0, filter = 0;
    };

    // Hands out the next free handle and moves the counter on. A call after header() would give a
    // handle that the seed already written doesn't cover, so all calls belong before it.
    Handle take() { return m_next++; }

    void section(const QString& name)
    {
        w.text(0, QStringLiteral("SECTION"));
        w.text(2, name);
    }
    void endSection() { w.text(0, QStringLiteral("ENDSEC")); }

    // Names that entities use but the tables lack get records of their own in the file.
    void collectNames()
    {
        QSet<QString> layers;
        QSet<QString> linetypes;
        QSet<QString> styles;
        QSet<QString> apps;
        // An entity without a layer is written on layer 0, so that is the name to look for. MTEXT
        // keeps its style in its own data and is asked separately.
        auto visit = [&](const Entity& e) {
            layers.insert(e.layer.isEmpty() ? QStringLiteral("0") : e.layer.name());
            linetypes.insert(e.linetype);
            if (const TextData* t = e.textData()) {
                styles.insert(t->style);
            } else if (e.kind() == EntityKind::MText) {
                styles.insert(e.data<MTextData>().style);
            }
            for (const XData& x : e.xdata) {
                apps.insert(x.application);
            }
        };
        for (int b = 0; b < d.blockCount(); ++b) {
            const Block& block = d.blockAt(b);
            for (const XData& x : block.xdata) {
                apps.insert(x.application);
            }
            for (int i = 0; i < block.count(); ++i) {
                visit(block.at(i));
                if (const auto* ins = std::get_if<InsertData>(&block.at(i).geometry)) {
                    for (const Entity& a : ins->attributes) {
                        visit(a);
                    }
                    if (!ins->clip.empty()) {
                        // The pointer goes into the drawing, which may not change before
                        // spatialFilter() has used it.
                        m_clippedInserts.push_back(&block.at(i));
                    }
                }
            }
        }
        for (const Layer& l : d.layers()) {
            linetypes.insert(l.linetype);
        }
        for (const QString& name : layers) {
            if (!d.layers().contains(name)) {
                m_extraLayers << name;
            }
        }
        for (const QString& name : linetypes) {
            if (!name.isEmpty() && !d.linetypes().contains(name)) {
                m_extraLinetypes << name;
            }
        }
        for (const QString& name : styles) {
            if (!name.isEmpty() && !d.textStyles().contains(name)) {
                m_extraStyles << name;
            }
        }
        for (const QString& name : apps) {
            if (!d.applications().contains(name)) {
                m_extraApps << name;
            }
        }
        // A QSet has no fixed order. Sorting keeps the order of the extra records, and the handles
        // they get, from changing between two saves of the same drawing.
        m_extraLayers.sort();
        m_extraLinetypes.sort();
        m_extraStyles.sort();
        m_extraApps.sort();
    }

    void header()
    {
        section(QStringLiteral("HEADER"));
        auto var = [&](const char* name) { w.text(9, QLatin1Char('$') + QLatin1String(name)); };
        var("ACADVER");
        // The version and the code page belong together: DxfTagWriter writes texts in code page
        // 1250, and scanDxf() reads versions before R2007 that way. With a version from R2007 on,
        // the same bytes would be read as UTF-8.
        w.text(1, QStringLiteral("AC1015"));
        var("ACADMAINTVER");
        w.integer(70, 20);
        var("DWGCODEPAGE");
        w.text(3, QStringLiteral("ANSI_1250"));
        var("HANDSEED");
        w.text(5, handleText(finalSeed()));
        const BoundingBox box = d.extents();
        var("EXTMIN");
        w.point(10, box.isEmpty() ? Point3{} : box.min());
        var("EXTMAX");
        w.point(10, box.isEmpty() ? Point3{} : box.max());
        for (const VariableDefinition& def : SystemVariables::definitions()) {
            if (def.dxfCode == 0 || def.readOnly) {
                continue;
            }
            const GroupValue value = d.variable(def.name).value_or(def.defaultValue);
            w.text(9, QLatin1Char('$') + def.name);
            // The current colour is written as a number under code 62, taken from currentColor()
            // and not from the variable's value.
            if (def.name == QLatin1String("CECOLOR")) {
                const int color = d.currentColor();
                w.integer(62, color);
            } else if (def.type == VariableType::Point) {
                w.point(def.dxfCode, groupPoint(value));
            } else {
                w.group({def.dxfCode, value});
            }
        }
        endSection();
    }

    // Above every handle written: the drawing's objects lie below its seed, the file's
    // own ones were all taken before the header is written.
    Handle finalSeed() const { return m_next; }

    // Starts a table; the caller writes its records and the ENDTAB. The count must be the number
    // of records that follow, those for extra names included.
    void tableHead(const QString& name, Handle handle, int count)
    {
        w.text(0, QStringLiteral("TABLE"));
        w.text(2, name);
        w.text(5, handleText(handle));
        w.text(330, QStringLiteral("0"));
        w.text(100, QStringLiteral("AcDbSymbolTable"));
        w.integer(70, count);
    }

    void recordHead(const QString& type, Handle handle, Handle table, const QString& subclass)
    {
        w.text(0, type);
        w.text(5, handleText(handle));
        w.text(330, handleText(table));
        w.text(100, QStringLiteral("AcDbSymbolTableRecord"));
        w.text(100, subclass);
    }

    void layer(const Layer& l)
    {
        recordHead(QStringLiteral("LAYER"), l.handle, m_layerTable,
                   QStringLiteral("AcDbLayerTableRecord"));
        w.text(2, l.name);
        // Bit 1 is frozen and bit 4 locked, so a layer with both gets 5.
        w.integer(70, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0));
        // The sign of the colour tells whether a layer is on: colour 3 is written as 3 when it is
        // on and as -3 when it is off.
        w.integer(62, l.on ? l.color : -l.color);
        w.text(6, l.linetype.isEmpty() ? QStringLiteral("Continuous") : l.linetype);
        if (!l.plot) {
            w.integer(290, 0);
        }
        w.integer(370, l.lineweight);
    }

    void linetype(const Linetype& lt)
    {
        recordHead(QStringLiteral("LTYPE"), lt.handle, m_ltypeTable,
                   QStringLiteral("AcDbLinetypeTableRecord"));
        w.text(2, lt.name);
        w.integer(70, 0);
        w.text(3, lt.description);
        w.integer(72, 65);
        w.integer(73, static_cast<qint64>(lt.pattern.size()));
        w.real(40, lt.patternLength());
        for (double dash : lt.pattern) {
            w.real(49, dash);
            w.integer(74, 0);
        }
    }

    void textStyle(const TextStyle& s)
    {
        recordHead(QStringLiteral("STYLE"), s.handle, m_styleTable,
                   QStringLiteral("AcDbTextStyleTableRecord"));
        w.text(2, s.name);
        w.integer(70, 0);
        w.real(40, s.height);
        w.real(41, s.widthFactor);
        w.real(50, s.oblique * kWriterDegrees);
        w.integer(71, s.generation);
        w.real(42, s.lastHeight);
        w.text(3, s.font);
        w.text(4, s.bigFont);
    }

    // The table's records and, after them, records for the names only entities use.
    template <class T>
    std::vector<T> withExtras(const SymbolTable<T>& table, const QStringList& extra,
                              const char* prefix) const
    {
        // Works on copies, so the drawing's tables stay as they are. A new record gets a name and
        // a handle and keeps its type's defaults for the rest. The key must be built just as
        // write() built it, since value() gives 0 for a key it doesn't find.
        std::vector<T> records(table.begin(), table.end());
        for (const QString& name : extra) {
            T record;
            record.name = name;
            record.handle = m_extraHandles.value(QLatin1String(prefix) + key(name));
            records.push_back(record);
        }
        return records;
    }

    void tables()
    {
        section(QStringLiteral("TABLES"));
        tableHead(QStringLiteral("VPORT"), m_vportTable, 1);
        recordHead(QStringLiteral("VPORT"), m_vport, m_vportTable,
                   QStringLiteral("AcDbViewportTableRecord"));
        // The viewport named *ACTIVE is the one a CAD opens with. Its centre, height and aspect
        // come from the drawing, the other values are constants.
        w.text(2, QStringLiteral("*ACTIVE"));
        w.integer(70, 0);
        w.point(10, {0, 0, 0}, true);
        w.point(11, {1, 1, 0}, true);
        w.point(12, d.view().centre, true);
        w.point(13, {0, 0, 0}, true);
        w.point(14, {10, 10, 0}, true);
        w.point(15, {10, 10, 0}, true);
        w.point(16, {0, 0, 1});
        w.point(17, {0, 0, 0});
        w.real(40, d.view().height);
        w.real(41, d.viewAspect());
        w.real(42, 50.0);
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("LTYPE"), m_ltypeTable,
                  d.linetypes().count() + m_extraLinetypes.size());
        for (const Linetype& lt : withExtras(d.linetypes(), m_extraLinetypes, "LT:")) {
            linetype(lt);
        }
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("LAYER"), m_layerTable, d.layers().count() + m_extraLayers.size());
        for (const Layer& l : withExtras(d.layers(), m_extraLayers, "")) {
            layer(l);
        }
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("STYLE"), m_styleTable,
                  d.textStyles().count() + m_extraStyles.size());
        for (const TextStyle& st : withExtras(d.textStyles(), m_extraStyles, "ST:")) {
            textStyle(st);
        }
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("VIEW"), m_viewTable, 0);
        w.text(0, QStringLiteral("ENDTAB"));
        tableHead(QStringLiteral("UCS"), m_ucsTable, 0);
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("APPID"), m_appidTable,
                  d.applications().count() + m_extraApps.size());
        for (const RegisteredApplication& a : withExtras(d.applications(), m_extraApps, "AP:")) {
            recordHead(QStringLiteral("APPID"), a.handle, m_appidTable,
                       QStringLiteral("AcDbRegAppTableRecord"));
            w.text(2, a.name);
            w.integer(70, 0);
        }
        w.text(0, QStringLiteral("ENDTAB"));

        tableHead(QStringLiteral("DIMSTYLE"), m_dimstyleTable, 1);
        // The DIMSTYLE table has a class marker of its own after the common head, and its record
        // keeps the handle under 105 instead of 5. recordHead() writes a 5, so this record is
        // spelled out.
        w.text(100, QStringLiteral("AcDbDimStyleTable"));
        w.text(0, QStringLiteral("DIMSTYLE"));
        w.text(105, handleText(m_dimstyle));
        w.text(330, handleText(m_dimstyleTable));
        w.text(100, QStringLiteral("AcDbSymbolTableRecord"));
        w.text(100, QStringLiteral("AcDbDimStyleTableRecord"));
        w.text(2, QStringLiteral("Standard"));
        w.integer(70, 0);
        w.text(0, QStringLiteral("ENDTAB"));

        // One record for each block, model space included. Its handle is what the block's
        // entities, its BLOCK and its ENDBLK name as their owner.
        tableHead(QStringLiteral("BLOCK_RECORD"), m_blockRecordTable, d.blockCount());
        for (int b = 0; b < d.blockCount(); ++b) {
            const Block& block = d.blockAt(b);
            recordHead(QStringLiteral("BLOCK_RECORD"), block.recordHandle, m_blockRecordTable,
                       QStringLiteral("AcDbBlockTableRecord"));
            w.text(2, block.name);
            w.groups(xdataToGroups(block.xdata));
        }
        w.text(0, QStringLiteral("ENDTAB"));
        endSection();
    }

    // Writes an entity with all that hangs on it: its groups, its extended data, then vertices or
    // attributes up to SEQEND. The owner is a block record, or the reference when an attribute
    // comes through the recursive call. The owner goes in at index 2, behind type and handle, so
    // the entity needs a handle other than 0: writeHead() gives no group 5 for 0, and the position
    // would shift.
    void entity(const Entity& e, Handle owner)
    {
        GroupList groups = entityToGroups(e, &d);
        // The owner follows the handle, as DXF has it, and the extension dictionary comes
        // before the owner.
        groups.insert(groups.begin() + 2, Group{330, handleText(owner)});
        // This goes in at the same index as the owner and pushes it back, which gives the codes 0,
        // 5, 102, 360, 102, 330, 100. Only references with a clip boundary are in the map.
        if (const auto clip = m_clipHandles.constFind(e.handle); clip != m_clipHandles.constEnd()) {
            groups.insert(groups.begin() + 2,
                          {Group{102, QStringLiteral("{ACAD_XDICTIONARY")},
                           Group{360, handleText(clip->extensionDictionary)}, Group{102, QStringLiteral("}")}});
        }
        w.groups(groups);
        // Extended data belongs to the last entity begun, so it has to come before the first
        // VERTEX or ATTRIB.
        w.groups(xdataToGroups(e.xdata));
        // These two kinds have their vertices as separate entities, owned by the polyline.
        // LWPOLYLINE carries them among its own groups and needs neither this loop nor a SEQEND.
        if (e.kind() == EntityKind::Polyline2d || e.kind() == EntityKind::Polyline3d) {
            const auto& p = e.data<PolylineData>();
            for (size_t i = 0; i < p.vertices.size(); ++i) {
                GroupList vertex = vertexToGroups(e, static_cast<int>(i));
                vertex.insert(vertex.begin() + 2, Group{330, handleText(e.handle)});
                w.groups(vertex);
            }
            seqEnd(e);
        } else if (e.kind() == EntityKind::Insert && !e.data<InsertData>().attributes.empty()) {
            // entityToGroups() writes group 66 under the same condition, and that group promises
            // ATTRIB entities and a SEQEND, so the two tests have to agree.
            for (const Entity& attribute : e.data<InsertData>().attributes) {
                entity(attribute, e.handle);
            }
            seqEnd(e);
        }
    }

    void seqEnd(const Entity& owner)
    {
        GroupList end = seqEndToGroups(owner);
        end.insert(end.begin() + 2, Group{330, handleText(owner.handle)});
        w.groups(end);
    }

    // Model space gets its BLOCK and ENDBLK here too, though its entities are left to entities().
    // Index 0 must therefore be the block that modelSpace() returns, or entities would be written
    // twice or not at all.
    void blocks()
    {
        section(QStringLiteral("BLOCKS"));
        for (int b = 0; b < d.blockCount(); ++b) {
            const Block& block = d.blockAt(b);
            w.text(0, QStringLiteral("BLOCK"));
            w.text(5, handleText(block.handle));
            w.text(330, handleText(block.recordHandle));
            w.text(100, QStringLiteral("AcDbEntity"));
            w.text(8, QStringLiteral("0"));
            w.text(100, QStringLiteral("AcDbBlockBegin"));
            w.text(2, block.name);
            w.integer(70, block.flags);
            w.point(10, block.base);
            w.text(3, block.name);
            w.text(1, block.xrefPath);
            if (!block.description.isEmpty()) {
                w.text(4, block.description);
            }
            if (b != 0) { // model space's entities are the ENTITIES section
                for (int i = 0; i < block.count(); ++i) {
                    entity(block.at(i), block.recordHandle);
                }
            }
            w.text(0, QStringLiteral("ENDBLK"));
            w.text(5, handleText(block.endHandle));
            w.text(330, handleText(block.recordHandle));
            w.text(100, QStringLiteral("AcDbEntity"));
            w.text(8, QStringLiteral("0"));
            w.text(100, QStringLiteral("AcDbBlockEnd"));
        }
        endSection();
    }

    void entities()
    {
        section(QStringLiteral("ENTITIES"));
        const Block& space = d.modelSpace();
        for (int i = 0; i < space.count(); ++i) {
            entity(space.at(i), space.recordHandle);
        }
        endSection();
    }

    void dictionary(Handle handle, Handle owner,
                    const std::vector<std::pair<QString, Handle>>& entries)
    {
        w.text(0, QStringLiteral("DICTIONARY"));
        w.text(5, handleText(handle));
        w.text(330, handleText(owner));
        w.text(100, QStringLiteral("AcDbDictionary"));
        w.integer(281, 1);
        for (const auto& [name, entry] : entries) {
            w.text(3, name);
            w.text(350, handleText(entry));
        }
    }

    void reactors(Handle owner)
    {
        w.text(102, QStringLiteral("{ACAD_REACTORS"));
        w.text(330, handleText(owner));
        w.text(102, QStringLiteral("}"));
        w.text(330, handleText(owner));
    }

    // A dictionary of one entry that is the hard owner of its target: 280 is set and the target
    // stands in 360, where dictionary() uses 350.
    void ownedDictionary(Handle handle, Handle owner, const QString& entry, Handle target)
    {
        w.text(0, QStringLiteral("DICTIONARY"));
        w.text(5, handleText(handle));
        reactors(owner);
        w.text(100, QStringLiteral("AcDbDictionary"));
        w.integer(280, 1);
        w.integer(281, 1);
        w.text(3, entry);
        w.text(360, handleText(target));
    }

    // A matrix of 4 x 3 as DXF writes it: column after column.
    void matrix(const Transform& t)
    {
        for (int column = 0; column < 4; ++column) {
            for (int row = 0; row < 3; ++row) {
                w.real(40, t.element(row, column));
            }
        }
    }

    // The XCLIP boundary of a reference, as the file keeps it: the spatial filter in the
    // reference's extension dictionary, its vertices in the block's coordinates (a rectangle
    // by two opposite corners).
    void spatialFilter(const Entity& e, const ClipHandles& h)
    {
        const Handle insertHandle = e.handle;
        const InsertData& insert = e.data<InsertData>();
        const Block* block = d.block(insert.block);
        const Point3 base = block ? block->base : Point3{};
        ownedDictionary(h.extensionDictionary, insertHandle, QStringLiteral("ACAD_FILTER"), h.filterDictionary);
        ownedDictionary(h.filterDictionary, h.extensionDictionary, QStringLiteral("SPATIAL"), h.filter);
        w.text(0, QStringLiteral("SPATIAL_FILTER"));
        w.text(5, handleText(h.filter));
        reactors(h.filterDictionary);
        w.text(100, QStringLiteral("AcDbFilter"));
        w.text(100, QStringLiteral("AcDbSpatialFilter"));
        const std::vector<Point3>& c = insert.clip;
        // The test wants corners that run along x first and compares exactly: (0,0), (4,0), (4,3),
        // (0,3) shrinks to (0,0) and (4,3). The same corners listed along y first, or a turned
        // rectangle, keep all four vertices.
        const bool rectangle = c.size() == 4 && c[1].x == c[2].x && c[1].y == c[0].y &&
                               c[3].x == c[0].x && c[3].y == c[2].y;
        const std::vector<Point3> vertices = rectangle ? std::vector<Point3>{c[0], c[2]} : c;
        w.integer(70, static_cast<qint64>(vertices.size()));
        for (const Point3 v : vertices) {
            w.point(10, v, true);
        }
        w.point(210, {0, 0, 1});
        w.point(11, {0, 0, 0});
        w.integer(71, insert.clipOn ? 1 : 0);
        w.integer(72, 0);
        w.integer(73, 0);
        // Undoes the reference step by step, the rightmost factor first: take off the position,
        // turn back, divide by the scales, add the base point. With position (10,0), scale 2, no
        // rotation and base (1,1), the point (14,6) goes to (4,6), then (2,3), then (3,4).
        const Transform inverse = Transform::translation(base) *
                                  Transform::scaling(1.0 / insert.scaleX, 1.0 / insert.scaleY, 1.0 / insert.scaleZ) *
                                  Transform::rotationZ(-insert.rotation) *
                                  Transform::translation(insert.position * -1.0);
        matrix(inverse);
        // The second matrix leads into the boundary's own coordinates. The vertices are in the
        // block's coordinates already, so it changes nothing.
        matrix(Transform());
    }

    void objects()
    {
        section(QStringLiteral("OBJECTS"));
        // The root dictionary comes first in OBJECTS, where DXF readers expect it, and has no
        // owner.
        dictionary(m_rootDictionary, 0,
                   {{QStringLiteral("ACAD_GROUP"), m_groupDictionary},
                    {QStringLiteral("ACAD_MLINESTYLE"), m_mlineDictionary}});
        std::vector<std::pair<QString, Handle>> groups;
        for (const EntityGroup& g : d.groups()) {
            groups.push_back({g.name, g.handle});
        }
        // A GROUP object doesn't hold its own name; only this dictionary links name and handle, so
        // both must use the same handles.
        dictionary(m_groupDictionary, m_rootDictionary, groups);
        for (const EntityGroup& g : d.groups()) {
            w.text(0, QStringLiteral("GROUP"));
            w.text(5, handleText(g.handle));
            w.text(330, handleText(m_groupDictionary));
            w.text(100, QStringLiteral("AcDbGroup"));
            w.text(300, g.description);
            // A leading asterisk marks an unnamed group, which DXF flags with 1.
            w.integer(70, g.name.startsWith(QLatin1Char('*')) ? 1 : 0);
            w.integer(71, g.selectable ? 1 : 0);
            for (Handle member : g.members) {
                if (d.entity(member)) { // erased members leave the group in the file
                    w.text(340, handleText(member));
                }
            }
        }
        std::vector<std::pair<QString, Handle>> styles;
        for (const MLineStyle& s : d.mlineStyles()) {
            styles.push_back({s.name, s.handle});
        }
        dictionary(m_mlineDictionary, m_rootDictionary, styles);
        for (const Entity* insert : m_clippedInserts) {
            spatialFilter(*insert, m_clipHandles.value(insert->handle));
        }
        for (const MLineStyle& s : d.mlineStyles()) {
            w.text(0, QStringLiteral("MLINESTYLE"));
            w.text(5, handleText(s.handle));
            w.text(330, handleText(m_mlineDictionary));
            w.text(100, QStringLiteral("AcDbMlineStyle"));
            w.text(2, s.name);
            w.integer(70, s.flags);
            w.text(3, s.description);
            w.integer(62, s.fillColor);
            w.real(51, s.startAngle * kWriterDegrees);
            w.real(52, s.endAngle * kWriterDegrees);
            // 71 tells how many elements follow, each with offset, colour and linetype. The fill
            // colour above uses code 62 as well, and only its place before the count tells them
            // apart.
            w.integer(71, static_cast<qint64>(s.elements.size()));
            for (const MLineStyleElement& el : s.elements) {
                w.real(49, el.offset);
                w.integer(62, el.color);
                w.text(6, el.linetype);
            }
        }
        endSection();
    }

    const Drawing& d;
    DxfTagWriter w;
    Handle m_next;
    Handle m_vportTable = 0, m_ltypeTable = 0, m_layerTable = 0, m_styleTable = 0, m_viewTable = 0,
           m_ucsTable = 0, m_appidTable = 0, m_dimstyleTable = 0, m_blockRecordTable = 0,
           m_vport = 0, m_dimstyle = 0, m_rootDictionary = 0, m_groupDictionary = 0,
           m_mlineDictionary = 0;
    QStringList m_extraLayers, m_extraLinetypes, m_extraStyles, m_extraApps;
    std::vector<const Entity*> m_clippedInserts; // in every block
    QHash<Handle, ClipHandles> m_clipHandles;
    QHash<QString, Handle> m_extraHandles;
};

} // namespace

QByteArray dxfBytes(const Drawing& drawing)
{
    return Writer(drawing).write();
}

// The whole text is built in memory before the file is touched. The message is set only when
// writing fails.
DxfResult saveDxf(const Drawing& drawing, const QString& fileName)
{
    DxfResult result;
    result.ok = platform::writeFileAtomically(fileName, dxfBytes(drawing));
    if (!result.ok) {
        result.message = QStringLiteral("Nie można zapisać pliku %1").arg(fileName);
    }
    return result;
}

} // namespace cadhost
