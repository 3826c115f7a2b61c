/*
 * Makes the lines for the coordinate table points and the model's entities. WriteTango first moves
 * the text rules into a map of label layers, then writes the header, the points and, rule by rule,
 * the entities. ObjectWriter starts an object with an "A," line, adds "B," and "C," lines and
 * closes it with an empty line. It builds lines in one shared buffer, so a line must be sent
 * before the next is begun. The Selected flag marks what was written and keeps later rules from
 * writing it again.
 */
#include "exchange/tango/tangowriter.h"

#include "common/arcs.h"
#include "common/numbers.h"
#include "definitions/pointlabels.h"
#include "exchange/shared/quotedtext.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"
#include "model/nearesttext.h"
#include "model/pointlist.h"
#include "platform/codepage.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Several alignments share a code (10 and 27 give 9, 14 and 31 give 8), and a value not listed
// gets 7.
int labelCode(int justification)
{
    switch (justification) {
    case 0: return 1;
    case 6: return 2;
    case 2: return 3;
    case 24: return 4;
    case 30: return 5;
    case 26: return 6;
    case 10:
    case 27: return 9;
    case 14:
    case 31: return 8;
    default: return 7;
    }
}

void appendEncoded(std::string& out, const QString& text)
{
    const QByteArray bytes = platform::toCp1250(text);
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

// The objects' lines, each made as the file's bytes in one buffer and handed over whole.
class ObjectWriter
{
public:
    // Both arguments are kept as references and must outlive the writer.
    ObjectWriter(TangoLines& lines, const TangoExportOptions& options)
        : m_lines(lines)
        , m_options(options)
    {
        // These two lines are the same for all objects, so they are encoded once: an operat of
        // "123" gives "C,KRG.n=123". An empty option leaves the string empty, and operatAndMethod
        // then skips it.
        if (!options.operat.isEmpty())
            m_operat = encoded("C,KRG.n=", TangoFieldText(options.operat, TangoField::ToLineEnd));
        if (!options.method.isEmpty())
            m_method = encoded("C,MPD.n=", TangoFieldText(options.method, TangoField::ToLineEnd));
        m_numberKey = options.geoInfo6 ? "C,_number=" : "C,NRI=";
    }

    // Does not close the object, because symbol may still have a label line to add. end and symbol
    // write the empty line themselves.
    void commonTail(const TangoRule& rule)
    {
        const RuleText& text = ruleText(rule);
        for (const std::string& line : text.extraLines)
            m_lines.addEncoded(line);
        operatAndMethod();
    }

    // X and Y must be present, which WriteTango checks; only the height may be missing. X is the
    // northing, so it goes first.
    void tablePoint(const TGeoPnt& p)
    {
        line("A,");
        // Cut before encoding, so the limit counts characters. It matters for "GU" codes, which
        // TangoPointCode can pass on at any length.
        appendEncoded(m_line, TangoFieldText(TangoPointCode(p.Code)).left(10));
        m_line += ",1,,,";
        send();
        bLine(p.X, p.Y);
        // Both branches add two commas, so the number of fields does not depend on the height.
        if (p.H != MissingValue) {
            m_line += ',';
            AppendRoundFloatToStr(m_line, 2, p.H);
            m_line += ',';
        } else {
            m_line += ",,";
        }
        send();
        operatAndMethod();
        pointNumber(p.Number);
        m_lines.addEncoded({});
    }

    // Two half circles, from west through north to east and on through south back to west. The
    // ",,33" tail stands on the points where an arc begins. Centre n=100, e=200 with radius 10
    // gives (100,190), (110,200), (100,210), (90,200), (100,190). The model's y is the northing
    // and its x the easting.
    void circle(const CmCircleEntity& c, const TangoRule& rule)
    {
        head(rule, rule.Closed ? 3 : 2);
        const double n = c.y, e = c.x, r = c.radius;
        bLine(n, e - r, ",,33");
        bLine(n + r, e, ",,1");
        bLine(n, e + r, ",,33");
        bLine(n - r, e, ",,1");
        bLine(n, e - r, ",,1");
        end(rule);
    }

    void arc(const CmArcEntity& a, const TangoRule& rule)
    {
        // An arc has two open ends, so its kind is 2 even under a Closed rule.
        head(rule, 2);
        const auto at = [&](double angle) {
            return PointXY{a.x + a.radius * std::cos(angle), a.y + a.radius * std::sin(angle)};
        };
        const PointXY start = at(a.startAngle), middle = at(a.startAngle + a.sweepAngle / 2),
                      finish = at(a.startAngle + a.sweepAngle);
        // An arc with a negative sweep is written from its finish to its start, so the points run
        // towards growing angles. With centre 0,0, radius 10, start angle 0 and sweep -pi/2 the
        // line begins at x=0, y=-10 and ends at x=10, y=0.
        const PointXY first = a.sweepAngle > 0 ? start : finish, last = a.sweepAngle > 0 ? finish : start;
        bLine(first.y, first.x, ",,33");
        bLine(middle.y, middle.x, ",,1");
        bLine(last.y, last.x, ",,1");
        end(rule);
    }

    void polyline(const CmPolylineEntity& p, const TangoRule& rule)
    {
        const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&p);
        // A copy, so dropping duplicates does not change the model.
        TPointList vertices = p.Vertices;
        std::vector<double> bulges;
        if (polyarc) {
            // Duplicate vertices go with their bulges: the arc starts at the vertex kept.
            TPointList kept;
            for (int i = 0; i < vertices.Count(); ++i) {
                const TPointRec& v = vertices.at(i);
                // Only neighbours with exactly equal coordinates count as duplicates; a vertex met
                // again later in the line stays.
                if (kept.Count() > 0 && v.x == kept.last().x && v.y == kept.last().y) {
                    // The segment to the next point leaves from the dropped vertex, so its bulge
                    // moves to the kept one. For A with 0, A with 0.5, then B, one A remains with
                    // 0.5.
                    if (polyarc->BulgeAt(i) != 0.0)
                        bulges.back() = polyarc->BulgeAt(i);
                    continue;
                }
                kept.Add(v);
                // Added together with the vertex: the loop below uses one index for both lists.
                bulges.push_back(polyarc->BulgeAt(i));
            }
            vertices = kept;
        } else {
            RemoveDuplicatePoints(vertices);
        }
        const int n = vertices.Count();
        // Kind 3 needs both a closed shape and a Closed rule; otherwise the object is written as
        // an open line.
        head(rule, IsClosedEntity(&p) && rule.Closed ? 3 : 2);
        for (int i = 0; i < n; ++i) {
            const TPointRec& v = vertices.at(i);
            // The last vertex has a following segment only in a closed polyline. In an open one
            // its bulge is ignored.
            const bool hasNext = i + 1 < n || (p.Closed && n > 1);
            const double bulge = polyarc && hasNext ? bulges[std::size_t(i)] : 0.0;
            if (bulge == 0.0) {
                bLine(v.y, v.x, ",,1");
                continue;
            }
            // The remainder wraps round: with four vertices, the one after index 3 is index 0.
            const TPointRec& next = vertices.at((i + 1) % n);
            const PointXY middle = ArcCentreFromBulge({v.x, v.y}, {next.x, next.y}, bulge);
            bLine(v.y, v.x, ",,33");
            bLine(middle.y, middle.x, ",,1");
        }
        // A closed polyline returns to its first vertex unless it already ends there, so a square
        // of four vertices gets five "B," lines. This is also the end point of an arc on the
        // closing segment.
        if (p.Closed && n > 1 && (vertices.first().x != vertices.last().x || vertices.first().y != vertices.last().y))
            bLine(vertices.first().y, vertices.first().x, ",,1");
        end(rule);
    }

    // Both tables and label may be null: then there is no point number or height, or no "D," line.
    void symbol(const CmSymbolEntity& s, const TangoRule& rule, const PointTables* tables, CmTextEntity* label)
    {
        // An unrotated symbol leaves the angle field empty, and TangoSymbolAngle is not asked.
        if (s.rotation == 0.0) {
            head(rule, 1);
        } else {
            line("A,");
            m_line += ruleText(rule).layer;
            m_line += ",1,,";
            AppendRoundFloatToStr(m_line, 7, TangoSymbolAngle(s.rotation, rule.LayerName, m_options.k1Configuration));
            m_line += ',';
            send();
        }
        QString pointNumber;
        double px = 0, py = 0, ph = MissingValue;
        const bool found = tables && tables->FindNearestTablePoint(false, pointNumber, s.y, s.x, 0.0, px, py, ph);
        // A table point may have no height. The height field is then empty, but the point's number
        // is still written.
        const bool hasHeight = found && ph != MissingValue;
        bLine(s.y, s.x);
        m_line += ',';
        if (hasHeight)
            AppendRoundFloatToStr(m_line, 2, ph);
        m_line += ",1";
        send();
        if (found) {
            line("C,Numer=");
            appendEncoded(m_line, TangoFieldText(pointNumber, TangoField::ToLineEnd));
            send();
            // The local variable hides the method of the same name, hence this->. The number goes
            // out twice, as "C,Numer=" and under the key of the chosen format.
            this->pointNumber(pointNumber);
        }
        commonTail(rule);
        if (label) {
            // A label that repeats the point's height is written as "D,2.1", other labels as
            // "D,1.3": at height 101.25 the text "101.25" is a height and "105" is not. Without
            // hasHeight the comparison would run against MissingValue.
            const bool isHeight = hasHeight && std::abs(ph - StrToFloatTolerant(label->Text)) < 0.01;
            // Radians become grads, with a quarter turn added: pi/2 gives 100 + 100 = 200.
            const double textAngle = FloatMod(true, label->rotation * 200.0 / std::numbers::pi + 100.0, 400.0);
            line(isHeight ? "D,2.1,\"" : "D,1.3,\"");
            appendEncoded(m_line, QuotedFieldText(label->Text));
            m_line += "\",";
            AppendRoundFloatToStr(m_line, 2, label->y);
            m_line += ',';
            AppendRoundFloatToStr(m_line, 2, label->x);
            m_line += ',';
            AppendRoundFloatToStr(m_line, 2, textAngle);
            m_line += ',';
            m_line += std::to_string(labelCode(label->alignment));
            m_line += ',';
            AppendRoundFloatToStr(m_line, 2, label->FontHeight);
            m_line += ",,,1";
            send();
        }
        m_lines.addEncoded({});
    }

private:
    // What a rule puts in its lines, encoded once.
    struct RuleText
    {
        std::string layer;
        std::vector<std::string> extraLines;
    };

    static std::string encoded(const char* head, const QString& text)
    {
        std::string line = head;
        appendEncoded(line, text);
        return line;
    }

    // The cache is keyed by the rule's address, so rules must neither move nor change while the
    // writer is in use. The returned reference holds the text of the last rule asked for, and
    // asking for another rule overwrites it.
    const RuleText& ruleText(const TangoRule& rule)
    {
        if (m_textOf != &rule) {
            m_textOf = &rule;
            m_ruleText = {};
            appendEncoded(m_ruleText.layer, TangoFieldText(rule.LayerName));
            // Splitting an empty string gives one empty string, which would put an empty line
            // inside the object.
            if (!rule.ExtraLines.isEmpty()) {
                for (const QString& line : rule.ExtraLines.split(QStringLiteral("\r\n")))
                    m_ruleText.extraLines.push_back(encoded("", line));
            }
        }
        return m_ruleText;
    }

    void line(const char* head)
    {
        m_line.assign(head);
    }
    void send() { m_lines.addEncoded(m_line); }

    // "B,," + northing + "," + easting, and what follows them.
    void bLine(double n, double e)
    {
        line("B,,");
        AppendRoundFloatToStr(m_line, 2, n);
        m_line += ',';
        AppendRoundFloatToStr(m_line, 2, e);
    }
    void bLine(double n, double e, const char* end)
    {
        bLine(n, e);
        m_line += end;
        send();
    }

    void head(const TangoRule& rule, int kind)
    {
        line("A,");
        m_line += ruleText(rule).layer;
        m_line += ',';
        // Makes a single digit, so kind must be 0 to 9; the callers pass 1, 2 or 3.
        m_line += char('0' + kind);
        m_line += ",,,";
        send();
    }

    void operatAndMethod()
    {
        if (!m_operat.empty())
            m_lines.addEncoded(m_operat);
        if (!m_method.empty())
            m_lines.addEncoded(m_method);
    }

    void pointNumber(const QString& number)
    {
        line(m_numberKey);
        appendEncoded(m_line, TangoFieldText(number, TangoField::ToLineEnd));
        send();
    }

    void end(const TangoRule& rule)
    {
        commonTail(rule);
        m_lines.addEncoded({});
    }

    TangoLines& m_lines;
    const TangoExportOptions& m_options;
    std::string m_operat, m_method; // the "C,KRG.n=" and "C,MPD.n=" lines, or empty
    const char* m_numberKey = "";
    std::string m_line; // the line being made
    const TangoRule* m_textOf = nullptr;
    RuleText m_ruleText;
};

} // namespace

