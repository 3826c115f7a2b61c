/*
 * Builds drawings from DXF bytes and copies content between drawings. Reader goes through the tags
 * once, section by section, and fills a new Drawing; header values wait until the last section is
 * done, and the extension dictionaries of inserts wait for the objects section, which holds their
 * clip boundaries. Merger copies tables, blocks and entities and notes the new handle of each
 * entity, so references and group members can be redirected afterwards. openDxf and readDxf share
 * one reading routine, while importDxf and loadDxfAsBlock open a source drawing and then merge
 * from it.
 */
#include "cadhost/drawing/drawing.h"
#include "cadhost/dxf/dxffile.h"
#include "cadhost/dxf/dxftags.h"
#include "cadhost/dxf/entitycodes.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <numbers>

namespace cadhost {

namespace {

// Degrees in one radian: dividing an angle of the file by it gives radians, 90 / 57.2958 = 1.5708.
constexpr double Degrees = 180.0 / std::numbers::pi;

struct Record
{
    // Repeated as the first of the groups, with code 0.
    QString type;
    GroupList groups;
};

// The extended data of a record (its groups from the first 1001 on), taken out of the groups.
std::vector<XData> takeXData(GroupList& groups)
{
    const auto first =
        std::find_if(groups.begin(), groups.end(), [](const Group& g) { return g.code == 1001; });
    if (first == groups.end()) {
        return {};
    }
    // The move iterators leave emptied groups behind, so the tail has to be erased afterwards.
    std::vector<XData> xdata = xdataFromGroups(
        GroupList(std::make_move_iterator(first), std::make_move_iterator(groups.end())));
    groups.erase(first, groups.end());
    return xdata;
}

// The groups before the first 1001 and the extended data after it.
std::pair<GroupList, std::vector<XData>> splitXData(GroupList groups)
{
    // The list is a copy, so the caller's record stays whole. The extended data must come out
    // before the list is moved into the result.
    std::vector<XData> xdata = takeXData(groups);
    return {std::move(groups), std::move(xdata)};
}

// Gives 0 both for a missing group and for a text that is no handle; callers treat 0 as "no
// handle".
Handle handleOf(const GroupList& groups, int code = 5)
{
    const Group* g = findGroup(groups, code);
    return g ? parseHandle(groupText(g->value)).value_or(0) : 0;
}

QString textOf(const GroupList& groups, int code)
{
    // A missing group and an empty text look the same to the caller.
    const Group* g = findGroup(groups, code);
    return g ? groupText(g->value) : QString();
}

class Reader
{
public:
    // The section methods start on the tag after the section's name and leave the reader past its
    // ENDSEC. entities() is the exception: it stops on the closing tag, because blocks end
    // differently from sections.
    Reader(DxfTagReader& tags, Drawing& drawing, DxfResult& result)
        : t(tags)
        , d(drawing)
        , r(result)
    {
    }

    // Throws DxfError for a file a CAD would refuse.
    void read()
    {
        // Must be on before the first record is added, so that objects keep the file's handles.
        // When a DxfError leaves this method the switch stays on, which does not matter because
        // readDxfBytes then discards the drawing.
        d.setKeepGivenHandles(true);
        bool ended = false;
        while (!t.atEnd()) {
            if (atZero("SECTION")) {
                t.next();
                // A section without a group 2 gets an empty name and is skipped like an unknown
                // one.
                const QString name =
                    !t.atEnd() && t.code() == 2 ? t.text().trimmed().toUpper() : QString();
                if (!t.atEnd()) {
                    t.next();
                }
                if (name == QLatin1String("HEADER")) {
                    header();
                } else if (name == QLatin1String("TABLES")) {
                    tables();
                } else if (name == QLatin1String("BLOCKS")) {
                    blocks();
                } else if (name == QLatin1String("ENTITIES")) {
                    entities(nullptr);
                    // entities() also stops at an ENDBLK; a stray one here is refused by this
                    // check.
                    endSection(name);
                } else if (name == QLatin1String("OBJECTS")) {
                    objects();
                } else {
                    skipSection(name);
                }
                continue;
            }
            if (atZero("EOF")) {
                ended = true;
                break;
            }
            t.next();
        }
        // A file cut off between two sections would otherwise pass as complete.
        if (!ended) {
            t.fail(QStringLiteral("plik nie kończy się grupą EOF"));
        }
        // Comes after all sections because variables such as CLAYER, TEXTSTYLE and CMLSTYLE name
        // records that the tables and objects sections bring in.
        applyHeader();
        // From here on new objects get handles of their own. The undo steps and the modified mark
        // left by reading are then cleared, so a freshly opened drawing has nothing to take back.
        d.setKeepGivenHandles(false);
        d.clearUndo();
        d.setModified(false);
    }

private:
    // Group 0 words and section names are read without case, entity types and the words
    // around them alike: "attrib" is an ATTRIB, "seqend" ends it.
    bool atZero(const char* value) const { return t.isZero(QLatin1StringView(value)); }
    bool atCode(int code) const { return !t.atEnd() && t.code() == code; }
    QString type() const { return t.text().trimmed().toUpper(); }

