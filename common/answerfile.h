#pragma once

#include <QString>

// Answer files that the CAD writes for a request, made safe against reading a stale or half-
// written answer.

// Removes the answer file, and its companion when given, left by an earlier request, so that it
// cannot be taken for the answer to the next one. Call it before the request is sent. False
// when a file is still there afterwards (the caller must not go on).
bool DeleteStaleAnswerFile(const QString& answerFile, const QString& companionFile = QString());

// Waits (WaitForFile, mode 2) for the companion file that the generated code writes only after
// it has closed the answer file, then deletes the companion. True only when the companion came
// and the answer file exists: the answer is then complete and may be read.
bool WaitForAnswerWithCompanion(const QString& answerFile, const QString& companionFile,
                                const QString& infoText, int showMode, int seconds,
                                const QString& timeoutText);
