#pragma once

#include <QString>
#include <QStringList>

// The attribute text of an element (a parameter string such as "kod=A;LINK=2F;opis=x") as
// extended-data items: text pieces (group code 1000, at most 240 characters) and the handles
// of linked elements (group code 1005, never cut), so that the CAD keeps the handles valid when
// it copies or renumbers elements. Joining the values in order gives the text back exactly.

// The registered application of the program's own data; callers pass it as the application.
extern QString vkXDataAppName; // "OVRA"
// Another program's application, read where an element has no data of ours.
inline const QString kForeignXDataAppName = QStringLiteral("MSG40");

inline constexpr int kXDataTextCode = 1000;
inline constexpr int kXDataHandleCode = 1005;
inline constexpr int kXDataAppNameCode = 1001;
inline constexpr int kXDataPieceLength = 240;

// The items of the text: codes as decimal texts ("1000", "1005") and values, in text order. A
// handle follows a link marker where the parameter-string format puts it: "LINK=", "TEXT=",
// "->=" and the map-exchange link attributes as an item's name (at the start, after ";" or
// after "("), "$texthandle[" at the start of a value (up to ","), and an href="# link up to its
// closing quote. Several handles joined by "|" become handle items with "|" texts between them.
// An empty text gives no items.
void vkParseXDataText(const QString& text, QStringList& codes, QStringList& values);

// Every handle item equal to an entry of oldHandles becomes the entry of newHandles at the same
// index (the first pair where both are non-empty). True when anything was replaced; the text is
// rewritten only then.
bool vkReplaceXDataHandles(QString& text, const QStringList& oldHandles,
                           const QStringList& newHandles);