    // Past the ENDSEC of a section; a section the file ends in is refused.
    void endSection(const QString& name)
    {
        if (!atZero("ENDSEC")) {
            t.fail(QStringLiteral("sekcja %1 nie kończy się grupą ENDSEC").arg(name));
        }
        t.next();
    }

    // Groups from the current tag up to the next tag of code 0 (or, with `orNine`, 9).
    void appendGroupsUntilZero(GroupList& groups, bool orNine = false)
    {
        // Header variables follow one another with a 9 tag and no 0 tag between them, so the
        // header needs the second stop; without it the first variable would swallow the rest.
        while (!t.atEnd() && t.code() != 0 && !(orNine && t.code() == 9)) {
            groups.push_back(t.group());
        }
    }
    GroupList groupsUntilZero(bool orNine = false)
    {
        GroupList groups;
        appendGroupsUntilZero(groups, orNine);
        return groups;
    }

    // One record from its 0 group to the next 0 group, into `groups`; its type.
    QString readRecord(GroupList& groups)
    {
        // Taken before next() moves off the tag. The upper-case form also goes into the groups, so
        // a "line" in the file reaches entityFromGroups as LINE.
        QString recordType = type();
        groups.push_back({0, recordType});
        t.next();
        appendGroupsUntilZero(groups);
        return recordType;
    }
    Record record()
    {
        Record rec;
        rec.type = readRecord(rec.groups);
        return rec;
    }

    void skipSection(const QString& name)
    {
        // Running out of tags also ends the loop; endSection() then refuses the file.
        while (!t.atEnd() && !atZero("ENDSEC")) {
            t.next();
        }
        endSection(name);
    }

    void header()
    {
        while (!t.atEnd() && !atZero("ENDSEC")) {
            if (t.code() == 9) {
                const QString name = t.text().trimmed();
                t.next();
                // The key keeps its leading "$". A variable given twice keeps the later groups.
                m_header.insert(name.toUpper(), groupsUntilZero(true));
            } else {
                t.group();
            }
        }
        endSection(QStringLiteral("HEADER"));
    }

    void applyHeader()
    {
        // HANDSEED is read-only and has no header code in the table, so the loop below would pass
        // it over. A seed that is no handle is handed on as 0.
        if (const auto seed = m_header.value(QStringLiteral("$HANDSEED")); !seed.empty()) {
            d.raiseHandSeed(parseHandle(groupText(seed.front().value)).value_or(0));
        }
        for (const VariableDefinition& def : SystemVariables::definitions()) {
            if (def.dxfCode == 0 || def.readOnly) {
                continue;
            }
            const GroupList groups = m_header.value(QLatin1Char('$') + def.name);
            if (groups.empty()) {
                continue;
            }
            // Only the first group counts. That is enough for a point too, as its coordinates sit
            // together in one group value.
            GroupValue value = groups.front().value;
            // CECOLOR is a text variable, but its header group carries a colour number: 256
            // becomes BYLAYER, 0 becomes BYBLOCK and 3 becomes the text "3".
            if (def.name == QLatin1String("CECOLOR")) {
                const qint64 color = groupInteger(value, 256);
                value = color == 256
                            ? QStringLiteral("BYLAYER")
                            : (color == 0 ? QStringLiteral("BYBLOCK") : QString::number(color));
            }
            d.setVariable(def.name, value); // values the drawing cannot take stay at default
        }
        d.clearUndo();
    }

    void tables()
    {
        while (!t.atEnd() && !atZero("ENDSEC")) {
            if (t.code() != 0) {
                t.group();
                continue;
            }
            // The frame of a table is read and dropped: the type of each record inside it decides
            // what it is, not the table around it.
            if (atZero("TABLE") || atZero("ENDTAB")) {
                record();
                continue;
            }
            tableRecord(record());
        }
        endSection(QStringLiteral("TABLES"));
    }

