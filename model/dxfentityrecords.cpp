/*
 * Writes a model's entities as DXF records: a common head, the groups of the type, and the
 * attribute string as extended data. WriteMember chooses the record by kind, and symbols and texts
 * also send out their attribute texts and leaders. Entities that become elements of their own are
 * listed in m_elements in the order of their records. Old handles inside attribute strings are
 * exchanged through m_fileHandleOf, which is filled on construction, so the members need their
 * file handles before that. Writing alters the model: leaders and attributes get new handles, and
 * attribute strings are brought in line with the file.
 */
#include "model/dxfentityrecords.h"

#include "cadbridge/state/cadkinds.h"
#include "cadbridge/xdata/xdatatext.h"
#include "common/mtextcontents.h"
#include "common/numbers.h"
#include "common/paramstring.h"
#include "model/attributelinks.h"
#include "model/cadmodel.h"
#include "model/dxfgroups.h"
#include "model/transferstate.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using L = QLatin1StringView;

constexpr double TwoPi = 2.0 * std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / std::numbers::pi;

QString coordinate(double value)
{
    return FloatToStrDec(5, value);
}

// Rounded to 8 decimals: multiline geometry, scales and rotations.
QString rounded(double value)
{
    return RoundFloatToStr(8, value);
}

// The model's clockwise radians as the file's counter-clockwise degrees.
QString rotationText(double rotation)
{
    // A clockwise quarter turn, π/2, becomes -π/2, is raised by 2π and goes out as 270. One turn
    // at most is added, so the result stays within 0 to 360 for rotations between -2π and 2π.
    double a = -rotation;
    if (a < 0)
        a += TwoPi;
    return rounded(a * DegreesPerRadian);
}

// An angle reduced to 0 up to 2π, in degrees.
QString arcAngleText(double radians)
{
    return coordinate(FloatMod(true, radians, TwoPi) * DegreesPerRadian);
}

// Converting NaN, an infinity or a value beyond the range of int is undefined in C++, so such
// weights become 0 first. Others lose their fraction: 2.9 gives 2.
int truncatedWeight(float weight)
{
    if (!std::isfinite(weight) || std::fabs(weight) > 1e6f)
        return 0;
    return int(weight);
}

// Returns a reference to the argument or to the static "0", so the result must not outlive the
// string passed in.
const QString& layerOrZero(const QString& layer)
{
    static const QString zero = QStringLiteral("0");
    return layer.isEmpty() ? zero : layer;
}

// The DXF groups of a text justification code.
struct Justification
{
    int attachment = 5; // MTEXT 71
    int horizontal = 0; // TEXT 72, 0 writes nothing
    int vertical = 0;   // TEXT 73 or ATTRIB 74, 0 writes nothing
};

// Code 2, for example, is top right: attachment 3 for an MTEXT, 72 = 2 and 73 = 3 for a TEXT. The
// baseline codes 25, 27 and 31 take the bottom row of the MTEXT attachments, which know no
// baseline. A code outside the table is centred as an MTEXT but left on the baseline as a TEXT.
Justification justificationOf(int code)
{
    switch (code) {
    case 0: return {1, 0, 3};
    case 2: return {3, 2, 3};
    case 6: return {2, 1, 3};
    case 8: return {7, 0, 1};
    case 10: return {9, 2, 1};
    case 14: return {8, 1, 1};
    case 24: return {4, 0, 2};
    case 25: return {7, 0, 0};
    case 26: return {6, 2, 2};
    case 27: return {9, 2, 0};
    case 30: return {5, 4, 0};
    case 31: return {8, 1, 0};
    default: return {};
    }
}

