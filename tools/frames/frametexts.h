#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The placeholders of a frame template's texts, filled in for one sheet.

struct FrameSheetText
{
    int scale = 0;                         // S
    double X0 = 0, Y0 = 0, H = 0, W = 0;   // the map area, metres of the terrain
    QString designation;                   // "$NRSEKCJI"
    QString name;                          // "$NAZWA"
    QString systemName;                    // "$UKŁAD"
    QDate today;                           // "$DATA", "$MCS", "$MC", "$ROK"
};

// The constants "$name" of a sheet: the lines of the global list first, then the sheet's own
// ("name=value" separated by ";"). A line without "=" or with an empty name is no constant;
// of two of the same name the first counts, so a sheet cannot override a global constant.
QList<std::pair<QString, QString>> FrameTextConstants(const QStringList& globalLines,
                                                      const QString& sheetConstants);

// The text with every placeholder replaced in one pass from the left: at each "$" the longest
// name that fits is taken ("$SKALA2" is a constant of its own, not "$SKALA" and "2"), and what
// was put in is not read again. The built-in placeholders come before constants of their name.
QString FillFramePlaceholders(const QString& text, const FrameSheetText& sheet,
                              const QList<std::pair<QString, QString>>& constants);

// A text that still says "$del" (itself or through a constant) is not drawn.
bool FrameTextIsDrawn(const QString& filled);