    void tableRecord(const Record& rec)
    {
        const auto [groups, xdata] = splitXData(rec.groups);
        const QString name = textOf(groups, 2);
        const Handle handle = handleOf(groups, rec.type == QLatin1String("DIMSTYLE") ? 105 : 5);
        if (rec.type == QLatin1String("LAYER") && !name.isEmpty()) {
            Layer l;
            l.handle = handle;
            l.name = name;
            const int flags = static_cast<int>(
                groupInteger(findGroup(groups, 70) ? findGroup(groups, 70)->value : GroupValue()));
            const int color = static_cast<int>(
                findGroup(groups, 62) ? groupInteger(findGroup(groups, 62)->value, 7) : 7);
            // One colour number carries two facts, as a negative one means the layer is off. Flags
            // 5 with colour -3 give a frozen, locked layer that is off and has colour 3. Colour 0
            // becomes 7 because a layer needs a colour of its own.
            l.frozen = flags & 1;
            l.locked = flags & 4;
            l.on = color >= 0;
            l.color = color == 0 ? 7 : std::abs(color);
            if (const Group* g = findGroup(groups, 6)) {
                l.linetype = groupText(g->value);
            }
            if (const Group* g = findGroup(groups, 370)) {
                l.lineweight = static_cast<int>(groupInteger(g->value, Lineweights::Default));
            }
            if (const Group* g = findGroup(groups, 290)) {
                l.plot = groupInteger(g->value, 1) != 0;
            }
            d.addLayer(l); // a record the new drawing has already takes the file's values
            d.modifyLayer(name, [&](Layer& existing) { existing = l; });
        } else if (rec.type == QLatin1String("LTYPE") && !name.isEmpty()) {
            Linetype lt;
            lt.handle = handle;
            lt.name = name;
            lt.description = textOf(groups, 3);
            // Each dash is a 49 group, taken in file order, which is the order of the pattern;
            // groups of other codes between them are passed over.
            for (const Group& g : groups) {
                if (g.code == 49) {
                    lt.pattern.push_back(groupReal(g.value));
                }
            }
            d.addLinetype(lt);
            d.modifyLinetype(name, [&](Linetype& existing) { existing = lt; });
        } else if (rec.type == QLatin1String("STYLE") && !name.isEmpty()) {
            TextStyle s;
            s.handle = handle;
            s.name = name;
            for (const Group& g : groups) {
                switch (g.code) {
                case 3: s.font = groupText(g.value); break;
                case 4: s.bigFont = groupText(g.value); break;
                case 40: s.height = groupReal(g.value); break;
                case 41: s.widthFactor = groupReal(g.value, 1.0); break;
                // The file gives degrees and the style holds radians: 15 becomes about 0.2618.
                case 50: s.oblique = groupReal(g.value) / Degrees; break;
                case 71: s.generation = static_cast<int>(groupInteger(g.value)); break;
                case 42: s.lastHeight = groupReal(g.value, 2.5); break;
                default: break;
                }
            }
            d.addTextStyle(s);
            d.modifyTextStyle(name, [&](TextStyle& existing) { existing = s; });
        } else if (rec.type == QLatin1String("APPID") && !name.isEmpty()) {
            d.registerApplication(name);
        } else if (rec.type == QLatin1String("BLOCK_RECORD") && !name.isEmpty()) {
            // The block itself does not exist yet. Its record handle and extended data wait under
            // the upper-case name until blocks() creates it.
            m_blockRecords.insert(name.toUpper(), {handle, xdata});
        } else if (rec.type == QLatin1String("VPORT") &&
                   name.compare(QLatin1String("*ACTIVE"), Qt::CaseInsensitive) == 0) {
            // Only the active viewport sets the view. When there are several records of that name,
            // each replaces the view before it, so the last one stays.
            View v;
            if (const Group* g = findGroup(groups, 12)) {
                v.centre = groupPoint(g->value);
                v.centre.z = 0.0;
            }
            if (const Group* g = findGroup(groups, 40)) {
                v.height = groupReal(g->value, 100.0);
            }
            if (const Group* g = findGroup(groups, 41)) {
                d.setViewAspect(groupReal(g->value, d.viewAspect()));
            }
            d.setView(v);
            d.setViewSaved(true);
        }
    }