// What a handle item must read as, "$" and the value taken as a 32-bit hexadecimal integer,
// to stay a handle when it names no member: a number other than -1.
bool readsAsHandle(const QString& value)
{
    if (value.isEmpty())
        return false;
    quint64 number = 0;
    for (const QChar c : value) {
        const int digit = QChar::isDigit(c.unicode()) ? c.unicode() - u'0'
                          : (c >= u'a' && c <= u'f') ? c.unicode() - u'a' + 10
                          : (c >= u'A' && c <= u'F') ? c.unicode() - u'A' + 10
                                                     : -1;
        if (digit < 0)
            return false;
        number = number * 16 + quint64(digit);
        // Tested after each digit, so the number stays within 36 bits and a long row of digits
        // cannot wrap round to a small value. "1F" passes as 31, while "FFFFFFFF" is the -1
        // refused below.
        if (number > 0xFFFFFFFFull)
            return false;
    }
    return number != 0xFFFFFFFFull;
}

// A text item of extended data in pieces the CAD takes: at most kXDataPieceLength characters as
// the file holds them, so a character written as \U+XXXX counts seven. A surrogate pair stays
// whole.
std::vector<QStringView> xdataTextPieces(QStringView text)
{
    // The pieces are views into the caller's text, which must live as long as they are used.
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    qsizetype length = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
        const qsizetype width = DxfStream::EncodedLength(text.mid(i, pair ? 2 : 1));
        // The test i > start keeps a piece from being closed while it is empty, even if a single
        // character were wider than the limit.
        if (length + width > kXDataPieceLength && i > start) {
            pieces.push_back(text.mid(start, i - start));
            start = i;
            length = 0;
        }
        length += width;
        if (pair)
            ++i;
    }
    // An empty text still yields one empty piece, so its item does not vanish from the file.
    if (start < text.size() || pieces.empty())
        pieces.push_back(text.mid(start));
    return pieces;
}

// The comparison is exact: heights that differ in the last bit count as different. With no
// vertices the lambda is not called, so first() is not reached.
bool sharesOneHeight(const CmPolylineEntity& line)
{
    const TPointList& v = line.Vertices;
    return std::all_of(v.begin(), v.end(),
                       [&](const TPointRec& p) { return p.z == v.first().z; });
}

bool hasBulges(const CmPolylineEntity& line)
{
    const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&line);
    if (!polyarc)
        return false;
    for (int i = 0; i < line.Vertices.Count(); ++i)
        if (polyarc->BulgeAt(i) != 0)
            return true;
    return false;
}

void writePoint(DxfStream& out, double x, double y, double z)
{
    out.fixed(L(" 10"), x, 5);
    out.fixed(L(" 20"), y, 5);
    out.fixed(L(" 30"), z, 5);
}

// An MTEXT's contents in pieces of 250 characters: group 3 for all but the last, group 1 for
// the last. A surrogate pair stays whole.
void writeMTextContents(DxfStream& out, const QString& contents)
{
    // Contents of 600 characters go out as 250 and 250 under group 3 and 100 under group 1.
    // Exactly 250 need no group 3, and empty contents still write group 1.
    constexpr qsizetype piece = 250;
    QStringView rest(contents);
    while (rest.size() > piece) {
        // When the 250th unit opens a surrogate pair the piece ends at 249, and the pair starts
        // the next one.
        const qsizetype cut = rest[piece - 1].isHighSurrogate() ? piece - 1 : piece;
        out.group(L("  3"), rest.first(cut).toString());
        rest = rest.sliced(cut);
    }
    out.group(L(" 1"), rest.toString());
}

// The direction of an MTEXT's first line: its rotation for readers that take the vector before
// the angle.
void writeTextDirection(DxfStream& out, double rotation)
{
    // Negated because the model turns clockwise: a rotation of π/2 gives the vector (0, -1), the
    // same direction as the 270 degrees that rotationText writes.
    const double a = -rotation;
    out.rounded(L(" 11"), std::cos(a), 8);
    out.rounded(L(" 21"), std::sin(a), 8);
    out.group(L(" 31"), L("0.0"));
}

} // namespace

