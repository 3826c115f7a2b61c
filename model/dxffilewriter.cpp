/*
 * Turns a model into the text of a DXF file and saves it. Work runs in two stages: prepare()
 * cleans the names, collects the styles, layers and blocks the file must declare and renumbers the
 * members; then the sections are written from those lists. The body goes to one stream and the
 * header to another, because the header holds a handle seed known only when the body is finished.
 * Handles come from the shared DxfHandleCounter, so the order of calls decides which numbers
 * objects get. The members' records themselves come from DxfEntityRecords. The model is changed on
 * the way: names, empty line styles and handles stay as the file has them.
 */
#include "model/dxffilewriter.h"

#include "cadbridge/state/bridgealiases.h"
#include "cadbridge/state/cadkinds.h"
#include "cadbridge/symbology/textsettings.h"
#include "cadbridge/xdata/xdatatext.h"
#include "model/cadmodel.h"
#include "model/dxfgroups.h"
#include "model/entityshapes.h"
#include "model/transferstate.h"
#include "platform/atomicfile.h"
#include "platform/automationerror.h"

#include <array>

namespace {

using L = QLatin1StringView;

// The header's fixed variables, written with unpadded codes.
constexpr QLatin1StringView HeaderUpToTextStyle(
    "9\n$INSBASE\n10\n0.000\n20\n0.000\n30\n0.000\n"
    "9\n$EXTMIN\n10\n0.000\n20\n0.000\n30\n0.000\n"
    "9\n$EXTMAX\n10\n100.000\n20\n100.000\n30\n100.000\n"
    "9\n$LIMMIN\n10\n0.000\n20\n0.000\n"
    "9\n$LIMMAX\n10\n100.000\n20\n100.000\n"
    "9\n$ORTHOMODE\n70\n0\n"
    "9\n$REGENMODE\n70\n1\n"
    "9\n$FILLMODE\n70\n1\n"
    "9\n$QTEXTMODE\n70\n1\n"
    "9\n$MIRRTEXT\n70\n0\n"
    "9\n$REGENMODE\n70\n1\n"
    "9\n$LTSCALE\n40\n1.000\n"
    "9\n$ATTMODE\n70\n1\n"
    "9\n$TEXTSIZE\n40\n2.500\n"
    "9\n$TRACEWID\n40\n1.000\n"
    "9\n$TEXTSTYLE");

// Like the piece before it, this ends on a bare variable name; writeHeader() must follow it at
// once with the group 7 value, or the next variable would be read as the text style.
constexpr QLatin1StringView HeaderUpToDimTextStyle(
    "9\n$CLAYER\n8\n0\n"
    "9\n$CELTYPE\n6\nByLayer\n"
    "9\n$CECOLOR\n62\n256\n"
    "9\n$CELTSCALE\n40\n1.000\n"
    "9\n$DISPSILH\n70\n0\n"
    "9\n$DIMSCALE\n40\n1.000\n"
    "9\n$DIMASZ\n40\n2.500\n"
    "9\n$DIMEXO\n40\n0.625\n"
    "9\n$DIMDLI\n40\n3.750\n"
    "9\n$DIMRND\n40\n0.000\n"
    "9\n$DIMDLE\n40\n0.000\n"
    "9\n$DIMEXE\n40\n1.250\n"
    "9\n$DIMTP\n40\n0.000\n"
    "9\n$DIMTM\n40\n0.000\n"
    "9\n$DIMTXT\n40\n2.500\n"
    "9\n$DIMCEN\n40\n2.500\n"
    "9\n$DIMTSZ\n40\n0.000\n"
    "9\n$DIMTOL\n70\n0\n"
    "9\n$DIMLIM\n70\n0\n"
    "9\n$DIMTIH\n70\n0\n"
    "9\n$DIMTOH\n70\n0\n"
    "9\n$DIMSE1\n70\n0\n"
    "9\n$DIMSE2\n70\n0\n"
    "9\n$DIMTAD\n70\n1\n"
    "9\n$DIMZIN\n70\n8\n"
    "9\n$DIMBLK\n1\n\n"
    "9\n$DIMASO\n70\n1\n"
    "9\n$DIMSHO\n70\n1\n"
    "9\n$DIMPOST\n1\n\n"
    "9\n$DIMAPOST\n1\n\n"
    "9\n$DIMALT\n70\n0\n"
    "9\n$DIMALTD\n70\n3\n"
    "9\n$DIMALTF\n40\n0.039\n"
    "9\n$DIMLFAC\n40\n1.000\n"
    "9\n$DIMTOFL\n70\n1\n"
    "9\n$DIMTVP\n40\n0.000\n"
    "9\n$DIMTIX\n70\n0\n"
    "9\n$DIMSOXD\n70\n0\n"
    "9\n$DIMSAH\n70\n0\n"
    "9\n$DIMBLK1\n1\n\n"
    "9\n$DIMBLK2\n1\n\n"
    "9\n$DIMSTYLE\n2\nISO-25\n"
    "9\n$DIMCLRD\n70\n0\n"
    "9\n$DIMCLRE\n70\n0\n"
    "9\n$DIMCLRT\n70\n0\n"
    "9\n$DIMTFAC\n40\n1.000\n"
    "9\n$DIMGAP\n40\n0.625\n"
    "9\n$DIMJUST\n70\n0\n"
    "9\n$DIMSD1\n70\n0\n"
    "9\n$DIMSD2\n70\n0\n"
    "9\n$DIMTOLJ\n70\n0\n"
    "9\n$DIMTZIN\n70\n8\n"
    "9\n$DIMALTZ\n70\n0\n"
    "9\n$DIMALTTZ\n70\n0\n"
    "9\n$DIMUPT\n70\n0\n"
    "9\n$DIMDEC\n70\n2\n"
    "9\n$DIMTDEC\n70\n2\n"
    "9\n$DIMALTU\n70\n2\n"
    "9\n$DIMALTTD\n70\n3\n"
    "9\n$DIMTXSTY");

// This piece ends after a complete value, since writeHeader() writes both the name and the value
// of $HANDSEED itself.
constexpr QLatin1StringView HeaderUpToHandleSeed(
    "9\n$DIMAUNIT\n70\n0\n"
    "9\n$DIMADEC\n70\n0\n"
    "9\n$DIMALTRND\n40\n0.000\n"
    "9\n$DIMAZIN\n70\n0\n"
    "9\n$DIMDSEP\n70\n44\n"
    "9\n$DIMATFIT\n70\n3\n"
    "9\n$DIMFRAC\n70\n0\n"
    "9\n$DIMLDRBLK\n1\n\n"
    "9\n$DIMLUNIT\n70\n2\n"
    "9\n$DIMLWD\n70\n-2\n"
    "9\n$DIMLWE\n70\n-2\n"
    "9\n$DIMTMOVE\n70\n0\n"
    "9\n$LUNITS\n70\n2\n"
    "9\n$LUPREC\n70\n4\n"
    "9\n$SKETCHINC\n40\n1.000\n"
    "9\n$FILLETRAD\n40\n0.000\n"
    "9\n$AUNITS\n70\n0\n"
    "9\n$AUPREC\n70\n0\n"
    "9\n$MENU\n1\n.\n"
    "9\n$ELEVATION\n40\n0.000\n"
    "9\n$PELEVATION\n40\n0.000\n"
    "9\n$THICKNESS\n40\n0.000\n"
    "9\n$LIMCHECK\n70\n0\n"
    "9\n$CHAMFERA\n40\n0.000\n"
    "9\n$CHAMFERB\n40\n0.000\n"
    "9\n$CHAMFERC\n40\n0.000\n"
    "9\n$CHAMFERD\n40\n0.000\n"
    "9\n$SKPOLY\n70\n0\n"
    "9\n$TDCREATE\n40\n2454189.435\n"
    "9\n$TDUCREATE\n40\n2454189.144\n"
    "9\n$TDUPDATE\n40\n2454189.578\n"
    "9\n$TDUUPDATE\n40\n2454189.286\n"
    "9\n$TDINDWG\n40\n0.002\n"
    "9\n$TDUSRTIMER\n40\n0.002\n"
    "9\n$USRTIMER\n70\n1\n"
    "9\n$ANGBASE\n50\n0.000\n"
    "9\n$ANGDIR\n70\n0\n"
    "9\n$PDMODE\n70\n0\n"
    "9\n$PDSIZE\n40\n0.000\n"
    "9\n$PLINEWID\n40\n0.000\n"
    "9\n$SPLFRAME\n70\n0\n"
    "9\n$SPLINETYPE\n70\n6\n"
    "9\n$SPLINESEGS\n70\n8");

constexpr QLatin1StringView HeaderAfterHandleSeed(
    "9\n$SURFTAB1\n70\n6\n"
    "9\n$SURFTAB2\n70\n6\n"
    "9\n$SURFTYPE\n70\n6\n"
    "9\n$SURFU\n70\n6\n"
    "9\n$SURFV\n70\n6\n"
    "9\n$USERI1\n70\n0\n"
    "9\n$USERI2\n70\n0\n"
    "9\n$USERI3\n70\n0\n"
    "9\n$USERI4\n70\n0\n"
    "9\n$USERI5\n70\n0\n"
    "9\n$USERR1\n40\n0.000\n"
    "9\n$USERR2\n40\n0.000\n"
    "9\n$USERR3\n40\n0.000\n"
    "9\n$USERR4\n40\n0.000\n"
    "9\n$USERR5\n40\n0.000\n"
    "9\n$WORLDVIEW\n70\n1\n"
    "9\n$SHADEDGE\n70\n3\n"
    "9\n$SHADEDIF\n70\n70\n"
    "9\n$TILEMODE\n70\n1\n"
    "9\n$MAXACTVP\n70\n64\n"
    "9\n$PINSBASE\n10\n0.000\n20\n0.000\n30\n0.000\n"
    "9\n$PLIMCHECK\n70\n0\n"
    "9\n$PEXTMIN\n10\n1E+20\n20\n1E+20\n30\n1E+20\n"
    "9\n$PEXTMAX\n10\n-1E+20\n20\n-1E+20\n30\n-1E+20\n"
    "9\n$PLIMMIN\n10\n0.000\n20\n0.000\n"
    "9\n$PLIMMAX\n10\n420.000\n20\n297.000\n"
    "9\n$UNITMODE\n70\n0\n"
    "9\n$VISRETAIN\n70\n1\n"
    "9\n$PLINEGEN\n70\n0\n"
    "9\n$PSLTSCALE\n70\n1\n"
    "9\n$TREEDEPTH\n70\n3020\n"
    "9\n$CMLSTYLE\n2\nStandard\n"
    "9\n$CMLJUST\n70\n0\n"
    "9\n$CMLSCALE\n40\n20.000\n"
    "9\n$PROXYGRAPHICS\n70\n1\n"
    "9\n$MEASUREMENT\n70\n1\n"
    "9\n$CELWEIGHT\n370\n-1\n"
    "9\n$ENDCAPS\n280\n0\n"
    "9\n$JOINSTYLE\n280\n0\n"
    "9\n$LWDISPLAY\n290\n0\n"
    "9\n$INSUNITS\n70\n0\n"
    "9\n$HYPERLINKBASE\n1\n\n"
    "9\n$XEDIT\n290\n1\n"
    "9\n$CEPSNTYPE\n380\n0\n"
    "9\n$PSTYLEMODE\n290\n1\n"
    "9\n$FINGERPRINTGUID\n2\n{524C8FE7-B6E9-4386-8FA1-AF0A208456CC}\n"
    "9\n$VERSIONGUID\n2\n{CA070152-80C5-4718-8D81-8BEF97485764}\n"
    "9\n$EXTNAMES\n290\n1\n"
    "9\n$PSVPSCALE\n40\n0.000");

// Continues the single VPORT record right after its name "*ACTIVE"; the lines alternate between
// code and value, so an edit must keep them in pairs.
constexpr QLatin1StringView ViewportRecord(
    " 70\n     0\n 10\n0.0\n 20\n0.0\n 11\n1.0\n 21\n1.0\n 12\n100.0\n 22\n100.0\n"
    " 13\n0.0\n 23\n0.0\n 14\n10.0\n 24\n10.0\n 15\n10.0\n 25\n10.0\n 16\n0.0\n 26\n0.0\n"
    " 36\n1.0\n 17\n0.0\n 27\n0.0\n 37\n0.0\n 40\n21.149895407937\n 41\n1.207317073171\n"
    " 42\n50.0\n 43\n0.0\n 44\n0.0\n 50\n0.0\n 51\n0.0\n 71\n    16\n 72\n   100\n"
    " 73\n     1\n 74\n     3\n 75\n     0\n 76\n     0\n 77\n     0\n 78\n     0\n"
    "281\n     0\n 65\n     1\n110\n0.0\n120\n0.0\n130\n0.0\n111\n1.0\n121\n0.0\n131\n0.0\n"
    "112\n0.0\n122\n1.0\n132\n0.0\n 79\n     0\n146\n0.0");

// Pairs of the record name used in the file (code 1) and the class name behind it (code 2), as
// writeClasses() declares them.
constexpr std::array<std::pair<const char*, const char*>, 4> Classes = {{
    {"ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault"},
    {"DICTIONARYVAR", "AcDbDictionaryVar"},
    {"ACDBPLACEHOLDER", "AcDbPlaceHolder"},
    {"LAYOUT", "AcDbLayout"},
}};

// Must equal the number of space names prepare() adds to the block list before the symbols;
// writeBlocks() gives a placeholder circle to blocks from this index on.
constexpr int SpaceBlocks = 2; // the blocks before the symbols' own

// The order matters: writeObjects() takes the multiline style dictionary at index 2 and the plot
// style dictionary at index 3 as owners of later objects.
constexpr std::array<const char*, 4> RootDictionaryNames = {
    "ACAD_GROUP", "ACAD_LAYOUT", "ACAD_MLINESTYLE", "ACAD_PLOTSTYLENAME"};

constexpr qsizetype MaxTableNameLength = 255;

// A name of a layer, line type or block as the CAD makes it when its own rules refuse it: each
// character DXF forbids in such names becomes "_", and it is cut at 255 characters.
QString validTableName(const QString& name)
{
    // Control characters below 32 are replaced as well, because a line break inside a name would
    // split its group and shift the code and value lines that follow. Example: "A/B:1" becomes
    // "A_B_1". As "*" is forbidden too, a symbol called "*Model_Space" becomes "_Model_Space" and
    // cannot take the place of the model space block.
    static constexpr QStringView forbidden = u"\"<>/\\:;?*|=`";
    // The cut comes first; the replacement below is one character for one, so the length stays
    // within the limit. An empty name stays empty.
    QString valid = name.left(MaxTableNameLength);
    for (QChar& c : valid)
        if (forbidden.contains(c) || c.unicode() < 32)
            c = u'_';
    return valid;
}

// The lists the file is written from, and the model renumbered.
struct Preparation
{
    // Holds names with the handles of their MLINESTYLE objects; the handles are fixed here because
    // the dictionary that lists the styles is written before the objects.
    DxfNameList multilineStyles;
    // Names without handles: the LTYPE records take theirs when the table is written.
    DxfNameList lineTypes;
    DxfNameList layers;
    // The handle kept with a name is that of its BLOCK_RECORD, which the BLOCK and ENDBLK records
    // name as their owner.
    DxfNameList blocks;
    // Handle of the one ACDBPLACEHOLDER object. The layers refer to it in the TABLES section, long
    // before the object itself is written in OBJECTS.
    QString placeholderHandle;
    // Entry i is the handle that member i had before renumbering, so the model's order must not
    // change between prepare() and writeEntities().
    QStringList oldHandles;
};

// Writes one model once: write() renumbers the members and fills the lists and streams, so a
// further file needs a new writer. The model is held by reference and must outlive the writer.
class DxfFileWriter
{
public:
    DxfFileWriter(CmEntities& model, const DxfWriteSettings& settings)
        : m_model(model)
        , m_settings(settings)
    {
        // The settings are a copy, so filling in the default leaves the caller's unchanged. The
        // name goes into the header twice and into the STYLE table, and these places must agree.
        if (m_settings.textStyleName.isEmpty())
            m_settings.textStyleName = QStringLiteral("Standard");
    }