    void blocks()
    {
        while (!t.atEnd() && !atZero("ENDSEC")) {
            if (!atZero("BLOCK")) {
                // Tags between blocks are passed over until the next BLOCK or the end of the
                // section.
                t.group();
                continue;
            }
            // A named pair, not a structured binding: the lambda below captures the groups.
            const std::pair<GroupList, std::vector<XData>> split = splitXData(record().groups);
            const GroupList& groups = split.first;
            const QString name = textOf(groups, 2);
            if (name.isEmpty()) {
                // A block without a name cannot be stored, but its entities and its ENDBLK must
                // still be consumed so that the loop stands at the next block.
                entities(nullptr, true);
                if (atZero("ENDBLK")) {
                    record();
                }
                continue;
            }
            const int flags = static_cast<int>(
                findGroup(groups, 70) ? groupInteger(findGroup(groups, 70)->value) : 0);
            const Point3 base =
                findGroup(groups, 10) ? groupPoint(findGroup(groups, 10)->value) : Point3{};
            // The fields are set again through modifyBlock because the drawing has blocks such as
            // the model space from the start, and these have to take the file's values too.
            d.addBlock(name, base, flags);
            const auto recordInfo = m_blockRecords.value(name.toUpper());
            const Handle blockHandle = handleOf(groups);
            d.modifyBlock(name, [&](Block& b) {
                b.base = base;
                b.flags = flags;
                b.xrefPath = textOf(groups, 1);
                b.description = textOf(groups, 4);
                // A record without a handle must not overwrite the one the drawing assigned with
                // 0.
                if (blockHandle) {
                    b.handle = blockHandle;
                }
                if (recordInfo.first) {
                    b.recordHandle = recordInfo.first;
                }
                b.xdata = recordInfo.second;
            });
            const Block* target = d.block(name);
            entities(target);
            if (!atZero("ENDBLK")) {
                t.fail(QStringLiteral("blok %1 nie kończy się grupą ENDBLK").arg(name));
            }
            // ENDBLK is a record with a handle of its own, which the block keeps separately from
            // its BLOCK and block record handles.
            const Handle end = handleOf(record().groups);
            if (end) {
                d.modifyBlock(name, [&](Block& b) { b.endHandle = end; });
            }
        }
        endSection(QStringLiteral("BLOCKS"));
    }

    // Entities up to ENDSEC or ENDBLK, into the block (model space when null); with `skip`
    // they are read and dropped.
    void entities(const Block* block, bool skip = false)
    {
        // Model space is addressed by an empty name, so entities listed inside its BLOCK are
        // placed by the same rule as those of the ENTITIES section. The name is copied, so the
        // loop no longer depends on the block pointer while it adds entities.
        const QString blockName = block && block != &d.modelSpace() ? block->name : QString();
        while (!t.atEnd() && !atZero("ENDSEC") && !atZero("ENDBLK")) {
            if (t.code() != 0) {
                t.group();
                continue;
            }
            // The groups go into a buffer that keeps its room from one entity to the next.
            GroupList& groups = m_entityGroups;
            // The readers of vertices and attributes fill lists of their own, so this buffer still
            // holds the entity's groups when they are searched again below.
            groups.clear();
            const QString recordType = readRecord(groups);
            if (skip) {
                // Vertices and attributes are separate records after their owner. They have to go
                // with it, or the loop would take them for entities.
                skipFollowers();
                continue;
            }
            // Must precede the conversion, so that entityFromGroups sees only the entity's own
            // groups.
            std::vector<XData> xdata = takeXData(groups);
            QString error;
            std::optional<Entity> e = entityFromGroups(groups, &error);
            if (!e) {
                // Each type is listed once, however many entities of it are left out.
                if (!r.skippedTypes.contains(recordType)) {
                    r.skippedTypes << recordType;
                }
                skipFollowers();
                continue;
            }
            e->xdata = std::move(xdata);
            if (e->kind() == EntityKind::Polyline2d || e->kind() == EntityKind::Polyline3d) {
                const Group* flagGroup = findGroup(groups, 70);
                const int flags = flagGroup ? static_cast<int>(groupInteger(flagGroup->value)) : 0;
                // Comes before the mesh test, so the vertices and SEQEND of a mesh are consumed
                // even though it is then dropped. Flags 65, which is 64 + 1, count as a mesh;
                // flags 1 alone do not.
                readVertices(*e);
                if (flags & (16 | 64)) { // meshes are not ours
                    if (!r.skippedTypes.contains(QStringLiteral("POLYLINE"))) {
                        r.skippedTypes << QStringLiteral("POLYLINE");
                    }
                    continue;
                }
            } else if (e->kind() == EntityKind::Insert) {
                readAttributes(*e);
            }
            // Group 67 matters only outside a named block: with the value 1 the entity goes to
            // paper space, otherwise to model space. Inside a named block, the block decides.
            const Group* space = findGroup(groups, 67);
            const QString target = !blockName.isEmpty() ? blockName
                                                        : (space && groupInteger(space->value) == 1
                                                               ? QStringLiteral("*Paper_Space")
                                                               : QString());
            // The kind is noted here because the next line moves the entity away.
            const bool insert = e->kind() == EntityKind::Insert;
            const Handle added = d.add(std::move(*e), target);
            if (const Handle dictionary = insert ? extensionDictionaryOf(groups) : 0) {
                // The handle add() returned is used, not the one in the file, so the clip boundary
                // finds the right reference later.
                m_insertDictionaries.insert(dictionary, added);
            }
        }
    }

    // The handle after "{ACAD_XDICTIONARY", 0 without one.
    static Handle extensionDictionaryOf(const GroupList& groups)
    {
        // The sum is on the left because size() is unsigned: size() - 1 would wrap round for an
        // empty list. The handle must follow its opening 102 group directly.
        for (size_t i = 0; i + 1 < groups.size(); ++i) {
            if (groups[i].code == 102 && groupText(groups[i].value) == QLatin1String("{ACAD_XDICTIONARY") &&
                groups[i + 1].code == 360) {
                return parseHandle(groupText(groups[i + 1].value)).value_or(0);
            }
        }
        return 0;
    }