// The digit after "#" goes out as the multiline's group 70 and the rest is the style name:
// "#1WALL" is the style WALL with 70 = 1. A bare "#0" does not count, as it would leave the name
// empty.
bool IsMultilineLineStyle(const QString& lineStyle)
{
    return lineStyle.size() > 2 &&
           (lineStyle.startsWith(QLatin1String("#0")) || lineStyle.startsWith(QLatin1String("#1")));
}

// Maps the handle a member had before to the one it has in this file. Entry j of oldHandles
// belongs to member j of the model; what goes beyond the shorter of the two is left out.
DxfEntityRecords::DxfEntityRecords(DxfStream& out, const CmEntities& model,
                                   const DxfWriteSettings& settings,
                                   const QStringList& oldHandles,
                                   const DxfNameList& multilineStyles)
    : m_out(out)
    , m_settings(settings)
    , m_multilineStyles(multilineStyles)
{
    // The first member with an old handle wins, as a search from the start would find it.
    const int members = std::min(int(oldHandles.size()), model.Count());
    m_fileHandleOf.reserve(members);
    for (int j = 0; j < members; ++j)
        if (!oldHandles[j].isEmpty() && !m_fileHandleOf.contains(oldHandles[j]))
            m_fileHandleOf.insert(oldHandles[j], model.GetEntity(j)->Handle);
}

bool DxfEntityRecords::forMicroStation() const
{
    return m_settings.cadKind == CadKind::Ustn;
}

// Gives the name for group 6. The style "-1" is not dealt with here: callers test for it first and
// leave the group out.
QString DxfEntityRecords::lineTypeName(const QString& lineStyle) const
{
    if (lineStyle.isEmpty() || lineStyle == u"0")
        return QStringLiteral("CONTINUOUS");
    // The file declares this line type under that name on the other kinds.
    if (lineStyle == u"-2" && !forMicroStation())
        return QStringLiteral("BYBLOCK");
    return lineStyle;
}

// A null lineStyle forces CONTINUOUS, as texts and multilines want it. For a style of "-1" or a
// colour of -1 the group is left out, which DXF reads as by layer. The caller goes on with the
// subclass marker and the groups of its type.
void DxfEntityRecords::writeHead(QLatin1StringView type, const CmEntity& entity,
                                 const SharedName* lineStyle, float weight)
{
    m_out.group(L("  0"), type);
    m_out.group(L("  5"), entity.Handle.toString());
    m_out.group(L("100"), L("AcDbEntity"));
    m_out.group(L("  8"), layerOrZero(entity.Layer));
    if (!lineStyle)
        m_out.group(L("  6"), L("CONTINUOUS"));
    else if (*lineStyle != u"-1")
        m_out.group(L("  6"), lineTypeName(*lineStyle));
    if (entity.Color != -1)
        m_out.integer(L(" 62"), entity.Color, 0, L("  "));
    WriteDxfLineWeight(m_out, truncatedWeight(weight));
}

// The casts are unchecked and rest on Kind() agreeing with the object's class. A group writes no
// record and gets no entry in m_elements.
void DxfEntityRecords::WriteMember(CmEntity& member)
{
    switch (member.Kind()) {
    case CmKind::Polyline:
    case CmKind::Polyarc: WriteDxfPolyline(static_cast<CmPolylineEntity&>(member)); break;
    case CmKind::Symbol: writeSymbol(static_cast<CmSymbolEntity&>(member)); break;
    case CmKind::Text: writeTextMember(static_cast<CmTextEntity&>(member)); break;
    case CmKind::Circle:
    case CmKind::Arc: writeCircle(static_cast<CmCircleEntity&>(member)); break;
    case CmKind::Group: break;
    }
}

