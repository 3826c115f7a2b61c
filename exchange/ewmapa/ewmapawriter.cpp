/*
 * Writes the drawing's entities as EwMapa text records, grouped in blocks by layer name and by
 * whether the rule is for lines or for something else. WriteEwMapa goes through the rules in
 * order; for each it opens a Records on the rule's block, and writeEntity picks the record form
 * that fits the rule's type. An entity's Selected flag marks it as already taken, so the first
 * rule that can write an entity gets it, and the model must come with nothing selected. At the end
 * the blocks are joined in the order their keys first appeared.
 */
#include "exchange/ewmapa/ewmapawriter.h"

#include "common/arcs.h"
#include "exchange/shared/quotedtext.h"
#include "model/cadmodel.h"
#include "platform/codepage.h"

#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

namespace {

// EwMapaReal's characters appended: the correctly rounded digits printf's "%.14E" gives,
// with the exponent widened to four digits.
void appendReal(QByteArray& out, double value)
{
    // to_chars gives inf or nan no exponent, and the code below needs the e, so these become 0.
    if (!std::isfinite(value))
        value = 0.0;
    char digits[40];
    const auto written = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific, 14);
    const char* e = std::find(digits, written.ptr, 'e');
    if (digits[0] != '-')
        out += ' ';
    out.append(digits, e - digits);
    out += 'E';
    out += e[1];
    // to_chars writes at least two exponent digits: 1234.5 ends in e+03, padded here to E+0003,
    // and the whole reads 1.23450000000000E+0003 behind the blank that takes the place of a minus.
    const qsizetype exponent = written.ptr - (e + 2);
    for (qsizetype i = exponent; i < 4; ++i)
        out += '0';
    out.append(e + 2, exponent);
}

// The records of one rule, appended to its block as the file's bytes, CR LF after each.
class Records
{
public:
    // What all records of a rule share is built once here. The layer number keeps its low 8 bits:
    // 300 becomes 44.
    Records(QByteArray& block, const EwMapaRule& rule, const QByteArray& operat)
        : m_out(block)
        , m_head("1 " + QByteArray::number(rule.LayerNumber & 0xFF) + ' ')
        , m_tail(" 0 1 " + operat)
        , m_operat(operat)
        , m_symbol(platform::toCp1250(QChar(0x0163) + QuotedFieldText(rule.SymbolName)))
    {
    }

    void segment(PointXY a, PointXY b, double bulge)
    {
        if (bulge == 0.0) {
            begin("20 ");
            point(a.x, a.y);
            m_out += ' ';
            point(b.x, b.y);
            end(m_tail);
            return;
        }
        // A bulge is the tangent of a quarter of the arc's angle, so above 1 the arc is more than
        // a half circle, which two ends and a radius cannot tell from the shorter arc. Each half
        // has a bulge below 1, so the call goes one level deep: 2 gives about 0.618 twice.
        if (std::abs(bulge) > 1.0) {
            const PointXY middle = ArcCentreFromBulge(a, b, bulge);
            const double half = std::tan(std::atan(bulge) / 2.0);
            segment(a, middle, half);
            segment(middle, b, half);
            return;
        }
        const double theta = 4.0 * std::atan(std::abs(bulge));
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        // A bulge of 0.5 over a chord of 8 gives an angle of about 1.855, whose half has the sine
        // 0.8, so the radius is 8 / 1.6 = 5.
        const double r = chord / (2.0 * std::sin(theta / 2.0));
        begin("21 ");
        point(a.x, a.y);
        m_out += ' ';
        point(b.x, b.y);
        m_out += ' ';
        appendReal(m_out, bulge > 0 ? r : -r);
        end(m_tail);
    }

    void arc(const CmArcEntity& arc)
    {
        double sweep = arc.sweepAngle;
        // Too small a sweep writes nothing, yet writeEntity still reports the arc as done.
        if (std::abs(sweep) < 1e-12)
            return;
        // Over half a circle the arc is cut in two for the same reason as in segment: a sweep of
        // 270 degrees becomes two records of 135.
        const int parts = std::abs(sweep) > std::numbers::pi ? 2 : 1;
        sweep /= parts;
        for (int i = 0; i < parts; ++i) {
            const double from = arc.startAngle + i * sweep;
            const double to = from + sweep;
            begin("21 ");
            point(arc.x + arc.radius * std::cos(from), arc.y + arc.radius * std::sin(from));
            m_out += ' ';
            point(arc.x + arc.radius * std::cos(to), arc.y + arc.radius * std::sin(to));
            m_out += ' ';
            // The reading program takes a counter-clockwise arc's radius as negative.
            appendReal(m_out, sweep > 0 ? -arc.radius : arc.radius);
            end(m_tail);
        }
    }

