#pragma once

#include <QString>

#include <optional>

// A value as the user typed it, made fit for the attribute string, which keeps items apart by
// ";", groups by parentheses, runs "$" forms and holds one line, and made what the window will
// show when it reads the value back: ";" becomes "," and line breaks are dropped; date macros
// are expanded and "other: " is dropped, as they are when a stored value is shown; a value
// (or, in a "|" list, an item) that begins with "(" or reads as a "$" form gets a blank in
// front, so that it stays the text it was. Nothing when its parentheses do not balance: such
// a value would swallow the items after it.
std::optional<QString> CleanTypedValue(const QString& typed, bool list = false);

// The same for the text of a linked text element, which sits inside the link in quotes (see
// TextHandleLink): no blank is needed in front.
std::optional<QString> CleanLinkedText(const QString& typed);

// The message for a value refused for its parentheses.
QString UnbalancedParenthesesMessage();
