#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/lisp/value.h"
#include "cadhost/lisp/wildcard.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace cadhost {
class Drawing;
}

namespace cadhost::lisp {

// An ssget filter list: (code . value) tests, all of which must hold, with the -4 operators
// "<AND" "AND>" "<OR" "OR>" "<XOR" "XOR>" "<NOT" "NOT>" around groups of tests, relational
// operators ("=", "!=", "<", "<=", ">", ">=", "*", "&", "&=", per coordinate for points)
// before a test, and (-3 ("APP" ...)) for extended data. Texts match as wildcards without
// regard to case. A colour, linetype or lineweight the entity leaves by layer tests as
// 256, "BYLAYER" and -1.
class SelectionFilter
{
public:
    // Nothing, with the reason, when the list is malformed (unbalanced operators, ...).
    static std::optional<SelectionFilter> parse(const Value& list, QString* error);

    bool matches(const GroupList& groups, const std::vector<XData>& xdata) const;
    // The same for a main entity of the drawing, as its entity list would be tested. A filter
    // that tests only groups of the list's head reads only those, so that a walk over every
    // entity of a large drawing makes no list of each.
    bool matches(const Entity& entity, const Drawing& drawing) const;

private:
    struct Node
    {
        enum class Kind { All, Any, OneOf, None, Test, XData } kind = Kind::All;
        int code = 0;
        GroupValue value;
        std::shared_ptr<const WildcardPattern> pattern; // a text value, read once
        QString relation = QStringLiteral("=");
        QStringList applications;
        std::vector<Node> children;
    };

    static void collectCodes(const Node& node, std::vector<int>& codes);
    static bool evaluate(const Node& node, const GroupList& groups,
                         const std::vector<XData>& xdata);
    static bool test(const Node& node, const Group& group);

    Node m_root;
    std::vector<int> m_codes; // the group codes the filter tests
    bool m_headOnly = true;   // all of them head codes (isHeadGroupCode)
    mutable GroupList m_scratch; // the groups of the entity under test
};

} // namespace cadhost::lisp
