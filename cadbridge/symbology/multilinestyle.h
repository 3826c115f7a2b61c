#pragma once

#include <QString>

// Makes the multiline style of that name active (CMLSTYLE) on an AutoCAD-family CAD with
// automation: 1 when the CAD reports it active afterwards, 0 otherwise (the style is missing),
// -100 for other kinds and without automation.
int vkSetMultilineStyle(const QString& name);