    void skipFollowers()
    {
        // Does nothing when no vertex or attribute follows. The end of the section or block also
        // stops the loop, and that tag is left in place for the caller to check.
        if (atZero("VERTEX") || atZero("ATTRIB")) {
            while (!t.atEnd() && !atZero("SEQEND") && !atZero("ENDSEC") && !atZero("ENDBLK")) {
                if (t.code() == 0) {
                    record();
                } else {
                    t.group();
                }
            }
            if (atZero("SEQEND")) {
                record();
            }
        }
    }

    void readVertices(Entity& polyline)
    {
        auto& data = polyline.data<PolylineData>();
        // Ends at the first record that is not a VERTEX. A missing SEQEND is therefore accepted,
        // and seqEnd keeps its initial value.
        while (atZero("VERTEX")) {
            const GroupList groups = record().groups;
            const Group* flags = findGroup(groups, 70);
            if (flags && (groupInteger(flags->value) & 16)) {
                continue; // a spline frame point, not a vertex
            }
            PolylineVertex v;
            applyVertexGroups(v, groups);
            data.vertices.push_back(v);
        }
        if (atZero("SEQEND")) {
            data.seqEnd = handleOf(record().groups);
        }
        // A flat polyline has one height for all its points: with elevation 3 a vertex read as (1,
        // 2, 0) becomes (1, 2, 3). The vertices of a 3D polyline keep their own z.
        if (polyline.kind() == EntityKind::Polyline2d) {
            for (PolylineVertex& v : data.vertices) {
                v.point.z = data.elevation;
            }
        }
    }

    void readAttributes(Entity& insert)
    {
        auto& data = insert.data<InsertData>();
        bool any = false;
        while (atZero("ATTRIB")) {
            auto [groups, xdata] = splitXData(record().groups);
            if (std::optional<Entity> a = entityFromGroups(groups)) {
                a->xdata = xdata;
                data.attributes.push_back(std::move(*a));
            }
            // Set even when the attribute could not be converted, so that the SEQEND behind it is
            // still consumed.
            any = true;
        }
        if (any && atZero("SEQEND")) {
            data.seqEnd = handleOf(record().groups);
        }
    }

    void objects()
    {
        // All records are collected before any is used, since a dictionary may point to a record
        // further on. The list must not grow after byHandle is filled, because the hash holds
        // pointers into it.
        std::vector<Record> records;
        while (!t.atEnd() && !atZero("ENDSEC")) {
            if (t.code() != 0) {
                t.group();
                continue;
            }
            Record rec = record();
            // Only what the drawing keeps: groups, their dictionaries and multiline styles.
            if (rec.type == QLatin1String("DICTIONARY") || rec.type == QLatin1String("GROUP") ||
                rec.type == QLatin1String("MLINESTYLE") || rec.type == QLatin1String("SPATIAL_FILTER")) {
                records.push_back(std::move(rec));
            }
        }
        endSection(QStringLiteral("OBJECTS"));
        QHash<Handle, const Record*> byHandle;
        for (const Record& rec : records) {
            byHandle.insert(handleOf(rec.groups), &rec);
        }
        // Relies on the dictionaries that entities() noted, so references read before this section
        // are the ones that can get a boundary.
        clipBoundaries(byHandle);
        // Group names are the entries of the ACAD_GROUP dictionary of the root dictionary.
        QHash<Handle, QString> groupNames;
        for (const Record& rec : records) {
            if (rec.type != QLatin1String("DICTIONARY")) {
                continue;
            }
            // A dictionary lists pairs: a name in group 3, then a handle in 350 or 360. All
            // dictionaries are searched, and an entry counts when its handle leads to a GROUP
            // record, so the root dictionary need not be followed.
            QString entry;
            for (const Group& g : rec.groups) {
                if (g.code == 3) {
                    entry = groupText(g.value);
                } else if (g.code == 350 || g.code == 360) {
                    const Handle h = parseHandle(groupText(g.value)).value_or(0);
                    const Record* target = byHandle.value(h, nullptr);
                    if (target && target->type == QLatin1String("GROUP")) {
                        groupNames.insert(h, entry);
                    }
                }
            }
        }
        for (const Record& rec : records) {
            if (rec.type == QLatin1String("GROUP")) {
                EntityGroup g;
                g.handle = handleOf(rec.groups);
                // A group that no dictionary names gets an empty name.
                g.name = groupNames.value(g.handle);
                g.description = textOf(rec.groups, 300);
                const Group* selectable = findGroup(rec.groups, 71);
                // A group without the flag is selectable.
                g.selectable = !selectable || groupInteger(selectable->value) != 0;
                for (const Group& m : rec.groups) {
                    if (m.code == 340) {
                        g.members.push_back(parseHandle(groupText(m.value)).value_or(0));
                    }
                }
                d.addGroup(g);
            } else if (rec.type == QLatin1String("MLINESTYLE")) {
                MLineStyle s;
                s.handle = handleOf(rec.groups);
                s.name = textOf(rec.groups, 2);
                s.description = textOf(rec.groups, 3);
                // A new style starts with two elements at 0.5 and -0.5; they are removed so that
                // only the file's elements remain.
                s.elements.clear();
                bool seenCount = false;
                // Order gives the groups their meaning. The sequence 62=3, 71=2, 49=0.5, 62=1,
                // 49=-0.5, 62=5 gives fill colour 3 and elements of colours 1 and 5: before the 71
                // group a colour belongs to the fill, after it to the element opened by the last
                // 49.
                for (const Group& g : rec.groups) {
                    switch (g.code) {
                    case 70: s.flags = static_cast<int>(groupInteger(g.value)); break;
                    case 51: s.startAngle = groupReal(g.value, 90.0) / Degrees; break;
                    case 52: s.endAngle = groupReal(g.value, 90.0) / Degrees; break;
                    case 71: seenCount = true; break;
                    case 49: s.elements.push_back({groupReal(g.value)}); break;
                    case 62:
                        if (seenCount && !s.elements.empty()) {
                            s.elements.back().color = static_cast<int>(groupInteger(g.value));
                        } else {
                            s.fillColor = static_cast<int>(groupInteger(g.value));
                        }
                        break;
                    case 6:
                        if (!s.elements.empty()) {
                            s.elements.back().linetype = groupText(g.value);
                        }
                        break;
                    default: break;
                    }
                }
                if (s.name.isEmpty()) {
                    continue;
                }
                d.addMLineStyle(s);
                d.modifyMLineStyle(s.name, [&](MLineStyle& existing) { existing = s; });
            }
        }
    }