// The size is tested before at(2), so short codes do not read past their end. "GULABC" becomes
// "GUPAPZ" and "GUSABC" becomes "GUPAPI". An empty code ends up as "GSPINN".
QString TangoPointCode(const QString& code)
{
    if (code.startsWith(QStringLiteral("GU"))) {
        if (code.size() == 6 && code.at(2) == u'L')
            return QStringLiteral("GUP") + code.at(3) + QStringLiteral("PZ");
        if (code.size() == 6 && code.at(2) == u'S')
            return QStringLiteral("GUP") + code.at(3) + QStringLiteral("PI");
        return code;
    }
    if (code.size() == 6 && code.startsWith(QStringLiteral("GE")))
        return code.at(2) == u'L' || code.at(2) == u'S' ? QStringLiteral("GEPINN") : code;
    return QStringLiteral("GSPINN");
}

// A rotation of pi/2 gives 200 grads on most layers, but 100 on "GUPELN" when the configuration is
// not a K-1 one.
double TangoSymbolAngle(double rotation, const QString& layerName, bool k1Configuration)
{
    static const QSet<QString> reversed = {QStringLiteral("GUPELN"), QStringLiteral("GUPELS"), QStringLiteral("GUPELW"),
                                           QStringLiteral("GUPELQ"), QStringLiteral("GUPTST"), QStringLiteral("GUPTLT")};
    const double offset = reversed.contains(layerName) && !k1Configuration ? 0.0 : 100.0;
    return FloatMod(true, rotation * 200.0 / std::numbers::pi + offset, 400.0);
}

