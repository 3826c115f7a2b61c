#pragma once

#include <QString>

class PointTables;

// How height descriptions are rewritten ("Translacja i zaokrąglanie rzędnych").
struct HeightTextOptions
{
    enum class Mode { Translate, UpdateFromTables };
    Mode mode = Mode::Translate;
    double shift = 0.0; // "Translacja rzędnych o stałą wartość"
    bool limitRange = false; // "Ograniczony zakres rzędnych"
    double minHeight = 0.0;
    double maxHeight = 1000.0;
    int fixedDecimals = 0; // 1 to 3 for "Ustalona liczba miejsc po przecinku"; 0 keeps the text's own
    double searchRadius = 1.0; // for the nearest table point
};

// Decides for one text whose content is a number, lying at survey (x, y): true when it is a
// height description to change (one to three decimals, within the range, and with a table point
// with a height within the radius that differs by less than 100 when updating from the tables).
// Then `height` holds the new height and `text` its wording: the decimals of the text or the
// fixed ones, and the text's decimal comma kept.
bool TransformHeightText(const HeightTextOptions& options, const PointTables* tables, QString& text,
                         double& height, double x, double y);