    // The entry of a dictionary record, 0 when it has none of that name.
    static Handle dictionaryEntry(const Record* dictionary, const QString& name)
    {
        // Accepts null, so clipBoundaries() can chain its lookups without testing each step.
        if (!dictionary || dictionary->type != QLatin1String("DICTIONARY")) {
            return 0;
        }
        QString entry;
        for (const Group& g : dictionary->groups) {
            if (g.code == 3) {
                entry = groupText(g.value);
            } else if ((g.code == 350 || g.code == 360) && entry.compare(name, Qt::CaseInsensitive) == 0) {
                return parseHandle(groupText(g.value)).value_or(0);
            }
        }
        return 0;
    }

    // XCLIP boundaries: the spatial filter of a reference's extension dictionary. A boundary
    // of two vertices is the rectangle of those opposite corners.
    void clipBoundaries(const QHash<Handle, const Record*>& byHandle)
    {
        for (auto it = m_insertDictionaries.constBegin(); it != m_insertDictionaries.constEnd(); ++it) {
            // The path runs from the reference's dictionary through its ACAD_FILTER entry to a
            // second dictionary, whose SPATIAL entry is the filter. A break at any step ends at
            // the type test below, and the reference stays unclipped.
            const Record* filters = byHandle.value(dictionaryEntry(byHandle.value(it.key()), QStringLiteral("ACAD_FILTER")));
            const Record* filter = byHandle.value(dictionaryEntry(filters, QStringLiteral("SPATIAL")));
            if (!filter || filter->type != QLatin1String("SPATIAL_FILTER")) {
                continue;
            }
            std::vector<Point3> vertices;
            bool shown = true;
            for (const Group& g : filter->groups) {
                if (g.code == 10) {
                    vertices.push_back(groupPoint(g.value));
                } else if (g.code == 71) {
                    shown = groupInteger(g.value) != 0;
                }
            }
            if (vertices.size() == 2) {
                const Point3 a = vertices[0], b = vertices[1];
                // Corners (0, 0) and (4, 2) become (0, 0), (4, 0), (4, 2), (0, 2), in order round
                // the rectangle.
                vertices = {a, {b.x, a.y, a.z}, b, {a.x, b.y, a.z}};
            }
            // Fewer than three points enclose no area. A pair has already become four points here,
            // so this drops filters with no vertex or a single one.
            if (vertices.size() < 3) {
                continue;
            }
            d.modify(it.value(), [&](Entity& e) {
                if (auto* insert = std::get_if<InsertData>(&e.geometry)) {
                    const Block* block = d.block(insert->block);
                    for (Point3& v : vertices) {
                        // The boundary is laid at the height of the block's base point, whatever z
                        // the filter gives.
                        v.z = block ? block->base.z : 0.0;
                    }
                    insert->clip = vertices;
                    // A boundary that is switched off is still stored, so its shape is not lost.
                    insert->clipOn = shown;
                }
            });
        }
    }

