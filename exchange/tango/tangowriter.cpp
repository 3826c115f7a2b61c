#include "exchange/tango/tangowriter.h"

#include "common/arcs.h"
#include "common/numbers.h"
#include "definitions/pointlabels.h"
#include "exchange/shared/quotedtext.h"
#include "model/cadmodel.h"
#include "model/entityshapes.h"
#include "model/nearesttext.h"
#include "model/pointlist.h"

#include <QHash>
#include <QSet>

#include <cmath>
#include <numbers>

namespace {

QString number(double value)
{
    return RoundFloatToStr(2, value);
}

// "B,," + northing + "," + easting and what follows them.
QString bLine(double n, double e, const QString& end)
{
    return QStringLiteral("B,,") + number(n) + u',' + number(e) + end;
}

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

class ObjectWriter
{
public:
    ObjectWriter(TangoLines& lines, const TangoExportOptions& options)
        : m_lines(lines)
        , m_options(options)
    {
    }

    void commonTail(const TangoRule& rule)
    {
        if (!rule.ExtraLines.isEmpty()) {
            for (const QString& line : rule.ExtraLines.split(QStringLiteral("\r\n")))
                m_lines.add(line);
        }
        if (!m_options.operat.isEmpty())
            m_lines.add(QStringLiteral("C,KRG.n=") + TangoFieldText(m_options.operat, TangoField::ToLineEnd));
        if (!m_options.method.isEmpty())
            m_lines.add(QStringLiteral("C,MPD.n=") + TangoFieldText(m_options.method, TangoField::ToLineEnd));
    }

    QString numberKey() const { return m_options.geoInfo6 ? QStringLiteral("C,_number=") : QStringLiteral("C,NRI="); }

    void tablePoint(const TGeoPnt& p)
    {
        m_lines.add(QStringLiteral("A,") + TangoFieldText(TangoPointCode(p.Code)).left(10) + QStringLiteral(",1,,,"));
        m_lines.add(bLine(p.X, p.Y, p.H != MissingValue ? u',' + number(p.H) + u',' : QStringLiteral(",,")));
        if (!m_options.operat.isEmpty())
            m_lines.add(QStringLiteral("C,KRG.n=") + TangoFieldText(m_options.operat, TangoField::ToLineEnd));
        if (!m_options.method.isEmpty())
            m_lines.add(QStringLiteral("C,MPD.n=") + TangoFieldText(m_options.method, TangoField::ToLineEnd));
        m_lines.add(numberKey() + TangoFieldText(p.Number, TangoField::ToLineEnd));
        m_lines.add(QString());
    }

    void head(const TangoRule& rule, int kind)
    {
        m_lines.add(QStringLiteral("A,") + TangoFieldText(rule.LayerName) + QStringLiteral(",%1,,,").arg(kind));
    }

    void circle(const CmCircleEntity& c, const TangoRule& rule)
    {
        head(rule, rule.Closed ? 3 : 2);
        const double n = c.y, e = c.x, r = c.radius;
        m_lines.add(bLine(n, e - r, QStringLiteral(",,33")));
        m_lines.add(bLine(n + r, e, QStringLiteral(",,1")));
        m_lines.add(bLine(n, e + r, QStringLiteral(",,33")));
        m_lines.add(bLine(n - r, e, QStringLiteral(",,1")));
        m_lines.add(bLine(n, e - r, QStringLiteral(",,1")));
        end(rule);
    }

    void arc(const CmArcEntity& a, const TangoRule& rule)
    {
        head(rule, 2);
        const auto at = [&](double angle) {
            return PointXY{a.x + a.radius * std::cos(angle), a.y + a.radius * std::sin(angle)};
        };
        const PointXY start = at(a.startAngle), middle = at(a.startAngle + a.sweepAngle / 2),
                      finish = at(a.startAngle + a.sweepAngle);
        const PointXY first = a.sweepAngle > 0 ? start : finish, last = a.sweepAngle > 0 ? finish : start;
        m_lines.add(bLine(first.y, first.x, QStringLiteral(",,33")));
        m_lines.add(bLine(middle.y, middle.x, QStringLiteral(",,1")));
        m_lines.add(bLine(last.y, last.x, QStringLiteral(",,1")));
        end(rule);
    }

