#pragma once

#include "model/packedtext.h"

#include <QString>

class CmTextEntity;

// A symbol's attribute string can name the element of the attribute text that shows one of its
// values: the attribute text's own string holds the key under "AL" (and the tag under "AT"), and
// the symbol's value of that key becomes $texthandle[<handle>,"<value>"].

// The value is shown by the text: both read as the same number greater than 0 ("12,50" and
// "12.5"), or else they are the same text exactly.
bool AttributeValueMatches(const QString& value, const QString& text);

// Links the symbol's value that the attribute text shows to the text's handle. False, and the
// string unchanged, when the attribute names no key, the symbol lacks it or the text does not
// show its value.
bool LinkAttributeText(PackedText& symbolXData, const CmTextEntity& attribute,
                       const QString& textHandle);

// The tag of a block attribute's text: "AT" of its string, or the string itself when it is a
// bare tag (no item), as an attribute read from a drawing holds it.
QString AttributeTag(const CmTextEntity& attribute);

// The link of a symbol's attribute to a text element: "$texthandle[" handle "," text "]". The
// text is the link's copy for when the element cannot be read; it stands in double quotes where
// it holds a comma, and is made an AttributeTextCopy.
QString TextHandleLink(const QString& handle, const QString& text);
// A text as one value of an attribute string: its double quotes become apostrophes, its
// brackets, which would end a link or open a group, "<" and ">", and its ";", which would end
// the item, ",".
QString AttributeTextCopy(const QString& text);