    DxfTagReader& t;
    Drawing& d;
    DxfResult& r;
    QHash<Handle, Handle> m_insertDictionaries; // extension dictionary -> reference
    QHash<QString, GroupList> m_header;
    QHash<QString, std::pair<Handle, std::vector<XData>>> m_blockRecords;
    GroupList m_entityGroups;
};

// Copies what the drawing lacks from another one: tables, then block definitions.
// Entities copied get new handles; the map gives old handle -> new handle.
class Merger
{
public:
    Merger(Drawing& target, const Drawing& source)
        : t(target)
        , s(source)
    {
    }

    void tables()
    {
        // A record of a name the drawing has is not added again; the copies get new handles.
        for (const Layer& l : s.layers()) {
            t.addLayer(l);
        }
        for (const Linetype& lt : s.linetypes()) {
            t.addLinetype(lt);
        }
        for (const TextStyle& st : s.textStyles()) {
            t.addTextStyle(st);
        }
        for (const MLineStyle& ms : s.mlineStyles()) {
            t.addMLineStyle(ms);
        }
        for (const RegisteredApplication& a : s.applications()) {
            t.registerApplication(a.name);
        }
        for (int b = 0; b < s.blockCount(); ++b) {
            const Block& block = s.blockAt(b);
            // Layout blocks are left out; the callers copy the source's model space themselves. A
            // block the target already has keeps its own contents, and the source's entities in it
            // are not copied.
            if (block.isLayout() || t.block(block.name)) {
                continue;
            }
            t.addBlock(block.name, block.base, block.flags);
            t.modifyBlock(block.name, [&](Block& copy) {
                copy.xrefPath = block.xrefPath;
                copy.description = block.description;
                copy.xdata = block.xdata;
            });
            for (int i = 0; i < block.count(); ++i) {
                copy(block.at(i), block.name);
            }
        }
    }

    Handle copy(const Entity& e, const QString& blockName)
    {
        // The entity goes in with its source handle, and add() returns the one it has in the
        // target. The pair is recorded for remapReferences() and groups().
        const Handle h = t.add(e, blockName);
        m_map.insert(e.handle, h);
        m_copied.push_back(h);
        return h;
    }

    // References between copied entities (1005 items) follow the new handles.
    void remapReferences()
    {
        // Returns whether any item changed, so entities without such references are not modified.
        // This has to run after all copying, since an item may refer to an entity copied later. A
        // handle that is not in the map is left as it is.
        auto remap = [&](std::vector<XData>& xdata) {
            bool changed = false;
            for (XData& x : xdata) {
                for (Group& g : x.items) {
                    if (g.code != 1005) {
                        continue;
                    }
                    const auto old = parseHandle(groupText(g.value));
                    if (old && m_map.contains(*old)) {
                        g.value = handleText(m_map.value(*old));
                        changed = true;
                    }
                }
            }
            return changed;
        };
        for (Handle h : m_copied) {
            const Entity* e = t.entity(h);
            if (!e) {
                continue;
            }
            // Tried on a copy first, because only the result shows whether the stored entity needs
            // a change.
            Entity probe = *e;
            bool changed = remap(probe.xdata);
            if (auto* ins = std::get_if<InsertData>(&probe.geometry)) {
                for (Entity& a : ins->attributes) {
                    // remap() stands first on purpose: with changed in front, the short circuit
                    // would skip the remaining attributes after the first change.
                    changed = remap(a.xdata) || changed;
                }
            }
            if (changed) {
                t.modify(h, [&](Entity& target) {
                    target.xdata = probe.xdata;
                    if (auto* ins = std::get_if<InsertData>(&target.geometry)) {
                        const auto& from = std::get<InsertData>(probe.geometry).attributes;
                        for (size_t i = 0; i < ins->attributes.size() && i < from.size(); ++i) {
                            ins->attributes[i].xdata = from[i].xdata;
                        }
                    }
                });
            }
        }
    }