TangoLines WriteTango(CmEntities& model, std::vector<TangoRule> rules, const TangoExportOptions& options,
                      const TGeoPntList& points, const PointTables* tables,
                      const std::function<void(int percent)>& progress)
{
    // Text rules only tell which layer labels the symbols of a TANGO layer (the first pair).
    QHash<QString, QString> labelLayers; // TANGO layer -> upper-cased label layer
    // erase returns the rule after the erased one, so the iterator is advanced only when a rule is
    // kept.
    for (auto it = rules.begin(); it != rules.end();) {
        if (!it->IsText) {
            ++it;
            continue;
        }
        if (!it->LayerName.isEmpty() && !labelLayers.contains(it->LayerName))
            labelLayers.insert(it->LayerName, it->Key.layer);
        it = rules.erase(it);
    }

    TangoLines lines;
    AddTangoHeader(lines, QStringLiteral("500"), options.coordinateSystem);
    // From here on the rules vector is no longer changed, which the writer's cache by address
    // relies on.
    ObjectWriter writer(lines, options);
    for (const TGeoPnt& p : points) {
        // A point lacking either coordinate cannot fill a "B," line and is left out.
        if (p.X != MissingValue && p.Y != MissingValue)
            writer.tablePoint(p);
    }

    const LayerSymbolIndex index(model);
    const NearestTextFinder labels(model);
    int lastPercent = -1;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const TangoRule& rule = rules[r];
        // The index only narrows the search; TangoRuleMatches below still decides for each
        // candidate.
        const auto& candidates =
            rule.Key.hasSymbol ? index.Symbols(rule.Key.layer, rule.Key.symbol) : index.OnLayer(rule.Key.layer);
        const auto label = labelLayers.constFind(rule.LayerName);
        for (CmEntity* entity : candidates) {
            // Leaves out what an earlier rule has written, and also whatever was Selected before
            // the call.
            if (entity->Selected || !TangoRuleMatches(*entity, rule.Key))
                continue;
            bool written = true;
            if (const auto* symbol = ExactlyAs<CmSymbolEntity>(entity)) {
                CmTextEntity* text = nullptr;
                if (label != labelLayers.constEnd()) {
                    // The nearest text labels every symbol near it, used before or not.
                    text = labels.Find(*label, symbol->x, symbol->y, 0.0);
                    if (text)
                        text->Selected = true;
                }
                writer.symbol(*symbol, rule, tables, text);
            } else if (const auto* arc = ExactlyAs<CmArcEntity>(entity)) {
                writer.arc(*arc, rule);
            } else if (const auto* circle = ExactlyAs<CmCircleEntity>(entity)) {
                writer.circle(*circle, rule);
            } else if (entity->Kind() == CmKind::Polyline || entity->Kind() == CmKind::Polyarc) {
                writer.polyline(static_cast<const CmPolylineEntity&>(*entity), rule);
            } else {
                // Other kinds of entity are not written and stay unmarked.
                written = false;
            }
            if (written)
                entity->Selected = true;
        }
        // Counts the rule just finished, so three rules report 33, 66 and 100. With many rules
        // progress is called only when the whole percentage changes, and without rules it is not
        // called at all.
        const int percent = int(100 * (r + 1) / rules.size());
        if (progress && percent != lastPercent)
            progress(percent);
        lastPercent = percent;
    }
    return lines;
}