    // Writes the file's sections into the header and the body.
    void write()
    {
        // Must run before any section is written, since the tables declare the names and handles
        // that the later sections refer to.
        prepare();
        // Room for a usual member's records at once, so that the text is seldom moved.
        m_out.reserve(std::size_t(m_model.Count()) * 512 + 65536);
        // The header is written last, so that its handle seed can lie above every handle of
        // the file: a CAD gives new objects handles from the seed on.
        DxfHandleCounter += 100;
        NextDxfHandle(); // the place the seed had before the body's handles
        DxfHandleCounter += 100;
        // The calls follow the order of the sections in the file, apart from the header, which has
        // its own stream and is put in front by the callers.
        writeClasses();
        writeTables();
        writeBlocks();
        writeEntities();
        writeObjects();
        writeHeader();
    }

    // The header and the body are views of this writer's streams: use or copy them while the
    // writer lives, the header first.
    QByteArrayView header() const { return view(m_header); }
    // Empty until write() has run; the pointers refer to entities that the writer does not own.
    const std::vector<CmEntity*>& elements() const { return m_elements; }
    QByteArrayView body() const { return view(m_out); }
    const QStringList& renamed() const { return m_renamed; }

private:
    bool forMicroStation() const { return m_settings.cadKind == CadKind::Ustn; }

