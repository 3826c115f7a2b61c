#include "exchange/ewmapa/ewmapawriter.h"

#include "common/arcs.h"
#include "exchange/shared/quotedtext.h"
#include "model/cadmodel.h"
#include "platform/codepage.h"

#include <QHash>

#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Points of the records: northing before easting.
QString point(double x, double y)
{
    return EwMapaReal(y) + u' ' + EwMapaReal(x);
}

QString tail(const QString& operat)
{
    return QStringLiteral(" 0 1 ") + operat;
}

class Records
{
public:
    Records(const EwMapaRule& rule, const QString& operat)
        : m_head(QStringLiteral("1 %1 ").arg(rule.LayerNumber & 0xFF))
        , m_operat(operat)
    {
    }

    void segment(PointXY a, PointXY b, double bulge)
    {
        if (bulge == 0.0) {
            add(QStringLiteral("20 ") + point(a.x, a.y) + u' ' + point(b.x, b.y) + tail(m_operat));
            return;
        }
        if (std::abs(bulge) > 1.0) {
            const PointXY middle = ArcCentreFromBulge(a, b, bulge);
            const double half = std::tan(std::atan(bulge) / 2.0);
            segment(a, middle, half);
            segment(middle, b, half);
            return;
        }
        const double theta = 4.0 * std::atan(std::abs(bulge));
        const double chord = std::hypot(b.x - a.x, b.y - a.y);
        const double r = chord / (2.0 * std::sin(theta / 2.0));
        add(QStringLiteral("21 ") + point(a.x, a.y) + u' ' + point(b.x, b.y) + u' ' +
            EwMapaReal(bulge > 0 ? r : -r) + tail(m_operat));
    }

    void arc(const CmArcEntity& arc)
    {
        double sweep = arc.sweepAngle;
        if (std::abs(sweep) < 1e-12)
            return;
        const int parts = std::abs(sweep) > std::numbers::pi ? 2 : 1;
        sweep /= parts;
        for (int i = 0; i < parts; ++i) {
            const double from = arc.startAngle + i * sweep;
            const double to = from + sweep;
            add(QStringLiteral("21 ") + point(arc.x + arc.radius * std::cos(from), arc.y + arc.radius * std::sin(from)) +
                u' ' + point(arc.x + arc.radius * std::cos(to), arc.y + arc.radius * std::sin(to)) + u' ' +
                EwMapaReal(sweep > 0 ? arc.radius : -arc.radius) + tail(m_operat));
        }
    }

    void circle(const CmCircleEntity& circle)
    {
        add(QStringLiteral("22 ") + point(circle.x, circle.y) + u' ' + EwMapaReal(circle.radius) + tail(m_operat));
    }

    void text(const CmTextEntity& text)
    {
        int code = EwMapaTextCode(text.alignment);
        QString leader;
        const int vertices = text.Leader ? text.Leader->Vertices.Count() : 0;
        if (vertices == 2) {
            code += 16;
        } else if (vertices > 0) {
            code += 48;
            const TPointRec& last = text.Leader->Vertices.at(vertices - 1);
            leader = u' ' + point(last.x, last.y);
        }
        add(point(text.x, text.y) + u' ' + EwMapaReal(text.FontHeight) + u' ' + EwMapaReal(text.rotation) + u' ' +
            QString::number(code) + leader + QStringLiteral(" \"") + QuotedFieldText(text.Text) +
            QStringLiteral("\" ") + m_operat);
    }

    void symbol(const CmSymbolEntity& symbol, const QString& name)
    {
        add(point(symbol.x, symbol.y) + u' ' + EwMapaReal(symbol.scale) + u' ' + EwMapaReal(symbol.rotation) +
            QStringLiteral(" 0 \"") + QChar(0x0163) + QuotedFieldText(name) + QStringLiteral("\" ") + m_operat);
    }

    int count() const { return int(m_lines.size()); }
    const QStringList& lines() const { return m_lines; }

private:
    void add(const QString& record) { m_lines << m_head + record; }

    QString m_head;
    QString m_operat;
    QStringList m_lines;
};

bool writeEntity(Records& records, CmEntity& entity, const EwMapaRule& rule)
{
    if (rule.TypeChar == u'L') {
        if (auto* polyline = dynamic_cast<CmPolylineEntity*>(&entity);
            polyline && (entity.Kind() == CmKind::Polyline || entity.Kind() == CmKind::Polyarc)) {
            const auto* polyarc = ExactlyAs<CmPolyarcEntity>(&entity);
            const int n = polyline->Vertices.Count();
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
            records.symbol(*symbol, rule.SymbolName);
            return true;
        }
    }
    return false;
}

} // namespace

QString EwMapaReal(double value)
{
    if (!std::isfinite(value))
        value = 0.0;
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.14E", value);
    // "%E" gives at least two exponent digits: the file has four.
    QString text = QString::fromLatin1(digits);
    const int e = int(text.indexOf(u'E'));
    const QString mantissa = text.left(e);
    const QChar sign = text.at(e + 1);
    const QString exponent = text.mid(e + 2).rightJustified(4, u'0');
    return (mantissa.startsWith(u'-') ? mantissa : u' ' + mantissa) + u'E' + sign + exponent;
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
    QStringList blockKeys;
    QHash<QString, QStringList> blocks;
    QStringList wrapped;
    for (const EwMapaRule& rule : rules) {
        const QString blockKey = rule.LayerName + (rule.TypeChar == u'L' ? QStringLiteral(" 151") : QStringLiteral(" 249"));
        if (!blockKeys.contains(blockKey))
            blockKeys << blockKey;
        Records records(rule, operat);
        const bool bySymbol = rule.TypeChar == u'S' && rule.Key.hasSymbol;
        for (CmEntity* entity : bySymbol ? index.Symbols(rule.Key.layer, rule.Key.symbol) : index.OnLayer(rule.Key.layer)) {
            if (entity->Selected || !EwMapaRuleMatches(*entity, rule.Key))
                continue;
            if (writeEntity(records, *entity, rule))
                entity->Selected = true;
        }
        if (records.count() > 0) {
            blocks[blockKey] += records.lines();
            if ((rule.LayerNumber < 0 || rule.LayerNumber > 255) && !wrapped.contains(rule.LayerName))
                wrapped << QStringLiteral("%1 (%2 zapisano jako %3)").arg(rule.LayerName).arg(rule.LayerNumber).arg(rule.LayerNumber & 0xFF);
        }
        output.records += records.count();
    }
    if (!wrapped.isEmpty())
        output.warnings << QStringLiteral("Numer warstwy EwMapa musi mieścić się w zakresie 0..255: ") + wrapped.join(QStringLiteral(", "));

    QString text = QStringLiteral("mtTypExportu=2\r\n****\r\n");
    bool first = true;
    for (const QString& key : blockKeys) {
        const auto block = blocks.constFind(key);
        if (block == blocks.constEnd())
            continue;
        if (!first)
            text += QStringLiteral("**\r\n");
        first = false;
        text += key + QStringLiteral("\r\n");
        for (const QString& line : *block)
            text += line + QStringLiteral("\r\n");
    }
    if (!first)
        text += QStringLiteral("**\r\n");
    output.bytes = platform::toCp1250(text);
    return output;
}