    void groups()
    {
        for (const EntityGroup& g : s.groups()) {
            EntityGroup copy = g;
            copy.handle = 0;
            copy.members.clear();
            // Members that were not copied are left out: a group of three with two entities in the
            // map arrives with two members.
            for (Handle m : g.members) {
                if (m_map.contains(m)) {
                    copy.members.push_back(m_map.value(m));
                }
            }
            if (copy.name.startsWith(QLatin1Char('*')) || t.groups().contains(copy.name)) {
                copy.name.clear(); // anonymous, so the drawing's own group stays
            }
            t.addGroup(copy);
        }
    }

private:
    Drawing& t;
    const Drawing& s;
    QHash<Handle, Handle> m_map;
    std::vector<Handle> m_copied;
};

} // namespace

namespace {

// Two passes over the file's bytes: the scan for the encoding and the highest handle, then the
// reading proper, tag by tag.
std::unique_ptr<Drawing> readDxfBytes(QByteArrayView bytes, DxfResult& r)
{
    const DxfScan scan = scanDxf(bytes);
    // The drawing's own first objects take handles above every handle of the file.
    auto drawing = std::make_unique<Drawing>(nullptr, scan.highestHandle + 1);
    try {
        DxfTagReader tags(bytes, scan.encoding);
        Reader(tags, *drawing, r).read();
    } catch (const DxfError& error) {
        // The half-filled drawing is destroyed on return; the caller gets the message and null.
        r.ok = false;
        r.message = error.message;
        return nullptr;
    }
    r.ok = true;
    return drawing;
}

} // namespace

std::unique_ptr<Drawing> readDxf(const QByteArray& bytes, DxfResult* result)
{
    DxfResult local;
    return readDxfBytes(bytes, result ? *result : local);
}

std::unique_ptr<Drawing> openDxf(const QString& fileName, DxfResult* result)
{
    DxfResult local;
    DxfResult& r = result ? *result : local;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        r.ok = false;
        r.message = QStringLiteral("Nie można otworzyć pliku %1").arg(fileName);
        return nullptr;
    }
    // Mapped, the file is read where it lies; a file that cannot be mapped is read whole.
    std::unique_ptr<Drawing> drawing;
    // An empty file is not mapped and goes through readAll() instead, which leads to the message
    // about the missing EOF.
    if (const uchar* mapped = file.size() > 0 ? file.map(0, file.size()) : nullptr) {
        drawing = readDxfBytes(
            QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()), r);
        // The tags are read straight from the mapping, so it may be released only once reading is
        // over.
        file.unmap(const_cast<uchar*>(mapped));
    } else {
        drawing = readDxfBytes(file.readAll(), r);
    }
    if (drawing) {
        drawing->setFullName(QFileInfo(fileName).absoluteFilePath());
        // Repeated after the name is set, so that giving the drawing its path does not leave it
        // marked as changed.
        drawing->setModified(false);
    } else if (!r.message.isEmpty()) {
        // The reader knows only bytes, so the file name is put in front of its message here.
        r.message = QStringLiteral("%1: %2").arg(fileName, r.message);
    }
    return drawing;
}

DxfResult importDxf(Drawing& drawing, const QString& fileName)
{
    DxfResult result;
    const std::unique_ptr<Drawing> source = openDxf(fileName, &result);
    if (!source) {
        return result;
    }
    return mergeDrawing(drawing, *source);
}

DxfResult mergeDrawing(Drawing& drawing, const Drawing& source)
{
    DxfResult result;
    drawing.undoBeginGroup();
    Merger merger(drawing, source);
    // Tables and blocks go first, so that the model-space entities find the layers, styles and
    // blocks they name.
    merger.tables();
    const Block& space = source.modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        result.created.push_back(merger.copy(space.at(i), QString()));
    }
    // This and the groups need the complete handle map, so they come after the last copy. All of
    // it lies inside the undo group and is taken back in one step.
    merger.remapReferences();
    merger.groups();
    drawing.undoEndGroup();
    result.ok = true;
    return result;
}

DxfResult loadDxfAsBlock(Drawing& drawing, const QString& fileName, const QString& blockName,
                         bool asXref)
{
    DxfResult result;
    // An existing block counts as success, and the file is not even opened.
    if (drawing.block(blockName)) {
        result.ok = true;
        return result;
    }
    const std::unique_ptr<Drawing> source = openDxf(fileName, &result);
    if (!source) {
        return result;
    }
    // Opened only after the file has been read, so the early return above cannot leave an undo
    // group open.
    drawing.undoBeginGroup();
    Merger merger(drawing, *source);
    merger.tables();
    // The source's insertion base becomes the block's base point, which is the point placed at the
    // insertion position.
    const Point3 base =
        groupPoint(source->variable(QStringLiteral("INSBASE")).value_or(GroupValue()));
    drawing.addBlock(blockName, base, asXref ? 4 : 0);
    if (asXref) {
        drawing.modifyBlock(blockName,
                            [&](Block& b) { b.xrefPath = QFileInfo(fileName).absoluteFilePath(); });
    }
    const Block& space = source->modelSpace();
    for (int i = 0; i < space.count(); ++i) {
        merger.copy(space.at(i), blockName);
    }
    // The source's groups are not brought over, and the list of created entities stays empty,
    // since nothing is added to the model space.
    merger.remapReferences();
    drawing.undoEndGroup();
    result.ok = true;
    return result;
}

} // namespace cadhost