    // The name in the model becomes the one the file holds; each change is told once.
    void makeValid(QString& name)
    {
        const QString valid = validTableName(name);
        if (valid == name)
            return;
        // Both texts are given to one arg() call, so a "%2" that is part of a name is not taken
        // for a place marker.
        const QString note = QStringLiteral("„%1” → „%2”").arg(name, valid);
        if (!m_renamed.contains(note))
            m_renamed << note;
        name = valid;
    }

    // Checks a copy of the text and assigns the shared name only if the text has changed.
    void makeValid(SharedName& name)
    {
        QString text = name;
        makeValid(text);
        if (text != name)
            name = text;
    }

    void makeValidLineStyle(SharedName& lineStyle)
    {
        QString text = lineStyle;
        makeValidLineStyle(text);
        if (text != lineStyle)
            lineStyle = text;
    }

    // Only the style name behind a "#0" or "#1" prefix is checked and cut at 255 characters.
    // Example: "#1Wall/2" is split into "#1" and "Wall/2" and becomes "#1Wall_2"; the note about
    // the change shows the name without the prefix.
    void makeValidLineStyle(QString& lineStyle)
    {
        if (!IsMultilineLineStyle(lineStyle)) {
            makeValid(lineStyle);
            return;
        }
        QString style = lineStyle.mid(2);
        makeValid(style);
        lineStyle = lineStyle.left(2) + style;
    }

