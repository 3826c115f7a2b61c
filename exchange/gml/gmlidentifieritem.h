#pragma once

#include "exchange/shared/gmlrule.h"

#include <QString>
#include <QStringList>

#include <vector>

// The gml:identifier item, which the last pass of a read deletes from every feature, is left
// out as the feature is read wherever that gives the same string: a file of a million features
// then never holds their identifiers (about a third of each attribute string).
//
// It is left out only when nothing in between can see it: no rule's fixed attributes name the
// identifier or its codeSpace, no rule's prefix taken off the items touches it, it is the only
// identifier of the feature, in its plain form, and not the last item (whose separator the
// deletion leaves behind).
class GmlIdentifierItem
{
public:
    explicit GmlIdentifierItem(const std::vector<GmlRule>& rules);

    // Whether the item that runs from start to end in a feature's items may be left out now.
    bool CanLeaveOut(QStringView items, qsizetype start, qsizetype end) const;

private:
    bool m_rulesAllow = true;
    QStringList m_prefixes; // the rules' "NsId:", taken off the items of the features they take
};