void DxfEntityRecords::writeCircle(CmCircleEntity& circle)
{
    const auto* arc = ExactlyAs<CmArcEntity>(&circle);
    m_elements.push_back(&circle);
    writeHead(arc ? L("ARC") : L("CIRCLE"), circle, &circle.LineStyle, circle.Weight);
    m_out.group(L("100"), L("AcDbCircle"));
    writePoint(m_out, circle.x, circle.y, circle.z);
    m_out.fixed(L(" 40"), circle.radius, 5);
    if (arc) {
        // The file's arc runs counter-clockwise from its start to its end angle, as the
        // model's does from startAngle over sweepAngle.
        double from = arc->startAngle;
        double to = arc->startAngle + arc->sweepAngle;
        // A negative sweep runs clockwise, so its ends change places: a start of 90 degrees with a
        // sweep of -30 is written as 60 to 90. A sum past the full circle, such as 350 + 20, is
        // brought back to 10 by arcAngleText.
        if (arc->sweepAngle < 0)
            std::swap(from, to);
        m_out.group(L(" 50"), arcAngleText(from));
        m_out.group(L(" 51"), arcAngleText(to));
    }
    WriteDxfXData(circle);
}

// The text's extended data must follow its own groups at once, since the leader opens a new
// record. The leader comes second and links back to the text by its handle.
void DxfEntityRecords::writeTextMember(CmTextEntity& text)
{
    m_elements.push_back(&text);
    WriteDxfText(text, false);
    WriteDxfXData(text);
    if (text.Leader)
        writeLeader(*text.Leader, text.Handle);
}

// Replaces whatever attribute string the leader had with a link to its owner. That handle already
// belongs to this file, so it is written untranslated; an old handle with the same digits would
// otherwise turn it into a link to another entity.
void DxfEntityRecords::writeLeader(CmPolylineEntity& leader, const QString& ownerHandle)
{
    leader.Handle = NextDxfHandle();
    leader.XDataString = QStringLiteral("LINK=") + ownerHandle;
    writePolyline(leader, false);
}

void DxfEntityRecords::WriteDxfPolyline(CmPolylineEntity& entity)
{
    writePolyline(entity, true);
}

void DxfEntityRecords::writePolyline(CmPolylineEntity& entity, bool translate)
{
    // Nothing can be drawn of a polyline without vertices.
    if (entity.Vertices.empty())
        return;
    // Listed only past the vertex test, so that m_elements does not name a polyline without a
    // record.
    m_elements.push_back(&entity);
    // The multiline test comes first, whatever the class or the heights. On MicroStation a plain
    // polyline becomes a 3D one even when it is flat. Elsewhere, and for polyarcs, differing
    // heights call for the 3D form unless there are arcs, because a 3D polyline cannot hold
    // bulges: a polyarc with heights 1 and 2 and one bulge goes out as a light polyline.
    if (IsMultilineLineStyle(entity.LineStyle))
        writeMultiline(entity, translate);
    else if (ExactlyAs<CmPolylineEntity>(&entity) && forMicroStation())
        write3dPolyline(entity, translate);
    else if (!sharesOneHeight(entity) && !hasBulges(entity))
        write3dPolyline(entity, translate); // a light polyline has one elevation for all
    else
        writeLwPolyline(entity, translate);
}

