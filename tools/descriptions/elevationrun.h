#pragma once

#include "platform/autovalue.h"

#include <QString>

#include <functional>
#include <vector>

class ActivationHost;

// The line under the texts of a multi-storey description, or the start of its leader.
enum class DescriptionLine { Underline, Left, Right, None, Rotate };

// One run of the multi-storey description as its drawing paths share it.
struct ElevationRun
{
    QString top;    // "-" when the user left it empty
    QString bottom; // empty when there is none; blank-separated values, one a line
    QString topDef, bottomDef, lineDef;
    DescriptionLine line = DescriptionLine::Underline;
    // The definition of the id made active, nothing drawn; an empty or unknown id leaves the
    // active settings as they are.
    std::function<void(const QString& id)> activate;
    ActivationHost* host = nullptr;

    // The texts drawn, where the CAD lets the program read them back: the top text and every
    // bottom line, the one nearest the line first.
    platform::AutoValue topText;
    std::vector<platform::AutoValue> bottomTexts;

    bool drawsLine() const { return line != DescriptionLine::None && line != DescriptionLine::Rotate; }
};

// The bottom values, one a line: blanks, control characters and "|" separate.
QStringList BottomLines(const QString& bottom);
// A text's width as the layout estimates it: its characters at three quarters of the width.
double EstimatedTextWidth(const QString& text);

// The AutoCAD family with automation: the texts in the temporary block "temptxt", which the
// user inserts and which is then exploded; the line drawn after it. 1 drawn, 0 the user
// inserted nothing, -1 the block could not be made.
int DescribeByTemporaryBlock(ElevationRun& run);
// Any CAD: the user gives the point (MicroStation shows the texts at the cursor meanwhile),
// the texts and the line are drawn there. 1 drawn, 0 or less no point.
int DescribeAtPoint(ElevationRun& run);
