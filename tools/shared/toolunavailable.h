#pragma once

#include <QString>

struct ToolContext;

// A drafting tool this version does not have: the status line says so and nothing is drawn.
// Answers 0.
int ToolUnavailable(const ToolContext& context, const QString& tool);
