/*
 * Turns the drawing's layers, linetypes, text styles, blocks and registered applications into
 * DXF-style group lists, and lists their names. Both functions compare the table name in upper
 * case and branch on it, so a table added to one needs a branch in the other as well. They only
 * read the drawing and keep no state between calls; layouts are left out of the block table in
 * both.
 */
#include "cadhost/dxf/tablecodes.h"

#include "cadhost/drawing/drawing.h"

#include <numbers>

namespace cadhost {

GroupList tableRecordToGroups(const Drawing& d, const QString& table, const QString& name)
{
    const QString t = table.toUpper();
    GroupList g;
    if (t == QLatin1String("LAYER")) {
        if (const Layer* l = d.layers().find(name)) {
            g = {{0, QStringLiteral("LAYER")},
                 {2, l->name},
                 {70, qint64((l->frozen ? 1 : 0) | (l->locked ? 4 : 0))},
                 {62, qint64(l->on ? l->color : -l->color)},
                 {6, l->linetype},
                 {370, qint64(l->lineweight)}};
        }
    } else if (t == QLatin1String("LTYPE")) {
        if (const Linetype* lt = d.linetypes().find(name)) {
            g = {{0, QStringLiteral("LTYPE")}, {2, lt->name},    {70, qint64(0)},
                 {3, lt->description},         {72, qint64(65)}, {73, qint64(lt->pattern.size())},
                 {40, lt->patternLength()}};
            // One 49 group per pattern element, in pattern order, so their number agrees with
            // group 73 above.
            for (double dash : lt->pattern) {
                g.push_back({49, dash});
            }
        }
    } else if (t == QLatin1String("STYLE")) {
        if (const TextStyle* s = d.textStyles().find(name)) {
            g = {{0, QStringLiteral("STYLE")},
                 {2, s->name},
                 {70, qint64(0)},
                 {40, s->height},
                 {41, s->widthFactor},
                 {50, s->oblique * 180.0 / std::numbers::pi},
                 {71, qint64(s->generation)},
                 {42, s->lastHeight},
                 {3, s->font},
                 {4, s->bigFont}};
        }
    } else if (t == QLatin1String("BLOCK")) {
        const Block* b = d.block(name);
        if (b && !b->isLayout()) {
            g = {{0, QStringLiteral("BLOCK")}, {2, b->name}, {70, qint64(b->flags)}, {10, b->base}};
            // An empty block has no first entity to name, so group -2 is left out.
            if (b->count() > 0) {
                g.push_back({-2, handleText(b->at(0).handle)}); // the first entity
            }
            if (b->isXref()) {
                g.push_back({1, b->xrefPath});
            }
        }
    } else if (t == QLatin1String("APPID")) {
        if (const RegisteredApplication* a = d.applications().find(name)) {
            g = {{0, QStringLiteral("APPID")}, {2, a->name}, {70, qint64(0)}};
        }
    }
    return g;
}

QStringList tableRecordNames(const Drawing& d, const QString& table)
{
    const QString t = table.toUpper();
    QStringList names;
    auto all = [&](const auto& records) {
        for (const auto& r : records) {
            names << r.name;
        }
    };
    if (t == QLatin1String("LAYER")) {
        all(d.layers());
    } else if (t == QLatin1String("LTYPE")) {
        all(d.linetypes());
    } else if (t == QLatin1String("STYLE")) {
        all(d.textStyles());
    } else if (t == QLatin1String("APPID")) {
        all(d.applications());
    } else if (t == QLatin1String("BLOCK")) {
        for (int i = 0; i < d.blockCount(); ++i) {
            if (!d.blockAt(i).isLayout()) {
                names << d.blockAt(i).name;
            }
        }
    }
    return names;
}

} // namespace cadhost