void DxfEntityRecords::writeMultiline(CmPolylineEntity& entity, bool translate)
{
    const TPointList& vertices = entity.Vertices;
    const int count = vertices.Count();
    const QString style = entity.LineStyle.mid(2);
    writeHead(L("MLINE"), entity, nullptr, entity.Weight);
    m_out.group(L("100"), L("AcDbMline"));
    m_out.group(L("  2"), style);
    m_out.group(L("340"), m_multilineStyles.handleOf(style));
    m_out.group(L(" 40"), L("1.0"));
    m_out.group(L(" 70"), QStringLiteral("     ") + entity.LineStyle[1]);
    // Bit 1 says that the multiline has vertices and bit 2 that it is closed, hence 3 or 1.
    m_out.group(L(" 71"), entity.Closed ? L("     3") : L("     1"));
    m_out.integer(L(" 72"), count, 6);
    m_out.group(L(" 73"), L("     2"));
    const TPointRec& first = vertices.first();
    m_out.rounded(L(" 10"), first.x, 8);
    m_out.rounded(L(" 20"), first.y, 8);
    m_out.rounded(L(" 30"), first.z, 8);
    for (int i = 0; i < count; ++i) {
        const TPointRec& v = vertices.at(i);
        // After the last vertex the index returns to 0, which gives the closing segment of a
        // closed line. With a single vertex, next is that vertex itself.
        const TPointRec& next = vertices.at(i + 1 < count ? i + 1 : 0);
        double d = std::sqrt((next.x - v.x) * (next.x - v.x) + (next.y - v.y) * (next.y - v.y) +
                             (next.z - v.z) * (next.z - v.z));
        // Coinciding vertices would divide by zero. With 0.1 as the length their direction comes
        // out as zero or close to it.
        if (d < 0.00001)
            d = 0.1;
        m_out.rounded(L(" 11"), v.x, 8);
        m_out.rounded(L(" 21"), v.y, 8);
        m_out.rounded(L(" 31"), v.z, 8);
        m_out.rounded(L(" 12"), (next.x - v.x) / d, 8);
        m_out.rounded(L(" 22"), (next.y - v.y) / d, 8);
        m_out.rounded(L(" 32"), (next.z - v.z) / d, 8);
        // In plan the miter direction is the segment's direction turned a quarter to the left: (1,
        // 0) gives (0, 1).
        m_out.rounded(L(" 13"), -(next.y - v.y) / d, 8);
        m_out.rounded(L(" 23"), (next.x - v.x) / d, 8);
        m_out.rounded(L(" 33"), (next.z - v.z) / d, 8);
        // Two blocks of parameters for each vertex, matching the 2 written in group 73. In each,
        // 74 announces the two values under 41, and 75 says that no fill values follow.
        m_out.lines(L("74\n2\n41\n0.25\n41\n0.0\n75\n0\n74\n2\n41\n-0.25\n41\n0.0\n75\n0"));
    }
    WriteDxfXData(entity, translate);
}

void DxfEntityRecords::write3dPolyline(CmPolylineEntity& entity, bool translate)
{
    writeHead(L("POLYLINE"), entity, &entity.LineStyle, entity.Weight);
    m_out.group(L("100"), L("AcDb3dPolyline"));
    m_out.group(L(" 66"), L("1"));
    m_out.lines(L(" 10\n0.0\n 20\n0.0\n 30\n0.0"));
    // 8 marks a 3D polyline, and 1 is added when it is closed.
    m_out.group(L(" 70"), entity.Closed ? L("     9") : L("     8"));
    // Must come before the first VERTEX: extended data belongs to the record it stands in, and
    // each vertex opens a new one.
    WriteDxfXData(entity, translate);
    for (const TPointRec& v : entity.Vertices) {
        m_out.group(L(" 0"), L("VERTEX"));
        // Vertices and the closing SEQEND use up handles of the same counter as the entities, but
        // they are not listed in m_elements.
        m_out.group(L(" 5"), NextDxfHandle());
        m_out.group(L("330"), entity.Handle.toString());
        m_out.lines(L("100\nAcDbEntity\n100\nAcDbVertex\n100\nAcDb3dPolylineVertex"));
        writePoint(m_out, v.x, v.y, v.z);
        m_out.group(L(" 70"), L("    32"));
    }
    m_out.group(L("  0"), L("SEQEND"));
    m_out.group(L(" 5"), NextDxfHandle());
    m_out.group(L("330"), entity.Handle.toString());
    m_out.group(L("100"), L("AcDbEntity"));
}

