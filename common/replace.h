#pragma once

#include <QString>

// Substring replacement, case-sensitive; an empty new pattern deletes, an empty old pattern
// changes nothing.

// Replaces every occurrence. An occurrence that a replacement creates is replaced as well, so
// ReplaceAll(s, ";;", ";") leaves no ";;". A new pattern that holds the old one is put in once
// per original occurrence. The work is bounded: a replacement that keeps creating occurrences
// stops after as many replacements as the text had characters.
void ReplaceAll(QString& s, const QString& oldPattern, const QString& newPattern);

// With `quoteAware`, one pass from left to right that leaves text inside double quotes alone
// (the quotes stay); otherwise ReplaceAll.
void ReplaceAllEx(QString& s, const QString& oldPattern, const QString& newPattern,
                  bool quoteAware);
