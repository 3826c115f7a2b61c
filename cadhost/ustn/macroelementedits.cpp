#include "cadhost/ustn/macroelement.h"

#include "cadhost/drawing/entitygeometry.h"

namespace cadhost::ustn {

// A text element takes any string but an empty one; other elements (a text node included)
// have no string of their own to set.
bool MacroElement::setString(const QString& text)
{
    TextData* t = mutableElement().textData();
    if (!t || text.isEmpty()) {
        return false;
    }
    t->text = text;
    return true;
}

bool MacroElement::move(Point3 offset)
{
    transformEntity(mutableElement(), Transform::translation(offset));
    return true;
}

} // namespace cadhost::ustn