    // A member's names, its attributes' and leaders' included.
    void makeNamesValid(CmEntity& member)
    {
        makeValid(member.Layer);
        // The cast is allowed only after this test, as LineStyle is a field of graphic entities
        // and not of entities in general.
        if (IsGraphicEntity(&member))
            makeValidLineStyle(static_cast<CmGraphicEntity&>(member).LineStyle);
        if (auto* symbol = ExactlyAs<CmSymbolEntity>(&member)) {
            makeValid(symbol->SymbolName);
            for (const auto& a : symbol->Attributes.EntList()) {
                makeValid(a->Layer);
                // A leader is an entity with a layer and a line style of its own, so the same
                // method is called again for it.
                if (auto* attribute = ExactlyAs<CmTextEntity>(a.get()); attribute && attribute->Leader)
                    makeNamesValid(*attribute->Leader);
            }
        } else if (auto* text = ExactlyAs<CmTextEntity>(&member); text && text->Leader) {
            makeNamesValid(*text->Leader);
        }
    }

    // Sorts a line style into one of two lists: a multiline style becomes an object in the OBJECTS
    // section, any other a record of the LTYPE table.
    void addLineStyle(const QString& lineStyle)
    {
        if (IsMultilineLineStyle(lineStyle)) {
            const QString name = lineStyle.mid(2);
            // The list is asked first so that a style already known does not use up another
            // handle.
            if (m_lists.multilineStyles.indexOf(name) < 0)
                m_lists.multilineStyles.add(name, NextDxfHandle());
            return;
        }
        QString name = lineStyle;
        // Outside MicroStation the numbers 0, -1 and -2 stand for the three line types that
        // prepare() always declares: "-1" is listed as BYLAYER. For MicroStation the number itself
        // is declared as the line type's name. The entity keeps its own text in both cases.
        if (!forMicroStation()) {
            if (name == u"0")
                name = QStringLiteral("CONTINUOUS");
            else if (name == u"-1")
                name = QStringLiteral("BYLAYER");
            else if (name == u"-2")
                name = QStringLiteral("BYBLOCK");
        }
        m_lists.lineTypes.add(name);
    }

