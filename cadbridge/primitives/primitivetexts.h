#pragma once

#include <QString>

// Numbers and points in the key-ins, macros and command lines of the drawing primitives: "."
// and a fixed number of decimals. Rounded drops the minus sign of a text that reads as zero
// ("0.0000"); Fixed keeps it ("-0.0000"), as the CAD's own fixed-point conversion does.
enum class NumberText { Rounded, Fixed };

QString vkNumberText(NumberText kind, int decimals, double value);

// An interface point (X the northing) as the CAD's "x,y" or "x,y,z".
QString vkPointText(NumberText kind, int decimals, double x, double y);
QString vkPointText(NumberText kind, int decimals, double x, double y, double z);
