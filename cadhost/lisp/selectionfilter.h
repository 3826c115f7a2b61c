#pragma once

#include "cadhost/drawing/entity.h"
#include "cadhost/drawing/groupvalue.h"
#include "cadhost/lisp/value.h"
#include "cadhost/lisp/wildcard.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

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

    static bool evaluate(const Node& node, const GroupList& groups,
                         const std::vector<XData>& xdata);
    static bool test(const Node& node, const Group& group);

    Node m_root;
};

} // namespace cadhost::lisp
