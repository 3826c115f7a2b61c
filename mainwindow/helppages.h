#pragma once

#include <QString>

// The pages of an element-help folder: one per object code ("<page>.html" or "<page>.rtf"),
// the folder's "overrides.ini" naming the page of a code that has none of its own (section
// "overrides": code = page), and "index.html" as the start page and in place of what is missing.
struct HelpPageFile
{
    QString path; // empty when there is nothing to show, not even the index
    bool found = false; // false: the index in the page's place
};

// The file of a page; an empty name is the index. A name that would lead out of the folder
// (a separator or "..") is no page.
HelpPageFile FindHelpPage(const QString& folder, const QString& page);
// The name stays inside the folder: no "\", "/" nor "..".
bool IsHelpPageName(const QString& page);