    // Gives an entity without a line style the style "0", in the model itself, and then declares
    // it; the records written later find the same value there.
    void prepareGraphic(CmGraphicEntity& entity)
    {
        if (entity.LineStyle.isEmpty())
            entity.LineStyle = QStringLiteral("0");
        addLineStyle(entity.LineStyle);
    }

    // Leaders are written with their own line style, so the file declares it too.
    void prepareLeader(CmPolylineEntity& leader)
    {
        if (!leader.Layer.isEmpty())
            m_lists.layers.add(leader.Layer);
        prepareGraphic(leader);
    }

    // Goes through the model several times on purpose: the names must be final before they are
    // listed, and the handles are replaced last. The fixed entries are added first, so they are in
    // the file even when the model is empty.
    void prepare()
    {
        // The header names "Standard" as the current multiline style ($CMLSTYLE), so it is
        // declared even if no member uses it.
        m_lists.multilineStyles.add(QStringLiteral("Standard"), NextDxfHandle());
        m_lists.placeholderHandle = NextDxfHandle();
        // The LAYER records and the elements of the multiline styles name CONTINUOUS as their line
        // type, so it has to be there whatever the model contains.
        for (const char* name : {"CONTINUOUS", "BYLAYER", "BYBLOCK"})
            m_lists.lineTypes.add(QLatin1String(name));
        // The header's current layer and the records of the BLOCKS section are on layer "0".
        m_lists.layers.add(QStringLiteral("0"));
        for (const auto& member : m_model.EntList())
            makeNamesValid(*member);
        for (const auto& member : m_model.EntList()) {
            if (!member->Layer.isEmpty())
                m_lists.layers.add(member->Layer);
            if (auto* symbol = ExactlyAs<CmSymbolEntity>(member.get())) {
                for (const auto& a : symbol->Attributes.EntList()) {
                    // An attribute adds its layer here, but its line style is not collected; only
                    // that of its leader is, through prepareLeader().
                    if (!a->Layer.isEmpty())
                        m_lists.layers.add(a->Layer);
                    if (auto* attribute = ExactlyAs<CmTextEntity>(a.get());
                        attribute && attribute->Leader)
                        prepareLeader(*attribute->Leader);
                }
            } else if (auto* text = ExactlyAs<CmTextEntity>(member.get()); text && text->Leader) {
                prepareLeader(*text->Leader);
            }
            if (IsGraphicEntity(member.get()))
                prepareGraphic(static_cast<CmGraphicEntity&>(*member));
        }
        // The two spaces; a further paper space would have no layout, and readers drop it as
        // orphaned.
        for (const char* name : {"*Model_Space", "*Paper_Space"})
            m_lists.blocks.add(QLatin1String(name), NextDxfHandle());
        // Symbols with the same name share one block, and a symbol without a name gets none. As
        // the names are already valid here, the block list holds them as the file does.
        for (const auto& member : m_model.EntList())
            if (const auto* symbol = ExactlyAs<CmSymbolEntity>(member.get());
                symbol && !symbol->SymbolName.isEmpty() &&
                m_lists.blocks.indexOf(symbol->SymbolName) < 0)
                m_lists.blocks.add(symbol->SymbolName, NextDxfHandle());
        m_lists.oldHandles.reserve(m_model.Count());
        for (const auto& member : m_model.EntList()) {
            // The old handle must be saved before the next line overwrites it: handle items in
            // attribute strings still name it, and DxfEntityRecords translates them with this
            // list.
            m_lists.oldHandles << member->Handle;
            member->Handle = NextDxfHandle();
        }
    }

    static QByteArrayView view(const DxfStream& stream) { return stream.bytes(); }

