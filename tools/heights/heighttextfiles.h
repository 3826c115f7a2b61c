#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The two BASIC macros of the height texts in a MicroStation that runs BASIC, and the files
// between them: the first writes, for every text element of the active design file in the
// selection (else the fence), its file position, the x, y and z of its origin and its string;
// the program decides and writes what to change; the second sets each string, moves the text
// to its new height when asked and rewrites it, as one undo step.

struct HeightTextElement
{
    qint64 filePosition = 0;
    double x = 0, y = 0, z = 0; // the origin in the CAD's axes
    QString text;
};

// The records of the read file (three lines each). A record that does not read whole (a line
// missing, a position or coordinate that is no number) is left out.
std::vector<HeightTextElement> ParseHeightTextReadFile(const QStringList& lines);

struct HeightTextChange
{
    qint64 filePosition = 0;
    QString text;
    double raise = 0; // the new height minus the old z, with the element moved
};

// The update file: per change its position, its new text in double quotes and, with `move`,
// the raise with four decimals; then "-1".
QString HeightTextUpdateFile(const std::vector<HeightTextChange>& changes, bool move);

QStringList HeightTextReadMacro(const QString& readFile);
// The answer file gets the texts rewritten and the ones that failed, one number a line.
QStringList HeightTextUpdateMacro(const QString& updateFile, const QString& answerFile, bool move);
