#pragma once

#include <QString>

// A warning of a drafting tool the user must confirm (input the tool refuses).
void ToolWarning(const QString& text);
