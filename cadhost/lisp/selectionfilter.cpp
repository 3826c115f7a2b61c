/*
 * Turns an ssget filter list into a tree of conditions and tests entities against it. parse keeps
 * a stack of open groups: an opening operator pushes a node, a closing one moves the finished node
 * into its parent, and what remains at the bottom is the root, whose children must all hold. It
 * also records which group codes the tree tests, from which matches chooses between reading a few
 * head groups and building the entity's whole list. Both forms of matches add the by-layer
 * defaults before evaluate walks the tree and test compares single groups.
 */
#include "cadhost/lisp/selectionfilter.h"

#include "cadhost/dxf/entitycodes.h"
#include "cadhost/lisp/entitylists.h"
#include "cadhost/lisp/wildcard.h"

#include <algorithm>

namespace cadhost::lisp {

namespace {

// The order of the arguments matters: a is the entity's number and b the filter's. Equality is
// exact, without tolerance, and an operator not listed here gives false.
bool compareNumbers(double a, double b, const QString& op)
{
    if (op == QLatin1String("=")) {
        return a == b;
    }
    if (op == QLatin1String("!=") || op == QLatin1String("/=") || op == QLatin1String("<>")) {
        return a != b;
    }
    if (op == QLatin1String("<")) {
        return a < b;
    }
    if (op == QLatin1String("<=")) {
        return a <= b;
    }
    if (op == QLatin1String(">")) {
        return a > b;
    }
    if (op == QLatin1String(">=")) {
        return a >= b;
    }
    if (op == QLatin1String("*")) {
        return true;
    }
    // Bit tests drop any fraction. With 5 in the entity and 6 in the filter, "&" holds, since the
    // common bits are 4, but "&=" does not, since 4 is not 6.
    const qint64 x = static_cast<qint64>(a);
    const qint64 y = static_cast<qint64>(b);
    if (op == QLatin1String("&")) {
        return (x & y) != 0;
    }
    if (op == QLatin1String("&=")) {
        return (x & y) == y;
    }
    return false;
}

// One relation for the whole value, or three separated by commas for x, y and z: "=,=,*" passes,
// "=,=" does not.
bool isRelation(const QString& op)
{
    static const QStringList known{"=", "!=", "/=", "<>", "<", "<=", ">", ">=", "*", "&", "&="};
    const QStringList parts = op.split(QLatin1Char(','));
    for (const QString& p : parts) {
        if (!known.contains(p.trimmed())) {
            return false;
        }
    }
    return parts.size() == 1 || parts.size() == 3;
}

// The entity's groups with the by-layer values it leaves out.
void addByLayerDefaults(GroupList& groups)
{
    // A test whose code has no group is false whatever its relation. Without these defaults even
    // "!=" with 1 on group 62 would fail for an entity that leaves its colour by layer.
    const bool color = findGroup(groups, 62), linetype = findGroup(groups, 6),
               lineweight = findGroup(groups, 370);
    if (!color) {
        groups.push_back({62, GroupValue(qint64(256))});
    }
    if (!linetype) {
        groups.push_back({6, GroupValue(QStringLiteral("BYLAYER"))});
    }
    if (!lineweight) {
        groups.push_back({370, GroupValue(qint64(-1))});
    }
}

} // namespace

// Reads the list once from left to right. A relation is kept until the next test uses it, groups
// nest through the stack, and the first malformed item ends the parse with its reason.
std::optional<SelectionFilter> SelectionFilter::parse(const Value& list, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<SelectionFilter> {
        // error may be null when the caller wants no reason.
        if (error) {
            *error = why;
        }
        return std::nullopt;
    };
    SelectionFilter filter;
    // The bottom node is the root, an All group, so stack holds one node more than closers
    // throughout the loop.
    std::vector<Node> stack{Node{}};
    std::vector<QString> closers;
    QString relation = QStringLiteral("=");
    for (const Value& item : ListRange(list)) {
        if (!item.isCons() || item.car().type() != Value::Type::Integer) {
            return fail(QStringLiteral("błędna lista filtra ssget"));
        }
        const int code = static_cast<int>(item.car().integerValue());
        if (code == -4) {
            if (!item.cdr().isString()) {
                return fail(QStringLiteral("błędny operator filtra ssget"));
            }
            const QString op = item.cdr().stringValue().trimmed().toUpper();
            // The size condition leaves the relations "<", "<=" and "<>" to isRelation below.
            if (op.startsWith(QLatin1Char('<')) && op.size() > 2) {
                Node group;
                const QString word = op.mid(1);
                if (word == QLatin1String("AND")) {
                    group.kind = Node::Kind::All;
                } else if (word == QLatin1String("OR")) {
                    group.kind = Node::Kind::Any;
                } else if (word == QLatin1String("XOR")) {
                    group.kind = Node::Kind::OneOf;
                } else if (word == QLatin1String("NOT")) {
                    group.kind = Node::Kind::None;
                } else {
                    return fail(QStringLiteral("nieznany operator filtra ssget: %1").arg(op));
                }
                // The size includes the root, so 200 groups can be open at once. evaluate and
                // collectCodes recurse through the tree, and this bounds their depth.
                if (stack.size() > 200) {
                    return fail(QStringLiteral("zbyt głęboko zagnieżdżone operatory filtra ssget"));
                }
                stack.push_back(group);
                // For "<AND" this stores "AND>", the one closing operator accepted while this
                // group is the innermost.
                closers.push_back(word + QLatin1Char('>'));
            } else if (op.endsWith(QLatin1Char('>')) && op.size() > 2) {
                if (closers.empty() || closers.back() != op) {
                    return fail(
                        QStringLiteral("niezrównoważony operator filtra ssget: %1").arg(op));
                }
                // A matching closer shows that a group is open above the root, so a parent remains
                // after the pop.
                Node group = std::move(stack.back());
                stack.pop_back();
                closers.pop_back();
                const size_t n = group.children.size();
                // evaluate indexes children[0] and children[1] without a check, so XOR must have
                // exactly two conditions and NOT exactly one. An empty group of any kind is
                // refused too.
                if ((group.kind == Node::Kind::OneOf && n != 2) ||
                    (group.kind == Node::Kind::None && n != 1) || n == 0) {
                    return fail(QStringLiteral("błędna liczba warunków w %1").arg(op));
                }
                stack.back().children.push_back(std::move(group));
            } else if (isRelation(op)) {
                relation = op;
            } else {
                return fail(QStringLiteral("nieznany operator filtra ssget: %1").arg(op));
            }
            continue;
        }
        Node test;
        if (code == -3) {
            test.kind = Node::Kind::XData;
            for (const Value& app : ListRange(item.cdr())) {
                if (!app.isCons() || !app.car().isString()) {
                    return fail(QStringLiteral("błędna lista filtra ssget"));
                }
                test.applications << app.car().stringValue();
            }
        } else {
            test.kind = Node::Kind::Test;
            test.code = code;
            const std::optional<GroupValue> v = groupValueOf(code, item.cdr());
            if (!v) {
                return fail(QStringLiteral("błędna wartość w filtrze ssget: %1").arg(code));
            }
            test.value = *v;
            // The pattern is built once here and not for each entity; copies of the filter share
            // it.
            if (const auto* text = std::get_if<QString>(&test.value))
                test.pattern = std::make_shared<const WildcardPattern>(*text, Qt::CaseInsensitive);
            test.relation = relation;
        }
        // A relation serves one test only; the next starts from "=" again.
        relation = QStringLiteral("=");
        stack.back().children.push_back(std::move(test));
    }
    // More than the root left on the stack means that a group was never closed.
    if (stack.size() != 1) {
        return fail(QStringLiteral("niezamknięty operator filtra ssget"));
    }
    filter.m_root = std::move(stack.front());
    collectCodes(filter.m_root, filter.m_codes);
    // Also true when there are no codes, as in a filter of nothing but -3 tests: extended data is
    // taken from the entity itself and needs no group list.
    filter.m_headOnly = std::all_of(filter.m_codes.begin(), filter.m_codes.end(), isHeadGroupCode);
    return filter;
}

// Lists each code once, however often it is tested; -3 tests add none.
void SelectionFilter::collectCodes(const Node& node, std::vector<int>& codes)
{
    if (node.kind == Node::Kind::Test &&
        std::find(codes.begin(), codes.end(), node.code) == codes.end()) {
        codes.push_back(node.code);
    }
    for (const Node& c : node.children) {
        collectCodes(c, codes);
    }
}

bool SelectionFilter::matches(const GroupList& groups, const std::vector<XData>& xdata) const
{
    // Copied because the defaults are appended and the caller's list must stay as it is.
    GroupList all = groups;
    addByLayerDefaults(all);
    return evaluate(m_root, all, xdata);
}

// Although const, each call overwrites m_scratch, so one filter object must not test two entities
// at the same time.
bool SelectionFilter::matches(const Entity& entity, const Drawing& drawing) const
{
    if (m_headOnly) {
        entityHeadGroups(entity, m_codes, m_scratch);
    } else {
        m_scratch = entityToGroups(entity, &drawing);
    }
    // The short list may lack a colour the entity does have, because no test asks for it; the
    // default then added is read by no test either.
    addByLayerDefaults(m_scratch);
    return evaluate(m_root, m_scratch, entity.xdata);
}

bool SelectionFilter::evaluate(const Node& node, const GroupList& groups,
                               const std::vector<XData>& xdata)
{
    switch (node.kind) {
    case Node::Kind::Test:
        // A code may occur in several groups; one that passes is enough.
        for (const Group& g : groups) {
            if (g.code == node.code && test(node, g)) {
                return true;
            }
        }
        return false;
    case Node::Kind::XData:
        // Every name in the filter must match at least one application of the entity. The filter's
        // name is the pattern, the entity's the text.
        for (const QString& app : node.applications) {
            bool found = false;
            for (const XData& x : xdata) {
                found = found || wildcardMatch(x.application, app, Qt::CaseInsensitive);
            }
            if (!found) {
                return false;
            }
        }
        return true;
    case Node::Kind::All:
        for (const Node& c : node.children) {
            if (!evaluate(c, groups, xdata)) {
                return false;
            }
        }
        return true;
    case Node::Kind::Any:
        for (const Node& c : node.children) {
            if (evaluate(c, groups, xdata)) {
                return true;
            }
        }
        return false;
    case Node::Kind::OneOf:
        // Differing results mean that exactly one of the two holds.
        return evaluate(node.children[0], groups, xdata) !=
               evaluate(node.children[1], groups, xdata);
    case Node::Kind::None: return !evaluate(node.children[0], groups, xdata);
    }
    return false;
}

// Compares one group with a test of the same code. The type of the filter's value decides how:
// text by pattern, a point by coordinate, the rest as numbers.
bool SelectionFilter::test(const Node& node, const Group& group)
{
    if (node.pattern) {
        const bool hit = node.pattern->matches(groupText(group.value));
        // With "*" the group only has to be present; its text does not matter.
        if (node.relation == QLatin1String("*")) {
            return true;
        }
        return node.relation == QLatin1String("=") ? hit : !hit;
    }
    if (const auto* p = std::get_if<Point3>(&node.value)) {
        const auto* q = std::get_if<Point3>(&group.value);
        if (!q) {
            return false;
        }
        // A single relation is repeated for y and z, so "<" asks that all three coordinates be
        // smaller. isRelation admits only one or three parts, so ops ends up with three.
        QStringList ops = node.relation.split(QLatin1Char(','));
        while (ops.size() < 3) {
            ops << ops.front();
        }
        return compareNumbers(q->x, p->x, ops[0].trimmed()) &&
               compareNumbers(q->y, p->y, ops[1].trimmed()) &&
               compareNumbers(q->z, p->z, ops[2].trimmed());
    }
    // A number test does not hold for a text or a point, whatever its relation.
    if (std::holds_alternative<QString>(group.value) ||
        std::holds_alternative<Point3>(group.value)) {
        return false;
    }
    // The entity's number goes first: with ">=" and 5 in the filter, a group of 7 passes because 7
    // >= 5.
    return compareNumbers(groupReal(group.value), groupReal(node.value), node.relation);
}

} // namespace cadhost::lisp
