#pragma once

#include <QString>

// The texts of a two-level elevation description as the dialog "Opis piętrowy" makes them from
// its two fields: the upper elevation, and the lower elevation(s) or, with `difference`, the
// difference to subtract from the upper one. A field has a value when its first number (of the
// blank-separated ones the lower field may hold) reads as a number; 0 is a value like any other.
struct ElevationTexts
{
    QString topText;    // handed on; "-" when empty
    QString bottomText; // handed on; "-" when empty
    QString lowerLabel; // "Różnica:" with `difference`, else "Dół:"
    QString resultLine; // the lower elevation or the difference; empty without both values
    bool resultRed = false;
};

ElevationTexts ComputeElevationTexts(const QString& top, const QString& bottom, bool difference,
                                     int decimals, bool decimalSeparatorDot);

// The first number of a field ("102.70 101.20" gives 102.7); nothing when it holds none.
bool FirstNumberOf(const QString& text, double& value);