void DxfEntityRecords::writeLwPolyline(CmPolylineEntity& entity, bool translate)
{
    const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&entity);
    writeHead(L("LWPOLYLINE"), entity, &entity.LineStyle, entity.Weight);
    m_out.group(L("100"), L("AcDbPolyline"));
    // Must equal the number of 10/20 pairs written below.
    m_out.integer(L(" 90"), entity.Vertices.Count(), 0, L("  "));
    m_out.group(L(" 70"), entity.Closed ? L("     1") : L("     0"));
    // Its elevation: the height its vertices share (a bulged one whose vertices differ lies
    // in the plane of its first).
    if (const double elevation = entity.Vertices.first().z; elevation != 0)
        m_out.fixed(L(" 38"), elevation, 5);
    for (int i = 0; i < entity.Vertices.Count(); ++i) {
        const TPointRec& v = entity.Vertices.at(i);
        m_out.fixed(L(" 10"), v.x, 5);
        m_out.fixed(L(" 20"), v.y, 5);
        // A bulge follows its vertex and bends the segment that starts there; 0 leaves it
        // straight.
        if (polyarc)
            m_out.fixed(L(" 42"), polyarc->BulgeAt(i), 5);
    }
    WriteDxfXData(entity, translate);
}

// Writes only the text record; listing the element and adding extended data is left to the
// callers. A mask takes three forms: an MTEXT with a background fill, a TEXT with #MASK# before
// its contents on MicroStation, and nothing for an attribute outside MicroStation, which goes out
// as a plain ATTRIB.
void DxfEntityRecords::WriteDxfText(const CmTextEntity& text, bool asAttribute)
{
    const Justification justification = justificationOf(text.alignment);
    // The width goes out as a ratio to the height: 1.5 over 2 gives 0.75. A width equal to the
    // height would give 1 and is left out, as is a width of 0 or less, which counts as not given.
    const bool widthGiven = text.FontWidith > 0 && text.FontWidith != text.FontHeight;
    if (text.mask && !forMicroStation() && !asAttribute) {
        writeHead(L("MTEXT"), text, nullptr, text.Weight);
        m_out.group(L("100"), L("AcDbMText"));
        writePoint(m_out, text.x, text.y, text.z);
        m_out.fixed(L(" 40"), text.FontHeight, 5);
        writeMTextContents(m_out, MTextContents(text.Text));
        m_out.group(L(" 7"), m_settings.textStyleName);
        if (widthGiven)
            m_out.fixed(L(" 42"), text.FontWidith / text.FontHeight, 5);
        m_out.lines(L(" 41\n0.0\n 46\n0.0"));
        m_out.integer(L(" 71"), justification.attachment, 6);
        m_out.lines(L(" 72\n     1\n 73\n     1"));
        writeTextDirection(m_out, text.rotation);
        m_out.lines(L(" 73\n     1\n 44\n1.0"));
        if (text.rotation != 0)
            m_out.group(L(" 50"), rotationText(text.rotation));
        m_out.lines(L(" 90\n        3\n 63\n     9\n421\n 13158600\n 45\n1.07\n441\n        0"));
        return;
    }
    writeHead(asAttribute ? L("ATTRIB") : L("TEXT"), text, nullptr, text.Weight);
    m_out.group(L("100"), L("AcDbText"));
    writePoint(m_out, text.x, text.y, text.z);
    m_out.fixed(L(" 40"), text.FontHeight, 5);
    if (text.rotation != 0)
        m_out.group(L(" 50"), rotationText(text.rotation));
    m_out.group(L(" 1"), text.mask && forMicroStation() ? QStringLiteral("#MASK#") + text.Text
                                                        : text.Text);
    m_out.group(L(" 7"), m_settings.textStyleName);
    if (widthGiven)
        m_out.fixed(L(" 41"), text.FontWidith / text.FontHeight, 5);
    if (justification.horizontal != 0)
        m_out.integer(L(" 72"), justification.horizontal, 6);
    // The alignment point repeats the insertion point, because a TEXT with a justification other
    // than the default is placed by this second point.
    m_out.fixed(L(" 11"), text.x, 5);
    m_out.fixed(L(" 21"), text.y, 5);
    m_out.fixed(L(" 31"), text.z, 5);
    m_out.group(L("100"), asAttribute ? L("AcDbAttribute") : L("AcDbText"));
    if (justification.vertical != 0)
        m_out.integer(asAttribute ? L(" 74") : L(" 73"), justification.vertical, 6);
    if (asAttribute) {
        m_out.group(L("2"), AttributeTag(text));
        m_out.group(L("70"), L("0"));
    }
}