    // Joins the fixed pieces with the values that vary: the text style, given twice, and the
    // handle seed.
    void writeHeader()
    {
        DxfStream& out = m_header;
        out.lines(L("  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1015\n"
                    "9\n$ACADMAINTVER\n70\n20\n  9\n$DWGCODEPAGE\n  3\nansi_1250"));
        out.lines(HeaderUpToTextStyle);
        // Supplies the value for $TEXTSTYLE, the name on which the piece before it ends.
        out.group(L("7"), m_settings.textStyleName);
        out.lines(HeaderUpToDimTextStyle);
        out.group(L("7"), m_settings.textStyleName);
        out.lines(HeaderUpToHandleSeed);
        out.group(L("9"), L("$HANDSEED"));
        // Written as upper-case hexadecimal without padding: a counter of 1000 gives "3E8". By now
        // the body has taken all its handles, so the counter is final.
        out.group(L("  5"), QString::number(DxfHandleCounter, 16).toUpper());
        out.lines(HeaderAfterHandleSeed);
        out.lines(L("  0\nENDSEC"));
    }

    void writeClasses()
    {
        m_out.lines(L("  0\nSECTION\n  2\nCLASSES"));
        for (const auto& [record, name] : Classes) {
            m_out.group(L("0"), L("CLASS"));
            m_out.group(L("1"), L(record));
            m_out.group(L("2"), L(name));
            m_out.lines(L("3\nObjectDBX Classes\n90\n0\n280\n0\n281\n0"));
        }
        m_out.lines(L("  0\nENDSEC"));
    }

    // "  0" "TABLE", the name and a new handle; the table's handle.
    QString tableHead(QLatin1StringView zero, QLatin1StringView name)
    {
        // The VPORT, APPID and BLOCK_RECORD tables use the returned handle as the owner (330) of
        // their records; the other tables leave it unused.
        const QString handle = NextDxfHandle();
        m_out.group(zero, L("TABLE"));
        m_out.group(L("  2"), name);
        m_out.group(L("  5"), handle);
        return handle;
    }

    // The caller supplies the handle, because some records take a new one while block records must
    // use the one reserved in prepare().
    void recordHead(QLatin1StringView zero, QLatin1StringView type, const QString& handle)
    {
        m_out.group(zero, type);
        m_out.group(L("  5"), handle);
    }

    void endTable() { m_out.lines(L("  0\nENDTAB")); }

    // Declares the names that the entities refer to. The text style, layers, line types and blocks
    // here come from the same lists and settings that were filled before any record was written.
    void writeTables()
    {
        m_out.lines(L("  0\nSECTION\n  2\nTABLES"));

        const QString viewports = tableHead(L("  0"), L("VPORT"));
        m_out.lines(L("330\n0\n100\nAcDbSymbolTable"));
        recordHead(L("  0"), L("VPORT"), NextDxfHandle());
        m_out.group(L("330"), viewports);
        m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbViewportTableRecord\n  2\n*ACTIVE"));
        m_out.lines(ViewportRecord);
        endTable();
        DxfHandleCounter += 100;

        tableHead(L("  0"), L("LTYPE"));
        m_out.group(L("100"), L("AcDbSymbolTable"));
        // The records make the names known but carry no pattern: zero elements (73) and a pattern
        // length of 0 (40). The name also serves as the description.
        for (int i = 0; i < m_lists.lineTypes.count(); ++i) {
            const QString& name = m_lists.lineTypes.name(i);
            recordHead(L("  0"), L("LTYPE"), NextDxfHandle());
            m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbLinetypeTableRecord"));
            m_out.group(L("  2"), name);
            m_out.group(L(" 70"), L("     0"));
            m_out.group(L("  3"), name);
            m_out.lines(L(" 72\n    65\n 73\n     0\n 40\n0.0"));
        }
        endTable();

        tableHead(L("  0"), L("LAYER"));
        m_out.group(L("100"), L("AcDbSymbolTable"));
        for (int i = 0; i < m_lists.layers.count(); ++i) {
            recordHead(L("  0"), L("LAYER"), NextDxfHandle());
            m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord"));
            m_out.group(L("  2"), m_lists.layers.name(i));
            m_out.lines(L(" 70\n     0\n 62\n     7\n  6\nCONTINUOUS\n370\n    -3"));
            // Code 390 is the layer's plot style, which points to the shared placeholder object
            // written at the end of the file.
            m_out.group(L("390"), m_lists.placeholderHandle);
        }
        endTable();

        tableHead(L("   0"), L("STYLE"));
        m_out.group(L("100"), L("AcDbSymbolTable"));
        recordHead(L(" 0"), L("STYLE"), NextDxfHandle());
        m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbTextStyleTableRecord"));
        m_out.group(L("  2"), m_settings.textStyleName);
        // The line break at the end leaves an empty value line for code 4, the big font; without
        // it the next group's code would be read as that value.
        m_out.lines(L(" 70\n     0\n 40\n0.0\n 41\n0.9\n 50\n0.0\n 71\n     0\n 42\n2.5\n"
                      "  3\narial.ttf\n  4\n"));
        endTable();

        // These tables are written without records.
        for (const char* name : {"VIEW", "UCS"}) {
            tableHead(L("  0"), L(name));
            m_out.group(L("100"), L("AcDbSymbolTable"));
            endTable();
        }

        const QString applications = tableHead(L("  0"), L("APPID"));
        m_out.group(L("100"), L("AcDbSymbolTable"));
        // Extended data may only be attached under a registered application name, so the one in
        // vkXDataAppName is declared beside ACAD.
        for (const QString& name : {QStringLiteral("ACAD"), vkXDataAppName}) {
            recordHead(L("  0"), L("APPID"), NextDxfHandle());
            m_out.group(L("330"), applications);
            m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbRegAppTableRecord"));
            m_out.group(L("  2"), name);
            m_out.group(L(" 70"), L("     0"));
        }
        endTable();

        tableHead(L("   0"), L("DIMSTYLE"));
        m_out.lines(L("100\nAcDbSymbolTable\n100\nAcDbDimStyleTable"));
        endTable();

        const QString blockRecords = tableHead(L("  0"), L("BLOCK_RECORD"));
        m_out.lines(L("330\n0\n100\nAcDbSymbolTable"));
        for (int i = 0; i < m_lists.blocks.count(); ++i) {
            // Uses the handle reserved in prepare(), which writeBlocks() repeats as the owner of
            // the block's start and end.
            recordHead(L("  0"), L("BLOCK_RECORD"), m_lists.blocks.handle(i));
            m_out.group(L("330"), blockRecords);
            m_out.lines(L("100\nAcDbSymbolTableRecord\n100\nAcDbBlockTableRecord"));
            m_out.group(L("  2"), m_lists.blocks.name(i));
        }
        endTable();

        m_out.lines(L("  0\nENDSEC"));
    }