    void circle(const CmCircleEntity& circle)
    {
        begin("22 ");
        point(circle.x, circle.y);
        m_out += ' ';
        appendReal(m_out, circle.radius);
        end(m_tail);
    }

    void text(const CmTextEntity& text)
    {
        int code = EwMapaTextCode(text.alignment);
        const int vertices = text.Leader ? text.Leader->Vertices.Count() : 0;
        // A leader of two vertices only raises the code by 16; any other number raises it by 48,
        // and the last vertex follows as a field of its own. Alignment 0 gives 7 without a leader,
        // 23 with two vertices and 55 with three.
        if (vertices == 2)
            code += 16;
        else if (vertices > 0)
            code += 48;
        begin("");
        point(text.x, text.y);
        m_out += ' ';
        appendReal(m_out, text.FontHeight);
        m_out += ' ';
        appendReal(m_out, text.rotation);
        m_out += ' ';
        m_out += QByteArray::number(code);
        if (vertices > 0 && vertices != 2) {
            const TPointRec& last = text.Leader->Vertices.at(vertices - 1);
            m_out += ' ';
            point(last.x, last.y);
        }
        m_out += " \"";
        m_out += platform::toCp1250(QuotedFieldText(text.Text));
        m_out += "\" ";
        end(m_operat);
    }

    void symbol(const CmSymbolEntity& symbol)
    {
        begin("");
        point(symbol.x, symbol.y);
        m_out += ' ';
        appendReal(m_out, symbol.scale);
        m_out += ' ';
        appendReal(m_out, symbol.rotation);
        m_out += " 0 \"";
        m_out += m_symbol;
        m_out += "\" ";
        end(m_operat);
    }

    int count() const { return m_count; }

private:
    // Points of the records: northing before easting.
    void point(double x, double y)
    {
        appendReal(m_out, y);
        m_out += ' ';
        appendReal(m_out, x);
    }
    void begin(const char* kind)
    {
        // Grown by doubling: QByteArray's own append grows it by little more than it needs,
        // which copies a large block again and again.
        constexpr qsizetype record = 512;
        if (m_out.capacity() - m_out.size() < record)
            m_out.reserve(std::max(2 * m_out.capacity(), m_out.size() + record));
        m_out += m_head;
        m_out += kind;
    }
    void end(const QByteArray& last)
    {
        m_out += last;
        m_out += "\r\n";
        ++m_count;
    }

    QByteArray& m_out;
    const QByteArray m_head, m_tail, m_operat, m_symbol;
    int m_count = 0;
};

// True when the entity suits the rule's type, even if no record came of it; false leaves it for a
// later rule.
bool writeEntity(Records& records, CmEntity& entity, const EwMapaRule& rule)
{
    if (rule.TypeChar == u'L') {
        if (auto* polyline = dynamic_cast<CmPolylineEntity*>(&entity);
            polyline && (entity.Kind() == CmKind::Polyline || entity.Kind() == CmKind::Polyarc)) {
            const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&entity);
            const int n = polyline->Vertices.Count();
            // A closed polyline has one segment more, from the last vertex back to the first
            // through the modulo: four vertices give four segments closed and three open. A single
            // vertex gives none.
            for (int i = 0; i + 1 < n || (polyline->Closed && n > 1 && i < n); ++i) {
                const TPointRec& a = polyline->Vertices.at(i);
                const TPointRec& b = polyline->Vertices.at((i + 1) % n);
                records.segment({a.x, a.y}, {b.x, b.y}, polyarc ? polyarc->BulgeAt(i) : 0.0);
            }
            return true;
        }
        if (const auto* arc = ExactlyAs<CmArcEntity>(&entity)) {
            records.arc(*arc);
            return true;
        }
        if (const auto* circle = ExactlyAs<CmCircleEntity>(&entity)) {
            records.circle(*circle);
            return true;
        }
        return false;
    }
    if (rule.TypeChar == u'T') {
        if (const auto* text = ExactlyAs<CmTextEntity>(&entity)) {
            records.text(*text);
            return true;
        }
        return false;
    }
    if (rule.TypeChar == u'S') {
        if (const auto* symbol = ExactlyAs<CmSymbolEntity>(&entity)) {
            records.symbol(*symbol);
            return true;
        }
    }
    return false;
}

} // namespace