void DxfEntityRecords::writeSymbol(CmSymbolEntity& symbol)
{
    // Listed ahead of its attribute texts and leaders, whose records follow the symbol's own.
    m_elements.push_back(&symbol);
    if (symbol.SymbolName.isEmpty()) {
        writeHead(L("POINT"), symbol, &symbol.LineStyle, symbol.Weight);
        m_out.group(L("100"), L("AcDbPoint"));
    } else {
        writeHead(L("INSERT"), symbol, &symbol.LineStyle, symbol.Weight);
        m_out.group(L("100"), L("AcDbBlockReference"));
        // Group 66 announces ATTRIB records closed by a SEQEND. writeSymbolAttributes asks the
        // same function whether to write them, so the announcement and the records agree.
        if (attributesFollow(symbol))
            WriteDxfIntGroup(m_out, 66, 1);
        m_out.group(L("  2"), symbol.SymbolName);
        // One factor, shared by all symbols, scales the three axes alike. At 1 the groups are left
        // out, since that is what DXF assumes.
        if (SymbolScale != 1.0) {
            const QString scale = rounded(SymbolScale);
            m_out.group(L(" 41"), scale);
            m_out.group(L(" 42"), scale);
            m_out.group(L(" 43"), scale);
        }
        if (symbol.rotation != 0)
            m_out.group(L(" 50"), rotationText(symbol.rotation));
    }
    writePoint(m_out, symbol.x, symbol.y, symbol.z);
    writeSymbolAttributes(symbol);
}

// Only a named block outside MicroStation with at least one filled text carries ATTRIB records. In
// the other cases writeSymbolAttributes sends the filled texts out as separate TEXT elements.
bool DxfEntityRecords::attributesFollow(const CmSymbolEntity& symbol) const
{
    if (forMicroStation() || symbol.SymbolName.isEmpty())
        return false;
    for (const auto& a : symbol.Attributes.EntList())
        if (const auto* attribute = ExactlyAs<CmTextEntity>(a.get());
            attribute && !attribute->Text.isEmpty())
            return true;
    return false;
}

void DxfEntityRecords::writeSymbolAttributes(CmSymbolEntity& symbol)
{
    // The symbol's own handle items are translated before the links to the attribute texts
    // go in: those name handles of this file, which must not be taken for old ones.
    symbol.XDataString = translatedXData(symbol.XDataString);
    // The attributes get their handles before any of them is written, because the symbol's
    // extended data names them and has to stand in the symbol's record, ahead of theirs.
    for (const auto& a : symbol.Attributes.EntList()) {
        a->Handle = NextDxfHandle();
        if (const auto* attribute = ExactlyAs<CmTextEntity>(a.get());
            attribute && !attribute->Text.isEmpty())
            LinkAttributeText(symbol.XDataString, *attribute, attribute->Handle);
    }
    // Passes false because the string was translated above and now also holds links to handles of
    // this file.
    WriteDxfXData(symbol, false);
    const bool asAttributes = attributesFollow(symbol);
    for (const auto& a : symbol.Attributes.EntList()) {
        auto* attribute = ExactlyAs<CmTextEntity>(a.get());
        if (!attribute || attribute->Text.isEmpty())
            continue;
        if (asAttributes) {
            WriteDxfText(*attribute, true);
        } else {
            // As an element of its own the text needs an entry in m_elements and a link back to
            // the symbol. An ATTRIB gets neither, as it belongs to its block reference.
            m_elements.push_back(attribute);
            WriteDxfText(*attribute, false);
            attribute->XDataString = QStringLiteral("LINK=") + symbol.Handle;
            WriteDxfXData(*attribute, false);
        }
    }
    if (asAttributes) {
        m_out.group(L("  0"), L("SEQEND"));
        m_out.group(L("  5"), NextDxfHandle());
        m_out.group(L("100"), L("AcDbEntity"));
        m_out.group(L("  8"), layerOrZero(symbol.Layer));
        if (symbol.LineStyle != u"-1")
            m_out.group(L("  6"), lineTypeName(symbol.LineStyle));
        if (symbol.Color != -1)
            m_out.integer(L(" 62"), symbol.Color, 0, L("  "));
        WriteDxfLineWeight(m_out, truncatedWeight(symbol.Weight));
    }
    // Leaders wait until the run of attributes is closed, since a polyline in between would break
    // it. An attribute with an empty text is not written itself, but its leader is.
    for (const auto& a : symbol.Attributes.EntList())
        if (auto* attribute = ExactlyAs<CmTextEntity>(a.get()); attribute && attribute->Leader)
            writeLeader(*attribute->Leader, attribute->Handle);
}