    void polyline(const CmPolylineEntity& p, const TangoRule& rule)
    {
        const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&p);
        TPointList vertices = p.Vertices;
        std::vector<double> bulges;
        if (polyarc) {
            // Duplicate vertices go with their bulges: the arc starts at the vertex kept.
            TPointList kept;
            for (int i = 0; i < vertices.Count(); ++i) {
                const TPointRec& v = vertices.at(i);
                if (kept.Count() > 0 && v.x == kept.last().x && v.y == kept.last().y) {
                    if (polyarc->BulgeAt(i) != 0.0)
                        bulges.back() = polyarc->BulgeAt(i);
                    continue;
                }
                kept.Add(v);
                bulges.push_back(polyarc->BulgeAt(i));
            }
            vertices = kept;
        } else {
            RemoveDuplicatePoints(vertices);
        }
        const int n = vertices.Count();
        head(rule, IsClosedEntity(&p) && rule.Closed ? 3 : 2);
        for (int i = 0; i < n; ++i) {
            const TPointRec& v = vertices.at(i);
            const bool hasNext = i + 1 < n || (p.Closed && n > 1);
            const double bulge = polyarc && hasNext ? bulges[std::size_t(i)] : 0.0;
            if (bulge == 0.0) {
                m_lines.add(bLine(v.y, v.x, QStringLiteral(",,1")));
                continue;
            }
            const TPointRec& next = vertices.at((i + 1) % n);
            const PointXY middle = ArcCentreFromBulge({v.x, v.y}, {next.x, next.y}, bulge);
            m_lines.add(bLine(v.y, v.x, QStringLiteral(",,33")));
            m_lines.add(bLine(middle.y, middle.x, QStringLiteral(",,1")));
        }
        if (p.Closed && n > 1 && (vertices.first().x != vertices.last().x || vertices.first().y != vertices.last().y))
            m_lines.add(bLine(vertices.first().y, vertices.first().x, QStringLiteral(",,1")));
        end(rule);
    }

    void symbol(const CmSymbolEntity& s, const TangoRule& rule, const PointTables* tables, CmTextEntity* label)
    {
        const double angle = TangoSymbolAngle(s.rotation, rule.LayerName, m_options.k1Configuration);
        if (s.rotation == 0.0)
            head(rule, 1);
        else
            m_lines.add(QStringLiteral("A,") + TangoFieldText(rule.LayerName) + QStringLiteral(",1,,") +
                        RoundFloatToStr(7, angle) + u',');
        QString pointNumber;
        double px = 0, py = 0, ph = MissingValue;
        const bool found = tables && tables->FindNearestTablePoint(false, pointNumber, s.y, s.x, 0.0, px, py, ph);
        const bool hasHeight = found && ph != MissingValue;
        m_lines.add(bLine(s.y, s.x, u',' + (hasHeight ? number(ph) : QString()) + QStringLiteral(",1")));
        if (found) {
            m_lines.add(QStringLiteral("C,Numer=") + TangoFieldText(pointNumber, TangoField::ToLineEnd));
            m_lines.add(numberKey() + TangoFieldText(pointNumber, TangoField::ToLineEnd));
        }
        commonTail(rule);
        if (label) {
            const bool isHeight = hasHeight && std::abs(ph - StrToFloatTolerant(label->Text)) < 0.01;
            const double textAngle = FloatMod(true, label->rotation * 200.0 / std::numbers::pi + 100.0, 400.0);
            m_lines.add(QStringLiteral("D,") + (isHeight ? QStringLiteral("2.1") : QStringLiteral("1.3")) +
                        QStringLiteral(",\"") + QuotedFieldText(label->Text) + QStringLiteral("\",") + number(label->y) +
                        u',' + number(label->x) + u',' + number(textAngle) + u',' +
                        QString::number(labelCode(label->alignment)) + u',' + number(label->FontHeight) +
                        QStringLiteral(",,,1"));
        }
        m_lines.add(QString());
    }

private:
    void end(const TangoRule& rule)
    {
        commonTail(rule);
        m_lines.add(QString());
    }

    TangoLines& m_lines;
    const TangoExportOptions& m_options;
};

} // namespace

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
    ObjectWriter writer(lines, options);
    for (const TGeoPnt& p : points) {
        if (p.X != MissingValue && p.Y != MissingValue)
            writer.tablePoint(p);
    }

    const LayerSymbolIndex index(model);
    const NearestTextFinder labels(model);
    int lastPercent = -1;
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const TangoRule& rule = rules[r];
        const auto& candidates =
            rule.Key.hasSymbol ? index.Symbols(rule.Key.layer, rule.Key.symbol) : index.OnLayer(rule.Key.layer);
        const auto label = labelLayers.constFind(rule.LayerName);
        for (CmEntity* entity : candidates) {
            if (entity->Selected || !TangoRuleMatches(*entity, rule.Key))
                continue;
            bool written = true;
            if (const auto* symbol = ExactlyAs<CmSymbolEntity>(entity)) {
                CmTextEntity* text = nullptr;
                if (label != labelLayers.constEnd()) {
                    text = labels.Find(*label, symbol->x, symbol->y, 0.0, true);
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
                written = false;
            }
            if (written)
                entity->Selected = true;
        }
        const int percent = int(100 * (r + 1) / rules.size());
        if (progress && percent != lastPercent)
            progress(percent);
        lastPercent = percent;
    }
    return lines;
}
