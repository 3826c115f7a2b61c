#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <vector>

// Small text and value routines.

// The 18 Polish letters become their ASCII base letters (layer names).
QString PolishToAscii(const QString& text);

// The lines of a text read from a file, whatever ends them: CR LF, LF or a lone CR (files saved
// on old Macs and by some editors). The end of the last line starts no line of its own.
QStringList TextLines(QStringView text);

// The next label of a numbered label: "7" -> "8", "P12a" -> "P13a", "abc" -> "abc2", "E5" -> "E6".
QString IncNumberInText(const QString& text);
// The text before its note in parentheses: up to " (", then up to "(", each only where it comes
// after the first character ("ul. (ulica)" gives "ul.", "(1) a" stays as it is).
QString TextBeforeNote(const QString& text);

// A colour as Windows keeps it: red in the low byte, then green, then blue.
using WinColor = quint32;
constexpr WinColor RGBColor(int r, int g, int b)
{
    return WinColor(r & 0xff) | WinColor(g & 0xff) << 8 | WinColor(b & 0xff) << 16;
}

// The palette entry with the smallest squared RGB distance (the first of equals); `index` is its
// 0-based position, -1 when no entry is near enough.
WinColor NearestPaletteColor(WinColor color, const QList<WinColor>& palette, int& index);

QVariant MinOfVariants(const QVariantList& values);
QVariant MaxOfVariants(const QVariantList& values);
double MinOfDoubles(const std::vector<double>& values); // 0 for an empty array
double MaxOfDoubles(const std::vector<double>& values);