    // Writes one BLOCK and ENDBLK pair for each name in the block list, in the order of the
    // BLOCK_RECORD table. The two spaces come first and stay empty.
    void writeBlocks()
    {
        m_out.lines(L("  0\nSECTION\n  2\nBLOCKS"));
        for (int i = 0; i < m_lists.blocks.count(); ++i) {
            const QString& name = m_lists.blocks.name(i);
            const QString& record = m_lists.blocks.handle(i);
            recordHead(L("  0"), L("BLOCK"), NextDxfHandle());
            m_out.group(L("330"), record);
            m_out.lines(L("100\nAcDbEntity\n  8\n0\n100\nAcDbBlockBegin"));
            m_out.group(L("  2"), name);
            m_out.lines(L(" 70\n     0\n 10\n0.0\n 20\n0.0\n 30\n0.0"));
            m_out.group(L("  3"), name);
            // The line break leaves an empty value for code 1; the record needs the line even
            // though there is nothing to put in it.
            m_out.lines(L("  1\n"));
            // A symbol's block holds a placeholder: the CAD's own definition wins on merge.
            if (i >= SpaceBlocks) {
                recordHead(L("  0"), L("CIRCLE"), NextDxfHandle());
                m_out.lines(L("100\nAcDbEntity\n  8\n0"));
                // The line weight is part of the common entity data, so it has to come before the
                // AcDbCircle marker. The circle lies at the origin with a radius of 0.1.
                WriteDxfLineWeight(m_out, 0);
                m_out.lines(L("100\nAcDbCircle\n 10\n 0.00000000000000E+0000\n"
                              " 20\n 0.00000000000000E+0000\n 40\n 1.00000000000000E-0001"));
            }
            recordHead(L("  0"), L("ENDBLK"), NextDxfHandle());
            m_out.group(L("330"), record);
            m_out.lines(L("100\nAcDbEntity\n  8\n0\n100\nAcDbBlockEnd"));
        }
        m_out.lines(L("  0\nENDSEC"));
    }

    void writeEntities()
    {
        m_out.lines(L("  0\nSECTION\n  2\nENTITIES"));
        // The records object works on this writer's stream, settings and lists, and takes further
        // handles for attributes, leaders and vertices while it writes.
        DxfEntityRecords records(m_out, m_model, m_settings, m_lists.oldHandles,
                                 m_lists.multilineStyles);
        for (const auto& member : m_model.EntList())
            records.WriteMember(*member);
        // Copied out because the records object ends with this method.
        m_elements = records.elements();
        m_out.lines(L("  0\nENDSEC"));
    }