QString DxfEntityRecords::translatedXData(const QString& xdata) const
{
    if (xdata.isEmpty() || m_fileHandleOf.isEmpty())
        return xdata;
    QStringList codes;
    QStringList values;
    vkParseXDataText(xdata, codes, values);
    bool changed = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // Only handle items are exchanged, so a text that happens to read like an old handle stays
        // as it is.
        if (codes[i].toInt() != kXDataHandleCode)
            continue;
        const auto found = m_fileHandleOf.constFind(values[i]);
        if (found != m_fileHandleOf.constEnd()) {
            values[i] = *found;
            changed = true;
        }
    }
    // The parsed items put end to end make up the attribute string again; without a match the
    // original is returned unaltered.
    return changed ? values.join(QString()) : xdata;
}

// Pass translate as false when the string already names handles of this file, as links to
// attributes and owners do. An old handle that looks the same would otherwise replace them.
void DxfEntityRecords::WriteDxfXData(CmEntity& entity, bool translate)
{
    if (entity.XDataString.isEmpty())
        return;
    m_out.group(L("1001"), vkXDataAppName);
    QStringList codes;
    QStringList values;
    vkParseXDataText(entity.XDataString, codes, values);
    bool changed = false;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        // A group's value is one line: a line break goes out as a blank, and the model keeps
        // what the drawing will hold.
        if (values[i].contains(u'\r') || values[i].contains(u'\n')) {
            // Each character is replaced singly, so CR LF becomes two blanks and the length of the
            // value stays the same.
            values[i].replace(u'\r', u' ').replace(u'\n', u' ');
            changed = true;
        }
        if (codes[i].toInt() == kXDataHandleCode) {
            const auto found =
                translate ? m_fileHandleOf.constFind(values[i]) : m_fileHandleOf.constEnd();
            if (found != m_fileHandleOf.constEnd()) {
                values[i] = *found;
                changed = true;
            } else if (!readsAsHandle(values[i])) {
                // Group 1005 takes only a hexadecimal handle, so an item such as "ABC-1" goes out
                // as text. Only its code changes, not its value, so this alone does not rewrite
                // the model's string.
                codes[i] = QString::number(kXDataTextCode);
            }
        }
        // The code is read again because the step above may have turned a handle item into text. A
        // long text becomes several 1000 groups, while the model keeps it in one piece.
        if (codes[i].toInt() == kXDataTextCode) {
            for (const QStringView piece : xdataTextPieces(values[i]))
                m_out.group(L("1000"), piece);
        } else {
            m_out.group(L("1005"), values[i]);
        }
    }
    if (changed)
        entity.XDataString = values.join(QString());
}