QString EwMapaReal(double value)
{
    QByteArray text;
    appendReal(text, value);
    return QString::fromLatin1(text);
}

int EwMapaTextCode(int justification)
{
    switch (justification) {
    case 0: return 7;
    case 6: return 8;
    case 2: return 9;
    case 24: return 4;
    case 30: return 5;
    case 26: return 6;
    case 8: return 1;
    case 14: return 2;
    case 10: return 3;
    case 25: return 1;
    case 31: return 2;
    case 27: return 3;
    default: return 1;
    }
}

QString EwMapaOperat(int kind, const QString& number)
{
    QString text = number.trimmed();
    if (text.isEmpty())
        return QStringLiteral("_");
    // Blanks separate a record's fields, so one inside the number would split it: kind 7 with 12 3
    // typed gives 7#12_3.
    for (QChar& c : text) {
        if (c.isSpace() || c == u'"')
            c = u'_';
    }
    return QString::number(kind) + u'#' + text;
}

EwMapaOutput WriteEwMapa(CmEntities& model, const std::vector<EwMapaRule>& rules, const QString& operat)
{
    EwMapaOutput output;
    const LayerSymbolIndex index(model);
    const QByteArray operatBytes = platform::toCp1250(operat);
    QStringList blockKeys;
    QHash<QString, QByteArray> blocks; // the records of each block, as the file holds them
    QStringList wrapped;
    for (const EwMapaRule& rule : rules) {
        const QString blockKey = rule.LayerName + (rule.TypeChar == u'L' ? QStringLiteral(" 151") : QStringLiteral(" 249"));
        // QHash has no order of its own, so this list keeps the order in which the blocks are
        // written.
        if (!blockKeys.contains(blockKey))
            blockKeys << blockKey;
        // The Records holds a reference into the hash, good only until another key is inserted, so
        // it lives for one pass.
        Records records(blocks[blockKey], rule, operatBytes);
        const bool bySymbol = rule.TypeChar == u'S' && rule.Key.hasSymbol;
        for (CmEntity* entity : bySymbol ? index.Symbols(rule.Key.layer, rule.Key.symbol) : index.OnLayer(rule.Key.layer)) {
            if (entity->Selected || !EwMapaRuleMatches(*entity, rule.Key))
                continue;
            // A match that cannot be written stays unmarked: a text met by an L rule waits for a T
            // rule on its layer.
            if (writeEntity(records, *entity, rule))
                entity->Selected = true;
        }
        if (records.count() > 0 && (rule.LayerNumber < 0 || rule.LayerNumber > 255) && !wrapped.contains(rule.LayerName))
            wrapped << QStringLiteral("%1 (%2 zapisano jako %3)").arg(rule.LayerName).arg(rule.LayerNumber).arg(rule.LayerNumber & 0xFF);
        output.records += records.count();
    }
    if (!wrapped.isEmpty())
        output.warnings << QStringLiteral("Numer warstwy EwMapa musi mieścić się w zakresie 0..255: ") + wrapped.join(QStringLiteral(", "));

    qsizetype size = 32;
    for (const QByteArray& block : std::as_const(blocks))
        size += block.size() + 64;
    QByteArray& bytes = output.bytes;
    bytes.reserve(size);
    bytes += "mtTypExportu=2\r\n****\r\n";
    bool first = true;
    for (const QString& key : blockKeys) {
        const QByteArray& block = blocks[key];
        // A rule that wrote nothing has still made its block, which would leave a bare header in
        // the file.
        if (block.isEmpty())
            continue;
        if (!first)
            bytes += "**\r\n";
        first = false;
        bytes += platform::toCp1250(key);
        bytes += "\r\n";
        bytes += block;
    }
    if (!first)
        bytes += "**\r\n";
    return output;
}