    // Writes the root dictionary, then the four dictionaries it names, and last the objects those
    // list. Handles are taken before the objects are written, so that an entry can point forward
    // to its object.
    void writeObjects()
    {
        m_out.lines(L("  0\nSECTION\n  2\nOBJECTS"));
        const QString root = NextDxfHandle();
        m_out.group(L("  0"), L("DICTIONARY"));
        m_out.group(L("  5"), root);
        m_out.lines(L("330\n0\n100\nAcDbDictionary"));
        std::array<QString, RootDictionaryNames.size()> dictionaries;
        for (std::size_t i = 0; i < RootDictionaryNames.size(); ++i) {
            // Kept for the loop below, where the dictionary itself is written under the same
            // handle that the root entry names.
            dictionaries[i] = NextDxfHandle();
            m_out.group(L("  3"), L(RootDictionaryNames[i]));
            m_out.group(L("350"), dictionaries[i]);
        }
        const QString& styleDictionary = dictionaries[2];
        const QString& plotStyleDictionary = dictionaries[3];
        for (std::size_t i = 0; i < RootDictionaryNames.size(); ++i) {
            const L name(RootDictionaryNames[i]);
            // The plot style dictionary is of a type that has a default entry (340); both that and
            // its "Normal" entry lead to the placeholder.
            m_out.group(L("  0"), name == L("ACAD_PLOTSTYLENAME") ? L("ACDBDICTIONARYWDFLT")
                                                                   : L("DICTIONARY"));
            m_out.group(L("  5"), dictionaries[i]);
            m_out.group(L("330"), root);
            m_out.lines(L("100\nAcDbDictionary\n281\n     1"));
            if (name == L("ACAD_MLINESTYLE")) {
                for (int s = 0; s < m_lists.multilineStyles.count(); ++s) {
                    m_out.group(L("  3"), m_lists.multilineStyles.name(s));
                    m_out.group(L("350"), m_lists.multilineStyles.handle(s));
                }
            } else if (name == L("ACAD_PLOTSTYLENAME")) {
                m_out.group(L("  3"), L("Normal"));
                m_out.group(L("350"), m_lists.placeholderHandle);
                m_out.group(L("100"), L("AcDbDictionaryWithDefault"));
                m_out.group(L("340"), m_lists.placeholderHandle);
            }
        }
        // The styles get the same handles as in the dictionary above. All have the same shape, two
        // lines at offsets 0.5 and -0.5, so only the name differs from one to the next.
        for (int s = 0; s < m_lists.multilineStyles.count(); ++s) {
            m_out.group(L("  0"), L("MLINESTYLE"));
            m_out.group(L("  5"), m_lists.multilineStyles.handle(s));
            m_out.group(L("330"), styleDictionary);
            m_out.group(L("100"), L("AcDbMlineStyle"));
            m_out.group(L("  2"), m_lists.multilineStyles.name(s));
            m_out.lines(L(" 70\n     0\n  3\n\n 62\n   256\n 51\n90.0\n 52\n90.0\n 71\n     2\n"
                          " 49\n0.5\n 62\n   256\n  6\nCONTINUOUS\n"
                          " 49\n-0.5\n 62\n   256\n  6\nCONTINUOUS"));
        }
        m_out.group(L("   0"), L("ACDBPLACEHOLDER"));
        m_out.group(L("  5"), m_lists.placeholderHandle);
        // The owner must be the plot style dictionary, the one that lists this handle.
        m_out.group(L("330"), plotStyleDictionary);
        m_out.lines(L("  0\nENDSEC\n  0\nEOF"));
    }

    // Not a const reference: prepare() and the entity records change the members.
    CmEntities& m_model;
    DxfWriteSettings m_settings;
    Preparation m_lists;
    // Kept apart from the body so that it can be written last and still stand first in the file.
    DxfStream m_header;
    DxfStream m_out; // the body: every section after the header
    std::vector<CmEntity*> m_elements;
    QStringList m_renamed;
};

} // namespace

// Asks the connected CAD for its kind and its active text style. MicroStation is asked through its
// automation objects, other CADs through vkGetActiveFont().
DxfWriteSettings CurrentDxfWriteSettings()
{
    DxfWriteSettings settings;
    settings.cadKind = vkCadKind;
    QString name;
    if (vkCadKind == CadKind::Ustn) {
        try {
            name = vkCadApplication.get(QStringLiteral("ActiveSettings"))
                       .get(QStringLiteral("TextStyle"))
                       .get(QStringLiteral("Name"))
                       .toText();
        } catch (const platform::AutomationError&) {
            // A failed call is no reason to stop the export: the empty name makes the default
            // style stay in force.
            name.clear();
        }
    } else {
        name = vkGetActiveFont();
    }
    // With an empty name the settings keep "Standard", the default set in the struct.
    if (!name.isEmpty())
        settings.textStyleName = name;
    return settings;
}

// Gives the file as one byte array without touching the disk. The model is renumbered just as when
// a file is saved, but the lists of elements and changed names are not handed back.
QByteArray DxfFileBytes(CmEntities& model, const DxfWriteSettings& settings)
{
    DxfFileWriter writer(model, settings);
    writer.write();
    return writer.header().toByteArray() + writer.body().toByteArray();
}

// Prepares the whole text in memory before the file is touched. The elements and the changed names
// are reported even if saving fails, and the model has been renumbered by then in either case.
DxfWriteResult WriteDxfFile(CmEntities& model, const QString& fileName,
                            const DxfWriteSettings& settings)
{
    DxfFileWriter writer(model, settings);
    writer.write();
    DxfWriteResult result;
    result.elements = writer.elements();
    result.renamed = writer.renamed();
    // The two parts are handed over separately, the header first, which saves joining them in
    // memory.
    result.ok = platform::writeFileAtomically(fileName, {writer.header(), writer.body()});
    if (!result.ok)
        result.message = QStringLiteral("Nie można zapisać pliku %1.").arg(fileName);
    return result;
}

// Takes the settings from the CAD connected at the moment of the call.
DxfWriteResult WriteDxfFile(CmEntities& model, const QString& fileName)
{
    return WriteDxfFile(model, fileName, CurrentDxfWriteSettings());
}
